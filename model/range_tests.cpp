// Range tests of coefficient values: when to test, the test and its
// warnings, and the decision for the subinterval.
#include "model/range_tests.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <type_traits>
#include <cstdlib>
#include <vector>

#include "core/callstack.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "model/coef_pointers.h"
#include "model/comp_value_names.h"
#include "model/mgbas1.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "model/range_warnings.h"

namespace hv {
namespace {

// Parses the range conditions of a coefficient, scans its values and turns failures into warnings,
// counts and the two flags. Control runs from mgcaiv over the coefficients to mgpcuv, which
// settles whether one is due and finds its array, and on through a typed mgcuv overload to
// test_values, where the work is done. Limits, counters and the choice letters are read from
// shared records (mgrcw1, mgrcw2, cplog4), so these must be set before a call. Counters are only
// added to here; starting them again is left to the caller.
constexpr std::size_t kMaxBound = 20;
// Values are scanned in blocks; a block with no failure costs one pass of
// comparisons the compiler can vectorise.
constexpr std::int64_t kBlock = 4096;

// Unlike a plain warning this does not return: the abort after error_stop keeps the noreturn
// promise.
[[noreturn]] void stop_in(const char* routine, std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(routine, errmes, prog_err_id);
  std::abort();
}

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// Used as a template argument of the scan, so the operator is chosen once per run of values and
// not once per value.
enum class Op { ge, gt, le, lt };

// One condition as the text holds it: operator, bound text and the bound.
struct Condition {
  Op op = Op::ge;
  std::string optext;
  std::string boundtext;
  double bound = 0;
};

// The conditions of coefficient csno: the first starts at |CSVRP|, a
// negative CSVRP means a second follows. A bound runs to the next "L" or
// "G" or to the end of the text in use.
template <class T>
std::vector<Condition> conditions_of(std::int32_t csno, std::string& errmes) {
  static constexpr char kName[] = "MGCUV";
  const Mqmgcom1& m = mqmgcom1();
  // With GE0LE1 stored from position 5 the entry is -5: the first operator is at 5, its bound at 7
  // and the second operator at 8.
  const std::int32_t vrp = m.csvrp[at(csno)];
  const std::int32_t count = vrp < 0 ? 2 : 1;
  // Taking the smaller of the two lengths keeps reads inside the vector even when the recorded
  // length is larger.
  const std::int32_t top = std::min<std::int32_t>(m.tpcsvr, static_cast<std::int32_t>(m.csvrst.size()));
  std::int32_t p = std::abs(vrp);  // 1-based position of the operator
  std::vector<Condition> out;
  for (std::int32_t c = 0; c < count; ++c) {
    Condition cond;
    // Positions past the text read as blanks, so a missing or cut-off operator ends in the stop
    // below and not in a read out of range.
    for (std::int32_t k = p; k <= p + 1; ++k) cond.optext += k <= top ? m.csvrst[at(k)] : ' ';
    if (cond.optext == "GE") cond.op = Op::ge;
    else if (cond.optext == "GT") cond.op = Op::gt;
    else if (cond.optext == "LE") cond.op = Op::le;
    else if (cond.optext == "LT") cond.op = Op::lt;
    else stop_in(kName, errmes, "E-Unexpected RSTOP");
    // For GE0LE1 from position 1, q starts at 3 and stops at the L in 4, which leaves "0" as the
    // bound and 4 as the start of the next condition. Only capital L and G end a bound.
    std::int32_t q = p + 2;
    while (q <= top && m.csvrst[at(q)] != 'L' && m.csvrst[at(q)] != 'G') ++q;
    // Characters after the twentieth are dropped from the bound, but q has already passed them, so
    // the next condition is still found.
    for (std::int32_t k = p + 2; k < q && cond.boundtext.size() < kMaxBound; ++k) cond.boundtext += m.csvrst[at(k)];
    bool ok = false;
    // A bound such as 0.1 has to be rounded just as 4-byte values are; read as a double it would
    // differ from a stored 0.1f and GE or LE would go wrong at the bound.
    if constexpr (std::is_same_v<T, float>) {
      float b = 0;
      hvchtr(cond.boundtext, ok, b, errmes);
      cond.bound = b;
    } else {
      hvchtdbl(cond.boundtext, ok, cond.bound, errmes);
    }
    if (!ok) stop_in(kName, errmes, "E-Not a real");
    out.push_back(cond);
    p = q;
  }
  return out;
}

// Whether v fails the condition; a NaN fails every one.
template <Op O, class T, class B>
inline bool fails(T v, B b) {
  // The comparison is negated on purpose: v < b would be false for a NaN and let it pass, while
  // !(v >= b) is true.
  if constexpr (O == Op::ge) return !(v >= b);
  if constexpr (O == Op::gt) return !(v > b);
  if constexpr (O == Op::le) return !(v <= b);
  return !(v < b);
}

// Positions (0-based) of the failing values of one run of n values,
// handed to `onfail` in order.
template <Op O, class T, class B, class F>
void scan_run(const T* v, std::int64_t n, B b, F&& onfail) {
  for (std::int64_t s = 0; s < n; s += kBlock) {
    const std::int64_t e = std::min(n, s + kBlock);
    // Adds up to at most 4096 per block, so 32 bits are ample. The first pass only counts, without
    // branching on a value; the second runs just for blocks that hold a failure.
    std::int32_t failing = 0;
    for (std::int64_t i = s; i < e; ++i) failing += fails<O>(v[i], b);
    if (failing == 0) continue;
    for (std::int64_t i = s; i < e; ++i)
      if (fails<O>(v[i], b)) onfail(i);
  }
}

std::string value_text(float v) { return std::string(tf_trim(str_from_re(v).chars())); }
std::string value_text(std::int32_t v) { return std::to_string(v); }
// The shortest text that reads back to the same 8-byte value.
std::string value_text(double v) {
  // The shortest text of a double needs at most 24 characters, so the buffer cannot run out and
  // the error code needs no test.
  std::array<char, 40> buf{};
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  return std::string(buf.data(), r.ptr);
}

// Anything other than s or u is taken as extrapolated, which relies on test_values having refused
// other letters first.
const char* kind_word(char when) {
  return when == 's' ? "initial values" : when == 'u' ? "updated values" : "extrapolated values";
}

// Works condition by condition over the whole array, so a value that fails both conditions counts
// twice. Failures are only noted during the scan; the flags are settled once at the end.
template <class T>
void test_values(std::int32_t csno, char when, std::span<const std::int64_t> dimarray, std::span<const T> values,
                 std::span<const std::int32_t> sizearray, double silen, float minsil, char minsfl, bool& rtsiok,
                 bool& contsi, std::string& errmes) {
  static constexpr char kName[] = "MGCUV";
  CallName cn(kName);
  const Mqmgcom1& m = mqmgcom1();
  if (when != 's' && when != 'u' && when != 'e') stop_in(kName, errmes, std::string("E-Unexpected WHEN: ") + when);
  // A coefficient without a range test leaves both flags and all counters as they came.
  if (m.csvrp[at(csno)] == 0) return;
  Mgrcw1& w = mgrcw1();
  const Mgrcw2& choice = mgrcw2();
  const bool autac0 = cplog4().autac0;
  const bool nolimit = mgdebg().on(76);
  // A reference into the shared record, so the count runs on over coefficients and calls and the
  // print limit applies to the run, not to one array.
  std::int32_t& count = when == 's' ? w.ninrw : when == 'u' ? w.nudrw : w.nexrw;
  const std::int32_t limit = when == 's' ? w.mxinrw : when == 'u' ? w.mxudrw : w.mxexrw;
  const char* warning = when == 's'   ? "W-Initial value out of range"
                        : when == 'u' ? "W-Updated value out of range"
                                      : "W-Extrapolated value out of range";
  const std::string name(tf_trim(m.csnam[at(csno)]));
  // Capped because the position array below has seven entries.
  const std::int32_t nind = std::min(m.csnind[at(csno)], 7);

  std::array<std::int64_t, 7> stride{};
  stride[0] = 1;
  // Declared lengths 3 and 2 give strides 1, 3, 6, 6 and so on. Six declared lengths suffice,
  // since the last dimension's own length does not enter an offset.
  for (std::size_t k = 1; k < 7; ++k) stride[k] = stride[k - 1] * std::max<std::int64_t>(dimarray[k - 1], 0);
  std::array<std::int32_t, 7> size{};
  for (std::size_t k = 0; k < 7; ++k) size[k] = sizearray[k];
  const bool empty = std::any_of(size.begin(), size.end(), [](std::int32_t s) { return s <= 0; });
  // Leading dimensions run over whole are one run in memory: `lead` of
  // them, `runlength` values.
  std::size_t lead = 1;
  // Declared 3 by 2 and used 3 by 2, all seven dimensions merge into one run of 6 values. Declared
  // 4 by 2 with sizes 3 by 2, lead stays 1 and runs of 3 are scanned, which steps over the unused
  // fourth row.
  std::int64_t runlength = size[0];
  while (lead < 7 && size[lead - 1] == dimarray[lead - 1]) runlength *= size[lead++];

  bool anyfail = false;
  // The text is parsed even for an empty array, so a malformed condition stops the program there
  // too.
  for (const Condition& cond : conditions_of<T>(csno, errmes)) {
    bool firstofcond = true;
    std::array<std::int32_t, 7> idx{};
    idx.fill(1);
    auto report = [&](std::int64_t base, std::int64_t i) {
      anyfail = true;
      ++count;
      bool print = false;
      // Without automatic accuracy the print limit applies. With it, the limit is not used:
      // initial values print every failure, other kinds just the first one of each condition.
      if (!autac0) {
        tf_set_message(errmes, warning);
        print = count <= limit || nolimit;
      } else {
        print = when == 's' || firstofcond || nolimit;
      }
      firstofcond = false;
      // Leaves after counting but before the component name is built, so a long list of unprinted
      // failures stays cheap.
      if (!print) return;
      // Positions of the failing value within the run.
      std::array<std::int32_t, 7> pos = idx;
      // Splits the offset by the sizes, first index fastest: in a 3 by 2 run, i = 4 gives 4 % 3 +
      // 1 = 2 and then 1 % 2 + 1 = 2, the component (2,2).
      std::int64_t r = i;
      for (std::size_t k = 0; k < lead; ++k) {
        pos[k] = static_cast<std::int32_t>(r % size[k] + 1);
        r /= size[k];
      }
      std::string comp(1024, ' ');
      std::int32_t lcomp = 0;
      mgcvac("cs", csno, false, 0, std::span<const std::int32_t>(pos.data(), static_cast<std::size_t>(nind)), ",",
             true, comp, lcomp, errmes);
      hv_to_out('t', 0, "\\\\n %% Test that ", kind_word(when), " of ", name, " ", cond.optext, " ",
                tf_trim(cond.boundtext), " fails since");
      hv_to_out('t', 0, "   ", std::string_view(comp).substr(0, static_cast<std::size_t>(lcomp)), "=",
                value_text(values[static_cast<std::size_t>(base + i)]));
    };
    // The loop below scans at least one run before it tests for the end, so an array with a zero
    // size must not reach it.
    if (empty) continue;
    // Seven nested loops, the first index innermost: each run of the
    // leading indices is scanned at once.
    for (;;) {
      std::int64_t base = 0;
      // Only the outer indices count here, because a run starts at 1 in its leading dimensions.
      for (std::size_t k = lead; k < 7; ++k) base += (idx[k] - 1) * stride[k];
      const T* run = values.data() + base;
      auto onfail = [&](std::int64_t i) { report(base, i); };
      using B = std::conditional_t<std::is_same_v<T, float>, float, double>;
      // For 4-byte values the bound was read as a float and merely kept in a double, so this
      // conversion gives back the same number.
      const B b = static_cast<B>(cond.bound);
      switch (cond.op) {
        case Op::ge: scan_run<Op::ge>(run, runlength, b, onfail); break;
        case Op::gt: scan_run<Op::gt>(run, runlength, b, onfail); break;
        case Op::le: scan_run<Op::le>(run, runlength, b, onfail); break;
        case Op::lt: scan_run<Op::lt>(run, runlength, b, onfail); break;
      }
      // Steps the outer indices like an odometer: those at their size go back to 1 and the next
      // one moves up. With lead 1 and sizes 3 by 2 this makes two runs; k reaching 7 means that
      // all have wrapped.
      std::size_t k = lead;
      while (k < 7 && idx[k] == size[k]) idx[k++] = 1;
      if (k == 7) break;
      ++idx[k];
    }
  }

  // rtsiok is not set here, so a failure found in an earlier coefficient stands.
  if (!anyfail) {
    contsi = true;
    return;
  }
  bool lengthcheck = false;
  if (when == 's') {
    if (choice.inrtst != 'w') {
      rtsiok = false;
      if (autac0) contsi = false;
    }
  } else {
    const char u = choice.udrtst;
    // For updated values, the letters u and b make a failure count while e and w only warn; for
    // extrapolated values u and e change places.
    const bool counts = (when == 'u' && (u == 'u' || u == 'b')) || (when == 'e' && (u == 'e' || u == 'b'));
    const bool warns = (when == 'u' && (u == 'e' || u == 'w')) || (when == 'e' && (u == 'u' || u == 'w'));
    if (counts) {
      rtsiok = false;
      if (autac0) contsi = false;
    }
    lengthcheck = (counts || warns) && autac0;
  }
  // The length is narrowed to float before comparing: 0.01 as a double is slightly above 0.01f, so
  // an interval exactly at the minimum would otherwise not be recognised. rtsiok stays cleared if
  // the failure counted.
  if (lengthcheck && static_cast<float>(silen) <= minsil && minsfl == 'c') {
    contsi = true;
    hv_to_out('t', 0, "(But continuing since subinterval length is minimum.)");
  }
  if (!contsi) {
    if (when == 'u') hv_to_out('t', 0, " Redoing this subinterval.\\\\n");
    if (when == 'e') hv_to_out('t', 0, " (Will redo this subinterval.)");
  }
}

}  // namespace

void mgcuv(std::int32_t csno, char when, std::span<const std::int64_t> dimarray, std::span<const float> values,
           std::span<const std::int32_t> sizearray, double silen, float minsil, char minsfl, bool& rtsiok,
           bool& contsi, std::string& errmes) {
  test_values(csno, when, dimarray, values, sizearray, silen, minsil, minsfl, rtsiok, contsi, errmes);
}

void mgcuv(std::int32_t csno, char when, std::span<const std::int64_t> dimarray, std::span<const double> values,
           std::span<const std::int32_t> sizearray, double silen, float minsil, char minsfl, bool& rtsiok,
           bool& contsi, std::string& errmes) {
  test_values(csno, when, dimarray, values, sizearray, silen, minsil, minsfl, rtsiok, contsi, errmes);
}

// Integers are compared with the bound as doubles, which hold any 32-bit integer exactly, so a
// fractional bound keeps its fraction.
void mgcuv(std::int32_t csno, char when, std::span<const std::int64_t> dimarray,
           std::span<const std::int32_t> values, std::span<const std::int32_t> sizearray, double silen, float minsil,
           char minsfl, bool& rtsiok, bool& contsi, std::string& errmes) {
  test_values(csno, when, dimarray, values, sizearray, silen, minsil, minsfl, rtsiok, contsi, errmes);
}

// The early returns set contsi to true without looking at a value, so a coefficient that is not
// due does not hold up the subinterval. Extrapolated values do not come this way: the letter e
// ends in the stop.
void mgpcuv(std::int32_t csno, char when, const RangeTestMoment& mo, bool& rtsiok, bool& contsi,
            std::string& errmes) {
  static constexpr char kName[] = "MGPCUV";
  CallName cn(kName);
  Mqmgcom1& m = mqmgcom1();
  const auto c = at(csno);
  if (m.csnind[c] > 7) stop_in(kName, errmes, "E-Not implemented NIND>7 here");
  if (when == 'u') {
    if (mo.udrtst == 'n') {
      contsi = true;
      return;
    }
  } else if (when == 's') {
    bool due = false;
    const char vr = m.csvodurar[c];
    // Ordinary coefficients are due only in the first subinterval of the first calculation of the
    // first step; those marked y wait for the third VoduRar pass.
    if (vr == 'n') due = mo.kstepa == 1 && mo.kmstsl == 1 && mo.ksinta == 1;
    else if (vr == 'y') due = mo.vodurarpass3;
    else stop_in(kName, errmes, std::string("E-Unexpected CSVODURAR value:") + vr);
    if (mo.inrtst == 'n' || m.csow[c] || !due) {
      contsi = true;
      return;
    }
  } else {
    stop_in(kName, errmes, "E-Unexpected WHEN");
  }
  const char done = m.csrangecheckedthisstep[c];
  if (done == 'y') {
    contsi = true;
    return;
  }
  if (done != 'n') stop_in(kName, errmes, std::string("E-Unexpected value for csRangeCheckedThisStep: ") + done);
  if (!m.csisallocated[c]) stop_in(kName, errmes, "E-Expect CSNO to be allocated");
  // Set before the test runs, so a second call in the same step is skipped even if this one finds
  // failures. Nothing here sets it back to n; the caller does that for a new step.
  m.csrangecheckedthisstep[c] = 'y';

  std::array<std::int32_t, 7> sizes{};
  sizes.fill(1);
  std::array<std::int64_t, 6> dims{};
  dims.fill(1);
  std::int64_t total = 1;
  for (std::int32_t k = 0; k < m.csnind[c]; ++k) {
    // csstnp holds a 1-based start in the list of set numbers, hence the - 1.
    const std::int32_t set = m.csstn[static_cast<std::size_t>(m.csstnp[c] - 1 + k)];
    sizes[static_cast<std::size_t>(k)] = m.ssz[at(set)];
    if (k < 6) dims[static_cast<std::size_t>(k)] = m.ssz[at(set)];
    // A scalar keeps total at 1, X over sets of 3 and 2 gets 6, and a negative size counts as 0.
    total *= std::max(m.ssz[at(set)], 0);
  }
  if (when == 's')
    hv_to_out('t', 0, " (Checking that values of '", tf_trim(m.csnam[c]), "' are in the required range.)");

  Tpcscpointers cp;
  Tpcsvcrpointers rp;
  Tpcsvcdpointers dp;
  Tpcsvcipointers ip;
  if (when == 's') mgctp(csno, cp, rp, dp, ip, errmes);
  else mgutp4(csno, cp, rp, dp, ip, errmes);
  // The pointer tables have one slot per rank and mgptrdim counts from 1.
  const auto rank = static_cast<std::size_t>(mgptrdim("cs", csno, errmes) - 1);
  const auto n = static_cast<std::size_t>(total);
  const char tp = m.cstp[c];
  // Integer coefficients are accepted for initial values only; with when = u they fall through to
  // the stop, as strings do.
  if (tp == 'i' && when == 's') {
    mgcuv(csno, when, dims, std::span<const std::int32_t>(ip.pivalues[rank].data, n), sizes, mo.silen, mo.minsil,
          mo.minsfl, rtsiok, contsi, errmes);
  } else if (tp != 'r') {
    stop_in(kName, errmes, "E-Expect real values here");
  } else if (mgbas1().usedoublec) {
    mgcuv(csno, when, dims, std::span<const double>(dp.pdvalues[rank].data, n), sizes, mo.silen, mo.minsil,
          mo.minsfl, rtsiok, contsi, errmes);
  } else {
    mgcuv(csno, when, dims, std::span<const float>(rp.prvalues[rank].data, n), sizes, mo.silen, mo.minsil,
          mo.minsfl, rtsiok, contsi, errmes);
  }
  if (mo.autacc || rtsiok) return;
  // Without automatic accuracy, a failure that the letters treat as a warning must not fail the
  // run, for example initial values with inrtst w. The letters here come from mo while test_values
  // reads mgrcw2, so both have to hold the same choice.
  if ((when == 's' && mo.inrtst != 'y') || (when == 'u' && mo.udrtst != 'u' && mo.udrtst != 'b')) rtsiok = true;
}

// Both flags are passed through all the calls, so one failing coefficient can clear ovok for the
// whole set. Those without a condition are left out and keep their checked mark.
void mgcaiv(const RangeTestMoment& mo, bool& ovok, bool& contsi, std::string& errmes) {
  CallName cn("MGCAIV");
  const Mqmgcom1& m = mqmgcom1();
  for (std::int32_t c = 1; c <= m.numcs; ++c)
    if (m.csvrp[at(c)] != 0) mgpcuv(c, 's', mo, ovok, contsi, errmes);
}

}  // namespace hv
