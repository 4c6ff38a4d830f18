/*
 * Checks the signal files a servant leaves when it stops, first by calling `mgcmsf` directly and
 * then through the stop path of the runtime core. Each fixture resets the run state, points the
 * file names in the shared `mslave()` state at a folder of its own and removes files of an earlier
 * run. Calls that end the program run through a macro that checks the exit status, and their
 * output is read back by the label given there. Failures are brought about by a missing folder or
 * by a fault put into the file layer.
 */
#include "run/servant_stop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/stop.h"
#include "core/termination.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "run/mslave.h"
#include "sys/fileio.h"
#include "sys/oscmd.h"
#include "sys/switches.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using testing_child::read_captured;
using testing_child::read_file;
using ::testing::HasSubstr;
using ::testing::Not;

// For direct calls of `mgcmsf`: only the master stop file is named here, and the run is not marked
// as a servant.
class MasterStopFile : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    hvrun().pos(15) = 'n';
    // Waiting is replaced by nothing, so code that sleeps between tries costs the test no time.
    os_state().sleep_seconds = [](std::int32_t) {};
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // A folder named after the test keeps tests that run side by side from sharing a stop file.
    dir_ = fs::path(HV_BINARY_DIR) / "test-servant-stop" / info->name();
    fs::create_directories(dir_);
    mslave().thisslave_masterstopfile = tf_fit((dir_ / "master-stop").string(), 512);
    // A file left by an earlier run could otherwise satisfy a test that wrote nothing.
    fs::remove(dir_ / "master-stop");
  }
  fs::path dir_;
};

// The message is padded to 76 characters but read back without its blanks. The second call also
// shows that a new stop file replaces the old one and that the message is dropped for "outrange".
TEST_F(MasterStopFile, HoldsTheMessageOrTheReason) {
  mgcmsf("fatal", tf_fit("E-Servant failed", 76));
  EXPECT_EQ(read_file((dir_ / "master-stop").string()), "E-Servant failed\n");
  mgcmsf("outrange", tf_fit("E-ignored", 70));
  EXPECT_EQ(read_file((dir_ / "master-stop").string()), "outrange\n");
  EXPECT_EQ(hvbas1().unitalloc[0], false) << "the unit goes back to the registry";
}

