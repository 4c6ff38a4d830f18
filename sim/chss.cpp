// The selection menu.
#include "sim/chss.h"

#include <algorithm>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/sorting.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sim/chasl.h"
#include "sim/choice_chars.h"
#include "sim/choose_variables.h"
#include "sim/chssl.h"
#include "sim/selection_print.h"
#include "sys/prompts.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"

namespace hv {

namespace {

// The order matters as well as the set: a letter's position here picks its wording in kItems
// below, so the two must change together.
constexpr std::string_view kLegal = "amn1fsLw";
constexpr std::int32_t kMenuLine = 79;
constexpr std::int32_t kAllowed = 20;

std::size_t at(std::int32_t k) { return static_cast<std::size_t>(k - 1); }

void stop(std::string& errmes, std::string_view text, std::int32_t cls) {
  tf_set_message(errmes, text);
  error_stop("CHSS", errmes, cls);
}

}  // namespace

// Each pass of the loop gets a letter, fills `newsel` by it and counts the result. "a", "m" and
// "n" fill the selection directly; "1", "f", "s" and "L" let a dialogue mark characters in `sset`,
// from which the list is built afterwards. A pass without an acceptable selection goes back to the
// top, so the code after the loop deals only with an accepted one.
void chss(std::string_view olddes, std::string_view newdes, std::string_view globan, const ChoiceModel& model,
          std::string_view name1, const component_selection& oldsel, component_selection& newsel,
          std::int32_t& totalc, std::int32_t llinew, std::span<char> bset, std::span<char> sset, ChoiceOrder& order,
          std::string& errmes) {
  CallName cn("CHSS");
  for (char c : globan) {
    if (kLegal.find(c) == std::string_view::npos) stop(errmes, "E--UNEXPECTED CHOICE IN GLOBANSCHOICE", user_err_id);
  }
  const bool single = globan.size() == 1;
  // A single letter brings no menu and, unless it is "1", "f" or "s", no heading or closing total
  // either: "a" alone prints neither, "f" alone prints both.
  const bool title = !single || globan.find_first_of("1fs") != std::string_view::npos;
  const bool lists = globan.find('L') != std::string_view::npos;
  const bool none_ok = globan.find('n') != std::string_view::npos;
  // A single letter is the choice, asked for nothing; "w" alone would list
  // the candidates again and again.
  if (single && globan == "w") stop(errmes, "E-Single choice cannot end the menu", prog_err_id);
  // A single "a" or "m" that gives nothing would repeat without asking.
  const bool unasked = single && (globan == "a" || globan == "m");
  const std::string od(tf_trim(olddes)), nd(tf_trim(newdes));
  const std::int32_t nvar = model.vars.numvc;
  const std::span<const std::int32_t> vectle = model.vectle;
  const std::span<const std::string> var = model.vars.vcnam;
  const std::int32_t mmlist = newsel.mmlist();
  const auto dbset = static_cast<std::int32_t>(bset.size()), dsset = static_cast<std::int32_t>(sset.size());
  bool rec = false;
  char choice = ' ';

  for (;;) {
    // Done on each pass, so that variables noted during a rejected attempt do not stay in the
    // order.
    if (order.remord) order.nvch = 0;
    if (title) {
      hv_to_out('t', 0, "\\\\n   CHOICE OF WHICH ", od, " VARIABLES YOU WANT\\\\n                TO BE ", nd, ".");
    }
    choice = single ? globan[0] : ' ';
    if (!single) {
      bool full = false;
      hvfprt(full, errmes);
      hv_to_out('t', 0, " Make ONE of the following choices:");
      if (full) {
        auto line = [&](char c) {
          switch (c) {
            case 'L':
              hv_to_out('t', 0, "  L     LISTS of variables, all or some of whose\\\\n         components are to be ", nd, ".");
              break;
            case 'a':
              hv_to_out('t', 0, "  a     ALL components of ALL\\\\b ", od, " \\\\n         variables to be ", nd, ".");
              break;
            case 'm':
              hv_to_out('t', 0, "  m     All ", od, " MACRO\\\\n           variables to be ", nd, ".");
              break;
            case 'n':
              hv_to_out('t', 0, "  n     NO ", od, "\\\\n           variables to be ", nd, ".");
              break;
            case '1':
              hv_to_out('t', 0, "  1     All components of ONE\\\\b ", od, " \\\\n         variable to be ", nd, ".");
              break;
            case 'f':
              hv_to_out('t', 0, "  f     All components of a FEW\\\\b ", od, " \\\\n         variables to be ", nd, ".");
              break;
            case 's':
              hv_to_out('t', 0, "  s     SOME components of SOME\\\\b ", od, " \\\\n         variables to be ", nd, ".");
              break;
            case 'w':
              hv_to_out('t', 0, "  w     WHICH are the ", od, " variables.");
              break;
          }
        };
        if (lists) line('L');
        for (char c : globan) {
          if (c != 'L') line(c);
        }
        hv_to_out('t', 0, lists ? " Enter your choice now. ('L' is the default.)" : " Enter your choice now.");
      } else {
        std::string brief = " ";
        if (lists) brief += " L(ists - the default)";
        for (char c : globan) {
          static constexpr std::string_view kItems[] = {"A(ll)", "M(acros)", "N(one)", "1(one)",
                                                        "F(ew)", "S(ome)",   "",       "W(hich)"};
          // The lookup finds every letter, since `globan` was checked on entry. "n" is at position
          // 2 and gives "N(one)"; "L" gives an empty item, because it was already put in front.
          const std::string_view item = kItems[kLegal.find(c)];
          if (!item.empty()) brief += " " + std::string(item);
        }
        // One more than the text: `globan` "anL" makes 36 characters, so 37 must fit both the
        // caller's line and the menu line.
        const auto used = static_cast<std::int32_t>(brief.size()) + 1;
        incpar(used, llinew, "LLINEW in CHSS", errmes);
        incpar(used, kMenuLine, "LLTMPL in CHSS", errmes);
        hv_to_out('t', 0, brief);
      }
      std::string allowed(globan);
      // A blank is allowed just when lists are offered, because it is read as "L" below.
      if (lists) allowed += ' ';
      tstlei(static_cast<std::int32_t>(allowed.size()), kAllowed, "E 1 133", errmes);
      std::string answer(1, ' ');
      ansck(answer, allowed, errmes);
      choice = answer[0] == ' ' ? 'L' : answer[0];
    }

    bool again = false;
    if (choice == 'w') {
      whichc(0, nvar, var, vectle, oldsel.numcom, oldsel.mmlist(), oldsel.totlis, oldsel.list, od, llinew, errmes);
      hv_to_out('t', 0, "\\\\n You will now be asked again to choose the\\\\n      ", nd, " variables.");
      continue;
    }
    if (choice == 'a') {
      eqptr(nvar, oldsel.numcom, mmlist, oldsel.totlis, oldsel.list, newsel.numcom, newsel.totlis, newsel.list,
            errmes);
    } else if (choice == 'n') {
      zroptr(nvar, newsel.numcom, newsel.totlis, errmes);
    } else if (choice == 'm') {
      std::int32_t navmac = 0;
      mcptr(nvar, vectle, oldsel.numcom, newsel.numcom, newsel.totlis, navmac, errmes);
      if (navmac == 0) {
        hv_to_out('t', 0, "\\\\n  None of the ", od, " variables are macros.");
        again = true;
      }
    } else {
      // n counts the components of all the variables, candidates or not; both character arrays use
      // one position for each.
      std::int32_t n = 0;
      inttot(nvar, nvar, vectle, n, errmes);
      ssltc('y', 'n', oldsel.numcom, oldsel.list, vectle, n, nvar, oldsel.mmlist(), dbset, 1, bset, errmes);
      std::fill_n(sset.begin(), n, 'n');
      std::fill_n(newsel.numcom.begin(), nvar, 0);
      // The list room is borrowed for offsets while a dialogue runs, so it must hold nvar entries
      // even if fewer components are chosen. This is checked before they are written.
      incpar(nvar, mmlist, name1, errmes);
      std::span<std::int32_t> newlis(newsel.list);
      if (nvar > 0) newlis[0] = 0;
      // Each offset is the number of components before the variable: sizes 3, 1, 2 give 0, 3, 4,
      // so component 2 of variable 3 is at position 6.
      for (std::int32_t i = 2; i <= nvar; ++i) newlis[at(i)] = newlis[at(i - 1)] + vectle[at(i - 1)];
      bool done = false;
      if (choice == 'L') {
        bool quit = false;
        std::int32_t nchosn = 0;
        // chssl sets up marks, counts and offsets again for itself. It takes first positions,
        // hence 1, whereas the ChoiceLists below take the number of characters to skip, hence 0.
        chssl(model, oldsel, bset, 1, od, nd, quit, nchosn, newsel, name1, sset, 1, llinew, order, errmes);
        done = !quit;
      } else {
        const ChoiceLists cl{nvar,  vectle,        var,   newlis.first(static_cast<std::size_t>(nvar)),
                             od,    nd,            dbset, 0,
                             bset,  dsset,         0,     sset,
                             oldsel.numcom, newsel.numcom};
        if (choice == 's') {
          const ComponentRoom room{mmlist, name1, nvar, newlis};
          chsome(cl, oldsel.mmlist(), oldsel.totlis, oldsel.list, llinew, room, done, errmes);
        } else {
          chfew(cl, choice == '1' ? 1 : 0, order, llinew, done, errmes);
        }
      }
      if (!done) {
        again = true;
      } else {
        // The marks in `sset` decide: the list built from them replaces the offsets, which are no
        // longer needed. After "L" this repeats chssl's own conversion from the same marks.
        ssctl('y', dsset, 1, sset, nvar, vectle, nvar, 0, newsel.numcom, mmlist, name1, 0, newsel.list,
              newsel.totlis, errmes);
      }
    }
    if (again) {
      hv_to_out('t', 0, "\\\\n Please make your choice again.");
      hvrec(rec, errmes);
      if (!rec) error_stop("CHSS", errmes, inp_non_recov_err_id);
      if (unasked) stop(errmes, "E-Single choice cannot end the menu", prog_err_id);
      continue;
    }
    inttot(nvar, nvar, newsel.numcom, totalc, errmes);
    if (title) {
      hv_to_out('t', 0, "\\\\n  Total number (of components) chosen to\\\\n   be ", nd, " is ", std::to_string(totalc),
                ".");
    }
    // Offering "n" makes an empty result acceptable from every choice, not from "n" alone: with
    // `globan` "fn", an "f" that ends with 0 components also leaves the loop.
    if (none_ok || totalc > 0) break;
    hv_to_out('t', 0, "This is not a valid choice since there must be at least one.");
    hv_to_out('t', 0, "   Please choose again. ");
    // `oldsel` does not change, so a single "a" on an empty selection would give 0 on every pass.
    if (unasked) stop(errmes, "E-Single choice cannot end the menu", prog_err_id);
  }
  hv_to_out('t', 0, "");
  // The dialogues of "1", "f" and "L" kept the order of the answers.
  if (!order.remord || choice == '1' || choice == 'f' || choice == 'L') return;
  order.nvch = 0;
  if (choice == 'n') return;
  // The choices left here, "a", "m" and "s", get the order of the model: counts 2, 0, 1 give
  // `vord` 1, 3 and `nvch` 2. The room is tested before each write.
  for (std::int32_t i = 1; i <= nvar; ++i) {
    if (newsel.numcom[at(i)] <= 0) continue;
    if (order.nvch >= order.dvord) stop(errmes, "E-DVORD is too small", prog_err_id);
    order.vord[static_cast<std::size_t>(order.nvch++)] = i;
  }
}

}  // namespace hv
