// Loop look-ups, submatrices, variable positions and work-array starts,
// VoduRar marks, 8-byte element starts and the string work cells.
#include "model/table_queries.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "model/array_sizes.h"
#include "model/coef_tables.h"
#include "model/mqmgcom1.h"
#include "model/table_alloc.h"

namespace hv {
namespace {

// Answers look-ups from the shared model tables and fills the arrays derived from them. Numbers of
// groups, sets and variables are 1-based, hence the - 1 at each index. Searches run from the front
// and the first match wins, so table order decides the answer. The derived arrays are snapshots:
// they must be set up again after the sizes, statuses or starts they come from change. Errors put
// a text in the caller's message and stop the run.
[[noreturn]] void stop_with(const char* routine, std::string& errmes, std::string_view text, std::int32_t type) {
  tf_set_message(errmes, text);
  error_stop(routine, errmes, type);
  std::abort();
}

}  // namespace

std::int32_t enclosing_loop_start_igno(std::int32_t igno) {
  const Mqmgcom1& m = mqmgcom1();
  for (std::int32_t k = 0; k < m.numloopig; ++k) {
    const Tploopig& r = m.loopigarray[static_cast<std::size_t>(k)];
    if (r.beginendtype != 'b') continue;
    // Relies on marks in ascending group order: once a loop begins after the group, no later one
    // can enclose it.
    if (r.igno > igno) return igno;
    // The enclosure is strict, so a loop's own begin and end groups do not count. With loops 3-10
    // and 5-8, group 7 gives 3, the outer loop, while group 10 gives 10.
    if (r.igno == igno || r.matchingigno <= igno) continue;
    return r.igno;
  }
  return igno;
}

void indexisloopindex2(std::string_view indexname, std::int32_t /*mmnin*/, std::span<const std::string> innam,
                       bool& isloopindex, std::int32_t& indexnumber, std::int32_t& setnumber,
                       std::int32_t& loopnumber, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  isloopindex = false;
  indexnumber = setnumber = loopnumber = -1;
  const std::string name = tf_fit(indexname, 12);
  for (std::int32_t k = 0; k < m.toploopigstack; ++k) {
    const Tploopig& r = m.loopigstack[static_cast<std::size_t>(k)];
    // Skips loops whose index number has no name in innam; the length of the span is the bound,
    // not the count passed beside it.
    if (r.indexnumber < 1 || static_cast<std::size_t>(r.indexnumber) > innam.size()) continue;
    bool same = false;
    iccheq(name, tf_fit(innam[static_cast<std::size_t>(r.indexnumber - 1)], 12), same, errmes);
    if (!same) continue;
    isloopindex = true;
    indexnumber = r.indexnumber;
    setnumber = r.setnumber;
    // The loop number comes from the group that begins the loop.
    loopnumber = m.igtbn[static_cast<std::size_t>(r.igno - 1)];
    return;
  }
}

void indexisloopindex(std::string_view indexname, std::int32_t mmnin, std::span<const std::string> innam,
                      bool& isloopindex, std::int32_t& indexnumber, std::int32_t& setnumber, std::string& errmes) {
  std::int32_t loopnumber = 0;
  indexisloopindex2(indexname, mmnin, innam, isloopindex, indexnumber, setnumber, loopnumber, errmes);
}

void findsmno(std::int32_t eqno, std::int32_t vcno, std::int32_t& smno, std::string& errmes) {
  CallName cn("FINDSMNO");
  const Mqmgcom1& m = mqmgcom1();
  for (std::int32_t s = 1; s <= m.numsm; ++s) {
    const auto& info = m.sminfo[static_cast<std::size_t>(s - 1)];
    if (info.eqno == eqno && info.vcno == vcno) {
      smno = s;
      return;
    }
  }
  stop_with("FindSMNo", errmes, "E-Did not find SMNO", prog_err_id);
}

std::int64_t vcarrpos(std::int32_t vcno, std::span<const std::int32_t> args, std::string& /*errmes*/) {
  const Mqmgcom1& m = mqmgcom1();
  const std::int32_t nind = m.vcnind[static_cast<std::size_t>(vcno - 1)];
  // Must come before args[0] is read, as a scalar may be given no arguments.
  if (nind == 0) return 1;
  std::int64_t pos = args[0];
  // The first argument moves fastest. With sizes 3 and 2 in front, multipliers 3 and 6 and
  // arguments 2, 2, 3 give 2 + 1*3 + 2*6 = 17. The cast makes the product 8 bytes wide.
  for (std::int32_t k = 2; k <= nind; ++k)
    pos += static_cast<std::int64_t>(args[static_cast<std::size_t>(k - 1)] - 1) * m.vcmult[at7(m.mmnvc, vcno, k)];
  return pos;
}

void setupvcwkst(std::string& errmes) {
  CallName cn("SETUPVCWKST");
  Mqmgcom1& m = mqmgcom1();
  std::int64_t total = 0;
  for (std::int32_t v = 1; v <= m.numvc; ++v) {
    const std::size_t i = static_cast<std::size_t>(v - 1);
    const char stat = m.vcstat[i];
    if (stat == 'b' || stat == 'c' || stat == 'B') {
      // The cast loses nothing, because the check below kept total + 1 in range on the previous
      // round.
      m.vcwkst[i] = static_cast<std::int32_t>(total + 1);
      total += mgcvsizi8("vc", v, errmes);
      // Every start, also the one after the last variable, is a 4-byte value.
      if (total + 1 > std::numeric_limits<std::int32_t>::max())
        stop_with("SetupVCWKST", errmes,
                  "E-Work arrays too large at variable " + std::string(tf_trim(m.vcnam[i])), prog_err_id);
    } else {
      m.vcwkst[i] = 0;
    }
  }
  // Needs a slot beyond the last variable. Sizes 4, 6, 2 with statuses "cob" give 1, 0, 5 and then
  // 7; with no variables the only value is 1.
  m.vcwkst[static_cast<std::size_t>(m.numvc)] = static_cast<std::int32_t>(total + 1);
}

bool stisvodurar(std::int32_t setno, std::string& errmes) {
  CallName cn("STISVODURAR");
  const char mark = mqmgcom1().stvodurar[static_cast<std::size_t>(setno - 1)];
  if (mark == 'y') return true;
  if (mark == 'n') return false;
  stop_with("STIsVodurar", errmes, std::string("E-Unexpected STVODURAR for small set: ") + mark, prog_err_id);
}

void setupeladi8(std::string& errmes) {
  CallName cn("SETUPELADI8");
  Mqmgcom1& m = mqmgcom1();
  // The old copy goes first, so a repeated call rebuilds it and a failed request leaves it marked
  // as not held.
  m.eladi8.clear();
  m.eladi8.shrink_to_fit();
  m.eladi8_held = false;
  try {
    m.eladi8.assign(static_cast<std::size_t>(std::max(m.mmnst, 0)), 0);
  } catch (const std::bad_alloc&) {
    error_stop("SetupELADI8", errmes, alloc_err_id, kTableAllocStatus);
    return;
  }
  m.eladi8_held = true;
  // Sized by capacity but filled only for sets in use; the rest stay 0.
  for (std::int32_t s = 1; s <= std::min(m.numst, m.mmnst); ++s)
    m.eladi8[static_cast<std::size_t>(s - 1)] = m.stadd[static_cast<std::size_t>(s - 1)];
}

void dealleladi8(std::string& /*errmes*/) {
  Mqmgcom1& m = mqmgcom1();
  // Makes a second release do nothing.
  if (!m.eladi8_held) return;
  m.eladi8.clear();
  m.eladi8.shrink_to_fit();
  m.eladi8_held = false;
}

void incsizedxstrwork(std::int32_t n, std::string& errmes) {
  static constexpr char kName[] = "IncSizeDXStrWork";
  CallName cn("INCSIZEDXSTRWORK");
  Mqmgcom1& m = mqmgcom1();
  if (n < m.topdxstrwork) stop_with(kName, errmes, "E-New size below the cells in use", prog_err_id);
  if (!m.dxstrwork_held) {
    error_stop(kName, errmes, dealloc_err_id, kTableDeallocStatus);
    return;
  }
  std::vector<char> kept;
  std::vector<char> grown;
  try {
    // Only the cells in use are saved. The old array is then freed before the new one is
    // requested, so the two never take memory together, but a failed request loses the cells.
    kept.assign(m.dxstrwork.begin(), m.dxstrwork.begin() + m.topdxstrwork);
    m.dxstrwork = std::vector<char>();
    m.dxstrwork_held = false;
    grown.assign(static_cast<std::size_t>(std::max(n, 0)), ' ');
  } catch (const std::bad_alloc&) {
    error_stop(kName, errmes, alloc_err_id, kTableAllocStatus);
    return;
  }
  // Fits because n was checked against the cells in use. The size may also shrink, as from 10 to 3
  // with 3 in use.
  std::copy(kept.begin(), kept.end(), grown.begin());
  m.dxstrwork = std::move(grown);
  m.dxstrwork_held = true;
  m.dimdxstrwork = n;
}

}  // namespace hv
