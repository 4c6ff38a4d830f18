// Array sizes of coefficients and variables: the 8-byte number of values
// of one object (`mgcvsizi8`), the product of the sizes of its argument
// sets, and the 4-byte number (`mgcvsiz`) after the test that one array
// stays within the largest element count the program allows (`mgtarsz`).
// Kind "cs" a coefficient, "vc" a variable. Also the byte sizes
// (`mgcvsizbytes` from the tables, `mgcssizebytes` from the recorded
// count), the single-array byte limit of the build (`mgtarsz2`), the
// bytes held now by the allocated coefficients with their peaks
// (`mgcsmem`, kept in `csmem_totals()`) and the direct-access records of
// one coefficient (`mgcsmr`). A string-valued coefficient's bytes are its
// characters, counted once.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// Bytes held by the allocated coefficients: now and the run's peaks, those
// of the ordinary part ("pre") and of the VoduRar part ("post").
struct CsMemTotals {
  std::int64_t totprecsmemnow = 0, totpostcsmemnow = 0;
  std::int64_t maxprecsmem = 0, maxpostcsmem = 0;
  std::int64_t totucmem = 0;
};
CsMemTotals& csmem_totals();

std::int64_t mgcvsizi8(std::string_view kind, std::int32_t number, std::string& errmes);

// The 4-byte count; a coefficient's count (and a variable's, when it is in
// the condensed model) goes through `mgtarsz` first. A string-valued
// coefficient's count is in characters.
std::int32_t mgcvsiz(std::string_view kind, std::int32_t number, std::string& errmes);

// The product of `dimsizes`(1 .. ndim) (1 for no dimensions). An array whose
// 4-byte product turns negative, or whose exact product exceeds 1.01 times
// the largest 4-byte integer in single precision, is too large: the run
// stops after naming it (`arraydescstring`, 80 characters) with the manual
// reference.
std::int32_t mgtarsz(std::int32_t ndim, std::span<const std::int32_t> dimsizes, std::string_view arraydescstring,
                     std::string& errmes);

// Bytes of coefficient ("cs") or variable ("vc") csvcno; 0 for a
// coefficient of an unknown type letter.
std::int64_t mgcvsizbytes(std::string_view kind, std::int32_t number, std::string& errmes);
// Bytes of coefficient csno from its recorded count `CSSIZE`.
std::int64_t mgcssizebytes(std::int32_t csno);
// Stops the run when the object's bytes exceed the largest single array of
// the build.
void mgtarsz2(std::string_view kind, std::int32_t number, std::string& errmes);
// Brings the totals of `csmem_totals()` up to date.
void mgcsmem(std::string& errmes);
// Direct-access records filled by coefficient csno.
std::int64_t mgcsmr(std::int32_t csno, std::string& errmes);

}  // namespace hv
