// Arithmetic problems: the floating-point exception flags, their reports,
// and the checked integer operations.
#include "core/arith.h"

#include <cfenv>
#include <cmath>
#include <limits>

#include "core/callstack.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sys/int_text.h"
#include "sys/platform_params.h"

namespace hv {
namespace {

// Reports two kinds of arithmetic trouble: the processor's sticky exception flags, and the shared
// intarithproblem flag set by the checked integer operations. testflag copies the processor flags,
// hvaprb turns them into text and can clear them, and hvapw3 counts, prints and, if asked, stops;
// hvaprw, hvaprw2 and hvapw2 are front ends to it. hvintop and hvrintop return 1 on a problem and
// at once while intarithproblem is set. Reporting does not clear that flag, so later reports name
// the integer overflow again.
constexpr int kWatched = FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID;
// Room for all four problem names with their separators, which take 74 characters.
constexpr std::size_t kDescriptionLength = 78;

// Keeps the processor's flags as they were around a computation of our own,
// so that the checks never raise a flag that a report would then see.
class FlagGuard {
 public:
  FlagGuard() { std::fegetexceptflag(&saved_, FE_ALL_EXCEPT); }
  // Puts the saved status back without raising exceptions, which also drops flags set while the
  // guard lived.
  ~FlagGuard() { std::fesetexceptflag(&saved_, FE_ALL_EXCEPT); }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

