// Tests of the temporary names: the numbered series in the current folder
// and the random names in the TEMP folder, created exclusively.
#include "sys/tempnames.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "core/random.h"
#include "core/state.h"
#include "core/textfield.h"
#include "sys/oscmd.h"
#include "sys/switches.h"
#include "sys/terminal_test_support.h"
#include "sys/unit_io.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

// Runs each test in a fresh current folder and answers environment queries from env_, so that the
// TEMP of the machine has no influence.
class TempNameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_tempname_state();
    reset_os_state();
    seed_random();
    hvrun().reset();
    hvrun().pos(19) = 'n';
    hvrun().pos(21) = 'n';
    // hvlahtmn saves TEMP at its first use and sets this flag. Left true, a test would work in the
    // folder of the one before it.
    hvbas1().envvaluetempknown = false;
    hvbas1().envvaluetempasstring = std::string(512, ' ');
    dir_ = systest::fresh_scratch_dir("tempnames");
    old_cwd_ = fs::current_path();
    fs::current_path(dir_);
    // env_ is searched at each query, so a test may set TEMP after SetUp. A missing entry reads as
    // an unset variable. The hook holds this fixture's address, hence the reset in TearDown.
    os_state().getenv = [this](const std::string& name) -> std::optional<std::string> {
      auto it = env_.find(name);
      if (it == env_.end()) return std::nullopt;
      return it->second;
    };
  }
  void TearDown() override {
    // Leaves the scratch folder before it is removed, so that the process is not left in a deleted
    // current folder.
    fs::current_path(old_cwd_);
    fs::remove_all(dir_);
    reset_tempname_state();
    reset_os_state();
    hvbas1().envvaluetempknown = false;
  }
  static void touch(const std::string& name) { std::ofstream(name) << "x"; }

  fs::path dir_, old_cwd_;
  std::map<std::string, std::string> env_;
  std::string errmes = std::string(70, ' ');
};

TEST_F(TempNameTest, NumberedNames) {
  std::string fname(20, ' ');
  hvtmpn(".log", fname, errmes);
  EXPECT_EQ(fname, tf_fit("hvxx1.log", 20));
  // hvtmpn only looks for a free name and creates nothing; without this file the next call would
  // return hvxx1.log again.
  touch("hvxx1.log");
  hvtmpn(".log", fname, errmes);
  EXPECT_EQ(fname, tf_fit("hvxx2.log", 20));
  // From 10 on the number takes two characters of the stem: hvxxx becomes hvx10.
  for (int i = 2; i <= 9; ++i) touch("hvxx" + std::to_string(i) + ".log");
  hvtmpn(".log", fname, errmes);
  EXPECT_EQ(fname, tf_fit("hvx10.log", 20));
  for (int i = 10; i <= 99; ++i) touch("hvx" + std::to_string(i) + ".log");
  touch("hvxxx.log");
  hvtmpn(".log", fname, errmes);
  EXPECT_EQ(fname, tf_fit("hvxxx.log", 20));  // the fallback, although it exists
  // A suffix without a dot is appended as it is; a short field gets the
  // name cut.
  hvtmpn("tmp", fname, errmes);
  EXPECT_EQ(fname, tf_fit("hvxx1tmp", 20));
  // The name is cut to the field before its existence is checked. hvxx1.log is taken but hvxx1.l
  // is not, so number 1 is returned.
  std::string cut(7, ' ');
  hvtmpn(".log", cut, errmes);
  EXPECT_EQ(cut, "hvxx1.l");
  EXPECT_EQ(errmes, std::string(70, ' '));
}

TEST_F(TempNameTest, NameToAvoid) {
  // Compared ignoring case over fields of the same length only.
  std::string fname(9, ' ');
  hvtmn2(".log", "HVXX1.LOG", fname, errmes);
  EXPECT_EQ(fname, "hvxx2.log");
  // Ten characters against a field of nine: the lengths differ, nothing is avoided, and the first
  // name comes back. A caller must pass both at the same width, as hvtlog does with 30.
  hvtmn2(".log", "HVXX1.LOG ", fname, errmes);
  EXPECT_EQ(fname, "hvxx1.log");
  std::string wide(12, ' ');
  hvtmn2(".log", "hvxx1.log   ", wide, errmes);
  EXPECT_EQ(wide, "hvxx2.log   ");
}

