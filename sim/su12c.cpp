// The SU12 solve: the right-hand side gathered through the row
// permutation, the diagonal blocks solved one after the other with the
// entries outside them substituted between, the result scattered through
// the column permutation; the transposed system in the reverse order.
#include "sim/su12c.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace hv {

Su12f& su12f() {
  static Su12f s;
  return s;
}
Su12g& su12g() {
  static Su12g s;
  return s;
}
Su13h& su13h() {
  static Su13h s;
  return s;
}

void su12c(std::int32_t n, const float* a, std::int32_t licn, const std::int32_t* icn, const std::int32_t* ikeep,
           float* rhs, float* w, std::int32_t mtype) {
  const std::int64_t nn = n;
  su13c(n, icn, a, licn, ikeep, ikeep + 3 * nn, ikeep + 4 * nn, su12g().idisp, ikeep + nn, ikeep + 2 * nn, rhs, w,
        mtype);
  su12f().resid = su13h().resid;
}

void su13c(std::int32_t n, const std::int32_t* icn, const float* a, std::int32_t /*licn*/, const std::int32_t* lenr,
           const std::int32_t* lenrl, const std::int32_t* lenoff, const std::int32_t* idisp, const std::int32_t* ip,
           const std::int32_t* iq, float* x, float* w, std::int32_t mtype) {
  float& resid = su13h().resid;
  resid = 0.0f;
  if (n < 1) return;
  const std::int64_t nn = n;
  // Start of each row's entries outside its block and of its factors.
  std::vector<std::int64_t> off(static_cast<std::size_t>(nn) + 1), fac(static_cast<std::size_t>(nn) + 1);
  off[0] = 1;
  fac[0] = idisp[0];
  for (std::int64_t i = 0; i < nn; ++i) {
    off[i + 1] = off[i] + lenoff[i];
    fac[i + 1] = fac[i] + lenr[i];
  }
  auto ends_block = [&](std::int64_t i) { return i == nn || ip[i - 1] < 0; };
  // A zero pivot: the component is 0 and its value is discarded.
  auto divide = [&](std::int64_t i, float v) {
    const float piv = a[fac[i - 1] + lenrl[i - 1] - 1];
    if (iq[i - 1] <= 0 || piv == 0.0f) {
      if (std::fabs(v) > resid) resid = std::fabs(v);
      return 0.0f;
    }
    return v / piv;
  };

  if (mtype == 1) {
    for (std::int64_t i = 1; i <= nn; ++i) w[i - 1] = x[std::abs(ip[i - 1]) - 1];
    for (std::int64_t f = 1; f <= nn;) {
      std::int64_t l = f;
      while (!ends_block(l)) ++l;
      // Forward through L, after the entries of earlier blocks.
      for (std::int64_t i = f; i <= l; ++i) {
        float wi = w[i - 1];
        for (std::int64_t p = off[i - 1]; p < off[i]; ++p) wi -= a[p - 1] * w[icn[p - 1] - 1];
        for (std::int64_t p = fac[i - 1]; p < fac[i - 1] + lenrl[i - 1]; ++p) wi -= a[p - 1] * w[icn[p - 1] - 1];
        w[i - 1] = wi;
      }
      // Back through U.
      for (std::int64_t i = l; i >= f; --i) {
        float wi = w[i - 1];
        for (std::int64_t p = fac[i - 1] + lenrl[i - 1] + 1; p < fac[i]; ++p) wi -= a[p - 1] * w[icn[p - 1] - 1];
        w[i - 1] = divide(i, wi);
      }
      f = l + 1;
    }
    for (std::int64_t i = 1; i <= nn; ++i) x[std::abs(iq[i - 1]) - 1] = w[i - 1];
    return;
  }

  // B' is block upper triangular: blocks from the last to the first.
  for (std::int64_t i = 1; i <= nn; ++i) w[i - 1] = x[std::abs(iq[i - 1]) - 1];
  for (std::int64_t l = nn; l >= 1;) {
    std::int64_t f = l;
    while (f > 1 && !ends_block(f - 1)) --f;
    // U' forward, then L' backward, by rows of the stored factors.
    for (std::int64_t i = f; i <= l; ++i) {
      const float wi = divide(i, w[i - 1]);
      w[i - 1] = wi;
      for (std::int64_t p = fac[i - 1] + lenrl[i - 1] + 1; p < fac[i]; ++p) w[icn[p - 1] - 1] -= a[p - 1] * wi;
    }
    for (std::int64_t i = l; i >= f; --i) {
      const float wi = w[i - 1];
      for (std::int64_t p = fac[i - 1]; p < fac[i - 1] + lenrl[i - 1]; ++p) w[icn[p - 1] - 1] -= a[p - 1] * wi;
    }
    // Into the earlier blocks through the entries outside this one.
    for (std::int64_t i = f; i <= l; ++i) {
      const float wi = w[i - 1];
      for (std::int64_t p = off[i - 1]; p < off[i]; ++p) w[icn[p - 1] - 1] -= a[p - 1] * wi;
    }
    l = f - 1;
  }
  for (std::int64_t i = 1; i <= nn; ++i) x[std::abs(ip[i - 1]) - 1] = w[i - 1];
}

}  // namespace hv
