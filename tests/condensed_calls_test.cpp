// The main program's calls of the condensed-system routines take their
// arguments from the model's records: on the simulation fixture loaded
// into the tables, each call leaves the records as the routine called with
// the same tables by hand does.
#include "sim/condensed_calls.h"

#include <gtest/gtest.h>

#include "cmf/data_files.h"
#include "core/testing_child.h"
#include "fixture_sim_model.h"
#include "model/engine_counts.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/result_stores.h"
#include "model/table_queries.h"
#include "run/setup_sequence.h"
#include "sim/condensed_sizes.h"

namespace hv {
namespace {

using V = std::vector<std::int32_t>;
using C = std::vector<char>;
using S = std::vector<std::string>;

// Capacities above the counts, so that a call handing on a capacity in
// place of a count shows.
constexpr std::int32_t kSpare = 3;

// Takes the vector by value, so the caller's list keeps its true length while the returned copy
// gets the spare slots. n must be at least v.size(), since resize would otherwise drop entries
// from the end.
template <class T>
std::vector<T> padded(std::vector<T> v, std::size_t n, T fill) {
  v.resize(n, fill);
  return v;
}

// Holds each table twice: padded to capacity in the model's records, where the short calls find
// it, and at its true length in the members, which the tests use for the calls by hand. A short
// call that ran into the spare slots would give a different result.
class CondensedCalls : public ::testing::Test {
 protected:
  // The fixture's variables and equations, with a backsolved variable
  // bk(IND) and its equation, a variable r(COM) of status "B" and an
  // excluded variable xx(IND).
  void SetUp() override {
    testing_child::start_run_state();
    reset_mqmgcom1();
    reset_engine_counts();
    reset_mgbas1();
    saved_setup_ = setup_state();
    saved_run_ = mgrun1();
    simres0() = Simres0();

    const simfix::SimModel f;
    Mqmgcom1& m = mqmgcom1();
    m.numst = m.mmnst = 2;
    m.ssz = f.ssz;
    vcnind_ = f.vcnind;
    // One argument each for bk, r and xx. The matching set numbers 2, 1, 2 in vcstn_ stand for
    // IND, COM, IND, so both lists must grow in the same order.
    vcnind_.insert(vcnind_.end(), {1, 1, 1});
    vcstn_ = f.vcstn;
    vcstn_.insert(vcstn_.end(), {2, 1, 2});
    S vcnam = f.vcnam;
    vcnam.insert(vcnam.end(), {"bk", "r", "xx"});
    for (std::string& n : vcnam) n.resize(15, ' ');
    // Sized from the fixture's own names, before the three additions, so that the statuses 'b',
    // 'B' and 'x' fall on bk, r and xx.
    vcstat_ = C(f.vcnam.size(), 'c');
    vcstat_.insert(vcstat_.end(), {'b', 'B', 'x'});
    vcpgch_ = C(vcstat_.size(), 'y');
    vcpgch_.back() = 'n';
    V vclev = f.vclev;
    vclev.insert(vclev.end(), {1, 1, 0});
    numvc_ = static_cast<std::int32_t>(vcstat_.size());
    const auto cap = static_cast<std::size_t>(numvc_ + kSpare);
    m.numvc = numvc_;
    m.mmnvc = numvc_ + kSpare;
    m.vcnam = padded(vcnam, cap, std::string(15, ' '));
    m.vcnind = padded(vcnind_, cap + 1, 0);
    m.vcstat = padded(vcstat_, cap, 'c');
    m.vcpgch = padded(vcpgch_, cap, 'y');
    m.vclev = padded(vclev, cap, 1);
    // -1 can be no component count or column start, so an entry that a call fails to fill shows in
    // the comparisons.
    m.ncp = V(cap, -1);
    m.colbf = V(cap, -1);
    m.vcwkst = V(cap + 1, 0);
    m.vcstnp = V(cap, 1);
    // Builds 1-based starts into vcstn as a running sum of the argument counts. A variable with
    // two arguments starting at position 4 puts the next start at 6; bk, r and xx, with one
    // argument each, take the last three positions in turn.
    for (std::int32_t v = 1, p = 1; v <= numvc_; ++v) {
      m.vcstnp[static_cast<std::size_t>(v - 1)] = p;
      p += vcnind_[static_cast<std::size_t>(v - 1)];
    }
    m.dvcstn = static_cast<std::int32_t>(vcstn_.size()) + kSpare;
    m.vcstn = padded(vcstn_, static_cast<std::size_t>(m.dvcstn), 1);

    eqnind_ = f.eqnind;
    eqnind_.push_back(1);
    eqstn_ = f.eqstn;
    eqstn_.push_back(2);
    eqstat_ = C(f.eqnam.size(), 'c');
    eqstat_.push_back('b');
    numeq_ = static_cast<std::int32_t>(eqstat_.size());
    const auto ecap = static_cast<std::size_t>(numeq_ + kSpare);
    m.numeq = numeq_;
    m.mmneq = numeq_ + kSpare;
    m.eqnind = padded(eqnind_, ecap, 0);
    m.eqstat = padded(eqstat_, ecap, 'c');
    m.eqpgch = C(ecap, 'y');
    m.neq = V(ecap, -1);
    m.rowbf = V(ecap, -1);
    m.deqstn = static_cast<std::int32_t>(eqstn_.size()) + kSpare;
    m.eqstn = padded(eqstn_, static_cast<std::size_t>(m.deqstn), 1);

    // Eight condensed variables of 12 components in 8 rows; nine
    // condensed-and-backsolved.
    Dxinc5& d5 = dxinc5();
    d5.mmnrow = 8;
    d5.mmncol = 12;
    Dxinc1& d1 = dxinc1();
    d1.numcvc = 8;
    d1.mmncvc = 8 + kSpare;
    // 11 slots are the 8 condensed variables plus kSpare. The asterisks mark slots that no call
    // has written.
    d1.cvcnam = S(11, std::string(15, '*'));
    d1.cvcncp = V(11, -1);
    d1.numbvc = 9;
    d1.mmnbvc = 9 + kSpare;
    d1.bvcnam = S(12, std::string(15, '*'));
    d1.bvcncp = V(12, -1);
    d1.vclvc1 = C(12, '*');
  }

