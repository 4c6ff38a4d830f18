// Tests of the complementarity tolerances, the lists of the next run and the
// settings of the approximate run.
#include "sim/complementarity.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "cmf/cmf_test_support.h"
#include "model/engine_counts.h"

namespace hv {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Runs the tolerance reader, the list builder and the approximate-run switch on small inputs and
// compares what they leave in shared state or in the caller's arrays. The tolerance tests share
// one engine-counts record, which setup refills, so a test calls setup before it calls mgcpbt.
// Inputs that must stop the program run inside a lambda given to an exit macro, which checks the
// exit status and captures the output under the case's tag. The approximate-run tests also depend
// on values mgcppr keeps between calls, which are reset before a first subinterval.
constexpr float kDef = 2.0E-5f;

// Two complementarities, "CompA" and "cpB", and the statements `lines`.
void setup(const std::vector<std::string>& lines) {
  cmftest::store_lines(lines);
  // The reset has to come before the assignments below, which put two complementarities into the
  // record it clears.
  reset_engine_counts();
  Dxcomp& dc = dxcomp();
  dc.numcp = 2;
  // The stored names carry three leading blanks and mixed case, while the statements say "cpb" or
  // "COMPA", so a match has to ignore both.
  dc.cpchar = {tf_fit("   CompA", 63), tf_fit("   cpB", 63)};
  // Every expected tolerance is positive, so a -1 left behind shows that mgcpbt never wrote that
  // entry.
  dc.cpeactol = {-1.0f, -1.0f};
  dc.cpbactol = {-1.0f, -1.0f};
}

TEST(Mgcpbt, DefaultBitsWithoutCommandFile) {
  setup({});
  std::string e(70, ' ');
  mgcpbt(false, hvcm(), e);
  std::uint32_t bits = 0;
  std::memcpy(&bits, &dxcomp().cpeactol[0], 4);
  // Comparing bits pins the exact single-precision value: 2.0E-5 is 1.31072 x 2^-16, so the biased
  // exponent is 111. A default that was merely close would fail here.
  EXPECT_EQ(bits, 0x37A7C5ACu);
  EXPECT_THAT(dxcomp().cpbactol, ElementsAre(kDef, kDef));
}

// The vectors `exp` and `var` are the expected CPEACTOL and CPBACTOL, in the order CompA, cpB.
struct TolCase {
  const char* tag;
  std::vector<std::string> lines;
  std::vector<float> exp, var;
};

// A named statement wins over a general one wherever it stands in the file. With 0.5 for COMPA
// followed by a general 0.25, CompA keeps 0.5 and cpB takes 0.25. A plain tolerance sets both
// kinds, so 7 for cpB fills both of its entries, while the general variable tolerance 3 reaches
// only CompA.
TEST(Mgcpbt, GeneralAndNamedStatementsInAnyOrder) {
  const TolCase cases[] = {
      {"none", {"method = euler ;"}, {kDef, kDef}, {kDef, kDef}},
      {"general", {"complementarity tolerance = 0.001 ;"}, {0.001f, 0.001f}, {0.001f, 0.001f}},
      {"exp_general_var_named",
       {"complementarity variable_tolerance = 0.01 cpb ;", "complementarity expression_tolerance = 0.001 ;"},
       {0.001f, 0.001f}, {kDef, 0.01f}},
      {"named_before_general",
       {"complementarity tolerance = 0.5 COMPA ;", "complementarity tolerance = 0.25 ;"},
       {0.5f, 0.25f}, {0.5f, 0.25f}},
      {"general_parts_override_general",
       {"complementarity variable_tolerance = 3 ;", "complementarity expression_tolerance = 4 compa ;",
        "complementarity tolerance = 7 cpB ;"},
       {4.0f, 7.0f}, {3.0f, 7.0f}},
      {"upper_keywords", {"COMPLEMENTARITY Tolerance = 1e-3 ;"}, {0.001f, 0.001f}, {0.001f, 0.001f}},
  };
  for (const TolCase& c : cases) {
    // Running setup per case puts the -1 marks back, so values from the case before cannot satisfy
    // this one.
    setup(c.lines);
    std::string e(70, ' ');
    mgcpbt(true, hvcm(), e);
    EXPECT_THAT(dxcomp().cpeactol, ElementsAreArray(c.exp)) << c.tag;
    EXPECT_THAT(dxcomp().cpbactol, ElementsAreArray(c.var)) << c.tag;
  }
}

struct RefusalCase {
  const char* tag;
  std::vector<std::string> lines;
  std::string printed, stop;
  // Counted from 1 within the statement. A bad value is marked where it starts, 29 for "abc"; the
  // unknown name is marked at 32, the blank right after 0.1. Conflicts keep the default, the start
  // of the statement.
  int at = 1;  // the character marked
};

// Two general statements conflict when they set the same kind, in either file order, and so do two
// statements for the same name. The message repeats the name as the later statement spells it:
// "cpb" followed by "CPB" is reported as CPB.
TEST(Mgcpbt, RefusalsPointAtTheStatement) {
  const RefusalCase cases[] = {
      {"not_real", {"complementarity tolerance = abc ;"},
       " Expected real value for complementarity tolerance", "E-real value complementarity tolerance not valid", 29},
      {"unknown_name", {"complementarity tolerance = 0.1 nosuch ;"},
       " Complementarity name \"nosuch\" not in model", "E-Complementarity name not found", 32},
      {"general_tol_then_exp", {"complementarity tolerance = 0.1 ;", "complementarity expression_tolerance = 0.2 ;"},
       " Complementarity expression_tolerance has already been set.",
       "E-conflict in setting complementarity tolerance"},
      {"exp_first_in_file",
       {"complementarity expression_tolerance = 0.2 ;", "complementarity tolerance = 0.1 ;"},
       " Complementarity expression_tolerance has already been set.",
       "E-conflict in setting complementarity tolerance"},
      {"named_twice", {"complementarity variable_tolerance = 1 cpb ;", "complementarity variable_tolerance = 2 CPB ;"},
       " Complementarity variable_tolerance for complementarity CPB has already been set.",
       "E-conflict in setting complementarity tolerance"},
      {"named_tol_after_named_exp",
       {"complementarity expression_tolerance = 1 compa ;", "complementarity tolerance = 2 compa ;"},
       " Complementarity expression_tolerance for complementarity compa has already been set.",
       "E-conflict in setting complementarity tolerance"},
  };
  for (const RefusalCase& c : cases) {
    auto run = [&c] {
      setup(c.lines);
      std::string e(70, ' ');
      mgcpbt(true, hvcm(), e);
    };
    HV_EXPECT_EXIT_CAPTURED(run(), 1, c.tag);
    const std::string out = testing_child::read_captured(c.tag).out;
    EXPECT_THAT(out, HasSubstr(c.printed)) << c.tag;
    EXPECT_THAT(out, HasSubstr(c.stop)) << c.tag;
    // The closing period is part of the match: without it, an expected 1 would also accept a mark
    // at 10 or 12.
    EXPECT_THAT(out, HasSubstr("character number " + std::to_string(c.at) + ".")) << c.tag;
  }
}

// A general and a named statement may cover the same kind. The general 0.1 fills all four entries
// in effect, 0.2 replaces both of cpB's, and 0.3 replaces just CompA's expression tolerance,
// leaving its variable tolerance at 0.1.
TEST(Mgcpbt, GeneralAndNamedNeverConflict) {
  setup({"complementarity tolerance = 0.1 ;", "complementarity tolerance = 0.2 cpb ;",
         "complementarity expression_tolerance = 0.3 compa ;"});
  std::string e(70, ' ');
  mgcpbt(true, hvcm(), e);
  EXPECT_THAT(dxcomp().cpeactol, ElementsAre(0.3f, 0.2f));
  EXPECT_THAT(dxcomp().cpbactol, ElementsAre(0.1f, 0.2f));
}

// The characters split by size into xnx, nn and x. Variable 1 has two of three exogenous and so
// lists 1 and 3; variable 3 has one of one, which counts as whole and adds no entry. That makes
// the counts 2, 0, 1 but the total only 2. The endogenous and shocked lists follow the same rule.
TEST(Mgcpep, ListsFromStateCharacters) {
  // Three variables of 3, 2 and 1 components.
  const std::int32_t ncp[] = {3, 2, 1};
  std::int32_t excmp[3], endcmp[3], shcomp[3], exl[6], enl[6], shl[6];
  std::int32_t tex = -1, tnd = -1, tsh = -1;
  std::string e(70, ' ');
  mgcpep("xnxnnx", "ynnyyn", 3, ncp, 6, CpList{excmp, tex, exl}, CpList{endcmp, tnd, enl},
         CpList{shcomp, tsh, shl}, e);
  EXPECT_THAT(excmp, ElementsAre(2, 0, 1));
  EXPECT_THAT(endcmp, ElementsAre(1, 2, 0));
  EXPECT_THAT(shcomp, ElementsAre(1, 2, 0));
  // The entry arrays start uninitialised, so the total is asserted before any entry is read.
  ASSERT_EQ(tex, 2);
  EXPECT_EQ(exl[0], 1);
  EXPECT_EQ(exl[1], 3);
  ASSERT_EQ(tnd, 1);
  EXPECT_EQ(enl[0], 2);
  ASSERT_EQ(tsh, 1);
  EXPECT_EQ(shl[0], 1);
}

// The state characters are case-sensitive: "X" is refused although "x" is valid. These stops leave
// with status 4, unlike the statement errors of mgcpbt, which leave with 1.
TEST(Mgcpep, StopsOnAnUnexpectedCharacterOrAFullList) {
  const std::int32_t ncp[] = {2};
  for (const auto& [tag, x, s, stop] :
       {std::tuple{"upper_x", "xX", "nn", "E-Unexpected CPXNAP character X"},
        std::tuple{"bad_shock", "xn", "nx", "E-Unexpected CPSHAP character x"},
        std::tuple{"list_room", "xn", "nn", "(Parameter problem with 'MMLIST'.)"}}) {
    // The init-captures give the lambda its own copies of the structured bindings, so it does not
    // have to capture the bindings themselves.
    auto run = [&, x = x, s = s, tag = tag] {
      testing_child::start_run_state();
      std::int32_t a[1], b[1], c[1], l1[2], l2[2], l3[2];
      std::int32_t t1 = 0, t2 = 0, t3 = 0;
      std::string e(70, ' ');
      // Room for no entry in the last case: "xn" makes one exogenous entry.
      const std::int32_t mmlist = std::string_view(tag) == "list_room" ? 0 : 2;
      mgcpep(x, s, 1, ncp, mmlist, CpList{a, t1, l1}, CpList{b, t2, l2}, CpList{c, t3, l3}, e);
    };
    HV_EXPECT_EXIT_CAPTURED(run(), 4, tag);
    EXPECT_THAT(testing_child::read_captured(tag).out, HasSubstr(stop)) << tag;
  }
}

// Starts from values that differ from those of the approximate run, so each switch is visible. The
// span refers to the caller's array, which must outlive the settings and is where the tests read
// the new step count.
CpRunSettings settings(std::int32_t* mstsl) {
  CpRunSettings s;
  s.method = "gragg ";
  s.nmstsl = 3;
  s.mstsl = std::span<std::int32_t>(mstsl, 3);
  s.nmstps = 3;
  s.extrap = s.autacc = true;
  s.dowr = s.dods = true;
  return s;
}

// A cpstar of 5 gives the step count directly; 0 and -1 give the sum of the accurate steps, 2 + 4
// + 6 = 12. With cpskac set, the number of solutions and both write switches stay as they were,
// while the method and step count still change.
TEST(Mgcppr, ApproximateRunSettings) {
  for (const auto& [cpstar, cpskac, steps] :
       {std::tuple{0, false, 12}, std::tuple{5, false, 5}, std::tuple{-1, true, 12}}) {
    testing_child::start_run_state();
    // Drops what the case before left in the kept state.
    reset_mgcppr();
    std::int32_t mstsl[3] = {2, 4, 6};
    CpRunSettings s = settings(mstsl);
    std::string e(70, ' ');
    const std::string out = cmftest::terminal_of(
        [&, cpstar = cpstar, cpskac = cpskac] { mgcppr("approx", cpstar, cpskac, s, 1, true, false, 1, e); });
    EXPECT_EQ(s.method, "euler ");
    EXPECT_EQ(s.nmstsl, 1);
    EXPECT_EQ(mstsl[0], steps);
    EXPECT_FALSE(s.autacc);
    EXPECT_FALSE(s.extrap);
    EXPECT_EQ(s.nmstps, cpskac ? 3 : 1);
    EXPECT_EQ(s.dowr, cpskac);
    EXPECT_EQ(s.dods, cpskac);
    EXPECT_THAT(out, HasSubstr(" ===> Beginning approximate complementarity run (" + std::to_string(steps) +
                               "-step Euler)."));
    // The kept state holds the accurate run's 3 and true, although `s` itself has been changed by
    // now.
    EXPECT_EQ(mgcppr_state().nmstp0, 3);
    EXPECT_TRUE(mgcppr_state().extra0);
  }
}

// The first call saves 2 + 4 + 6 = 12. The second is given 1, 1, 1, which would sum to 3, yet must
// still produce 12.
TEST(Mgcppr, LaterSubintervalsKeepTheFirstSum) {
  testing_child::start_run_state();
  reset_mgcppr();
  std::int32_t mstsl[3] = {2, 4, 6};
  CpRunSettings s = settings(mstsl);
  s.wtalls = true;  // writes stay on
  std::string e(70, ' ');
  cmftest::terminal_of([&] { mgcppr("approx", 0, false, s, 2, true, false, 1, e); });
  EXPECT_TRUE(s.dowr);
  EXPECT_FALSE(s.dods);
  // The main program restores the accurate settings; the next subinterval
  // uses the sum saved in the first.
  std::int32_t again[3] = {1, 1, 1};
  CpRunSettings t = settings(again);
  // This call passes no levels results and an existing equations file, which the refusal test
  // shows to stop a first subinterval. In subinterval 2 it has to go through.
  cmftest::terminal_of([&] { mgcppr("approx", 0, false, t, 2, false, true, 2, e); });
  EXPECT_EQ(again[0], 12);
}

// Each case breaks one condition and keeps the others valid, so the stop can be tied to it. The
// first two end with status 1, the unknown WHICH with 4.
TEST(Mgcppr, Refusals) {
  struct C {
    const char* tag;
    bool dolev, usoebc;
    const char* which;
    int status;
    const char* printed;
  } cases[] = {
      {"old_eq", true, true, "approx", 1,
       "  %% Cannot use existing Equations and BCV file\n    when model contains complementarities.\n"},
      {"no_levels", false, false, "approx", 1,
       "  %% You must calculate levels results \n    when model contains complementarities.\n"
       "   Remove \"levels results = no ;\" statement from CMF file.\n"},
      {"which", true, false, "accurate", 4, "E-Unexpected WHICH"},
  };
  for (const C& c : cases) {
    auto run = [&c] {
      testing_child::start_run_state();
      std::int32_t mstsl[3] = {2, 4, 6};
      CpRunSettings s = settings(mstsl);
      std::string e(70, ' ');
      mgcppr(c.which, 0, false, s, 1, c.dolev, c.usoebc, 1, e);
    };
    HV_EXPECT_EXIT_CAPTURED(run(), c.status, c.tag);
    EXPECT_THAT(testing_child::read_captured(c.tag).out, HasSubstr(c.printed)) << c.tag;
  }
}

}  // namespace
}  // namespace hv
