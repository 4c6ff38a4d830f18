// The selection menu as the simulation set-up plays it without a Command
// file: the cumulatively-retained endogenous components among the
// endogenous ones (asked again while nothing is chosen), then the
// XAC-retained among all, both offering "am1fsLw". Answers come from a
// Stored-input file; the transcripts, the selections, totals and orders
// returned are compared with golden files, and the stops of a run without
// input recovery are checked with their texts and statuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cmf/cmf_test_support.h"
#include "core/output.h"
#include "model/render_test_support.h"
#include "sim/choice_test_support.h"
#include "sim/chss.h"
#include "sim/selection_print.h"
#include "sys/fileio.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"
#include "sys/terminal.h"

namespace hv {
namespace {

using ::testing::HasSubstr;

namespace fs = std::filesystem;

constexpr std::int32_t kStiUnit = 81;

fs::path golden(const std::string& name) {
  return fs::path(HV_SOURCE_DIR) / "tests" / "golden" / "choice_dialogue" / name;
}

// Both calls of the set-up on the fixture model, with `answers` as the
// Stored-input file.
class Dialogue {
 public:
  Dialogue(const std::string& tag, const std::string& answers, bool recovery, bool full) {
    cmftest::fresh_run();
    std::string e(70, ' ');
    hvsrec(recovery, e);
    hvsfpr(full, e);
    std::int32_t i = 0;
    std::string ch(1, ' ');
    hvstil("b", "n", ch, i, i, i, e);
    const fs::path dir = fs::path(HV_BINARY_DIR) / "test-choice-dialogue";
    fs::create_directories(dir);
    const fs::path sti = dir / (tag + ".sti");
    std::ofstream(sti, std::ios::binary) << answers;
    fio::OpenSpec spec;
    spec.unit = kStiUnit;
    spec.name = sti.string();
    if (fio::open(spec) != 0) std::abort();
    hvssti("u", kStiUnit, e);
    model_.install();
    cm_.vectle = model_.vectle;
    cm_.vars = model_.vars();
    cm_.sets = model_.sets();
    cm_.stvaav = cm_.ssinav = true;
    for (std::int32_t n : model_.vectle) ncol_ += n;
    all_ = component_selection(model_.nvar(), 50);
    all_.numcom = model_.vectle;
  }
  ~Dialogue() { fio::close(kStiUnit, fio::Disposal::keep); }

  // One call, then what it returned.
  void choose(const char* olddes, const char* newdes, const component_selection& old, bool again_if_empty,
              const char* globan = "am1fsLw") {
    component_selection chosen(model_.nvar(), 50);
    std::string bset(static_cast<std::size_t>(ncol_), ' '), sset(bset);
    std::vector<std::int32_t> vord(10, 0);
    ChoiceOrder order{true, 10, vord, 0};
    std::int32_t totalc = -1;
    std::string e(70, ' ');
    for (;;) {
      chss(olddes, newdes, globan, cm_, "MMCOMP", old, chosen, totalc, 80, bset, sset, order, e);
      if (!again_if_empty || totalc > 0) break;
      hv_to_out('t', 0, "\\\\n At least one component must be cumulatively-retained endogenous.");
      hv_to_out('t', 0, " Please respond again.");
    }
    std::string shown = "==== returned: total " + std::to_string(totalc) + ", list entries " +
                        std::to_string(chosen.totlis) + ", order";
    for (std::int32_t k = 0; k < order.nvch; ++k) shown += " " + std::to_string(vord[static_cast<std::size_t>(k)]);
    hv_to_out('t', 0, shown);
    whichc(0, model_.nvar(), model_.vcnam, model_.vectle, chosen.numcom, chosen.mmlist(), chosen.totlis, chosen.list,
           newdes, 80, e);
  }

  // Steps 8 and 10 of the set-up.
  void play() {
    choose("endogenous", "cumulatively-retained endogenous", model_.endo, true);
    choose("all", "XAC-retained", all_, false);
  }

  choicetest::Model model_;

