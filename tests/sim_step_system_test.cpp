// The linear system of a simulation step on the fixture model with a known
// answer: the condensed-system sizes and lists, the Equations file read in
// both layouts, the left-hand side cut out for a closure with partly
// endogenous variables, and its scaling; then the naming of rows, the
// listings of empty and all-zero rows and columns, and the stops.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <regex>

#include "auxfiles_support.h"
#include "core/stop.h"
#include "eqfile_support.h"
#include "fixture_sim_model.h"
#include "sim_lhs_names.h"
#include "model/mgbas1.h"
#include "sim/condensed_sizes.h"
#include "sim/equation_scaling.h"
#include "sim/lhs_matrix.h"
#include "sim/lsq_scaling.h"
#include "sim/mgsin1.h"
#include "sim/step_equations.h"
#include "core/state.h"

namespace hv {
namespace {

using V = std::vector<std::int32_t>;
using C = std::vector<char>;
using simfix::SimModel;

// The full matrix as read, with room to spare.
struct Full {
  // Strings are blank-filled and vectors presized because read and cut pass these sizes on as
  // limits: 20 variables, 100 entries and up to 30 column pointers. Enlarging a limit there means
  // enlarging the member here.
  std::string model = std::string(8, ' '), modeli = std::string(60, ' ');
  std::int32_t versio = 0, nvar = 0, nequat = 0, totnz = 0, totnum = 0;
  std::vector<std::string> var = std::vector<std::string>(20, std::string(15, ' '));
  V ncomp = V(20, 0);
  std::vector<float> a = std::vector<float>(100, 0.0f);
  V irn = V(100, 0), icn = V(100, 0), colptr = V(30, 0);
};

// A closure: endogenous component counts per variable and the lists of
// the partly endogenous ones.
struct Closure {
  // One count per variable, 0 for a wholly exogenous one.
  V orendc;
  // The 1-based component numbers, variable after variable. In kSquare only the third variable is
  // partly endogenous, 2 of its 3 components, so {1, 3} belongs to it.
  V orendl;
};

// q, d(1,3), z, x1, x2, y endogenous: 8 columns.
const Closure kSquare = {{2, 0, 2, 1, 1, 1, 1, 0}, {1, 3}};

// A test goes through the helpers in order: open_eq writes the fixture model to a file and opens
// it, read fills a Full from that unit, and cut reduces the same Full to the endogenous columns.
class SimStepSystem : public auxtest::AuxFilesTest {
 public:
  using filetest::FileTest::path;
  // The Mgsin1 state is shared by the whole process, so it is reset here to keep flags such as
  // lhsing from carrying over between tests.
  void SetUp() override {
    AuxFilesTest::SetUp();
    mgsin1() = Mgsin1();
  }

  // alter changes the headers before they are written, which is how the stop cases damage a file.
  // The name becomes sim.ha or sim.4b, and those cases look for it in the messages.
  std::int32_t open_eq(const std::string& layout, const std::function<void(std::vector<eqfile::Header>&)>& alter = {}) {
    std::vector<eqfile::Header> hs = m_.headers();
    if (alter) alter(hs);
    const std::string p = path("sim." + layout);
    eqfile::write(p, layout, hs);
    return eqfile::open_old(p, layout);
  }

  // mmtcol is the limit on columns; the default 29 goes with the 30 pointers of Full, since the
  // pointers need one more place than there are columns. entst is the 1-based position where the
  // first matrix entry is stored.
  void read(std::int32_t u, Full& f, std::int32_t mmtcol = 29, std::int32_t entst = 1) {
    std::string e(70, ' ');
    rdeq4(u, 20, "NUMCVC", 20, "MMNROW", 100, "MMNZ1", 100, "MMNZ", mmtcol, "MMNCOL", entst, 1, f.model, f.versio,
          f.modeli, f.nvar, f.var, f.ncomp, f.nequat, f.totnz, f.a, f.irn, f.totnum, f.colptr, e);
  }

  LhsNames names(bool named) { return names_.of(m_, 20, named); }

