// Tests of the sparse LU error returns: every stop in a child process with
// its terminal lines, its stop text and exit status (user errors 1,
// unexpected arguments internal 4), the singular flag seen set when the
// process ends; the returns of a clean flag, the bracketed analyse warning
// and the counted refinement warning.
#include "sim/wkiflg.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/callstack.h"
#include "core/dict_str_int.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "tests/lu/lu_test_support.h"
#include "sim/mgsin1.h"

namespace hv {
namespace {

// The two texts differ in length, 34 and 43 characters, which matters for the stop text: with the
// longer one the message no longer fits the 70 characters of `errmes`.
constexpr const char* kMgName = "MMNZ1 declared in the main program";
constexpr const char* kDxName = "MMNZ1 declared in DORPAX Include file DXINC";

// One set of arguments for `wkiflg`. The defaults form a valid call with a clean flag (`iflag` 0
// and `info` all zero), so a case states just what it changes. The su12a cases carry their flag in
// `iflag`, the su24 ones in `info[0]`.
struct FlagCall {
  const char* caller = "mg";
  const char* whichr = "su24a";
  std::int32_t iflag = 0;
  Su24Info info{};
  const char* calctp = "m";
  std::int32_t licn = 500;
  const char* namec = kMgName;
  std::int32_t lirn = 400;
  const char* namer = "MMNZ";
  std::int32_t minicn = 0, minirn = 0;
};

// Builds an INFO array from its one-based entries: INFO(1), (3), (4), (5) and (10) land at indices
// 0, 2, 3, 4 and 9. The cases put the size su24a needs in `i3`, the size su24b needs in `i4`, the
// numerical rank in `i5` and the structural rank in `i10`.
Su24Info info_of(std::int32_t flag, std::int32_t i3 = 0, std::int32_t i4 = 0, std::int32_t i5 = 0,
                 std::int32_t i10 = 0) {
  Su24Info info{};
  info[0] = flag;
  info[2] = i3;
  info[3] = i4;
  info[4] = i5;
  info[9] = i10;
  return info;
}

// The process end reports the singular flag on the last line.
[[noreturn]] void end_with_flag(int status) {
  std::printf("lhsing=%d\n", mgsin1().lhsing ? 1 : 0);
  // `_exit` does not flush stdio buffers, so without this the flag line could be lost from the
  // captured output.
  std::fflush(stdout);
  ::_exit(status);
}

void run(const FlagCall& c, std::string& errmes) {
  wkiflg(c.caller, c.whichr, c.iflag, c.info, c.calctp, c.licn, c.namec, c.lirn, c.namer, c.minicn, c.minirn,
         errmes);
}

class WkiflgTest : public lutest::LuWorkspaceTest {
 protected:
  void SetUp() override {
    lutest::LuWorkspaceTest::SetUp();
    // The flag outlives a single call, so it is cleared here; otherwise a value left set would
    // spoil the cases that expect `lhsing=0`.
    mgsin1().lhsing = false;
  }
};

TEST_F(WkiflgTest, Stops) {
  struct Case {
    const char* tag;
    FlagCall call;
    std::vector<std::string> lines;  // terminal lines before the stop report
    // Searched for as a substring of the output lines, so a leading part of the message is enough.
    const char* stop;
    int status;
    bool singular;
  };
  // Advice expected after the su24b shortage for caller "mg"; the same shortage for "dx" must end
  // without it.
  const std::vector<std::string> merqo = {
      "",
      "  You should edit this MERQO-generated program to make this change or",
      "   rerun MERQO and choose Code option CDM to set the desired values.",
      "  In either case you must then recompile and relink",
      "   the program before running it again."};
  // Takes its argument by value, so `su24b_lines` stays unextended for the "dx" copy made below.
  auto with_merqo = [&](std::vector<std::string> v) {
    v.insert(v.end(), merqo.begin(), merqo.end());
    return v;
  };
  const std::vector<std::string> su24b_lines = {
      "",
      "  %% Not enough memory has been allocated to carry out",
      "    the LU decomposition of the left-hand-side matrix.",
      "    (INFO(1) returned from SU24B has the value -3.)",
      "",
      "  The parameters MMNZ and " + std::string(kMgName),
      "   must be increased from their present value to 1234567.",
      "  (Increasing to this value will ensure completion of the LU decomposition",
      "   for the current step of your multi-step calculation, but it may need to ",
      "   be more for subsequent steps.)"};
  std::vector<std::string> su24b_dx = su24b_lines;
  // Index 5 is the line naming the sizes; the rest of the text is the same for both callers.
  su24b_dx[5] = "  The parameters MMNZ and " + std::string(kDxName);
  // The su24a shortage reads its size from INFO(3), here 98765, and warns that even this may be
  // too small. Lines are compared exactly, so the three blanks before "(INFO(1)" count, where
  // su24b has four.
  const std::vector<std::string> su24a_mem = {
      "",
      "  %% Not enough memory has been allocated to carry out",
      "    the LU decomposition of the left-hand-side matrix.",
      "   (INFO(1) returned from SU24A has the value -3.)",
      "",
      "  The parameters MMNZ and " + std::string(kDxName),
      "   must be increased from their present value to 98765.",
      "  However the value 98765 may not be large enough to ensure completion of",
      "   the LU decomposition, so we suggest using a larger value if possible."};

  // The two SU12A shortages take different paths: -5 with `minicn` 900 asks for `namec` to go from
  // 500 to 900, while -4 with `minirn` 450 asks for `namer` to go from 400 to 450. In su24a_dx the
  // whole stop text would be 16 + 43 + 8 + 4 = 71 characters, so the expected text ends early, at
  // "MM". The last three cases each spoil one argument of an otherwise valid call.
  const Case cases[] = {
      {"structural",
       {.whichr = "su24a", .info = info_of(-4, 0, 0, 0, 17)},
       {"", "  %% Left-hand-side matrix is STRUCTURALLY singular.",
        "   This indicates that either the exogenous/endogenous split is not",
        "    appropriate or else there is an error in the model implementation.", "   (Structural rank is 17.)"},
       "E-LHS structurally singular", 1, true},
      {"structural12",
       {.whichr = "su12a", .iflag = -1},
       {"", "  %% Left-hand-side matrix is STRUCTURALLY singular.",
        "   This indicates that either the exogenous/endogenous split is not",
        "    appropriate or else there is an error in the model implementation."},
       "E-LHS structurally singular", 1, true},
      {"numerical",
       {.whichr = "su24b", .info = info_of(2, 0, 0, 41)},
       {"", "  %% Left-hand-side matrix is NUMERICALLY singular.", "  (Numerical rank seems to be 41.)"},
       "E-LHS numerically singular", 1, true},
      {"su24b_mg",
       {.whichr = "su24b", .info = info_of(-3, 0, 1234567)},
       with_merqo(su24b_lines),
       "E-Must increase MMNZ1 declared in the main program", 1, false},
      {"su24b_dx",
       {.caller = "dx", .whichr = "su24b", .info = info_of(-3, 0, 1234567), .namec = kDxName},
       su24b_dx,
       "E-Must increase MMNZ1 declared in DORPAX Include file DXINC", 1, false},
      {"su24a_dx",
       {.caller = "dx", .whichr = "su24a", .info = info_of(-3, 98765), .calctp = "1", .namec = kDxName},
       su24a_mem,
       "E-Must increase MMNZ1 declared in DORPAX Include file DXINC and/or MM", 1, false},
      {"su12a_short",
       {.caller = "wk", .whichr = "su12a", .iflag = -5, .calctp = "1", .minicn = 900},
       {"", "  %% Not enough memory has been allocated to carry out",
        "    the LU decomposition of the left-hand-side matrix.",
        "    (IFLAG returned from SU12A has the value -5.)", "",
        "  The parameter " + std::string(kMgName) + " must be increased", "   from its present value of 500 to 900."},
       "E-Must increase MMNZ1 declared in the main program", 1, false},
      {"su12a_rows",
       {.caller = "wk", .whichr = "su12a", .iflag = -4, .minicn = 10, .minirn = 450},
       {"", "  %% Not enough memory has been allocated to carry out",
        "    the LU decomposition of the left-hand-side matrix.", "   (IFLAG returned from SU12A has the value -4.)",
        "", "  The parameter MMNZ must be increased", "   from its present value of 400 to 450.",
        "  However the value 450 may not be large enough to ensure completion of",
        "   the LU decomposition, so we suggest using a larger value if possible."},
       "E-Must increase MMNZ1 declared in the main program and/or MMNZ", 1, false},
      {"su12a_other",
       {.whichr = "su12a", .iflag = 7},
       {"", "  After call to SU12A, IFLAG = 7."},
       "E--Problem detected in SU12A", 1, false},
      {"su24b_four",
       {.whichr = "su24b", .info = info_of(4)},
       {"", "  After call to su24b, INFO(1) = 4."},
       "E--Problem detected in SU24A/SU24B", 1, false},
      {"su24c_other",
       {.caller = "??", .whichr = "su24c", .info = info_of(-9), .calctp = "?"},
       {"", "  After call to SU24C, INFO(1) = -9."},
       "E--Problem detected in SU24C", 1, false},
      {"whichr", {.whichr = "su24x"}, {}, "E-Unexpected WHICHR", 4, false},
      {"calctp", {.calctp = "2"}, {}, "E-Unexpected CALCTP", 4, false},
      {"caller", {.caller = "xx"}, {}, "E-Unexpected CALLER", 4, false},
  };
  for (const Case& c : cases) {
    // The hook is set inside the child, so the parent's process end is unaffected. The tag links
    // this run to the output read back below, so each case needs its own.
    HV_EXPECT_EXIT_CAPTURED(
        {
          set_end_process_hook(end_with_flag);
          std::string errmes(70, ' ');
          run(c.call, errmes);
        },
        c.status, c.tag);
    const std::vector<std::string> out = testing_child::read_captured(c.tag).out_lines();
    std::vector<std::string> head;
    // Drops the leading column of each printed line, so a line holding one blank compares equal to
    // "". The loop ends at the shorter list, and missing output then shows up as a difference in
    // the comparison.
    for (std::size_t k = 0; k < c.lines.size() && k < out.size(); ++k) head.push_back(out[k].substr(1));
    EXPECT_EQ(head, c.lines) << c.tag;
    // Must come before `out.back()`, which is undefined on an empty vector.
    ASSERT_FALSE(out.empty()) << c.tag;
    EXPECT_EQ(out.back(), c.singular ? "lhsing=1" : "lhsing=0") << c.tag;
    bool named = false;
    for (const std::string& l : out) named = named || l.find(std::string(c.stop)) != std::string::npos;
    EXPECT_TRUE(named) << c.tag;
    // The cut keeps the stop text at 70 characters.
    EXPECT_LE(std::string(c.stop).size(), 70u);
  }
}

TEST_F(WkiflgTest, Returns) {
  std::string errmes(70, ' ');
  // Taken before the calls, to check at the end that the returning paths leave the call stack at
  // the depth they found.
  const std::int32_t depth = cinfo().stack_ptr;
  // A clean flag, whatever the routine.
  for (const char* which : {"su12a", "su24a", "su24b", "su24c"}) {
    FlagCall c;
    c.whichr = which;
    EXPECT_TRUE(lines_of([&] { run(c, errmes); }).empty()) << which;
  }
  // The analyse warning 4 goes on.
  FlagCall w4;
  w4.info = info_of(4);
  // Here the leading blank column is kept, unlike the comparison in `Stops`.
  EXPECT_EQ(lines_of([&] { run(w4, errmes); }), std::vector<std::string>{"   [After call to su24a, INFO(1) = 4.]"});
  // The refinement warning: counted, with its W- text; caller and calctp
  // are not looked at.
  FlagCall r;
  r.whichr = "su24c";
  r.caller = " ";
  r.calctp = " ";
  r.info = info_of(-8);
  EXPECT_EQ(lines_of([&] { run(r, errmes); }),
            (std::vector<std::string>{" ", "  %%WARNING. Iterative refinement in SU24C has not converged.",
                                      "    The LHS matrix may be very ill-conditioned."}));
  // `errmes` is blank-padded to 70 characters, hence the trim.
  EXPECT_EQ(tf_trim(errmes), "W-Iterative refinement in SU24C did not converge");
  // A count of 1 also shows that the clean flags and the analyse warning before it added nothing
  // under "accuracy".
  EXPECT_EQ(dict_str_int_get(*stop_state().warning_count, str("accuracy")), 1);
  EXPECT_FALSE(mgsin1().lhsing);
  EXPECT_EQ(cinfo().stack_ptr, depth);
}

}  // namespace
}  // namespace hv
