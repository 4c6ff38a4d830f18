// The reverse-communication steps of the 1-norm estimate.
#include "sim/sx21a.h"

#include <cblas.h>

#include <cmath>

namespace hv {

// The function-local static is built on first use and shared by the whole process, so x, w, iw,
// est and this record together hold one estimate between calls.
Sx21aState& sx21a_state() {
  static Sx21aState s;
  return s;
}

namespace {

constexpr std::int32_t kItmax = 5;

// -1 for a negative number or a negative zero, else +1.
float sign_of(float v) { return std::signbit(v) ? -1.0f : 1.0f; }

// First index (from 1) of the largest magnitude.
std::int32_t largest(std::int32_t n, const float* x) { return static_cast<std::int32_t>(cblas_isamax(n, x, 1)) + 1; }

// j counts from 1, so the product B x that follows is column j of B.
void unit_vector(std::int32_t n, float* x, std::int32_t j) {
  for (std::int32_t i = 0; i < n; ++i) x[i] = 0.0f;
  x[j - 1] = 1.0f;
}

}  // namespace

// With kase 0 it starts afresh whatever jump holds; otherwise jump picks the step that consumes
// the product now in x.
void sx21a(std::int32_t n, std::int32_t& kase, float* x, float& est, float* w, std::int32_t* iw) {
  Sx21aState& s = sx21a_state();
  if (n < 1) {
    kase = -1;
    return;
  }
  // The divisor n - 1 is never zero here, because order 1 finishes in case 1. For n = 3, x becomes
  // 1, -1.5, 2.
  auto alternating = [&] {
    est = 0.0f;
    for (std::int32_t i = 0; i < n; ++i) est += std::fabs(w[i]);
    float altsgn = 1.0f;
    for (std::int32_t i = 1; i <= n; ++i) {
      x[i - 1] = altsgn * (1.0f + static_cast<float>(i - 1) / static_cast<float>(n - 1));
      altsgn = -altsgn;
    }
    kase = 1;
    s.jump = 5;
  };
  if (kase == 0) {
    for (std::int32_t i = 0; i < n; ++i) x[i] = 1.0f / static_cast<float>(n);
    kase = 1;
    s.jump = 1;
    return;
  }
  switch (s.jump) {
    case 1:
      if (n == 1) {
        w[0] = x[0];
        est = std::fabs(w[0]);
        kase = 0;
        return;
      }
      for (std::int32_t i = 0; i < n; ++i) {
        x[i] = sign_of(x[i]);
        iw[i] = static_cast<std::int32_t>(x[i]);
      }
      kase = 2;
      s.jump = 2;
      return;
    case 2:
      s.j = largest(n, x);
      s.iter = 2;
      unit_vector(n, x, s.j);
      kase = 1;
      s.jump = 3;
      return;
    case 3: {
      for (std::int32_t i = 0; i < n; ++i) w[i] = x[i];
      bool changed = false;
      for (std::int32_t i = 0; i < n; ++i)
        if (static_cast<std::int32_t>(sign_of(x[i])) != iw[i]) {
          changed = true;
          break;
        }
      // Repeated signs would request the same B' x again and lead to the same column, so the
      // unit-vector steps end.
      if (!changed) {
        alternating();
        return;
      }
      for (std::int32_t i = 0; i < n; ++i) {
        x[i] = sign_of(x[i]);
        iw[i] = static_cast<std::int32_t>(x[i]);
      }
      kase = 2;
      s.jump = 4;
      return;
    }
    case 4:
      s.jlast = s.j;
      s.j = largest(n, x);
      // A tie with the previous column also ends the search. iter runs from 2 to 5, giving at most
      // four unit vectors.
      if (std::fabs(x[s.jlast - 1]) != std::fabs(x[s.j - 1]) && s.iter < kItmax) {
        ++s.iter;
        unit_vector(n, x, s.j);
        kase = 1;
        s.jump = 3;
        return;
      }
      alternating();
      return;
    default: {  // 5
      float temp = 0.0f;
      for (std::int32_t i = 0; i < n; ++i) temp += std::fabs(x[i]);
      // The alternating vector has 1-norm 3n/2, so this ratio cannot exceed the norm of B,
      // rounding aside.
      temp = 2.0f * temp / static_cast<float>(3 * n);
      // On equality the column already in w stays.
      if (temp > est) {
        for (std::int32_t i = 0; i < n; ++i) w[i] = x[i];
        est = temp;
      }
      kase = 0;
      return;
    }
  }
}

}  // namespace hv
