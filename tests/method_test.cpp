// Program-level tests of the solution-method reader's first half: the
// set-up driver runs it in a folder of its own with the flags of a program
// that simulates (or not), a Command file and the command-line values the
// main program hands over, as its option parser would. One table of cases
// pins every report line and refusal; each case's transcript and the
// settings, units and statement store that the driver dumps are compared
// with tests/golden/method/<case>.txt (HV_UPDATE_GOLDEN=1 writes them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/numtext.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "setup_driver.h"
#include "sys/filetest_support.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using setup_driver::MethodStage;
using setup_driver::RunSetup;
using testing_child::read_captured;
using testing_child::read_file;

// The solution values of the command line, handed over as the program's
// option parser does: the option name before "=" in lower case, the value
// after it.
SolutionCommandLine hand_over(const std::vector<std::string>& words) {
  // Each word sets a "was given" flag next to its value, so an option with nothing after "=" still
  // counts as given: "-msc=" turns multistepcalcsset on with an empty value, which the msc_empty
  // case expects to be refused.
  SolutionCommandLine cl;
  // Message field the number readers take as their last argument. Neither it nor ok is looked at
  // here, so a number that cannot be read raises no failure at this point and shows up, if at all,
  // in the run itself.
  std::string e(70, ' ');
  for (const std::string& w : words) {
    // For "-steps=2,4,6" the "=" is at index 6, so the name is the 5 characters from index 1,
    // "steps", and the value is "2,4,6". "-aa" has no "=": the name is the rest of the word and
    // the value is empty.
    const std::size_t eq = w.find('=');
    // Lowering the case touches the name alone. The value keeps its capitals, which
    // cl_method_capital relies on to hand over "Gragg" as typed.
    const std::string name = lower_ascii(w.substr(1, eq == std::string::npos ? std::string::npos : eq - 1));
    const std::string value = eq == std::string::npos ? "" : w.substr(eq + 1);
    bool ok = false;
    if (name == "si") {
      cl.numsubintset = true;
      hvctip(value, ok, cl.numsubint, e);
    } else if (name == "meth") {
      cl.solutionmethodset = true;
      cl.solutionmethod = tf_fit(value, 6);
    } else if (name == "aa") {
      // The flag is the whole option: text after "=" would be dropped here.
      cl.automaticaccuracyset = true;
    } else if (name == "ap") {
      cl.autaccpercentset = true;
      hvchtr(value, ok, cl.autaccpercent, e);
    } else if (name == "af") {
      cl.autaccfiguresset = true;
      hvctip(value, ok, cl.autaccfigures, e);
    } else if (name == "ac") {
      cl.autacccriterionset = true;
      cl.autacccriterion = tf_fit(value, 10);
    } else if (name == "steps") {
      cl.stepsset = true;
      cl.steps = tf_fit(value, 40);
    } else if (name == "msc") {
      cl.multistepcalcsset = true;
      cl.multistepcalcs = tf_fit(value, 6);
    } else {
      // This records a failure without stopping, so a misspelt option in the table fails its case,
      // but the remaining words are still taken and the run still goes ahead.
      ADD_FAILURE() << "no such option in these tests: " << w;
    }
  }
  return cl;
}

// One row of the table, filled by position, so the order of the fields matters and a new one
// belongs at the end. A row that needs a late field has to spell out the ones before it:
// path_subintervals ends in 0, true, true, true, false, false, {130} just to reach debug, while
// no_sim_untaken stops at 0, false and leaves the rest at their defaults.
struct Case {
  // Must be unique and usable as a file name: it names the test, the run folder, the capture tag
  // and the golden file.
  std::string name;
  std::vector<std::string> cmf;   // lines of the Command file
  std::vector<std::string> words; // command-line options
  // Exit status the run has to end with; the table uses 0 for a run that is accepted and 1 for one
  // that is refused.
  int status = 0;
  bool sim = true;                // the run simulates (and the program does equations)
  // When false, no Command file is written, the driver's cmf setting stays at its default and the
  // lines in cmf are ignored.
  bool with_cmf = true;
  bool eq = true;                 // the program does equations
  bool recovery = false;
  bool newton_flag = false;
  std::vector<int> debug;
};

