// The LU file on the left-hand side of the fixture model: a decomposition
// written in both forms, scaled and not, read back into emptied arrays and
// solved bit for bit as before; the bytes of a small "4b" file against
// records built here; the headers and long names of an "ha" file through
// the program's own reader; the older SU12 layout; and the stops, each in a
// child process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <tuple>

#include "core/state.h"
#include "core/testing_child.h"
#include "fixture_sim_model.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "har/har_test_support.h"
#include "har/header_index.h"
#include "har/hvflwt.h"
#include "tests/lu/lu_factor_support.h"
#include "tests/lu/lu_sim_driver.h"
#include "model/engine_counts.h"
#include "sim/lu_file.h"
#include "sim/m4828i.h"
#include "sim/mgmnz.h"
#include "sim/su24a.h"
#include "sim/su24b.h"
#include "sim/su24i.h"
#include "sys/filetest_support.h"
#include "sys/open.h"
#include "sys/switches.h"

namespace hv {
namespace {

using V = std::vector<std::int32_t>;
using F = std::vector<float>;
using hartest::i4;
using hartest::r4;
using hartest::rec;

// Order of the fixture's left-hand side: kLhsCol must map exactly kN columns, onto 1..kN without a
// gap, since its results serve as 1-based column numbers.
constexpr std::int32_t kN = 8;
// Full column of the fixture -> left-hand-side column (q, d(1), d(3), z, x1,
// x2, y endogenous).
const V kLhsCol = {1, 2, 0, 0, 3, 0, 4, 5, 6, 7, 8, 0};

// A decomposition as the solve uses it.
struct Lu {
  // Length of both a and irn. The factorisation returns it as INFO(4), which is info[3] here.
  std::int32_t lunz = 0;
  F a;
  // irn runs parallel to a. keep is cut to the part in use, so the unused tail of the longer KEEP
  // array never enters a comparison.
  V irn, keep;
  F rscal, cscal;
};

// Fixture for the LU file tests. A round trip goes factorise, held, create, write_su24, wipe,
// reopen, read_all and held again. All of these work on the global workspace mgmnz() and on keep_,
// rscal_, cscal_ and lunz_, so a second factorise replaces what the first one left.
class LuFile : public filetest::FileTest {
 protected:
  // The program state is global, so each test starts by resetting the workspace, the SU24 module
  // and the counts.
  void SetUp() override {
    FileTest::SetUp();
    testing_child::start_run_state();
    filetest::standard_switches();
    std::string e(70, ' ');
    hvseha("off", e);
    reset_mgmnz();
    reset_su24mod();
    reset_engine_counts();
    // One component that ends at entry kN, so it spans the whole solution vector of the solve.
    dxinc1().numcvc = 1;
    dxinc1().cvctp = {'c'};
    dxinc1().endcmp = {kN};
  }
  // The workspace is given up before the base class tears down, so nothing allocated in one test
  // reaches the next.
  void TearDown() override {
    reset_mgmnz();
    FileTest::TearDown();
  }

  // The fixture's left-hand side (scaled by known factors when asked)
  // factorised into the workspace; the matrix's entry count comes back.
  std::int32_t factorise(bool scaled) {
    std::vector<std::int32_t> rows, cols;
    F vals;
    for (const simfix::SimModel::Entry& x : simfix::SimModel().matrix()) {
      // x.col counts from 1. Full column 5 becomes left-hand-side column 3, while full column 3
      // maps to 0 and its entries are dropped, which leaves a square system of order 8.
      const std::int32_t j = kLhsCol[static_cast<std::size_t>(x.col - 1)];
      if (j == 0) continue;
      rows.push_back(x.row);
      cols.push_back(j);
      vals.push_back(x.value);
    }
    // Without scaling both vectors stay at 1, and the values go into the workspace unchanged.
    rscal_.assign(kN, 1.0f);
    cscal_.assign(kN, 1.0f);
    if (scaled) {
      for (std::int32_t i = 0; i < kN; ++i) {
        // Rows get 0.5, 0.75 up to 2.25 and columns 2.0, 1.875 down to 1.125. All are nonzero and
        // exact in binary, and neither vector is constant, so swapped or shifted factors show up
        // in the comparison.
        rscal_[static_cast<std::size_t>(i)] = 0.5f + 0.25f * static_cast<float>(i);
        cscal_[static_cast<std::size_t>(i)] = 2.0f - 0.125f * static_cast<float>(i);
      }
      // Entry (r, c) is multiplied by both its factors: one in row 1 and column 2 gets 0.5 * 1.875
      // = 0.9375. rows and cols hold 1-based numbers, hence the -1.
      for (std::size_t k = 0; k < vals.size(); ++k)
        vals[k] *= rscal_[static_cast<std::size_t>(rows[k] - 1)] * cscal_[static_cast<std::size_t>(cols[k] - 1)];
    }
    const auto ne = static_cast<std::int32_t>(vals.size());
    Mgmnz& z = mgmnz();
    // Room for the matrix and its factors together. The factorisation wants at least twice the
    // entry count, and the helpers below use the literal 200 for the same length, so the two must
    // change together.
    constexpr std::int64_t kLa = 200;
    if (z.eqrow.allocate(kLa) != 0 || z.eqcoef.allocate(kLa) != 0 || z.eqcol.allocate(kLa) != 0) std::abort();
    // The entries occupy positions 1..ne of the three arrays, and the rest is zeroed so that no
    // stale value lies behind them.
    for (std::int64_t k = 1; k <= kLa; ++k) {
      const bool in = k <= ne;
      z.eqcoef(k) = in ? vals[static_cast<std::size_t>(k - 1)] : 0.0f;
      z.eqrow(k) = in ? rows[static_cast<std::size_t>(k - 1)] : 0;
      z.eqcol(k) = in ? cols[static_cast<std::size_t>(k - 1)] : 0;
    }
    // The three lengths must match the allocation, because write_su24 and read_all pass them on as
    // array dimensions. They are set before set_mgmnz_minima, and the calls below take mmnz48,
    // which no line here assigns directly.
    z.mmnz = z.mmnz1 = z.mmnz2 = static_cast<std::int32_t>(kLa);
    set_mgmnz_minima();
    // 10n + 7 = 87 positions. The part in use, 6n + 2 + 3 per block, is at most 50 + 24 = 74 with
    // eight blocks of order 1.
    keep_.assign(10 * kN + 7, 0);
    su24i(cntl_, icntl_);
    Su24Info info{};
    float rinfo = 0.0f;
    lu::LuArray<std::int32_t> lindepj;
    // The analysis comes first: su24bg takes the keep_ and eqcol that this call leaves, so neither
    // may be touched in between.
    su24a_clean(kN, kN, ne, 1, z.mmnz48, z.eqcoef.data(), z.eqrow.data(), z.eqcol.data(), keep_, cntl_, icntl_, info,
                rinfo, lindepj);
    EXPECT_EQ(info[0], 0);
    std::int32_t job = 1;
    std::vector<float> w(kN);
    V iw(4 * kN);
    std::string e(70, ' ');
    su24bg(kN, kN, ne, job, z.eqcol.data(), keep_, cntl_, icntl_, w.data(), iw.data(), info, rinfo, mmdebg,
           mgdebg().debg.data(), e);
    EXPECT_EQ(info[0], 0);
    // held and write_su24 take the length of the factors from here, so they are valid only after a
    // factorise.
    lunz_ = info[3];
    return ne;
  }

