// Choosing one, a few or some components of variables by questions.
#include "sim/choose_variables.h"

#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sim/clcmp2.h"
#include "sim/selection_print.h"
#include "sys/prompts.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"

namespace hv {

namespace {

constexpr std::int32_t kNameWidth = 80;

std::size_t at(std::int32_t k) { return static_cast<std::size_t>(k - 1); }

std::string trimmed(std::string_view s) { return std::string(tf_trim(s)); }

}  // namespace

void chgcn(std::string_view vname, std::int32_t ncomp0, std::string_view desc, const ComponentRoom& room,
           std::int32_t llinew, std::int32_t& ncmp, bool& doneok, std::string& errmes) {
  CallName cn("CHGCN");
  const std::string name = trimmed(vname), d = trimmed(desc);
  hv_to_out('t', 0, "\\\\n Type in the NUMBER of components of '", name, "' you wish to set ", d, ".");
  hvbet(1, ncomp0, ncmp, errmes);
  hv_to_out('t', 0, "\\\\n Type in the ", std::to_string(ncmp), " ACTUAL COMPONENT(S) of '", name, "' you wish to set ",
            d, ".");
  std::string reply(2, ' ');
  rdcmp(room.mmcomp, room.dname, room.comps, ncmp, room.skcomp, llinew, reply, errmes);
  doneok = reply != "no";
}

void chfew(const ChoiceLists& cl, std::int32_t numcho, ChoiceOrder& order, std::int32_t llinew, bool& doneok,
           std::string& errmes) {
  CallName cn("CHFEW");
  const auto width = static_cast<std::int32_t>(cl.nvar > 0 ? cl.vnam[0].size() : 0);
  tstlei(width, kNameWidth, "E 1 110", errmes);
  if (order.remord) order.nvch = 0;
  const std::string olddes = trimmed(cl.bsdesc), newdes = trimmed(cl.ssdesc);
  std::int32_t count = numcho;
  if (numcho < 0) {
    tf_set_message(errmes, "E-Unexpected NUMCHO");
    error_stop("CHFEW", errmes, prog_err_id);
    return;
  }
  if (numcho == 0) {
    hv_to_out('t', 0, "\\\\n  Type in the NUMBER of ", olddes, " vector variables you\\\\n   wish to be ", newdes, ".");
    std::int32_t candidates = 0;
    for (std::int32_t i = 1; i <= cl.nvar; ++i) candidates += cl.bgcomp[at(i)] != 0 ? 1 : 0;
    hvbet(1, candidates, count, errmes);
  }
  if (count > 1) {
    hv_to_out('t', 0, "\\\\n  Type in the ", std::to_string(count), " NAMES of the vectors you want\\\\n   to be ", newdes,
              "    (one per line).");
  }
  auto failed = [&] {
    doneok = false;
    bool rec = false;
    hvrec(rec, errmes);
    if (!rec) error_stop("CHFEW", errmes, inp_non_recov_err_id);
  };
  for (std::int32_t k = 1; k <= count; ++k) {
    const char* word = count == 1 ? "" : k == 1 ? " first" : k == count ? " last" : " next";
    hv_to_out('t', 0, " Enter the NAME of the", word, " vector to be ", newdes, ".");
    std::string name(static_cast<std::size_t>(kNameWidth), ' ');
    hvincs(name, errmes);
    std::int32_t vnum = 0, nadd = 0, notnew = 0;
    bool ok = false;
    const std::int32_t none = 0;
    chai1v(cl, name, 'a', 'y', 't', vnum, 1, 0, 0, std::span<const std::int32_t>(&none, 1), true, 'y', llinew, nadd,
           notnew, ok, errmes);
    if (!ok) return failed();
    const std::string shown = trimmed(name);
    if (cl.sscomp[at(vnum)] == 0) {
      hv_to_out('t', 0, "\\\\n   No components of '", shown, "' are ", newdes, ".");
      return failed();
    }
    if (notnew > 0) {
      hv_to_out('t', 0, "\\\\n   This is a repetition since vector '", shown, "' has\\\\n    already been chosen to be ",
                newdes, ".");
      return failed();
    }
    record_choice_order("CHFEW", vnum, order, errmes);
  }
  doneok = true;
}

void chsome(const ChoiceLists& cl, std::int32_t mmlist, std::int32_t totino, std::span<const std::int32_t> origli,
            std::int32_t llinew, const ComponentRoom& room, bool& doneok, std::string& errmes) {
  CallName cn("CHSOME");
  const std::string olddes = trimmed(cl.bsdesc), newdes = trimmed(cl.ssdesc);
  hv_to_out('t', 0, "\\\\n What follows is a list of all the ", olddes, " variables.");
  bool full = false;
  hvfprt(full, errmes);
  if (full) {
    hv_to_out('t', 0,
              "\\\\n In each case type:     a, s or n     and RETURN\\\\n depending on whether you wish  ALL, SOME or "
              "NONE  of the");
    hv_to_out('t', 0, " ", olddes, " components of this variable to\\\\n  be ", newdes, ".");
    hv_to_out('t', 0, " (Alternatively, type:   w   and RETURN  to find out  which are the ");
    hv_to_out('t', 0, "  ", olddes, " components of this variable.");
  } else {
    hv_to_out('t', 0, "   In each case enter A(ll)/S(ome)/N(one)/W(hich) to say which \\\\n     are to be ", newdes, ".");
  }
  hv_to_out('t', 0, "");
  // With no candidate variable nothing is asked and nothing chosen.
  doneok = true;
  std::int32_t listed = 0;  // list entries of the partly chosen variables before v
  for (std::int32_t v = 1; v <= cl.nvar; ++v) {
    const std::int32_t cand = cl.bgcomp[at(v)];
    const std::int32_t before = listed;
    if (cand != 0 && cand != cl.ncomp[at(v)]) listed += cand;
    if (cand == 0) {
      cl.sscomp[at(v)] = 0;
      continue;
    }
    const std::string name = trimmed(cl.vnam[at(v)]);
    hv_to_out('t', 0, name);
    for (;;) {
      std::string answer(1, ' ');
      ansck(answer, "asnw", errmes);
      const char a = answer[0];
      if (a == 'w') {
        avlc(olddes, cl.nvar, v, cl.vnam, cl.ncomp, cl.bgcomp, mmlist, totino, origli, before, llinew, errmes);
        hv_to_out('t', 0, " Now enter a response  (a/s/n)  for variable '", name, "'.");
        continue;
      }
      if (a == 'n') {
        cl.sscomp[at(v)] = 0;
        doneok = true;
        break;
      }
      bool ok = true;
      std::int32_t ncmp = 0;
      if (a == 's') chgcn(name, cand, newdes, room, llinew, ncmp, ok, errmes);
      if (ok) {
        std::int32_t vnum = 0, nadd = 0, notnew = 0;
        chai1v(cl, name, a, 'y', 't', vnum, room.mmcomp, room.skcomp, ncmp, room.comps, true, 'y', llinew, nadd,
               notnew, ok, errmes);
        if (ok) {
          tsteqi(vnum, v, "E 1 200", errmes);
          doneok = true;
          break;
        }
      }
      doneok = false;
      bool rec = false;
      hvrec(rec, errmes);
      if (!errmes.empty() && errmes[0] == 'E') error_stop("CHSOME", errmes, user_err_id);
      if (!rec) error_stop("CHSOME", errmes, inp_non_recov_err_id);
      hv_to_out('t', 0, " Please enter the information for variable '", name, "' again.");
      hv_to_out('t', 0, " Begin by entering again the response (a/s/n/w) for this variable.");
    }
  }
}

}  // namespace hv