  void TearDown() override {
    setup_state() = saved_setup_;
    mgrun1() = saved_run_;
  }

  std::string e_ = std::string(70, ' ');
  std::int32_t numvc_ = 0, numeq_ = 0;
  V vcnind_, vcstn_, eqnind_, eqstn_;
  C vcstat_, vcpgch_, eqstat_;
  SetupState saved_setup_;
  Mgrun1 saved_run_;
};

TEST_F(CondensedCalls, SizesListsAndLevelsFlagsComeFromTheTables) {
  const Mqmgcom1& m = mqmgcom1();
  const Dxinc1& d1 = dxinc1();
  const simfix::SimModel f;

  // By hand, on the same tables.
  V ncp(static_cast<std::size_t>(numvc_)), neq(static_cast<std::size_t>(numeq_));
  V colbf(ncp.size()), rowbf(neq.size());
  std::int32_t totcol = 0, totrow = 0;
  // Fills ncp, which the calls by hand of mgcvc and mglevc further down take as input, so it has
  // to come first.
  mgpreq(numvc_, vcnind_, vcpgch_, ncp, vcstat_, static_cast<std::int32_t>(vcstn_.size()), vcstn_, numeq_, eqnind_,
         C(neq.size(), 'y'), neq, eqstat_, static_cast<std::int32_t>(eqstn_.size()), eqstn_, 2, f.ssz, 12, 8, colbf,
         totcol, rowbf, totrow, e_);
  // The totals equal the fixture's own, so bk, r and xx add nothing to the columns, nor bk's
  // equation to the rows.
  ASSERT_EQ(totcol, f.totnum());
  ASSERT_EQ(totrow, f.nequat);

  mgobsz(e_);
  EXPECT_EQ(V(m.ncp.begin(), m.ncp.begin() + numvc_), ncp);

  // The capacities are the totals exactly, and differ: a swap would stop.
  mgpreq(e_);
  EXPECT_EQ(V(m.ncp.begin(), m.ncp.begin() + numvc_), ncp);
  EXPECT_EQ(V(m.colbf.begin(), m.colbf.begin() + numvc_), colbf);
  EXPECT_EQ(V(m.neq.begin(), m.neq.begin() + numeq_), neq);
  EXPECT_EQ(V(m.rowbf.begin(), m.rowbf.begin() + numeq_), rowbf);
  EXPECT_EQ(condensed_totals().totcol, totcol);
  EXPECT_EQ(condensed_totals().totrow, totrow);

  S cvcnam(8, std::string(15, '*')), bvcnam(9, std::string(15, '*'));
  V cvcncp(8), bvcncp(9);
  mgcvc("c", numvc_, m.vcnam, ncp, vcstat_, 8, cvcnam, cvcncp, e_);
  mgcvc("b", numvc_, m.vcnam, ncp, vcstat_, 9, bvcnam, bvcncp, e_);
  mgcvc("c", e_);
  EXPECT_EQ(S(d1.cvcnam.begin(), d1.cvcnam.begin() + 8), cvcnam);
  EXPECT_EQ(V(d1.cvcncp.begin(), d1.cvcncp.begin() + 8), cvcncp);
  // Index 8 is the first spare slot; a call given the capacity 11 as the count could write here.
  EXPECT_EQ(d1.cvcnam[8], std::string(15, '*'));
  mgcvc("b", e_);
  EXPECT_EQ(S(d1.bvcnam.begin(), d1.bvcnam.begin() + 9), bvcnam);
  EXPECT_EQ(V(d1.bvcncp.begin(), d1.bvcncp.begin() + 9), bvcncp);
  // The backsolved list is the eight 'c' variables followed by bk in ninth place; r with status
  // 'B' and the excluded xx are not in it.
  EXPECT_EQ(d1.bvcnam[8], "bk             ");

  C vclvc1(9);
  std::int32_t tlval = 0;
  mglevc(numvc_, numvc_, vcstat_, ncp, V(m.vclev.begin(), m.vclev.begin() + numvc_), 9, 9, vclvc1, tlval, e_);
  mglevc(e_);
  EXPECT_EQ(C(d1.vclvc1.begin(), d1.vclvc1.begin() + 9), vclvc1);
  EXPECT_EQ(d1.vclvc1[9], '*');
  EXPECT_EQ(dxinc5().tlval, tlval);
}

TEST_F(CondensedCalls, StartValuesFillTheSimulationResults) {
  mgobsz(e_);
  setupvcwkst(e_);
  const Mqmgcom1& m = mqmgcom1();
  // 12 condensed and 3 backsolved values; r adds 2 places without values.
  const std::int32_t places = m.vcwkst[static_cast<std::size_t>(numvc_)] - 1;
  ASSERT_EQ(places, 12 + 3 + 2);
  Dxinc5& d5 = dxinc5();
  d5.mbncol = 15;
  ASSERT_TRUE(engine_obtain(d5.endsol, 15));
  // Distinct values 10, 20, ... 150 make a value put in the wrong place visible.
  for (std::int32_t k = 1; k <= 15; ++k) d5.endsol(k) = static_cast<float>(10 * k);
  Simres0& s = simres0();
  // One place more than the variables need, to catch a write past the end.
  s.dsmres = places + 1;
  s.simres.assign(static_cast<std::size_t>(s.dsmres), -1.0f);
  // Copied before either call, so both start from the same -1 fill and places left alone compare
  // equal.
  std::vector<float> want(s.simres);
  mgetsp(m.mmnvc, numvc_, vcstat_, m.vcwkst, 15, d5.endsol.all(), s.dsmres, want, e_);

  mgetsp(e_);
  EXPECT_EQ(s.simres, want);
  // Index 14 is the 15th place, which holds 10 * 15 = 150.
  EXPECT_EQ(s.simres[14], 150.0f);  // the last backsolved value
  // Index 16 is the second of r's two places. It is set to zero, not left at the -1 fill.
  EXPECT_EQ(s.simres[16], 0.0f);    // r
  EXPECT_EQ(s.simres[17], -1.0f);   // past the variables
}

TEST_F(CondensedCalls, LastStatementWritingANewFileUsesTheStatementAndFileTables) {
  // Statements: 1 write to file 1 (new), 2 read, 3 write to file 2 (old),
  // 4 write to file 1 from the Command file's extra statements.
  Mqmgcom1& m = mqmgcom1();
  m.numig = 4;
  m.mmnig = 4 + kSpare;
  // The spare statements are also "wr", and the spare entries of wrfln name file 3, which is new.
  // Going through the tables by capacity would therefore find writes that do not exist.
  m.igtp = padded(S{"wr", "rd", "wr", "wr"}, 7, std::string("wr"));
  m.igvodurar = C(7, 'n');
  m.mmnwr = 3 + kSpare;
  // One entry per write statement, not per statement: the third entry belongs to statement 4.
  m.wrfln = padded(V{1, 2, 1}, 6, 3);
  m.numfl = 3;
  m.mmnfl = 3;
  m.fltyp = S{"new", "old", "new"};
  m.flfm = C{'h', 'h', 'h'};
  struct Case {
    const char* what;
    std::int32_t numigo;
    bool final_levels;
  };
  const std::vector<Case> cases = {
      {"extra statement qualifies", 3, false},
      {"none after the file's statements", 4, false},
      {"final levels", 4, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The short call is not handed numigo and takes it from here. With 3, statement 4 comes after
    // the file's own statements; with 4, none does.
    setup_state().head.numigo = k.numigo;
    // Both pairs start out equal, so a case in which the routine leaves its outputs alone still
    // compares equal.
    std::string want_tp = "1 ", tp = "1 ";
    std::int32_t want_no = 0, no = 0, noxssw = -1;
    bool flag = false;
    mglssw(m.mmnig, 4, m.igtp, m.igvodurar, k.numigo, m.mmnwr, m.wrfln, true, 3, m.fltyp, m.flfm, k.final_levels,
           want_tp, want_no, noxssw, e_);
    mglssw(k.final_levels, tp, no, flag, e_);
    EXPECT_EQ(tp, want_tp);
    EXPECT_EQ(no, want_no);
    // The routine reports through an integer and the short call through a bool; only 1 counts as
    // true, so the starting -1 would read as false.
    EXPECT_EQ(flag, noxssw == 1);
  }
}

}  // namespace
}  // namespace hv
