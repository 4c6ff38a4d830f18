// The duplicate table of strings and its hashed probe.
#include "model/dup_table.h"

#include <algorithm>
#include <new>

#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "model/alloc_limit.h"
#include "model/table_alloc.h"

namespace hv {

namespace hvdup1 {

// The single instance is built on the first call, so it can be used during program start. Callers
// share it by reference, and a change made through one reference shows in all the others.
State& state() {
  static State s;
  return s;
}

}  // namespace hvdup1

// Both actions end in the same fill. With "d" the old entries are overwritten and not rehashed, so
// strings entered before must be entered again.
void allhst(std::string_view action, std::int32_t n1, std::string& errmes) {
  hvdup1::State& st = hvdup1::state();
  const std::int32_t n = std::max<std::int32_t>(1, n1);
  if (action == "p") {
    if (st.allocated) {
      error_stop("ALLHST", errmes, alloc_err_id, kTableAllocStatus);
      return;
    }
  } else if (action == "d") {
    if (!st.allocated) {
      error_stop("ALLHST", errmes, dealloc_err_id, kTableDeallocStatus);
      return;
    }
  } else {
    tf_set_message(errmes, "E-Unexpected ACTION");
    error_stop("ALLHST", "E-Unexpected ACTION", prog_err_id);
    return;
  }
  // A table memory cannot give stops as a failed request, not as a crash.
  try {
    // A size that is refused here takes the same path as a failed allocation, before any memory is
    // requested.
    if (!request_fits(static_cast<std::uint64_t>(n), sizeof(std::int32_t))) throw std::bad_alloc();
    st.hst.assign(static_cast<std::size_t>(n), -1);
  } catch (const std::bad_alloc&) {
    st.hst = {};
    error_stop("ALLHST", errmes, alloc_err_id, kTableAllocStatus);
    return;
  }
  // Set only once the slots exist, because the probe takes this size as its wrap-around point.
  st.size = n;
  st.allocated = true;
}

void dallhst(std::string& /*errmes*/) {
  hvdup1::State& st = hvdup1::state();
  st.hst.clear();
  st.hst.shrink_to_fit();
  st.allocated = false;
  st.size = 0;
}

void alldup1(std::string_view action, std::int32_t desval, std::string& errmes) {
  hvdup1::State& st = hvdup1::state();
  const std::size_t n = static_cast<std::size_t>(std::max<std::int32_t>(0, desval));
  if (action == "p") {
    if (st.dup_held) {
      error_stop("ALLDUP1", errmes, alloc_err_id, kTableAllocStatus);
      return;
    }
    try {
      st.dupteststrings.assign(n, std::string(12, ' '));
    } catch (const std::bad_alloc&) {
      error_stop("ALLDUP1", errmes, alloc_err_id, kTableAllocStatus);
      return;
    }
  } else if (action == "d") {
    if (!st.dup_held) {
      error_stop("ALLDUP1", errmes, dealloc_err_id, kTableDeallocStatus);
      return;
    }
    // An equal size passes. The copy below relies on this test, since the new list must be at
    // least as long as the old one.
    if (desval < st.dimdupteststrings) {
      tf_set_message(errmes, "E-Expect to be increasing size");
      error_stop("ALLDUP1", errmes, prog_err_id);
      return;
    }
    // The old names go through the second list while the first is made
    // again at the new size.
    try {
      st.dupteststrings2 = std::move(st.dupteststrings);
      st.dupteststrings.assign(n, std::string(12, ' '));
    } catch (const std::bad_alloc&) {
      error_stop("ALLDUP1", errmes, alloc_err_id, kTableAllocStatus);
      return;
    }
    // Growing from 2 to 5 names puts the old ones back in entries 1 and 2 and leaves 3 to 5 blank.
    std::copy(st.dupteststrings2.begin(), st.dupteststrings2.end(), st.dupteststrings.begin());
    st.dupteststrings2 = {};
  } else {
    tf_set_message(errmes, "E-Unexpected ACTION");
    error_stop("ALLDUP1", "E-Unexpected ACTION", prog_err_id);
    return;
  }
  st.dimdupteststrings = desval;
  st.dup_held = true;
}

void dalldup1(std::string& /*errmes*/) {
  hvdup1::State& st = hvdup1::state();
  st.dupteststrings = {};
  st.dimdupteststrings = 0;
  st.dup_held = false;
}

// Neither release checks whether its part is held, so this can be called at any time, also twice
// in a row.
void hvedp1(std::string& errmes) {
  dallhst(errmes);
  dalldup1(errmes);
}

void hvelfhsh(std::string_view value, std::int32_t tablesize, std::int32_t& hash, std::string& /*errmes*/) {
  const std::string_view key = tf_trim(value);
  std::uint32_t h = 0;
  for (auto it = key.rbegin(); it != key.rend(); ++it) {
    // The cast makes bytes above 127 count as positive values. For "AB" the B (66) comes first,
    // then 66 * 16 + 65 = 1121; with table size 1000 the hash is 121 + 1 = 122.
    h = (h << 4) + static_cast<unsigned char>(*it);
    const std::uint32_t g = h & 0xF0000000u;
    // The top four bits are folded into bits 4 to 7 and then cleared, so h stays below 2^28 and
    // the next shift loses no bits.
    if (g != 0) h ^= g >> 24;
    h &= ~g;
  }
  hash = static_cast<std::int32_t>(h % static_cast<std::uint32_t>(std::max<std::int32_t>(1, tablesize))) + 1;
}

namespace {

// The first `len` characters of a text, padded with blanks, upper-cased
// when asked.
std::string key_of(std::string_view text, std::int32_t len, bool ignorecase) {
  std::string k = tf_fit(text, static_cast<std::size_t>(std::max<std::int32_t>(0, len)));
  return ignorecase ? upper_ascii(k) : k;
}

// A stored name against a key made by key_of: the name cut or padded to
// the key's length, upper-cased when asked, without making a copy.
bool same_key(std::string_view stored, std::string_view key, bool ignorecase) {
  // Only the key's length counts: a stored "abX" equals the key "ab", and a stored "ab" equals the
  // key "ab  ". The key is already upper-cased, so only the stored character is converted.
  for (std::size_t i = 0; i < key.size(); ++i) {
    char c = i < stored.size() ? stored[i] : ' ';
    if (ignorecase) c = to_upper_ascii(c);
    if (c != key[i]) return false;
  }
  return true;
}

}  // namespace

// The table is only read here. `skips` is added to and not reset, so the caller must give it a
// starting value.
void hvhashpr(std::string_view s, std::span<const std::string> theset, std::int32_t sizset, std::int32_t lenstring,
              std::int32_t lenstringstocheck, bool ignorecase, std::span<const std::int32_t> table,
              std::int32_t tablesize, std::int32_t& pos, std::int32_t& stat, std::int32_t& skips,
              std::string& errmes) {
  if (sizset == 0) {
    stat = 0;
    pos = 1;
    return;
  }
  // Upper-casing comes before hashing, so that "b" and "B" start at the same slot when case is
  // ignored.
  const std::string key = key_of(s, lenstringstocheck, ignorecase);
  std::int32_t first = 1;
  hvelfhsh(key, tablesize, first, errmes);
  std::int32_t inx = first;
  while (true) {
    // A released table has size 0 while the hash is at least 1, so probing without a table stops
    // here before any slot is read.
    if (inx < 1 || inx > tablesize || static_cast<std::size_t>(inx) > table.size()) {
      tf_set_message(errmes, "E-Inx out of range");
      error_stop("HVHashPr", "E-Inx out of range", prog_err_id);
      return;
    }
    const std::int32_t q = table[static_cast<std::size_t>(inx - 1)];
    // An empty slot proves the string absent, because each string is entered at the first empty
    // slot on its path. Emptying a single slot later would hide the strings entered beyond it.
    if (q == -1) {
      stat = 0;
      pos = inx;
      return;
    }
    if (q < 1 || q > sizset || static_cast<std::size_t>(q) > theset.size()) {
      tf_set_message(errmes, "E-Q out of range");
      error_stop("HVHashPr", "E-Q out of range", prog_err_id);
      return;
    }
    const std::string_view stored =
        std::string_view(theset[static_cast<std::size_t>(q - 1)])
            .substr(0, static_cast<std::size_t>(std::max<std::int32_t>(0, lenstring)));
    if (same_key(stored, key, ignorecase)) {
      stat = 1;
      pos = q;
      return;
    }
    ++skips;
    // With 4 slots and a start at 3 the path is 3, 4, 1, 2. Coming back to 3 means that every slot
    // holds some other string, and without the test below the loop would not end.
    inx = inx == tablesize ? 1 : inx + 1;
    if (inx == first) {
      tf_set_message(errmes, "E-Hash table full");
      error_stop("HVHashPr", "E-Hash table full", prog_err_id);
      return;
    }
  }
}

void register_dup_table_hooks() {
  DupTableHooks& h = dup_table_hooks();
  h.allhst = [](std::string_view action, std::int32_t n1, std::string& errmes) { allhst(action, n1, errmes); };
  h.dallhst = [](std::string& errmes) { dallhst(errmes); };
  h.probe = [](std::string_view s, std::span<const std::string> theset, std::int32_t sizset, std::int32_t lenstring,
               std::int32_t lenstringstocheck, bool ignorecase, std::int32_t& pos, std::int32_t& stat,
               std::int32_t& skips, std::string& errmes) {
    const hvdup1::State& t = hvdup1::state();
    hvhashpr(s, theset, sizset, lenstring, lenstringstocheck, ignorecase, t.hst, t.size, pos, stat, skips, errmes);
  };
  // `pos` must be a slot of the existing table, as the probe gives it with stat 0. `value` is a
  // 1-based position in the set, which later probes check against the set's size.
  h.store = [](std::int32_t pos, std::int32_t value) { hvdup1::state().hst[static_cast<std::size_t>(pos - 1)] = value; };
}

namespace {
// Set at program start in every program that links the duplicate table.
const bool kDupHooksRegistered = (register_dup_table_hooks(), true);
}  // namespace

}  // namespace hv
