// The variable description headers of result files: names and counts,
// arguments and labels, status letters, and the selection of the condensed
// or backsolved-and-condensed variables that `mgwcva` writes.
#include "run/variable_headers.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/mqmgcom1.h"
#include "model/subset_statements.h"
#include "run/result_records.h"

namespace hv {
namespace {

// The long-name suffix of a selector, 32 characters.
std::string suffix(std::string_view routine, std::string_view whichvar, std::string& errmes) {
  // Trimming lets a padded selector match; a value other than c, b or ? stops the run.
  const std::string_view w = tf_trim(whichvar);
  if (w == "c") return tf_fit("(condensed only)", 32);
  if (w == "b") return tf_fit("(condensed+backsolved)", 32);
  if (w == "?") return std::string(32, ' ');
  stop_as(routine, errmes, "E-Unexpected WhichVar:" + std::string(whichvar), prog_err_id);
}

// The longest heads have 43 characters and the longest suffix text 22, so 65 of the 70 places
// carry text and only padding is lost.
std::string lname(std::string_view head, const std::string& sfx) { return tf_fit(std::string(head) + sfx, 70); }

}  // namespace

// The 4b form writes one name record and two chains and returns before the selector is looked at;
// the other form writes two headers and needs a valid `whichvar`.
void wrvars(std::int32_t unit, std::string_view writetype, std::string_view whichvar, std::int32_t mmnvar,
            std::int32_t nvar, std::span<const std::string> var, std::span<const std::int32_t> vectle,
            std::string& errmes) {
  static constexpr char kName[] = "WRVARS";
  if (result_form_4b(kName, writetype, errmes)) {
    write_name_record(kName, unit, "VARS", errmes);
    write_string_chain(unit, var, nvar, 15, errmes);
    write_int_chain(unit, vectle, nvar, errmes);
    return;
  }
  const std::string sfx = suffix(kName, whichvar, errmes);
  // `first` must not ask for more than the span holds, so the declared size is held between 0 and
  // the span's length: with 10 names, a `mmnvar` of 12 gives 10 and -1 gives 0.
  put_string_header(unit, "VARS", var.first(std::min<std::size_t>(var.size(), std::max(mmnvar, 0))), nvar, 15,
                    lname("Names of the variables ", sfx), errmes);
  put_int_header(unit, "VNCP", vectle.first(std::min<std::size_t>(vectle.size(), std::max(mmnvar, 0))), nvar,
                 "Number of components of variables at header VARS", errmes);
}

void wrvcal(std::int32_t lunit, std::string_view writetype, std::string_view whichvar, std::int32_t numvc,
            std::span<const std::int32_t> vcnind, std::int32_t dvcstn, std::span<const std::int32_t> vcstn,
            std::span<const std::string> vclb, std::string& errmes) {
  static constexpr char kName[] = "WRVCAL";
  CallName cn(kName);
  const bool form4b = result_form_4b(kName, writetype, errmes);
  // The set numbers of all variables lie end to end in `vcstn`, so the sum of the counts is the
  // number in use: counts 2, 0, 3 give 5. A negative `numvc` counts as 0.
  const std::int32_t n = std::accumulate(vcnind.begin(), vcnind.begin() + std::max(numvc, 0), 0);
  // Tested before anything is written, in both forms; a capacity equal to the sum is enough.
  if (dvcstn < n) stop_as(kName, errmes, "DVCSTN < NVCSTN", user_err_id);
  if (form4b) {
    write_name_record(kName, lunit, "VCNA", errmes);
    write_int_chain(lunit, vcnind, numvc, errmes);
    write_name_record(kName, lunit, "VCAR", errmes);
    write_int_chain(lunit, vcstn, n, errmes);
    write_name_record(kName, lunit, "VCLB", errmes);
    write_string_chain(lunit, vclb, numvc, 80, errmes);
    return;
  }
  const std::string sfx = suffix(kName, whichvar, errmes);
  put_int_header(lunit, "VCNA", vcnind, numvc, lname("VCNIND - number of arguments for variables ", sfx), errmes);
  put_int_header(lunit, "VCAR", vcstn.first(std::min<std::size_t>(vcstn.size(), std::max(dvcstn, 0))), n,
                 lname("VCSTN - arguments for variables ", sfx), errmes);
  put_string_header(lunit, "VCLB", vclb, numvc, 80, lname("VCLB - labelling information for variables ", sfx),
                    errmes);
}

void wrvcst(std::int32_t wrunit, std::string_view writetype, std::int32_t numbvc, std::span<const char> vcstat,
            std::string& errmes) {
  static constexpr char kName[] = "WRVCST";
  CallName cn(kName);
  if (result_form_4b(kName, writetype, errmes)) {
    write_name_record(kName, wrunit, "VCST", errmes);
    write_letter_chain(wrunit, vcstat, numbvc, errmes);
    return;
  }
  put_letter_header(wrunit, "VCST", vcstat, numbvc,
                    "VCSTAT(NUMBVC) c=condensed b=backsolved [condensed+backsolve var only]", errmes);
}

// Counts the selected variables, gathers their entries into gapless local tables, renumbers the
// sets if asked, then hands the tables to `wrvcal` and, for action b, writes the status and type
// letters as well.
void mgwcva(std::string_view action, std::int32_t lunit, std::string_view writetype, std::int32_t numvc,
            std::span<const char> vcstat, std::span<const std::int32_t> vcnind, std::int32_t /*dvcstn*/,
            std::span<const std::int32_t> vcstn, std::span<const std::string> vclb, bool ignorevodurarsets,
            std::int32_t mmnst, std::int32_t numst, std::span<const char> stvodurar, std::string& errmes) {
  static constexpr char kName[] = "MGWCVA";
  CallName cn(kName);
  const std::string_view act = tf_trim(action);
  // The ? that `suffix` accepts is refused here, since the action also decides which variables are
  // selected.
  if (act != "c" && act != "b") stop_as(kName, errmes, "E-Unexpected ACTION", prog_err_id);
  const bool all = act == "b";
  // Status c is taken under both actions, b only under action b, and other letters under neither.
  auto selected = [&](std::int32_t i) {
    const char s = vcstat[static_cast<std::size_t>(i)];
    return s == 'c' || (all && s == 'b');
  };
  std::int32_t m = 0, t = 0;
  for (std::int32_t i = 0; i < numvc; ++i)
    if (selected(i)) {
      ++m;
      t += vcnind[static_cast<std::size_t>(i)];
    }
  std::vector<std::int32_t> nind, stn;
  std::vector<std::string> lb;
  std::vector<char> stat, vpq;
  nind.reserve(static_cast<std::size_t>(m));
  stn.reserve(static_cast<std::size_t>(std::max(t, 1)));
  const Mqmgcom1& mq = mqmgcom1();
  std::int32_t p = 0;
  for (std::int32_t i = 0; i < numvc; ++i) {
    const auto iu = static_cast<std::size_t>(i);
    const std::int32_t c = vcnind[iu];
    if (selected(i)) {
      nind.push_back(c);
      lb.push_back(tf_fit(vclb[iu], 80));
      stat.push_back(vcstat[iu]);
      // The type letter comes from the model's own table at the same index, so the caller's arrays
      // must follow the model's variable order.
      vpq.push_back(mq.vcvpqtype[iu]);
      for (std::int32_t a = 1; a <= c; ++a) stn.push_back(vcstn[static_cast<std::size_t>(p + a - 1)]);
    }
    // Moves past unselected variables as well, or later ones would pick up the wrong set numbers.
    p += c;
  }
  // The gathered lengths must agree with the first count, because m and t are used as the lengths
  // from here on.
  if (std::ssize(nind) != m || std::ssize(stn) != t) stop_as(kName, errmes, "E-Count problem", prog_err_id);
  if (ignorevodurarsets) {
    std::vector<std::int32_t> ord(static_cast<std::size_t>(std::max(numst, 1)), 0);
    mgords(mmnst, numst, stvodurar, ord, errmes);
    // Each set number is replaced by its entry in `ord`; with `numst` 7, set 3 takes ord[2], while
    // 0 or 9 becomes 0.
    for (std::int32_t& s : stn) s = s >= 1 && s <= numst ? ord[static_cast<std::size_t>(s - 1)] : 0;
  }
  // An empty selection is a program error, so call this only when at least one variable qualifies.
  if (m == 0) stop_as(kName, errmes, "E-Unexpected TempNUMVC", prog_err_id);
  // If no selected variable has arguments, one zero is kept so that the table matches the capacity
  // of 1 passed below; `wrvcal` still sums the counts to 0.
  stn.resize(static_cast<std::size_t>(std::max(t, 1)), 0);
  wrvcal(lunit, writetype, action, m, nind, std::max(t, 1), stn, lb, errmes);
  if (all) {
    wrvcst(lunit, writetype, m, stat, errmes);
    put_letter_header(lunit, "VPQT", vpq, m,
                      "VPQType(NUMBVC). v=Value, p=Price, q=Quantity, n=None, u=Unspecified", errmes);
  }
}

}  // namespace hv
