// Range tests of coefficient values. A coefficient may carry one or two
// conditions (text in `CSVRST` such as GE0LE1: operator GE, GT, LE or LT
// and a real bound) that each of its values must meet.
//
// `mgcaiv` tests the initial values of every coefficient with a range test
// once per run; `mgpcuv` decides whether one coefficient is due now
// (initial values "s", updated values "u"; once per step) and tests it;
// `mgcuv` tests one array of values ("s", "u" or "e" extrapolated), prints
// a warning block per failing value up to the run's limits (debug switch
// 76 lifts them), counts the failures in `mgrcw1` and decides:
//   `rtsiok` cleared when a failure counts against the run,
//   `contsi` cleared when the subinterval must be redone (automatic
//   accuracy), unless it is already at its smallest allowed length and the
//   run continues there (`minsfl` "c").
// Both flags are in/out: a caller sets them before its first call and they
// collect the outcome of every coefficient tested.
//
// Values are tested in the precision they are held in (4-byte or 8-byte
// reals, integers), the bound read in the same precision; a NaN fails
// every condition.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace hv {

// The moment's counters and choices, as the statement pass and the release
// of coefficients hand them on.
struct RangeTestMoment {
  std::int32_t kstepa = 1, kmstsl = 1, ksinta = 1;  // step, calculation, subinterval
  bool autacc = false;                               // automatic accuracy in force
  bool vodurarpass3 = false;                         // the third VoduRar pass is running
  double silen = 1.0;                                // current subinterval length
  float minsil = 0.0f;                               // smallest allowed length
  char minsfl = 's';                                 // "c": continue at the smallest length
  char udrtst = 'b', inrtst = 'y';
};

void mgcaiv(const RangeTestMoment& at, bool& ovok, bool& contsi, std::string& errmes);

void mgpcuv(std::int32_t csno, char when, const RangeTestMoment& at, bool& rtsiok, bool& contsi,
            std::string& errmes);

// `dimarray`: declared lengths of the first six dimensions of the array
// (first index fastest); `sizearray`: the seven lengths to run over (1 for
// missing dimensions).
void mgcuv(std::int32_t csno, char when, std::span<const std::int64_t> dimarray, std::span<const float> values,
           std::span<const std::int32_t> sizearray, double silen, float minsil, char minsfl, bool& rtsiok,
           bool& contsi, std::string& errmes);
void mgcuv(std::int32_t csno, char when, std::span<const std::int64_t> dimarray, std::span<const double> values,
           std::span<const std::int32_t> sizearray, double silen, float minsil, char minsfl, bool& rtsiok,
           bool& contsi, std::string& errmes);
void mgcuv(std::int32_t csno, char when, std::span<const std::int64_t> dimarray,
           std::span<const std::int32_t> values, std::span<const std::int32_t> sizearray, double silen, float minsil,
           char minsfl, bool& rtsiok, bool& contsi, std::string& errmes);

}  // namespace hv
