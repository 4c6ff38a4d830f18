// Component positions and names (`hvcnta`, `hvcta2`, `eqdvlh`).
#include "model/comp_names.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "har/arg_texts.h"

namespace hv {
namespace {

// Bounds the fixed arrays below. hvcta2 fills at most this many entries but passes the real
// argument count on, so a larger count stops in hvcnta before the positions are used.
constexpr std::int32_t kMaxArgs = 7;

// The abort keeps the [[noreturn]] promise should control come back from error_stop; callers rely
// on it, as they go on without a check of their own.
[[noreturn]] void stop_with(const char* routine, std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(routine, errmes, prog_err_id);
  std::abort();
}

// p * s, held at the largest value of its sign when it would overflow (a
// product beyond every component number divides any of them to 0).
std::int64_t product(std::int64_t p, std::int32_t s) {
  // An overflow means that neither factor is zero, so comparing signs is enough to choose the
  // limit. A product held at the maximum stays there for further positive sizes, while a later
  // size of 0 still turns it into 0, which hvcnta refuses as a divisor.
  std::int64_t r = 0;
  if (!__builtin_mul_overflow(p, static_cast<std::int64_t>(s), &r)) return r;
  return (p < 0) != (s < 0) ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

std::string trimmed_at_least_one(std::string_view text) {
  const std::string_view t = tf_trim(text);
  return t.empty() ? std::string(1, ' ') : std::string(t);
}

}  // namespace

// Works from the last argument, which runs slowest, down to the first, dividing what is left of
// the zero-based component number by the product of the sizes before that argument. With sizes 3,
// 2 and component 4, the remainder 3 gives 3 / 3 = 1, position 2, then 0 / 1 = 0, position 1.
void hvcnta(std::int64_t cmpno, std::int32_t narg, std::int32_t /*dim*/, std::span<const std::int32_t> setsz,
            std::span<std::int32_t> arg, std::string& errmes) {
  static constexpr char kName[] = "HVCNTA";
  CallName cn(kName);
  // Must come before the products are filled, since p has room for seven sizes after its leading
  // 1.
  if (narg > kMaxArgs) stop_with(kName, errmes, "E-NARG too big");
  if (narg <= 0) return;
  std::array<std::int64_t, kMaxArgs + 1> p{};
  p[0] = 1;
  for (std::int32_t k = 1; k <= narg; ++k)
    p[static_cast<std::size_t>(k)] = product(p[static_cast<std::size_t>(k - 1)], setsz[static_cast<std::size_t>(k - 1)]);
  std::int64_t r = cmpno - 1;
  for (std::int32_t k = narg; k >= 1; --k) {
    const std::int64_t div = p[static_cast<std::size_t>(k - 1)];
    // A size of 0 or less before the last argument ends up here: sizes 3, 0, 2 give the products
    // 1, 3, 0, and the third argument would divide by 0.
    if (div <= 0) stop_with(kName, errmes, "E-Cannot divide by DIV here");
    const std::int64_t d = r / div;
    const std::int32_t size = setsz[static_cast<std::size_t>(k - 1)];
    // With positive sizes a quotient can be too large just for the last argument; further down,
    // the remainder is already below the product that includes the current size.
    if (k == narg && d >= size) {
      hv_to_out('t', 0, "CMPNO=", str_from_int8(cmpno), ", NARG=", str_from_int(narg), ", N1=",
                str_from_re(static_cast<float>(d)), ", SETSZ(NARG)=", str_from_re(static_cast<float>(size)));
      stop_with(kName, errmes, "E-CMPNO too big");
    }
    // Catches component numbers below 1. Division truncates toward zero, so component 0 with sizes
    // 3, 2 first stores position 1 for the second argument and stops at the first, where -1 / 1 +
    // 1 = 0.
    if (d + 1 < 1 || d + 1 > size) stop_with(kName, errmes, "E-Argument out of range");
    arg[static_cast<std::size_t>(k - 1)] = static_cast<std::int32_t>(d + 1);
    r %= div;
  }
}

// Turns the component number into positions with hvcnta, lets hvatc2 write the element texts and
// puts the name in front. For a scalar hvcnta returns at once, so cmpno is not checked.
void hvcta2(std::int32_t vcno, std::int64_t cmpno, std::int32_t /*mmnvc*/, std::int32_t numvc,
            std::span<const std::string> vcnam, std::span<const std::int32_t> vcnind, std::int32_t /*dvcstn*/,
            std::span<const std::int32_t> vcstn, std::int32_t mmnst, std::string_view stelst,
            std::span<const std::int32_t> ssz, std::span<const std::int32_t> elad, std::int32_t mmel,
            std::span<const std::string> stel, std::string_view sep, bool addquo, std::string& chr,
            std::int32_t& lchar, std::string& errmes) {
  static constexpr char kName[] = "HVCTA2";
  CallName cn(kName);
  if (vcno < 1 || vcno > numvc) stop_with(kName, errmes, "E-VCNO out of range");
  const std::int32_t n = vcnind[static_cast<std::size_t>(vcno - 1)];
  std::int64_t before = 0;
  // The argument sets lie one variable after another, so the counts of the earlier variables give
  // the offset. Counts 2, 0, 1, 1 put the set of variable 4 at offset 3.
  for (std::int32_t v = 1; v < vcno; ++v) before += vcnind[static_cast<std::size_t>(v - 1)];
  std::array<std::int32_t, kMaxArgs> sets{}, sizes{}, pos{};
  for (std::int32_t k = 0; k < std::min(n, kMaxArgs); ++k) {
    sets[static_cast<std::size_t>(k)] = vcstn[static_cast<std::size_t>(before + k)];
    sizes[static_cast<std::size_t>(k)] = ssz[static_cast<std::size_t>(sets[static_cast<std::size_t>(k)] - 1)];
  }
  hvcnta(cmpno, n, kMaxArgs, sizes, pos, errmes);
  std::string args(100, ' ');
  std::int32_t largs = 0;
  hvatc2(n, kMaxArgs, pos, sets, mmnst, stelst, elad, mmel, stel, sep, addquo, args, largs, errmes);
  const std::string& nm = vcnam[static_cast<std::size_t>(vcno - 1)];
  std::string text = trimmed_at_least_one(std::string_view(nm).substr(0, std::min<std::size_t>(nm.size(), 20)));
  const std::string_view argtext(args.data(), static_cast<std::size_t>(largs));
  // The argument text for two or more arguments brings its own parentheses; for a single one they
  // are added here.
  if (n == 1) {
    text += "(";
    text += argtext;
    text += ")";
  } else if (n >= 2) {
    text += argtext;
  }
  tf_assign(chr, text);
  // Counts the whole text, not what fits into chr, so chr must be wide enough for the two to
  // agree.
  lchar = static_cast<std::int32_t>(text.size());
}

// Finds the variable whose block of columns holds colno, then the component behind that column,
// and hands both to hvcta2 if the tables are there.
void eqdvlh(std::int32_t colno, std::int32_t /*mmnvar*/, std::int32_t nvar, std::span<const std::string> vnam,
            std::span<const std::int32_t> ncomp, std::span<const std::int32_t> endcmp, std::int32_t /*mmlist*/,
            std::span<const std::int32_t> endlst, bool vcarav, std::span<const std::int32_t> vcnind,
            std::int32_t dvcstn, std::span<const std::int32_t> vcstn, bool stav, std::int32_t mmnst,
            std::int32_t /*numst*/, std::span<const std::int32_t> ssz, std::string_view stelst,
            std::span<const std::int32_t> elad, bool stelav, std::int32_t mmel, std::span<const std::string> stel,
            std::string& chr, std::int32_t& lchar, std::string& errmes) {
  static constexpr char kName[] = "EQDVLH";
  CallName cn(kName);
  std::int64_t m = 0;        // columns of the variables passed
  std::int64_t partly = 0;   // entries of `endlst` of the partly endogenous ones passed
  std::int32_t var = 0;
  for (std::int32_t v = 1; v <= nvar; ++v) {
    const std::int32_t e = endcmp[static_cast<std::size_t>(v - 1)];
    // A variable without endogenous components has an empty range and cannot match; a colno of 0
    // or less matches nothing and reaches the stop below.
    if (m < colno && colno <= m + e) {
      var = v;
      break;
    }
    m += e;
    // Wholly endogenous and wholly exogenous variables have no entries in endlst, so counting them
    // would shift the lookup for the later ones.
    if (e > 0 && e < ncomp[static_cast<std::size_t>(v - 1)]) partly += e;
  }
  if (var == 0) stop_with(kName, errmes, "E-variable number not found");
  const std::int64_t l = colno - m;
  const std::size_t vi = static_cast<std::size_t>(var - 1);
  // For endcmp 4, 0, 1, 3, ncomp 4, 1, 2, 5 and endlst 2, 1, 4, 5, column 7 gives m = 5, l = 2 and
  // partly = 1, hence entry 3 of endlst: component 4 of the fourth variable.
  const std::int64_t cmp =
      endcmp[vi] == ncomp[vi] ? l : endlst[static_cast<std::size_t>(partly + l - 1)];
  // All three tables are needed to reach element names; lacking one, the text falls back to the
  // component number.
  if (vcarav && stav && stelav) {
    hvcta2(var, cmp, nvar, nvar, vnam, vcnind, dvcstn, vcstn, mmnst, stelst, ssz, elad, mmel, stel, ",", true, chr,
           lchar, errmes);
    return;
  }
  const std::string& nm = vnam[vi];
  const std::string text = "Variable \"" +
                           trimmed_at_least_one(std::string_view(nm).substr(0, std::min<std::size_t>(nm.size(), 80))) +
                           "\", component number " + std::to_string(cmp);
  tf_assign(chr, text);
  // Measured in chr after the assignment, so a cut text reports the length that is really there,
  // and at least 1.
  lchar = static_cast<std::int32_t>(std::max<std::size_t>(tf_len_trim(std::string_view(chr)), 1));
}

}  // namespace hv
