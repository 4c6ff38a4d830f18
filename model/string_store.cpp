// The stores of string-valued coefficients and the coefficient memory totals.
#include "model/string_store.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/array_sizes.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/table_alloc.h"
#include "sys/platform_params.h"

namespace hv {
namespace {

// Coefficient, set and argument numbers count from 1. A 0 would wrap to a huge index, so callers
// must pass at least 1.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// The message is built in a copy, leaving the caller's `errmes` unchanged. The abort guarantees
// that callers never continue past a failed check.
[[noreturn]] void stop_with(std::string_view routine, const std::string& errmes, std::string_view text) {
  std::string msg = errmes;
  tf_set_message(msg, text);
  error_stop(routine, msg, prog_err_id);
  std::abort();
}

bool vodurar_coef(std::int32_t csno) { return mqmgcom1().csvodurar[at(csno)] == 'y'; }

// Reads and writes both choose the store here, by the flag alone, so the flag must not change
// while a coefficient's start place is in use.
ChcsStore& store_of(std::int32_t csno) {
  return vodurar_coef(csno) ? string_stores().ps : string_stores().main;
}

// Releases the store and takes it anew with dimension n (at least one
// character, blank).
void take(ChcsStore& s, std::int64_t n, const char* routine, std::string& errmes) {
  // Old contents are not carried over. `dim` keeps the requested n even when the memory has one
  // character for n = 0, which is why the range checks below look at both.
  s.mem = {};
  s.held = false;
  try {
    s.mem.assign(static_cast<std::size_t>(std::max<std::int64_t>(n, 1)), ' ');
  } catch (const std::bad_alloc&) {
    error_stop(routine, errmes, alloc_err_id, kTableAllocStatus);
    std::abort();
  }
  s.dim = n;
  s.held = true;
}

// Every string-valued coefficient of the store (VoduRar flag `vodurar`)
// is allocated now.
void mark_allocated(char vodurar) {
  // Only the flags of this store's coefficients are set; none is ever cleared here. "p" does not
  // come this way, so preparing a store marks nothing as allocated.
  Mqmgcom1& m = mqmgcom1();
  for (std::int32_t c = 1; c <= m.numcs; ++c)
    if (m.cstp[at(c)] == 's' && (m.csvodurar[at(c)] == 'y') == (vodurar == 'y')) m.csisallocated[at(c)] = true;
}

void allocate(ChcsStore& s, char vodurar, const char* routine, std::string_view action, std::int64_t n,
              std::string& errmes) {
  CallName cn(routine);
  // Only the first letter counts, so a longer action such as "dnc" acts as "d"; an empty one
  // becomes a blank and stops.
  const char a = action.empty() ? ' ' : action[0];
  switch (a) {
    case 'p':
      if (s.held) {
        error_stop(routine, errmes, alloc_err_id, kTableAllocStatus);
        std::abort();
      }
      take(s, n, routine, errmes);
      return;
    case 'd':
      if (!s.held) {
        error_stop(routine, errmes, dealloc_err_id, kTableDeallocStatus);
        std::abort();
      }
      take(s, n, routine, errmes);
      mark_allocated(vodurar);
      return;
    case '?':
      // A store that is large enough keeps its contents and flags: with `dim` 24, a request for 10
      // returns here, while one for 30 retakes the store blank.
      if (s.held && s.dim >= n) return;
      take(s, n, routine, errmes);
      mark_allocated(vodurar);
      return;
    default:
      stop_with(routine, errmes, "E-Unexpected ACTION");
  }
}

// Number of elements of coefficient csno (product of its argument sets'
// sizes).
std::int64_t element_count(std::int32_t csno) {
  // Sets of 3 and 4 give 12. A coefficient without arguments has 1 element, and a negative set
  // size counts as 0, which makes the whole product 0.
  const Mqmgcom1& m = mqmgcom1();
  std::int64_t n = 1;
  for (std::int32_t k = 0; k < m.csnind[at(csno)]; ++k)
    n *= std::max(m.ssz[at(m.csstn[static_cast<std::size_t>(m.csstnp[at(csno)] - 1 + k)])], 0);
  return n;
}

void room_stop(std::int32_t csno, std::string_view routine, const std::string& errmes) {
  stop_with(routine, errmes, vodurar_coef(csno) ? "E-DimCHCSMemPS error" : "E-DimCHCSMem error");
}

}  // namespace

// One instance serves the whole program. The reset assigns into it, so references obtained earlier
// stay valid and see the reset values.
StringStores& string_stores() {
  static StringStores s;
  return s;
}

void reset_string_stores() { string_stores() = StringStores(); }

void allchcsmem(std::string_view action, std::int64_t n, std::string& errmes) {
  allocate(string_stores().main, 'n', "ALLCHCSMem", action, n, errmes);
}

void allchcsmemps(std::string_view action, std::int64_t n, std::string& errmes) {
  allocate(string_stores().ps, 'y', "ALLCHCSMemPS", action, n, errmes);
}

void getoffset1vchcs(std::int32_t csno, std::span<const std::int32_t> argarray, std::int64_t& thisoffset,
                     std::string& errmes) {
  static constexpr char kName[] = "GetOffset1VCHCS";
  CallName cn(kName);
  const Mqmgcom1& m = mqmgcom1();
  const std::int32_t nind = m.csnind[at(csno)];
  // Checked before any argument is read; `argarray` must hold at least `nind` values, which is not
  // tested.
  if (nind > 7) stop_with(kName, errmes, "E-NIND/MMCSARG problem");
  std::int64_t offset = 0;
  if (nind >= 1) {
    // The first argument varies fastest. For sets of 3 and 4 and arguments (2,3) the offset is 1 +
    // 2*3 = 7 elements; at 4 characters each, `thisoffset` becomes 28.
    offset = argarray[0] - 1;
    std::int32_t stride = 1;
    for (std::int32_t k = 2; k <= nind; ++k) {
      // The stride grows by the size of the set before argument k. `csstnp` counts from 1 and so
      // does k, hence the 3: for k = 2 this reads the first set of the coefficient.
      const std::int32_t prev = m.csstn[static_cast<std::size_t>(m.csstnp[at(csno)] + k - 3)];
      // 4-byte strides, wrapping as the 4-byte product does.
      stride = static_cast<std::int32_t>(static_cast<std::uint32_t>(stride) *
                                         static_cast<std::uint32_t>(m.ssz[at(prev)]));
      offset += static_cast<std::int64_t>(argarray[at(k)] - 1) * stride;
    }
  }
  if (m.cstp[at(csno)] != 's') stop_with(kName, errmes, "E-Expect string-valued Coeff here");
  thisoffset = offset * m.cschlen[at(csno)];
}

void get1vchcs(std::int32_t csno, std::span<const std::int32_t> argarray, std::int64_t dimoutputarray,
               std::int64_t outputstartpos, std::span<char> outputarray, std::int64_t& outputendpos,
               std::string& errmes) {
  static constexpr char kName[] = "Get1VCHCS";
  CallName cn(kName);
  std::int64_t offset = 0;
  getoffset1vchcs(csno, argarray, offset, errmes);
  const Mqmgcom1& m = mqmgcom1();
  const std::int64_t len = m.cschlen[at(csno)];
  // Position of the element's first character, counted from 1. With start 13, length 6 and the
  // second element, p is 13 + 6 = 19 and the last character is 24, which just fits a store of 24.
  const std::int64_t p = m.cschwkst[at(csno)] + offset;
  // The smaller of the stated dimension and the actual span limits the copy, so a wrong dimension
  // cannot carry it past the array.
  const std::int64_t room = std::min<std::int64_t>(dimoutputarray, static_cast<std::int64_t>(outputarray.size()));
  if (outputstartpos < 1 || room < outputstartpos + len - 1) stop_with(kName, errmes, "E-Not room in output array");
  const ChcsStore& s = store_of(csno);
  if (p < 1 || p + len - 1 > s.dim || p + len - 1 > static_cast<std::int64_t>(s.mem.size()))
    room_stop(csno, kName, errmes);
  std::copy_n(s.mem.begin() + (p - 1), len, outputarray.begin() + (outputstartpos - 1));
  // The end is inclusive; a caller appending further text continues at `outputendpos` + 1.
  outputendpos = outputstartpos + len - 1;
}

void put1vchcs(std::int32_t csno, std::span<const std::int32_t> argarray, std::int64_t diminputarray,
               std::span<const char> inputarray, std::int64_t inputstartpos, std::int64_t inputstrlength,
               std::string& errmes) {
  static constexpr char kName[] = "Put1VCHCS";
  CallName cn(kName);
  std::int64_t offset = 0;
  getoffset1vchcs(csno, argarray, offset, errmes);
  const Mqmgcom1& m = mqmgcom1();
  const std::int64_t len = m.cschlen[at(csno)];
  const std::int64_t p = m.cschwkst[at(csno)] + offset;
  // Longer input is cut to the coefficient's length and shorter input is padded with blanks below:
  // at length 6, a string of 4 gets 2 blanks and one of 10 loses its last 4. A negative length
  // counts as 0 and blanks the element.
  const std::int64_t n = std::max<std::int64_t>(std::min(len, inputstrlength), 0);
  ChcsStore& s = store_of(csno);
  // The whole element must fit, not just the n characters copied, because the padding writes up to
  // its end.
  const std::int64_t top = p + len - 1;
  if (p < 1 || top > s.dim || top > static_cast<std::int64_t>(s.mem.size())) {
    if (!vodurar_coef(csno))
      hv_to_out('t', 0, "NewTop=", std::to_string(top), ", DimCHCSMem=", std::to_string(s.dim));
    room_stop(csno, kName, errmes);
  }
  const std::int64_t room = std::min<std::int64_t>(diminputarray, static_cast<std::int64_t>(inputarray.size()));
  // With nothing to copy, the input position is not looked at, so an empty input may come with any
  // start.
  if (n > 0 && (inputstartpos < 1 || room < inputstartpos + n - 1))
    stop_with(kName, errmes, "E-Not room in input array");
  const auto first = s.mem.begin() + (p - 1);
  if (n > 0) std::copy_n(inputarray.begin() + (inputstartpos - 1), n, first);
  std::fill(first + n, first + len, ' ');
}

// Gives direct access to all elements of a coefficient without copying. The span points into the
// store's memory, so it must not be used after the store is taken anew.
std::span<char> chcsblock(std::int32_t csno, std::string_view routine, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  ChcsStore& s = store_of(csno);
  const std::int64_t start = m.cschwkst[at(csno)];
  // Two elements of 6 characters make 12; from start 13 they end at 24. A length of 0 gives an
  // empty span.
  const std::int64_t length = element_count(csno) * m.cschlen[at(csno)];
  if (start < 1 || start + length - 1 > s.dim || start + length - 1 > static_cast<std::int64_t>(s.mem.size()))
    room_stop(csno, routine, errmes);
  return std::span<char>(s.mem.data() + (start - 1), static_cast<std::size_t>(length));
}

void csucmemalloc(std::string& errmes) {
  static constexpr char kName[] = "CSUCMemAlloc";
  CallName cn(kName);
  std::int32_t chprl = 4, chpi = 4;
  hvbnf1("chprl", chprl, errmes);
  hvbnf1("chpi", chpi, errmes);
  StringStores& st = string_stores();
  // Both totals start over, so repeated calls do not add up. They are single-precision sums, and
  // large totals may be rounded.
  st.coeffmemalloc = 0.0f;
  st.updatedcoeffmemalloc = 0.0f;
  const Mqmgcom1& m = mqmgcom1();
  for (std::int32_t c = 1; c <= m.numcs; ++c) {
    const bool held = m.csisallocated[at(c)];
    // The second flag table may be shorter than the coefficient count; entries beyond its end
    // count as not allocated.
    const bool ucheld = at(c) < m.csucisallocated.size() && m.csucisallocated[at(c)];
    // Skipped before the type is examined, so an unknown type letter stops the run only for an
    // allocated coefficient.
    if (!held && !ucheld) continue;
    const float n = static_cast<float>(mgcvsizi8("cs", c, errmes));
    float size = 0.0f;
    switch (m.cstp[at(c)]) {
      case 'r':
        size = static_cast<float>(chprl) * n;
        // With `chprl` at 4, 12 elements give 48, or 96 when this applies.
        if (mgbas1().usedoublec) size *= 2.0f;
        break;
      case 'i':
        size = static_cast<float>(chpi) * n;
        break;
      // Adds nothing here because the stores' dimensions are added whole at the end; counting the
      // elements as well would count them twice.
      case 's':
        break;
      default:
        stop_with(kName, errmes, std::string("E-Unexpected CSTP: ") + m.cstp[at(c)]);
    }
    // A coefficient with both flags set enters both totals with the same size.
    if (held) st.coeffmemalloc += size;
    if (ucheld) st.updatedcoeffmemalloc += size;
  }
  // Added whether or not any string coefficient is flagged, and only to the first total;
  // `updatedcoeffmemalloc` contains no string storage.
  st.coeffmemalloc += static_cast<float>(st.main.dim);
  st.coeffmemalloc += static_cast<float>(st.ps.dim);
}

}  // namespace hv