TEST_F(TempNameTest, RandomNamesInTheTempFolder) {
  const fs::path tmp = dir_ / "t";
  fs::create_directories(tmp);
  env_["TEMP"] = tmp.string();
  std::string a(512, ' '), b(512, ' ');
  hvlahtmn(".tmg", a, errmes);
  const std::string name_a(tf_trim(a));
  EXPECT_TRUE(std::regex_match(name_a, std::regex(std::regex_replace(tmp.string(), std::regex("[.]"), "\\.") +
                                                  "/hv[0-9]{19}\\.tmg")))
      << name_a;
  // One character for the slash, two for "hv", 19 digits and four for the suffix.
  EXPECT_EQ(name_a.size(), tmp.string().size() + 1 + 2 + 19 + 4);
  EXPECT_TRUE(fs::is_regular_file(name_a));  // taken: created, empty
  EXPECT_EQ(fs::file_size(name_a), 0u);

  // TEMP is read once per run.
  env_["TEMP"] = (dir_ / "elsewhere").string();
  // The new folder is never created, so a second reading of TEMP would make this call stop the
  // run.
  hvlahtmn(".tmg", b, errmes);
  const std::string name_b(tf_trim(b));
  EXPECT_NE(name_a, name_b);
  EXPECT_EQ(fs::path(name_b).parent_path(), tmp);
  EXPECT_EQ(errmes, std::string(70, ' '));
}

// A TEMP of 522 bytes: read whole, and the names made in it whole.
TEST_F(TempNameTest, LongTempFolderTakenWhole) {
  fs::path tmp = dir_;
  // Each round adds a separator and at most 100 characters; the 1 subtracted is the separator's,
  // so the last part ends at exactly 522.
  for (int k = 0; tmp.string().size() < 522; ++k)
    tmp /= std::string(std::min<std::size_t>(100, 522 - tmp.string().size() - 1), static_cast<char>('a' + k));
  ASSERT_EQ(tmp.string().size(), 522u);
  fs::create_directories(tmp);
  env_["TEMP"] = tmp.string();
  // Shorter than the path to come, 522 + 1 + 2 + 19 + 4 = 548 characters; hvlahtmn widens the
  // field before filling it.
  std::string name(512, ' ');
  hvlahtmn(".tmg", name, errmes);
  EXPECT_EQ(fs::path(std::string(tf_trim(name))).parent_path(), tmp);
  EXPECT_TRUE(fs::is_regular_file(std::string(tf_trim(name))));
  EXPECT_EQ(tf_trim(hvbas1().envvaluetempasstring), tmp.string());
  EXPECT_EQ(errmes, std::string(70, ' '));
}

TEST_F(TempNameTest, CurrentFolderWhenTempIsUnset) {
  std::string a(40, ' ');
  hvlahtmn("x", a, errmes);
  const std::string name(tf_trim(a));
  EXPECT_TRUE(std::regex_match(name, std::regex("\\./hv[0-9]{19}x"))) << name;
  // Drops the leading "./", which comes from the folder "." used when TEMP is blank.
  EXPECT_TRUE(fs::exists(dir_ / name.substr(2)));
}

TEST_F(TempNameTest, TakenNamesAreSkipped) {
  env_["TEMP"] = dir_.string();
  int calls = 0;
  // Eighteen zeros and a last digit running 0, 1, 2. The first two names are taken and give
  // EEXIST, so the third draw succeeds; calls counts one draw per try.
  tempname_state().random_digits = [&calls] { return std::string(18, '0') + std::to_string(calls++ % 3); };
  touch((dir_ / "hv0000000000000000000.tmg").string());
  touch((dir_ / "hv0000000000000000001.tmg").string());
  std::string a(512, ' ');
  hvlahtmn(".tmg", a, errmes);
  EXPECT_EQ(std::string(tf_trim(a)), (dir_ / "hv0000000000000000002.tmg").string());
  EXPECT_EQ(calls, 3);
}

TEST_F(TempNameTest, UnusableFolderStopsAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto run = [this](bool set, int err) {
    // EXPECT_EXIT matches its pattern against standard error, so the terminal is attached there.
    unit_io::attach(unit_io::kTerminalUnit, stderr);
    if (set) env_["TEMP"] = "/no/such/folder";
    // Neither code passed below is EEXIST, so the search ends after one name; EEXIST would send it
    // through all 999999.
    tempname_state().create_exclusive = [err](const std::string&) { return err; };
    std::string a(512, ' ');
    hvlahtmn(".tmg", a, errmes);
  };
  EXPECT_EXIT(run(true, EACCES), ::testing::ExitedWithCode(1),
              "Unable to find a suitable name(.|\n)*Please set Environment variable TEMP(.|\n)*TEMP points to\n"
              " +/no/such/folder\\](.|\n)*E-Cannot find new temporary file name");
  EXPECT_EXIT(run(false, ENOENT), ::testing::ExitedWithCode(1),
              "TEMP is not set\\.\\](.|\n)*E-Cannot find new temporary file name");
}

}  // namespace
}  // namespace hv
