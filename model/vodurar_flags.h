// The VoduRar flag of a set (`mqsstp`), a subset (`mqsssp`) and a
// coefficient (`mqscsp`): "y" when the object belongs only to the part of
// the model carried out after a simulation, else "n", as the model tables
// hold it (`STVODURAR`, `SSVODURAR`, `CSVODURAR`). A number of 0 or less
// gives "n" without a look at the tables; a stored value other than "y"
// or "n" is shown and stops the run. A number beyond the table's room
// reads as "n".
#pragma once

#include <cstdint>
#include <string>

namespace hv {

void mqsstp(std::int32_t setno, char& psimch, std::string& errmes);
void mqsssp(std::int32_t ssno, char& psimch, std::string& errmes);
void mqscsp(std::int32_t csno, char& psimch, std::string& errmes);

}  // namespace hv
