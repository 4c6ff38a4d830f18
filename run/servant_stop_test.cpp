#include "run/servant_stop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/testing_child.h"
#include "run/mslave.h"
#include "sys/oscmd.h"
#include "sys/switches.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using testing_child::read_captured;
using testing_child::read_file;

class MasterStopFile : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    hvrun().pos(15) = 'n';
    os_state().sleep_seconds = [](std::int32_t) {};
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(HV_BINARY_DIR) / "test-servant-stop" / info->name();
    fs::create_directories(dir_);
    mslave().thisslave_masterstopfile = tf_fit((dir_ / "master-stop").string(), 512);
    fs::remove(dir_ / "master-stop");
  }
  fs::path dir_;
};

TEST_F(MasterStopFile, HoldsTheMessageOrTheReason) {
  mgcmsf("fatal", tf_fit("E-Servant failed", 76));
  EXPECT_EQ(read_file((dir_ / "master-stop").string()), "E-Servant failed\n");
  mgcmsf("outrange", tf_fit("E-ignored", 70));
  EXPECT_EQ(read_file((dir_ / "master-stop").string()), "outrange\n");
  EXPECT_EQ(hvbas1().unitalloc[0], false) << "the unit goes back to the registry";
}

TEST_F(MasterStopFile, NothingIsWrittenWhenItCannotBeCreated) {
  mslave().thisslave_masterstopfile = tf_fit((dir_ / "missing" / "master-stop").string(), 512);
  testing::internal::CaptureStdout();
  mgcmsf("fatal", "E-x");
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(MasterStopFile, AnotherReasonIsAnInternalError) {
  HV_EXPECT_EXIT_CAPTURED(mgcmsf("other", "E-x"), 4, "reason");
  EXPECT_THAT(read_captured("reason").out, ::testing::HasSubstr(" (E-Unexpected StopReason: other)\n"));
}

}  // namespace
}  // namespace hv