  // Works in place: a, irn and colptr hold the full matrix on entry and the left-hand side
  // afterwards, and icn is filled. It therefore needs a read on the same Full first, and a second
  // cut needs a fresh read.
  void cut(Full& f, const Closure& c, std::int32_t& nz, std::int32_t dcolp = 30, bool named = true,
           bool isup26 = false) {
    std::string e(70, ' ');
    V pos(10), rowptr(30);
    wkflhm("mg", f.nvar, 20, f.ncomp, names(named), f.nequat, c.orendc, 10, static_cast<std::int32_t>(c.orendl.size()),
           c.orendl, 100, f.a, f.icn, 100, f.irn, dcolp, f.colptr, false, 0, isup26, nz, 10, pos, 30, rowptr, e);
  }

  SimModel m_;
  simfix::SimLhsNames names_;
};

TEST_F(SimStepSystem, DriverReadsCutsAndScalesTheSystemOfAStep) {
  // Model tables: the fixture's variables plus a backsolved one, its
  // equations plus the backsolved one's.
  std::vector<std::string> vcnam = m_.vcnam;
  vcnam.push_back("bk");
  // One index count per variable, with the set numbers of the indexed ones listed in turn in
  // vcstn. Variables 1, 2, 3 and 9 take sets 1, 1, 2 and 2, with 2 and 3 elements, which gives
  // component counts 2, 2, 3, 1, 1, 1, 1, 1 and 3.
  const V vcnind = {1, 1, 1, 0, 0, 0, 0, 0, 1};
  const V vcstn = {1, 1, 2, 2};
  const C vcstat = {'c', 'c', 'c', 'c', 'c', 'c', 'c', 'c', 'b'};
  V ncp(9), neq(6), colbf(9), rowbf(6);
  std::int32_t totcol = 0, totrow = 0;
  std::string e(70, ' ');
  mgpreq(9, vcnind, C(9, 'y'), ncp, vcstat, 4, vcstn, 6, V{1, 1, 0, 0, 0, 1}, C(6, 'y'), neq,
         C{'c', 'c', 'c', 'c', 'c', 'b'}, 3, V{1, 2, 2}, 2, m_.ssz, 12, 8, colbf, totcol, rowbf, totrow, e);
  // The backsolved variable's 3 components and the backsolved equation's 3 rows are left out:
  // 2+2+3+1+1+1+1+1 = 12 columns and 2+3+1+1+1 = 8 rows.
  EXPECT_EQ(totcol, 12);
  EXPECT_EQ(totrow, 8);
  // Each entry is the number of columns before that variable, so the third one begins after 4. The
  // backsolved variable gets the total, 12, in the last place.
  EXPECT_EQ(colbf, (V{0, 2, 4, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(rowbf, (V{0, 2, 5, 6, 7, 8}));

  std::vector<std::string> cvcnam(8, std::string(15, ' ')), bvcnam(9, std::string(15, ' '));
  V cvcncp(8), bvcncp(9);
  mgcvc("c", 9, vcnam, ncp, vcstat, 8, cvcnam, cvcncp, e);
  // Selecting with "b" keeps the backsolved variable as well, hence nine names instead of eight.
  mgcvc("b", 9, vcnam, ncp, vcstat, 9, bvcnam, bvcncp, e);
  EXPECT_EQ(cvcncp, m_.ncp);
  EXPECT_EQ(bvcnam.back(), "bk             ");
  EXPECT_EQ(bvcncp.back(), 3);
  C vclvc1(9);
  std::int32_t tlval = 0;
  V vclev = m_.vclev;
  vclev.push_back(1);
  mglevc(9, 9, vcstat, ncp, vclev, 9, 9, vclvc1, tlval, e);
  EXPECT_EQ(std::string(vclvc1.begin(), vclvc1.end()), "yynnyyyny");
  // The sum skips variables 3, 4 and 8, marked n, but counts the 3 components of the backsolved
  // one, which has no column in the condensed system.
  EXPECT_EQ(tlval, 2 + 2 + 1 + 1 + 1 + 3);

  const std::vector<SimModel::Entry> full = m_.matrix();
  for (const std::string layout : {"ha", "4b"}) {
    SCOPED_TRACE(layout);
    Full f;
    const std::string out = filetest::terminal_of([&] { read(open_eq(layout), f); });
    EXPECT_NE(out.find("  The model has 12 variables and 8 equations.\n"), std::string::npos) << out;
    EXPECT_EQ(f.versio, 3);
    EXPECT_EQ(f.model, "SIMFIX  ");
    EXPECT_EQ(f.nvar, 8);
    for (std::size_t v = 0; v < 8; ++v) EXPECT_EQ(f.var[v], cvcnam[v]);
    EXPECT_EQ(f.totnum, totcol);
    EXPECT_EQ(f.nequat, totrow);
    ASSERT_EQ(f.totnz, static_cast<std::int32_t>(full.size()));
    // The pointer after the last of the 12 columns is one past the last entry, which closes column
    // 12.
    EXPECT_EQ(f.colptr[12], f.totnz + 1);
    for (std::size_t k = 0; k < full.size(); ++k) {
      EXPECT_EQ(f.a[k], full[k].value);
      EXPECT_EQ(f.irn[k], full[k].row);
      // Full keeps no column numbers after the read, so the column is checked through the
      // pointers: the 1-based position k + 1 must lie from the start of its column up to, but not
      // including, the start of the next.
      EXPECT_TRUE(f.colptr[static_cast<std::size_t>(full[k].col - 1)] <= static_cast<std::int32_t>(k) + 1 &&
                  static_cast<std::int32_t>(k) + 1 < f.colptr[static_cast<std::size_t>(full[k].col)]);
    }

    // The left-hand side: the endogenous columns, entry by entry.
    std::int32_t nz = 0;
    const std::string cutout = filetest::terminal_of([&] { cut(f, kSquare, nz); });
    EXPECT_EQ(cutout,
              " \n   (Total number of endogenous variables is 8.)\n"
              "   (Total number of nonzero entries \n    in the left hand side matrix is 16.)\n");
    // Columns 5 to 7 are the third variable; its components 1 and 3 become columns 3 and 4, and
    // component 2 gets 0, meaning exogenous.
    const V lhscol = {1, 2, 0, 0, 3, 0, 4, 5, 6, 7, 8, 0};  // full column -> left-hand-side column
    std::size_t k = 0;
    for (const SimModel::Entry& x : full) {
      const std::int32_t j = lhscol[static_cast<std::size_t>(x.col - 1)];
      // Exogenous entries are skipped without advancing k, so the kept ones must follow each other
      // without gaps and in their old order.
      if (j == 0) continue;
      ASSERT_LT(k, static_cast<std::size_t>(nz));
      EXPECT_EQ(f.a[k], x.value);
      EXPECT_EQ(f.irn[k], x.row);
      EXPECT_EQ(f.icn[k], j);
      ++k;
    }
    EXPECT_EQ(k, static_cast<std::size_t>(nz));
    EXPECT_EQ(f.colptr[8], nz + 1);

    // Scaling: the factors are the exponentials of the least-squares ones.
    std::vector<float> r(8), c(8), w(40), rscal(8), cscal(8), simrw(40);
    std::int32_t ifail = 0;
    // This has to run before mgsim2, which overwrites f.a with the scaled values. It gives the
    // logarithms of the factors for the same unscaled matrix.
    sx19a(8, 8, nz, f.a.data(), f.irn.data(), f.icn.data(), r.data(), c.data(), w.data(), 0, ifail);
    const std::vector<float> before(f.a.begin(), f.a.begin() + nz);
    const V debg(400, 0);
    mgsim2(400, debg, 8, 8, nz, 40, 100, 100, 100, 1, 1, 1, 8, rscal, cscal, f.a, f.irn, f.icn, simrw, e);
    for (std::size_t i = 0; i < 8; ++i) {
      EXPECT_EQ(rscal[i], std::exp(r[i]));
      EXPECT_EQ(cscal[i], std::exp(c[i]));
    }
    // The comparison is exact, so the product is formed as row factor times value times column
    // factor; another order could round differently in single precision.
    for (std::size_t q = 0; q < before.size(); ++q) {
      EXPECT_EQ(f.a[q], rscal[static_cast<std::size_t>(f.irn[q] - 1)] * before[q] *
                            cscal[static_cast<std::size_t>(f.icn[q] - 1)]);
    }
  }
}

TEST_F(SimStepSystem, MatrixReadFromALaterPositionIsAddressedFromThere) {
  Full f;
  filetest::terminal_of([&] { read(open_eq("4b"), f, 29, 4); });
  const std::vector<SimModel::Entry> full = m_.matrix();
  ASSERT_EQ(f.totnz, static_cast<std::int32_t>(full.size()));
  // Positions are 1-based: a start at 4 puts the first entry at index 3 and raises the pointers by
  // 3, so the closing one is 4 + totnz instead of 1 + totnz.
  EXPECT_EQ(f.colptr[0], 4);
  EXPECT_EQ(f.colptr[12], 4 + f.totnz);
  for (std::size_t k = 0; k < full.size(); ++k) {
    EXPECT_EQ(f.a[k + 3], full[k].value);
    EXPECT_EQ(f.irn[k + 3], full[k].row);
  }
  // The closure's lists are read from one cursor: the fully endogenous
  // variables use no entries.
  std::int32_t cur = 0;
  V pos(3, -1);
  std::string e(70, ' ');
  // All 3 components are endogenous, so the positions are simply 1, 2, 3, the list is ignored and
  // the cursor stays at 0.
  cntpos(3, 3, 4, 3, V{2, 1, 3}, cur, pos, e);
  EXPECT_EQ(pos, (V{1, 2, 3}));
  EXPECT_EQ(cur, 0);
  // Two of three are endogenous, so two entries, 3 and 1, are taken at the cursor. Positions
  // follow the list order: component 3 gets 1, component 1 gets 2, the unlisted component 2 gets
  // 0, and the cursor moves to 2.
  cntpos(3, 2, 4, 3, V{3, 1, 2}, cur, pos, e);
  EXPECT_EQ(pos, (V{2, 0, 1}));
  EXPECT_EQ(cur, 2);
}

TEST_F(SimStepSystem, ExactAnswerOfTheLogLinearBlock) {
  // The fixture's promise: (I-A) ln Q = B ln(1+s) holds for its answer.
  const std::vector<double> q = m_.exact_q_levels({10.0, -5.0});
  const double l0 = std::log(q[0]), l1 = std::log(q[1]);
  // First row of the identity; the shock of 10 percent makes 1+s equal to 1.10. The second row
  // uses -5 percent, hence 0.95.
  EXPECT_NEAR((1 - m_.a[0][0]) * l0 - m_.a[0][1] * l1, m_.b[0] * std::log(1.10), 1e-12);
  EXPECT_NEAR(-m_.a[1][0] * l0 + (1 - m_.a[1][1]) * l1, m_.b[1] * std::log(0.95), 1e-12);
}

TEST_F(SimStepSystem, RowsAreNamedByBlockAndElements) {
  struct Case {
    std::int32_t row;
    bool named, useqst;
    C eqstat;
    std::string text;
  };
  // The blocks have 2, 3, 1, 1 and 1 rows, so row 4 is the second of E_d, whose rows are 3 to 5.
  // With the statuses b, c, x, c, c only E_d, E_x2 and E_y count, and they take rows 1 to 3, 4 and
  // 5. Without names the number is printed as given, even 17 in a system of 8 rows.
  const std::vector<Case> cases = {
      {17, false, false, C(5, 'c'), "number 17"},
      {2, true, false, C(5, 'c'), "E_q(\"manu\")"},
      {4, true, false, C(5, 'c'), "E_d(\"mine\")"},
      {8, true, false, C(5, 'c'), "E_y"},
      // Only the "c" blocks take rows.
      {1, true, true, C{'b', 'c', 'x', 'c', 'c'}, "E_d(\"agr\")"},
      {4, true, true, C{'b', 'c', 'x', 'c', 'c'}, "E_x2"},
      {5, true, true, C{'b', 'c', 'x', 'c', 'c'}, "E_y"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    std::string text(256, ' '), e(70, ' ');
    // If the call left this at -1, the cast below would turn it into a huge length, the whole
    // 256-character text would be compared, and the case would fail.
    std::int32_t len = -1;
    hveqn0(k.row, k.named, 2, 2, m_.ssz, names_.stelst, names_.elad, k.named, 5, m_.elements, k.named, 5, 5,
           m_.eqnam, m_.eqnind, k.eqstat, k.useqst, 2, m_.eqstn, text, len, e);
    EXPECT_EQ(text.substr(0, static_cast<std::size_t>(len)), k.text);
    EXPECT_EQ(tf_trim(text), k.text);
  }
}

TEST_F(SimStepSystem, ScalingLeavesUnitEntriesAndReportsFirstPositions) {
  // A 3 by 3 matrix of ones and minus ones: factors 1, nothing changes.
  std::vector<float> a = {1, -1, 1, 1, -1, 1, 1};
  const V irn = {1, 2, 3, 1, 2, 3, 1}, icn = {1, 1, 2, 2, 3, 3, 3};
  std::vector<float> rscal(3), cscal(3), w(15);
  V debg(400, 0);
  debg[72] = 1;  // switch 73
  std::string e(70, ' ');
  const std::string out = filetest::terminal_of(
      [&] { mgsim2(400, debg, 3, 3, 7, 15, 7, 7, 7, 2, 1, 1, 3, rscal, cscal, a, irn, icn, w, e); });
  EXPECT_EQ(rscal, (std::vector<float>{1, 1, 1}));
  EXPECT_EQ(cscal, (std::vector<float>{1, 1, 1}));
  EXPECT_EQ(a, (std::vector<float>{1, -1, 1, 1, -1, 1, 1}));
  EXPECT_NE(out.find("scalings vary from"), std::string::npos) << out;
  // With equal factors both the smallest and the largest are reported at row 1, so a tie must go
  // to the first position.
  EXPECT_NE(out.find(" (row 1) to "), std::string::npos) << out;
  EXPECT_NE(out.find(" (row 1).]"), std::string::npos) << out;
  EXPECT_NE(out.find(" (col 1).]"), std::string::npos) << out;
  EXPECT_EQ(out.find("RSCAL values"), std::string::npos) << "switch 72 is off";
}

// The listings of empty and all-zero rows and columns on a small matrix:
// 4 rows, 3 columns; row 2 has no entries, row 3 only a stored zero,
// column 2 none, column 3 only a zero.
TEST_F(SimStepSystem, ListingsOfEmptyAndZeroRowsAndColumns) {
  // As row, column, value the entries are (1,1,1), (4,1,2), (3,3,0) and (4,3,0). Row 4 also holds
  // a stored zero but is not an all-zero row, because of its 2 in column 1.
  const std::vector<float> a = {1.0f, 2.0f, 0.0f, 0.0f};
  const V irn = {1, 4, 3, 4}, icn = {1, 1, 3, 3};
  for (const char* type : {"eqs", "lhs"}) {
    for (const bool named : {false, true}) {
      SCOPED_TRACE(std::string(type) + (named ? " named" : " numbered"));
      EmptyFlags fl;
      std::string e(70, ' ');
      V rowptr(10), colptr(10);
      const std::string out = filetest::terminal_of([&] {
        // The endogenous counts equal the component counts, so no variable is partly endogenous
        // and the list is empty.
        eqrcz2(4, 3, type, 4, 4, 4, a, irn, icn, 20, 8, m_.ncp, V{2, 2, 3, 1, 1, 1, 1, 1}, 0, V{}, names(named), 6,
               rowptr, 5, colptr, fl, e);
      });
      EXPECT_TRUE(fl.rowne && fl.rowaez && fl.colne && fl.colaez);
      const std::string golden = std::string(HV_SOURCE_DIR) + "/tests/golden/sim_step_system/" + type +
                                 (named ? "_named" : "_numbered") + ".txt";
      // The whole output must match, blanks and line breaks included, so a change of wording in
      // the listing needs the four files updated.
      EXPECT_EQ(out, filetest::slurp(golden));
    }
  }
}

TEST_F(SimStepSystem, CompactRangesKeepLinesShort) {
  // 150 rows, every third one empty: one range each, lines of at most 78.
  std::vector<float> a;
  V irn, icn;
  for (std::int32_t r = 1; r <= 150; ++r) {
    // Leaving out 3, 6, ..., 150 gives 50 empty rows with no two adjacent, so nothing can be
    // joined into a longer range.
    if (r % 3 == 0) continue;
    a.push_back(1.0f);
    irn.push_back(r);
    icn.push_back(1);
  }
  EmptyFlags fl;
  std::string e(70, ' ');
  V rowptr(160), colptr(10);
  const std::string out = filetest::terminal_of([&] {
    eqrcz2(150, 1, "eqs", 200, 200, static_cast<std::int32_t>(a.size()), a, irn, icn, 20, 8, m_.ncp, m_.ncp, 0, V{},
           names(false), 152, rowptr, 3, colptr, fl, e);
  });
  std::size_t listed = 0;
  for (const std::string& l : testing_child::split_lines(out)) {
    // Only lines made up of blanks, numbers and commas are counted, with a trailing comma allowed
    // where the list runs on; headings and sentences are passed over.
    if (!std::regex_match(l, std::regex(" +[0-9]+(, [0-9]+)*,?"))) continue;
    EXPECT_LE(l.size(), 78u) << l;
    ++listed;
  }
  // Written with a comma and a blank each, 3 one-digit, 30 two-digit and 17 three-digit numbers
  // take 9 + 120 + 85 = 214 characters, more than two lines of 78 can hold.
  EXPECT_EQ(listed, 6u) << "three lines for each of the two lists\n" << out;
  EXPECT_NE(out.find(", 150\n"), std::string::npos) << out;
}

// Each stop in a child process, with its status and lines.
TEST_F(SimStepSystem, StopsOfTheReadTheCutAndTheScaling) {
  struct Case {
    // Also names the captured output that is read back after the child ends, so tags should stay
    // distinct.
    const char* tag;
    std::function<void(SimStepSystem&)> run;
    // 1 for damaged files, limits that are too small and unsuitable closures; 4 for the internal
    // errors, where a routine is called directly with arguments that do not fit.
    int status;
    std::vector<std::string> lines;
  };
  const auto read_altered = [](const char* layout, std::function<void(std::vector<eqfile::Header>&)> alter,
                               std::int32_t mmtcol = 29) {
    // Captures by value, because the returned function runs in the loop below, after the arguments
    // of this helper are gone.
    return [=](SimStepSystem& t) {
      Full f;
      t.read(t.open_eq(layout, alter), f, mmtcol);
    };
  };
  const auto set_row = [](std::int32_t pos, std::int32_t row) {
    return [=](std::vector<eqfile::Header>& h) { fixture::find_header(h, "RPOS")->ints[static_cast<std::size_t>(pos - 1)] = row; };
  };
  // The cases show the order of the checks. For 8 columns, dcolp = 8 stops at the integer check
  // and 9 passes it but stops at DMCLPT. The emptyrow closure has only 5 endogenous columns, yet
  // it stops for the empty row, so that check comes before the one for a square system.
  const auto cut_with = [](Closure c, std::int32_t dcolp) {
    return [=](SimStepSystem& t) {
      Full f;
      t.read(t.open_eq("ha"), f);
      std::int32_t nz = 0;
      // The stop ends the child inside cut, so code after the call would not run. An exit handler
      // registered beforehand prints the flag, which is how the parent can see the child's state.
      std::atexit([] { std::printf("lhsing %d\n", mgsin1().lhsing ? 1 : 0); });
      t.cut(f, c, nz, dcolp);
    };
  };
  const std::vector<Case> cases = {
      // A damaged Equations file is a data error naming the file.
      {"row0", read_altered("ha", set_row(5, 0)), 1,
       {" **STOP because a row is out of range.", " When I = 5 IRN(I) = 0", " but number of equations is 8.",
        "  File is:  ", "sim.ha", "E--TYPE: 2"}},
      {"row9", read_altered("4b", set_row(7, 9)), 1,
       {" When I = 7 IRN(I) = 9", " but number of equations is 8.", "sim.4b", "E--TYPE: 2"}},
      {"cptr", read_altered("ha", [](auto& h) {
         fixture::find_header(h, "CPTR")->ints[3] = 10;  // column 4 starts after column 5
       }), 1,
       {" **STOP because inconsistent column pointer (COLPTR) input.", " When I = 4 COLPTR(I) = 10",
        " but COLPTR(I+1) = 9.", "sim.ha", "E--TYPE: 2"}},
      {"mmtcol", read_altered("ha", {}, 11), 1, {"sim.ha", "E-MMTCOL too small"}},
      {"vncp", read_altered("4b", [](auto& h) { fixture::find_header(h, "VNCP")->ints[1] = -40; }), 1,
       {"sim.4b", "E--TYPE: 4  POSITION: 130"}},
      {"nrow", [](SimStepSystem& t) {
         // The file is closed before its bytes are read back and changed. Four characters replace
         // four, so the lengths and positions in the file stay as they were.
         SimStepSystem::close_keep(t.open_eq("4b"));
         std::string bytes = filetest::slurp(t.path("sim.4b"));
         const std::size_t p = bytes.find("NROW");
         bytes.replace(p + 12, 4, "ROWS");
         filetest::put(t.path("sim.4b"), bytes);
         Full f;
         t.read(eqfile::open_old(t.path("sim.4b"), "4b"), f);
       }, 1, {"(ERROR RETURN FROM ROUTINE:RDEQ4)", "sim.4b", "E--TYPE: 2  POSITION: 115"}},
      {"notsquare", cut_with({{2, 0, 2, 1, 1, 1, 0, 0}, {1, 3}}, 30), 1,
       {" **STOP since NENDOG is not equal to the number of equations.", " DO NOT do LU decomposition.",
        "E-NENDOG does not equal NEQUAT"}},
      {"dcolp", cut_with(kSquare, 8), 1,
       {" %% One integer with value 8  should not have been greater than 7.\n", "E--TYPE: 3  POSITION: 250"}},
      {"dmclpt", cut_with(kSquare, 9), 1, {"DMCLPT too small"}},
      {"emptyrow", cut_with({{0, 2, 2, 1, 0, 0, 0, 0}, {1, 3}}, 30), 1,
       {"   LHS matrix must be structurally singular, because\n", "E-One row or column of LHS matrix has no entries",
        "lhsing 1"}},
      // A closure list that does not fit its variable is an internal error.
      {"cntposcount", [](SimStepSystem&) {
         // Three components are listed for a variable that has two.
         std::int32_t cur = 0;
         V pos(3);
         std::string e(70, ' ');
         cntpos(2, 3, 5, 0, V{}, cur, pos, e);
       }, 4, {"E-More components listed than the variable has"}},
      {"cntposentry", [](SimStepSystem&) {
         // Entry 4 lies outside the components 1 to 3.
         std::int32_t cur = 0;
         V pos(3);
         std::string e(70, ' ');
         cntpos(3, 1, 5, 1, V{4}, cur, pos, e);
       }, 4, {"E-Listed component out of range"}},
      {"cntposcursor", [](SimStepSystem&) {
         // From cursor 1, two entries would reach position 3 of a list of 2.
         std::int32_t cur = 1;
         V pos(3);
         std::string e(70, ' ');
         cntpos(3, 2, 5, 2, V{1, 2}, cur, pos, e);
       }, 4, {"E-Component list cursor past its end"}},
      {"scaling", [](SimStepSystem&) {
         // A 1 by 1 system without entries gives the scaling nothing to work on, so it must end in
         // the error stop.
         std::vector<float> r(1), c(1), w(5), a;
         const V d(400, 0);
         std::string e(70, ' ');
         mgsim2(400, d, 1, 1, 0, 5, 1, 1, 1, 1, 1, 1, 1, r, c, a, V{}, V{}, w, e);
       }, 4, {" Error scaling the LHS.", "E-Error scaling LHS"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.tag);
    // The statement runs in the child. If the expected stop does not happen, end_process(0) ends
    // it with status 0, which differs from the 1 or 4 wanted and fails the case.
    HV_EXPECT_EXIT_CAPTURED(
        {
          k.run(*this);
          hv::end_process(0);
        },
        k.status, k.tag);
    const std::string out = testing_child::read_captured(k.tag).out;
    for (const std::string& l : k.lines) EXPECT_NE(out.find(l), std::string::npos) << l << "\n" << out;
  }
}

}  // namespace
}  // namespace hv