  // What the solve reads, copied.
  Lu held() const {
    const Mgmnz& z = mgmnz();
    Lu l;
    l.lunz = lunz_;
    l.a.assign(z.eqcoef.data(), z.eqcoef.data() + lunz_);
    l.irn.assign(z.eqrow.data(), z.eqrow.data() + lunz_);
    // keep_[6n + 4] is KEEP(6n+5), the number of blocks. With one block 50 + 3 = 53 positions are
    // in use, and each further block adds three.
    const std::size_t nk = static_cast<std::size_t>(6 * kN + 2 + 3 * keep_[6 * kN + 4]);
    l.keep.assign(keep_.begin(), keep_.begin() + static_cast<std::ptrdiff_t>(nk));
    l.rscal = rscal_;
    l.cscal = cscal_;
    return l;
  }

  // Solves with whatever factors the workspace and keep_ hold now, so the same call serves before
  // the write and after the read. rscal_ and cscal_ are not passed in: in the scaled case x
  // belongs to the scaled matrix, and only its repeat is compared.
  F solve(const F& b) {
    Mgmnz& z = mgmnz();
    WkrsidMatrix mat = lugen::workspace_factors(keep_, false);
    F x(kN), r(kN), w(4 * kN), y(kN), abrd(kN);
    std::vector<double> rd(kN);
    V iww(kN);
    Su24Error error{};
    Su24Info info{};
    std::string e(70, ' ');
    m4828i("mgdx", kN, mat, b.data(), x.data(), {r.data(), w.data(), y.data(), rd.data(), abrd.data(), iww.data()},
           "Cumulative solution", true, z.mmnz48, cntl_, icntl_, error, info, e);
    return x;
  }

  // A new LU file of form `wt`, its XXWT written; left open.
  std::int32_t create(const std::string& name, const std::string& wt) {
    // XXWT must be written before wkwlu appends its records, as it is the first item in both
    // forms. wkwlu takes the unit but no form argument. The caller closes the unit.
    const std::int32_t u = filetest::new_unit();
    bool ok = false;
    std::string e(70, ' ');
    opflpn(u, path(name), "new", wt == "ha" ? "header" : "unformatted", ok, e);
    EXPECT_TRUE(ok);
    std::string t = wt;
    hvflwt("wr", u, t, e);
    hvbas1().programenvfilewritetype = wt;
    return u;
  }
  // Opens an existing file at its start, in the mode that fits its form. The caller closes the
  // unit, unless the read is one that stops the process.
  std::int32_t reopen(const std::string& name, const std::string& wt) {
    const std::int32_t u = filetest::new_unit();
    bool ok = false;
    std::string e(70, ' ');
    opflpn(u, path(name), "old", wt == "ha" ? "header" : "unformatted", ok, e);
    EXPECT_TRUE(ok);
    return u;
  }

