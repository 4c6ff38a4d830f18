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
// The last bits of a family with a dense block follow the BLAS kernel the
// library picked for the processor, so the steps run in a child of the test
// program with OpenBLAS held to its kernel for the oldest x86-64 processors
// it knows, which the later ones run too; where the kernel cannot be held,
// those families are checked for their KEEP, INFO and RINFO only.
// HV_LU_REFERENCE_PRINT=1 prints the table of hashes a run gives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <omp.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/state.h"
#include "tests/lu/lu_sim_driver.h"
#include "tests/lu/lu_step_support.h"
#include "model/engine_counts.h"
#include "sim/hvlu_analyse.h"
#include "tests/lu/lu_test_support.h"
#include "sim/mgmnz.h"
#include "sim/su24a.h"
#include "sim/wkrsid.h"
#include "sys/filetest_support.h"

extern "C" char* openblas_get_corename(void);
extern char** environ;

namespace hv::lugen {
namespace {

// OpenBLAS's kernel for the oldest x86-64 processors, and the setting that
// holds the library to a kernel when it loads.
constexpr const char* kKernel = "Prescott";
constexpr const char* kKernelSetting = "OPENBLAS_CORETYPE";

bool on_reference_kernel() {
  const char* name = openblas_get_corename();
  return name != nullptr && ::strcasecmp(name, kKernel) == 0;
}

// This test alone, in a child of the test program that holds the library
// to the reference kernel; its exit status, and what it printed.
int run_on_reference_kernel(std::string& printed) {
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  const std::filesystem::path out =
      std::filesystem::path(::testing::TempDir()) / ("lu_reference_" + std::to_string(::getpid()) + ".txt");
  const ::testing::TestInfo* me = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string("--gtest_filter=") + me->test_suite_name() + "." + me->name();
  const std::string setting = std::string(kKernelSetting) + "=" + kKernel;
  std::vector<char*> env;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, kKernelSetting, std::strlen(kKernelSetting)) != 0 ||
        (*e)[std::strlen(kKernelSetting)] != '=')
      env.push_back(*e);
  env.push_back(const_cast<char*>(setting.c_str()));
  env.push_back(nullptr);
  std::vector<char*> argv{const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()), nullptr};
  posix_spawn_file_actions_t acts;
  posix_spawn_file_actions_init(&acts);
  posix_spawn_file_actions_addopen(&acts, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&acts, 1, 2);
  posix_spawn_file_actions_addopen(&acts, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, self.c_str(), &acts, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&acts);
  if (rc != 0) {
    printed = std::string("posix_spawn: ") + std::strerror(rc);
    return -1;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  printed = filetest::slurp(out.string());
  std::error_code ec;
  std::filesystem::remove(out, ec);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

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

float wobble(std::size_t k, std::int32_t s) { return step_wobble(k, s, 0x9e3779b97f4a7c15ULL); }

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
  set_step_controls(n, cntl, icntl);
  dxinc5().itrefaccwarnvalues.clear();  // left by earlier runs
  Hash hl, hk, hf, hs;
  Mgmnz& z = mgmnz();
  for (std::int32_t step = 1; step <= kSteps; ++step) {
    for (std::size_t k = 0; k < m.nnz(); ++k) m.vals[k] *= 1.0f + kMove[step - 1] * wobble(k, step);
    mgdebg().at(10) = step == kSteps ? 1 : 0;  // the refinement's lines in the last step
    StepArrays a(m);
    std::vector<std::vector<float>> xs;
    std::vector<double> sums_out;
    auto body = [&] {
      load_workspace(m, true);
      if (!analyse_and_factorise(n, ne, a, cntl, icntl, true)) return;
      for (std::int32_t c = 1; c <= 3; ++c) {
        const bool trans = c == 3;
        std::vector<float> b = step_rhs(nn, c, step);
        WkrsidMatrix mat = workspace_factors(a.keep, trans);
        RefinedSolve sol = refined_solve(n, mat, b, a, cntl, icntl);
        std::vector<float>& x = sol.x;
        std::vector<float>& r = sol.r;
        std::vector<double>& rd = sol.rd;
        xs.push_back(x);
        xs.push_back(r);
        xs.push_back(std::vector<float>(sol.error.begin(), sol.error.end()));
        // The residual check with its warnings, plain and scaled.
        double s = 0.0, mx = 0.0;
        std::vector<float> abv(nn), mxs(nn);
        const WkrsidSums sums{rd.data(), abv.data(), mxs.data()};
        x[c % nn] *= 1.5f;  // one equation off, so that warnings show
        wkrsid(n, mat, true, "Cumulative solution", b.data(), x.data(), r.data(), sums, 1, s, mx, a.errmes);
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
               a.errmes);
        sums_out.insert(sums_out.end(), rd.begin(), rd.end());
        xs.push_back(r);
        xs.push_back(abv);
        xs.push_back(mxs);
        xs.push_back(b);
      }
    };
    const std::string out = filetest::terminal_of(body);
    hl.text(out);
    hk.vec(a.keep.data(), a.keep.size());
    hk.vec(a.info.data(), a.info.size());
    hk.val(a.rinfo);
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

using LuSteadyReferenceTest = LuStepTest;

struct Reference {
  Family fam;
  Hashes h;
  bool dense;  // its lines, factors and solutions follow the BLAS kernel
};

// Recorded from the code before the solve side and the kept-pivot
// analysis were reworked, on the reference kernel; one thread and three
// give the same.
const Reference kReference[] = {
    {Family::economic,
     {0xcd00cdc37404e794ULL, 0xb671a49c9ec0e58dULL, 0x619b81dca5c7e377ULL, 0xbbdb2c50e00f5240ULL},
     false},
    {Family::arrow, {0x04f9075d1505dab5ULL, 0xfe825eaba3866c4bULL, 0x6b6341c5b4f210bfULL, 0x613dd05958bb6254ULL}, false},
    {Family::banded,
     {0x6225387dd58b51f2ULL, 0x34c4f23a19cb054aULL, 0xde8c2d36badb8475ULL, 0xfeb6276a9fcf70b5ULL},
     false},
    {Family::triangular,
     {0x3cc6757e94e87c19ULL, 0x170fadfb1f8d999bULL, 0xc282feba5b23e368ULL, 0x298260ee41ba4845ULL},
     false},
    {Family::random, {0x9e0a37edf7c5ce03ULL, 0x4f30b4c539ace7d6ULL, 0x9002757860df87c2ULL, 0xc760e2073816ce75ULL}, true},
    {Family::chain, {0x24e8fbdbf7288ed8ULL, 0x92094ef72c63ea2eULL, 0x634cef5624fe8a53ULL, 0xf4d87816c629e9cdULL}, false},
    {Family::nearly_singular,
     {0x8ca37c3b2ece3006ULL, 0x16496c4a738d60e6ULL, 0x386a02053a54cb0eULL, 0x3688ef83f1bae05fULL},
     false},
};

TEST_F(LuSteadyReferenceTest, StepsMatchRecordedReference) {
  const bool print = std::getenv("HV_LU_REFERENCE_PRINT") != nullptr;
  const char* held = std::getenv(kKernelSetting);
  if (!on_reference_kernel() && (held == nullptr || ::strcasecmp(held, kKernel) != 0)) {
    std::string printed;
    const int status = run_on_reference_kernel(printed);
    if (print) std::fputs(printed.c_str(), stdout);
    EXPECT_EQ(status, 0) << printed;
    // A filter that names no test passes too.
    EXPECT_NE(printed.find("[  PASSED  ] 1 test."), std::string::npos) << printed;
    return;
  }
  const bool kernel_held = on_reference_kernel();
  if (!kernel_held)
    std::printf("The BLAS kernel is %s and cannot be held to %s: families with a dense block are checked for KEEP, "
                "INFO and RINFO only\n",
                openblas_get_corename(), kKernel);
  std::map<int, const Reference*> want;
  for (const Reference& r : kReference) want[static_cast<int>(r.fam)] = &r;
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
      const Hashes& w = it->second->h;
      SCOPED_TRACE(family_name(fam) + " threads " + std::to_string(threads));
      EXPECT_EQ(got.keep, w.keep) << "KEEP, INFO, RINFO";
      if (it->second->dense && !kernel_held) continue;
      EXPECT_EQ(got.lines, w.lines) << "terminal lines";
      EXPECT_EQ(got.factors, w.factors) << "factors";
      EXPECT_EQ(got.solutions, w.solutions) << "solutions and residual sums";
    }
  }
}

}  // namespace
}  // namespace hv::lugen
