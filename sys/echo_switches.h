// Run-control switches of the file openers: echo of file opening
// (position 15) and echo of creation information (position 17).
#pragma once

#include <string>

namespace hv {

// Position 15 = y (true) or n.
void hvsefo(bool efo, std::string& errmes);
// y gives true, n false; another letter stops the run with
// "E-UNEXPECTED VALUE OF HVRCON(15:15)" (internal error).
void hvefo(bool& efo, std::string& errmes);

// Position 17 = y (true) or n.
void hvseci(bool eci, std::string& errmes);
// y gives true, n false; another letter stops with
// "E-UNEXPECTED VALUE OF HVRCON(17:17)".
void hveci(bool& eci, std::string& errmes);

}  // namespace hv