  void write_su24(std::int32_t u, bool scaled) {
    const Mgmnz& z = mgmnz();
    // For SU24 factors the second element carries their length. The first is 0 here, while the
    // SU12 calls further down fill both.
    const V idisp = {0, lunz_};
    std::string e(70, ' ');
    wkwlu(u, true, 0.1f, kN, idisp, z.mmnz1, std::span<const float>(z.eqcoef.data(), 200), z.mmnz2,
          std::span<const std::int32_t>(z.eqcol.data(), 200), z.mmnz, std::span<const std::int32_t>(z.eqrow.data(), 200),
          kN, keep_, scaled, kN, rscal_, cscal_, e);
  }

  // wkrlu "all" into the workspace, with the current matrix of `lhsnz`
  // entries; the terminal text comes back.
  std::string read_all(std::int32_t u, std::int32_t lhsnz, bool& use48, bool& scaleq) {
    Mgmnz& z = mgmnz();
    // lunz_ is not updated from the file. A caller that wants the file's own count has to ask
    // wkrnlu for it.
    V idisp(2, 0);
    std::string e(70, ' ');
    return filetest::terminal_of([&] {
      wkrlu(u, "all", kN, idisp, z.mmnz1, "MMNZ1", std::span<float>(z.eqcoef.data(), 200),
            std::span<std::int32_t>(z.eqcol.data(), 200), static_cast<std::int32_t>(keep_.size()), "DKEEP1", keep_,
            use48, z.mmnz48, "MMNZ48", std::span<std::int32_t>(z.eqrow.data(), 200), scaleq, kN, "DSCAL", rscal_,
            cscal_, 1, lhsnz, e);
    });
  }

  // Overwrites everything the file is to restore with values no correct read would leave, so data
  // that survived in memory can't pass for data read back. eqcol is left alone because the SU24
  // layout stores no column array. The -7 in the scaling vectors is what expect_same looks for
  // after a file without scaling.
  void wipe() {
    Mgmnz& z = mgmnz();
    for (std::int64_t k = 1; k <= 200; ++k) {
      z.eqcoef(k) = -9.0f;
      z.eqrow(k) = -9;
    }
    std::fill(keep_.begin(), keep_.end(), -9);
    std::fill(rscal_.begin(), rscal_.end(), -7.0f);
    std::fill(cscal_.begin(), cscal_.end(), -7.0f);
  }

  // wkrlu on a file of a system of order 2 whose matrix has `lhsnz`
  // entries.
  void read_two(const std::string& name, const char* action, std::int32_t lhsnz, const std::string& wt = "4b") {
    // The arrays have slack, 8 positions for 2 factors and 40 for a KEEP of 17, so a stop comes
    // from the file's contents and not from a lack of room. The unit is opened here, inside the
    // call, and thus in the child process when a stop is expected.
    const std::int32_t u = reopen(name, wt);
    V idisp(2), k(40, 0), irn(8, 0), icn(8, 0);
    F a(8, 0.0f), rs(2), cs(2);
    bool use48 = false, scaleq = false;
    std::string e(70, ' ');
    wkrlu(u, action, 2, idisp, 8, "MMNZ1", a, icn, 40, "DKEEP1", k, use48, 8, "MMNZ48", irn, scaleq, 2, "DSCAL", rs,
          cs, 1, lhsnz, e);
  }

