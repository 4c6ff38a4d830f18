// Tests of the minimum-memory scratch folder: made afresh under a free
// name, never taken over, removed with its files at the end.
#include "run/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(HV_BINARY_DIR) / "test-scratch-folder" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    scratch_folder_state() = ScratchFolderState{};
    mgdebg().at(124) = 0;
  }
  void TearDown() override {
    mgdebg().at(124) = 0;
    stop_hooks().remove_own_folders = nullptr;
    fs::remove_all(dir_);
  }
  std::string make(const std::string& name) {
    std::string field = tf_fit((dir_ / name).string(), 512);
    std::string e(70, ' ');
    make_scratch_folder(field, e);
    return std::string(tf_trim(field));
  }
  fs::path dir_;
};

TEST_F(ScratchFolder, TakenNamesAreLeftAndTheNextFreeOneIsMade) {
  const fs::path base = dir_ / "run-xxhvxxx";
  EXPECT_EQ(make("run-xxhvxxx"), base.string());
  EXPECT_TRUE(fs::is_directory(base));
  // Taken now, and by a file, a dangling link and a link to a folder of
  // the user's.
  std::ofstream(dir_ / "run-xxhvxx1") << "user's file";
  fs::create_symlink(dir_ / "nowhere", dir_ / "run-xxhvxx2");
  fs::create_directory(dir_ / "users");
  fs::create_symlink(dir_ / "users", dir_ / "run-xxhvxx3");
  scratch_folder_state() = ScratchFolderState{};
  EXPECT_EQ(make("run-xxhvxxx"), (dir_ / "run-xxhvxx4").string());
  EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
  EXPECT_TRUE(fs::is_empty(dir_ / "users"));
}

TEST_F(ScratchFolder, RemovedWithItsFilesAtTheEndUnlessFilesAreKept) {
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    mgdebg().at(124) = keep ? 1 : 0;
    fs::create_directory(dir_ / "users");
    std::ofstream(dir_ / "users" / "IRIO4D.har") << "user's data";
    const fs::path made = make("job-xxhvxxx");
    std::ofstream(made / "IRIO4D.har") << "run's data";
    fs::create_symlink(dir_ / "users", made / "link");
    ASSERT_TRUE(stop_hooks().remove_own_folders);
    stop_hooks().remove_own_folders();
    EXPECT_EQ(fs::exists(made), keep);
    EXPECT_EQ(fs::exists(dir_ / "users" / "IRIO4D.har"), true);
    fs::remove_all(made);
    fs::remove_all(dir_ / "users");
  }
}

}  // namespace
}  // namespace hv
