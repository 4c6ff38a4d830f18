// Tests of the expression stacks' allocators, as one table of cases:
// prepare, regrow keeping the entries, the fall-back to the minimum size,
// and the stops.
#include "model/expr_stacks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/testing_child.h"
#include "core/textfield.h"

namespace hv {
namespace {

// Drives the allocators through a table of cases, each started from a reset Mqstack. A case with
// code -1 runs directly and its check then inspects the stacks. Any other case runs through
// HV_EXPECT_EXIT_CAPTURED and is judged by its exit status and by texts that must occur somewhere
// in the captured output. The case name also keys that output, so names should stay distinct.
struct AllocCase {
  const char* name;
  std::function<void(std::string& errmes)> run;
  // A case that ends the run: its exit status and texts of its output;
  // otherwise (code -1) `check` looks at the stacks afterwards.
  int code;
  std::vector<std::string> texts;
  // Left empty in the cases that end the run; the loop must not call it there, as an empty
  // std::function throws.
  std::function<void(const Mqstack&)> check;
};

using Cells = std::vector<std::string>;

TEST(ExprStacks, AllocatorCases) {
  const std::vector<AllocCase> cases = {
      {"p",
       [](std::string& e) { mqavek("p", 4, 1, e); },
       -1,
       {},
       [](const Mqstack& s) {
         EXPECT_EQ(s.mmvesk, 4);
         EXPECT_EQ(s.vesk.size(), 4u);
       }},
      {"p with a negative size",
       [](std::string& e) { mqamok("p", -2, 0, e); },
       -1,
       {},
       [](const Mqstack& s) {
         EXPECT_EQ(s.mmmosk, 0);
         EXPECT_TRUE(s.mosk.empty());
       }},
      {"d keeps contents",
       [](std::string& e) {
         mqavek("p", 4, 4, e);
         // The replacement has exactly 4 cells, matching the capacity, because the regrow copies
         // min(4, 10) = 4 entries out of it.
         mqstack().vesk = {"A   ", "B   ", "C   ", "D   "};
         mqavek("d", 10, 4, e);
       },
       -1,
       {},
       [](const Mqstack& s) {
         EXPECT_EQ(s.mmvesk, 10);
         ASSERT_EQ(s.vesk.size(), 10u);
         EXPECT_EQ(Cells(s.vesk.begin(), s.vesk.begin() + 4), (Cells{"A   ", "B   ", "C   ", "D   "}));
       }},
      {"d on every array of a family",
       [](std::string& e) {
         mqavtk("p", 3, 3, e);
         Mqstack& s = mqstack();
         s.vtsk = {'r', 'i', 'v'};
         s.velsk = {1, 2, 3};
         s.ecsk = {'s', 't', 'w'};
         // The trailing blank shows that the action is trimmed before it is compared. Growing from
         // 3 to 5 leaves two fill entries at the end of each array.
         mqavtk("d ", 5, 3, e);
       },
       -1,
       {},
       [](const Mqstack& s) {
         EXPECT_EQ(s.mmvtsk, 5);
         EXPECT_EQ(s.vtsk, (std::vector<char>{'r', 'i', 'v', ' ', ' '}));
         EXPECT_EQ(s.velsk, (std::vector<std::int32_t>{1, 2, 3, 0, 0}));
         EXPECT_EQ(s.ecsk, (std::vector<char>{'s', 't', 'w', ' ', ' '}));
       }},
      {"fall-back to the minimum size",
       [](std::string& e) {
         mqaopk("p", 3, 3, e);
         Mqstack& s = mqstack();
         s.opsk = {"RSUM  ", "+     ", "(     "};
         // Refuses 12 but lets 5 through, so the regrow must take its second attempt: three kept
         // names and two blank ones.
         s.refuse = [](std::string_view routine, std::int32_t n) { return routine == "MQAOPK" && n > 5; };
         mqaopk("d", 12, 5, e);
       },
       -1,
       {},
       [](const Mqstack& s) {
         EXPECT_EQ(s.mmopsk, 5);
         EXPECT_EQ(s.opsk, (Cells{"RSUM  ", "+     ", "(     ", "      ", "      "}));
         EXPECT_EQ(s.oelsk.size(), 5u);
       }},
      {"neither size",
       [](std::string& e) {
         mqavek("p", 2, 2, e);
         // Set after the "p" of 2 entries; both 8 and the minimum 4 exceed 2, so neither attempt
         // succeeds.
         mqstack().refuse = [](std::string_view, std::int32_t n) { return n > 2; };
         mqavek("d", 8, 4, e);
       },
       1,
       {"MQAVEK", "(IOSTAT value is 5014.)"},
       {}},
      {"second p",
       [](std::string& e) {
         mqaoek("p", 2, 2, e);
         // The size is the same as before; the stop comes from the held flag alone.
         mqaoek("p", 2, 2, e);
       },
       1,
       {"MQAOEK", "(IOSTAT value is 5014.)"},
       {}},
      {"d before p", [](std::string& e) { mqanck("d", 4, 4, e); }, 4, {"(IOSTAT value is 1.)"}, {}},
      {"x", [](std::string& e) { mqaink("x", 4, 4, e); }, 4, {"E-Unexpected ACTION", "MQAINK"}, {}},
      {"P", [](std::string& e) { mqamok("P", 4, 4, e); }, 4, {"E-Unexpected ACTION", "MQAMOK"}, {}},
      // The spare stacks behave as every other family.
      {"spare cells and labels keep their entries",
       [](std::string& e) {
         mqaxvk("p", 2, 2, e);
         mqstack().xvesk = {"A   ", "B   "};
         mqaxvk("d", 5, 3, e);
         mqalbk("p", 1, 1, e);
         mqstack().xlbsk = {7};
         mqstack().xlbsklgno = {12};
         mqalbk("d", 3, 2, e);
         // A negative size still counts as prepared: capacity 0, yet vnsk_held is true.
         mqavnk("p", -1, 0, e);
       },
       -1,
       {},
       [](const Mqstack& s) {
         EXPECT_EQ(s.mxvesk, 5);
         EXPECT_EQ(s.xvesk, (Cells{"A   ", "B   ", "    ", "    ", "    "}));
         EXPECT_EQ(s.mmlbsk, 3);
         EXPECT_EQ(s.xlbsk, (std::vector<std::int32_t>{7, 0, 0}));
         EXPECT_EQ(s.xlbsklgno, (std::vector<std::int32_t>{12, 0, 0}));
         EXPECT_EQ(s.mmvnsk, 0);
         EXPECT_TRUE(s.vnsk_held);
       }},
      {"spare numbers: dnc is no action of the stacks",
       [](std::string& e) {
         mqavnk("p", 2, 2, e);
         // The family is held here, so the stop can only come from the action text.
         mqavnk("dnc", 4, 4, e);
       },
       4,
       {"E-Unexpected ACTION", "MQAVNK"},
       {}},
      {"spare cells twice",
       [](std::string& e) {
         mqaxvk("p", 2, 2, e);
         mqaxvk("p", 2, 2, e);
       },
       1,
       {"MQAXVK", "(IOSTAT value is 5014.)"},
       {}},
      {"spare labels d before p", [](std::string& e) { mqalbk("d", 4, 4, e); }, 4, {"(IOSTAT value is 1.)"}, {}},
  };
  for (const AllocCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing_child::start_run_state();
    // Also removes a refuse hook left by the case before, which would otherwise make later
    // creations fail.
    reset_mqstack();
    std::string e = tf_fit("stack test message", 70);
    if (c.code < 0) {
      c.run(e);
      // Works because the case ran in this same process and left its stacks in place.
      c.check(mqstack());
      continue;
    }
    HV_EXPECT_EXIT_CAPTURED(c.run(e), c.code, c.name);
    const std::string out = testing_child::read_captured(c.name).out;
    // The order of the texts is not tested, only that each one is present.
    for (const std::string& t : c.texts) EXPECT_NE(out.find(t), std::string::npos) << t << "\n" << out;
  }
  // Leaves no arrays or hook behind for other tests in the process.
  reset_mqstack();
}

}  // namespace
}  // namespace hv
