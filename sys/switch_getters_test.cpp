/*
 * Checks the switches used at the end of a run by setting them through their setters, or by
 * writing letters straight into the store, and then reading them back. All the switch tests share
 * the one store behind hvrun(), so their fixture starts the run state afresh before each of them.
 * Bad letters are tried three ways: silent repair while an error is pending, a report after which
 * the run continues, and a stop with an exit status. A last test, without the fixture, covers the
 * conversion of signed integer text.
 */
#include "sys/switch_getters.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/testing_child.h"
#include "sys/int_text.h"
#include "sys/switches.h"

namespace hv {
namespace {

using ::testing::HasSubstr;
using testing_child::read_captured;

class StopSwitches : public ::testing::Test {
 protected:
  void SetUp() override { testing_child::start_run_state(); }
  // Seventy blanks mean that no error is pending, so a bad letter read with this errmes is
  // reported; the silent case needs a separate text that begins with "E".
  std::string errmes = std::string(70, ' ');
};

TEST_F(StopSwitches, StoredInputStateAndItsUnit) {
  // The start values -5 and '?' are ones the setters here never store, so an output that was left
  // untouched can be told from one that was written.
  std::int32_t unit = -5;
  char state = '?';
  hvssti("u", 77, errmes);
  hvsti(state, unit, errmes);
  EXPECT_EQ(state, 'u');
  EXPECT_EQ(unit, 77);
  hvssti("n", 12, errmes);
  EXPECT_EQ(hvrun().slot(1), 77) << "'n' leaves slot 1 as it was";
  unit = -5;
  hvsti(state, unit, errmes);
  EXPECT_EQ(state, 'n');
  EXPECT_EQ(unit, -5) << "only the letter comes back";
}

TEST_F(StopSwitches, ProgramAbbreviationIsBlankPadded) {
  hvsapn("");
  std::string apn(3, 'x');
  hvapn(apn);
  EXPECT_EQ(apn, "   ");
  hvsapn("Tx");
  hvapn(apn);
  EXPECT_EQ(apn, "T  ");
}

TEST_F(StopSwitches, ReportFileLogAndStopSwitches) {
  bool flag = false;
  std::int32_t unit = 0;
  hvsrpt(true, 60, errmes);
  hvrpt(flag, unit, errmes);
  EXPECT_TRUE(flag);
  EXPECT_EQ(unit, 60);
  // Neither 61 nor the earlier 60 may come back once the report is off: unit is set to 0 first and
  // must still be 0 after the getter.
  hvsrpt(false, 61, errmes);
  unit = 0;
  hvrpt(flag, unit, errmes);
  EXPECT_FALSE(flag);
  EXPECT_EQ(unit, 0);
  EXPECT_FALSE(hvistp());
  hvsstp(true);
  EXPECT_TRUE(hvistp());
  hvssif(true, 62, errmes);
  hvsif(flag, unit, errmes);
  EXPECT_TRUE(flag);
  EXPECT_EQ(unit, 62);
  hvssil(true, errmes);
  hvsil(flag, errmes);
  EXPECT_TRUE(flag);
}

TEST_F(StopSwitches, RepairIsSilentWhileAnErrorIsPending) {
  std::string pending = tf_fit("E-earlier", 70);
  // The bad letters go directly into the store, since the setters for positions 8, 11 and 23 can
  // write only valid letters and hvssti stops on others.
  RunControl& rc = hvrun();
  rc.pos(8) = 'x';
  rc.pos(9) = 'x';
  rc.pos(11) = 'x';
  rc.pos(23) = 'x';
  bool flag = true;
  std::int32_t unit = 3;
  char state = '?';
  ::testing::internal::CaptureStdout();
  hvsil(flag, pending);
  EXPECT_FALSE(flag);
  hvsti(state, unit, pending);
  EXPECT_EQ(state, 'n');
  // flag is set to true again before each getter; otherwise the false left by the previous one
  // would hide a getter that wrote nothing.
  flag = true;
  hvsif(flag, unit, pending);
  EXPECT_FALSE(flag);
  flag = true;
  hvrpt(flag, unit, pending);
  EXPECT_FALSE(flag) << "a repaired report switch reads as no report file";
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(pending, tf_fit("E-earlier", 70));
  EXPECT_EQ(unit, 3);
  // Returning false is not enough: the store itself must be repaired, or the next read without a
  // pending error would stop the run.
  for (int p : {8, 9, 11, 23}) EXPECT_EQ(rc.pos(p), 'n') << p;
}

TEST_F(StopSwitches, BadRecoveryLetterIsReportedAndTheRunGoesOn) {
  hvrun().pos(1) = 'q';
  bool isrec = true;
  ::testing::internal::CaptureStdout();
  hvrec(isrec, errmes);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            " \n   (ERROR RETURN FROM ROUTINE: HVREC)\n   (E-UNEXPECTED VALUE OF HVRCON(1:1))\n");
  EXPECT_FALSE(isrec);
  EXPECT_EQ(hvrun().pos(1), 'n');
  // The message stays in errmes after the return, padded to the field's 70 characters, so the
  // caller can still see what happened.
  EXPECT_EQ(errmes, tf_fit("E-UNEXPECTED VALUE OF HVRCON(1:1)", 70));
}

TEST_F(StopSwitches, BadLettersOtherwiseEndTheRunAsInternalErrors) {
  auto bad_report = [&] {
    hvrun().pos(23) = 'x';
    bool flag = false;
    std::int32_t unit = 0;
    hvrpt(flag, unit, errmes);
  };
  HV_EXPECT_EXIT_CAPTURED(bad_report(), 4, "rpt");
  EXPECT_THAT(read_captured("rpt").out,
              HasSubstr(" (ERROR RETURN FROM ROUTINE:HVRPT)\n (E-Unexpected Report info in HVRCON(23:23))\n"));
  HV_EXPECT_EXIT_CAPTURED(hvssti("z", 1, errmes), 4, "sti");
  EXPECT_THAT(read_captured("sti").out, HasSubstr(" (E-Unexpected ISSTI)\n"));
}

TEST(SignedIntegerText, MinusSignAndDigits) {
  std::string errmes(70, ' ');
  struct Case {
    const char* text;
    bool isint;
    std::int32_t value;
  };
  const Case cases[] = {{"-12", true, -12}, {"345", true, 345}, {"-", false, 0}, {"-2147483647", true, -2147483647}};
  for (const Case& c : cases) {
    // Preset to the opposite of the expected answer, so the check fails if hvctai leaves isint
    // unwritten. The value is compared only for texts that are integers.
    bool isint = !c.isint;
    std::int32_t value = 0;
    hvctai(c.text, isint, value, errmes);
    EXPECT_EQ(isint, c.isint) << c.text;
    if (c.isint) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace hv
