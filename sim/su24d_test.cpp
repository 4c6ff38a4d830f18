// Tests of the solve with a matrix in block triangular form: blocks of
// both kinds with entries between them, solved both ways through factors
// written by hand; the trace of debug switch 24; no factor access when
// every block is triangular; the stop when the work vector cannot be had.
#include "sim/su24d.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/plain_stop.h"
#include "tests/lu/lu_test_support.h"
#include "tests/lu/su25_test_factors.h"

namespace hv {
namespace {

using su25test::DenseMat;

struct BlockSpec {
  std::int32_t order;
  std::int32_t np;  // -1: triangular
};

// A matrix in upper block triangular form with the blocks given, in the
// arrays of su24d.
struct Btf {
  DenseMat a{0, 0};
  std::vector<float> aa, fact;
  std::vector<std::int32_t> irna, iptrd, iptro, iblock, irn, iptrl, iptru;
  std::int32_t nb = 0;
};

Btf make_btf(const std::vector<BlockSpec>& blocks, std::uint32_t seed) {
  Btf t;
  std::int32_t n = 0;
  for (const BlockSpec& b : blocks) n += b.order;
  t.nb = static_cast<std::int32_t>(blocks.size());
  t.a = su25test::random_mat(n, n, seed, 0.6, 0.0f);
  std::vector<std::int32_t> first(blocks.size() + 1, 1);
  for (std::size_t k = 0; k < blocks.size(); ++k) first[k + 1] = first[k] + blocks[k].order;
  // Zero below the diagonal blocks and below the diagonal of a triangular
  // block; diagonals of triangular blocks kept away from zero.
  for (std::size_t k = 0; k < blocks.size(); ++k)
    for (std::int32_t j = first[k]; j < first[k + 1]; ++j) {
      for (std::int32_t i = first[k + 1]; i <= n; ++i) t.a(i, j) = 0.0f;
      if (blocks[k].np < 0) {
        for (std::int32_t i = j + 1; i < first[k + 1]; ++i) t.a(i, j) = 0.0f;
        t.a(j, j) = 1.5f + 0.1f * static_cast<float>(j);
      } else {
        t.a(j, j) += 2.0f;
      }
    }
  t.iptrl.assign(static_cast<std::size_t>(n), 0);
  t.iptru.assign(static_cast<std::size_t>(n), 0);
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    const std::int32_t f = first[k], l = first[k + 1] - 1;
    for (std::int32_t j = f; j <= l; ++j) {
      t.iptrd.push_back(static_cast<std::int32_t>(t.aa.size()) + 1);
      if (blocks[k].np < 0) {
        t.aa.push_back(t.a(j, j));
        t.irna.push_back(j);
      }
      for (std::int32_t i = f; i <= l; ++i)
        if ((blocks[k].np >= 0 || i != j) && t.a(i, j) != 0.0f) {
          t.aa.push_back(t.a(i, j));
          t.irna.push_back(i);
        }
    }
    std::int32_t kb = static_cast<std::int32_t>(t.fact.size()) + 1;
    if (blocks[k].np >= 0) {
      DenseMat sub(blocks[k].order, blocks[k].order);
      for (std::int32_t j = f; j <= l; ++j)
        for (std::int32_t i = f; i <= l; ++i) sub(i - f + 1, j - f + 1) = t.a(i, j);
      const su25test::BlockFactors bf = su25test::build_factors(sub, blocks[k].np);
      t.fact.insert(t.fact.end(), bf.fact.begin(), bf.fact.end());
      t.irn.insert(t.irn.end(), bf.irnf.begin(), bf.irnf.end());
      std::copy(bf.iptrl.begin(), bf.iptrl.end(), t.iptrl.begin() + (f - 1));
      std::copy(bf.iptru.begin(), bf.iptru.end(), t.iptru.begin() + (f - 1));
    }
    t.iblock.insert(t.iblock.end(), {blocks[k].order, blocks[k].np, k == 0 ? t.nb : kb});
  }
  t.iptrd.push_back(static_cast<std::int32_t>(t.aa.size()) + 1);
  for (std::size_t k = 0; k < blocks.size(); ++k)
    for (std::int32_t j = first[k]; j < first[k + 1]; ++j) {
      t.iptro.push_back(static_cast<std::int32_t>(t.aa.size()) + 1);
      for (std::int32_t i = 1; i < first[k]; ++i)
        if (t.a(i, j) != 0.0f) {
          t.aa.push_back(t.a(i, j));
          t.irna.push_back(i);
        }
    }
  t.iptro.push_back(static_cast<std::int32_t>(t.aa.size()) + 1);
  return t;
}

std::vector<float> solve(const Btf& t, const std::vector<float>& b, bool trans, bool no_factors = false) {
  const std::int32_t n = t.a.n;
  std::vector<float> rhs = b, x(static_cast<std::size_t>(n), -7.0f), w(static_cast<std::size_t>(n), -7.0f);
  Su25Icntl icntl{};
  icntl[4] = 128;
  su24d(n, static_cast<std::int32_t>(t.aa.size()), no_factors ? 0 : static_cast<std::int32_t>(t.fact.size()),
        no_factors ? nullptr : t.fact.data(), t.aa.data(), no_factors ? nullptr : t.irn.data(), t.irna.data(),
        t.iptrd.data(), t.iptro.data(), t.nb, t.iblock.data(), no_factors ? nullptr : t.iptrl.data(),
        no_factors ? nullptr : t.iptru.data(), rhs.data(), x.data(), trans, icntl, w.data());
  return x;
}

std::vector<float> some_solution(std::int32_t n) {
  std::vector<float> x(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = 0.5f + static_cast<float>(i % 5) - 0.05f * static_cast<float>(i);
  return x;
}

class Su24dTest : public lutest::LuWorkspaceTest {};

TEST_F(Su24dTest, MixedBlocksBothWays) {
  const std::vector<std::vector<BlockSpec>> shapes = {
      {{3, 2}, {2, -1}, {4, 4}, {1, -1}},
      {{5, -1}, {6, 0}, {3, -1}, {7, 3}},
      {{12, 7}},
      {{1, -1}},
  };
  std::uint32_t seed = 1;
  for (const auto& shape : shapes) {
    const Btf t = make_btf(shape, ++seed);
    for (bool trans : {false, true}) {
      SCOPED_TRACE("shape " + std::to_string(seed) + (trans ? " trans" : ""));
      const std::vector<float> b = su25test::times(t.a, some_solution(t.a.n), trans);
      EXPECT_LE(su25test::backward_error(t.a, solve(t, b, trans), b, trans), 1e-5);
    }
  }
}

// Every block triangular: solved from the entries alone (the factor arrays
// are not there), and switch 24 writes nothing.
TEST_F(Su24dTest, TriangularBlocksNeedNoFactors) {
  mgdebg().at(24) = 1;
  const Btf t = make_btf({{3, -1}, {1, -1}, {4, -1}}, 7);
  for (bool trans : {false, true}) {
    const std::vector<float> b = su25test::times(t.a, some_solution(t.a.n), trans);
    std::vector<float> x;
    EXPECT_TRUE(lines_of([&] { x = solve(t, b, trans, true); }).empty());
    EXPECT_LE(su25test::backward_error(t.a, x, b, trans), 1e-5) << trans;
  }
}

// One line per non-triangular block of a non-transposed solve, last block
// first; the column number nothing assigns stays 0, so the line shows 1 - F.
TEST_F(Su24dTest, Switch24Lines) {
  const Btf t = make_btf({{3, 2}, {2, -1}, {4, 4}, {1, -1}}, 3);
  const std::vector<float> b = su25test::times(t.a, some_solution(t.a.n), false);
  EXPECT_TRUE(lines_of([&] { solve(t, b, false); }).empty());
  mgdebg().at(24) = 1;
  EXPECT_EQ(lines_of([&] { solve(t, b, false); }),
            (std::vector<std::string>{" SU24D. X0ImpDRelColNo=-5", " SU24D. X0ImpDRelColNo=0"}));
  EXPECT_EQ(x0impd().rel_col_no, 0);
  EXPECT_EQ(x0impd().well_perm_col_no, 0);
  EXPECT_TRUE(lines_of([&] { solve(t, su25test::times(t.a, some_solution(t.a.n), true), true); }).empty());
}

TEST_F(Su24dTest, WorkVectorRefusedStops) {
  const Btf t = make_btf({{2, -1}}, 4);
  HV_EXPECT_EXIT_CAPTURED(
      {
        lu::lu_alloc_state().refuse = lutest::refuse_above(0);
        solve(t, {1, 1}, false);
      },
      kPlainStopStatus, "iqb");
  EXPECT_EQ(testing_child::read_captured("iqb").out, "  %% Problem allocating IQB in SU24D. Must stop\n");
}

}  // namespace
}  // namespace hv
