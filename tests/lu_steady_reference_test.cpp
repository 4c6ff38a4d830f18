// Steady steps of the sparse LU against a recorded reference: on every
// generated family that is not singular, a run of steps whose values move
// from the step before (by 1 %, then by 30 %, so that kept pivots both
// hold and fail), each step loaded into the workspace the step before
// left, analysed with the previous pivots, factorised and solved with
// refinement both ways, then its residuals checked plainly and scaled.
// Every step's terminal lines, KEEP, INFO and RINFO, the factors (the
// whole workspace), the solutions and the residual sums are folded into
// four hashes per family, run on one thread and on three; the hashes were
// taken from the code as it stood when the reference was recorded, so any
// change of pivots, factors, results or messages, down to the last bit,
// shows here.
// HV_LU_REFERENCE_PRINT=1 prints the table of hashes a run gives.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/state.h"
#include "lu_matgen.h"
#include "model/engine_counts.h"
#include "sim/hvlu_analyse.h"
#include "sim/lu_test_support.h"
#include "sim/m4828i.h"
#include "sim/mgmnz.h"
#include "sim/su24a.h"
#include "sim/su24b.h"
#include "sim/su24i.h"
#include "sim/wkiflg.h"
#include "sim/wkrsid.h"

namespace hv::lugen {
namespace {

// FNV-1a, 64 bits.
struct Hash {
  std::uint64_t h = 1469598103934665603ULL;
  void bytes(const void* p, std::size_t n) {
    const auto* c = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) {
      h ^= c[i];
      h *= 1099511628211ULL;
    }
  }
  template <class T>
  void vec(const T* p, std::size_t n) {
    bytes(&n, sizeof n);
    bytes(p, n * sizeof(T));
  }
  template <class T>
  void val(const T& v) {
    bytes(&v, sizeof v);
  }
  void text(const std::string& s) { vec(s.data(), s.size()); }
};

struct Hashes {
  std::uint64_t lines, keep, factors, solutions;
  bool operator==(const Hashes&) const = default;
};

// Deterministic factor in [-1, 1] for entry k at step s.
float wobble(std::size_t k, std::int32_t s) {
  std::uint64_t z = (static_cast<std::uint64_t>(k) << 8) ^ static_cast<std::uint64_t>(s) ^ 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  return static_cast<float>(static_cast<double>(z >> 11) * 0x1.0p-52 - 1.0);
}

Matrix summed(const Matrix& m) {
  std::map<std::pair<std::int32_t, std::int32_t>, float> e;
  for (std::size_t k = 0; k < m.nnz(); ++k) e[{m.cols[k], m.rows[k]}] += m.vals[k];
  Matrix r;
  r.n = m.n;
  for (const auto& [cr, v] : e) {
    r.rows.push_back(cr.second);
    r.cols.push_back(cr.first);
    r.vals.push_back(v);
  }
  return r;
}

constexpr std::int32_t kSteps = 5;
constexpr float kMove[kSteps] = {0.0f, 0.01f, 0.01f, 0.3f, 0.01f};

Hashes run_family(Family fam, std::int32_t n) {
  Matrix m = generate(fam, n, 11);
  clean(m);
  m = summed(m);
  const auto nn = static_cast<std::size_t>(n);
  const auto ne = static_cast<std::int32_t>(m.nnz());
  Su24Cntl cntl{};
  Su24Icntl icntl{};
  su24i(cntl, icntl);
  cntl[1] = 0.1f;
  dxinc1().numcvc = 1;
  dxinc1().cvctp = {'c'};
  dxinc1().endcmp = {n};
  dxinc5().itrefaccwarnvalues.clear();  // left by earlier runs
  Hash hl, hk, hf, hs;
  Mgmnz& z = mgmnz();
  for (std::int32_t step = 1; step <= kSteps; ++step) {
    for (std::size_t k = 0; k < m.nnz(); ++k) m.vals[k] *= 1.0f + kMove[step - 1] * wobble(k, step);
    mgdebg().at(10) = step == kSteps ? 1 : 0;  // the refinement's lines in the last step
    std::vector<std::int32_t> jcn = m.cols;
    std::vector<std::int32_t> keep(10 * nn + 7, 0);
    std::vector<float> w(4 * nn);
    std::vector<std::int32_t> iw(4 * nn);
    Su24Info info{};
    float rinfo = 0.0f;
    std::string errmes(70, ' ');
    std::vector<std::vector<float>> xs;
    std::vector<double> sums_out;
    auto body = [&] {
      const std::int64_t la = 2 * static_cast<std::int64_t>(ne);
      // The workspace as the step before left it (grown as its
      // factorisation needed); only the entries are loaded again.
      if (z.eqrow.size() < la || z.eqcoef.size() < la) {
        z.eqrow.release();
        z.eqcoef.release();
        if (z.eqrow.allocate(la) != 0 || z.eqcoef.allocate(la) != 0) std::abort();
      }
      for (std::int64_t k = 1; k <= la; ++k) {
        z.eqcoef(k) = k <= ne ? m.vals[static_cast<std::size_t>(k - 1)] : 0.0f;
        z.eqrow(k) = k <= ne ? m.rows[static_cast<std::size_t>(k - 1)] : 0;
      }
      z.mmnz = z.eqrow.size();
      z.mmnz1 = z.eqcoef.size();
      set_mgmnz_minima();
      lu::LuArray<std::int32_t> lindepj;
      su24a_clean(n, n, ne, 1, static_cast<std::int32_t>(la), z.eqcoef.data(), z.eqrow.data(), jcn.data(), keep,
                  cntl, icntl, info, rinfo, lindepj);
      if (info[0] < 0) return;
      if (info[0] != 0) wkiflg("mg", "su24a", 0, info, "m", 0, "MMNZ1", 0, "MMNZ", 0, 0, errmes);
      std::int32_t job = 1;
      su24bg(n, n, ne, job, jcn.data(), keep, cntl, icntl, w.data(), iw.data(), info, rinfo, mmdebg,
             mgdebg().debg.data(), errmes);
      if (info[0] < 0) return;
      if (info[0] != 0) wkiflg("mg", "su24b", 0, info, "m", 0, "MMNZ1", 0, "MMNZ", 0, 0, errmes);
      for (std::int32_t c = 1; c <= 3; ++c) {
        const bool trans = c == 3;
        std::vector<float> b(nn), x(nn), r(nn), y(nn), abrd(nn);
        std::vector<double> rd(nn);
        for (std::size_t i = 0; i < nn; ++i)
          b[i] = static_cast<float>(static_cast<double>((i * 13 + static_cast<std::size_t>(c * 7 + step)) % 17) / 5.0 -
                                    1.5);
        WkrsidMatrix mat;
        mat.use48 = true;
        mat.coefor = z.eqcoef.data();
        mat.rowor = z.eqrow.data();
        mat.keep = keep.data();
        mat.dkeep = static_cast<std::int32_t>(keep.size());
        mat.ludecomposetranspose = trans;
        Su24Error error{};
        const auto la48 = static_cast<std::int32_t>(std::min(z.eqrow.size(), z.eqcoef.size()));
        m4828i("mgdx", n, mat, b.data(), x.data(), {r.data(), w.data(), y.data(), rd.data(), abrd.data(), iw.data()},
               "Cumulative solution", true, la48, cntl, icntl, error, info, errmes);
        xs.push_back(x);
        xs.push_back(r);
        xs.push_back(std::vector<float>(error.begin(), error.end()));
        // The residual check with its warnings, plain and scaled.
        double s = 0.0, mx = 0.0;
        std::vector<float> abv(nn), mxs(nn);
        const WkrsidSums sums{rd.data(), abv.data(), mxs.data()};
        x[c % nn] *= 1.5f;  // one equation off, so that warnings show
        wkrsid(n, mat, true, "Cumulative solution", b.data(), x.data(), r.data(), sums, 1, s, mx, errmes);
        sums_out.push_back(s);
        sums_out.push_back(mx);
        sums_out.insert(sums_out.end(), rd.begin(), rd.end());
        xs.push_back(r);
        xs.push_back(abv);
        xs.push_back(mxs);
        std::vector<float> rscal(nn), cscal(nn);
        for (std::size_t i = 0; i < nn; ++i) {
          rscal[i] = 1.0f + 0.25f * static_cast<float>(i % 3);
          cscal[i] = 1.0f + 0.5f * static_cast<float>(i % 2);
        }
        wkrsos(n, mat, "Cumulative solution", b.data(), x.data(), r.data(), sums, 0, 0, rscal.data(), cscal.data(),
               errmes);
        sums_out.insert(sums_out.end(), rd.begin(), rd.end());
        xs.push_back(r);
        xs.push_back(abv);
        xs.push_back(mxs);
        xs.push_back(b);
      }
    };
    const std::string out = filetest::terminal_of(body);
    hl.text(out);
    hk.vec(keep.data(), keep.size());
    hk.vec(info.data(), info.size());
    hk.val(rinfo);
    hk.val(su24mod().last.path);
    hf.vec(z.eqcoef.data(), static_cast<std::size_t>(z.eqcoef.size()));
    hf.vec(z.eqrow.data(), static_cast<std::size_t>(z.eqrow.size()));
    for (const auto& v : xs) hs.vec(v.data(), v.size());
    hs.vec(sums_out.data(), sums_out.size());
    hs.vec(dxinc5().itrefaccwarnvalues.data(), std::min(nn, dxinc5().itrefaccwarnvalues.size()));
  }
  mgdebg().at(10) = 0;
  return {hl.h, hk.h, hf.h, hs.h};
}

class LuSteadyReferenceTest : public lutest::LuWorkspaceTest {
 protected:
  void SetUp() override {
    lutest::LuWorkspaceTest::SetUp();
    reset_su24mod();
    hvlu::reset_m_su25flo();
    threads_ = omp_get_max_threads();
  }
  void TearDown() override {
    omp_set_num_threads(threads_);
    reset_su24mod();
    hvlu::reset_m_su25flo();
    lutest::LuWorkspaceTest::TearDown();
  }
  int threads_ = 1;
};

struct Reference {
  Family fam;
  Hashes h;
};

// Recorded from the code before the solve side and the kept-pivot
// analysis were reworked; one thread and three give the same.
const Reference kReference[] = {
    {Family::economic, {0xcd00cdc37404e794ULL, 0xb671a49c9ec0e58dULL, 0x619b81dca5c7e377ULL, 0xbbdb2c50e00f5240ULL}},
    {Family::arrow, {0x04f9075d1505dab5ULL, 0xfe825eaba3866c4bULL, 0x6b6341c5b4f210bfULL, 0x613dd05958bb6254ULL}},
    {Family::banded, {0x6225387dd58b51f2ULL, 0x34c4f23a19cb054aULL, 0xde8c2d36badb8475ULL, 0xfeb6276a9fcf70b5ULL}},
    {Family::triangular, {0x3cc6757e94e87c19ULL, 0x170fadfb1f8d999bULL, 0xc282feba5b23e368ULL, 0x298260ee41ba4845ULL}},
    {Family::random, {0x949378042ce455f9ULL, 0x4f30b4c539ace7d6ULL, 0x2acc2d2cc94af96bULL, 0x7ee5deade937bd38ULL}},
    {Family::chain, {0x24e8fbdbf7288ed8ULL, 0x92094ef72c63ea2eULL, 0x634cef5624fe8a53ULL, 0xf4d87816c629e9cdULL}},
    {Family::nearly_singular,
     {0x8ca37c3b2ece3006ULL, 0x16496c4a738d60e6ULL, 0x386a02053a54cb0eULL, 0x3688ef83f1bae05fULL}},
};

TEST_F(LuSteadyReferenceTest, StepsMatchRecordedReference) {
  const bool print = std::getenv("HV_LU_REFERENCE_PRINT") != nullptr;
  std::map<int, Hashes> want;
  for (const Reference& r : kReference) want[static_cast<int>(r.fam)] = r.h;
  for (const int threads : {1, 3}) {
    for (const Family fam : all_families()) {
      if (fam == Family::singular) continue;
      omp_set_num_threads(threads);
      reset_su24mod();
      hvlu::reset_m_su25flo();
      hvlu::release_analysis_work();
      reset_mgmnz();
      const Hashes got = run_family(fam, 160);
      if (print)
        std::printf("    {Family::%s, {0x%016" PRIx64 "ULL, 0x%016" PRIx64 "ULL, 0x%016" PRIx64 "ULL, 0x%016" PRIx64
                    "ULL}},  // %d threads\n",
                    family_name(fam).c_str(), got.lines, got.keep, got.factors, got.solutions, threads);
      const auto it = want.find(static_cast<int>(fam));
      if (print) continue;
      ASSERT_NE(it, want.end()) << family_name(fam) << " " << threads;
      const Hashes& w = it->second;
      SCOPED_TRACE(family_name(fam) + " threads " + std::to_string(threads));
      EXPECT_EQ(got.lines, w.lines) << "terminal lines";
      EXPECT_EQ(got.keep, w.keep) << "KEEP, INFO, RINFO";
      EXPECT_EQ(got.factors, w.factors) << "factors";
      EXPECT_EQ(got.solutions, w.solutions) << "solutions and residual sums";
    }
  }
}

}  // namespace
}  // namespace hv::lugen
