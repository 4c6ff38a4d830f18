// The total memory report: the lines of a run that neither simulates nor
// makes an Equations file (golden), a simulating run sharing memory through
// work files with the detail figures (golden), the workspace lines, and the
// message of an error path kept across the report.
#include <gtest/gtest.h>

#include <filesystem>

#include "cmf/result_units.h"
#include "cmf/run_settings.h"
#include "core/state.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/memory_reports.h"
#include "model/mqmgcom1.h"
#include "model/render_test_support.h"
#include "model/string_store.h"
#include "sim/mgtmem.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

constexpr float kMb = 1048576.0f;

class Mgtmem : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    mgdebg() = Mgdebg();
    reset_memory_totals();
    reset_run_settings();
    reset_result_units();
    reset_string_stores();
    reset_mqmgcom1();
  }
  static fs::path golden(const char* name) { return fs::path(HV_SOURCE_DIR) / "sim" / "golden" / "memory" / name; }
  std::string report(const MgtmemArgs& a) {
    ::testing::internal::CaptureStdout();
    mgtmem(a, e_);
    return ::testing::internal::GetCapturedStdout();
  }
  // Memory shared through work files: 1 MB per workspace of 262144
  // entries, 1 MB of other LU arrays, coefficients of 2 MB.
  MgtmemArgs sharing() {
    run_settings().mgmemwf.nzshm = true;
    run_settings().mgmemwf.csshm = true;
    engine_work_files().usesol1wk = true;
    engine_work_files().usemstsolwk = true;
    MemoryTotals& t = memory_totals();
    t.tmem2 = kMb;
    t.unshareablemgmem1 = kMb;
    t.coeffmem = 2 * kMb;
    t.formulasmem = 2 * kMb;
    t.backsolvemem = 2 * kMb;
    t.updatemem = 2 * kMb;
    t.lusolvememexcmmnz = kMb;
    MgtmemArgs a;
    a.pgdsim = true;
    a.mmnzbig = a.mmnz1big = a.mmnz2big = 262144;
    return a;
  }
  std::string e_ = std::string(70, ' ');
};

TEST_F(Mgtmem, RunWithoutSimulationOrEquationsFile) {
  MemoryTotals& t = memory_totals();
  t.tmem2 = 2 * kMb;
  t.unshareablemgmem1 = kMb;
  t.coeffmem = kMb / 2;
  // Left out of this run's total.
  t.lusolvememexcmmnz = 7 * kMb;
  t.dimmvmem = 5 * kMb;
  // A string store of 3 MB is held.
  string_stores().main.dim = 3 * 1048576;
  const std::string out = report(MgtmemArgs{});
  rendertest::check_golden(golden("plain.txt"), out);
  EXPECT_NE(out.find("approximately 3.50 megabytes."), std::string::npos) << out;
  EXPECT_NE(out.find("about 3.0 and 0.0 MB respectively."), std::string::npos) << out;
}

TEST_F(Mgtmem, SharedMemoryWithDetails) {
  const MgtmemArgs a = sharing();
  EXPECT_EQ(report(a).find("FormulasMem"), std::string::npos);
  mgdebg().at(96) = 1;
  const std::string out = report(a);
  rendertest::check_golden(golden("shared.txt"), out);
  // No-share total 8 MB (4 of totals, 3 of workspaces, 1 of LU arrays);
  // shared: 1 + max(4, 2) + 1; work files 1.1 x (3 + 2).
  EXPECT_NE(out.find("approximately 6.00 megabytes."), std::string::npos) << out;
  EXPECT_NE(out.find("this would be approx 8.00 megabytes."), std::string::npos) << out;
  EXPECT_NE(out.find("work files used to share memory is about 5.5 MB.]"), std::string::npos) << out;
}

TEST_F(Mgtmem, SharingNeedsEveryWorkFileTheRunUses) {
  MgtmemArgs a = sharing();
  a.nsint = 2;  // the MV and FGA work files would be needed too
  const std::string out = report(a);
  EXPECT_NE(out.find("approximately 8.00 megabytes."), std::string::npos) << out;
  EXPECT_EQ(out.find("If memory sharing"), std::string::npos) << out;
}

TEST_F(Mgtmem, WorkspaceLinesAndSu24Figures) {
  MgtmemArgs a;
  a.svef = true;
  a.mmnz = 10;
  a.mmnz1 = 20;
  a.mmnz2 = 30;
  a.use48 = true;
  a.lhsnzbig = 40;
  std::string out = report(a);
  EXPECT_NE(out.find(" [This includes memory relating to current values:    MMNZ=10, MMNZ1=20 and MMNZ2=30.]"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("LHSNZBIG"), std::string::npos);
  a.mmnz = a.mmnz1 = a.mmnz2 = 1;
  out = report(a);
  EXPECT_NE(out.find("  [This does NOT include memory related to MMNZ, MMNZ1 and MMNZ2. The\n"
                     "   associated arrays are not allocated.]"),
            std::string::npos)
      << out;

  // On an error path the details come without switch 96 and the message
  // is back afterwards.
  tf_assign(e_, "E-Something failed");
  a.mmnz = 10;
  out = report(a);
  EXPECT_EQ(e_, tf_fit("E-Something failed", 70));
  rendertest::check_golden(golden("error_path.txt"), out);
  EXPECT_NE(out.find(" [LHSNZBIG=40.]"), std::string::npos) << out;
}

}  // namespace
}  // namespace hv
