// Tests of the test aids for children that end the process: the scratch
// folders of death-test children go with their parent's, and a child that
// stops while its terminal is captured leaves no capture file.
#include "core/testing_child.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sys/filetest_support.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> named(const std::string& prefix) {
  std::vector<std::string> v;
  for (const auto& e : fs::directory_iterator("/tmp")) {
    const std::string n = e.path().filename().string();
    if (n.compare(0, prefix.size(), prefix) == 0) v.push_back(n);
  }
  return v;
}

// The child runs the test again from the start, so it makes two folders
// (c1 and c2) and ends before any tear-down; the parent's removal takes
// them with its own.
TEST(ScratchFolders, ThoseOfADeathTestChildGoWithItsParents) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string mine = "hvsct" + std::to_string(::getpid());
  const fs::path dir = testing_child::scratch_folder("hvsct");
  EXPECT_EXIT(
      {
        const fs::path child = testing_child::scratch_folder("hvsct");
        std::ofstream(child / "left") << "x";
        const std::string want = "hvsct" + std::to_string(::getppid()) + "c";
        std::exit(child.filename().string().rfind(want, 0) == 0 && fs::exists(child / "left") ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(dir.parent_path(), fs::path("/tmp"));
  EXPECT_EQ(dir.filename().string().rfind(mine + "_", 0), 0u) << dir;
  EXPECT_EQ(named(mine + "c").size(), 2u);
  testing_child::remove_scratch_folder(dir, "hvsct");
  EXPECT_TRUE(named(mine + "c").empty());
  EXPECT_TRUE(named(mine + "_").empty());
}

// While `f` runs, the terminal goes to a file that has no name any more.
TEST(TerminalCapture, AChildThatStopsInsideLeavesNoFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(filetest::terminal_of([] {
                char target[4096] = {};
                const ssize_t n = ::readlink("/proc/self/fd/1", target, sizeof target - 1);
                const std::string t(target, n > 0 ? static_cast<std::size_t>(n) : 0);
                std::exit(t.ends_with(" (deleted)") ? 0 : 3);
              }),
              ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(filetest::terminal_of([] { std::printf("shown\n"); }), "shown\n");
}

}  // namespace
}  // namespace hv
