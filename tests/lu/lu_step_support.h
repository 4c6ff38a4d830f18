// The fixture of the sparse LU step tests: the workspace of the LU tests,
// the factorisation's and the analysis's saved state reset before and
// after each test, and the thread count put back after it.
#pragma once

#include <gtest/gtest.h>
#include <omp.h>

#include <cstddef>
#include <cstdint>

#include "sim/hvlu_analyse.h"
#include "tests/lu/lu_test_support.h"
#include "sim/su24a.h"

namespace hv::lugen {

class LuStepTest : public lutest::LuWorkspaceTest {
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

// Deterministic factor in [-1, 1] for entry k at step s, from a seed of
// the test's own (a mix of the three, as in splitmix64).
inline float step_wobble(std::size_t k, std::int32_t s, std::uint64_t seed) {
  std::uint64_t z = (static_cast<std::uint64_t>(k) << 8) ^ static_cast<std::uint64_t>(s) ^ seed;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  return static_cast<float>(static_cast<double>(z >> 11) * 0x1.0p-52 - 1.0);
}

}  // namespace hv::lugen
