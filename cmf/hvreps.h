// Replacement of "<key>" references in a text taken from a statement
// (`hvreps`), such as "<cmf>" in a file name, which becomes the Command-file
// name without ".cmf".
#pragma once

#include <string>
#include <string_view>

namespace hv {

// Removes enclosing double quotes from `string` (a field), then replaces
// every "<" repkey ">" (key compared ignoring case) by `repstr` without its
// trailing blanks. With `repok` false a reference stops the run.
void hvreps(std::string_view repkey, bool repok, std::string_view repstr, std::string& string, std::string& errmes);

}  // namespace hv

namespace hv {

// Replaces "<cmf>" in a file name by the Command-file root (the run's
// Command-file name without ".cmf"); refused when that name does not end in
// ".cmf".
void mgecmf(std::string& thisfilename, std::string& errmes);

}  // namespace hv
