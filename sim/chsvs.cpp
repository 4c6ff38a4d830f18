// Choosing every candidate variable over given argument sets.
#include "sim/chsvs.h"

#include "core/callstack.h"
#include "core/output.h"
#include "core/sorting.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

namespace {

// Walks the variables in order and picks those that have candidates and whose argument sets equal
// the given ones, position by position. Each match goes to `chai1v`, which chooses its components;
// with `remord` the variable number it returns is then appended to `order` unless already listed.
// When nothing matches, a message shows the form asked for. The argument sets of all variables lie
// end to end in `vcstn`, so a running offset finds those of the current one.
constexpr std::size_t kLineWidth = 80;

std::size_t at(std::int32_t k) { return static_cast<std::size_t>(k - 1); }

}  // namespace

void chsvs(const ChoiceLists& cl, std::span<const std::string> stnam, const ArgVarTables& vars, std::int32_t llinew,
           std::int32_t narg, std::span<const std::int32_t> arg, std::int32_t& nfound, ChoiceOrder& order,
           bool chkbig, char newval, std::string& errmes) {
  CallName cn("CHSVS");
  nfound = 0;
  std::int32_t before = 0;  // argument sets of the variables before i
  for (std::int32_t i = 1; i <= cl.nvar; ++i) {
    const std::int32_t nind = vars.vcnind[at(i)];
    // With `narg` 0 the comparison loop does not run, so a variable without arguments matches at
    // once.
    bool match = cl.bgcomp[at(i)] != 0 && nind == narg;
    for (std::int32_t k = 1; match && k <= narg; ++k) match = vars.vcstn[at(before + k)] == arg[at(k)];
    // Must come before the `continue`: a skipped variable's sets still take up places in `vcstn`.
    before += nind;
    if (!match) continue;
    ++nfound;
    std::int32_t vnum = 0, nadd = 0, notnew = 0;
    bool doneok = false;
    const std::int32_t room = 0;
    chai1v(cl, cl.vnam[at(i)], 'a', newval, 't', vnum, 1, 0, 0, std::span<const std::int32_t>(&room, 1), chkbig, 'y',
           llinew, nadd, notnew, doneok, errmes);
    if (!doneok) {
      std::string msg = errmes;
      tf_set_message(msg, "E-var by set arg choice not done correctly");
      error_stop("CHSVS", msg, user_err_id);
      return;
    }
    if (!order.remord) continue;
    bool there = false;
    std::int32_t pos = 0;
    iarfd(vnum, order.dvord, order.vord, 1, order.nvch, there, pos, errmes);
    if (there) continue;
    if (order.nvch >= order.dvord) {
      tf_set_message(errmes, "E-DVORD is too small");
      error_stop("CHSVS", errmes, prog_err_id);
      return;
    }
    order.vord[static_cast<std::size_t>(order.nvch++)] = vnum;
  }
  // Variables already in `order` count too, so choosing them again is no failure.
  if (nfound > 0) return;
  if (narg == 0) {
    hv_to_out('t', 0, "\\\\n There are no macro variables available for selection.");
    return;
  }
  hv_to_out('t', 0, "\\\\n There are no variables of the form");
  std::string form = " '(";
  for (std::int32_t k = 1; k <= narg; ++k) {
    if (k > 1) form += ",";
    const std::string_view s = tf_trim(stnam[at(arg[at(k)])]);
    // Sets REG and COM give " '(REG,COM)'"; an empty name leaves a blank between the commas.
    form += s.empty() ? std::string(" ") : std::string(s);
  }
  form += ")'";
  if (form.size() > kLineWidth) {
    tf_set_message(errmes, "E-LINE not long enough");
    error_stop("CHSVS", errmes, prog_err_id);
    return;
  }
  hv_to_out('t', 0, form, "\\\\n available for selection.");
}

}  // namespace hv