// The transcript up to the elapsed-time line, with the case folder masked.
std::string stable(std::string out, const fs::path& dir) {
  // The elapsed time differs from run to run, so it cannot be in a golden file. The cut falls just
  // after the newline before that line, which keeps the previous line whole. If the text is on the
  // very first line, rfind gives npos, npos + 1 wraps to 0 and the result is empty.
  const std::size_t at = out.find("Total elapsed time");
  if (at != std::string::npos) out = out.substr(0, out.rfind('\n', at) + 1);
  const std::string d = dir.string() + "/";
  // Searching again from the start after each replacement comes to an end because "<dir>/" does
  // not contain the folder path. The trailing slash in d means a mention of the folder without one
  // is left as it is.
  for (std::size_t p = out.find(d); p != std::string::npos; p = out.find(d)) out.replace(p, d.size(), "<dir>/");
  return out;
}

// Only the exact value "1" switches to writing. The null test has to come first, because building
// a std::string from a null pointer is undefined.
bool updating_golden() {
  const char* u = std::getenv("HV_UPDATE_GOLDEN");
  return u != nullptr && std::string(u) == "1";
}

// Prepares the folder, runs the driver in a child, then joins the transcript and the dumped
// settings into one text for comparison. As a child run replays its case, the steps before the run
// must be repeatable and must not rely on anything left from an earlier pass.
void run_and_compare(const Case& c) {
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-method" / c.name;
  // Clearing the folder matters for the check further down: a solution.txt left from an earlier
  // run would otherwise be taken for the output of a run that stopped before dumping one.
  fs::remove_all(dir);
  fs::create_directories(dir);
  RunSetup s;
  s.report = false;
  s.debug = c.debug;
  if (c.with_cmf) {
    s.cmf = "main.cmf";
    std::string text;
    for (const std::string& l : c.cmf) text += l + "\n";
    filetest::put((dir / s.cmf).string(), text);
  }
  MethodStage m;
  m.args.pgdoeq = c.eq;
  m.args.pgdsim = c.sim;
  m.args.cl = hand_over(c.words);
  m.recovery = c.recovery;
  m.newton_flag = c.newton_flag;
  // The same tag has to go to the capturing macro and to read_captured, which finds this run's
  // output by it.
  const std::string tag = "method-" + c.name;
  // The change of folder is inside the statement so that it happens in the child; the parent keeps
  // its own working folder for the cases that follow.
  HV_EXPECT_EXIT_CAPTURED(
      {
        fs::current_path(dir);
        setup_driver::run_mgondf_first_half(s, m);
      },
      c.status, tag);
  std::string actual = "--- transcript\n" + stable(read_captured(tag).out, dir) + "--- settings\n";
  // A missing dump is written as "(none)", so the golden file of a refused run also pins that it
  // left no settings.
  actual += fs::exists(dir / "solution.txt") ? read_file((dir / "solution.txt").string()) : "(none)\n";
  const fs::path golden = fs::path(HV_SOURCE_DIR) / "tests" / "golden" / "method" / (c.name + ".txt");
  // Writing mode replaces the golden file with whatever the run gave and compares nothing. The
  // exit status has been checked by then, so a wrong status still fails the case.
  if (updating_golden()) {
    std::ofstream(golden, std::ios::binary) << actual;
    return;
  }
  // The assertion leaves the function when the golden file is missing, so a new case fails with
  // the path instead of going on to read a file that is not there.
  ASSERT_TRUE(fs::exists(golden)) << golden;
  EXPECT_EQ(actual, read_file(golden.string()));
}