 private:
  ChoiceModel cm_;
  std::int32_t ncol_ = 0;
  component_selection all_;
};

std::string lines(const std::vector<std::string>& answers) {
  std::string text;
  for (const std::string& a : answers) text += a + "\n";
  return text;
}

TEST(ChoiceDialogue, Transcripts) {
  struct Case {
    const char* name;
    bool full;
    std::vector<std::string> answers;
  };
  const std::vector<Case> cases = {
      // The full menu, "w", macros, "A" and a lowercase "l" into the lists.
      {"menu_full", true, {"w", "m", "A", "l", "a x(COM,REG) y", "c", "f"}},
      // The brief menu; an empty answer is the lists dialogue. Quitting
      // asks the menu again, finishing with nothing is refused.
      {"lists",
       false,
       {"",    "c",   "?",   "?a", "? a", "?zz", "a (REG,COM)", "a (COM,COM)", "s x", "4", "1 2", "3 5", "c",
        "m",   "M",   "m x", "",   "zz",  "n",   "w",           "q",           "n",   "q", "y",   "L",   "f",
        "L",   "a",   "s w", "2",  "1 x", "a z", "c",           "f",           "L",   "a x(COM,REG) y", "f"}},
      // "1" with a variable without candidates, "f" with a repeated name and
      // again with three names; the second call variable by variable.
      {"few_some",
       false,
       {"1", "m", "f", "2", "y", "y", "f", "3", "w", "x", "y", "s", "a", "s", "3", "1 3", "9", "n", "w", "n", "a",
        "s", "9", "1", "1", "w", "n", "a"}},
      // Sets in parentheses match their own order only, x over (COM,REG)
      // and z over (REG,COM); a variable with its argument list (a blank
      // inside) names x's sixth component, which is not endogenous, and y
      // follows as a whole variable; an element argument names 2 and 5.
      // Among all variables x takes all six.
      {"orders",
       false,
       {"L", "a (COM,REG)", "c", "a (REG,REG)", "q", "y", "L", "a x(COM, REG) y", "c", "a x(\"c2\",REG)", "c", "f",
        "L", "a x(COM, REG) y", "c", "f"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    out = cmftest::terminal_of([&] {
      Dialogue d(c.name, lines(c.answers), true, c.full);
      d.play();
    });
    rendertest::check_golden(golden(std::string(c.name) + ".txt"), out);
  }
}

TEST(ChoiceDialogue, NoMacrosAmongTheCandidates) {
  const std::string out = cmftest::terminal_of([&] {
    Dialogue d("nomacro", lines({"m", "a", "n"}), true, false);
    component_selection old = d.model_.endo;
    old.numcom[3] = 0;  // s is no longer a candidate
    d.choose("endogenous", "cumulatively-retained endogenous", old, true);
  });
  EXPECT_THAT(out, HasSubstr("\n   None of the endogenous variables are macros.\n \n  Please make your choice again.\n"));
  EXPECT_THAT(out, HasSubstr("be cumulatively-retained endogenous is 18."));
}

TEST(ChoiceDialogue, SingleLetterIsTheChoice) {
  // "a" and "m" alone: no title, no menu, nothing read, no total line.
  const struct {
    const char* globan;
    const char* returned;
  } cases[] = {{"a", "==== returned: total 19, list entries 8, order 1 2 3 4 6 7\n"},
               {"m", "==== returned: total 1, list entries 0, order 4\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.globan);
    const std::string out = cmftest::terminal_of([&] {
      Dialogue d(std::string("single_") + c.globan, "", false, true);
      d.choose("endogenous", "cumulatively-retained endogenous", d.model_.endo, false, c.globan);
    });
    EXPECT_THAT(out, HasSubstr(c.returned));
    EXPECT_THAT(out, ::testing::Not(HasSubstr("CHOICE OF WHICH")));
    EXPECT_THAT(out, ::testing::Not(HasSubstr("Make ONE")));
    EXPECT_THAT(out, ::testing::Not(HasSubstr("Total number")));
  }
  // One that gives nothing cannot be asked again: the run stops rather
  // than repeat it.
  HV_EXPECT_EXIT_CAPTURED(
      {
        Dialogue d("single_none", "", true, true);
        component_selection old = d.model_.endo;
        old.numcom[3] = 0;
        d.choose("endogenous", "cumulatively-retained endogenous", old, false, "m");
      },
      4, "single_none");
  const std::string out = testing_child::read_captured("single_none").out;
  EXPECT_THAT(out, HasSubstr("None of the endogenous variables are macros."));
  EXPECT_THAT(out, HasSubstr("E-Single choice cannot end the menu"));
}

TEST(ChoiceDialogue, StopsWithoutRecovery) {
  struct Case {
    const char* tag;
    std::vector<std::string> answers;
    std::vector<const char*> texts;
  };
  const std::vector<Case> cases = {
      {"menu", {"z"}, {"E-Unexpected choice in batch"}},
      {"quit", {"L", "q"}, {" Please make your choice again."}},
      {"command", {"L", "x"}, {" This is not one of the expected commands."}},
      {"few", {"f", "2", "x", "x"}, {" This is a repetition since vector 'x' has"}},
      {"nothing", {"L", "a"}, {" No variables specified. (No change made.)"}},
      {"unknown", {"1", "v"}, {" 'v' is not one of the variables."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    HV_EXPECT_EXIT_CAPTURED(
        {
          Dialogue d(c.tag, lines(c.answers), false, false);
          d.play();
        },
        1, c.tag);
    const std::string out = testing_child::read_captured(c.tag).out;
    for (const char* t : c.texts) EXPECT_THAT(out, HasSubstr(t));
  }
}

}  // namespace
}  // namespace hv
