// Lists of component numbers as users type them: single numbers and ranges
// "m - n", separated by blanks or commas, over one line or several.
// `clcmp2` parses one line (or one Command-file word) as the next part of a
// list and stores the numbers in order in `comp` from position skip+1;
// `clcmp` is the same without a variable's size; `pone` and `prange` store
// one number or one range; `rdcmp` reads a list of known length from the
// terminal or the stored-input file.
//
// A list ends by a count (`ntot` > 0), at the first word that is not a
// number (`endni`) or at a semicolon (`endsco`), exactly one of them. A
// fault in the list is reported with the line, a "?" under the offending
// word and one message, and returns `ok` false. The parse state lives in
// one record between the lines of a list, so one list is parsed at a time.
//
// Repeated numbers are found through a mark per number seen (the place of
// its first entry), so a long list out of order costs no rescans.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hv {

namespace clcmp2_state {
// A number's mark: the list it was seen in and its first place there.
struct Mark {
  std::uint32_t list = 0;
  std::int32_t place = 0;
};
struct State {
  std::int32_t state = 1;  // 1 between items, 2 number pending, 3 after "m -"
  std::int32_t int1 = 0;   // the pending number, or the lower bound
  std::int32_t int2 = 0;   // the upper bound of the range being stored
  bool comok = false;      // a range was stored and no comma taken since
  std::uint32_t list = 0;  // which list the marks belong to
  std::vector<Mark> marks;                              // small numbers
  std::unordered_map<std::int32_t, std::int32_t> far;  // large numbers of this list
};
State& state();
}  // namespace clcmp2_state

// Result of storing (`ernum`): nothing wrong, a duplicate (`erval` the
// number), a reversed range, no room (`erval` the place needed).
inline constexpr std::int32_t kStored = 0, kDuplicate = 1, kReversed = 2, kNoRoom = 3;

// `action` "s" first line of a list, "c" a continuation, "e" the last
// line, "w" a whole list. With `knvcsz` the list belongs to variable
// `vcname` of `vcsize` components and overflow is a user error against that
// size. `fndend` tells that the end was met on this line, `endpos` the
// column after the ";" or the first column of the word that ended it.
void clcmp2(std::string_view action, std::string_view line, bool knvcsz, std::string_view vcname,
            std::int32_t vcsize, std::int32_t dcomp, std::string_view dname, std::span<std::int32_t> comp,
            std::int32_t skip, std::int32_t ntot, std::int32_t& nsofar, bool& ok, bool& isinc, bool& fndend,
            std::int32_t& endpos, bool endni, bool endsco, bool dupok, std::string& errmes);

void clcmp(std::string_view action, std::string_view line, std::int32_t dcomp, std::string_view dname,
           std::span<std::int32_t> comp, std::int32_t skip, std::int32_t ntot, std::int32_t& nsofar, bool& ok,
           bool& isinc, bool& fndend, std::int32_t& endpos, bool endni, bool endsco, bool dupok, std::string& errmes);

// Store `value`, or the numbers int1..int2, after the nsofar numbers of the
// list (nsofar is then increased).
void pone(std::int32_t dcomp, std::string_view dname, std::span<std::int32_t> comp, std::int32_t skip,
          std::int32_t value, std::int32_t& nsofar, bool& isinc, std::int32_t& ernum, std::int32_t& erval,
          std::string& errmes);
void prange(std::int32_t dcomp, std::string_view dname, std::span<std::int32_t> comp, std::int32_t skip,
            std::int32_t int1, std::int32_t int2, std::int32_t& nsofar, bool& isinc, std::int32_t& ernum,
            std::int32_t& erval, std::string& errmes);

// Reads lines (each `llinew` wide, at most 200) until `ntot` numbers are
// stored: `reply` "ok", or "no" after a fault.
void rdcmp(std::int32_t dcomp, std::string_view dname, std::span<std::int32_t> comp, std::int32_t ntot,
           std::int32_t skip, std::int32_t llinew, std::string& reply, std::string& errmes);

}  // namespace hv