// Rows often come in pairs that fix a boundary. Accuracy figures of 6 pass and 7 are refused under
// automatic accuracy, yet 9 passes in accuracy_off_untaken, where it is off. Steps 3 4 pass for
// euler but are refused for midpoint. A changed row or a new one needs its golden file written
// again.
const std::vector<Case>& cases() {
  // A static inside the function is built on the first call, so the table is ready even though
  // that call comes during static initialisation.
  static const std::vector<Case> t = {
      // ---- methods and their abbreviations ----
      {"gragg_246", {"method = gragg ;", "steps = 2 4 6 ;"}, {}, 0},
      {"default_method", {"steps = 3 5 ;"}, {}, 0},
      {"method_g_caps", {"method = G ;", "steps = 4 ;"}, {}, 0},
      {"euler_mixed_parity", {"method = eu ;", "steps = 3 4 ;"}, {}, 0},
      {"midpoint_mixed_parity", {"method = mid ;", "steps = 3 4 ;"}, {}, 1},
      {"midpoint_odd", {"METHOD = MIDPOINT ;", "steps = 3 5 7 ;"}, {}, 0},
      {"johansen_steps_untaken",
       {"method = j ;", "steps = 2 4 ;", "subintervals = 3 ;", "newton shock = yes ;"}, {}, 0},
      {"johansen_autacc", {"method = johansen ;", "automatic accuracy = yes ;"}, {}, 1},
      {"path_subintervals", {"method = path ;", "subintervals = 3 ;", "newton shock = yes ;"}, {}, 0, true, true, true,
       false, false, {130}},
      {"newton_defaults", {"method = newt ;", "steps = 5 ;"}, {}, 0},
      {"newton_settings", {"method = newton ;", "steps = 5 ;", "Newton shock = nope ;", "newton steps-per-euler = 0 ;",
                           "newton extra-steps-at-end = 3 ;"}, {}, 0},
      {"newton_shock_yes", {"method = newton ;", "steps = 5 ;", "newton shock = Y ;"}, {}, 0},
      {"newton_shock_bad", {"method = newton ;", "steps = 5 ;", "newton shock = maybe ;"}, {}, 1},
      {"newton_two_calcs", {"method = newton ;", "steps = 5 7 ;"}, {}, 1},
      {"newton_with_nwt", {"method = newton ;", "steps = 5 ;"}, {}, 1, true, true, true, false, true},
      {"newton_negative_steps", {"method = newton ;", "steps = 5 ;", "newton steps-per-euler = -1 ;"}, {}, 1},
      {"corrector_shock_gragg", {"method = gragg ;", "steps = 2 ;", "newton shock = yes ;"}, {}, 1},
      {"corrector_per_euler_gragg", {"steps = 2 ;", "newton steps-per-euler = 2 ;"}, {}, 1},
      {"corrector_extra_euler", {"method = euler ;", "steps = 2 ;", "newton extra-steps-at-end = 1 ;"}, {}, 1},
      {"nwt_switch_gragg", {"steps = 2 ;"}, {}, 0, true, true, true, false, true},
      // ---- method letter from the command line ----
      {"cl_method_euler", {"method = gragg ;", "steps = 3 4 ;"}, {"-meth=euler"}, 0},
      {"cl_method_newton", {"steps = 3 ;"}, {"-meth=newton"}, 0},
      {"cl_method_unknown", {"steps = 3 ;"}, {"-meth=xyz"}, 0},
      {"cl_method_capital", {"steps = 3 ;"}, {"-meth=Gragg"}, 0},
      // ---- step numbers ----
      {"steps_too_many", {"steps = 2 4 6 8 ;"}, {}, 1},
      {"steps_not_integer", {"steps = 2 x4 ;"}, {}, 1},
      {"steps_negative", {"steps = -2 ;"}, {}, 1},
      {"steps_zero", {"steps = 2 0 ;"}, {}, 1},
      {"steps_decreasing", {"steps = 4 2 ;"}, {}, 1},
      {"steps_equal", {"steps = 4 4 ;"}, {}, 1},
      {"steps_parity", {"steps = 2 3 ;"}, {}, 1},
      {"steps_none", {"steps = ;"}, {}, 1},
      {"steps_missing", {"method = euler ;"}, {}, 1},
      {"steps_missing_cl_only", {"method = euler ;"}, {"-steps=2"}, 1},
      {"steps_twice", {"steps = 2 4 ;", "steps = 6 ;"}, {}, 1},
      {"autacc_two_steps", {"automatic accuracy = yes ;", "steps = 2 4 ;"}, {}, 1},
      {"autacc_defaults", {"automatic accuracy = yes ;"}, {}, 0},
      {"cl_steps", {"steps = 2 ;"}, {"-steps=2,4,6", "-msc=1"}, 0},
      {"cl_steps_path", {"method = path ;"}, {"-steps=1,3"}, 0, true, true, true, false, false, {130}},
      {"cl_steps_four", {"steps = 2 ;"}, {"-steps=1,2,3,4"}, 1},
      {"cl_steps_not_integer", {"steps = 2 ;"}, {"-steps=2,x"}, 1},
      {"cl_steps_0_2_4", {"automatic accuracy = yes ;"}, {"-steps=0,2,4"}, 1},
      {"cl_steps_0_2_4_recovery", {"automatic accuracy = yes ;"}, {"-steps=0,2,4"}, 1, true, true, true, true},
      {"cl_steps_6_4_2", {"automatic accuracy = yes ;"}, {"-steps=6,4,2"}, 1},
      // ---- choice of calculations ----
      {"msc_1", {"steps = 2 4 6 ;"}, {"-msc=1"}, 0},
      {"msc_2", {"steps = 2 4 6 ;"}, {"-msc=2"}, 0},
      {"msc_3", {"steps = 2 4 6 ;"}, {"-msc=3"}, 0},
      {"msc_12", {"steps = 2 4 6 ;"}, {"-msc=12"}, 0},
      {"msc_13", {"steps = 2 4 6 ;"}, {"-msc=13"}, 0},
      {"msc_23", {"steps = 2 4 6 ;"}, {"-msc=23"}, 0},
      {"msc_13_autacc", {"automatic accuracy = yes ;"}, {"-msc=13"}, 1},
      {"msc_13_autacc_statement", {"automatic accuracy = yes ;", "steps = 2 4 6 ;"}, {"-msc=13"}, 1},
      {"msc_empty", {"steps = 2 4 6 ;"}, {"-msc="}, 1},
      {"msc_4", {"steps = 2 4 6 ;"}, {"-msc=4"}, 1},
      {"msc_123", {"steps = 2 4 6 ;"}, {"-msc=123"}, 1},
      {"msc_21", {"steps = 2 4 6 ;"}, {"-msc=21"}, 1},
      {"msc_12_one_calc", {"steps = 2 ;"}, {"-msc=12"}, 1},
      {"msc_3_two_calcs", {"steps = 2 4 ;"}, {"-msc=3"}, 1},
      // ---- subintervals ----
      {"subint_one_calc_three", {"steps = 4 ;", "subintervals = 3 ;"}, {}, 1},
      {"subint_one_calc_one", {"steps = 4 ;", "subintervals = 1 ;"}, {}, 0},
      {"subint_several", {"steps = 2 4 ;", "subintervals = 4 ;"}, {}, 0},
      {"subint_zero", {"steps = 2 4 ;", "subintervals = 0 ;"}, {}, 1},
      {"subint_cl", {"steps = 2 4 ;", "subintervals = 4 ;"}, {"-si=5"}, 0},
      // ---- automatic accuracy, range tests ----
      {"accuracy_all", {"automatic accuracy = yes ;", "accuracy figures = 6 ;", "accuracy percent = 100 ;",
                        "accuracy criterion = SOLUTION ;", "minimum subinterval length = 0 ;",
                        "minimum subinterval fails = continue ;", "range test updated values = extrapolated ;",
                        "scale equations = yes ;"}, {}, 0},
      {"accuracy_figures_7", {"automatic accuracy = yes ;", "accuracy figures = 7 ;"}, {}, 1},
      {"accuracy_percent_0", {"automatic accuracy = yes ;", "accuracy percent = 0 ;", "accuracy criterion = both ;",
                              "minimum subinterval fails = STOP ;"}, {}, 0},
      {"accuracy_percent_100_5", {"automatic accuracy = yes ;", "accuracy percent = 100.5 ;"}, {}, 1},
      {"accuracy_criterion_bad", {"automatic accuracy = yes ;", "accuracy criterion = data2 ;"}, {}, 1},
      {"accuracy_criterion_data", {"automatic accuracy = yes ;", "accuracy criterion = Data ;"}, {}, 0},
      {"min_length_negative", {"automatic accuracy = yes ;", "minimum subinterval length = -1 ;"}, {}, 1},
      {"min_fails_bad", {"automatic accuracy = yes ;", "minimum subinterval fails = maybe ;"}, {}, 1},
      {"accuracy_off_untaken", {"automatic accuracy = no ;", "accuracy figures = 9 ;", "accuracy percent = 200 ;",
                                "minimum subinterval fails = maybe ;", "steps = 2 ;"}, {}, 0},
      {"accuracy_cl", {"accuracy figures = 2 ;", "accuracy percent = 50 ;", "accuracy criterion = data ;",
                       "automatic accuracy = no ;"}, {"-aa", "-af=5", "-ap=90.5", "-ac=Both"}, 0},
      {"accuracy_cl_figures_0", {}, {"-aa", "-af=0"}, 1},
      {"range_updated", {"steps = 2 ;", "range test updated values = updated ;"}, {}, 0},
      {"range_both", {"steps = 2 ;", "range test updated values = both ;"}, {}, 0},
      {"range_no", {"steps = 2 ;", "range test updated values = no ;"}, {}, 0},
      {"range_warn", {"steps = 2 ;", "range test updated values = warn ;"}, {}, 0},
      {"range_yes", {"steps = 2 ;", "range test updated values = yes ;"}, {}, 1},
      {"repeated_figures", {"automatic accuracy = yes ;", "accuracy figures = 3 ;", "accuracy figures = 5 ;"}, {}, 1},
      // ---- runs that do not simulate, runs without a Command file ----
      {"no_sim_untaken", {"method = euler ;", "steps = 2 4 ;", "automatic accuracy = yes ;", "subintervals = 2 ;",
                          "range test updated values = no ;", "newton shock = yes ;"}, {"-steps=2,4", "-aa"}, 0, false},
      {"no_cmf_equations", {}, {}, 1, false, false, true},
      {"no_cmf_simulating", {}, {}, 1, true, false, false},
      {"no_cmf_no_equations", {}, {}, 0, false, false, false},
  };
  return t;
}

// One test per case, named after it: a child run replays its own case only.
class MethodCase : public ::testing::Test {
 public:
  // Takes the case by value and moves it in, so each test object owns its data.
  explicit MethodCase(Case c) : c_(std::move(c)) {}
  // Overriding TestBody directly stands in for the TEST macro, which cannot make one test per
  // table row.
  void TestBody() override { run_and_compare(c_); }

 private:
  Case c_;
};

// The initialiser runs for its side effect: GoogleTest needs the tests registered before
// RUN_ALL_TESTS, and a namespace-scope constant gets that done before main.
const bool kRegistered = [] {
  // The factory runs later, when the test is due, so it captures its own copy of the case;
  // GoogleTest deletes the object it returns. Its declared return type, ::testing::Test*, tells
  // GoogleTest the fixture class, which must be the same for all tests of one suite.
  for (const Case& c : cases()) {
    ::testing::RegisterTest("SolutionMethod", c.name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                            [c]() -> ::testing::Test* { return new MethodCase(c); });
  }
  // The value merely gives the constant something to be initialised with.
  return true;
}();

}  // namespace
}  // namespace hv
