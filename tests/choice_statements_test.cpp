// The choice statements of a Command file as the simulation set-up reads
// them: the cumulatively-retained endogenous components among the
// endogenous ones, the XAC-retained components among all, and one subtotal.
// The transcripts and the selections read back are compared with golden
// files; the stops with their texts and exit statuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cmf/cmchss.h"
#include "cmf/cmf_test_support.h"
#include "core/output.h"
#include "model/render_test_support.h"
#include "sim/choice_test_support.h"
#include "sim/selection_print.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"

namespace hv {
namespace {

using ::testing::HasSubstr;

namespace fs = std::filesystem;

// Each test turns a few statements into a stored Command file, plays the set-up's choices on a
// fixture model through ChoiceDriver, and checks what gets printed. Files that are accepted run in
// the test process, and their terminal text is compared with a golden file. Files that must stop
// the run are played in a child, whose captured output is searched for the expected texts. The
// driver's constructor has to come first, because it stores the statements and installs the model
// that the choices work on.
fs::path golden(const std::string& name) { return fs::path(HV_SOURCE_DIR) / "tests" / "golden" / "choice" / name; }

// Plays the two choices of the set-up and a subtotal on the fixture model
// with `lines` as the Command file.
class ChoiceDriver {
 public:
  // The statements are stored and the model installed first; its component counts, variables and
  // sets then go into cm_, which every later choice passes to cmchss.
  explicit ChoiceDriver(const std::vector<std::string>& lines) {
    cmftest::store_lines(lines);
    std::string e(70, ' ');
    hvscmf(true, e);
    model_.install();
    cm_.vectle = model_.vectle;
    cm_.vars = model_.vars();
    cm_.sets = model_.sets();
    cm_.stvaav = cm_.ssinav = cm_.levok = true;
    ncol_ = 0;
    // The sum of the component counts gives one column per component over the whole model: counts
    // of 6 and 2 would give 8.
    for (std::int32_t n : model_.vectle) ncol_ += n;
    // Giving each variable its full component count makes all_ the old set for choices among
    // "all", as model_.endo is for choices among the endogenous.
    all_ = component_selection(model_.nvar(), 50);
    all_.numcom = model_.vectle;
  }

  // One choice and the selection it gives, listed.
  void choose(const char* olddes, const char* newdes, char deflt, const component_selection& old) {
    // The selection is built afresh on each call, so one choice cannot leak into the next; of the
    // outputs, only sbtdes_ outlives the call for a test to read.
    component_selection chosen(model_.nvar(), 50);
    // Both strings hold one character per component, so their length must follow ncol_ and not the
    // number of variables.
    std::string bset(static_cast<std::size_t>(ncol_), ' '), sset(bset);
    std::vector<std::int32_t> comps(40, 0);
    std::int32_t totalc = -1;
    std::string e(70, ' ');
    cmchss(olddes, newdes, deflt, cm_, "MMLIST", old, model_.endo, chosen, totalc, 80, bset, sset, "MMCOMP", comps,
           sbtdes_, e);
    whichc(0, model_.nvar(), model_.vcnam, model_.vectle, chosen.numcom, chosen.mmlist(), chosen.totlis, chosen.list, newdes, 80,
           e);
  }

  // Steps 8 and 10 of the set-up, then the first subtotal.
  void play() {
    // Four backslashes in the source leave two in the string, so hv_to_out receives backslashes
    // and an n as text, not a newline character.
    hv_to_out('t', 0, "\\\\n CUMULATIVELY-RETAINED ENDOGENOUS\\\\n --------------------------------\\\\n");
    // The letters 'a', 'd' and 'n' let each choice go on when its statement is absent, which the
    // empty "defaults.txt" case relies on. With '?' the same absence stops the run, as
    // RequiredStatementMissing checks.
    choose("endogenous", "cumulatively-retained endogenous", 'a', model_.endo);
    // The old set is all_ here, so components that are not endogenous can be chosen too; the
    // choice above refuses them.
    choose("all", "XAC-retained", 'd', all_);
    choose("all", "subtotal", 'n', all_);
  }

  // The width of 20 matches the longest subtotal description accepted, and a shorter one comes
  // back padded with blanks. It is public so that a test can read it after play.
  std::string sbtdes_ = std::string(20, ' ');