TEST_F(MasterStopFile, NothingIsWrittenWhenItCannotBeCreated) {
  // The parent folder does not exist, so even the temporary file cannot be opened.
  mslave().thisslave_masterstopfile = tf_fit((dir_ / "missing" / "master-stop").string(), 512);
  testing::internal::CaptureStdout();
  mgcmsf("fatal", "E-x");
  testing::internal::GetCapturedStdout();
  // The call must return normally and must not create the missing folder on its way.
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(MasterStopFile, AnotherReasonIsAnInternalError) {
  HV_EXPECT_EXIT_CAPTURED(mgcmsf("other", "E-x"), 4, "reason");
  EXPECT_THAT(read_captured("reason").out, ::testing::HasSubstr(" (E-Unexpected StopReason: other)\n"));
}

// ---- the stop of a servant run ----------------------------------------------

// The stop path of the runtime core with this folder's servant hooks: the
// master stop file gets a fatal error, every stop writes the Finished file.
class ServantStop : public ::testing::Test {
 protected:
  // Marks the run as a servant and names both files, since a fatal stop writes the master stop
  // file as well as the Finished file.
  void SetUp() override {
    testing_child::start_stop_state();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(HV_BINARY_DIR) / "test-servant-stop" / (std::string("ServantStop.") + info->name());
    fs::create_directories(dir_);
    mslave().isslave = true;
    mslave().thisslavefinishedfile = tf_fit((dir_ / "servant-finished.ms0").string(), 512);
    mslave().thisslave_masterstopfile = tf_fit((dir_ / "master-stop").string(), 512);
    fs::remove(dir_ / "servant-finished.ms0");
    fs::remove(dir_ / "master-stop");
  }
  // The state is shared by the whole process, so the servant mark would otherwise carry over into
  // later tests.
  void TearDown() override { mslave().isslave = false; }
  fs::path dir_;
  // A blank message stands for a run that ends without error.
  std::string stop = tf_fit("", 70);
};

// The message is given without a prefix and arrives as "E-Servant failed"; the master depends on
// that leading E to recognise a fatal error.
TEST_F(ServantStop, FatalErrorTellsTheMasterAndFinishes) {
  auto body = [&] {
    activate_error_handling("IsSlave");
    error_stop("SUB", tf_fit("Servant failed", 70), user_err_id);
  };
  HV_EXPECT_EXIT_CAPTURED(body(), 1, "fatal");
  EXPECT_EQ(read_file((dir_ / "master-stop").string()), "E-Servant failed\n");
  EXPECT_EQ(read_file((dir_ / "servant-finished.ms0").string()), "Finished\n");
}

TEST_F(ServantStop, FinishedFileThatCannotBeOpenedIsReportedOnce) {
  mslave().thisslavefinishedfile = tf_fit((dir_ / "no-such-folder" / "servant-finished.ms0").string(), 512);
  // The run itself succeeded, yet the status is 1, because a Finished file that cannot be made is
  // an error of its own.
  HV_EXPECT_EXIT_CAPTURED(hvstop(stop), 1, "success");
  std::string out = read_captured("success").out;
  EXPECT_THAT(out, HasSubstr("  (The program has completed without error.)\n"));
  EXPECT_THAT(out, HasSubstr(" (ERROR RETURN FROM ROUTINE:WriteSlaveFinishFile)\n"
                             " (E-Could not open Servant Finished file)\n"));
  // First and last position being equal shows that the routine is named exactly once, so the
  // failure did not set off another round of the stop path.
  EXPECT_EQ(out.find("WriteSlaveFinishFile"), out.rfind("WriteSlaveFinishFile"));

  // Already stopping on an error: no second stop, the first status stays.
  std::string e2 = tf_fit("E2-First failure", 70);
  HV_EXPECT_EXIT_CAPTURED(hvstop(e2), 2, "error");
  EXPECT_THAT(read_captured("error").out, Not(HasSubstr("WriteSlaveFinishFile")));
}

TEST_F(ServantStop, FailedWriteOfTheFinishedFileEndsWithTheFirstStatus) {
  auto body = [&] {
    std::string e2 = tf_fit("E2-First failure", 70);
    // Writes to the Finished file (under its temporary name) fail after the
    // opener's trial write.
    auto writes = std::make_shared<int>(0);
    // The counter is shared through a pointer, so copies of this function object go on with the
    // same count.
    fio::state().fault = [writes](fio::Op op, int, std::string_view name) {
      // Matches part of the name, which also catches the temporary name, as that only adds an
      // ending.
      if (op != fio::Op::write || name.find("servant-finished.ms0") == std::string_view::npos) return 0;
      // The opener's trial write makes the count 1 and passes; the write of the line makes it 2
      // and fails.
      return ++*writes > 1 ? 28 : 0;
    };
    hvstop(e2);
  };
  // Status 2 belongs to the first failure; the write error is reported but does not replace it.
  HV_EXPECT_EXIT_CAPTURED(body(), 2, "write");
  const std::string out = read_captured("write").out;
  EXPECT_THAT(out, HasSubstr("   ** ERROR during write to unit number "));
  EXPECT_THAT(out, HasSubstr(" (ERROR RETURN FROM ROUTINE:WriteSlaveFinishFile)\n (E-WRITE ERROR)\n"));
  EXPECT_EQ(out.find("ERROR RETURN FROM ROUTINE:WriteSlaveFinishFile"),
            out.rfind("ERROR RETURN FROM ROUTINE:WriteSlaveFinishFile"));
  EXPECT_EQ(out.find("(The program terminated with an error.)"), out.rfind("(The program terminated with an error.)"));
}

}  // namespace
}  // namespace hv