  Su24Cntl cntl_{};
  Su24Icntl icntl_{};
  V keep_;
  F rscal_, cscal_;
  std::int32_t lunz_ = 0;
};

// A right-hand side with mixed signs and no zero, so every row takes part in the solve.
const F kRhs = {1.0f, -2.0f, 0.5f, 3.0f, -1.0f, 0.25f, 2.0f, -0.75f};

// Compares the state after a read with the copy taken before the write. The reals are compared by
// their bytes, which also tells -0 from 0; want.a.size() * 4 is their length in bytes.
void expect_same(const Lu& got, const Lu& want, bool scaled) {
  EXPECT_EQ(got.lunz, want.lunz);
  EXPECT_EQ(0, std::memcmp(got.a.data(), want.a.data(), want.a.size() * 4));
  EXPECT_EQ(got.irn, want.irn);
  EXPECT_EQ(got.keep, want.keep);
  if (scaled) {
    EXPECT_EQ(got.rscal, want.rscal);
    EXPECT_EQ(got.cscal, want.cscal);
  } else {
    // Left untouched by a file without scaling factors.
    EXPECT_EQ(got.rscal, F(kN, -7.0f));
    EXPECT_EQ(got.cscal, F(kN, -7.0f));
  }
}

TEST_F(LuFile, RoundTripInBothFormsSolvesBitForBit) {
  for (const std::string wt : {"4b", "ha"}) {
    // Each pass factorises afresh, as wipe has destroyed the arrays of the pass before.
    for (bool scaled : {false, true}) {
      SCOPED_TRACE(wt + (scaled ? " scaled" : " plain"));
      const std::int32_t ne = factorise(scaled);
      const F before = solve(kRhs);
      const Lu want = held();
      const std::string name = "lu" + wt + (scaled ? "s" : "p");
      const std::int32_t w = create(name, wt);
      write_su24(w, scaled);
      close_keep(w);

      wipe();
      const std::int32_t u = reopen(name, wt);
      // scaleq starts at the opposite of the expected answer, so the read has to set it in both
      // cases.
      bool use48 = false, scaleq = !scaled;
      std::int32_t lunz = 0;
      std::string e(70, ' ');
      // wkrnlu looks up the layout and the factor count on the same unit that read_all then uses,
      // so the look-up must leave the file fit for a full read.
      wkrnlu(u, use48, lunz, e);
      EXPECT_TRUE(use48);
      EXPECT_EQ(lunz, want.lunz);
      // Cleared again so that the check below shows wkrlu setting it too, and not a leftover of
      // wkrnlu.
      use48 = false;
      const std::string out = read_all(u, ne, use48, scaleq);
      close_keep(u);
      EXPECT_TRUE(use48);
      EXPECT_EQ(scaleq, scaled);
      EXPECT_EQ(out, scaled ? " \n   (Old LU decomposition read.)\n   (Equations are scaled.)\n"
                            : " \n   (Old LU decomposition read.)\n");
      expect_same(held(), want, scaled);
      const F after = solve(kRhs);
      EXPECT_EQ(0, std::memcmp(after.data(), before.data(), kN * 4));
      // The next pass allocates the workspace again, and factorise aborts unless every allocation
      // returns 0.
      reset_mgmnz();
      reset_su24mod();
    }
  }
}

// A "4b" LU file of a 2x2 system as the layout gives it: XXWT, UVAL, the
// SU24 count and chains of a, irn and KEEP, and the scaling factors.
std::string chain(std::int32_t n, const std::string& values) {
  // A chain that fits in one record: four blanks, the integer 1, the length twice, then the values
  // already turned into bytes.
  return rec("    " + i4(1) + i4(n) + i4(n) + values);
}
// Builds the expected file without the program's writer, so the writer is checked against an
// independent source. The SU24 count is taken from a alone, so passing an irn of another length
// yields a file whose counts disagree. Empty rs leaves the SCAL part out altogether.
std::string two_by_two_bytes(const F& a, const V& irn, const V& keep, const F& rs, const F& cs) {
  std::string want = rec("XXWT") + rec("    " + i4(1) + i4(1) + i4(1) + "4b");
  want += rec("UVAL") + rec("    " + r4(0.1f));
  want += rec("SU24") + rec("    " + i4(static_cast<std::int32_t>(a.size())));
  std::string v;
  for (float x : a) v += r4(x);
  want += chain(static_cast<std::int32_t>(a.size()), v);
  v.clear();
  for (std::int32_t x : irn) v += i4(x);
  want += chain(static_cast<std::int32_t>(irn.size()), v);
  v.clear();
  for (std::int32_t x : keep) v += i4(x);
  want += chain(static_cast<std::int32_t>(keep.size()), v);
  if (!rs.empty()) {
    std::string r, c;
    for (float x : rs) r += r4(x);
    for (float x : cs) c += r4(x);
    // Both scaling vectors follow one SCAL record here, whereas the header array form gives them
    // the headers RSCL and CSCL.
    want += rec("SCAL") + chain(2, r) + chain(2, c);
  }
  return want;
}

// Writes a file straight from bytes, without scaling and without any checks, which makes it
// possible to produce contents that wkwlu need not accept. An existing file of that name is
// replaced.
void file_two(const std::string& at, const F& a, const V& irn, const V& keep) {
  std::ofstream(at, std::ios::binary) << two_by_two_bytes(a, irn, keep, {}, {});
}

// A 2x2 diagonal system as its own triangular block: KEEP of 6n+2+3 = 17.
const F kA2 = {4.0f, 0.5f};
const V kIrn2 = {1, 2};
// For n = 2: positions 1-2 hold the row permutation and 3-4 the column permutation; 5-6 are the
// factor pointers, 0 as nothing was factorised; 9-11 are the column pointers 1, 2, 3, which end
// one past the two entries. Position 15 is the order of the only block, 16 its mark, negative for
// a triangular block, and 17 the number of blocks. The damage cases below address these positions
// by number.
const V kKeep2 = {1, 2, 1, 2, 0, 0, 0, 0, 1, 2, 3, 3, 3, 3, 2, -1, 1};
const F kRs2 = {1.5f, 0.25f}, kCs2 = {2.0f, 8.0f};
const F kRs2Old = {0.5f, 4.0f}, kCs2Old = {1.0f, 2.0f};

TEST_F(LuFile, SequentialFileOfATwoByTwoSystemByteForByte) {
  const std::int32_t u = create("two.lu", "4b");
  std::string e(70, ' ');
  // The column array V{1, 2} is passed but does not appear in the expected bytes: the SU24 layout
  // holds only a, irn and KEEP.
  wkwlu(u, true, 0.1f, 2, V{0, 2}, 2, kA2, 2, V{1, 2}, 2, kIrn2, 2, kKeep2, true, 2, kRs2, kCs2, e);
  close_keep(u);
  const std::string want = two_by_two_bytes(kA2, kIrn2, kKeep2, kRs2, kCs2);
  std::ifstream in(path("two.lu"), std::ios::binary);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), want);

  // It reads back and its factors fit a system of order 2 with 2 entries.
  const std::int32_t r = reopen("two.lu", "4b");
  // KEEP gets 10n + 7 = 27 positions, of which the file fills 17; only those are compared.
  V idisp(2), k2(27, 0), irn2(4, 0), icn2(4, 0);
  F a2(4, 0.0f), rs2(2), cs2(2);
  bool use48 = false, scaleq = false;
  const std::string out = filetest::terminal_of([&] {
    wkrlu(r, "all", 2, idisp, 4, "MMNZ1", a2, icn2, 27, "DKEEP1", k2, use48, 4, "MMNZ48", irn2, scaleq, 2, "DSCAL",
          rs2, cs2, 1, 2, e);
  });
  EXPECT_TRUE(use48 && scaleq);
  EXPECT_EQ(idisp[1], 2);
  EXPECT_EQ(V(k2.begin(), k2.begin() + 17), kKeep2);
  EXPECT_EQ(rs2, kRs2);
  EXPECT_EQ(cs2, kCs2);
}

