// The items of the "a" and "s" commands of the lists dialogue.
#include "sim/chasl.h"

#include <array>
#include <utility>

#include "core/callstack.h"
#include "core/output.h"
#include "core/sorting.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "har/clas.h"
#include "sim/choose_variables.h"
#include "sys/switch_getters.h"

namespace hv {

namespace {

constexpr std::int32_t kMaxArgs = 15;
constexpr std::size_t kNameWidth = 80;

void internal(std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop("CHASL", errmes, prog_err_id);
}

}  // namespace

void record_choice_order(const char* caller, std::int32_t vnum, ChoiceOrder& order, std::string& errmes) {
  if (!order.remord) return;
  bool there = false;
  std::int32_t pos = 0;
  iarfd(vnum, order.dvord, order.vord, 1, order.nvch, there, pos, errmes);
  if (there) return;
  if (order.nvch >= order.dvord) {
    tf_set_message(errmes, "E-DVORD is too small");
    error_stop(caller, errmes, prog_err_id);
    return;
  }
  order.vord[static_cast<std::size_t>(order.nvch++)] = vnum;
}

void chasl(const ChoiceLists& cl, std::string_view line, std::int32_t startp, char which, char newval, char tmpval,
           const ComponentRoom& room, bool chkbig, char bigval, std::int32_t llinew, const ChoiceModel& model,
           std::int32_t mmarg, std::span<std::int32_t> arg, ChoiceOrder& order, std::string& errmes) {
  CallName cn("CHASL");
  if (mmarg > kMaxArgs) internal(errmes, "E-XMMARG too small");
  bool rec = false;
  hvrec(rec, errmes);
  auto refuse = [&] {
    if (!rec) error_stop("CHASL", errmes, inp_non_recov_err_id);
  };
  std::array<std::string, kMaxArgs> arge;
  const auto len = static_cast<std::int32_t>(line.size());
  std::int32_t pos = startp;
  bool any = false;
  // One variable handed over; its number recorded when it was taken.
  auto apply = [&](std::string_view vname, char w, std::int32_t ncmp) {
    std::int32_t vnum = 0, nadd = 0, notnew = 0;
    bool doneok = false;
    chai1v(cl, vname, w, newval, tmpval, vnum, room.mmcomp, room.skcomp, ncmp, room.comps, chkbig, bigval, llinew,
           nadd, notnew, doneok, errmes);
    if (doneok) record_choice_order("CHASL", vnum, order, errmes);
    return std::pair{doneok, notnew};
  };
  // The argument list from 1-based column `open`; false when the rest of
  // the line is to be ignored, else `pos` moves past it and `usable` tells
  // whether the arguments may be used.
  auto parse = [&](std::int32_t open, bool argeok, std::int32_t& narg, bool& usable) {
    bool syntok = false, argok = false, fndend = false;
    std::int32_t endpos = 0;
    clas("w", line.substr(static_cast<std::size_t>(open - 1)), model.sets.mmnst, model.sets.numst,
         model.sets.stnam, argeok, mmarg, narg, arg, arge, syntok, argok, fndend, endpos, false, errmes);
    if (!syntok) {
      refuse();
      hv_to_out('t', 0, "\\\\n Ignoring the rest of this input line.");
      return false;
    }
    usable = argok;
    if (!argok) {
      refuse();
      pos = fndend ? open + endpos : len + 1;
      return true;
    }
    if (!fndend) internal(errmes, "E-FNDEND should be TRUE");
    pos = open + endpos;
    return true;
  };

  for (;;) {
    bool found = false;
    std::int32_t ts = 0, te = 0;
    if (pos <= len) hvgnwl(line, pos, found, ts, te, errmes);
    if (!found) {
      if (!any) {
        hv_to_out('t', 0, "\\\\n No variables specified. (No change made.)");
        refuse();
      }
      return;
    }
    any = true;
    const std::string item(line.substr(static_cast<std::size_t>(ts - 1), static_cast<std::size_t>(te - ts + 1)));
    pos = te + 1;
    const std::size_t open = item.find('(');
    if (which == 'a' && open == 0) {
      if (!model.stvaav) {
        hv_to_out('t', 0, "Cannot process '", item, "'.\\\\n Set name and/or variable argument info is not available.");
        refuse();
      }
      std::int32_t narg = 0;
      bool usable = false;
      if (!parse(ts, false, narg, usable)) return;
      // Without the tables there is nothing to match the sets against.
      if (!usable || !model.stvaav) continue;
      std::int32_t nfound = 0;
      chsvs(cl, model.sets.stnam, model.vars, llinew, narg, arg, nfound, order, chkbig, newval, errmes);
      if (nfound == 0) refuse();
    } else if (which == 'a' && open != std::string::npos) {
      const bool info = model.stvaav && model.ssinav;
      if (!info) {
        hv_to_out('t', 0, "Cannot process '", item, "'.\\\\n Set,subset and/or variable argument info is not available.");
        refuse();
      }
      if (open > kNameWidth) internal(errmes, "E-VNAME not long enough");
      const std::string vname = item.substr(0, open);
      std::int32_t narg = 0;
      bool usable = false;
      if (!parse(ts + static_cast<std::int32_t>(open), true, narg, usable)) return;
      if (!usable || !info) continue;
      std::int32_t ncmp = 0;
      bool argok = false, isinc = false;
      clcmpa(vname, mmarg, narg, arg, arge, model.sets, model.vars, room.mmcomp, room.dname, room.skcomp, room.comps,
             ncmp, false, argok, isinc, errmes);
      if (!argok) continue;
      const auto [doneok, notnew] = apply(vname, 's', ncmp);
      if (doneok && notnew > 0) {
        bool vfound = false;
        std::int32_t vnum = 0;
        gicfd(vname, cl.nvar, cl.vnam, 1, cl.nvar, vfound, vnum, errmes);
        hv_to_out('t', 0, "\\\\n Some components of '", std::string(tf_trim(cl.vnam[static_cast<std::size_t>(vnum - 1)])),
                  "' have been specified more than once.");
        refuse();
      }
    } else if (which == 'a') {
      apply(item, 'a', 0);
    } else {
      bool vfound = false;
      std::int32_t vnum = 0;
      gicfd(item, cl.nvar, cl.vnam, 1, cl.nvar, vfound, vnum, errmes);
      std::int32_t ncmp = 0;
      if (vfound) {
        bool doneok = false;
        chgcn(item, cl.ncomp[static_cast<std::size_t>(vnum - 1)], cl.ssdesc, room, llinew, ncmp, doneok, errmes);
        if (!doneok) {
          hv_to_out('t', 0, " (No change made to the variable '", item, "'.)");
          refuse();
          continue;
        }
      }
      apply(item, 's', ncmp);
    }
  }
}

}  // namespace hv