 private:
  std::fexcept_t saved_{};
};

// 4-byte integer arithmetic that wraps on overflow.
std::int32_t wrap(std::uint32_t v) { return static_cast<std::int32_t>(v); }

std::int32_t int_power(std::int32_t base, std::int32_t exp) {
  // A negative power is a fraction cut to zero, except for bases 1 and -1. Base 0 gives 0 here
  // too, and hvintop then catches it because std::pow yields infinity.
  if (exp < 0) {
    if (base == 1) return 1;
    if (base == -1) return (exp % 2 == 0) ? 1 : -1;
    return 0;
  }
  std::uint32_t result = 1;
  std::uint32_t b = static_cast<std::uint32_t>(base);
  std::uint32_t e = static_cast<std::uint32_t>(exp);
  // Squares b once per bit of the exponent and multiplies it in where the bit is set: for 3^5
  // (binary 101) the result goes 3, then 3 * 81 = 243. Unsigned arithmetic makes overflow wrap
  // instead of being undefined.
  while (e != 0) {
    if (e & 1u) result *= b;
    b *= b;
    e >>= 1;
  }
  return wrap(result);
}

float real_power(float base, std::int32_t exp) {
  float result = 1.0f;
  float b = base;
  // Widened before negation, because the lowest 32-bit value has no positive counterpart in 32
  // bits.
  std::int64_t e = exp < 0 ? -static_cast<std::int64_t>(exp) : exp;
  while (e != 0) {
    if (e & 1) result *= b;
    b *= b;
    e >>= 1;
  }
  return exp < 0 ? 1.0f / result : result;
}

std::string join_problems(const std::array<bool, 3>& f) {
  // The order must match the indexes that testflag fills: overflow, division by zero, invalid.
  static const char* const kNames[3] = {"arithmetic overflow", "division by zero", "invalid operation"};
  std::string d;
  for (int i = 0; i < 3; ++i) {
    if (!f[static_cast<std::size_t>(i)]) continue;
    if (!d.empty()) d += ", ";
    d += kNames[i];
  }
  return d;
}

}  // namespace

IeeeState& ieee_state() {
  static IeeeState state;
  return state;
}

ArithHooks& arith_hooks() {
  static ArithHooks hooks;
  return hooks;
}

void testflag() {
  IeeeState& s = ieee_state();
  s.flags[0] = std::fetestexcept(FE_OVERFLOW) != 0;
  s.flags[1] = std::fetestexcept(FE_DIVBYZERO) != 0;
  s.flags[2] = std::fetestexcept(FE_INVALID) != 0;
}

// Clears the three watched flags only; underflow and inexact stay as they are.
void reset_ieee() { std::feclearexcept(kWatched); }

void hvaprb(bool reset, bool& isprob, std::string& prbdsc, std::string& /*errmes*/) {
  testflag();
  const IeeeState& s = ieee_state();
  // Without a problem prbdsc is left untouched, so the caller must have filled it beforehand.
  if (!s.flags[0] && !s.flags[1] && !s.flags[2]) {
    isprob = false;
    return;
  }
  isprob = true;
  // Blanks the text but keeps its size, since the caller's length is the width of the field.
  prbdsc.assign(prbdsc.size(), ' ');
  // The flags can be cleared before the text is built because testflag has already copied them.
  if (reset) reset_ieee();
  tf_assign(prbdsc, join_problems(s.flags));
}

void hvapw3(bool callmgier, std::int32_t axtun, bool whilecompletingupdate, std::int32_t updatecsno,
            std::string_view prbln1, std::string_view prbln2, bool stopiffindandfatal,
            bool& foundonehereandfatal, std::string& errmes) {
  static constexpr char kName[] = "HVAPW3";
  CallName cn(kName, 3);
  foundonehereandfatal = false;
  Hvbas1Variables& bas = hvbas1();

  bool isprob = false;
  std::string desc(kDescriptionLength, ' ');
  std::string msg(llerrmes, ' ');
  // Clears the processor flags while reading them, so the same event is not reported by the next
  // call.
  hvaprb(true, isprob, desc, msg);
  if (bas.intarithproblem) {
    if (isprob) {
      tf_assign(desc, std::string(tf_trim(desc)) + ", integer overflow");
    } else {
      isprob = true;
      tf_assign(desc, "integer overflow");
    }
  }
  if (!isprob) return;
  const std::string d(tf_trim(desc));

  // Counts problems whose warning is suppressed as well; the limit below is compared with this
  // running number.
  bas.numberarithmeticproblemsfound += 1;
  const std::int32_t n = bas.numberarithmeticproblemsfound;

  bool report = true;
  if (bas.arithmeticproblemfatal) {
    if (callmgier) hv_to_out('t', 0, "\\\\n    Arithmetic error report\\\\n    -----------------------");
    hv_to_out('t', 0, "\\\\n %% Have encountered the following arithmetic problem(s)\\\\n   ", d);
  } else if (n > maxarithmeticproblemwarnings) {
    // Only the printed text is dropped: hvwrn and the warning in errmes further down still happen.
    report = false;
  } else {
    hv_to_out('t', 0, "\\\\n %%WARNING. Have encountered the following arithmetic problem(s)\\\\n   ", d);
  }

  // The place of the problem is printed only when callmgier is false.
  if (report && !callmgier) {
    hv_to_out('t', 0, " This problem occurred \\\\b ", std::string(tf_trim(prbln1)));
    if (tf_len_trim(prbln2) > 0) hv_to_out('t', 0, " ", std::string(tf_trim(prbln2)));
    if (arith_hooks().manreftt)
      arith_hooks().manreftt("hvd9.7.4", "[See section 7.4 of HVD-9 about arithmetic problems.]", msg);
  }

  if (bas.arithmeticproblemfatal) {
    foundonehereandfatal = true;
    // If no stop is asked for, the caller learns of the fatal problem through foundonehereandfatal
    // alone; errmes is not set on that path.
    if (stopiffindandfatal) {
      if (callmgier && arith_hooks().mgier) {
        // The hook runs before error_stop and gets either -120 with the update number or -100 with
        // axtun.
        if (whilecompletingupdate) {
          arith_hooks().mgier(-120, updatecsno, msg);
        } else {
          arith_hooks().mgier(-100, axtun, msg);
        }
      }
      tf_set_message(errmes, "E-Arithmetic problem - " + d);
      error_stop("HVAPW3", errmes, user_err_id);
    }
    return;
  }
  hvwrn("in", 1, "arithmetic problem");
  tf_set_message(errmes, "W-Arithmetic problem - " + d);
}

void hvaprw(std::string_view prbln1, std::string_view prbln2, std::string& errmes) {
  bool found = false;
  // The fatal setting doubles as the stop request, so a fatal problem goes to error_stop and found
  // need not be passed back.
  hvapw3(false, 0, false, 0, prbln1, prbln2, hvbas1().arithmeticproblemfatal, found, errmes);
}

void hvaprw2(bool callmgier, std::int32_t axtun, bool whilecompletingupdate, std::int32_t updatecsno,
             std::string_view prbln1, std::string_view prbln2, std::string& errmes) {
  bool found = false;
  hvapw3(callmgier, axtun, whilecompletingupdate, updatecsno, prbln1, prbln2, hvbas1().arithmeticproblemfatal, found,
         errmes);
}

void hvapw2(std::string_view prbln1, std::string_view prbln2, bool stopiffindandfatal, bool& foundonehereandfatal,
            std::string& errmes) {
  static constexpr char kName[] = "HVAPW2";
  CallName cn(kName, 3);
  // Unlike hvaprw, this leaves the choice to stop with the caller and hands the finding back.
  hvapw3(false, 0, false, 0, prbln1, prbln2, stopiffindandfatal, foundonehereandfatal, errmes);
}

std::int32_t hvintop(char optype, std::int32_t int1, std::int32_t int2) {
  Hvbas1Variables& bas = hvbas1();
  // Once a problem is recorded, further operations are skipped until the flag is cleared.
  if (bas.intarithproblem) return 1;
  FlagGuard guard;
  const std::uint32_t a = static_cast<std::uint32_t>(int1);
  const std::uint32_t b = static_cast<std::uint32_t>(int2);
  const double da = int1;
  const double db = int2;
  std::int32_t ires = 0;
  double dres = 0.0;
  switch (optype) {
    case '+': ires = wrap(a + b); dres = da + db; break;
    case '-': ires = wrap(a - b); dres = da - db; break;
    case '*': ires = wrap(a * b); dres = da * db; break;
    case '^': ires = int_power(int1, int2); dres = std::pow(da, db); break;
    // An unknown operator gives 1 without recording a problem.
    default: return 1;
  }
  const double diff = std::fabs(static_cast<double>(ires) - dres);
  // A wrapped result is off by a multiple of 2^32, far above the tolerance: 2147483647 + 1 wraps
  // to -2147483648, a difference of 4294967296. Small differences are accepted, such as 2^-1,
  // which gives 0 against 0.5.
  if (diff <= 10000.0) return ires;
  bas.intarithproblem = true;
  return 1;
}

std::int32_t hvrintop(char optype, float real1, std::int32_t int2, std::string& errmes) {
  Hvbas1Variables& bas = hvbas1();
  if (bas.intarithproblem) return 1;
  float v = 0.0f;
  {
    // The block ends the guard's life right after the computation, so overflow in it leaves no
    // processor flag behind.
    FlagGuard guard;
    // A float holds whole numbers exactly only up to 2^24, so 16777217 becomes 16777216 here.
    const float r2 = static_cast<float>(int2);
    switch (optype) {
      case '+': v = real1 + r2; break;
      case '-': v = real1 - r2; break;
      case '*': v = real1 * r2; break;
      case '^': v = real_power(real1, int2); break;
      default: {
        tf_set_message(errmes, std::string("E-Unexpected OpType: ") + optype);
        error_stop("HVRINTOP", errmes, prog_err_id);
        return 1;
      }
    }
  }

  // The limits of the platform parameters.
  std::string chst(32, ' ');
  std::int32_t len = 0;
  std::int32_t maxint = 0;
  std::int32_t minint = 0;
  hvbnfc("max int", chst, len, errmes);
  hvchti(chst, maxint, errmes);
  chst.assign(32, ' ');
  hvbnfc("min int", chst, len, errmes);
  bool isint = false;
  // Only the first len characters are converted, and a negative len is taken as 0 so that substr
  // gets a valid count.
  hvctai(std::string_view(chst).substr(0, static_cast<std::size_t>(std::max<std::int32_t>(len, 0))), isint, minint,
         errmes);
  if (!isint) {
    tf_set_message(errmes, "E-Min Int / integer problem");
    error_stop("HVRINTOP", errmes, prog_err_id);
    return 1;
  }

  // Cut toward zero; a value beyond the 8-byte range is out of the limits.
  if (!std::isfinite(v) || std::fabs(static_cast<double>(v)) >= 9.2e18) {
    bas.intarithproblem = true;
    return 1;
  }
  const std::int64_t iv = static_cast<std::int64_t>(v);
  // Compared in 64 bits, so the narrowing happens only for a value known to fit. The cast above
  // made 2.9 into 2 and -2.9 into -2.
  if (iv >= minint && iv <= maxint) return static_cast<std::int32_t>(iv);
  bas.intarithproblem = true;
  return 1;
}

}  // namespace hv
