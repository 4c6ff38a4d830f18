// Coefficient allocation and release around statement groups.
#include "model/coef_alloc.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "cmf/result_units.h"
#include "core/callstack.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/array_sizes.h"
#include "model/code_arrays.h"
#include "model/coef_write.h"
#include "model/engine_counts.h"
#include "model/mgbas1.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/range_tests.h"
#include "model/range_warnings.h"
#include "model/value_dumps.h"

namespace hv {

// Decides which coefficients occupy memory while the statement groups run. `mgchmembefig`
// allocates before a group, and `mgchmemaftig`, after it, scans the later groups to choose what to
// free; both take the group's coefficients from `group_list`. The `parked` flags link them: `park`
// writes a scratch file and sets the flag, and `bring_in` reads a file only where the flag is set.
// Values must be parked before `mgda1c` frees them. The remaining routines treat all coefficients
// at once or resize the interpreter's stacks.
CoefAlloc& coef_alloc() {
  static CoefAlloc r;
  return r;
}

void reset_coef_alloc() { coef_alloc() = CoefAlloc(); }

namespace {

constexpr char kAfter[] = "MGCHMEMAFTIG";

// Coefficients, groups and sets are numbered from 1. A number of 0 would wrap to a huge index, so
// list entries of 0 or less must be skipped first.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// Works on a copy, so the caller's `errmes` stays unchanged.
[[noreturn]] void stop_in(const char* routine, std::string& errmes, std::string_view text, std::int32_t cls) {
  std::string msg = errmes;
  tf_set_message(msg, text);
  error_stop(routine, msg, cls);
  std::abort();
}

bool is_allocated(std::int32_t c) { return mqmgcom1().csisallocated[at(c)]; }

// Group g's coefficient list: its entries in `CSRIG`, a formula's cut at
// its first entry of 0 or less.
std::vector<std::int32_t> group_list(std::int32_t g) {
  const Mqmgcom1& m = mqmgcom1();
  // The lists lie end to end in `csrig`, so a group starts at the sum of the earlier lengths. With
  // lengths 1, 4 and 3, group 3 starts at index 5.
  std::size_t start = 0;
  for (std::int32_t h = 1; h < g; ++h) start += static_cast<std::size_t>(std::max(m.ncsrig[at(h)], 0));
  std::vector<std::int32_t> list;
  const bool fm = m.igtp[at(g)] == "fm";
  for (std::int32_t k = 0; k < m.ncsrig[at(g)]; ++k) {
    const std::int32_t c = m.csrig[start + static_cast<std::size_t>(k)];
    // Other group types keep such entries, so callers test for them.
    if (fm && c <= 0) break;
    list.push_back(c);
  }
  return list;
}

bool was_parked(std::int32_t c) {
  const std::vector<bool>& p = coef_alloc().parked;
  // The flags reach only as far as the highest coefficient parked; a number beyond the end was
  // never parked.
  return c >= 1 && at(c) < p.size() && p[at(c)];
}

// Parks coefficient c's values on its scratch file.
void park(std::int32_t c, std::string& errmes) {
  mgrwcsscr("w", c, errmes);
  std::vector<bool>& p = coef_alloc().parked;
  if (p.size() < at(c) + 1) p.resize(at(c) + 1, false);
  p[at(c)] = true;
}

// Allocates coefficient c; in minimum-memory mode its values come back
// from the scratch file this run wrote for it, if any.
void bring_in(std::int32_t c, std::string& errmes) {
  mgal1c(c, errmes);
  if (mgbas1().datamanipminmem && was_parked(c)) mgrwcsscr("r", c, errmes);
}

// Depth of the loops of statements around group g.
std::int32_t loop_depth(std::int32_t g, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  std::int32_t depth = 0;
  // Group g itself counts: with a begin at group 1 and an end at group 4, the depth is 1 for
  // groups 1 to 3 and 0 from group 4.
  for (std::int32_t h = 1; h <= g; ++h) {
    if (m.igtp[at(h)] != "lp") continue;
    const char be = m.loopigarray[at(m.igtbn[at(h)])].beginendtype;
    if (be == 'b') ++depth;
    else if (be == 'e') --depth;
    else stop_in(kAfter, errmes, "E-Expect begin or end", prog_err_id);
  }
  if (depth < 0) stop_in(kAfter, errmes, "E-Expect LoopDepth non-negative", prog_err_id);
  return depth;
}

// Both flags can be set for one coefficient; the caller tests `needed` first, so it wins.
struct LaterUse {
  bool needed = false;
  bool writtenhar = false;
};

// How the groups after g use coefficient r.
LaterUse later_use(std::int32_t g, std::int32_t r) {
  const Mqmgcom1& m = mqmgcom1();
  const bool prelim = dxinc1().prelim;
  const bool pass2 = psimmod1().vodurarpass2;
  // With debug switch 234 on, later DISPLAY and WRITE groups set neither flag.
  const bool ignoreds = mgdebg().on(234);
  LaterUse u;
  for (std::int32_t h = g + 1; h <= m.numig; ++h) {
    const std::string& tp = m.igtp[at(h)];
    const char vr = m.igvodurar[at(h)];
    const bool looked = ((tp == "st" || tp == "ss") && ((vr == 'n' && prelim) || (vr == 'y' && pass2))) ||
                        m.doig[at(h)] == 'y';
    if (!looked) continue;
    for (std::int32_t c : group_list(h)) {
      if (c != r) continue;
      if (tp == "rd" || tp == "st") {
        u.needed = true;
      } else if (tp == "fm") {
        u.needed = true;
        break;
      } else if ((tp == "ds" || tp == "wr") && !ignoreds) {
        // A write to the terminal (no file number) needs the values.
        const std::int32_t fl = tp == "wr" ? m.wrfln[at(m.igtbn[at(h)])] : 0;
        // A DISPLAY has `fl` 0 and so counts as needing the values, as does a WRITE to a text
        // file.
        if (fl > 0 && m.flfm[at(fl)] == 'h') u.writtenhar = true;
        else u.needed = true;
      }
    }
  }
  return u;
}

// Range tests, the CVL file and the release of coefficient r after its last
// use.
void release_last_use(std::int32_t r, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  // The range test and the CVL write come before `mgda1c` because both use the values. A failed
  // test stops the run with nothing written or freed.
  if (m.csvrp[at(r)] != 0) {
    RangeTestMoment mo;
    mo.inrtst = mgrcw2().inrtst;
    mo.udrtst = mgrcw2().udrtst;
    bool rtsiok = true, contsi = true;
    mgpcuv(r, 's', mo, rtsiok, contsi, errmes);
    if (!rtsiok || !contsi) stop_in(kAfter, errmes, "E-Range test failed", user_err_id);
  }
  if (coef_alloc().wrcvl && !dxinc1().prelim) {
    char header[16];
    // Coefficient 3 gets the header "0003".
    std::snprintf(header, sizeof header, "%04d", static_cast<int>(r));
    const std::string lname = tf_fit(std::string(tf_trim(m.csnam[at(r)])) + " " + tf_fit(m.cslb[at(r)], 80), 70);
    // As in the CVL file's own writer: integers of at most two arguments as
    // integers, the rest as reals.
    const bool writereal = m.cstp[at(r)] == 'i' && m.csnind[at(r)] > 2;
    mgwcuvv("cs", r, "har", mgslc1().slcun, header, lname, false, writereal, errmes);
  }
  mgda1c(r, errmes);
}

}  // namespace

void mgchmembefig(std::int32_t thisigno, std::string& errmes) {
  CallName cn("MGCHMEMBEFIG");
  const Mqmgcom1& m = mqmgcom1();
  const std::vector<std::int32_t> list = group_list(thisigno);
  bool changed = false;
  const std::string& tp = m.igtp[at(thisigno)];
  // No mode is tested here: a READ or FORMULA gets the first coefficient of its list, the one it
  // fills, in every mode.
  if ((tp == "rd" || tp == "fm") && !list.empty() && list[0] > 0 && !is_allocated(list[0])) {
    bring_in(list[0], errmes);
    changed = true;
  }
  if (mgbas1().datamanipminmem) {
    // What the group lists, its own coefficient included, comes back.
    for (std::size_t k = 0; k < list.size(); ++k) {
      // Also passes over the coefficient allocated above and repeated entries.
      if (list[k] <= 0 || is_allocated(list[k])) continue;
      bring_in(list[k], errmes);
      changed = true;
    }
  }
  if (changed) mgcsmem(errmes);
}

void mgchmemaftig(std::int32_t thisigno, std::string& errmes) {
  CallName cn(kAfter);
  const Mgbas1& b = mgbas1();
  if (!b.datamaniplowmem && !b.datamanipminmem) return;
  Mqmgcom1& m = mqmgcom1();
  // Set before the returns below, so groups that release nothing are marked too.
  m.igdone[at(thisigno)] = true;
  const std::string& tp = m.igtp[at(thisigno)];
  if (tp != "ds" && tp != "fm" && tp != "st" && tp != "wr") return;
  // `later_use` sees only higher-numbered groups, so within a loop it would miss an earlier group
  // that runs again on the next round.
  if (loop_depth(thisigno, errmes) > 0) return;

  const std::vector<std::int32_t> list = group_list(thisigno);
  std::vector<std::int32_t> seen;
  bool released = false;
  for (std::int32_t r : list) {
    if (r <= 0 || std::find(seen.begin(), seen.end(), r) != seen.end()) continue;
    seen.push_back(r);
    // Scalars, other single values and mappings are not released here; in low-memory mode they
    // stay held.
    if (m.cssize[at(r)] <= 1 || (m.csmpdm[at(r)] > 0 && m.csmpcd[at(r)] > 0)) continue;
    const LaterUse u = later_use(thisigno, r);
    if (u.needed) continue;
    // Ends the whole routine, not just this coefficient: later list entries go unexamined and the
    // parking below is skipped. After a formula listing Z, IRIO4D and X, a later Header Array
    // WRITE of IRIO4D leaves X held as well.
    if (u.writtenhar) {
      if (released) mgcsmem(errmes);
      return;
    }
    // Nothing to test, write or release.
    if (!is_allocated(r)) continue;
    // Must precede `release_last_use`, which frees the values.
    if (b.datamanipminmem) park(r, errmes);
    release_last_use(r, errmes);
    released = true;
  }

  // Takes what the loop above left allocated: coefficients still needed later, single values and
  // mappings. They get no range test or CVL entry here.
  if (b.datamanipminmem) {
    for (std::int32_t c : list) {
      if (c <= 0 || !is_allocated(c)) continue;
      park(c, errmes);
      mgda1c(c, errmes);
      released = true;
    }
  }
  if (released) mgcsmem(errmes);
}

bool bring_back_parked(std::int32_t csno, std::string& errmes) {
  // `was_parked` rejects numbers below 1 before `is_allocated` would index with them.
  if (!mgbas1().datamanipminmem || !was_parked(csno) || is_allocated(csno)) return false;
  bring_in(csno, errmes);
  mgcsmem(errmes);
  return true;
}

void mgalanpcv2(bool doalloc, bool doinit, std::string& errmes) {
  CallName cn("MGALANPCV2");
  const Mqmgcom1& m = mqmgcom1();
  for (std::int32_t c = 1; c <= m.numcs; ++c) {
    if (m.csvodurar[at(c)] != 'n') continue;
    // Without `doalloc` the call is made whether or not c is allocated; with it, `doinit` has no
    // effect.
    if (!doalloc) mgal1cv2(false, doinit, c, errmes);
    else if (!is_allocated(c)) mgal1c(c, errmes);
  }
}

void mgalanpc(std::string& errmes) { mgalanpcv2(true, true, errmes); }

void mgdaac(std::string& errmes) {
  CallName cn("MGDAAC");
  const Mqmgcom1& m = mqmgcom1();
  for (std::int32_t c = 1; c <= m.numcs; ++c)
    if (is_allocated(c)) mgda1c(c, errmes);
}

void mgchmmtog(std::string& errmes) {
  CallName cn("MGCHMMTOG");
  const Mqmgcom1& m = mqmgcom1();
  std::int32_t largest = 1;
  for (std::int32_t s = 1; s <= m.numst; ++s)
    if (m.stvodurar[at(s)] == 'n') largest = std::max(largest, m.ssz[at(s)]);
  // Above 100 nothing changes: a largest set of 101 leaves 50 rows at 50.
  if (largest > 100) return;
  dxinc1b::State& st = dxinc1b::state();
  // Set before `allril`, which sizes the stacks by it: 3 real columns at 100 rows give 300
  // entries. Held stacks are freed first, since `allril` stops the run on them.
  st.dmmtog = largest;
  const std::int32_t n1 = st.mmdxrs, n2 = st.mmdxis, n3 = st.mmdxlg;
  if (st.stacks_held) deallril(errmes);
  allril(n1, n2, n3, errmes);
}

}  // namespace hv
