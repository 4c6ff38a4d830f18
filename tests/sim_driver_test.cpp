// One pass of a simulation through the driver on the fixture model: the
// first step of two calculations gives the columns of the direct path;
// the start-of-pass lines; the first step of a later calculation copies
// its solutions and re-partitions the shocks as the Newton action asks;
// the variation warning between passes and the Newton correction lines;
// a given left-hand side with an empty column stops the run; no rows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "auxfiles_support.h"
#include "cmf/result_units.h"
#include "core/dict_str_int.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/testing_child.h"
#include "model/set_tables.h"
#include "sim/condensed_calls.h"
#include "sim/mgsim_hv.h"
#include "sim/mgsin1.h"
#include "sim/shock_work_read.h"
#include "sim/step_shocks.h"
#include "sim_pass_support.h"

namespace hv {
namespace {

using simpass::kCols;
using simpass::kRoom;
using simpass::kRows;
using ::testing::HasSubstr;
using ::testing::Not;

struct PassArgs {
  bool lhrhdn = false;
  std::string newtan = "u";
  std::int32_t kstepa = 1, npassa = 2;
};

class SimDriver : public auxtest::AuxFilesTest {
 public:
  using filetest::FileTest::path;
  void SetUp() override {
    AuxFilesTest::SetUp();
    simpass::reset_stores();
    reset_mgsim_hv();
    reset_result_units();
    condensed_totals() = CondensedTotals();
    mgsin1().lhsing = false;
    hvwrn("st", 0);
  }
  void TearDown() override {
    reset_mgmnz();
    AuxFilesTest::TearDown();
  }

  // The stores, files and workspace of the first step of `nmstsl`
  // calculations (2 and 4 steps), one subtotal; the full matrix is read
  // by the driver from the Equations file.
  void prepare(std::int32_t nmstsl) {
    simpass::install_stores(m_, 1, 2);
    std::string e(70, ' ');
    all_sim1(kRows, e);
    all_scal(kRows, e);
    allsrw(4 * kRows, e);
    Dxinc1& d1 = dxinc1();
    Mqmgcom1& mq = mqmgcom1();
    mq.vcnind = m_.vcnind;
    mq.vcstn = m_.vcstn;
    d1.cvcnin.assign(8, 0);
    d1.dcvcsn = 3;
    d1.cvcstn.assign(3, 0);
    sim_sizes().mmcomp = 10;
    // The set, element and equation tables that name rows and columns.
    mq.numst = mq.mmnst = 2;
    mq.ssz = m_.ssz;
    mq.stadd = {1, 3};
    mq.stelst.assign(2, 'k');
    Dxinc3& d3 = dxinc3();
    d3.stel.clear();
    for (const std::string& el : m_.elements) d3.stel.push_back(tf_fit(el, 12));
    d3.mmel = static_cast<std::int32_t>(d3.stel.size());
    mq.numeq = mq.mmneq = 5;
    mq.eqnam.clear();
    for (const std::string& n : m_.eqnam) mq.eqnam.push_back(tf_fit(n, 20));
    mq.eqnind = m_.eqnind;
    mq.eqstat.assign(5, 'c');
    mq.deqstn = 2;
    mq.eqstn = m_.eqstn;

    eqfile::write(path("sim.ha"), "ha", m_.headers());
    mgun1().eqsun = eqfile::open_old(path("sim.ha"), "ha");
    full_ = simpass::read_full(mgun1().eqsun);
    const std::int32_t swk = shockwork::write_shock_file(path("s.swk"), simpass::first_step_shocks());
    work_units().swkun = swk;
    float usu12 = 0.0f;
    filetest::terminal_of([&] { mgresl(swk, usu12, e); });
    Dxinc5& d5 = dxinc5();
    d5.nsubto = 1;
    d5.nmstsl = nmstsl;
    d5.mstsl[0] = 2;
    d5.mstsl[1] = 4;
    StepPosition p;
    p.nstep = 2;
    p.nmstsl = nmstsl;
    p.mstsl = {2, 4, 0};
    std::vector<shockwork::Subtotal> subs = {{1, "prices", {{0, 2, 0, 0, 0, 0, 0, 0}, {}}, std::nullopt}};
    const std::int32_t sbt = shockwork::write_subtotal_file(path("s.sbt"), subs);
    mgprs(kRows, kCols, swk, sbt, p, 'u', true, false, e);
    simpass::load_workspace(full_, 0);
    MgsimHv& r = mgsim_hv();
    r.pos = p;
    r.usoebc = true;
    r.itref = true;
    r.wrnens = false;
    r.rcpu = false;
  }

