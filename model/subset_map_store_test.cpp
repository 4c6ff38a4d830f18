// Tests of the subset-map store: preparing, re-preparing and refusing the
// store, and the 4-byte copies of the store and its index tables with the
// stops on values that do not fit 4 bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/testing_child.h"
#include "model/mqmgcom1.h"
#include "model/subset_map_store.h"

namespace hv {
namespace {

// The store and the tables of mqmgcom1 are process-wide, so each test starts by resetting both.
class SubsetMapStore : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    reset_subset_map_store();
    reset_mqmgcom1();
  }
  static bool out_has(const std::string& tag, const std::string& text) {
    return testing_child::read_captured(tag).out.find(text) != std::string::npos;
  }
  // Two subset relations in tables for three; maps of 2 and 3 values.
  void two_maps() {
    Mqmgcom1& m = mqmgcom1();
    m.mmnss = 3;
    m.numss = 2;
    // Map 1 takes entries 1 to 2 of the store and map 2 entries 3 to 5; 6 is one past them. The
    // fourth start and the third offset lie beyond what is copied for two subsets.
    m.ssmpst = {1, 3, 6, -9653};
    m.ssios = {0, 40, -9653};
    // Comes before the values are set, because it gives the store its capacity of 8 and marks it
    // held. It stops on a store already held, so a test calling two_maps again must reset the
    // store first.
    allssm("p", 8, e_);
    Dxinc6& d = dxinc6();
    d.ssmp = {2, 4, 1, 2, 3, 0, 0, 0};
    d.nssmp = 5;
  }
  std::string e_ = std::string(70, ' ');
};

TEST_F(SubsetMapStore, PrepareAndPrepareAgain) {
  Dxinc6& d = dxinc6();
  allssm("p", 1, e_);
  EXPECT_EQ(d.ssmp, std::vector<std::int64_t>{0});
  EXPECT_EQ(d.dssmp, 1);
  d.ssmp[0] = 7;
  // "d" keeps nothing.
  allssm("d", 4, e_);
  EXPECT_EQ(d.ssmp, std::vector<std::int64_t>(4, 0));
  EXPECT_EQ(d.dssmp, 4);

  struct Case {
    const char* tag;
    std::function<void(std::string&)> call;
    int status;
    const char* text;
  };
  // The store holds 4 entries when these run, so "p" meets a held store, and "d" gets past that
  // check and fails on its size instead.
  const Case cases[] = {
      {"again", [](std::string& e) { allssm("p", 2, e); }, 1, "5014"},
      {"letter", [](std::string& e) { allssm("x", 2, e); }, 4, "E-Unexpected ACTION"},
      {"huge", [](std::string& e) {
         allssm("d", std::int64_t{1} << 62, e);
       }, 1, "Unable to allocate sufficient memory"},
  };
  for (const Case& c : cases) {
    HV_EXPECT_EXIT_CAPTURED(c.call(e_), c.status, c.tag);
    EXPECT_TRUE(out_has(c.tag, c.text)) << c.tag;
    EXPECT_TRUE(out_has(c.tag, "ALLSSM")) << c.tag;
  }
  // The reset clears the held flag, leaving "d" nothing to release.
  reset_subset_map_store();
  HV_EXPECT_EXIT_CAPTURED(allssm("d", 2, e_), 4, "unheld");
  EXPECT_TRUE(out_has("unheld", "Trying to deallocate something not allocated"));
}

TEST_F(SubsetMapStore, FourByteCopies) {
  two_maps();
  setupssi4(e_);
  Dxinc6& d = dxinc6();
  Mqmgcom1& m = mqmgcom1();
  EXPECT_EQ(d.dssmpi4, 8);
  EXPECT_EQ(d.nssmpi4, 5);
  // The copy has the full capacity of 8 although 5 values are in use.
  ASSERT_EQ(d.ssmpi4.size(), 8u);
  EXPECT_EQ(std::vector<std::int32_t>(d.ssmpi4.begin(), d.ssmpi4.begin() + 5), (std::vector<std::int32_t>{2, 4, 1, 2, 3}));
  ASSERT_EQ(m.ssmpsti4.size(), 4u);
  EXPECT_EQ(std::vector<std::int32_t>(m.ssmpsti4.begin(), m.ssmpsti4.begin() + 3), (std::vector<std::int32_t>{1, 3, 6}));
  ASSERT_EQ(m.ssiosi4.size(), 3u);
  EXPECT_EQ(std::vector<std::int32_t>(m.ssiosi4.begin(), m.ssiosi4.begin() + 2), (std::vector<std::int32_t>{0, 40}));

  // Made afresh from the store as it is now.
  d.ssmp[4] = 2;
  m.ssmpst[2] = 5;
  setupssi4(e_);
  EXPECT_EQ(d.ssmpi4[4], 2);
  EXPECT_EQ(m.ssmpsti4[2], 5);
  deallssi4(e_);
  EXPECT_TRUE(d.ssmpi4.empty());
  EXPECT_FALSE(m.ssmpsti4_held);
  // A second release finds nothing to free and must pass quietly.
  deallssi4(e_);

  // No subsets: one SSMPST entry and no SSIOS entry are copied.
  m.numss = 0;
  // The fillers -5 and -7 would show up in the copies if more than numss + 1 starts or numss
  // offsets were copied.
  m.ssmpst = {1, -5, -5, -5};
  m.ssios = {-7, -7, -7};
  d.nssmp = 0;
  setupssi4(e_);
  EXPECT_EQ(m.ssmpsti4, (std::vector<std::int32_t>{1, 0, 0, 0}));
  EXPECT_EQ(m.ssiosi4, (std::vector<std::int32_t>{0, 0, 0}));
}

TEST_F(SubsetMapStore, ValuesBeyondFourBytesStop) {
  // 2147483648, one above the largest 4-byte integer; -kBig - 1 is one below the least.
  constexpr std::int64_t kBig = std::int64_t{1} << 31;
  struct Case {
    const char* tag;
    std::function<void()> spoil;
    const char* text;
  };
  // One case for each kind of value that is narrowed. The spoilt entries lie within the counts in
  // use: ssmp[4] is the fifth of 5 values, and ssmpst[2] is the last of 3 starts.
  const Case cases[] = {
      {"capacity", [] { dxinc6().dssmp = kBig; }, "E-IntI8 is too large"},
      {"count", [] { dxinc6().nssmp = -kBig - 1; }, "E-IntI8 is too small"},
      {"value", [] { dxinc6().ssmp[4] = kBig; }, "E-IntI8 is too large"},
      {"start", [] { mqmgcom1().ssmpst[2] = kBig + 5; }, "E-IntI8 is too large"},
      {"offset", [] { mqmgcom1().ssios[1] = -kBig - 1; }, "E-IntI8 is too small"},
  };
  for (const Case& c : cases) {
    two_maps();
    c.spoil();
    HV_EXPECT_EXIT_CAPTURED(setupssi4(e_), 4, c.tag);
    EXPECT_TRUE(out_has(c.tag, c.text)) << c.tag;
    // Without this the allssm "p" in the next two_maps would stop on a held store.
    reset_subset_map_store();
  }
  // The largest 4-byte value passes.
  two_maps();
  dxinc6().ssmp[0] = kBig - 1;
  setupssi4(e_);
  EXPECT_EQ(dxinc6().ssmpi4[0], 2147483647);
}

}  // namespace
}  // namespace hv
