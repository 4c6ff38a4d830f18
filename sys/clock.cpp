// Date, time and elapsed time: date and time texts, month names, day numbers,
// CPU and wall-clock time, elapsed-time points and their report, and the
// processor's random-number generator with its kept seed.
#include "sys/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>

#include <sys/resource.h>
#include <sys/time.h>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sys/switch_getters.h"

namespace hv {

namespace {

// Turns the local clock into fixed-width texts, second counts and an elapsed-time report, and
// steps a random generator held in the same shared record. Wall-clock readings pass through
// now_local, so a replaced clock reaches the texts and the second counts alike. hvielaps reads its
// numbers back out of the texts of hvdate and hvtime, so their column layout must not change on
// one side alone. Errors travel in errmes: several callers test its first character after a call,
// then call peret with their own name and return early, unless the run is already stopping.
constexpr const char* kMonthNames[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// Days before each month in a common year; the users add the leap day from March on.
constexpr std::int32_t kCumDays[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr std::int32_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool program_stopping() { return hvistp(); }

// Is a report file open, and its unit.
bool report_file(std::int32_t& unit) {
  bool isrpt = false;
  std::string msg(70, ' ');
  hvrpt(isrpt, unit, msg);
  return isrpt;
}

// Only the first character counts, so a field of blanks means no error.
bool pending(const std::string& errmes) { return !errmes.empty() && errmes[0] == 'E'; }

// Leap years of the wall-clock tables: the table runs 2000-2100 (2100 is a
// common year); beyond it the calendar's own rule.
bool wall_leap(std::int32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// k must lie in 1 to 31: with 0 the right shift would be by 32 bits, which is undefined for a
// 32-bit word.
std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// Fits a text into an output field; an empty field takes the text's length.
void put_field(std::string& field, std::string_view text) {
  if (field.empty()) {
    field.assign(text);
  } else {
    tf_assign(field, text);
  }
}

}  // namespace

ClockState& clock_state() {
  static ClockState st;
  return st;
}

void reset_clock_state() {
  ClockState& st = clock_state();
  // Besides dropping the replaced clocks, this puts back the initial generator words, so the
  // random sequence starts over.
  st = ClockState{};
}

LocalTime system_local_time() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  LocalTime lt;
  lt.year = tm.tm_year + 1900;
  lt.month = tm.tm_mon + 1;
  lt.day = tm.tm_mday;
  lt.hour = tm.tm_hour;
  lt.minute = tm.tm_min;
  lt.second = tm.tm_sec;
  // The remainder takes the sign of the count, so a time before 1970 can give -250, which becomes
  // 750.
  lt.millisecond = static_cast<std::int32_t>(ms < 0 ? ms + 1000 : ms);
  return lt;
}

double system_cpu_seconds() {
  rusage ru{};
  if (getrusage(RUSAGE_SELF, &ru) != 0) return 0.0;
  // The two microsecond parts may add up to more than a second: 700000 + 600000 gives 1.3, and the
  // division carries it over.
  return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
         static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

static LocalTime now_local() {
  ClockState& st = clock_state();
  return st.now ? st.now() : system_local_time();
}

// ---- date and time texts ----------------------------------------------------

void hvdate(std::string& curdat, std::string& errmes) {
  static constexpr char kName[] = "HVDATE";
  CallName cn(kName);
  // The placeholder gives an empty field its 11 characters and is what stays there on an early
  // return. The escaped question marks keep the text from being read as trigraphs.
  put_field(curdat, "\?\?-\?\?\?-\?\?\?\?");
  LocalTime t = now_local();
  char digits[32];
  // The remainders keep the parts at 4, 2 and 2 digits, so the cuts below can use fixed places: 5
  // March 2026 gives 20260305, with the month at 4 and the day at 6.
  std::snprintf(digits, sizeof digits, "%04d%02d%02d", static_cast<int>(t.year % 10000),
                static_cast<int>(t.month % 100), static_cast<int>(t.day % 100));
  std::string ymd(digits);
  std::string mmm(3, ' ');
  hvmnth(ymd.substr(4, 2), mmm, errmes);
  // This tests errmes, not the month found, so an error already pending on entry also ends here,
  // with the placeholder left in curdat.
  if (pending(errmes) && !program_stopping()) {
    peret(kName);
    return;
  }
  std::string text = ymd.substr(6, 2) + "-" + mmm + "-" + ymd.substr(0, 4);
  if (text[0] == ' ') text[0] = '0';
  if (text[7] == ' ') text[7] = '0';
  for (std::size_t i = 3; i < 6; ++i) text[i] = to_upper_ascii(text[i]);
  tf_assign(curdat, text);
}

void hvtime(std::string& curtim, std::string& errmes) {
  static constexpr char kName[] = "HVTIME";
  CallName cn(kName);
  (void)errmes;
  put_field(curtim, "??:??:??");
  LocalTime t = now_local();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(t.hour % 100), static_cast<int>(t.minute % 100),
                static_cast<int>(t.second % 100));
  tf_assign(curtim, buf);
}

void hvtdc(std::string& tmdate, std::string& errmes) {
  static constexpr char kName[] = "HVTDC";
  CallName cn(kName);
  if (tmdate.empty()) tmdate.assign(40, ' ');
  std::string date(11, ' '), time(8, ' ');
  hvdate(date, errmes);
  if (pending(errmes) && !program_stopping()) {
    peret(kName);
    return;
  }
  hvtime(time, errmes);
  if (pending(errmes) && !program_stopping()) {
    peret(kName);
    return;
  }
  const std::size_t len = tmdate.size();
  // The full text takes 3 + 8 + 4 + 11 = 26 characters, so 25 cannot hold it. Widths from 26 to 39
  // would hold it but are refused below all the same.
  if (len <= 25) {
    tf_set_message(errmes, program_stopping() ? "E-LEN(TMDATE) problem" : "E-TMDATE too short");
    error_stop(kName, errmes, prog_err_id);
    return;
  }
  if (len < 40) {
    tf_set_message(errmes, "E-LEN(TMDATE) problem");
    error_stop(kName, errmes, prog_err_id);
    return;
  }
  tf_assign(tmdate, "at " + time + " on " + date);
}

void hvmnth(std::string_view mm, std::string& mmm, std::string& errmes) {
  static constexpr char kName[] = "HVMNTH";
  CallName cn(kName);
  std::string_view m = mm.substr(0, 2);
  for (int i = 0; i < 12; ++i) {
    char num[3];
    std::snprintf(num, sizeof num, "%02d", i + 1);
    // The digits are compared as text, with only blanks allowed after them: "03 " gives MAR, while
    // "3" and " 3" match nothing.
    if (m == num && mm.size() >= 2 && tf_len_trim(mm.substr(2)) == 0) {
      put_field(mmm, kMonthNames[i]);
      return;
    }
  }
  put_field(mmm, "???");
  // An error already pending is kept, so the first cause is not overwritten.
  if (pending(errmes)) return;
  tf_set_message(errmes, "E-Unexpected MM");
  error_stop(kName, errmes, prog_err_id);
}

void hvcmn(std::string_view mmm, std::int32_t& month, bool& isok, std::string& errmes) {
  static constexpr char kName[] = "HVCMN";
  CallName cn(kName);
  (void)errmes;
  isok = true;
  for (int i = 0; i < 12; ++i) {
    // A text of fewer than three characters is refused whatever the comparison says.
    if (tf_equal(mmm, kMonthNames[i]) && mmm.size() >= 3) {
      month = i + 1;
      return;
    }
  }
  isok = false;
}

std::int32_t hvdno(std::int32_t mm, std::int32_t dd, std::int32_t yy) {
  std::int32_t d = dd;
  // The range test guards the table index; a month outside 1 to 12 adds no table days.
  if (mm >= 1 && mm <= 12) d += kCumDays[mm - 1];
  // hvielaps and elapsed_seconds use this same four-year rule; changing it in one place would make
  // day numbers and year lengths disagree.
  if (mm >= 3 && yy % 4 == 0) d += 1;
  return d;
}

void hvcpu(float& x, std::string& errmes) {
  (void)errmes;
  ClockState& st = clock_state();
  // A float keeps 24 significant bits, so near 100000 seconds the value moves in steps of 1/128
  // second.
  x = static_cast<float>(st.cpu_seconds ? st.cpu_seconds() : system_cpu_seconds());
  hvbas1().pgknowscputimes = true;
}

void hvcpud(double& x, std::string& errmes) {
  static constexpr char kName[] = "HVCPUD";
  CallName cn(kName);
  // The value passes through hvcpu's float, so the double is no finer, but the flag hvcpu sets is
  // set here too.
  float f = 0.0f;
  hvcpu(f, errmes);
  x = static_cast<double>(f);
}

double walltime_of(const LocalTime& t) {
  double year_part = 0.0;
  // Adds the whole years since 2000, at 366 or 365 days of 86400 seconds. Years up to 2000 add
  // nothing.
  for (std::int32_t y = 2000; y < t.year; ++y) year_part += wall_leap(y) ? 31622400.0 : 31536000.0;
  double month_part = 0.0;
  const bool leap = t.year >= 2000 ? wall_leap(t.year) : false;
  for (std::int32_t m = 1; m < t.month && m <= 12; ++m) {
    std::int32_t days = kMonthDays[m - 1] + ((m == 2 && leap) ? 1 : 0);
    month_part += days * 86400.0;
  }
  // Days count from 1, hence the one day taken off: 2 January 2000 at 01:02:03.500 gives 172800 -
  // 86400 + 3723.5 = 90123.5.
  return t.hour * 60.0 * 60.0 + (t.day * 86400.0 - 86400.0 + year_part + month_part) + t.minute * 60.0 + t.second +
         t.millisecond / 1000.0;
}

// This follows the local clock, so a daylight-saving change makes it jump, and a difference of two
// readings includes that jump.
double hvwalltime() { return walltime_of(now_local()); }

// ---- elapsed time ---------------------------------------------------------------

void hvielaps(std::int32_t& thisyearno, std::int32_t& thisdayno, std::int32_t& thissecondsno,
              std::string& errmes) {
  static constexpr char kName[] = "HVIELAPS";
  CallName cn(kName);
  // The -1 values remain when the function returns early, which lets a caller tell a failed
  // reading from a real one.
  thisyearno = -1;
  thisdayno = -1;
  thissecondsno = -1;
  std::string date(11, ' '), time(8, ' ');
  hvdate(date, errmes);
  if (pending(errmes) && !program_stopping()) {
    peret(kName);
    return;
  }
  hvtime(time, errmes);
  if (pending(errmes) && !program_stopping()) {
    peret(kName);
    return;
  }
  // Characters other than digits are skipped, so a blank text reads as 0.
  auto num = [](std::string_view s) {
    std::int32_t v = 0;
    for (char c : s) {
      if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
    }
    return v;
  };
  const std::int32_t year = num(date.substr(7, 4));
  const bool leap = year % 4 == 0;
  const std::int32_t day = num(date.substr(0, 2));
  const std::string mon = date.substr(3, 3);
  std::int32_t cum = 0;
  bool known = false;
  for (int i = 0; i < 12; ++i) {
    if (mon == kMonthNames[i]) {
      // Index 2 is March, the first month after the leap day: 1 March 2024 gives 59 + 1, plus day
      // 1, which is 61.
      cum = kCumDays[i] + ((i >= 2 && leap) ? 1 : 0);
      known = true;
    }
  }
  // With an error pending or the run stopping, an unknown month does not end here; cum stays 0 and
  // the day number is just the day of the month.
  if (!known && !pending(errmes) && !program_stopping()) {
    tf_set_message(errmes, "E-Unexpected Month: " + mon);
    error_stop(kName, errmes, prog_err_id);
    return;
  }
  const std::int32_t hh = num(time.substr(0, 2)), mi = num(time.substr(3, 2)), ss = num(time.substr(6, 2));
  thisyearno = year;
  thisdayno = cum + day;
  thissecondsno = mi * 60 + hh * 3600 + ss;
}

std::int32_t elapsed_seconds(std::int32_t startyearno, std::int32_t startdayno, std::int32_t startsecondsno,
                             std::int32_t endyearno, std::int32_t enddayno, std::int32_t endsecondsno) {
  std::int32_t ydays = 0;
  // Adds the length of each year from the start year up to, but not including, the end year. From
  // 2024 day 366, second 82800, to 2025 day 1, second 3600: 366 + 1 - 366 = 1 day, and 86400 +
  // 3600 - 82800 = 7200.
  for (std::int32_t y = startyearno; y < endyearno; ++y) ydays += (y % 4 == 0) ? 366 : 365;
  // 4-byte arithmetic as the report has always used; wraps beyond 68 years.
  std::int64_t e = (static_cast<std::int64_t>(ydays) + enddayno - startdayno) * 86400 + endsecondsno - startsecondsno;
  // The sum is made in 64 bits and then cut to its low 32, so 2147483648 seconds comes out
  // negative, and elapsed_text reports it as less than one second.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(e));
}

std::string elapsed_text(std::int32_t e) {
  if (e < 1) return "less than one second.";
  const std::int32_t days = e / 86400;
  // Each remainder feeds the next smaller unit: 90061 is 1 day with 3661 left, then 1 hour with 61
  // left, then 1 minute and 1 second.
  const std::int32_t hours = (e % 86400) / 3600;
  const std::int32_t r = (e % 86400) % 3600;
  const std::int32_t minutes = r / 60;
  const std::int32_t seconds = r % 60;
  std::string text;
  char buf[40];
  // A part that is zero is left out with its punctuation, so 7200 gives " 2 hours, " with the
  // comma and blank at its end.
  if (days > 0) {
    std::snprintf(buf, sizeof buf, "%4d days, ", static_cast<int>(days));
    text += buf;
  }
  if (hours > 0) {
    std::snprintf(buf, sizeof buf, "%2d hours, ", static_cast<int>(hours));
    text += buf;
  }
  if (minutes > 0) {
    std::snprintf(buf, sizeof buf, "%2d minutes, ", static_cast<int>(minutes));
    text += buf;
  }
  if (seconds > 0) {
    std::snprintf(buf, sizeof buf, "%2d seconds.", static_cast<int>(seconds));
    text += buf;
  }
  if (text.size() > 80) text.resize(80);
  return text;
}

void hvrelaps2(std::string_view line1, std::string_view line2, std::string_view line3, std::string_view line4,
               std::int32_t startyearno, std::int32_t startdayno, std::int32_t startsecondsno,
               std::string& elapsedmessage, std::int32_t& lenelapsedmessage, std::string& errmes) {
  static constexpr char kName[] = "HVRELAPS2";
  CallName cn(kName);
  if (elapsedmessage.empty()) elapsedmessage.assign(80, ' ');
  // A blank message of length 1 is what the caller gets if the clock reading below fails.
  tf_assign(elapsedmessage, "");
  lenelapsedmessage = 1;
  std::int32_t y1 = -1, d1 = -1, s1 = -1;
  hvielaps(y1, d1, s1, errmes);
  if (pending(errmes) && !program_stopping()) {
    peret(kName);
    return;
  }
  const std::int32_t e = elapsed_seconds(startyearno, startdayno, startsecondsno, y1, d1, s1);

  const bool rest_blank = tf_len_trim(line2) == 0 && tf_len_trim(line3) == 0 && tf_len_trim(line4) == 0;
  std::int32_t rptun = 0;
  // The report file gets its line only for this exact heading with the other three lines blank;
  // report_file comes last, so hvrpt is not asked otherwise.
  if (tf_equal(line1, " Total elapsed time is:") && rest_blank && report_file(rptun)) {
    hv_to_out('f', rptun, "TotalElapsedSeconds = " + std::to_string(e));
  }

  const std::string text = elapsed_text(e);
  tf_assign(elapsedmessage, text);
  // This is the length of the whole text, not of the field, so it can exceed the size of a narrow
  // elapsedmessage.
  lenelapsedmessage = static_cast<std::int32_t>(text.size());

  auto printable = [](std::string_view l) {
    std::string_view t = tf_trim(l);
    return t.empty() ? std::string(" ") : std::string(t);
  };
  std::string_view lines[4] = {line1, line2, line3, line4};
  int closing = 0;
  for (int i = 3; i >= 1; --i) {
    if (tf_len_trim(lines[i]) != 0) {
      closing = i;
      break;
    }
  }
  // Blank lines before the closing one are printed as a single blank, which keeps the spacing the
  // caller laid out.
  for (int i = 0; i < closing; ++i) hv_to_out('t', 0, printable(lines[i]));
  std::string close_line = tf_fit(lines[closing], 80);
  std::size_t L = tf_len_trim(close_line);
  if (L < 1) L = 1;
  // The joining blank is not counted, so a joined line has at most 79 characters. A heading of 23
  // with a text of 33 fits; 60 with 44 goes onto two lines.
  if (text.size() + L <= 78) {
    hv_to_out('t', 0, close_line.substr(0, L) + " " + text);
  } else {
    hv_to_out('t', 0, close_line.substr(0, L));
    hv_to_out('t', 0, "  " + text);
  }
}

void hvrelaps(std::string_view line1, std::string_view line2, std::string_view line3, std::string_view line4,
              std::int32_t startyearno, std::int32_t startdayno, std::int32_t startsecondsno,
              std::string& errmes) {
  static constexpr char kName[] = "HVRELAPS";
  CallName cn(kName);
  // The message and its length are needed only for the call; this variant leaves the caller with
  // the printed report.
  std::string message(80, ' ');
  std::int32_t len = 0;
  hvrelaps2(line1, line2, line3, line4, startyearno, startdayno, startsecondsno, message, len, errmes);
  if (pending(errmes) && !program_stopping()) peret(kName);
}

// ---- random numbers ---------------------------------------------------------------

std::int32_t random_seed_size() { return 4; }

std::vector<std::int32_t> random_seed_get() {
  const auto& s = clock_state().rng;
  // The casts keep the bit patterns, so large words come back negative, and random_seed_put turns
  // them into the same state again.
  return {static_cast<std::int32_t>(s[0]), static_cast<std::int32_t>(s[1]), static_cast<std::int32_t>(s[2]),
          static_cast<std::int32_t>(s[3])};
}

void random_seed_put(const std::vector<std::int32_t>& seed) {
  auto& s = clock_state().rng;
  // A short seed is filled up with zeros, and values after the fourth are ignored.
  for (std::size_t i = 0; i < 4; ++i) s[i] = i < seed.size() ? static_cast<std::uint32_t>(seed[i]) : 0u;
  if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;  // the all-zero state never moves
}

void random_seed_from_system() {
  ClockState& st = clock_state();
  if (st.system_seed) {
    st.rng = st.system_seed();
  } else {
    std::random_device rd;
    for (auto& w : st.rng) w = rd();
  }
  // The same guard as in random_seed_put, since a replaced seed source could also deliver four
  // zeros.
  if ((st.rng[0] | st.rng[1] | st.rng[2] | st.rng[3]) == 0) st.rng[0] = 1;
}

double random_number() {
  auto& s = clock_state().rng;
  // The result comes from the state before it moves. With the seed 1, 2, 3, 4: 2 * 5 = 10, rotated
  // by 7 is 1280, times 9 is 11520, so the first number is 11520 / 4294967296, about 0.0000027.
  const std::uint32_t result = rotl(s[1] * 5, 7) * 9;
  // Taken before s[1] is overwritten. The steps below also depend on their order, since s[1] and
  // s[0] use the new s[2] and s[3].
  const std::uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = rotl(s[3], 11);
  // Dividing by 2 to the power 32 is exact in a double, so even the largest word stays below 1.
  return static_cast<double>(result) / 4294967296.0;
}

void hvsrnd(std::int32_t axtun, bool randst, std::string& errmes) {
  static constexpr char kName[] = "HVSRND";
  CallName cn(kName);
  (void)axtun;
  (void)errmes;
  ClockState& st = clock_state();
  // Without randst the generator is left alone, and what gets stored is its present state, after
  // any numbers already drawn.
  if (randst) random_seed_from_system();
  // A reference, so with seed_store set the words go straight into the caller's array.
  std::vector<std::int32_t>& store = st.seed_store ? st.seed_store() : st.origseedvalues;
  if (!st.seed_allocated || store.empty()) {
    store.assign(static_cast<std::size_t>(random_seed_size()), 0);
    st.seed_allocated = true;
  }
  std::vector<std::int32_t> seed = random_seed_get();
  // Copies up to the shorter length. Handing the stored words to random_seed_put later repeats the
  // sequence from this point.
  for (std::size_t i = 0; i < store.size() && i < seed.size(); ++i) store[i] = seed[i];
}

}  // namespace hv
