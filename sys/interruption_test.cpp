// Tests of the end by an interruption: what the handler removes (fresh
// outputs, the run's own files still as they were made) and leaves (a file
// put in a made file's place, one kept by its rule, the earlier output, a
// file a link in the run's own folder points to),
// the log kept under a temporary name and named, the end by the signal
// itself, and the hold that keeps a signal back until its scope ends.
#include "sys/interruption.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "core/termination.h"
#include "core/testing_child.h"
#include "sys/filetest_support.h"
#include "sys/fresh_outputs.h"
#include "sys/open.h"
#include "sys/switches.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using filetest::FileTest;
using filetest::new_unit;
using filetest::put;
using filetest::slurp;

class Interruption : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
  // A folder of the same name in a death test's child, which runs the test
  // again, as in the parent.
  void stable_folder(const std::string& name) {
    dir_ = fs::path(HV_BINARY_DIR) / "test-capture" / name;
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> v;
    for (const auto& entry : fs::directory_iterator(dir_)) v.push_back(entry.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  }
  // Opens `name` as an output written beside it and writes a line.
  void write_beside_line(const std::string& name) {
    const std::int32_t u = new_unit();
    bool ok = false;
    std::string e(70, ' ');
    {
      const WriteBeside beside;
      opflpn(u, name, "new", "formatted", ok, e);
    }
    ASSERT_TRUE(ok);
    fio::write_record(u, "half of it");
  }
};

TEST_F(Interruption, RemovesWhatAnErrorStopRemovesAndEndsByTheSignal) {
  stable_folder("interruption_removes");
  put(path("out.har"), "earlier output");
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    SCOPED_TRACE(sig);
    EXPECT_EXIT(
        {
          install_interruption_handlers();
          write_beside_line(path("out.har"));
          put(path("own.el2"), "scratch");
          add_made_file(path("own.el2"));
          // Another file has taken a made file's name since: it stays (the
          // made file is moved away, so that its inode is not reused).
          put(path("taken"), "the run's");
          add_made_file(path("taken"));
          fs::rename(path("taken"), path("moved"));
          put(path("taken"), "another's");
          // Kept by its rule: it holds what the run kept it for.
          put(path("kept.har"), "values");
          add_made_file(path("kept.har"), [] { return true; });
          ::raise(sig);
          std::exit(0);
        },
        ::testing::KilledBySignal(sig), "");
    EXPECT_EQ(slurp(path("out.har")), "earlier output");
    EXPECT_EQ(slurp(path("taken")), "another's");
    EXPECT_EQ(names(), (std::vector<std::string>{"kept.har", "moved", "out.har", "taken"}));
    for (const char* n : {"kept.har", "moved", "taken"}) fs::remove(path(n));
  }
}

TEST_F(Interruption, TheRunsOwnFolderGoesWithItsFilesNeverThroughALink) {
  stable_folder("interruption_folder");
  put(path("outside"), "the user's");
  EXPECT_EXIT(
      {
        install_interruption_handlers();
        fs::create_directory(path("run-xxhvxxx"));
        for (int i = 0; i < 300; ++i) put(path("run-xxhvxxx/IRIO4D-" + std::to_string(i) + ".har"), "values");
        fs::create_symlink(path("outside"), path("run-xxhvxxx/link"));
        interruption_own_folder(path("run-xxhvxxx"));
        ::raise(SIGINT);
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGINT), "");
  EXPECT_EQ(names(), std::vector<std::string>{"outside"});
  EXPECT_EQ(slurp(path("outside")), "the user's");
}

TEST_F(Interruption, ALogUnderATemporaryNameIsKeptAndNamed) {
  stable_folder("interruption_log");
  EXPECT_EXIT(
      {
        install_interruption_handlers();
        const std::int32_t u = new_unit();
        bool ok = false;
        std::string e(70, ' ');
        opflpn(u, path("hvxx1.log"), "new", "formatted", ok, e);
        hvslog(true, u, 'b', e);
        ::raise(SIGTERM);
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "is kept in the temporary log '.*/interruption_log/hvxx1.log'");
  EXPECT_EQ(names(), std::vector<std::string>{"hvxx1.log"});
}

// A signal the caller set to be ignored (a run under nohup, a background
// job) stays ignored: the run goes on, and its files with it.
TEST_F(Interruption, ASignalIgnoredAtTheStartStaysIgnored) {
  stable_folder("interruption_ignored");
  EXPECT_EXIT(
      {
        ::signal(SIGHUP, SIG_IGN);
        install_interruption_handlers();
        put(path("own.el2"), "scratch");
        add_made_file(path("own.el2"));
        ::raise(SIGHUP);
        std::exit(3);
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(names(), std::vector<std::string>{"own.el2"});
}

TEST_F(Interruption, AHoldKeepsTheSignalBackUntilItsEnd) {
  stable_folder("interruption_hold");
  EXPECT_EXIT(
      {
        install_interruption_handlers();
        {
          const InterruptionHold hold;
          ::raise(SIGHUP);
          put(path("made in the hold"), "");
        }
        put(path("after the hold"), "");
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGHUP), "");
  EXPECT_EQ(names(), std::vector<std::string>{"made in the hold"});
}

}  // namespace
}  // namespace hv
