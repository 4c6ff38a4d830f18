/*
 * Drives the two end-of-run file policies through their action strings and checks the texts they
 * return, the captured terminal output, the exit codes and the run-control switches behind them.
 * The policies live in process-wide state, so the fixture resets that state and sets quiet
 * defaults before each test. Cases that end the run go through a helper that expects an exit code
 * and keeps the output under a tag, which the test then reads back.
 */
#include "sys/end_policies.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/testing_child.h"
#include "sys/fileio.h"
#include "sys/switches.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing_child::read_captured;

class EndPolicies : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    // Replaces the stored file names as well, so a first file or a delete name from an earlier
    // test cannot show up in this one.
    end_policies_state() = EndPoliciesState();
    std::string fat = "d", occ = "n";
    hvdphs("s", fat, occ, 0, errmes);
    bool no = false;
    std::int32_t unit = -100;
    std::string blank = " ";
    hvdfro("so", no, unit, blank, errmes);
    hvdfro("se", no, unit, blank, errmes);
  }
  void TearDown() override { fio::close(kUnit, fio::Disposal::keep); }

  // Opens a file of the test on a unit of its own.
  fs::path open_file(const char* name) {
    const fs::path dir = fs::path(HV_BINARY_DIR) / "test-end-policies";
    fs::create_directories(dir);
    fio::OpenSpec spec;
    spec.unit = kUnit;
    spec.name = (dir / name).string();
    spec.status = fio::Status::replace;
    EXPECT_EQ(fio::open(spec), 0);
    return dir / name;
  }

  static constexpr std::int32_t kUnit = 90;
  std::string errmes = std::string(70, ' ');
};

// Asks with one-character buffers, since answers are padded to the size of what is passed in. 'p'
// gives the policy, any other letter the occurrence.
std::string query(char what) {
  std::string fat(1, ' '), occ(1, ' '), msg(70, ' ');
  hvdphs("?", fat, occ, 0, msg);
  return what == 'p' ? fat : occ;
}

TEST_F(EndPolicies, NothingToSayAfterStartUp) {
  EXPECT_EQ(query('p'), "d");
  EXPECT_EQ(query('o'), "n");
  std::string fat(1, ' '), occ(1, ' ');
  ::testing::internal::CaptureStdout();
  hvdphs("m", fat, occ, 0, errmes);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(errmes, std::string(70, ' '));
}

TEST_F(EndPolicies, WarnedDuplicatesAreReportedAtTheEnd) {
  for (const char* policy : {"w", "i"}) {
    // The second policy needs a fresh start: the warning count checked below is 1 in both passes.
    SetUp();
    const fs::path file = open_file("a.har");
    std::string fat = policy, occ = " ";
    hvdphs("s", fat, occ, 0, errmes);
    fat = " ";
    occ = "y";
    hvdphs("o", fat, occ, kUnit, errmes);
    EXPECT_EQ(fat, policy);
    fio::close(kUnit, fio::Disposal::keep);
    open_file("b.har");  // a second file with duplicates: the first stays
    hvdphs("o", fat, occ, kUnit, errmes);

    ::testing::internal::CaptureStdout();
    hvdphs("m", fat, occ, 0, errmes);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              " \n %%WARNING. There have been duplicate headers on at least one file.\n First such file is\n " +
                  fs::absolute(file).lexically_normal().string() + "\n See the LOG file (if is one) for details.\n \n")
        << policy;
    EXPECT_EQ(errmes, tf_fit("W-Have been duplicate headers", 70));
    EXPECT_EQ(dict_str_int_get(*stop_state().warning_count, str("general")), 1);
    fio::close(kUnit, fio::Disposal::keep);
  }
}

TEST_F(EndPolicies, SettingPolicyAndOccurrence) {
  std::string fat = "k", occ = "y";
  hvdphs("s", fat, occ, 0, errmes);
  EXPECT_EQ(query('p'), "k");
  EXPECT_EQ(query('o'), "y");
  fat = "w";
  occ = "";
  hvdphs("s", fat, occ, 0, errmes);
  EXPECT_EQ(query('o'), "y") << "a blank occurrence leaves it as it was";
  // The text starting with "E-" stands for an error already pending. With it the unknown policy
  // "x" falls back to "d", while the same value with blank `errmes` ends the run with code 4 in
  // the next test.
  std::string pending = tf_fit("E-earlier", 70);
  fat = "x";
  hvdphs("s", fat, occ, 0, pending);
  EXPECT_EQ(query('p'), "d") << "a bad policy is repaired quietly while an error is pending";
}

TEST_F(EndPolicies, FatalPoliciesStopTheRun) {
  auto body = [&] {
    std::string fat = "k", occ = "n";
    hvdphs("s", fat, occ, 0, errmes);
    occ = "y";
    hvdphs("o", fat, occ, 0, errmes);
  };
  HV_EXPECT_EXIT_CAPTURED(body(), 1, "dup");
  EXPECT_THAT(read_captured("dup").out, HasSubstr(" (ERROR RETURN FROM ROUTINE:HVDPHS)\n (E-Duplicate headers)\n"));
  auto bad = [&] {
    std::string fat = "x", occ = " ";
    hvdphs("s", fat, occ, 0, errmes);
  };
  HV_EXPECT_EXIT_CAPTURED(bad(), 4, "badfat");
  EXPECT_THAT(read_captured("badfat").out, HasSubstr(" (E-Unexpected DUPFAT value to set)\n"));
}

TEST_F(EndPolicies, FilesToDeleteAtTheEnd) {
  bool dfro = true;
  std::int32_t unit = 55;
  std::string name = "/tmp/some/file.dat";
  hvdfro("so", dfro, unit, name, errmes);
  // Eight characters of room, so the stored name comes back cut to "/tmp/som".
  std::string shorter(8, '?');
  unit = 0;
  hvdfro("?o", dfro, unit, shorter, errmes);
  EXPECT_TRUE(dfro);
  EXPECT_EQ(unit, 55);
  EXPECT_EQ(shorter, "/tmp/som");

  dfro = false;
  hvdfro("so", dfro, unit, name, errmes);
  EXPECT_EQ(hvrun().pos(20), 'n');
  EXPECT_EQ(hvrun().slot(6), -1000);
  std::string back(20, '?');
  // Set to true beforehand so that the false checked below can only come from the query.
  dfro = true;
  hvdfro("?o", dfro, unit, back, errmes);
  EXPECT_FALSE(dfro);
  EXPECT_EQ(back, std::string(20, ' '));
  EXPECT_EQ(unit, -1000);

  // The slot for a run with an error was cleared in the fixture, and the "so" calls above must not
  // have touched it.
  hvdfro("?e", dfro, unit, back, errmes);
  EXPECT_FALSE(dfro);
  EXPECT_EQ(unit, -1000);
}

}  // namespace
}  // namespace hv