  // The full matrix in the workspace as the caller leaves it for a later
  // step (no Equations file read).
  void full_in_workspace() {
    simpass::load_workspace(full_, full_.totnz);
    std::copy(full_.colptr.begin(), full_.colptr.begin() + kCols + 1, dxinc5().colptr.v.begin());
    mgmnz().eqnz = full_.totnz;
    condensed_totals() = CondensedTotals{kCols, kRows};
  }

  void call(const PassArgs& a) {
    bool use48 = false, scaleq = false;
    const std::vector<std::string> sbtdes = {"prices"};
    mgsim_opt("mg", a.lhrhdn, use48, scaleq, false, " ", sbtdes, false, a.newtan, a.kstepa, a.npassa, newtcn_, 1,
              false, 0.0, 1.0, false, 0, 0, prevas_, "   ", "     ", false, false, errmes_);
    EXPECT_TRUE(use48);
  }
  std::string pass(const PassArgs& a) {
    return filetest::terminal_of([&] { call(a); });
  }

  simfix::SimModel m_;
  simpass::Full full_;
  std::int32_t newtcn_ = 0;
  float prevas_ = 0.0f;
  std::string errmes_ = std::string(70, ' ');
};

TEST_F(SimDriver, FirstStepGivesTheColumnsOfTheDirectPath) {
  // The direct path: right-hand sides, left-hand side, LU and solves.
  prepare(2);
  {
    std::string e(70, ' ');
    filetest::terminal_of([&] {
      mgsim1(false, false, mgsim_hv().pos, work_units().swkun, 'u', full_.view(), e);
      const std::int32_t nz = simpass::cut_lhs(full_);
      simpass::load_workspace(full_, nz);
      simpass::DirectPass d;
      d.factorise(nz);
      d.solve(false, 2, 1);
    });
  }
  const auto want = simpass::columns(2, 1);

  SetUp();
  prepare(2);
  dxinc5().shock.v.assign(dxinc5().shock.v.size(), -1.0f);
  const std::string out = pass({});
  EXPECT_EQ(simpass::columns(2, 1), want);
  EXPECT_EQ(condensed_totals().totrow, kRows);
  EXPECT_EQ(condensed_totals().totcol, kCols);
  EXPECT_EQ(mgmnz().eqnz, full_.totnz);
  float sum = 0.0f;
  for (float x : want[0]) sum += std::fabs(x);
  EXPECT_EQ(prevas_, sum);
  EXPECT_EQ(newtcn_, 0);
  // The shocks of the next step: half the change shock d(agr), 6.
  EXPECT_EQ(dxinc5().shock(3), 3.0f);
  // The condensed-variable tables built from the variable tables.
  EXPECT_EQ(dxinc1().cvcnin, (std::vector<std::int32_t>{1, 1, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(dxinc1().cvcstn, (std::vector<std::int32_t>{1, 1, 2}));
  EXPECT_THAT(out, HasSubstr(" \n  (Beginning simulation for pass number 1 of a 2-pass simulation.)\n"));
  EXPECT_THAT(out, HasSubstr(" [Calling SU24BG.]"));
  EXPECT_THAT(out, Not(HasSubstr("There are now")));
  EXPECT_EQ(errmes_, std::string(70, ' '));
}

// The decomposition of a first pass saved, as an LU file for the next run
// or as the PWK file of the subinterval, and read back by the next pass in
// place of a fresh one: the same columns, bit for bit.
TEST_F(SimDriver, SavedDecompositionRepeatsTheFirstPass) {
  for (const bool lu_file : {true, false}) {
    SCOPED_TRACE(lu_file ? "LU file" : "PWK file");
    SetUp();
    prepare(2);
    const std::string lu = path("run.lu");
    std::remove(lu.c_str());
    work_units().pwkun = simpass::lu_unit(path("run.pwk"), "new", "4b");
    if (lu_file) {
      mgun1().saveun = simpass::lu_unit(lu, "new", "4b");
      mglg1().savelu = true;
    }
    const bool autacc = !lu_file;
    bool use48 = false, scaleq = true, rustp1 = false;
    const std::vector<std::string> sbtdes = {"prices"};
    auto call = [&] {
      return filetest::terminal_of([&] {
        mgsim_opt("mg", false, use48, scaleq, rustp1, " ", sbtdes, false, "u", 1, 2, newtcn_, 1, autacc, 0.0, 1.0,
                  false, 0, 0, prevas_, "   ", "     ", false, false, errmes_);
      });
    };
    const std::string first = call();
    EXPECT_THAT(first, HasSubstr(" [Calling SU24BG.]"));
    EXPECT_FALSE(mglg1().savelu);
    const auto want = simpass::columns(2, 1);

    const std::int32_t pwk = work_units().pwkun;
    SetUp();
    prepare(2);
    work_units().pwkun = pwk;
    if (lu_file) {
      work_units().envun = simpass::lu_unit(lu, "old", "4b");
      mglg1().luop = true;
    }
    rustp1 = !lu_file;
    scaleq = !lu_file;
    const std::string again = call();
    EXPECT_EQ(simpass::columns(2, 1), want);
    EXPECT_THAT(again, Not(HasSubstr("SU24BG")));
    EXPECT_THAT(again,
                HasSubstr(lu_file ? "   (Old LU decomposition read.)\n" : "  (Read LU decomposition from PWK file.)\n"));
    // The LU file made from scaled equations turns scaling on.
    if (lu_file) {
      EXPECT_THAT(again, HasSubstr(" Scaling the equations since this was done when producing the LU file.)"));
    }
    EXPECT_TRUE(scaleq);
    EXPECT_FALSE(mglg1().luop);
  }
}

TEST_F(SimDriver, StartOfPassLines) {
  struct Case {
    std::int32_t kstepa, npassa, ksint, nsint, eqnz;
    std::string want;
  };
  // Every line of the terminal starts with a blank.
  const std::vector<Case> cases = {
      {1, 1, 1, 1, 30, " \n  (Beginning a simulation.)\n"},
      {1, 4, 1, 1, 30, " \n  (Beginning simulation for pass number 1 of a 4-pass simulation.)\n"},
      {4, 8, 2, 3, 30,
       "  (There are now 30 nonzeros in those parts of\n      the equations calculated for this step.)\n  \n"
       " \n  (Beginning simulation for pass number 4 of a 8-pass simulation,\n    subinterval 2.)\n"},
      {2, 2, 1, 1, 117,
       "  (There are now 117 nonzeros in those parts of\n      the equations calculated for this step.)\n  \n"
       " \n  (Beginning simulation for pass number 2 of a 2-pass simulation.)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(filetest::terminal_of([&] { output_sim_info(c.kstepa, c.npassa, c.ksint, c.nsint, c.eqnz); }), c.want);
  }
}

// The first step of calculation 2 was solved with calculation 1: its
// columns are copied, nothing is formed or decomposed, and the shocks of
// the next step are made as the Newton action asks.
TEST_F(SimDriver, FirstStepOfALaterCalculationCopiesItsSolutions) {
  struct Case {
    std::string newtan;
    bool partitioned, newton_shock;
  };
  const std::vector<Case> cases = {{"u", true, false}, {"c", true, true}, {"x", false, false}, {"uc", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.newtan);
    SetUp();
    prepare(2);
    condensed_totals() = CondensedTotals{kCols, kRows};
    Dxinc5& d5 = dxinc5();
    for (std::int32_t j = 1; j <= 2; ++j)
      for (std::int32_t i = 0; i < kRows; ++i) d5.mstsol.column(j, 2)[static_cast<std::size_t>(i)] = 0.5f * (i - j);
    d5.shock.v.assign(d5.shock.v.size(), -1.0f);
    mgsim_hv().pos.kmstsl = 2;
    mgsim_hv().pos.nstep = 4;
    const std::string out = pass({false, c.newtan, 1, 4});
    for (std::int32_t j = 1; j <= 2; ++j)
      for (std::int32_t i = 0; i < kRows; ++i)
        EXPECT_EQ(d5.cumcol.column(j)[static_cast<std::size_t>(i)], 0.5f * (i - j));
    EXPECT_EQ(prevas_, 0.5f * (1 + 0 + 1 + 2 + 3 + 4 + 5 + 6));
    EXPECT_EQ(out, "");
    EXPECT_EQ(mgmnz().eqnz, 0);
    // The shares of a quarter of the change shock d(agr), 6.
    EXPECT_EQ(d5.shock(3), c.partitioned ? 1.5f : -1.0f);
    EXPECT_EQ(d5.shock(4), c.newton_shock ? 1.0f : c.partitioned ? 0.0f : -1.0f);
  }
}

// A later pass: its sum against the previous pass's.
TEST_F(SimDriver, VariationBetweenPasses) {
  prepare(1);
  full_in_workspace();
  const std::string out = pass({false, "u", 2, 2});
  const float sum = prevas_;
  ASSERT_GT(sum, 0.0f);
  EXPECT_THAT(out, HasSubstr("  (There are now " + std::to_string(full_.totnz) + " nonzeros in those parts of\n"));

  struct Case {
    float ratio;  // this pass's sum over the previous one, times 10
    bool cpdoap, same_length, warns;
  };
  const std::vector<Case> cases = {{4.9f, false, true, true},  {5.0f, false, true, false},
                                   {20.0f, false, true, false}, {20.1f, false, true, true},
                                   {4.9f, true, false, false},  {4.9f, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ratio) + (c.cpdoap ? " approximate run" : ""));
    full_in_workspace();
    run_settings().cpdoap = c.cpdoap;
    step_shock_settings().cpslen = 0.25;
    mgsim_hv().cpslenpreviousstep = c.same_length ? 0.25 : 0.5;
    hvwrn("st", 0, "convergence");
    errmes_ = std::string(70, ' ');
    const float prev = sum * 10.0f / c.ratio;
    prevas_ = prev;
    const std::string said = pass({false, "u", 2, 2});
    EXPECT_EQ(prevas_, sum);
    const std::string warning =
        " \n  %%WARNING. Variation in endogenous values between this\n    and the previous pass may indicate "
        "nonconvergence of the solutions.\n  Sum of absolute values of the endogenous variables on pass 2 is " +
        str_from_re(sum).chars() + "\n   while this sum was " +
        str_from_re(prev).chars() + " on the previous pass.\n";
    if (c.warns) {
      EXPECT_THAT(said, HasSubstr(warning));
      EXPECT_THAT(said, HasSubstr("12.6.2"));
      EXPECT_EQ(errmes_, tf_fit("W-Variation in solutions between passes", 70));
      ASSERT_TRUE(stop_state().warning_count.has_value());
      EXPECT_EQ(dict_str_int_get(*stop_state().warning_count, str("convergence"), 0), 1);
    } else {
      EXPECT_THAT(said, Not(HasSubstr("Variation")));
      EXPECT_EQ(errmes_, std::string(70, ' '));
    }
  }
}

TEST_F(SimDriver, NewtonCorrectionLines) {
  prepare(1);
  mgsim_hv().pos.kstep = 2;
  for (std::int32_t n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    full_in_workspace();
    prevas_ = 1e6f;
    const std::string out = pass({false, "n", 3, 4});
    EXPECT_EQ(newtcn_, n);
    EXPECT_THAT(out, HasSubstr(" \n  [After Newton correction number " + std::to_string(n) +
                               " after 2 Euler steps.]\n  Sum of absolute values of endogenous variables for Newton "
                               "correction is "));
    EXPECT_THAT(out, HasSubstr(".\n  The norm of this Newton correction vector is "));
    EXPECT_THAT(out, Not(HasSubstr("Variation")));
  }
  full_in_workspace();
  pass({false, "u", 3, 4});
  EXPECT_EQ(newtcn_, 0);
}

TEST_F(SimDriver, GivenMatrixWithAnEmptyColumnStops) {
  prepare(1);
  // The left-hand side handed over ready, its third column all zero.
  const std::int32_t nz = simpass::cut_lhs(full_);
  simpass::load_workspace(full_, nz);
  for (std::int32_t k = 1; k <= nz; ++k)
    if (mgmnz().eqcol(k) == 3) mgmnz().eqcoef(k) = 0.0f;
  mgmnz().eqnz = nz;
  condensed_totals() = CondensedTotals{kCols, kRows};
  mgsim_hv().usoebc = false;
  HV_EXPECT_EXIT_CAPTURED(
      {
        std::atexit([] { std::printf("lhsing %d\n", mgsin1().lhsing ? 1 : 0); });
        call({true, "u", 2, 2});
      },
      1, "empty");
  const testing_child::Captured c = testing_child::read_captured("empty");
  EXPECT_THAT(c.out, HasSubstr("   (Total number of nonzero entries \n    in the left hand side matrix is " +
                               std::to_string(nz) + ".)\n"));
  EXPECT_THAT(c.out, HasSubstr(" \n   The LHS Matrix must be singular because\n    at least one row or column contains "
                               "no entries.\n"));
  EXPECT_THAT(c.out, HasSubstr("   See above for detailed information about the row(s)\n   and/or column(s) which "
                               "show these problems.\n"));
  // The column named from the variable and element tables.
  EXPECT_THAT(c.out, HasSubstr("    the only coefficients shown are zero.\n    d(\"agr\")\n"));
  EXPECT_THAT(c.out + c.err, HasSubstr("E-One row or column of LHS Matrix has no entries"));
  EXPECT_THAT(c.out + c.err, HasSubstr("MGSIM_HV"));
  EXPECT_THAT(c.out, HasSubstr("lhsing 1"));
}

// An Equations file whose variables are not the model's is a data error
// that names the file.
TEST_F(SimDriver, EquationsFileOfAnotherModelStops) {
  struct Case {
    const char* tag;
    std::function<void(SimDriver&)> alter;
    const char* stop;
  };
  const Case cases[] = {
      // The model's tables count one condensed variable more than the file.
      {"numcvc",
       [](SimDriver&) {
         Dxinc1& d1 = dxinc1();
         d1.numcvc += 1;
         d1.cvcnam.resize(static_cast<std::size_t>(d1.numcvc), std::string(15, ' '));
         d1.cvcncp.resize(static_cast<std::size_t>(d1.numcvc), 0);
       },
       "E-NUMCVC is not equal NCVC1"},
      // The same number of columns, one moved from the first variable to
      // the second.
      {"counts",
       [](SimDriver& t) {
         std::vector<eqfile::Header> hs = t.m_.headers();
         auto& n = fixture::find_header(hs, "VNCP")->ints;
         n[0] -= 1;
         n[1] += 1;
         eqfile::write(t.path("other.ha"), "ha", hs);
         mgun1().eqsun = eqfile::open_old(t.path("other.ha"), "ha");
       },
       "E-Component counts of the Equations file are not the model's"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.tag);
    SetUp();
    prepare(1);
    k.alter(*this);
    HV_EXPECT_EXIT_CAPTURED(call({false, "u", 1, 2}), 1, k.tag);
    const testing_child::Captured c = testing_child::read_captured(k.tag);
    EXPECT_THAT(c.out, HasSubstr("  File is:  "));
    EXPECT_THAT(c.out, ::testing::ContainsRegex("/(sim|other)\\.ha"));
    EXPECT_THAT(c.out + c.err, HasSubstr(k.stop));
    EXPECT_THAT(c.out + c.err, Not(HasSubstr("internal program error")));
  }
}

TEST_F(SimDriver, NoRows) {
  prepare(2);
  condensed_totals() = CondensedTotals{kCols, 0};
  mgsim_hv().pos.kmstsl = 2;
  prevas_ = 7.0f;
  pass({false, "x", 1, 4});
  EXPECT_EQ(prevas_, 0.0f);
}

}  // namespace
}  // namespace hv
