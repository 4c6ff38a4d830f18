// The fixture of the sparse LU step tests: the workspace of the LU tests,
// the factorisation's and the analysis's saved state reset before and
// after each test, and the thread count put back after it.
#pragma once

#include <gtest/gtest.h>
#include <omp.h>

#include "sim/hvlu_analyse.h"
#include "sim/lu_test_support.h"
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

}  // namespace hv::lugen