TEST_F(LuFile, HeaderArrayFileHoldsItsHeadersInOrderWithTheirLongNames) {
  // The scaled case is needed here, since RSCL and CSCL are expected among the headers.
  factorise(true);
  const std::int32_t w = create("lu.har", "ha");
  write_su24(w, true);
  close_keep(w);
  const std::int32_t u = reopen("lu.har", "ha");
  std::vector<str> heads;
  get_headers_on_file(u, heads);
  std::vector<std::string> order;
  for (const str& h : heads) order.push_back(std::string(tf_trim(h.chars())));
  EXPECT_EQ(order, (std::vector<std::string>{"XXWT", "UVAL", "SU24", "IR48", "IK48", "RSCL", "CSCL"}));
  const std::vector<std::pair<const char*, const char*>> names = {
      {"UVAL", "Value of pivot U parameter"},
      {"SU24", "A array - entries"},
      {"IR48", "IRN array - row position"},
      {"IK48", "IKEEP1 array"},
      {"RSCL", "RSCAL array - row scaling values"},
      {"CSCL", "CSCAL array - column scaling values"},
  };
  std::vector<float> reals(200);
  V ints(200);
  std::string e(70, ' ');
  for (const auto& [h, l] : names) {
    std::string lname(70, ' ');
    std::int32_t nr = 0, nc = 0;
    const std::string hs = h;
    // IR48 and IK48 hold integers and the others reals, so the reading routine has to be picked by
    // header.
    if (hs == "IR48" || hs == "IK48") {
      getivn(u, h, ints, 200, 1, nr, nc, lname, e);
    } else {
      getrvn(u, h, reals, 200, 1, nr, nc, lname, e);
    }
    EXPECT_EQ(lname, hartest::pad(l, 70)) << h;
    EXPECT_EQ(nc, 1) << h;
    if (hs == "IR48") {
      EXPECT_EQ(nr, lunz_);
    }
  }
  close_keep(u);
}

TEST_F(LuFile, OlderLayoutHeaderArrayFileHoldsItsHeadersInOrderWithTheirLongNames) {
  const std::int32_t w = create("old.har", "ha");
  std::string e(70, ' ');
  // With false as second argument wkwlu writes the SU12 layout: IDISP, the factors, their column
  // positions and KEEP. There is no row array, hence the length 0 and the empty vector.
  wkwlu(w, false, 0.1f, 2, V{2, 3}, 3, F{1.0f, 2.0f, 3.0f}, 3, V{3, 1, 2}, 0, V{}, 2, V(10, 1), true, 2, kRs2Old,
        kCs2Old, e);
  close_keep(w);
  const std::int32_t u = reopen("old.har", "ha");
  std::vector<str> heads;
  get_headers_on_file(u, heads);
  std::vector<std::string> order;
  for (const str& h : heads) order.push_back(std::string(tf_trim(h.chars())));
  EXPECT_EQ(order, (std::vector<std::string>{"XXWT", "UVAL", "SU12", "AE28", "IC28", "IK28", "RSCL", "CSCL"}));
  // The third figure is the expected row count: 2 for IDISP, 3 for the factors and their columns
  // as IDISP(2) = 3, and 10 for the KEEP passed above.
  const std::vector<std::tuple<const char*, const char*, std::int32_t>> names = {
      {"SU12", "IDISP(1,2)", 2},
      {"AE28", "A array - entries", 3},
      {"IC28", "ICN array - column positions", 3},
      {"IK28", "IKEEP1 array", 10},
  };
  std::vector<float> reals(20);
  V ints(20);
  for (const auto& [h, l, rows] : names) {
    std::string lname(70, ' ');
    std::int32_t nr = 0, nc = 0;
    if (std::string(h) == "AE28") {
      getrvn(u, h, reals, 20, 1, nr, nc, lname, e);
    } else {
      getivn(u, h, ints, 20, 1, nr, nc, lname, e);
    }
    EXPECT_EQ(lname, hartest::pad(l, 70)) << h;
    EXPECT_EQ(nr, rows) << h;
    EXPECT_EQ(nc, 1) << h;
  }
  close_keep(u);
}

