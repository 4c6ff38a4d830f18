// The problem-code table of the arithmetic-error report.
#include "model/arith_codes.h"

#include "core/str.h"

namespace hv {
namespace {

// Both operands go through the same float formatting, so integer operands are shown as reals too.
std::string real_text(float v) { return str_from_re(v).chars(); }

}  // namespace

// Counters are kept per kind, not per code: codes 2, 3 and 4 all report errordivno. An empty or
// unknown kind gives 0.
std::int32_t arith_counter(const std::string& walker_kind, const Aritherror& a) {
  if (walker_kind == "divz") return a.errordivno;
  if (walker_kind == "power") return a.errorpowerno;
  if (walker_kind == "sqrt") return a.errorsqrtno;
  if (walker_kind == "loge") return a.errorlogeno;
  if (walker_kind == "log10") return a.errorlog10no;
  if (walker_kind == "logn") return a.errorlognormalno;
  if (walker_kind == "clogn") return a.errorcumlognormalno;
  return 0;
}

// Each case fills the message, the detail line, the stop text and the kind; the counter is looked
// up from the kind afterwards. errorrval1 is the numerator, base or function argument, errorrval2
// the power.
std::optional<ArithProblem> arith_problem(std::int32_t code, const Aritherror& a) {
  const std::string v1 = real_text(a.errorrval1), v2 = real_text(a.errorrval2);
  ArithProblem p;
  switch (code) {
    // Does not say whether the numerator was zero, so it shows the value; codes 3 and 4 tell the
    // two apart.
    case 2:
      p = {"Division by zero when this is not allowed.", "    numerator=" + v1, "E-Division by zero", "divz"};
      break;
    case 3:
      p = {"Division of zero by zero when this is not allowed.", "", "E-Unexpected division of zero by zero",
           "divz"};
      break;
    case 4:
      p = {"Division of a nonzero by zero when this is not allowed.", "    nonzero numerator=" + v1,
           "E-Unexpected division of nonzero by zero", "divz"};
      break;
    // Codes 11 to 13 share their texts with 21 to 23. This ends at 14 and 24, which are different
    // problems and need separate cases.
    case 11:
    case 21:
      p = {"Zero raised to the power zero.", "", "E-Zero raised to power zero", "power"};
      break;
    // Only the power is shown, since the base is known to be zero.
    case 12:
    case 22:
      p = {"Zero raised to a negative power.", "    power = " + v2, "E-Zero raised to negative power", "power"};
      break;
    case 13:
    case 23:
      p = {"Negative number raised to the power zero.", "    negative number = " + v1,
           "E-Negative number raised to power zero", "power"};
      break;
    case 14:
      p = {"Negative number raised to non-integer power.", "    negative = " + v1 + ", non-integer power= " + v2,
           "E-Negative raised to non-integer power", "power"};
      break;
    case 24:
      p = {"Integer raised to negative power in an integer expression.",
           "    integer = " + v1 + ", negative power = " + v2,
           "E-integer raised to negative power in int expression", "power"};
      break;
    // For the one-argument functions, codes 31 to 35, the argument is in errorrval1. The square
    // root's text covers negative values only, the other four zero as well.
    case 31:
      p = {"Attempt to take square root of a negative number.", "    value of square root argument is " + v1,
           "E-square root of a negative number", "sqrt"};
      break;
    case 32:
      p = {"Attempt to take LOGE of zero or of a negative number.", "    value of LOGE argument is " + v1,
           "E-loge of zero or of a negative number", "loge"};
      break;
    case 33:
      p = {"Attempt to take LOG10 of zero or of a negative number.", "    value of LOG10 argument is " + v1,
           "E-log10 of zero or of a negative number", "log10"};
      break;
    case 34:
      p = {"Attempt to take LOGNORMAL of zero or of a negative number.", "    value of LOGNORMAL argument is " + v1,
           "E-LOGNORMAL of zero or of a negative number", "logn"};
      break;
    case 35:
      p = {"Attempt to take CUMLOGNORMAL of zero or of a negative number.",
           "    value of CUMLOGNORMAL argument is " + v1, "E-CUMLOGNORMAL of zero or of a negative number", "clogn"};
      break;
    // These have no message, detail or kind, so their counter is 0, yet they still return a
    // problem with a general stop text.
    case -100:
    case -120:
      p = {"", "", "E-Arithmetic error", ""};
      break;
    // An empty result means an unknown code, which the caller can tell from the general error
    // above.
    default:
      return std::nullopt;
  }
  // Must follow the switch: each case assigns a whole new ArithProblem, which would overwrite a
  // counter set earlier.
  p.counter = arith_counter(p.walker_kind, a);
  return p;
}

}  // namespace hv
