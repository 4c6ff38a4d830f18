// The check of the Command file's extra statements (`mgpeac`), with the
// opening (`mgpebg`) and end (`mgpend`) of its work files. The statement
// parsers that the check dispatches to stop as internal errors until built.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

// Checks the extra statements of the stored Command file; `exsuse` is set
// when the EXS file holds action records.
void mgpeac(std::int32_t& exsun, bool& exsop, bool& exsuse, bool allexs, std::int32_t el2un, std::string& errmes);
void mgpebg(std::int32_t& exsun, bool& exsop, std::int32_t& infun, bool& infop, std::string& errmes);
void mgpend(std::int32_t exsun, bool exsuse, std::int32_t infun, bool& infop, std::string& errmes);

}  // namespace hv
