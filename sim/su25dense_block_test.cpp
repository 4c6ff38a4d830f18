// A sparse block whose last columns turn dense: the factorisation hands the
// dense part to the blocked kernel, whose level-3 calls go to the BLAS, and
// the factors solve both ways.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "tests/lu/lu_test_support.h"
#include "tests/lu/su25_test_factors.h"
#include "sim/su25b.h"
#include "sim/su25c.h"
#include "sim/su25dense.h"

namespace hv {
namespace {

class Su25DenseBlock : public lutest::LuWorkspaceTest {};

TEST_F(Su25DenseBlock, DensePartRunsTheBlockedKernel) {
  const std::int32_t n = 300, np = 100;
  const su25test::DenseMat a = su25test::random_mat(n, n, 21, 0.7, 2.0f);
  std::vector<float> aa;
  // Column starts count from 1, with one closing entry: column j holds positions iptra[j-1] to
  // iptra[j]-1. If column 1 had 90 nonzeros, iptra would begin 1, 91.
  std::vector<std::int32_t> irna, iptra{1};
  for (std::int32_t j = 1; j <= n; ++j) {
    for (std::int32_t i = 1; i <= n; ++i)
      if (a(i, j) != 0.0f) {
        aa.push_back(a(i, j));
        irna.push_back(i);
      }
    iptra.push_back(static_cast<std::int32_t>(aa.size()) + 1);
  }
  const auto ne = static_cast<std::int32_t>(aa.size());
  const std::int32_t lfact = 2 * ne + 2 * n * n;
  std::vector<float> fact(static_cast<std::size_t>(lfact)), w(static_cast<std::size_t>(n));
  std::vector<std::int32_t> irnf(static_cast<std::size_t>(lfact)), iptrl(static_cast<std::size_t>(n)),
      iptru(static_cast<std::size_t>(n)), ip(static_cast<std::size_t>(n)), iw(3 * static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) ip[static_cast<std::size_t>(i)] = i + 1;
  // A first element of 0 or less means no column order, so su25c reads just this one value and a
  // single integer can stand for the array.
  const std::int32_t iq = 0;
  const Su25Cntl cntl{0.5f, 0.1f, 0.0f, 0.0f};
  // Control entry 5 is 128. Being above 1, it selects su25g with that block width, and su25c later
  // takes the level-2 BLAS form for the full part.
  const Su25Icntl icntl{0, 0, 0, 3, 128, 0, 0};
  Su25Info info{};
  float rinfo = 0;
  Su25HoldInt hi{};
  Su25HoldReal hr{};
  std::string errmes(70, ' ');
  // The counters are static and add up over the whole process, so the exact counts below need a
  // reset first.
  su25_dense_stats() = {};
  su25bg(n, n, ne, 1, aa.data(), irna.data(), iptra.data(), cntl, icntl, ip.data(), &iq, np, lfact, fact.data(),
         irnf.data(), iptrl.data(), iptru.data(), w.data(), iw.data(), info, rinfo, mmdebg, mgdebg().debg.data(), hi,
         hr, errmes);
  ASSERT_EQ(info[0], 0);
  EXPECT_EQ(info[4], n);
  // IRNF(2) is MF: 100 packed pivots leave 300 - 100 = 200 rows for the full part.
  EXPECT_EQ(irnf[1], n - np);
  // 200 dense columns in blocks of 128: one level-3 update after the first.
  EXPECT_EQ(su25_dense_stats().blocked_runs, 1);
  // Columns 129 to 200 form the second block. It ends at k = n, where nothing is left to update,
  // so neither count reaches 2.
  EXPECT_EQ(su25_dense_stats().strsm_calls, 1);
  EXPECT_EQ(su25_dense_stats().sgemm_calls, 1);
  for (bool trans : {false, true}) {
    std::vector<float> xt(static_cast<std::size_t>(n));
    for (std::int32_t j = 0; j < n; ++j) xt[static_cast<std::size_t>(j)] = 1.0f - 0.01f * static_cast<float>(j);
    const std::vector<float> b = su25test::times(a, xt, trans);
    std::vector<float> x(static_cast<std::size_t>(n)), wk(static_cast<std::size_t>(n));
    // The work array must not be b here: without a column order that would solve in place and
    // alter b, which the error check still needs.
    su25c(n, n, icntl, &iq, np, trans, lfact, fact.data(), irnf.data(), iptrl.data(), iptru.data(), b.data(),
          x.data(), wk.data(), info);
    EXPECT_LE(su25test::backward_error(a, x, b, trans), 1e-5) << trans;
  }
}

}  // namespace
}  // namespace hv
