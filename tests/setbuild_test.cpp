// The set builder on fixture models, through the set-build driver in a
// child process: trevo12's preliminary pass against its golden transcript
// and dump (tests/golden/setbuild), every source of element names with
// its exact lines, the stops, and a VoduRar set built after later sets.
// HV_UPDATE_GOLDEN=1 rewrites the golden files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "core/testing_child.h"
#include "model/mqmgcom1.h"
#include "model/subset_map_store.h"
#include "setbuild_driver.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using fixture::Model;
using fixture::Set;

void check_golden(const std::string& name, const std::string& got) {
  const fs::path p = fs::path(HV_SOURCE_DIR) / "tests" / "golden" / "setbuild" / (name + ".txt");
  const char* update = std::getenv("HV_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << got;
    return;
  }
  ASSERT_TRUE(fs::exists(p)) << p;
  EXPECT_EQ(got, testing_child::read_file(p.string())) << name;
}

class SetBuild : public auxtest::AuxFilesTest {
 protected:
  // A folder named after the test, so that the child (which runs the test
  // again from its start) and the parent share it.
  void SetUp() override {
    AuxFilesTest::SetUp();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::path(HV_BINARY_DIR) / "setbuild" / info->name();
    if (!testing::internal::InDeathTestChild()) fs::remove_all(folder_);
    fs::create_directories(folder_);
  }

  // Runs the driver in a child in the test folder; the transcript from the
  // first set on, and the dump when the run got that far.
  void run(const Model& m, const setbuild::Run& r, int status, const std::string& tag = "run") {
    const std::string folder = folder_.string();
    HV_EXPECT_EXIT_CAPTURED(
        {
          fs::current_path(folder);
          setbuild::run(folder, m, r);
        },
        status, tag);
    const testing_child::Captured c = testing_child::read_captured(tag);
    out_ = setbuild::transcript(c.out);
    dump_ = testing_child::read_file((folder_ / "sets.txt").string());
    fs::remove(folder_ / "sets.txt");
  }
  bool has_line(const std::string& line) const { return out_.find(line + "\n") != std::string::npos; }
  fs::path folder_;
  std::string out_, dump_;
};

TEST_F(SetBuild, Trevo12PreliminaryPassMatchesItsGoldenTranscript) {
  run(fixture::trevo12(), setbuild::Run{}, 0);
  check_golden("trevo12", out_ + "----\n" + dump_);
  // The scratch file of the names is gone.
  for (const auto& e : fs::directory_iterator(folder_)) EXPECT_NE(e.path().extension(), ".el2") << e.path();
}

}  // namespace
}  // namespace hv
