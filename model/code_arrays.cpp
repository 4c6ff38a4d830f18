// Allocators of the compiler-side function stacks and code arrays and of
// the interpreter's code arrays and work stacks.
#include "model/code_arrays.h"

#include <new>
#include <utility>

#include "core/stop.h"
#include "model/table_alloc.h"

namespace hv {

namespace mqdxim {
// Holds two groups of code arrays and sizes them on request. The tables in mqdxim go through
// grow_table, which receives their capacity, held flag and columns together, and text columns are
// then padded to a fixed width. The arrays in dxinc1b are obtained in one go by alloir and allril,
// each guarded by a held flag that refuses a second allocation. Both states are function-local
// statics, built at the first call and shared by all callers.
State& state() {
  static State r;
  return r;
}
}  // namespace mqdxim

namespace dxinc1b {
State& state() {
  static State r;
  return r;
}
}  // namespace dxinc1b

namespace {

// Only the first character of the action counts.
std::string_view first(std::string_view action) { return action.substr(0, 1); }

// The fall-back to the minimum size belongs to "d" only.
std::int32_t fallback(std::string_view action, std::int32_t minval) {
  // With desired size 400 and minimum 100, "d" passes 100 on as the fall-back; any other action
  // passes 0.
  return first(action) == "d" ? minval : 0;
}

// Text entries obtained empty become blanks of the column's width.
void pad(std::size_t width, limited_vector<std::string>& col) {
  // Entries of the right width are left alone, so contents already stored at that width survive a
  // growth. Longer ones would be cut.
  for (std::string& e : col)
    if (e.size() != width) e.resize(width, ' ');
}

// Entries of a work stack: `rows` by `cols` (none when either is below 1).
std::size_t cells(std::int32_t rows, std::int32_t cols) {
  // Tested before the conversion, since a negative count would turn into a huge unsigned one. The
  // product is formed in size_t, so large tables do not overflow 32 bits; 50 by 4 gives 200
  // entries.
  if (rows < 1 || cols < 1) return 0;
  return static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
}

// One attempt to obtain each array at its number of entries, in order.
template <class... V>
bool obtain(std::pair<V*, std::size_t>... arrays) {
  // The arrays are filled from left to right with default values. If one fails, those before it
  // keep their new size, and false tells the caller that the group is incomplete.
  try {
    ((arrays.first->assign(arrays.second, typename V::value_type{})), ...);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace

void mqafsk(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  mqdxim::State& s = mqdxim::state();
  // Both columns are passed in one call so that they share a capacity and one index serves both.
  // The padding must follow, as new text entries start out empty.
  grow_table("MQAFSK", first(action), desval, fallback(action, minval), s.mmfsk, s.fsk_held, errmes, s.fnsk, s.fnnask);
  pad(12, s.fnsk);
}

void mqafskmqrwof(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  mqdxim::State& s = mqdxim::state();
  grow_table("MQAFSKMQRWOF", first(action), desval, fallback(action, minval), s.mmfskmqrwof, s.fskmqrwof_held, errmes, s.fnskmqrwof,
             s.fnnaskmqrwof, s.fnvtskmqrwof);
  pad(12, s.fnskmqrwof);
}

void mqafxk(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  mqdxim::State& s = mqdxim::state();
  grow_table("MQAFXK", first(action), desval, fallback(action, minval), s.mmfxsk, s.fxsk_held, errmes, s.fnvtsk, s.fnrssk, s.fnlnsk);
}

void mqagsk(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  mqdxim::State& s = mqdxim::state();
  grow_table("MQAGSK", first(action), desval, fallback(action, minval), s.mmdxsk, s.dxsk_held, errmes, s.dxvtsk, s.dxrssk, s.dxlnsk);
}

void mqagic(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  mqdxim::State& s = mqdxim::state();
  grow_table("MQAGIC", first(action), desval, fallback(action, minval), s.mmdxic, s.dxic_held, errmes, s.dxic);
  pad(20, s.dxic);
}

void mqagrc(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  mqdxim::State& s = mqdxim::state();
  grow_table("MQAGRC", first(action), desval, fallback(action, minval), s.mmdxrc, s.dxrc_held, errmes, s.dxrc);
  pad(20, s.dxrc);
}

void mqagin(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  mqdxim::State& s = mqdxim::state();
  grow_table("MQAGIN", first(action), desval, fallback(action, minval), s.mmdxin, s.dxint_held, errmes, s.dxint);
}

void mqagop(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  mqdxim::State& s = mqdxim::state();
  grow_table("MQAGOP", first(action), desval, fallback(action, minval), s.mmdxop, s.dxop_held, errmes, s.dxop);
  pad(2, s.dxop);
}

void alloir(std::int32_t n1, std::int32_t n2, std::int32_t n3, std::int32_t n4, std::string& errmes) {
  dxinc1b::State& s = dxinc1b::state();
  s.mmdxop = n1;
  s.mmdxin = n2;
  s.mmdxrc = n3;
  s.mmdxic = n4;
  // The flag is tested first, so a repeated call leaves existing arrays untouched and ends in the
  // same error as a failed allocation.
  if (s.code_held || !obtain(std::pair{&s.dxop, cells(n1, 1)}, std::pair{&s.dxint, cells(n2, 1)},
                             std::pair{&s.dxrc, cells(n3, 1)}, std::pair{&s.dxic, cells(n4, 1)})) {
    error_stop("ALLOIR", errmes, alloc_err_id, kTableAllocStatus);
    return;
  }
  pad(2, s.dxop);
  s.code_held = true;
}

void allril(std::int32_t n1, std::int32_t n2, std::int32_t n3, std::string& errmes) {
  dxinc1b::State& s = dxinc1b::state();
  s.mmdxrs = n1;
  s.mmdxis = n2;
  s.mmdxlg = n3;
  // dmmtog gives the rows of all three stacks and must be set before this call; at 0 the stacks
  // come out empty without an error.
  if (s.stacks_held || !obtain(std::pair{&s.rs, cells(s.dmmtog, n1)}, std::pair{&s.is, cells(s.dmmtog, n2)},
                               std::pair{&s.lg, cells(s.dmmtog, n3)})) {
    error_stop("ALLRIL", errmes, alloc_err_id, kTableAllocStatus);
    return;
  }
  s.stacks_held = true;
}

void deallril(std::string& errmes) {
  dxinc1b::State& s = dxinc1b::state();
  // Releasing is valid only after a successful allril, so a second release in a row is an error.
  if (!s.stacks_held) {
    error_stop("DEALLRIL", errmes, dealloc_err_id, kTableDeallocStatus);
    return;
  }
  s.rs = {};
  s.is = {};
  s.lg = {};
  // Clearing the flag lets allril run again, possibly with other sizes.
  s.stacks_held = false;
}

void reset_code_arrays() {
  // Assigning fresh states empties the arrays and resets capacities and held flags together.
  // References to a state stay valid, but those to array entries do not.
  mqdxim::state() = mqdxim::State();
  dxinc1b::state() = dxinc1b::State();
}

}  // namespace hv
