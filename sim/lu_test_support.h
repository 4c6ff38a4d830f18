// Shared set-up of the sparse LU workspace tests: a scratch folder that
// holds the growth scratch files, the workspace arrays and the analysis
// work kept between analyses released and the allocator's hook and counts
// reset, and helpers that fill the arrays with
// known entries and read the terminal lines of a call.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "sim/hvlu_analyse.h"
#include "sim/lu_alloc.h"
#include "sim/mgmnz.h"
#include "sys/filetest_support.h"

namespace hv::lutest {

class LuWorkspaceTest : public filetest::FileTest {
 protected:
  void SetUp() override {
    filetest::FileTest::SetUp();
    testing_child::start_run_state();
    filetest::standard_switches();
    reset_mgmnz();
    hvlu::release_analysis_work();
    lu::lu_alloc_state().refuse = nullptr;
    mgmnz_hooks().numthreadsforsm = nullptr;
    mgdebg().debg.fill(0);
    Hvbas1Variables& b = hvbas1();
    tf_assign(b.increasemmnzratesu24, "veryfast");
    tf_assign(b.compresssu24a, "no");
    tf_assign(b.mgmnzworkfile, path("hvxxx.w5k"));
  }
  void TearDown() override {
    lu::lu_alloc_state().refuse = nullptr;
    reset_mgmnz();
    hvlu::release_analysis_work();
    filetest::FileTest::TearDown();
  }

  // Main arrays of the given lengths with entries that show their place:
  // eqrow(k) = k, eqcoef(k) = k / 4, eqcol(k) = -k.
  static void fill_main(std::int32_t row, std::int32_t coef, std::int32_t col) {
    std::string e(70, ' ');
    Mgmnz& m = mgmnz();
    m.eqrow.release();
    m.eqcoef.release();
    m.eqcol.release();
    ASSERT_EQ(m.eqrow.allocate(row), 0);
    ASSERT_EQ(m.eqcoef.allocate(coef), 0);
    ASSERT_EQ(m.eqcol.allocate(col), 0);
    for (std::int32_t k = 1; k <= row; ++k) m.eqrow(k) = k;
    for (std::int32_t k = 1; k <= coef; ++k) m.eqcoef(k) = static_cast<float>(k) / 4.0f;
    for (std::int32_t k = 1; k <= col; ++k) m.eqcol(k) = -k;
    m.mmnz = row;
    m.mmnz1 = coef;
    m.mmnz2 = col;
    set_mgmnz_minima();
  }

  // Entries 1..n of each array still as fill_main left them.
  static bool kept(std::int32_t row, std::int32_t coef, std::int32_t col) {
    Mgmnz& m = mgmnz();
    for (std::int32_t k = 1; k <= row; ++k)
      if (m.eqrow(k) != k) return false;
    for (std::int32_t k = 1; k <= coef; ++k)
      if (m.eqcoef(k) != static_cast<float>(k) / 4.0f) return false;
    for (std::int32_t k = 1; k <= col; ++k)
      if (m.eqcol(k) != -k) return false;
    return true;
  }

  // The terminal lines a call writes (the leading blank of each kept).
  template <class F>
  static std::vector<std::string> lines_of(F&& f) {
    return testing_child::split_lines(filetest::terminal_of(std::forward<F>(f)));
  }

  // Names left in the scratch folder.
  std::vector<std::string> files_left() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    return names;
  }
};

// Refuses requests of more than `bytes` bytes.
inline std::function<bool(std::size_t)> refuse_above(std::size_t bytes) {
  return [bytes](std::size_t b) { return b > bytes; };
}

}  // namespace hv::lutest
