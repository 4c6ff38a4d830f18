// Run-file names of a model program: the Command-file root, the name
// without its ".cmf" suffix (`mgcmrt2` for a given name, `mgcmrt` for the
// run's Command file `cmdfil`).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// `cmrtok` when the trimmed name is longer than 4 characters and ends in
// ".cmf" (any case); `cmroot` (a field) then holds the rest and `lcmroot` its
// length, else blank and 0. A root longer than `cmroot` stops the run.
void mgcmrt2(std::string_view cmffilenametouse, bool& cmrtok, std::string& cmroot, std::int32_t& lcmroot,
             std::string& errmes);
void mgcmrt(bool& cmrtok, std::string& cmroot, std::int32_t& lcmroot, std::string& errmes);

}  // namespace hv
