// TRANSFER statements (`mgtrhd`): headers copied unchanged from an input
// Header Array data file to an output data file, or to the updated version
// of the input file. One named header, all headers that the model does not
// read from the input (" % r"), or all headers that the run does not write
// to the output (" % w"). Transfers are carried out in the first pass only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// `igno`: the TRANSFER's statement group; `doud`: the run writes updated
// versions of its data files.
void mgtrhd(std::string_view caller, std::int32_t igno, bool doud, std::string& errmes);

}  // namespace hv
