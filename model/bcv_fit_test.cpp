// The fit of a BCV file to the model: the counts it returns, silence when
// the file has enough sets and subsets, and the stop with its lines when
// it has fewer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing_child.h"
#include "har/data_put.h"
#include "har/har_test_support.h"
#include "model/bcv_fit.h"
#include "model/model_state_test_support.h"
#include "sys/filetest_support.h"
#include "sys/switches.h"

namespace hv {
namespace {

// A BCV file with 3 set sizes, 5 subset-map entries and 2 subset offsets.
class BcvFit : public filetest::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    model_state::start_switched_run(e_);
    const std::int32_t u = open_header_file("m.bcv", "new");
    // One vector serves the three headers, which take its first 3, 5 and 2 values. The tests look
    // at how many values a header has, so the values themselves do not matter.
    const std::vector<std::int32_t> v = {4, 2, 2, 1, 3};
    putiv(u, "SSZ ", v, 5, 1, 3, 1, "Set sizes", e_);
    putiv(u, "SSMP", v, 5, 1, 5, 1, "Subset maps", e_);
    putiv(u, "SSIO", v, 5, 1, 2, 1, "Subset offsets", e_);
    close_keep(u);
    // The file is closed after writing and opened again as an old one, so that the counts come
    // from a finished file.
    bcvun_ = open_header_file("m.bcv", "old");
  }
  std::int32_t bcvun_ = 0;
  std::int32_t numstf_ = 0, numssf_ = 0, nssmpf_ = 0;
  std::string e_ = std::string(70, ' ');
};

TEST_F(BcvFit, EnoughSetsAndSubsetsPassSilently) {
  // The first pair equals the file's 3 sets and 2 subsets, the limit that must still pass; the
  // second asks for less. The counts returned are the file's in both cases, not the model's.
  for (const auto& [numst, numss] : {std::pair{3, 2}, std::pair{1, 0}}) {
    const std::string out = filetest::terminal_of(
        [&, numst = numst, numss = numss] { mgntb1(bcvun_, numst, numss, numstf_, numssf_, nssmpf_, e_); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(numstf_, 3);
    EXPECT_EQ(numssf_, 2);
    EXPECT_EQ(nssmpf_, 5);
  }
}

TEST_F(BcvFit, FewerSetsOrSubsetsStop) {
  const std::string head = " \n  The BCV file you are reading is not compatible the model Auxiliary files.\n";
  const std::string sets = "  The BCV file has 3 sets but the model has 4.\n";
  const std::string subsets = "  The BCV file has 2 subsets but the model has 3.\n";
  const std::string rerun = " \n  Rerun this, creating the Equations and BCV files from scratch.\n '//\n";
  struct Case {
    std::int32_t numst, numss;
    std::string lines;
  };
  // Each case exceeds the file by one: 4 sets against 3, 3 subsets against 2, then both. The third
  // also fixes the order of the lines, sets before subsets.
  const std::vector<Case> cases = {
      {4, 2, head + sets + rerun},
      {3, 3, head + subsets + rerun},
      {4, 3, head + sets + subsets + rerun},
  };
  for (const Case& c : cases) {
    // The tag, such as "bcv42" for the first case, differs from case to case, so each one reads
    // back its own captured output.
    const std::string tag = "bcv" + std::to_string(c.numst) + std::to_string(c.numss);
    HV_EXPECT_EXIT_CAPTURED(mgntb1(bcvun_, c.numst, c.numss, numstf_, numssf_, nssmpf_, e_), 1, tag);
    const std::string out = testing_child::read_captured(tag).out;
    // The expected lines are searched for as one unbroken block, because the stop adds its own
    // text to the same output.
    EXPECT_NE(out.find(c.lines), std::string::npos) << out;
    EXPECT_NE(out.find("E-Incompatible BCV file"), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace hv
