// Date, time and elapsed time: the date and time texts of banners, creation
// records and file comments, month names and numbers, day numbers, CPU time,
// the wall-clock seconds of the action timers, the start point and report of
// a run's elapsed time, and the seeding of the random-number generator.
// All times are local times of the machine. The clocks are held in the
// module's record so that tests can set the day and the hour.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

// A local date and time as the platform reports it.
struct LocalTime {
  std::int32_t year = 0, month = 0, day = 0;
  std::int32_t hour = 0, minute = 0, second = 0, millisecond = 0;
};

struct ClockState {
  // The local date and time now (the system clock unless replaced).
  std::function<LocalTime()> now;
  // CPU time of the process in seconds (the system's unless replaced).
  std::function<double()> cpu_seconds;
  // The processor's random-number generator (xoshiro128**): its seed is the
  // four 32-bit words of its state.
  std::array<std::uint32_t, 4> rng{0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x2545F491u};
  // A fresh seed from the system (std::random_device unless replaced).
  std::function<std::array<std::uint32_t, 4>()> system_seed;
  // `origseedvalues`: the kept seed of the run. Until the model tables hold
  // it the record keeps it here; `seed_store` may point the seeding at the
  // tables' own array.
  std::vector<std::int32_t> origseedvalues;
  bool seed_allocated = false;
  std::function<std::vector<std::int32_t>&()> seed_store;
};

ClockState& clock_state();
// Test aid: the system clocks and an empty seed store.
void reset_clock_state();

// The platform's local date and time, and the process CPU time.
LocalTime system_local_time();
double system_cpu_seconds();

// The date text dd-MMM-yyyy (11 characters) into `curdat` (an empty field is
// taken as 11 characters).
void hvdate(std::string& curdat, std::string& errmes);
// The time text hh:mm:ss (8 characters) into `curtim`.
void hvtime(std::string& curtim, std::string& errmes);
// "at hh:mm:ss on dd-MMM-yyyy" into `tmdate`, a field of at least 40
// characters; shorter fields stop the run.
void hvtdc(std::string& tmdate, std::string& errmes);
// The month name of a two-digit month number ("01" -> "JAN"); any other text
// gives "???" and stops the run unless an error is pending.
void hvmnth(std::string_view mm, std::string& mmm, std::string& errmes);
// The month number of an upper-case month name; `isok` false (and `month`
// unchanged) for any other text.
void hvcmn(std::string_view mmm, std::int32_t& month, bool& isok, std::string& errmes);
// Day number within the year (every year divisible by 4 is a leap year).
std::int32_t hvdno(std::int32_t mm, std::int32_t dd, std::int32_t yy);
// CPU time used so far, in seconds.
void hvcpu(float& x, std::string& errmes);
void hvcpud(double& x, std::string& errmes);
// Wall-clock seconds since 1 January 2000 00:00 local time.
double hvwalltime();
// The wall-clock seconds of a given local time (the tables run 2000-2101).
double walltime_of(const LocalTime& t);

// The current elapsed-time point: year, day number, seconds of the day.
void hvielaps(std::int32_t& thisyearno, std::int32_t& thisdayno, std::int32_t& thissecondsno,
              std::string& errmes);
// Seconds between two elapsed-time points.
std::int32_t elapsed_seconds(std::int32_t startyearno, std::int32_t startdayno, std::int32_t startsecondsno,
                             std::int32_t endyearno, std::int32_t enddayno, std::int32_t endsecondsno);
// The elapsed text of a number of seconds ("less than one second." below 1).
std::string elapsed_text(std::int32_t seconds);
// Computes, stores and prints the elapsed time since a start point; the
// message is cut or padded to the size of `elapsedmessage` (empty: 80).
void hvrelaps2(std::string_view line1, std::string_view line2, std::string_view line3, std::string_view line4,
               std::int32_t startyearno, std::int32_t startdayno, std::int32_t startsecondsno,
               std::string& elapsedmessage, std::int32_t& lenelapsedmessage, std::string& errmes);
void hvrelaps(std::string_view line1, std::string_view line2, std::string_view line3, std::string_view line4,
              std::int32_t startyearno, std::int32_t startdayno, std::int32_t startsecondsno,
              std::string& errmes);
// The processor's random-number generator: the size of its seed, the seed
// read back and put in place, a fresh seed from the system, and the next
// number in [0, 1).
std::int32_t random_seed_size();
std::vector<std::int32_t> random_seed_get();
void random_seed_put(const std::vector<std::int32_t>& seed);
void random_seed_from_system();
double random_number();

// Seeds the generator (afresh from the system when `randst`) and keeps its
// seed in `origseedvalues`.
void hvsrnd(std::int32_t axtun, bool randst, std::string& errmes);

}  // namespace hv
