// Variable subsets chosen by Command-file statements.
#include "cmf/cmchss.h"

#include <algorithm>
#include <array>
#include <vector>

#include "cmf/cmgvcl.h"
#include "cmf/hvcm.h"
#include "cmf/lookup.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/sorting.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sim/cai1v2.h"
#include "sim/choice_chars.h"
#include "sim/chsvs.h"

namespace hv {

namespace {

// Turns the Command-file statements of one kind into a selection of variable components. The old
// selection is spread into bset, one character per component; the items of the statements mark
// their choices in sset and newsel.numcom, and sset becomes component lists after the last
// statement. An item is read from position p, and its reader sets nextp to where the next one
// starts. Without a statement the default letter copies a selection, clears it or stops the run.
// Both paths end by adding up the counts into totalc.
constexpr std::int32_t kMaxArgs = 15;
// Width of the component lines of each choice.
constexpr std::int32_t kChoiceWidth = 80;
constexpr std::size_t kWord = 256;

// Works on a copy of errmes, so the caller's field keeps its content. A fault counts as a user
// error unless another class is passed.
void stop(const std::string& errmes, std::string_view text, std::int32_t cls = user_err_id) {
  std::string msg = errmes;
  tf_set_message(msg, text);
  error_stop("CMCHSS", msg, cls);
}

}  // namespace

// bset and sset need room for the sum of model.vectle and the count arrays an entry for each
// variable, because the fills and copies below use these lengths without a test. sbtdes is written
// only by a subtotal statement.
void cmchss(std::string_view olddes, std::string_view newdes, char deflt, const ChoiceModel& model,
            std::string_view name1, const component_selection& oldsel, const component_selection& defsel,
            component_selection& newsel, std::int32_t& totalc, std::int32_t llinew, std::span<char> bset,
            std::span<char> sset, std::string_view dname, std::span<std::int32_t> comps, std::string& sbtdes,
            std::string& errmes) {
  CallName cn("CMCHSS");
  Hvcm& cm = hvcm();
  const ArgVarTables& vars = model.vars;
  const std::int32_t nvar = vars.numvc;
  std::int32_t ncol = 0;
  // ncol, the number of components of all variables together, is the used length of bset and sset.
  inttot(nvar, nvar, model.vectle, ncol, errmes);
  const bool subtotal = newdes == "subtotal";
  const std::string descr = subtotal ? std::string("summed over") : std::string(tf_trim(newdes));
  // The items of a subtotal stop at "=" because its description follows there; those of other
  // statements run to the closing ";".
  const std::string_view endword = subtotal ? "=" : ";";
  const auto nv = static_cast<std::size_t>(nvar);

  std::int32_t cmdnum = 0;
  cmgnck(cm, newdes, cmdnum, errmes);
  if (cmdnum != 0) {
    ssltc('y', 'n', oldsel.numcom, oldsel.list, model.vectle, ncol, nvar, oldsel.mmlist(),
          static_cast<std::int32_t>(bset.size()), 1, bset, errmes);
    // Cleared once, before the first statement, so that further statements of the kind add to the
    // choices of earlier ones.
    std::fill_n(sset.begin(), ncol, 'n');
    std::fill(newsel.numcom.begin(), newsel.numcom.end(), 0);
    std::vector<std::int32_t> colbf(nv, 0);
    // Number of components ahead of variable i: sizes 3, 1, 4 give 0, 3, 4, so the third variable
    // begins just after position 4 of sset.
    for (std::size_t i = 1; i < nv; ++i) colbf[i] = colbf[i - 1] + model.vectle[i - 1];
    const ChoiceLists cl{nvar,
                         model.vectle,
                         vars.vcnam,
                         colbf,
                         olddes,
                         descr,
                         static_cast<std::int32_t>(bset.size()),
                         0,
                         bset,
                         static_cast<std::int32_t>(sset.size()),
                         0,
                         sset,
                         oldsel.numcom,
                         newsel.numcom};
    const auto mmcomp = static_cast<std::int32_t>(comps.size());
    // One less than the number of words in newdes: 1 for "cumulatively-retained endogenous", so
    // skipping that many words reaches the last keyword.
    const auto blanks = static_cast<std::int32_t>(std::count(newdes.begin(), newdes.end(), ' '));
    std::array<std::int32_t, kMaxArgs> arg{};
    std::array<std::string, kMaxArgs> arge;
    ChoiceOrder noorder;
    std::string word(kWord, ' ');

    // Where a fault in the statement lies, then its message.
    auto show = [&](std::int32_t p, const std::string& message) {
      cmsep(cm, "sm", cmdnum, cm.start(cmdnum) + p, errmes);
      hv_to_out('t', 0, message);
    };
    // One variable's components applied; refused twice-chosen ones stop.
    auto apply = [&](std::string_view vname, char which, std::int32_t ncmp, std::int32_t p, std::string_view again) {
      std::int32_t vnum = 0, nadd = 0, notnew = 0;
      bool doneok = false;
      const CmdPosition at{cmdnum, p};
      cai1v2(cl, vname, which, 'y', '?', vnum, mmcomp, 0, ncmp, comps, true, 'y', kChoiceWidth, nadd, notnew,
             model.levok, vars.cvclvn, model.stvaav ? &model.sets : nullptr, model.stvaav ? &vars : nullptr, &at,
             doneok, errmes);
      if (!doneok) return stop(errmes, "E-CHAI1V error");
      // A repeated component stops the run instead of being merged: in "x 1-3 x 3" the second item
      // is refused.
      if (notnew > 0) {
        show(p, "\\\\n Some components of '" + std::string(tf_trim(vars.vcnam[static_cast<std::size_t>(vnum - 1)])) +
                    "' have been specified more than once.");
        stop(errmes, again);
      }
    };

    for (;;) {
      std::int32_t p = 0;
      // Reads the last keyword, which leaves p at the first item.
      cmgnwc(cm, word, cmdnum, 1, p, blanks, errmes);
      for (;;) {
        std::int32_t nextp = 0;
        // nextp is kept apart from p because cmgas and cmgvcl read the item again from its start,
        // and error displays point there.
        cmgnwc(cm, word, cmdnum, p, nextp, 0, errmes);
        const std::string w(tf_trim(word));
        if (w == endword) {
          p = nextp;
          break;
        }
        if (w.front() == '%') {
          // Case is ignored but the word must be complete: "%ALL" is accepted, "%al" is unknown.
          const std::string command = lower_ascii(std::string_view(w).substr(1));
          if (command == "all") {
            // Replaces whatever earlier items chose; counts and characters are copied together
            // because they must describe the same components.
            std::copy(oldsel.numcom.begin(), oldsel.numcom.begin() + nvar, newsel.numcom.begin());
            std::copy_n(bset.begin(), ncol, sset.begin());
          } else if (command == "none") {
            // Drops the choices of earlier statements as well as of earlier items, so what follows
            // starts afresh.
            std::fill(newsel.numcom.begin(), newsel.numcom.end(), 0);
            std::fill_n(sset.begin(), ncol, 'n');
          } else if (command == "macro" || command == "scalar") {
            std::int32_t nfound = 0;
            chsvs(cl, model.sets.stnam, vars, llinew, 0, arg, nfound, noorder, true, 'y', errmes);
            if (nfound == 0) stop(errmes, "E-No macros chosen");
          } else {
            show(p, "\\\\n Unknown % command '" + w + "',.");
            stop(errmes, "E-Unknown % command");
          }
          p = nextp;
          continue;
        }
        const std::size_t open = w.find('(');
        if (open != std::string::npos) {
          const bool bare = open == 0;
          // A bare list needs the set and argument tables; a variable name in front of the list
          // needs the subset information too.
          if (!model.stvaav || (!bare && !model.ssinav)) {
            show(p, "Cannot process '" + w + "'.\\\\n " +
                        (bare ? "Set name and/or variable argument info is not available."
                              : "Set,subset and/or variable argument info is not available."));
            stop(errmes, "E-Set or variable info not available");
          }
          std::int32_t narg = 0;
          // Reads from p again since the list may run over several words, as in "x(COM, REG)".
          // Elements are allowed only behind a variable name.
          cmgas(cm, cmdnum, p, nextp, model.sets, !bare, kMaxArgs, narg, arg, arge, errmes);
          if (bare) {
            std::int32_t nfound = 0;
            chsvs(cl, model.sets.stnam, vars, llinew, narg, arg, nfound, noorder, true, 'y', errmes);
            if (nfound == 0) stop(errmes, "E-None chosen from set specification");
          } else {
            const std::string vname = w.substr(0, open);
            std::int32_t ncmp = 0;
            bool argok = false, isinc = false;
            // The arguments become ncmp component numbers in comps, which apply then handles like
            // a list typed as numbers.
            clcmpa(vname, kMaxArgs, narg, arg, arge, model.sets, vars, mmcomp, dname, 0, comps, ncmp, model.levok,
                   argok, isinc, errmes);
            if (!argok) stop(errmes, "E-CLCMPA error");
            apply(vname, 's', ncmp, p, "E-NOTNEW > 0 after CLCMPA called.");
          }
          p = nextp;
          continue;
        }
        std::string vnam(kWord, ' ');
        char which = 'a';
        std::int32_t ncmp = 0;
        bool isinc = false;
        cmgvcl(cm, cmdnum, p, nextp, vnam, which, nvar, vars.vcnam, model.vectle, model.levok, vars.cvclvn, mmcomp,
               dname, comps, ncmp, isinc, errmes);
        apply(vnam, which, ncmp, p, "E-NOTNEW > 0 after CHAI1V called.");
        p = nextp;
      }
      if (subtotal) {
        // The description stands between "= " and " ;".
        const std::string_view text = cm.text(cmdnum);
        const auto len = static_cast<std::int32_t>(text.size());
        // In "subtotal x = total ;" p is 13, the blank after "=", and the length is 20, so from is
        // 14 and to is 18, which gives "total". With nothing between "= " and ";" to falls below
        // from and the description is empty.
        const std::int32_t from = p + 1;  // second character after "="
        const std::int32_t to = len - 2;
        const std::string desc =
            to >= from ? std::string(text.substr(static_cast<std::size_t>(from - 1),
                                                 static_cast<std::size_t>(to - from + 1)))
                       : std::string();
        const std::string_view shown = tf_trim(desc);
        // The size of the field is the limit, compared with the description after trimming.
        if (shown.size() > sbtdes.size()) {
          cmsep(cm, "sm", cmdnum, cm.start(cmdnum) + from - 1, errmes);
          hv_to_out('t', 0, "\\\\n Subtotal description is too long.\\\\n  (Subtotal descriptions cannot exceed ",
                    std::to_string(sbtdes.size()), " characters.)");
          stop(errmes, "E-Subtotal too long");
        }
        tf_assign(sbtdes, shown);
        hv_to_out('t', 0, " (Subtotal description is\\\\b '", std::string(shown), "'.)");
        // Leaves after one subtotal, whose description and components belong together; the search
        // for a further statement below is not reached.
        break;
      }
      cmgnck(cm, newdes, cmdnum, errmes);
      if (cmdnum == 0) break;
    }
    // Waits until all statements are read, because a later item can still add components or, with
    // "%none", drop them.
    ssctl('y', static_cast<std::int32_t>(sset.size()), 1, sset, nvar, model.vectle, nvar, 0, newsel.numcom,
          newsel.mmlist(), name1, 0, newsel.list, newsel.totlis, errmes);
  } else {
    switch (deflt) {
      case 'a':
        eqptr(nvar, oldsel.numcom, newsel.mmlist(), oldsel.totlis, oldsel.list, newsel.numcom, newsel.totlis,
              newsel.list, errmes);
        break;
      case 'n':
        zroptr(nvar, newsel.numcom, newsel.totlis, errmes);
        break;
      case 'd':
        eqptr(nvar, defsel.numcom, newsel.mmlist(), defsel.totlis, defsel.list, newsel.numcom, newsel.totlis,
              newsel.list, errmes);
        break;
      // A missing statement is the user's error here, whereas an unknown default letter is a
      // program error.
      case '?':
        hv_to_out('t', 0, "\\\\n The ", std::string(tf_trim(newdes)), " variables have not been specified.");
        stop(errmes, "E-set not specified");
        break;
      default:
        stop(errmes, "E-Unexpected DEFLT", prog_err_id);
    }
  }
  inttot(nvar, nvar, newsel.numcom, totalc, errmes);
  hv_to_out('t', 0, "\\\\n  Total number (of components) chosen to\\\\n   be ", descr, " is ", std::to_string(totalc),
            ".\\\\n");
}

}  // namespace hv
