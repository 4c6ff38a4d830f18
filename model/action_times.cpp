// CPU or elapsed time per action and the report of the longest times.
#include "model/action_times.h"

#include <algorithm>
#include <cstdlib>

#include "cmf/run_settings.h"
#include "core/callstack.h"
#include "core/format.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "model/mqmgcom1.h"
#include "sys/clock.h"

namespace hv {
namespace {

// The one store that the timing calls write and the reports read. `reset_action_times` assigns
// over it, so a reference to the struct stays good, but pointers into its vectors do not survive a
// reset or a new allocation.
ActionTimes g_times;

constexpr char kDq = '"';

// Model numbers count from 1 and vectors from 0. A number of 0 would wrap to a huge index, so
// callers must rule it out first.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// The abort keeps the promise of `[[noreturn]]` should `error_stop` ever come back.
[[noreturn]] void stop_with(const char* routine, std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(routine, errmes, prog_err_id);
  std::abort();
}

// One kind: its thread count and the end of its report heading.
struct Kind {
  std::int32_t threads = 1;
  const char* heading = "";
};

// The match is exact, so "FM" is refused. Both timing entries ask this before `kind_of`, which
// takes whatever is left over as "ud".
bool known_kind(std::string_view acttp) {
  return acttp == "fm" || acttp == "sm" || acttp == "bs" || acttp == "ud";
}

Kind kind_of(std::string_view acttp) {
  const auto& r = run_settings().mgrun1;
  if (acttp == "fm") return {r.numthreadsforfm, " Formula CPU times follow."};
  if (acttp == "sm") return {r.numthreadsforsm, " Submatrix CPU times follow."};
  if (acttp == "bs") return {r.numthreadsforbs, " Backsolve CPU times follow."};
  return {r.numthreadsforud, " Update CPU times follow."};
}

// CPU seconds so far, or wall-clock seconds for a kind run on several
// threads.
double clock_reading(std::int32_t threads, std::string& errmes) {
  // The start and the end of an action must read the same clock, so a kind's thread count may not
  // change between `mgicpu1act` and `mgcpu1act`.
  if (threads > 1) return hvwalltime();
  double x = 0.0;
  hvcpud(x, errmes);
  return x;
}

// The trimmed text; an all-blank one counts as one blank.
std::string_view trimmed(std::string_view text) {
  // The result points into `text`, which must outlive it.
  const std::string_view t = tf_trim(text);
  return t.empty() ? std::string_view(" ") : t;
}

// Entry n of a time store; a number outside the store is a program fault.
float& slot(std::vector<float>& store, std::int32_t n, const char* routine, std::string& errmes) {
  if (n < 1 || at(n) >= store.size()) stop_with(routine, errmes, "E-Time store too small or not allocated");
  return store[at(n)];
}

// " [CPU <time> sec. <action>.]"
void action_line(std::int32_t threads, float seconds, std::string_view action, std::string& errmes) {
  std::string cpustring(20, ' ');
  mgcpu1actcpustring(seconds, cpustring, errmes);
  hv_to_out('t', 0, threads > 1 ? " [Elapsed " : " [CPU ", std::string(trimmed(cpustring)), " sec. ",
            std::string(trimmed(action)), ".]");
}

// A submatrix time into the list of the ten longest.
void note_submatrix(std::int32_t vcno, std::int32_t eqno, float t, std::string& errmes) {
  ActionTimes& a = action_times();
  // The bound stays 0 until all ten slots are filled, so up to then each time above 0 gets in. A
  // time equal to the smallest one is left out.
  if (!(t > a.minsmtopcputime)) return;
  // First use: slot 1 is filled and slot 2 named as next. The kept smallest time stays 0, which is
  // right while slots 2 to 10 are empty.
  if (a.minsmtopcpupos == 0) {
    if (a.minsmtopcputime != 0.0f) stop_with("MGCPU1Act", errmes, "E-Expect MinSMTopCPUTime zero");
    a.smtopcpuinfo[0] = {vcno, eqno, t};
    a.minsmtopcpupos = 2;
    return;
  }
  // The new time replaces the smallest, then the scan finds the next one to go; among equals the
  // lowest slot wins. With 1 to 10 seconds in slots 1 to 10, a time of 11 goes to slot 1, and slot
  // 2 with 2 seconds becomes the smallest.
  a.smtopcpuinfo[at(a.minsmtopcpupos)] = {vcno, eqno, t};
  std::int32_t pos = 1;
  for (std::int32_t k = 2; k <= numsmcpuinfo; ++k)
    if (a.smtopcpuinfo[at(k)].cputime < a.smtopcpuinfo[at(pos)].cputime) pos = k;
  a.minsmtopcpupos = pos;
  a.minsmtopcputime = a.smtopcpuinfo[at(pos)].cputime;
}

// The statement of each formula (or equation) number: 0 where none.
std::vector<std::int32_t> statements_of(std::string_view kind, std::int32_t capacity) {
  const Mqmgcom1& m = mqmgcom1();
  // Indexed by the number itself, so element 0 is spare. If two statements share a number, the
  // later one stays.
  std::vector<std::int32_t> map(static_cast<std::size_t>(std::max(capacity, 0)) + 1, 0);
  for (std::int32_t ig = 1; ig <= m.numig; ++ig) {
    const std::int32_t n = m.igtbn[at(ig)];
    if (m.igtp[at(ig)] == kind && n >= 1 && n <= capacity) map[static_cast<std::size_t>(n)] = ig;
  }
  return map;
}

// The report of the longest times of a kind.
void report_longest(std::string_view acttp, std::string& errmes) {
  static constexpr char kName[] = "MGCPU1Act";
  ActionTimes& a = action_times();
  const Mqmgcom1& m = mqmgcom1();
  // The candidates: pointers to the stored times, index n at n - 1.
  std::vector<float*> cand;
  // `slot` stops the run if a store holds fewer entries than the model counts. The pointers stay
  // good because nothing below resizes a store.
  const auto take = [&](std::vector<float>& store, std::int32_t count) {
    for (std::int32_t n = 1; n <= count; ++n) cand.push_back(&slot(store, n, kName, errmes));
  };
  if (acttp == "fm") take(a.fmcputime, m.numfm);
  if (acttp == "bs") take(a.vcbscputime, m.numvc);
  if (acttp == "ud") take(a.csudcputime, m.numcs);
  if (acttp == "sm")
    for (SmCpuInfo& s : a.smtopcpuinfo) cand.push_back(&s.cputime);

  struct Entry {
    std::int32_t index;
    float time;
  };
  std::vector<Entry> entries;
  // Each pass picks the largest time left and negates it in the store, which hides it from later
  // passes and later reports. Because of the `>=`, equal times come out with the higher index
  // first: times 2, 5, 2 give entries 2, 3, 1. Times of 0 also pass that test but are dropped by
  // the check on `largest`.
  for (std::int32_t sel = 0; sel < 10; ++sel) {
    float largest = 0.0f;
    std::int32_t index = 0;
    for (std::size_t k = 0; k < cand.size(); ++k) {
      if (*cand[k] >= largest) {
        largest = *cand[k];
        index = static_cast<std::int32_t>(k) + 1;
      }
    }
    if (largest > 0.0f) {
      entries.push_back({index, largest});
      *cand[at(index)] = -largest;
    }
  }
  if (entries.empty()) return;

  const Kind kind = kind_of(acttp);
  const str count = str_from_int(static_cast<std::int32_t>(entries.size()));
  hv_to_out('t', 0, "\\\\nLongest ", count, kind.heading);
  const std::vector<std::int32_t> fmstat = statements_of("fm", m.mmnfm);
  const std::vector<std::int32_t> eqstat = statements_of("eq", m.mmneq);
  const auto statement = [](const std::vector<std::int32_t>& map, std::int32_t n) {
    return n >= 1 && static_cast<std::size_t>(n) < map.size() ? map[static_cast<std::size_t>(n)] : 0;
  };
  for (const Entry& e : entries) {
    // Stays blank where no statement is found; the line with the time is printed all the same.
    std::string action(256, ' ');
    if (acttp == "fm") {
      const std::int32_t ig = statement(fmstat, e.index);
      if (ig > 0) mgcpu1actstring("fm", ig, " ", action, errmes);
    } else if (acttp == "sm") {
      const SmCpuInfo& s = a.smtopcpuinfo[at(e.index)];
      const std::int32_t ig = statement(eqstat, s.eqno);
      if (ig > 0 && s.vcno >= 1 && s.vcno <= m.numvc) mgcpu1actstring("sm", ig, m.vcnam[at(s.vcno)], action, errmes);
    } else if (acttp == "bs") {
      // For a backsolve the index is the variable, and `vcbseq` gives the equation whose statement
      // is wanted.
      const std::int32_t ig = statement(eqstat, m.vcbseq[at(e.index)]);
      if (ig > 0) mgcpu1actstring("bs", ig, m.vcnam[at(e.index)], action, errmes);
    } else {
      mgcpu1actstring("ud", e.index, " ", action, errmes);
    }
    action_line(kind.threads, e.time, action, errmes);
  }
  hv_to_out('t', 0, "End of report of longest ", count, " CPU times.\\\\n");
}

}  // namespace

ActionTimes& action_times() { return g_times; }
void reset_action_times() { g_times = ActionTimes{}; }

void allocate_action_times(std::int32_t mmnfm, std::int32_t mmnvc, std::int32_t mmncs) {
  ActionTimes& a = action_times();
  // A capacity below 0 counts as 0. The submatrix list is not touched here.
  a.fmcputime.assign(static_cast<std::size_t>(std::max(mmnfm, 0)), 0.0f);
  a.vcbscputime.assign(static_cast<std::size_t>(std::max(mmnvc, 0)), 0.0f);
  a.csudcputime.assign(static_cast<std::size_t>(std::max(mmncs, 0)), 0.0f);
}

void clear_formula_times() {
  std::fill(action_times().fmcputime.begin(), action_times().fmcputime.end(), 0.0f);
}

void mgicpu1act(std::string_view acttp, double& startcpuvalue, std::string& errmes) {
  static constexpr char kName[] = "MGICPU1Act";
  CallName cn(kName);
  if (!known_kind(acttp)) stop_with(kName, errmes, "E-Unexpected ACTTP: " + std::string(acttp));
  startcpuvalue = clock_reading(kind_of(acttp).threads, errmes);
}

void mgcpu1act(std::string_view acttp, double startcpuvalue, std::int32_t igno, std::int32_t vcno,
               std::string& errmes) {
  static constexpr char kName[] = "MGCPU1Act";
  CallName cn(kName);
  if (!known_kind(acttp)) stop_with(kName, errmes, "E-Unexpected ACTTP: " + std::string(acttp));
  // Comes after the check of the kind, so an unknown kind stops the run even with statement number
  // 0.
  if (igno == 0) return;
  if (igno < 0) {
    report_longest(acttp, errmes);
    return;
  }
  const Kind kind = kind_of(acttp);
  // The clock is read before any text is built, so that work is not counted. The subtraction is
  // done in double and only the difference is narrowed, since a float could lose the fraction of a
  // large clock value.
  const float t = static_cast<float>(clock_reading(kind.threads, errmes) - startcpuvalue);
  ActionTimes& a = action_times();
  const Mqmgcom1& m = mqmgcom1();
  std::string action(256, ' ');
  if (acttp == "fm") {
    const std::int32_t k = m.igtbn[at(igno)];
    if (k > 0) {
      // A repeated action overwrites its earlier time; nothing is summed.
      slot(a.fmcputime, k, kName, errmes) = t;
      mgcpu1actstring("fm", igno, " ", action, errmes);
    }
  } else if (acttp == "sm") {
    mgcpu1actstring("sm", igno, m.vcnam[at(vcno)], action, errmes);
    note_submatrix(vcno, m.igtbn[at(igno)], t, errmes);
  } else if (acttp == "bs") {
    mgcpu1actstring("bs", igno, m.vcnam[at(vcno)], action, errmes);
    slot(a.vcbscputime, vcno, kName, errmes) = t;
  } else {
    // Two steps: the statement gives the update number, and that gives the coefficient under which
    // the time is kept and named.
    const std::int32_t c = m.udlscn[at(m.igtbn[at(igno)])];
    slot(a.csudcputime, c, kName, errmes) = t;
    mgcpu1actstring("ud", c, " ", action, errmes);
  }
  action_line(kind.threads, t, action, errmes);
}

// `igno` is a statement number for "fm", "sm" and "bs", but a coefficient number for "ud".
void mgcpu1actstring(std::string_view acttp, std::int32_t igno, std::string_view varname, std::string& actstring,
                     std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  const auto line_number = [&](std::int32_t ig) {
    std::string digits(12, ' ');
    std::int32_t len = 0;
    hvpitc(m.iglno[at(ig)], digits, len, errmes);
    return digits.substr(0, static_cast<std::size_t>(len));
  };
  std::string text;
  if (acttp == "fm") {
    const std::int32_t k = m.igtbn[at(igno)];
    // `k` must be at least 1 here; `mgcpu1act` checks that, and the report takes only statements
    // found under a number from 1 up.
    const std::int32_t c = m.fmlscn[at(k)];
    const char tp = m.fmtp[at(k)];
    // Without a coefficient on the left-hand side only the line number can name the formula. A
    // type other than 'u' or 'e' leaves the text empty, which blanks the field.
    if (c <= 0)
      text = "Formula at line number " + line_number(igno);
    else if (tp == 'u')
      text = "Formula for " + std::string(1, kDq) + std::string(trimmed(m.csnam[at(c)])) + kDq +
             " at line number " + line_number(igno);
    else if (tp == 'e')
      text = "Formula for " + std::string(1, kDq) + std::string(trimmed(m.csnam[at(c)])) + kDq +
             " (introduced in condensation)";
  } else if (acttp == "sm" || acttp == "bs") {
    text = std::string(acttp == "sm" ? "Submat. Var " : "Bsolve. Var ") + kDq + std::string(trimmed(varname)) +
           kDq + " eq " + kDq + std::string(trimmed(m.eqnam[at(m.igtbn[at(igno)])])) + kDq;
  } else if (acttp == "ud") {
    text = "Update of Coefficient " + std::string(1, kDq) + std::string(trimmed(m.csnam[at(igno)])) + kDq;
  } else {
    return;
  }
  tf_assign(actstring, text);
}

void mgcpu1actcpustring(float cpuseconds, std::string& cpustring, std::string& errmes) {
  (void)errmes;
  if (cpuseconds == 0.0f) {
    tf_assign(cpustring, "zero");
    return;
  }
  const std::string fixed = *fmt::format_real(static_cast<double>(cpuseconds), "F14.4");
  const std::string_view left = tf_trim_left(fixed);
  // A time above 0 that rounds to four zero decimals, such as 0.00004, must not read as zero. A
  // time too wide for the format comes through as asterisks.
  tf_assign(cpustring, left == "0.0000" ? std::string_view("less than 0.0001") : left);
}

}  // namespace hv