TEST_F(LuFile, OlderLayoutRoundTripsWithAllAndPivot) {
  const F a = {1.0f, 2.0f, 3.0f};
  const V icn = {3, 1, 2}, idisp = {2, 3};
  V keep(10);
  // Distinct values 1 to 10, so a shifted or truncated KEEP cannot compare equal.
  for (std::size_t i = 0; i < keep.size(); ++i) keep[i] = static_cast<std::int32_t>(i + 1);
  for (const std::string wt : {"4b", "ha"}) {
    SCOPED_TRACE(wt);
    const std::int32_t w = create("old" + wt, wt);
    std::string e(70, ' ');
    wkwlu(w, false, 0.1f, 2, idisp, 3, a, 3, icn, 0, V{}, 2, keep, false, 2, F{}, F{}, e);
    close_keep(w);
    for (const char* action : {"all", "pivot"}) {
      SCOPED_TRACE(action);
      const std::int32_t u = reopen("old" + wt, wt);
      // Both flags start true although the file is SU12 and unscaled, so false afterwards must
      // come from the calls.
      bool use48 = true, scaleq = true;
      std::int32_t lunz = 0;
      wkrnlu(u, use48, lunz, e);
      EXPECT_FALSE(use48);
      // For this layout the count equals IDISP(2), which is 3.
      EXPECT_EQ(lunz, 3);
      V idisp2(2, 0), icn2(10, 0), keep2(10, 0), irn2(1);
      F a2(10, 0.0f), rs(2), cs(2);
      use48 = true;
      filetest::terminal_of([&] {
        wkrlu(u, action, 2, idisp2, 10, "LLICN", a2, icn2, 10, "DKEEP1", keep2, use48, 1, "MMNZ48", irn2, scaleq, 2,
              "DSCAL", rs, cs, 6, 3, e);
      });
      close_keep(u);
      EXPECT_FALSE(use48);
      EXPECT_EQ(idisp2, idisp);
      EXPECT_EQ(V(icn2.begin(), icn2.begin() + 3), icn);
      EXPECT_EQ(keep2, keep);
      // "pivot" restores IDISP, the column positions and KEEP but no factor values, so a2 keeps
      // its zeros. "all" also delivers the three factors and the scaling flag.
      if (std::string(action) == "all") {
        EXPECT_FALSE(scaleq);
        EXPECT_EQ(F(a2.begin(), a2.begin() + 3), a);
      } else {
        EXPECT_EQ(a2, F(10, 0.0f));
      }
    }
  }
}

TEST_F(LuFile, StopsOnFilesThatDoNotFitTheSystem) {
  std::string e(70, ' ');
  file_two(path("good.lu"), kA2, kIrn2, kKeep2);
  // The column pointers 1, 2, 3 in the file account for two entries, while the caller names three.
  HAR_EXPECT_STOP(read_two("good.lu", "all", 3), 1,
                  "  %% Cannot use this LU file since the number of LHS nonzeros when\n"
                  "   LU decomp was calculated is different from the \n"
                  "    current number of LHS nonzeros.\n");
  HAR_EXPECT_STOP(read_two("good.lu", "all", 3), 1, "E-LHSNZ mismatch on LU file");
  // The entry count 2 is right this time, so the stop is due to the action alone: "pivot" works on
  // the SU12 layout only.
  HAR_EXPECT_STOP(read_two("good.lu", "pivot", 2), 4, "E-cannot read pivots from SU24 LU file");

  // Writing factors that do not fit the arrays named.
  const std::int32_t w = create("w.lu", "4b");
  // Three factors are announced where a has a dimension of 2. In the SU12 call after it a is long
  // enough and the column array is the one with 2.
  HAR_EXPECT_STOP(wkwlu(w, true, 0.1f, 2, V{0, 3}, 2, F(3), 2, V(3), 3, V(3), 2, kKeep2, false, 2, F{}, F{}, e), 4,
                  "E-LUNZ,DimA,DimIRN error");
  HAR_EXPECT_STOP(wkwlu(w, false, 0.1f, 2, V{2, 3}, 3, F(3), 2, V(3), 3, V(3), 2, V(10), false, 2, F{}, F{}, e), 4,
                  "E-LUNZ,DimA,DimICN error");
  close_keep(w);

  // An SU12 file whose factors would reach the current matrix stops in the
  // parameter check before a factor is read, in either form.
  for (const std::string wt : {"4b", "ha"}) {
    SCOPED_TRACE(wt);
    const std::int32_t o = create("old." + wt, wt);
    wkwlu(o, false, 0.1f, 2, V{2, 3}, 3, F{1.0f, 2.0f, 3.0f}, 3, V{1, 2, 3}, 0, V{}, 2, V(10, 1), false, 2, F{}, F{},
          e);
    close_keep(o);
    auto read_old = [&] {
      const std::int32_t u = reopen("old." + wt, wt);
      V idisp(2), k(10), irn(1), icn(8, -5);
      F a(8, -5.0f), rs(2), cs(2);
      bool use48 = false, scaleq = false;
      // The three factors would end on position 3, where the current matrix starts according to
      // the second last argument. One more position is needed, so 9 is asked for and not 8. The
      // round trip above passes 6 there and has room.
      wkrlu(u, "all", 2, idisp, 8, "LLICN", a, icn, 10, "DKEEP1", k, use48, 1, "MMNZ48", irn, scaleq, 2, "DSCAL", rs,
            cs, 3, 3, e);
    };
    HAR_EXPECT_STOP(read_old(), 4,
                    "(Parameter problem with 'LLICN'.)\n  (Current value is 8 but should be at least 9.)");
  }
}

