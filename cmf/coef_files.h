// The companion files of a run, read and opened by the file half of
// `mgondf`: the SLC, UDC and AVC files beside the Solution file of a
// simulating run, the CVL file of a run that does not simulate, a
// servant's SLC information file (`mgondf_coefficient_files`); the
// extrapolation-accuracy (XAC) file with its text header
// (`mgondf_xac_file`); and the Display file (`mgondf_display_file`).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cmf/hvcm.h"
#include "cmf/mgondf.h"

namespace hv {

void mgondf_coefficient_files(MgondfArgs& a, MgondfState& st, Hvcm& cm, std::string& errmes);
void mgondf_xac_file(MgondfArgs& a, MgondfState& st, Hvcm& cm, std::string& errmes);
void mgondf_display_file(MgondfArgs& a, MgondfState& st, Hvcm& cm, std::string& errmes);

// The records of the XAC file's text header, as written (each begins with
// the blank of its format; an empty record stands for a skipped line).
std::vector<std::string> xac_text_header(bool extrap, bool partial, std::int32_t nmstsl,
                                         const std::array<std::int32_t, 3>& mstsl, std::string& errmes);

}  // namespace hv
