// Applying a choice of all or some components to one variable.
#include "sim/cai1v2.h"

#include <vector>

#include "cmf/hvcm.h"
#include "cmf/lookup.h"
#include "cmf/run_settings.h"
#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "model/comp_names.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"

namespace hv {

namespace {

// Bounds the description and `llinew`, and is also the length of the line buffer that `hvlstc`
// fills.
constexpr std::int32_t kWidestLine = 80;

// Turns a position counted from 1 into an index. `k` must be at least 1, as 0 would wrap to a huge
// value.
std::size_t at(std::int32_t k) { return static_cast<std::size_t>(k - 1); }

[[noreturn]] void internal(std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop("CAI1V2", errmes, prog_err_id);
  // Keeps the `[[noreturn]]` promise even if `error_stop` were to come back.
  std::abort();
}

}  // namespace

void cai1v2(const ChoiceLists& cl, std::string_view vname, char which, char newval, char tmpval, std::int32_t& vnum,
            std::int32_t /*mmcomp*/, std::int32_t skcomp, std::int32_t number, std::span<const std::int32_t> comps,
            bool chkbig, char bigval, std::int32_t llinew, std::int32_t& nadd, std::int32_t& notnew, bool levok,
            std::span<const std::string> cvclvn, const ArgSetTables* sets, const ArgVarTables* vars,
            const CmdPosition* cmd, bool& doneok, std::string& errmes) {
  CallName cn("CAI1V2");
  if (which != 'a' && which != 's') internal(errmes, "E-Unexpected WHICH");
  if (llinew > kWidestLine) internal(errmes, "E-LINE not long enough");
  const std::string ssdesc(tf_trim(cl.ssdesc));
  if (ssdesc.size() > static_cast<std::size_t>(kWidestLine)) internal(errmes, "E-SSDSC2 not long enough");
  const std::string bsdesc(tf_trim(cl.bsdesc));
  doneok = false;
  nadd = 0;
  notnew = 0;
  // In this mode the marks tell new choices from old ones. A component marked 'n' goes through '?'
  // to 'N'; one marked 'a', 't' or 'y' goes through '+' to 'A' or 'T', by `newval`. Otherwise
  // chosen components simply end as `newval`.
  const bool shockmode = ssdesc == "shocked" && tmpval == '?' && (newval == 'a' || newval == 't');
  const std::string d = shockmode ? (newval == 'a' ? "\"ashocked\"" : "\"tshocked\"") : ssdesc;

  std::string name(tf_trim(vname));
  bool found = false;
  vnum = 0;
  gicfd(name, cl.nvar, cl.vnam, 1, cl.nvar, found, vnum, errmes);
  // The second list of names is tried only when allowed and the first had no match. Both are
  // numbered alike, so `vnum` fits either, and `name` is later replaced by the one in `cl.vnam`.
  if (!found && levok) gicfd(name, cl.nvar, cvclvn, 1, cl.nvar, found, vnum, errmes);

  // A fault: where it lies in the Command file, the messages, the
  // no-change line; back in recovery mode, else the run stops.
  auto fail = [&](const std::vector<std::string>& lines, bool showpos) {
    if (showpos && cmd != nullptr) {
      bool iscmf = false;
      hvcmdf(iscmf, errmes);
      if (iscmf) {
        Hvcm& cm = hvcm();
        cmsep(cm, "sm", cmd->cmdnum, cm.start(cmd->cmdnum) + cmd->cmdpos, errmes);
      }
    }
    for (const std::string& l : lines) hv_to_out('t', 0, l);
    hv_to_out('t', 0, " (No change made to components of '", name, "'.)");
    bool rec = false;
    hvrec(rec, errmes);
    // In recovery mode control returns to the caller with `doneok` false and both counts 0. All
    // uses of `fail` come before the first mark, so the choice lists are still unchanged.
    if (!rec) error_stop("CAI1V2", errmes, inp_non_recov_err_id);
  };
  if (!found) return fail({" '" + name + "' is not one of the variables."}, false);
  name = std::string(tf_trim(cl.vnam[at(vnum)]));
  const std::int32_t n = cl.ncomp[at(vnum)];
  // Added to a component number counted from 1, this gives the index in `bigset`. With `skbset` 0
  // and `colbf` 3, component 1 is at index 3. The base can be -1, hence a signed type.
  const std::int64_t bbase = static_cast<std::int64_t>(cl.skbset) + cl.colbf[at(vnum)] - 1;  // + j
  const std::int64_t sbase = static_cast<std::int64_t>(cl.sksset) + cl.colbf[at(vnum)] - 1;
  auto pool = [&](std::int32_t c) { return cl.bigset[static_cast<std::size_t>(bbase + c)]; };
  auto sub = [&](std::int32_t c) -> char& { return cl.subset[static_cast<std::size_t>(sbase + c)]; };
  // For 'a' the components are 1, 2, 3 and so on; for 's' they are read from `comps` after
  // skipping `skcomp` entries.
  auto comp = [&](std::int32_t k) { return which == 'a' ? k : comps[at(skcomp + k)]; };

  if (chkbig && cl.bgcomp[at(vnum)] == 0) {
    // None of the variable's components is in the larger set. Naming components is then refused,
    // while an empty nomination passes. Choosing all passes for a variable without components, for
    // "summed over", and for shocks when `sh0xok` allows it; nothing is marked in those cases.
    const bool refused =
        which == 's' ? number >= 1
                     : !(n == 0 || ssdesc == "summed over" || (ssdesc == "shocked" && run_settings().sh0xok));
    if (refused) {
      return fail({"\\\\n No components of '" + name + "' are " + bsdesc + ".",
                   " Hence none can be chosen to be " + ssdesc + "."},
                  true);
    }
  }
  if (which == 's') {
    const std::string size_line = " Variable '" + name + "' only has " + std::to_string(n) + " components.";
    if (number > n) {
      return fail({"\\\\n The number of components nominated (" + std::to_string(number) + ") is out of range.",
                   size_line},
                  true);
    }
    // The whole nomination is checked before anything is marked, so a bad entry at the end cannot
    // leave a half-made choice. The range test precedes `pool(c)`, which would otherwise read
    // outside this variable.
    for (std::int32_t k = 1; k <= number; ++k) {
      const std::int32_t c = comp(k);
      if (c < 1 || c > n) {
        return fail({"\\\\n Component number " + std::to_string(c) + " chosen is out of range.", size_line}, true);
      }
      if (chkbig && pool(c) != bigval) {
        std::string first = "\\\\n Component number " + std::to_string(c) + " of variable '" + name + "' is not\\\\b " +
                            bsdesc;
        // With the set tables at hand the message names the component by its elements; without
        // them it gives only the number.
        if (sets != nullptr && vars != nullptr) {
          std::string chr(512, ' ');
          std::int32_t lchar = 0;
          hvcta2(vnum, c, vars->numvc, vars->numvc, cl.vnam, vars->vcnind, vars->dvcstn, vars->vcstn, sets->mmnst,
                 sets->stelst, sets->ssz, sets->elad, sets->mmel, sets->stel, ",", true, chr, lchar, errmes);
          first = "\\\\n " + chr.substr(0, static_cast<std::size_t>(lchar)) + " [this is component number " +
                  std::to_string(c) + "] is not\\\\b " + bsdesc;
        }
        return fail({first, "  and so it cannot be chosen to be " + ssdesc + "."}, true);
      }
    }
  }

  // First pass: temporary marks, counting the components and those chosen
  // already.
  const std::int32_t upto = which == 'a' ? n : number;
  const char tmp = tmpval == '\0' ? ' ' : tmpval;
  std::int32_t count = 0;
  std::int32_t fresh = 0;  // shock-marking mode: components not marked before
  for (std::int32_t k = 1; k <= upto; ++k) {
    const std::int32_t c = comp(k);
    // Passes over components outside the larger set. This matters for 'a' only, since a nomination
    // with such a component has already been refused.
    if (chkbig && pool(c) != bigval) continue;
    char& ch = sub(c);
    if (shockmode) {
      if (ch == 'n') {
        ch = '?';
        ++fresh;
      } else if (ch == 'a' || ch == 't' || ch == 'y') {
        // 'a' also counts as already chosen when `newval` is 't', but not the other way round. For
        // marks n, a, t, y and `newval` 't', `fresh` is 1 and `notnew` is 2; the 'y' adds to
        // neither.
        if (ch == newval || (newval == 't' && ch == 'a')) ++notnew;
        ch = '+';
      } else {
        internal(errmes, "E-Unexpected SUBSET case 0");
      }
      ++count;
      continue;
    }
    if (ch == newval) ++notnew;
    ch = tmp;
    ++count;
  }
  // Only additions raise the total: 5 components chosen, 2 of them earlier, add 3.
  cl.sscomp[at(vnum)] += shockmode ? fresh : count - notnew;
  if (which == 'a' && chkbig && count != cl.bgcomp[at(vnum)]) internal(errmes, "E-BGCOMP,BIGSET,BIGVAL problem");

  // Second pass: the final marks and the sentence.
  auto final_mark = [&](char& ch) {
    if (!shockmode) {
      ch = newval;
    } else if (ch == '?') {
      ch = 'N';
    } else if (ch == '+') {
      ch = newval == 'a' ? 'A' : 'T';
    } else {
      internal(errmes, "E-Unexpected SUBSET case 1");
    }
  };
  // Finds the chosen components by their temporary mark, so in the plain mode `tmp` must not occur
  // among the components left out.
  auto marked = [&](char ch) { return shockmode ? (ch == '?' || ch == '+') : ch == tmp; };
  if (count == n) {
    hv_to_out('t', 0, " (All components of '", name, "' chosen to be\\\\b ", d, ".)");
    for (std::int32_t c = 1; c <= n; ++c) {
      char& ch = sub(c);
      if (shockmode && !marked(ch)) continue;
      final_mark(ch);
    }
  } else if (count > 0) {
    hv_to_out('t', 0, " (The following components of '", name, "' have been chosen to be\\\\b ", d, " :");
    std::string line(static_cast<std::size_t>(kWidestLine), ' ');
    bool islast = false;
    std::int32_t last = 0, rngst = 0, curend = 0, seen = 0;
    for (std::int32_t c = 1; c <= n; ++c) {
      char& ch = sub(c);
      if (!marked(ch)) continue;
      final_mark(ch);
      ++seen;
      // Numbers are passed in rising order, whatever the order of the nomination. `last`, `rngst`
      // and `curend` carry over between calls, and the call after the loop, with false, closes the
      // list.
      hvlstc(0, llinew, line, true, c, islast, last, rngst, curend, errmes);
    }
    hvlstc(0, llinew, line, false, 0, islast, last, rngst, curend, errmes);
    // As many temporary marks must be found as the first pass set.
    tsteqi(seen, count, "E 1 320", errmes);
  } else {
    hv_to_out('t', 0, " (Zero components of '", name, "' have been chosen to be\\\\b ", d, ".)");
  }
  if (notnew > 0) hv_to_out('t', 0, "\\\\n (", std::to_string(notnew), " of these components were already ", d, ".)");
  nadd = shockmode ? fresh : count - notnew;
  // Set only here, so each earlier return reports failure.
  doneok = true;
}

void chai1v(const ChoiceLists& cl, std::string_view vname, char which, char newval, char tmpval, std::int32_t& vnum,
            std::int32_t mmcomp, std::int32_t skcomp, std::int32_t number, std::span<const std::int32_t> comps,
            bool chkbig, char bigval, std::int32_t llinew, std::int32_t& nadd, std::int32_t& notnew, bool& doneok,
            std::string& errmes) {
  CallName cn("CHAI1V");
  // Only the main names are searched. Without set tables and a command position, faults give plain
  // component numbers and no place in the Command file.
  cai1v2(cl, vname, which, newval, tmpval, vnum, mmcomp, skcomp, number, comps, chkbig, bigval, llinew, nadd, notnew,
         false, {}, nullptr, nullptr, nullptr, doneok, errmes);
}

}  // namespace hv