 private:
  choicetest::Model model_;
  ChoiceModel cm_;
  std::int32_t ncol_ = 0;
  component_selection all_;
};

// The driver is built before the capture starts, so the transcript holds only what play prints.
std::string transcript(const std::vector<std::string>& lines) {
  ChoiceDriver d(lines);
  return cmftest::terminal_of([&] { d.play(); });
}

TEST(ChoiceStatements, Transcripts) {
  struct Case {
    const char* golden;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"defaults.txt", {}},
      {"all.txt", {"cumulatively-retained endogenous %all ;"}},
      {"none.txt", {"cumulatively-retained endogenous %NONE ;", "XAC-retained %none ;"}},
      {"macro.txt", {"cumulatively-retained endogenous %macro ;", "XAC-retained %Scalar ;"}},
      {"sets.txt", {"cumulatively-retained endogenous (REG) ;", "XAC-retained ( REG, COM ) ;"}},
      {"arguments.txt",
       {"cumulatively-retained endogenous x(\"c2\",REG2) z(REG2, COMA) ;", "XAC-retained x(COM,REG) y(TFWD) ;"}},
      {"numbers.txt", {"cumulatively-retained endogenous x 1-3 5 y ;"}},
      {"two_statements.txt",
       {"cumulatively-retained endogenous x 2 4 ;", "cumulatively-retained endogenous w (COM,REG) ;"}},
      {"subtotal.txt", {"subtotal x y = Effect of x and y ;", "subtotal s = second one ;"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    rendertest::check_golden(golden(c.golden), transcript(c.lines));
  }
}

TEST(ChoiceStatements, SubtotalDescription) {
  ChoiceDriver d({"subtotal x 1-2 z = Effect of x and y ;"});
  cmftest::terminal_of([&] { d.play(); });
  // "Effect of x and y" has 17 characters, so three blanks fill the field of 20.
  EXPECT_EQ(d.sbtdes_, "Effect of x and y   ");
}

TEST(ChoiceStatements, Stops) {
  struct Case {
    const char* tag;
    std::vector<std::string> lines;
    int status;
    std::vector<const char*> texts;
  };
  // The fixture's x has 6 components, so 7 is just past the end. In "allx", %all has already taken
  // those of x, and naming x again repeats them. The description in "toolong" has 32 characters
  // against the limit of 20.
  const std::vector<Case> cases = {
      {"foo", {"cumulatively-retained endogenous x %foo ;"}, 1, {" Unknown % command '%foo',.", "E-Unknown % command"}},
      {"allx",
       {"cumulatively-retained endogenous %all x ;"},
       1,
       {" Some components of 'x' have been specified more than once.", "E-NOTNEW > 0 after CHAI1V called."}},
      {"beyond",
       {"cumulatively-retained endogenous x 7 ;"},
       1,
       {"cumulatively-retained endogenous x 7 ;\n", "Command file statement number 1",
        " Component number 7 chosen is out of range.", " Variable 'x' only has 6 components.",
        " (No change made to components of 'x'.)"}},
      {"badlist",
       {"cumulatively-retained endogenous x 3 - ;"},
       1,
       {" ;\n ?\n  Expecting an integer.", "E- can not find components."}},
      {"unknown",
       {"XAC-retained v ;"},
       1,
       {" 'v' is not one of the variables (linear or levels).", "E-Unknown variable"}},
      {"toolong",
       {"subtotal x = A description longer than twenty ;"},
       1,
       {" Subtotal description is too long.\n   (Subtotal descriptions cannot exceed 20 characters.)",
        "E-Subtotal too long"}},
      {"element text",
       {"cumulatively-retained endogenous x(COM,REG) ;"},
       1,
       {"x(\"c3\",\"r2\") [this is component number 6] is not endogenous\n   and so it cannot be chosen to be "
        "cumulatively-retained endogenous."}},
      {"pool",
       {"cumulatively-retained endogenous m ;"},
       1,
       {" No components of 'm' are endogenous.", " Hence none can be chosen to be cumulatively-retained endogenous."}},
      {"nosets",
       {"cumulatively-retained endogenous (COM,COM) ;"},
       1,
       {" There are no variables of the form\n  '(COM,COM)'", "E-None chosen from set specification"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // Building the driver inside the block keeps its stored statements and the stop itself in the
    // child, so the loop can go on to the next case.
    HV_EXPECT_EXIT_CAPTURED(
        {
          ChoiceDriver d(c.lines);
          d.play();
        },
        c.status, c.tag);
    // The tag links a child to its captured output, so the same one must be given here and to the
    // macro above.
    const std::string out = testing_child::read_captured(c.tag).out;
    // Each text is looked for on its own, so neither their order nor the output between them is
    // checked.
    for (const char* t : c.texts) EXPECT_THAT(out, HasSubstr(t));
  }
}

// This calls choose directly because play fixes its own default letters. The model is private to
// the driver, so the test supplies an old selection of its own.
TEST(ChoiceStatements, RequiredStatementMissing) {
  HV_EXPECT_EXIT_CAPTURED(
      {
        ChoiceDriver d({});
        component_selection old(7, 50);
        d.choose("endogenous", "cumulatively-retained endogenous", '?', old);
      },
      1, "required");
  const std::string out = testing_child::read_captured("required").out;
  EXPECT_THAT(out, HasSubstr(" The cumulatively-retained endogenous variables have not been specified."));
  EXPECT_THAT(out, HasSubstr("E-set not specified"));
}

TEST(ChoiceStatements, RecoveryStopsOnUserFaults) {
  // In recovery mode the callee reports and returns; the statement reader
  // still stops as for a fault in the user's statement.
  HV_EXPECT_EXIT_CAPTURED(
      {
        ChoiceDriver d({"cumulatively-retained endogenous x(COM,OTHER) ;"});
        std::string e(70, ' ');
        hvsrec(true, e);
        d.play();
      },
      1, "clcmpa");
  EXPECT_THAT(testing_child::read_captured("clcmpa").out, HasSubstr("E-CLCMPA error"));
  HV_EXPECT_EXIT_CAPTURED(
      {
        ChoiceDriver d({"cumulatively-retained endogenous x 9 ;"});
        std::string e(70, ' ');
        hvsrec(true, e);
        d.play();
      },
      1, "chai1v");
  // Component 9 is out of range for x just as 7 is in the "beyond" case, but with recovery on the
  // stop expected is the one naming CHAI1V.
  EXPECT_THAT(testing_child::read_captured("chai1v").out, HasSubstr("E-CHAI1V error"));
}

}  // namespace
}  // namespace hv