TEST_F(LuFile, StopsOnDamagedContents) {
  std::string e(70, ' ');
  struct Bad {
    const char* tag;
    F a;
    V irn, keep;
    int code;
    const char* text;
  };
  // pos is a KEEP position counted from 1, as in the layout of kKeep2. Each case changes one
  // value, so a single check is responsible for its stop.
  auto keep_with = [](std::size_t pos, std::int32_t v) {
    V k = kKeep2;
    k[pos - 1] = v;
    return k;
  };
  // Some worked cases: a KEEP of 18 values disagrees with one block, which needs 12 + 2 + 3 = 17.
  // Position 10 set to 4 makes the pointers 1, 4, 3, which fall; set to 1 they are 1, 1, 3 and
  // column 1 is empty. Position 16 set to 2 marks the block as factorised while its factor
  // pointers are still 0. The largest block count would need 14 + 3 * 2147483647 = 6442450955
  // positions.
  const std::vector<Bad> bad = {
      {"short keep", kA2, kIrn2, V(kKeep2.begin(), kKeep2.begin() + 16), 1, "E-NIKeep1Read error"},
      {"keep count", kA2, kIrn2, [] { V k = kKeep2; k.push_back(0); return k; }(), 1, "NIKeep1Read /="},
      {"irn count", F{4.0f}, kIrn2, kKeep2, 1, "N2 /= lunz"},
      {"rows not a permutation", kA2, kIrn2, keep_with(2, 1), 1, "E-LU file does not fit this system"},
      {"columns not a permutation", kA2, kIrn2, keep_with(4, 3), 1, "E-LU file does not fit this system"},
      {"block orders", kA2, kIrn2, keep_with(15, 3), 1, "E-LU file does not fit this system"},
      {"falling pointers", kA2, kIrn2, keep_with(10, 4), 1, "E-LU file does not fit this system"},
      {"no diagonal", kA2, kIrn2, keep_with(10, 1), 1, "E-LU file does not fit this system"},
      {"row index", kA2, V{1, 5}, kKeep2, 1, "E-LU file does not fit this system"},
      {"factor start", kA2, kIrn2, keep_with(16, 2), 1, "E-LU file does not fit this system"},
      // A block count whose KEEP length does not fit 32 bits.
      {"block count", kA2, kIrn2, keep_with(17, 0x7fffffff), 1, "NIKeep1Read /="},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.tag);
    file_two(path("bad.lu"), b.a, b.irn, b.keep);
    HAR_EXPECT_STOP(read_two("bad.lu", "all", 2), b.code, b.text);
    // A damaged file is named before the stop.
    HAR_EXPECT_STOP(read_two("bad.lu", "all", 2), b.code, "bad.lu");
  }

  // The contents are checked in the other form too.
  const std::int32_t h = create("bad.har", "ha");
  wkwlu(h, true, 0.1f, 2, V{0, 2}, 2, kA2, 2, V{1, 2}, 2, kIrn2, 2, keep_with(4, 3), false, 2, F{}, F{}, e);
  close_keep(h);
  HAR_EXPECT_STOP(read_two("bad.har", "all", 2, "ha"), 1, "E-LU file does not fit this system");

  // A file that ends inside its factors.
  const std::string whole = two_by_two_bytes(kA2, kIrn2, kKeep2, {}, {});
  // The same bytes as the head of the whole file up to and including the SU24 count. Cutting there
  // leaves a file that promises two factors and ends before the first chain.
  const std::string counted = rec("XXWT") + rec("    " + i4(1) + i4(1) + i4(1) + "4b") + rec("UVAL") +
                              rec("    " + r4(0.1f)) + rec("SU24") + rec("    " + i4(2));
  std::ofstream(path("cut.lu"), std::ios::binary) << whole.substr(0, counted.size());
  HAR_EXPECT_STOP(read_two("cut.lu", "all", 2), 1, "E--END OF FILE DURING READ");
}

// The factors of the fixture's decomposition damaged after a correct
// count: a factor pointer past the end of the factors, or row indices in
// the factors that name no row of their block.
TEST_F(LuFile, DamagedFactorsOfADecompositionStop) {
  const std::int32_t ne = factorise(false);
  const Lu good = held();
  // Reads KEEP with positions counted from 1, as in the layout.
  auto K = [&](std::int64_t p) { return good.keep[static_cast<std::size_t>(p - 1)]; };
  // The first block that was factorised, and its first position.
  std::int32_t f = 1, order = 0;
  // Steps over the leading triangular blocks, which have a negative mark and no factors. If blocks
  // of order 2 and 1 came first, f would go 1, 3, 4. order is set back to 0 on each skip, so it
  // stays 0 when no block was factorised and the assertion below catches that.
  for (std::int32_t k = 1; k <= K(6 * kN + 5); ++k) {
    order = K(6 * kN + 3 * k);
    if (K(6 * kN + 1 + 3 * k) >= 0) break;
    f += order;
    order = 0;
  }
  ASSERT_GT(order, 1);
  struct Damage {
    const char* tag;
    std::function<void(Lu&)> apply;
  };
  const Damage damages[] = {
      {"factor pointer",
       [&](Lu& l) {
         // The factor pointers of the block's columns are KEEP(2n+f) onwards. lunz + 1 is the
         // first position past the factors, the smallest value that is out of range.
         for (std::int32_t j = 0; j < order; ++j) l.keep[static_cast<std::size_t>(2 * kN + f - 1 + j)] = l.lunz + 1;
       }},
      {"factor row indices",
       [&](Lu& l) { std::fill(l.irn.begin() + ne, l.irn.end(), order + 1); }},
  };
  std::string e(70, ' ');
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.tag);
    Lu l = good;
    d.apply(l);
    const std::int32_t w = create("damaged.lu", "4b");
    // The damaged copy has arrays of exactly lunz positions, and its count is correct, so the
    // count checks pass and only the check of the contents is left to stop the read.
    wkwlu(w, true, 0.1f, kN, V{0, l.lunz}, l.lunz, l.a, 0, V{}, l.lunz, l.irn, kN, l.keep, false, kN, F{}, F{}, e);
    close_keep(w);
    auto read = [&] {
      // Runs in the child process, so the unit it opens and the arrays it overwrites do not carry
      // over to the next case.
      Mgmnz& z = mgmnz();
      V idisp(2, 0);
      bool use48 = false, scaleq = false;
      wkrlu(reopen("damaged.lu", "4b"), "all", kN, idisp, z.mmnz1, "MMNZ1", std::span<float>(z.eqcoef.data(), 200),
            std::span<std::int32_t>(z.eqcol.data(), 200), static_cast<std::int32_t>(keep_.size()), "DKEEP1", keep_,
            use48, z.mmnz48, "MMNZ48", std::span<std::int32_t>(z.eqrow.data(), 200), scaleq, kN, "DSCAL", rscal_,
            cscal_, 1, ne, e);
    };
    HAR_EXPECT_STOP(read(), 1, "E-LU file does not fit this system");
  }
}

