// Tests of the clock services: date and time texts, month names and day
// numbers, wall-clock seconds, elapsed-time points, the elapsed-time report
// and the kept random seed. The clock is set by the tests.
#include "sys/clock.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/state.h"
#include "sys/switches.h"
#include "sys/terminal_test_support.h"
#include "sys/unit_io.h"

namespace hv {
namespace {

using systest::read_all;

LocalTime at(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
  LocalTime t;
  t.year = y;
  t.month = mo;
  t.day = d;
  t.hour = h;
  t.minute = mi;
  t.second = s;
  t.millisecond = ms;
  return t;
}

class ClockTest : public systest::CapturedTerminal {
 protected:
  void SetUp() override {
    reset_clock_state();
    hvrun().reset();
    hvrun().pos(19) = 'n';  // no log
    hvrun().pos(21) = 'n';  // not stopping
    hvrun().pos(23) = 'n';  // no report file
    capture_terminal();
  }
  void TearDown() override {
    release_terminal();
    reset_clock_state();
  }
  void set_now(const LocalTime& t) {
    clock_state().now = [t] { return t; };
  }

};

TEST_F(ClockTest, DateTimeAndTimeDateTexts) {
  struct Case {
    LocalTime t;
    const char* date;
    const char* time;
  } cases[] = {
      {at(2026, 3, 5, 13, 5, 9), "05-MAR-2026", "13:05:09"},
      {at(2000, 1, 1, 0, 0, 0), "01-JAN-2000", "00:00:00"},
      {at(1999, 12, 31, 23, 59, 59, 999), "31-DEC-1999", "23:59:59"},
      {at(2024, 10, 9, 7, 8, 1), "09-OCT-2024", "07:08:01"},
  };
  for (const Case& c : cases) {
    set_now(c.t);
    std::string date(11, ' '), time(8, ' '), tmdate(40, ' ');
    hvdate(date, errmes);
    hvtime(time, errmes);
    hvtdc(tmdate, errmes);
    EXPECT_EQ(date, c.date);
    EXPECT_EQ(time, c.time);
    EXPECT_EQ(tmdate, std::string("at ") + c.time + " on " + c.date + std::string(14, ' '));
  }
  // A wider field is padded, a narrower date field cut.
  set_now(at(2026, 3, 5, 13, 5, 9));
  std::string wide(60, ' '), cut(6, ' ');
  hvtdc(wide, errmes);
  EXPECT_EQ(wide, "at 13:05:09 on 05-MAR-2026" + std::string(34, ' '));
  hvdate(cut, errmes);
  EXPECT_EQ(cut, "05-MAR");
  EXPECT_EQ(errmes, std::string(70, ' '));
}

TEST_F(ClockTest, TimeDateFieldTooShortStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  set_now(at(2026, 3, 5, 13, 5, 9));
  auto run = [this](std::size_t len, bool stopping) {
    unit_io::attach(unit_io::kTerminalUnit, stderr);
    if (stopping) hvrun().pos(21) = 'y';
    std::string f(len, ' ');
    hvtdc(f, errmes);
  };
  EXPECT_EXIT(run(30, false), ::testing::ExitedWithCode(4), "E-LEN\\(TMDATE\\) problem");
  EXPECT_EXIT(run(39, false), ::testing::ExitedWithCode(4), "E-LEN\\(TMDATE\\) problem");
  EXPECT_EXIT(run(25, false), ::testing::ExitedWithCode(4), "E-TMDATE too short");
  EXPECT_EXIT(run(25, true), ::testing::ExitedWithCode(4), "E-LEN\\(TMDATE\\) problem");
}

TEST_F(ClockTest, MonthNamesAndNumbers) {
  const char* names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  for (int m = 1; m <= 12; ++m) {
    char mm[3];
    std::snprintf(mm, sizeof mm, "%02d", m);
    std::string mmm(3, ' ');
    hvmnth(mm, mmm, errmes);
    EXPECT_EQ(mmm, names[m - 1]);
    std::int32_t month = 0;
    bool ok = false;
    hvcmn(names[m - 1], month, ok, errmes);
    EXPECT_TRUE(ok);
    EXPECT_EQ(month, m);
  }
  // Names are compared with their case: "Mar" is no month, and the number
  // is left as it was.
  std::int32_t month = 77;
  bool ok = true;
  hvcmn("Mar", month, ok, errmes);
  EXPECT_FALSE(ok);
  EXPECT_EQ(month, 77);
  // An unknown number with an error pending gives "???" quietly.
  std::string pending = "E-earlier" + std::string(61, ' ');
  std::string mmm(3, ' ');
  hvmnth("13", mmm, pending);
  EXPECT_EQ(mmm, "???");
  EXPECT_EQ(pending.substr(0, 9), "E-earlier");
}

TEST_F(ClockTest, UnknownMonthNumberStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto run = [this](const char* mm) {
    unit_io::attach(unit_io::kTerminalUnit, stderr);
    std::string mmm(3, ' ');
    hvmnth(mm, mmm, errmes);
  };
  EXPECT_EXIT(run("13"), ::testing::ExitedWithCode(4), "E-Unexpected MM");
  EXPECT_EXIT(run("00"), ::testing::ExitedWithCode(4), "E-Unexpected MM");
  EXPECT_EXIT(run(" 1"), ::testing::ExitedWithCode(4), "E-Unexpected MM");
}

TEST_F(ClockTest, DayNumbers) {
  struct Case {
    int mm, dd, yy, expected;
  } cases[] = {
      {3, 1, 2024, 61}, {3, 1, 2023, 60}, {3, 1, 2100, 61},  // 2100 divisible by 4: a leap year here
      {1, 1, 2023, 1},  {2, 29, 2024, 60}, {12, 31, 2024, 366}, {12, 31, 2023, 365},
  };
  for (const Case& c : cases) EXPECT_EQ(hvdno(c.mm, c.dd, c.yy), c.expected) << c.mm << "/" << c.dd << "/" << c.yy;
}

TEST_F(ClockTest, WallClockSeconds) {
  EXPECT_DOUBLE_EQ(walltime_of(at(2000, 1, 1, 0, 0, 0)), 0.0);
  EXPECT_DOUBLE_EQ(walltime_of(at(2001, 1, 1, 0, 0, 0)), 31622400.0);
  EXPECT_DOUBLE_EQ(walltime_of(at(2000, 3, 1, 0, 0, 0)), 60 * 86400.0);  // 2000 is leap
  EXPECT_DOUBLE_EQ(walltime_of(at(2000, 1, 2, 1, 2, 3, 500)), 86400.0 + 3723.5);
  // 2100 is a common year for the wall clock (unlike the day numbers).
  EXPECT_DOUBLE_EQ(walltime_of(at(2100, 3, 1, 0, 0, 0)) - walltime_of(at(2100, 2, 28, 0, 0, 0)), 86400.0);
  EXPECT_DOUBLE_EQ(walltime_of(at(2101, 1, 1, 0, 0, 0)) - walltime_of(at(2100, 1, 1, 0, 0, 0)), 31536000.0);
  set_now(at(2001, 1, 1, 0, 0, 0));
  EXPECT_DOUBLE_EQ(hvwalltime(), 31622400.0);
}

TEST_F(ClockTest, ElapsedTimePoints) {
  std::int32_t y = 0, d = 0, s = 0;
  set_now(at(2023, 1, 1, 0, 0, 0));
  hvielaps(y, d, s, errmes);
  EXPECT_EQ(y, 2023);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(s, 0);
  set_now(at(2024, 12, 31, 23, 59, 59));
  hvielaps(y, d, s, errmes);
  EXPECT_EQ(y, 2024);
  EXPECT_EQ(d, 366);
  EXPECT_EQ(s, 86399);
  set_now(at(2023, 3, 1, 1, 2, 3));
  hvielaps(y, d, s, errmes);
  EXPECT_EQ(d, 60);
  EXPECT_EQ(s, 3723);
}

TEST_F(ClockTest, ElapsedSecondsAcrossTheYearEnd) {
  // 23:00 on 31 December to 01:00 on 1 January, after a leap and a common year.
  EXPECT_EQ(elapsed_seconds(2024, 366, 82800, 2025, 1, 3600), 7200);
  EXPECT_EQ(elapsed_seconds(2023, 365, 82800, 2024, 1, 3600), 7200);
  EXPECT_EQ(elapsed_seconds(2020, 10, 100, 2020, 10, 100), 0);
  EXPECT_EQ(elapsed_seconds(2020, 1, 0, 2022, 1, 0), (366 + 365) * 86400);
}

TEST_F(ClockTest, ElapsedTexts) {
  struct Case {
    std::int32_t e;
    const char* text;
  } cases[] = {
      {0, "less than one second."},
      {-5, "less than one second."},
      {1, " 1 seconds."},
      {60, " 1 minutes, "},
      {3725, " 1 hours,  2 minutes,  5 seconds."},
      {7200, " 2 hours, "},
      {90061, "   1 days,  1 hours,  1 minutes,  1 seconds."},
      {86400 * 1234 + 59, "1234 days, 59 seconds."},
  };
  for (const Case& c : cases) EXPECT_EQ(elapsed_text(c.e), c.text) << c.e;
}

TEST_F(ClockTest, ElapsedReportOnOneLineAndInTheReportFile) {
  std::FILE* rpt = std::tmpfile();
  unit_io::attach(77, rpt);
  hvrun().pos(23) = 'y';
  hvrun().slot(5) = 77;
  set_now(at(2026, 3, 5, 1, 2, 5));
  std::string msg(80, ' ');
  std::int32_t len = 0;
  hvrelaps2(" Total elapsed time is:", "", "", "", 2026, hvdno(3, 5, 2026), 0, msg, len, errmes);
  EXPECT_EQ(len, 33);
  EXPECT_EQ(msg, " 1 hours,  2 minutes,  5 seconds." + std::string(47, ' '));
  EXPECT_EQ(terminal(), "  Total elapsed time is:  1 hours,  2 minutes,  5 seconds.\n");
  EXPECT_EQ(read_all(rpt), "TotalElapsedSeconds = 3725\n");
  unit_io::detach(77);
  std::fclose(rpt);
}

TEST_F(ClockTest, ElapsedReportLayouts) {
  set_now(at(2026, 3, 5, 0, 0, 0));
  const std::int32_t day = hvdno(3, 5, 2026);
  // No report file: nothing but the terminal.
  hvrelaps("Done", "", "", "", 2026, day, 0, errmes);
  EXPECT_EQ(terminal(), " Done less than one second.\n");

  // Earlier lines first; the last non-blank line closes; a long closing
  // line puts the text on a line of its own, indented by two blanks.
  std::FILE* again = std::tmpfile();
  unit_io::attach(unit_io::kTerminalUnit, again);
  const std::string sixty(60, 'x');
  set_now(at(2026, 3, 6, 1, 1, 1));  // 1 day, 1 hour, 1 minute, 1 second: 44 characters
  hvrelaps("first", "", sixty, "", 2026, day, 0, errmes);
  EXPECT_EQ(read_all(again), " first\n \n " + sixty + "\n   " + "   1 days,  1 hours,  1 minutes,  1 seconds." + "\n");
  unit_io::attach(unit_io::kTerminalUnit, term_);
  std::fclose(again);
}

TEST_F(ClockTest, CpuTimeIsRecorded) {
  clock_state().cpu_seconds = [] { return 2.5; };
  hvbas1().pgknowscputimes = false;
  float x = 0;
  double xd = 0;
  hvcpu(x, errmes);
  EXPECT_FLOAT_EQ(x, 2.5f);
  EXPECT_TRUE(hvbas1().pgknowscputimes);
  hvcpud(xd, errmes);
  EXPECT_DOUBLE_EQ(xd, 2.5);
}

TEST_F(ClockTest, SeedIsKeptAndCanBeRestored) {
  clock_state().system_seed = [] { return std::array<std::uint32_t, 4>{1, 2, 3, 4}; };
  hvsrnd(0, true, errmes);
  EXPECT_EQ(clock_state().origseedvalues, (std::vector<std::int32_t>{1, 2, 3, 4}));
  const double a = random_number();
  const double b = random_number();
  EXPECT_NE(a, b);
  EXPECT_GE(a, 0.0);
  EXPECT_LT(a, 1.0);
  // Without a fresh seed the current state is stored; putting the kept seed
  // back repeats the sequence.
  hvsrnd(0, false, errmes);
  EXPECT_NE(clock_state().origseedvalues, (std::vector<std::int32_t>{1, 2, 3, 4}));
  random_seed_put({1, 2, 3, 4});
  EXPECT_EQ(random_number(), a);
  EXPECT_EQ(random_number(), b);
  // The seed can be kept in an array of the caller's.
  std::vector<std::int32_t> tables;
  clock_state().seed_store = [&tables]() -> std::vector<std::int32_t>& { return tables; };
  clock_state().seed_allocated = false;
  hvsrnd(0, true, errmes);
  EXPECT_EQ(tables, (std::vector<std::int32_t>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace hv
