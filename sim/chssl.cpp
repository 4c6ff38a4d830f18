// The lists dialogue, its listing of the chosen components and its help.
#include "sim/chssl.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/sorting.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "sim/chasl.h"
#include "sim/choice_chars.h"
#include "sim/selection_print.h"
#include "sys/prompts.h"
#include "sys/switch_getters.h"

namespace hv {

namespace {

constexpr std::int32_t kMaxLine = 200;
constexpr std::int32_t kMaxArgs = 7;
constexpr std::int32_t kListWidth = 79;
constexpr std::string_view kCommands = "aswfqmc?";

std::size_t at(std::int32_t k) { return static_cast<std::size_t>(k - 1); }

// The command letter of a one-character word, without regard to case; 0
// when it is none.
char command_of(std::string_view word) {
  if (word.size() != 1) return 0;
  const char c = to_lower_ascii(word[0]);
  return kCommands.find(c) != std::string_view::npos ? c : 0;
}

}  // namespace

// Counts come from `scomp` and component numbers from `sset`, and the two must agree: the total
// and the "All" lines rest on the counts alone, and marks are read only for a variable that is
// partly chosen.
void chwch(std::int32_t unit, std::span<const std::string> vnam, std::span<const std::int32_t> ncomp,
           std::span<const std::int32_t> scomp, std::int32_t sksset, std::span<const char> sset,
           std::string_view setdes, char setch, std::int32_t linwid, std::string& errmes) {
  CallName cn("CHWCH");
  const auto nvar = static_cast<std::int32_t>(vnam.size());
  std::int32_t total = 0;
  inttot(nvar, nvar, scomp, total, errmes);
  hv_to_out('u', unit, "\\\\n  TOTAL NUMBER OF ", std::string(tf_trim(setdes)), " VARIABLES (SO FAR) IS ",
            std::to_string(total), ".\\\\n    THEY ARE AS FOLLOWS:\\\\n");
  std::int32_t offset = sksset;
  for (std::int32_t i = 1; i <= nvar; ++i) {
    const std::int32_t n = scomp[at(i)], size = ncomp[at(i)];
    // The base is taken before the offset moves on, and the offset moves on before a variable with
    // nothing chosen is skipped; otherwise later variables would read the wrong marks. With
    // `sksset` 2 and sizes 8, 2, 3 the bases are 2, 10, 12.
    const std::int32_t base = offset;
    offset += size;
    if (n == 0) continue;
    tstlei(0, n, "E 1 110", errmes);
    tstlei(n, size, "E 1 120", errmes);
    const std::string name(tf_trim(vnam[at(i)]));
    if (n == size) {
      hv_to_out('u', unit, " All ", std::to_string(n), " components of '", name, "'");
      continue;
    }
    hv_to_out('u', unit, " Just ", std::to_string(n), " of the ", std::to_string(size), " components of '", name,
              "' -- namely components:");
    std::string line(static_cast<std::size_t>(kMaxLine), ' ');
    // These carry the state of the listing from one hvlstc call to the next, so they start afresh
    // for each variable. There is one call per marked component and a last one with false to close
    // the listing: marks at 1, 2, 3 and 5 come out as "1-3, 5".
    bool islast = false;
    std::int32_t last = 0, rngst = 0, curend = 0;
    for (std::int32_t k = 1; k <= size; ++k) {
      if (sset[at(base + k)] == setch) hvlstc(unit, linwid, line, true, k, islast, last, rngst, curend, errmes);
    }
    hvlstc(unit, linwid, line, false, 0, islast, last, rngst, curend, errmes);
  }
}

// Takes the words one at a time and prints a block for each; only when there was no word at all
// does it go on to the table of commands.
void chhlp(std::string_view line, std::int32_t startp, std::string_view bname, std::string_view sname,
           std::string& errmes) {
  CallName cn("CHHLP");
  const std::string b(tf_trim(bname)), s(tf_trim(sname));
  const auto len = static_cast<std::int32_t>(line.size());
  std::int32_t pos = startp;
  bool any = false;
  for (;;) {
    bool found = false;
    std::int32_t ts = 0, te = 0;
    // After a word that reaches the end of the line, `pos` is len + 1. The search is then skipped
    // and `found` stays false, which ends the loop.
    if (pos <= len) hvgnwl(line, pos, found, ts, te, errmes);
    if (!found) break;
    // Set by every word, even an unknown one or "?", so each of these keeps the table of commands
    // from being printed.
    any = true;
    pos = te + 1;
    const std::string word(line.substr(at(ts), static_cast<std::size_t>(te - ts + 1)));
    switch (command_of(word)) {
      case 'a':
        hv_to_out('t', 0, "\\\\n TO CHOOSE ALL ", b,
                  " COMPONENTS OF A VARIABLE\\\\n\\\\n Command:  a <list>     (for 'choosing ALL components')");
        hv_to_out('t', 0, "\\\\n  <list>  is the variables which are to have all components selected.");
        break;
      case 's':
        hv_to_out('t', 0, "\\\\n TO CHOOSE SOME ", b,
                  " COMPONENTS OF A VARIABLE\\\\n\\\\n Command:  s <list>     (for 'choosing SOME components')");
        hv_to_out('t', 0, "\\\\n  <list>  is the variables which are to have some components selected.");
        break;
      case 'm':
        hv_to_out('t', 0, "\\\\n TO CHOOSE ALL ", b, " MACRO VARIABLES\\\\n\\\\n Command:  m   (for 'MACRO')");
        hv_to_out('t', 0, "\\\\n [Here, MACRO just means variables with exactly 1 component.]");
        break;
      case 'w':
        hv_to_out('t', 0, "\\\\n TO BE REMINDED OF WHICH COMPONENTS OF");
        hv_to_out('t', 0, " THE VARIABLES ARE ", b, "\\\\n\\\\n Command:  w     (for 'WHICH')");
        break;
      case 'c':
        hv_to_out('t', 0, "\\\\n TO BE REMINDED OF WHICH COMPONENTS OF THE VARIABLES");
        hv_to_out('t', 0, " HAVE ALREADY BEEN CHOSEN AS ", s, "\\\\n\\\\n Command:  c     (for 'CHOSEN?')");
        break;
      case 'f':
        hv_to_out('t', 0, "\\\\n TO FINISH SELECTING A SET OF VARIABLES\\\\n\\\\n Command:  f     (for 'FINISH')");
        break;
      case 'q':
        hv_to_out('t', 0, "\\\\n TO QUIT THIS ATTEMPT AT CHOOSING A SET OF VARIABLES\\\\n\\\\n Command  q     (for 'QUIT')");
        hv_to_out('t', 0,
                  "\\\\n (Note that if you quit you will lose any changes you have made,\\\\n and will be able to start "
                  "choosing a set of variables again.)");
        break;
      case '?':
        break;
      default:
        hv_to_out('t', 0, "\\\\n There is no command called '", word, "'.");
    }
  }
  if (any) return;
  hv_to_out('t', 0, "\\\\nThe commands are:\\\\nCOMMAND          MEANING");
  hv_to_out('t', 0, "a <list>         All  ", b, " components of                 the variables in the list.");
  hv_to_out('t', 0, "s <list>         Some ", b, " components of                 the variables in the list.");
  hv_to_out('t', 0, "m                Choose all ", b, " MACRO variables.");
  hv_to_out('t', 0, "w                Which are the ", b, " variables?");
  hv_to_out('t', 0, "c                Which are the ", s, " variables (so far)?");
  hv_to_out('t', 0, "f                Finish.");
  hv_to_out('t', 0, "q                Quit. (Give up this attempt\\\\n                 to choose a set of variables.)");
  hv_to_out('t', 0, "?                Help.\\\\n? <list>         Detailed help for the specified commands.");
}

// Prepares marks, counts and offsets, runs commands until "f" or "q", and then turns the marks in
// `sset` into the list of `small`. During the loop the choice lives in `sset` and `small.numcom`,
// which "a", "s" and "m" reach through `cl` and "c" reads back. "q" passes through the same
// ending, so `small` is filled then too and the caller must go by `quit`.
void chssl(const ChoiceModel& model, const component_selection& big, std::span<char> bset, std::int32_t stbset,
           std::string_view bname, std::string_view sname, bool& quit, std::int32_t& nchosn,
           component_selection& small, std::string_view dslnam, std::span<char> sset, std::int32_t stsset,
           std::int32_t mmline, ChoiceOrder& order, std::string& errmes) {
  CallName cn("CHSSL");
  const std::int32_t nvar = model.vars.numvc;
  const std::span<const std::int32_t> ncomp = model.vectle;
  if (order.remord) order.nvch = 0;
  if (model.stvaav) tstlei(nvar, static_cast<std::int32_t>(model.vars.vcnind.size()), "E 1 95", errmes);
  bool rec = false;
  hvrec(rec, errmes);
  if (mmline > kMaxLine) {
    tf_set_message(errmes, "E-Variable LINE not long enough");
    error_stop("CHSSL", errmes, prog_err_id);
    return;
  }
  std::int32_t n = 0;
  inttot(nvar, nvar, ncomp, n, errmes);
  const std::int32_t dslist = small.mmlist();
  // The first nvar entries of the list room are about to become offsets into the character arrays,
  // so this test has to come before them. Sizes 2, 2, 1 give offsets 0, 2, 4.
  incpar(nvar, dslist, dslnam, errmes);
  std::span<std::int32_t> slist(small.list);
  if (nvar > 0) slist[0] = 0;
  for (std::int32_t i = 2; i <= nvar; ++i) slist[at(i)] = slist[at(i - 1)] + ncomp[at(i - 1)];
  const auto dbset = static_cast<std::int32_t>(bset.size()), dsset = static_cast<std::int32_t>(sset.size());
  ssltc('y', 'n', big.numcom, big.list, ncomp, n, nvar, big.mmlist(), dbset, stbset, bset, errmes);
  quit = false;
  // The last position to be used must exist before the fill below: with `stsset` 4 and n 6 it is
  // 9.
  tstlei(stsset + n - 1, dsset, "E 1 110", errmes);
  std::fill_n(sset.begin() + (stsset - 1), n, 'n');
  std::fill_n(small.numcom.begin(), nvar, 0);

  // ChoiceLists takes the number of characters to skip, not a first position, hence the two
  // subtractions: `stbset` 1 skips 0.
  const ChoiceLists cl{nvar,    ncomp, model.vars.vcnam, slist.first(static_cast<std::size_t>(nvar)),
                       bname,   sname, dbset,            stbset - 1,
                       bset,    dsset, stsset - 1,       sset,
                       big.numcom, small.numcom};
  // nvar is the part of the room already taken by offsets, which typed numbers must not overwrite
  // while the loop runs.
  const ComponentRoom room{dslist, dslnam, nvar, slist};
  std::array<std::int32_t, kMaxArgs> arg{};
  for (;;) {
    hv_to_out('t', 0, "\\\\n > Next command (or ? for help)");
    std::string line(static_cast<std::size_t>(mmline), ' ');
    hvincs(line, errmes);
    // A command without a list must be the whole line: "M" is taken here, while "m x" passes on to
    // the word tests and is reported as unexpected.
    const std::string whole = lower_ascii(tf_trim(line));
    if (whole == "m") {
      std::int32_t nfound = 0;
      chsvs(cl, model.sets.stnam, model.vars, mmline, 0, arg, nfound, order, true, 'y', errmes);
      continue;
    }
    if (whole == "w") {
      whichc(0, nvar, model.vars.vcnam, ncomp, big.numcom, big.mmlist(), big.totlis, big.list, bname, kListWidth,
             errmes);
      continue;
    }
    if (whole == "c") {
      chwch(0, model.vars.vcnam.first(static_cast<std::size_t>(nvar)), ncomp, small.numcom, stsset - 1, sset, sname,
            'y', kListWidth, errmes);
      continue;
    }
    if (whole == "f") break;
    if (whole == "q") {
      // Confirmation is asked only where input errors can be recovered; otherwise "q" takes effect
      // at once. After "n" the loop goes on with the marks kept.
      if (rec) {
        hv_to_out('t', 0, "\\\\n Are you sure [y/n] ?   ");
        std::string answer(1, ' ');
        ansck(answer, "yn", errmes);
        if (answer != "y") continue;
      }
      quit = true;
      break;
    }
    bool found = false;
    std::int32_t ts = 0, te = 0;
    hvgnwl(line, 1, found, ts, te, errmes);
    if (!found) continue;
    const std::string word = line.substr(at(ts), static_cast<std::size_t>(te - ts + 1));
    // Only the first character is tested and help starts right behind it, so "?a" works like "?
    // a".
    if (word[0] == '?') {
      chhlp(line, ts + 1, bname, sname, errmes);
      continue;
    }
    const char c = command_of(word);
    if (c == 'a' || c == 's') {
      chasl(cl, line, te + 1, c, 'y', 't', room, true, 'y', mmline, model, kMaxArgs, arg, order, errmes);
      continue;
    }
    hv_to_out('t', 0, "\\\\n This is not one of the expected commands.");
    if (!rec) error_stop("CHSSL", errmes, inp_non_recov_err_id);
    hv_to_out('t', 0, " Do you want a list of the legal commands?   [Y/n]");
    std::string answer(1, ' ');
    ansck(answer, " yn", errmes);
    // A blank counts as yes, so only "n" holds the table back. From position 2 the text "? " has
    // no word left, which makes chhlp print the whole table.
    if (answer != "n") chhlp("? ", 2, bname, sname, errmes);
  }
  // From here `small.list` holds the chosen components instead of offsets, so `cl` and `room` must
  // not be used any more.
  ssctl('y', dsset, stsset, sset, nvar, ncomp, nvar, 0, small.numcom, dslist, dslnam, 0, small.list, small.totlis,
        errmes);
  inttot(nvar, nvar, small.numcom, nchosn, errmes);
}

}  // namespace hv
