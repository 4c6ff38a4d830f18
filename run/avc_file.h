// The values of the AVC file (`mgwavc`): for every coefficient the average
// of its values in the SLC file (before the simulation) and in the UDC file
// (after it), added under the coefficient's header ("0001" ...) to the AVC
// file whose tables the coefficient-value writer has put there
// (run/cvl_files.h). The SLC and UDC files are closed by then and are read
// back here; the AVC file is complete and closed on return.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

struct MgwavcArgs {
  std::string udcfil = std::string(512, ' ');
  std::int32_t avcun = 0;  // the open, new AVC file
  std::string slcfil = std::string(512, ' ');
  std::int32_t numucs = 0;  // coefficients that are not system-initiated
};

void mgwavc(const MgwavcArgs& a, std::string& errmes);

}  // namespace hv
