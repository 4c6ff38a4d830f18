// Names of single components of coefficients and variables.
#include "model/comp_value_names.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/arg_texts.h"
#include "model/comp_names.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"

namespace hv {
namespace {

// Builds the text that names one component of a coefficient or variable. `mgcvac` has `object_of`
// collect the name and argument sets from the tables of the given kind, settles the argument
// positions, and joins the name with the argument text. All object, set and component numbers are
// 1-based, so each table access subtracts 1.
constexpr std::int32_t kMaxArgs = 7;
constexpr char kName[] = "MGCVAC";

// The abort keeps the `[[noreturn]]` promise even if `error_stop` comes back. `object_of` relies
// on it: after an unknown kind `list` would still be null.
[[noreturn]] void stop_with(std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(kName, errmes, prog_err_id);
  std::abort();
}

// Argument count, argument sets and name of one object.
struct Object {
  // Never above `kMaxArgs` once `object_of` returns, so loops up to it stay inside `sets`; entries
  // past it are 0.
  std::int32_t nind = 0;
  std::array<std::int32_t, kMaxArgs> sets{};
  std::string name;
};

// The argument sets start after those of all lower numbers.
std::int32_t start_after(const std::vector<std::int32_t>& counts, std::int32_t number) {
  // Counts 2, 0, 3 give number 3 the start 1 + 2 + 0 = 3; number 1 starts at 1.
  std::int32_t start = 1;
  for (std::int32_t k = 1; k < number; ++k) start += counts[static_cast<std::size_t>(k - 1)];
  return start;
}

Object object_of(std::string_view csvctp, std::int32_t n, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  const Dxinc1& d1 = dxinc1();
  const auto u = static_cast<std::size_t>(n - 1);
  Object o;
  const std::vector<std::int32_t>* list = nullptr;
  std::int32_t start = 1;
  // "cs" and "va" have stored start pointers, whereas "vb" and "vc" have their start summed from
  // the counts on each call.
  if (csvctp == "cs") {
    o.nind = m.csnind[u];
    list = &m.csstn;
    start = m.csstnp[u];
    o.name = tf_fit(m.csnam[u], 15);
  } else if (csvctp == "va") {
    o.nind = m.vcnind[u];
    list = &m.vcstn;
    start = m.vcstnp[u];
    o.name = tf_fit(m.vcnam[u], 15);
  } else if (csvctp == "vb") {
    o.nind = d1.bvcnin[u];
    list = &d1.bvcstn;
    start = start_after(d1.bvcnin, n);
    o.name = tf_fit(d1.bvcnam[u], 15);
  } else if (csvctp == "vc") {
    o.nind = d1.cvcnin[u];
    list = &d1.cvcstn;
    start = start_after(d1.cvcnin, n);
    o.name = tf_fit(d1.cvcnam[u], 15);
  } else {
    stop_with(errmes, "E-Unexpected CSVCTP:" + std::string(csvctp));
  }
  o.nind = std::min(o.nind, kMaxArgs);
  for (std::int32_t k = 0; k < o.nind; ++k)
    o.sets[static_cast<std::size_t>(k)] = (*list)[static_cast<std::size_t>(start - 1 + k)];
  return o;
}

}  // namespace

void mgcvac(std::string_view csvctp, std::int32_t csvcno, bool usecmpno, std::int64_t cmpno,
            std::span<const std::int32_t> argno, std::string_view sep, bool addquo, std::string& chstr,
            std::int32_t& lchstr, std::string& errmes) {
  CallName cn(kName);
  const Mqmgcom1& m = mqmgcom1();
  const Object o = object_of(csvctp, csvcno, errmes);
  std::array<std::int32_t, kMaxArgs> pos;
  // Arguments that no later step fills keep position 1.
  pos.fill(1);
  const bool setnames = usecmpno && cmpno == 0;
  if (!usecmpno) {
    for (std::int32_t k = 0; k < o.nind; ++k) pos[static_cast<std::size_t>(k)] = argno[static_cast<std::size_t>(k)];
  } else if (cmpno < 0) {
    stop_with(errmes, "E-Unexpected Cmpno");
  } else if (cmpno > 0) {
    std::array<std::int32_t, kMaxArgs> sizes{};
    std::int64_t size = 1;
    for (std::int32_t k = 0; k < o.nind; ++k) {
      sizes[static_cast<std::size_t>(k)] = m.ssz[static_cast<std::size_t>(o.sets[static_cast<std::size_t>(k)] - 1)];
      size *= sizes[static_cast<std::size_t>(k)];
    }
    // Must come before the number is split into positions. Sizes 3 and 4 allow 1 to 12, so 13
    // stops; a scalar has size 1 and takes only number 1.
    if (size < cmpno) {
      hv_to_out('t', 0, "ThisName=", tf_trim(o.name), ", cmpno=", std::to_string(cmpno), ", ThisSize=",
                std::to_string(size));
      hv_to_out('t', 0, "CSVCNO=", std::to_string(csvcno), ", CSVCTP=", csvctp);
      stop_with(errmes, "E-CMPNO out of range");
    }
    // The first argument runs fastest: with sizes 3 and 4, number 5 becomes positions (2, 2).
    hvcnta(cmpno, o.nind, kMaxArgs, sizes, pos, errmes);
  }
  std::string args(std::max<std::size_t>(chstr.size(), 1) + 512, ' ');
  std::int32_t largs = 0;
  if (setnames) {
    hvagst(o.nind, kMaxArgs, o.sets, 1, m.mmnst, m.stnam, sep, args, largs, errmes);
  } else if (o.nind >= 1) {
    const Dxinc3& d3 = dxinc3();
    hvatc2(o.nind, kMaxArgs, pos, o.sets, m.mmnst, std::string_view(m.stelst.data(), m.stelst.size()), m.stadd,
           d3.mmel, d3.stel, sep, addquo, args, largs, errmes);
  }
  std::string text(tf_trim(o.name));
  // A blank object name still yields one character, so the result is never empty.
  if (text.empty()) text = " ";
  const std::string_view argtext(args.data(), static_cast<std::size_t>(std::max(largs, 0)));
  // A single argument gets its parentheses here; in the other cases the argument text is appended
  // just as the helper delivered it.
  if (o.nind == 1 && !setnames) {
    text += "(";
    text += argtext;
    text += ")";
  } else if (o.nind >= 1) {
    text += argtext;
  }
  tf_assign(chstr, text);
  lchstr = static_cast<std::int32_t>(text.size());
}

}  // namespace hv
