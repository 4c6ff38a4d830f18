// Solve of one right-hand side with an existing sparse LU decomposition,
// iterative refinement and the accuracy summary (`m4828i`), and the control
// block of the SU12 family's refinement (`su12h`).
//
// The factors are in the SU24 form (`mat.use48`, solved by `su24c`) or the
// SU12 form (solved by `su12c` with the smaller of `mat.dimcolor` and
// `mat.dimcor` entries of `mat.color`). `mat` also describes the
// left-hand-side matrix for the residual check (see sim/wkrsid.h) and
// carries the keep array and the transpose flag. Refinement steps are
// judged by the sum and maximum of the residual ratios (debug switch 231:
// the absolute residuals) and stop after two steps that did not improve
// (unless switch 229). With accuracy tracking (any caller but "wk") the
// largest magnitude of each component during the call is kept in
// `itrefaccwarnvalues`, and components that lost 3 or more decimal figures
// against it are reported. Debug switch 228 runs the method test of four
// passes with different switches.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sim/su24a.h"
#include "sim/su24c.h"
#include "sim/su24i.h"
#include "sim/wkrsid.h"

namespace hv {

struct Su12h {
  float tol = 0.0f, themax = 0.0f, big = 0.0f, dxmax = 0.0f, errmax = 0.0f, dres = 0.0f, cgce = 0.0f;
  std::int32_t ndrop = 0, maxit = 0, noiter = 0, nsrch = 0, istart = 0;
  bool lbig = false;
};
Su12h& su12h();

// One refinement step's correction: y += r; with `v`, each component's
// largest magnitude so far is kept there (v(i) = max(v(i), |y(i)|)); the
// largest |r(i)| comes back (a NaN passes over, +0 without corrections).
float m4828i_add_correction(float* y, const float* r, std::int32_t n, float* v);

// Vectors of n entries: r, y, rd, abrd; w of 4n, iww of n (SU24 form).
struct M4828iWork {
  float* r = nullptr;
  float* w = nullptr;
  float* y = nullptr;
  double* rd = nullptr;
  float* abrd = nullptr;
  std::int32_t* iww = nullptr;
};

void m4828i(std::string_view caller, std::int32_t n, WkrsidMatrix& mat, const float* rhs, float* x,
            const M4828iWork& work, std::string_view cldesc, bool itref, std::int32_t mmnz48, const Su24Cntl& cntl,
            const Su24Icntl& icntl, Su24Error& error, Su24Info& info, std::string& errmes);

}  // namespace hv
