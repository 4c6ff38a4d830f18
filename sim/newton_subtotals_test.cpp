// Tests of Newton's part in a step and of the subtotal count.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cmf/cmf_test_support.h"
#include "cmf/lookup.h"
#include "cmf/run_settings.h"
#include "sim/mgcsbt.h"
#include "sim/mgnewt.h"
#include "sys/fileio.h"

namespace hv {
namespace {

using ::testing::HasSubstr;

// Checks what mgnewt decides for a step (kind of solution, number of corrections, passes, whether
// to do the step) and how many subtotal statements mgcsbt counts. Step holds the values mgnewt
// gives back, Args the inputs with defaults for a plain Euler step, and newt joins the two, so a
// case names only what differs. Run state and settings are global, so the tests reset them or
// store fresh lines before each scenario.
struct Step {
  char newtan;
  std::int32_t newtca, npassa;
  bool dostep;
};

struct Args {
  bool isextp = false, doeq = true, usenwt = true, prelim = false, pgdsim = true;
  std::int32_t kstepa = 1, npassa = 4, kmstsl = 1, nmstsl = 1;
  const char* method = "euler ";
};

Step newt(const Args& a) {
  // The odd values '?' and -7 show up in a comparison if mgnewt leaves them unset. npassa goes in
  // and comes back raised by the corrections.
  Step s{'?', -7, a.npassa, false};
  std::string e(70, ' ');
  mgnewt(a.isextp, a.doeq, s.dostep, a.usenwt, s.newtan, s.newtca, a.kstepa, s.npassa, a.method, a.kmstsl,
         a.nmstsl, 1, 1, a.prelim, a.pgdsim, e);
  return s;
}

TEST(Mgnewt, DefaultsAndTheStepsWithoutNewton) {
  testing_child::start_run_state();
  reset_run_settings();
  run_settings().newtc.nwtucd = 'c';
  // With 2 corrections per step and 3 extra, step 3 of 4 gets 2 and ends with 6 passes, while step
  // 4 gets 2 + 3 = 5 and ends with 9.
  run_settings().newti.nwtcad = 2;
  run_settings().newti.nwtext = 3;
  struct C {
    const char* tag;
    Args a;
    Step want;
  } cases[] = {
      {"cannot_simulate", {.pgdsim = false, .method = "gragg "}, {'u', 0, 4, true}},
      {"no_newton", {.usenwt = false}, {'u', 0, 4, true}},
      {"prelim", {.prelim = true}, {'u', 0, 4, true}},
      {"extrapolation", {.isextp = true}, {'n', 0, 4, false}},
      {"beyond_calcs", {.kmstsl = 2}, {'n', 0, 4, false}},
      {"no_equations", {.doeq = false}, {'n', 0, 4, false}},
      {"step_below", {.kstepa = 3}, {'c', 2, 6, true}},
      {"last_step", {.kstepa = 4}, {'c', 5, 9, true}},
  };
  for (const C& c : cases) {
    const Step s = newt(c.a);
    EXPECT_EQ(s.newtan, c.want.newtan) << c.tag;
    EXPECT_EQ(s.newtca, c.want.newtca) << c.tag;
    EXPECT_EQ(s.npassa, c.want.npassa) << c.tag;
    EXPECT_EQ(s.dostep, c.want.dostep) << c.tag;
  }
}

// With Euler the preliminary case returns normally, so the exit shows that the method is tested
// first. The stop ends the process, hence the captured child run.
TEST(Mgnewt, MethodOtherThanEulerStopsBeforeThePreliminaryTest) {
  HV_EXPECT_EXIT_CAPTURED(
      {
        testing_child::start_run_state();
        newt({.prelim = true, .method = "gragg "});
      },
      1, "gragg");
  const std::string out = testing_child::read_captured("gragg").out;
  EXPECT_THAT(out, HasSubstr(" For Newton solution, you must select Newton's  method or Euler's method.\n"));
  EXPECT_THAT(out, HasSubstr("[TopicID:hvd3.7.5]"));
  EXPECT_THAT(out, HasSubstr("E - Newton solution needs Euler method"));
}

// Answers read from standard input (recovery on, as at the terminal).
TEST(Mgnewt, AskedAnswersANegativeCountIsZero) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-mgnewt";
  fs::create_directories(dir);
  // The count -3 must come back as 0 and leave the 4 passes as they were; the capital "C" must be
  // taken like "c".
  for (const auto& [tag, answers, newtan, newtca] :
       {std::tuple{"usual_negative", "u\n-3\n", 'u', 0}, std::tuple{"correction_two", "C\n2\n", 'c', 2}}) {
    testing_child::start_run_state();
    hvrun().pos(1) = 'r';
    reset_run_settings();
    run_settings().newtl.nwtask = true;
    const fs::path in = dir / (std::string(tag) + ".txt");
    std::ofstream(in, std::ios::binary) << answers;
    // Unit 5 is standard input, so the answers reach the prompts from the file; it is detached
    // again before the next case attaches its own.
    fio::attach_stream(5, std::fopen(in.c_str(), "r"), true, "stdin");
    Step s{};
    const std::string out = cmftest::terminal_of([&] { s = newt({.kstepa = 4}); });
    fio::detach_stream(5);
    EXPECT_EQ(s.newtan, newtan) << tag;
    EXPECT_EQ(s.newtca, newtca) << tag;
    EXPECT_EQ(s.npassa, 4 + newtca) << tag;
    EXPECT_THAT(out, HasSubstr("    add a Newton correction to the usual shocks  [c], or")) << tag;
    EXPECT_THAT(out, HasSubstr(" How many (if any) subsequent Newton corrections do you want?")) << tag;
  }
}

TEST(Mgcsbt, CountsUntakenSubtotalStatementsOnlyWhenSimulatingFromACommandFile) {
  const std::vector<std::string> lines = {"subtotal v1 = first ;", "method = euler ;", "subtotal v2 = second ;",
                                          "Subtotal v3 = third ;", "subtotal v4 = fourth ;"};
  for (const auto& [tag, iscmdf, pgdsim, want] :
       {std::tuple{"both", true, true, 3}, std::tuple{"no_cmf", false, true, 0},
        std::tuple{"no_sim", true, false, 0}}) {
    // Stored anew for each case, so the statement marked as taken in one case does not carry over
    // to the next.
    cmftest::store_lines(lines);
    std::string e(70, ' ');
    std::int32_t num = 0;
    cmgnck(hvcm(), "subtotal", num, e);  // another reader took the first
    ASSERT_EQ(num, 1);
    // Starting at -1 shows that mgcsbt writes the 0 itself when there is nothing to count.
    std::int32_t nsubto = -1;
    Mgdebg debg;
    debg.at(81) = 1;
    const std::string out = cmftest::terminal_of(
        [&, iscmdf = iscmdf, pgdsim = pgdsim] { mgcsbt(iscmdf, pgdsim, hvcm(), nsubto, debg, e); });
    // The statement taken by another reader is not counted.
    EXPECT_EQ(nsubto, want) << tag;
    EXPECT_EQ(out, want ? "  NSUBTO=3\n" : "") << tag;
    for (std::int32_t k = 2; k <= 5; ++k) EXPECT_FALSE(hvcm().taken(k)) << tag;
  }
}

}  // namespace
}  // namespace hv
