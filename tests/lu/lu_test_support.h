// Shared set-up of the sparse LU workspace tests: a scratch folder that
// holds the growth scratch files, the workspace arrays and the analysis
// work kept between analyses released and the allocator's hook and counts
// reset, and helpers that fill the arrays with
// known entries and read the terminal lines of a call.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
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

// A square block by columns: rows and values of each column.
struct ColumnBlock {
  std::vector<std::vector<std::int32_t>> rows;
  std::vector<std::vector<float>> vals;
};

// What the analysis of one block gives back.
struct BlockAnalysis {
  std::vector<std::int32_t> ip, iq, info;
  std::int32_t np = 0;
  float rinfo = 0.0f;
};

// The block analysed as block iblock, its entries column after column,
// with the threshold 0.1.
inline BlockAnalysis analyse_column_block(const ColumnBlock& b, std::int32_t iblock,
                                          lu::LuArray<std::int32_t>& lindepj) {
  const auto n = static_cast<std::int32_t>(b.rows.size());
  std::vector<std::int32_t> irn;
  std::vector<float> a;
  BlockAnalysis r;
  for (std::size_t j = 0; j < b.rows.size(); ++j) {
    r.iq.push_back(static_cast<std::int32_t>(irn.size()) + 1);
    irn.insert(irn.end(), b.rows[j].begin(), b.rows[j].end());
    a.insert(a.end(), b.vals[j].begin(), b.vals[j].end());
  }
  const auto ne = static_cast<std::int32_t>(irn.size());
  const float cntl[5] = {0.0f, 0.1f, 0.0f, 0.0f, 0.0f};
  const std::int32_t icntl[8] = {};
  r.ip.assign(static_cast<std::size_t>(n), 0);
  r.info.assign(7, 0);
  hvlu::su24interface(n, n, ne, ne, a.data(), irn.data(), r.iq.data(), cntl, icntl, r.ip.data(), r.np, r.info.data(),
                      r.rinfo, iblock, lindepj);
  return r;
}

}  // namespace hv::lutest
