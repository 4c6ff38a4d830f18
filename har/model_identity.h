// The model identification of an Equations, Environment, LU or Solution
// file: model name, version number and model identifier, read (`rmodel`)
// from header "MODL" (3 strings of 60 characters on a Header Array file, one
// record on an older sequential file) and printed (`tmodel`).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// `readtype` ("ha" or "4b") is asked of the file when `knowreadtype` is
// false. `model` and `modeli` keep their lengths. Another style reads
// nothing.
void rmodel(std::int32_t unit, bool knowreadtype, std::string& readtype, std::string& model, std::int32_t& versio,
            std::string& modeli, std::string& errmes);

// Prints the identification on `unit` (0: terminal and log) as three lines:
// the model name, the version number and the quoted identifier.
void tmodel(std::int32_t unit, std::string_view model, std::int32_t versio, std::string_view modeli,
            std::string& errmes);

}  // namespace hv
