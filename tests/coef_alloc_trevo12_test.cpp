// Coefficients held around the trevo12 statements with the model's own
// coefficient module, in a child of the set-build driver: the subsets and
// set mappings, then the READ of group 17, formulas 19 and 20 between the
// routines that allocate before and release after a group, and the WRITE
// of group 21. After each of the four groups the child prints what is
// allocated and the memory totals; the parent compares them, and the
// written IRIO4D with the values formula 20 gives, in low-memory mode,
// minimum-memory mode (with the scratch files it leaves) and neither.
// Also: a CVL file takes IRIO4D when it is released, and a range test that
// fails at the release stops the run.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "cmf/data_files.h"
#include "cmf/result_units.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "har/header_transfer.h"
#include "model/array_sizes.h"
#include "model/coef_alloc.h"
#include "model/engine_counts.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/projection_map.h"
#include "model/rwd_statements.h"
#include "model/subset_statements.h"
#include "run/trevo12_module.h"
#include "run/trevo12_numbers.h"
#include "setbuild_driver.h"
#include "sys/close.h"
#include "sys/open.h"
#include "sys/units.h"
#include "trevo12_values_support.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using namespace ::hv::trevo12;

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

enum Mode { kNeither, kLow, kMin };

struct Job {
  Mode mode = kLow;
  bool cvl = false;
  // Changes to the tables before the statements run.
  std::function<void()> alter;
};

// "after G: <allocated coefficients> total T max M"
void report(std::int32_t g) {
  const Mqmgcom1& m = mqmgcom1();
  std::string held;
  for (std::int32_t c = 1; c <= m.numcs; ++c)
    if (m.csisallocated[at(c)]) held += std::string(tf_trim(m.csnam[at(c)])) + " ";
  std::printf("after %d: %stotal %lld max %lld\n", static_cast<int>(g), held.c_str(),
              static_cast<long long>(csmem_totals().totprecsmemnow), static_cast<long long>(csmem_totals().maxprecsmem));
}

// Formula 19: IRIO4D = 0; formula 20 through the four mappings.
void formula(std::int32_t g) {
  if (g == kFormula1Group) {
    float* irio = auxtest::real_values(kIrio4d);
    for (std::int32_t p = 0; p < 16; ++p) irio[p] = 0.0f;
    return;
  }
  trevo12test::formula20();
}

// The first pass from the subsets on, as the statement pass takes them.
void statements(const std::string& folder, const Job& job) {
  std::string e(70, ' ');
  Mqmgcom1& m = mqmgcom1();
  start_trevo12_module(job.cvl);
  mgbas1().datamaniplowmem = job.mode != kNeither;
  mgbas1().datamanipminmem = job.mode == kMin;
  mgbas1().progscratchdir = tf_fit(folder, 512);
  trevo12test::start_first_pass();
  if (job.cvl) mgslc1().slcun = trevo12test::open_har(folder + "/run.cvl", "new", "T12A  ");
  if (job.alter) job.alter();

  for (std::int32_t g : kSubsetGroups) mgniss(g, e);
  for (std::int32_t g : kMappingGroups) mgpmp(m.igtbn[at(g)], e);
  for (std::int32_t g : {kReadGroup, kFormula1Group, kFormula2Group, kWriteGroup}) {
    if (m.igtp[at(g)] == "fm") {
      mgchmembefig(g, e);
      formula(g);
      mgchmemaftig(g, e);
    } else {
      mgdorwd(g, e);
    }
    report(g);
  }
  clnwhf(mgrun1().wrun, "keep", e);
  if (job.cvl) clnwhf(mgslc1().slcun, "keep", e);
  std::fflush(stdout);
}

class Trevo12Allocation : public auxtest::AuxFilesTest {
 protected:
  void SetUp() override {
    AuxFilesTest::SetUp();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = auxtest::setbuild_folder(std::string("Trevo12Allocation.") + info->name());
  }
  // The child's output; it ends with `status`.
  std::string run(const Job& job, int status, const std::string& tag) {
    const std::string folder = folder_.string();
    setbuild::Run r;
    r.after_sets = [folder, job] { statements(folder, job); };
    const auto child = [&folder, &r] {
      fs::current_path(folder);
      fixture::Model mod = fixture::trevo12();
      // The statements' own argument sets.
      mod.reads[0].args = {kSrcInd, kComDst, 0, 0, 0, 0, 0};
      mod.writes[0].args = {kInd, kSrc, kDst, kCom, 0, 0, 0};
      mod.writes[0].maptp = ' ';
      mod.writes[0].vltp = 'c';
      setbuild::run(folder, mod, r);
    };
    HV_EXPECT_EXIT_CAPTURED(child(), status, tag);
    return testing_child::read_captured(tag).out;
  }
  std::vector<float> written() const {
    return trevo12test::read_header((folder_ / "trevo12out.har").string(), "IR4D").values;
  }
  fs::path folder_;
};

