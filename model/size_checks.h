// Sizes taken once the sets are built, before the run's arrays are
// allocated. `mgapr1` records the argument extents of the coefficients,
// adds up their elements by type (the ordinary coefficients in the
// preliminary pass, the VoduRar ones in the VoduRar passes), places the
// string-valued coefficients one after another in their store of string
// values (its character total is the store's `tp`, model/string_store.h),
// closes the last subset map and prepares the store of set-mapping values.
//
// A total counts as too large for the program when its 4-byte form has
// turned negative or its double form exceeds the largest 4-byte integer
// times 1.01 in single precision (`size_limit`). The 4-byte totals wrap as
// the machine's 4-byte sums do; their double twins carry the true sizes.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

// Element totals of real and integer coefficients: the ordinary ones
// (`TPRCM`, `TPICM`) and the VoduRar ones (`TPRCMPS`, `TPICMPS`).
struct CoefElementTotals {
  std::int64_t tprcm = 0;
  double tprcmdouble = 0.0;
  std::int32_t tpicm = 0;
  double tpicmdouble = 0.0;
  std::int32_t tprcmps = 0;
  double tprcmpsdouble = 0.0;
  std::int32_t tpicmps = 0;
  double tpicmpsdouble = 0.0;
};
CoefElementTotals& coef_element_totals();
// Test aid: every total 0.
void reset_coef_element_totals();

// The largest 4-byte integer of the platform and the size threshold formed
// from it; a platform answer that is not an integer stops the run under
// `routine`.
struct SizeLimit {
  std::int32_t maxint = 0;
  double threshold = 0.0;
  // The test of a total in its two forms.
  bool too_large(std::int32_t total4, double total) const { return total4 < 0 || total > threshold; }
};
SizeLimit size_limit(const char* routine, std::string& errmes);

// 4-byte sum and product as the machine forms them, wrapping on overflow.
std::int32_t plus_i4(std::int32_t a, std::int64_t b);
std::int32_t times_i4(std::int32_t a, std::int32_t b);

// prelim: the ordinary coefficients (else the VoduRar ones); sets didpre.
void mgapr1(bool prelim, bool& didpre, std::string& errmes);

}  // namespace hv
