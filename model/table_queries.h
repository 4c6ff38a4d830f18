// Questions answered from the model tables and the arrays derived from
// them: the loop that encloses a statement group, whether a name is the
// index of an open loop (the loops being parsed, outermost first), the
// submatrix of an equation and a variable, the position of one component of
// a variable, the work-array starts of the variables, the VoduRar mark of a
// set, the 8-byte copy of the element starts (`ELADI8`, held between
// `setupeladi8` and `dealleladi8`) and the growth of the interpreter's
// string work cells.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// The begin group of the first loop in table order that encloses group g
// (begins before g and ends after it); g when none does.
std::int32_t enclosing_loop_start_igno(std::int32_t igno);

// Whether `indexname` (its first 12 characters, compared ignoring case) is
// the index of an open loop, the outermost winning; its index, set and loop
// numbers, -1 each when it is not.
void indexisloopindex2(std::string_view indexname, std::int32_t mmnin, std::span<const std::string> innam,
                       bool& isloopindex, std::int32_t& indexnumber, std::int32_t& setnumber,
                       std::int32_t& loopnumber, std::string& errmes);
void indexisloopindex(std::string_view indexname, std::int32_t mmnin, std::span<const std::string> innam,
                      bool& isloopindex, std::int32_t& indexnumber, std::int32_t& setnumber, std::string& errmes);

// The submatrix of the pair; none stops the run.
void findsmno(std::int32_t eqno, std::int32_t vcno, std::int32_t& smno, std::string& errmes);

// Position of the component of variable v with argument positions args.
std::int64_t vcarrpos(std::int32_t vcno, std::span<const std::int32_t> args, std::string& errmes);

// VCWKST(v): the start of variable v in the work arrays for variables of
// status "b", "c" or "B" (0 for the others); VCWKST(NUMVC + 1) one past
// the last. A total beyond the 4-byte range stops the run.
void setupvcwkst(std::string& errmes);

// STVODURAR(s) "y" true, "n" false; another letter stops the run.
bool stisvodurar(std::int32_t setno, std::string& errmes);

void setupeladi8(std::string& errmes);
void dealleladi8(std::string& errmes);

// Grows the string work cells to n, keeping the cells in use; a size below
// them stops the run.
void incsizedxstrwork(std::int32_t n, std::string& errmes);

}  // namespace hv