bool has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }

// Bytes: the four mappings 16 each, FLOW and IRIO4D 64 each.
constexpr char kMaps[] = "SI2SRC SI2IND CD2COM CD2DST ";

TEST_F(Trevo12Allocation, LowMemoryKeepsFlowAndReleasesIrio4dAfterItsWrite) {
  const std::string out = run(Job{kLow, false, nullptr}, 0, "low");
  const std::string maps = kMaps;
  // IRIO4D's later WRITE to a Header Array file stops the releasing after
  // formula 20, so FLOW, listed after it, stays to the end.
  EXPECT_TRUE(has(out, "after 19: " + maps + "FLOW IRIO4D total 192 max 192\n")) << out;
  EXPECT_TRUE(has(out, "after 20: " + maps + "FLOW IRIO4D total 192 max 192\n"));
  EXPECT_TRUE(has(out, "after 21: " + maps + "FLOW total 128 max 192\n"));
  EXPECT_EQ(written(), trevo12test::irio4d_reference());
  EXPECT_FALSE(fs::exists(folder_ / "IRIO4D.har"));
}

TEST_F(Trevo12Allocation, MinimumMemoryGivesTheSameValuesThroughScratchFiles) {
  const std::string out = run(Job{kMin, false, nullptr}, 0, "min");
  const std::string maps = kMaps;
  // IRIO4D is parked after formula 19 and comes back for formula 20.
  EXPECT_TRUE(has(out, "after 19: " + maps + "FLOW total 128 max 192\n")) << out;
  EXPECT_TRUE(has(out, "after 20: " + maps + "FLOW IRIO4D total 192 max 192\n"));
  EXPECT_TRUE(has(out, "after 21: " + maps + "FLOW total 128 max 192\n"));
  EXPECT_EQ(written(), trevo12test::irio4d_reference());
  // IRIO4D was parked on its scratch file; FLOW never was.
  EXPECT_TRUE(fs::exists(folder_ / "IRIO4D.har"));
  EXPECT_FALSE(fs::exists(folder_ / "FLOW.har"));
}

TEST_F(Trevo12Allocation, NeitherModeReleasesNothing) {
  const std::string out = run(Job{kNeither, false, nullptr}, 0, "neither");
  const std::string maps = kMaps;
  EXPECT_TRUE(has(out, "after 19: " + maps + "FLOW IRIO4D total 192 max 192\n")) << out;
  EXPECT_TRUE(has(out, "after 21: " + maps + "FLOW IRIO4D total 192 max 192\n"));
  EXPECT_EQ(written(), trevo12test::irio4d_reference());
}

TEST_F(Trevo12Allocation, ReleaseWritesTheCvlFileAndTestsRanges) {
  run(Job{kLow, true, nullptr}, 0, "cvl");
  const trevo12test::HeaderRead h = trevo12test::read_header((folder_ / "run.cvl").string(), "0006");
  EXPECT_EQ(h.values, trevo12test::irio4d_reference());
  EXPECT_EQ(h.dims, (std::vector<std::int64_t>{2, 2, 2, 2}));
  EXPECT_EQ(h.lname, "IRIO4D Four-dimensional input-output table");

  // IRIO4D must be at least 10: some of its values are not, and the test
  // is made when it is released after the WRITE.
  const Job failing{kLow, false, [] {
                      Mqmgcom1& m = mqmgcom1();
                      m.csvrst = {'G', 'E', '1', '0'};
                      m.tpcsvr = 4;
                      m.csvrp[at(kIrio4d)] = 1;
                      // Tested as initial values, not yet in this step.
                      m.csow[at(kIrio4d)] = false;
                      m.csrangecheckedthisstep[at(kIrio4d)] = 'n';
                    }};
  const std::string out = run(failing, 1, "range");
  EXPECT_TRUE(has(out, "after 20: ")) << out;
  EXPECT_FALSE(has(out, "after 21: ")) << out;
  EXPECT_TRUE(has(out, "E-Range test failed"));
}

}  // namespace
}  // namespace hv
