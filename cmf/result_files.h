// The Equations and Solution files of a run, read and opened by the file
// half of `mgondf`: the range test of initial values, the refused BCV
// statements, an existing Equations file (with its SLC file) or a new one,
// the model's name, version and identifier, the Equations work file's name,
// the Solution file, and the headers each new file begins with
// (`mgondf_equations_solution`). Once the coefficient files are open, the
// identification block shared by the Solution file and those files
// (`mgondf_id_block`).
#pragma once

#include <cstdint>
#include <string>

#include "cmf/hvcm.h"
#include "cmf/mgondf.h"

namespace hv {

void mgondf_equations_solution(MgondfArgs& a, MgondfState& st, Hvcm& cm, std::string& errmes);

// The identification block shared by the Solution file and the SLC or CVL,
// UDC and AVC files the run writes (after they are opened): MQFL, STFL
// (Solution file only), XXTT, TSFN, CMDF and CMFN.
void mgondf_id_block(const MgondfArgs& a, const MgondfState& st, std::string& errmes);

}  // namespace hv
