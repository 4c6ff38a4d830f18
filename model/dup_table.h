// The process-wide duplicate table (module `hvdup1`): a hash table of
// 4-byte slots that stores positions of strings in an array, and the probe
// that enters or finds a string in it (ELF hash, linear probing upwards with
// wrap-around); beside it a growable list of 12-character names for
// duplicate tests (`alldup1`, `dalldup1`) and the release of both (`hvedp1`).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

namespace hvdup1 {

// The table: slot i (1-based) is `hst[i-1]`; -1 is an empty slot. It exists
// between allhst "p" and dallhst.
struct State {
  bool allocated = false;
  std::vector<std::int32_t> hst;
  std::int32_t size = 0;
  // The name list (`dupteststrings`, `dimdupteststrings` entries) and the
  // copy it goes through while it grows (`dupteststrings2`).
  bool dup_held = false;
  std::vector<std::string> dupteststrings;  // c12
  std::int32_t dimdupteststrings = 0;
  std::vector<std::string> dupteststrings2;  // c12
};

State& state();

}  // namespace hvdup1

// Action "p": creates the table with max(1, n1) empty slots (a table that
// already exists stops the run); "d": releases the existing table and
// creates it again (no table stops the run); another action stops the run
// with "E-Unexpected ACTION".
void allhst(std::string_view action, std::int32_t n1, std::string& errmes);

// Releases the table if there is one; its size becomes 0.
void dallhst(std::string& errmes);

// The name list: action "p" obtains `desval` blank names; "d" grows it to
// `desval` names keeping the old ones; another action stops the run with
// "E-Unexpected ACTION".
void alldup1(std::string_view action, std::int32_t desval, std::string& errmes);

// Releases the name list if it is held.
void dalldup1(std::string& errmes);

// Releases the table and the name list.
void hvedp1(std::string& errmes);

// Hash of `value` into 1..tablesize: the ELF hash of its characters
// without trailing blanks, taken from the last to the first, modulo the
// size, plus 1 (a value of blanks only hashes to 1). A size below 1 counts
// as 1.
void hvelfhsh(std::string_view value, std::int32_t tablesize, std::int32_t& hash, std::string& errmes);

// Hands allhst, dallhst and the probe of the table to the duplicate finder
// of the runtime core (hvcda); done when the program starts.
void register_dup_table_hooks();

// Enters or finds `s` in a table of positions of `theset` (strings of
// `lenstring` characters): the key is `s` cut or padded to
// `lenstringstocheck` characters, upper-cased when `ignorecase`. An empty
// slot gives stat 0 and pos = that slot (the caller stores the position
// there); a slot holding an equal string gives stat 1 and pos = its position;
// every other occupied slot adds 1 to `skips`.
void hvhashpr(std::string_view s, std::span<const std::string> theset, std::int32_t sizset, std::int32_t lenstring,
              std::int32_t lenstringstocheck, bool ignorecase, std::span<const std::int32_t> table,
              std::int32_t tablesize, std::int32_t& pos, std::int32_t& stat, std::int32_t& skips,
              std::string& errmes);

}  // namespace hv
