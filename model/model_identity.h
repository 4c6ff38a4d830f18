// The model identification of an Equations, Environment, LU or Solution
// file (`rmodel`): model name, version number and model identifier, read
// from header "MODL" (3 strings of 60 characters on a Header Array file, one
// record on an older sequential file).
#pragma once

#include <cstdint>
#include <string>

namespace hv {

// `readtype` ("ha" or "4b") is asked of the file when `knowreadtype` is
// false. `model` and `modeli` keep their lengths. Another style reads
// nothing.
void rmodel(std::int32_t unit, bool knowreadtype, std::string& readtype, std::string& model, std::int32_t& versio,
            std::string& modeli, std::string& errmes);

}  // namespace hv