// A generated banded system of exactly 12,000 entries, factorised and
// saved; the file serves a system of 12,000 entries and no other.
TEST_F(LuFile, FileOfTwelveThousandEntriesRefusesOneMore) {
  const lugen::Matrix m = lugen::generate(lugen::Family::banded, 1716, 3);
  // The count is asserted because both reads below rest on it: 12000 must match and 12001 must
  // not.
  ASSERT_EQ(m.nnz(), 12000u);
  const std::int32_t n = m.n;
  const lugen::Analysis an = lugen::analyse(m);
  ASSERT_EQ(an.info[0], 0);
  // 24000 + 20 * 1716 = 58320 positions: twice the entries plus room for the factors.
  const std::int64_t la = 2 * static_cast<std::int64_t>(m.nnz()) + 20 * static_cast<std::int64_t>(n);
  const lugen::Factorised f = lugen::factorise_in(m, an, la);
  ASSERT_EQ(f.info[0], 0);
  ASSERT_EQ(f.newne(), 12000);
  const std::int32_t lunz = f.info[3];
  const Mgmnz& z = mgmnz();
  const auto cap = static_cast<std::size_t>(la);
  std::string e(70, ' ');
  const std::int32_t w = create("big.lu", "4b");
  wkwlu(w, true, 0.1f, n, V{0, lunz}, static_cast<std::int32_t>(la), std::span<const float>(z.eqcoef.data(), cap), 0,
        V{}, static_cast<std::int32_t>(la), std::span<const std::int32_t>(z.eqrow.data(), cap), n, f.keep, false, n,
        F{}, F{}, e);
  close_keep(w);

  // a and irn have exactly lunz positions, so the read succeeds without any slack. icn needs no
  // more than a token element, as SU24 factors have no column array, and MMNZ1 may be 1 because
  // the room is given by MMNZ48. Without scaling rs and cs are not filled either.
  V idisp(2, 0), keep(f.keep.size(), 0), irn(static_cast<std::size_t>(lunz)), icn(1);
  F a(static_cast<std::size_t>(lunz)), rs(1), cs(1);
  bool use48 = false, scaleq = false;
  auto read = [&](std::int32_t lhsnz) {
    const std::int32_t u = reopen("big.lu", "4b");
    wkrlu(u, "all", n, idisp, 1, "MMNZ1", a, icn, static_cast<std::int32_t>(keep.size()), "DKEEP1", keep, use48, lunz,
          "MMNZ48", irn, scaleq, n, "DSCAL", rs, cs, 1, lhsnz, e);
    // Reached only by the read that succeeds; the mismatching one has stopped before it.
    close_keep(u);
  };
  EXPECT_EQ(filetest::terminal_of([&] { read(12000); }), " \n   (Old LU decomposition read.)\n");
  EXPECT_TRUE(use48);
  EXPECT_EQ(idisp[1], lunz);
  // 6n + 2 + 3 per block, the length in use. The file holds no more than that, so the rest of the
  // KEEP array is left out of the comparison.
  const auto nkeep = static_cast<std::ptrdiff_t>(6 * n + 2 + 3 * f.k(6 * static_cast<std::int64_t>(n) + 5));
  EXPECT_TRUE(std::equal(keep.begin(), keep.begin() + nkeep, f.keep.begin()));
  // One entry more: the text, then the stop.
  const std::string tag = hartest::next_tag();
  // The output is captured, not just matched, so that the order of two texts can be checked: the
  // second search starts where the first text was found.
  HV_EXPECT_EXIT_CAPTURED(read(12001), 1, tag);
  const std::string out = testing_child::read_captured(tag).out;
  const std::size_t text = out.find(
      "  %% Cannot use this LU file since the number of LHS nonzeros when\n"
      "   LU decomp was calculated is different from the \n"
      "    current number of LHS nonzeros.\n");
  ASSERT_NE(text, std::string::npos) << out;
  EXPECT_NE(out.find("E-LHSNZ mismatch on LU file", text), std::string::npos) << out;
}

}  // namespace
}  // namespace hv
