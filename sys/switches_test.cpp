// Tests of the log-mode getter and setter of the run-control switches.
#include "sys/switches.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

TEST(Switches, LogModeRoundTrip) {
  RunControl saved = hvrun();
  std::string errmes(70, ' ');
  char logch = '?';
  std::int32_t logun = -5;
  hvslog(true, 44, 'b', errmes);
  hvlog(logch, logun, errmes);
  EXPECT_EQ(logch, 'b');
  EXPECT_EQ(logun, 44);
  hvslog(true, 45, 'l', errmes);
  hvlog(logch, logun, errmes);
  EXPECT_EQ(logch, 'l');
  EXPECT_EQ(logun, 45);
  hvslog(false, 99, 'x', errmes);  // off: mode n, slot 3 kept
  logun = -5;
  hvlog(logch, logun, errmes);
  EXPECT_EQ(logch, 'n');
  EXPECT_EQ(logun, -5);  // left untouched for "n"
  EXPECT_EQ(hvrun().slot(3), 45);
  EXPECT_EQ(errmes, std::string(70, ' '));
  hvrun() = saved;
}

TEST(Switches, BadLogModeIsRepairedQuietlyInAnErrorSituation) {
  RunControl saved = hvrun();
  hvrun().pos(19) = '?';
  std::string errmes = "E-already failing";
  char logch = 'x';
  std::int32_t logun = 7;
  hvlog(logch, logun, errmes);
  EXPECT_EQ(logch, 'n');
  EXPECT_EQ(logun, 7);
  EXPECT_EQ(hvrun().pos(19), 'n');
  EXPECT_EQ(errmes, "E-already failing");
  hvrun() = saved;
}

TEST(Switches, StartValues) {
  RunControl rc;
  EXPECT_EQ(rc.pos(19), 'n');
  rc.reset();
  EXPECT_EQ(rc.pos(1), '?');
  EXPECT_EQ(rc.pos(128), '?');
  EXPECT_EQ(rc.slot(50), -1);
}

}  // namespace
}  // namespace hv
