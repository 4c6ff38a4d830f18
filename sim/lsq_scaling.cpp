// The least-squares scaling iteration and its two fronts.
#include "sim/lsq_scaling.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/output.h"
#include "core/str.h"

namespace hv {

// Finds the scaling logarithms with one solver, lsq_scale, behind two entry points that differ in
// their checks and error reports. sx19a returns its status in ifail and lets the solver pass over
// entries outside the matrix, while sx09ax refuses them and keeps its status in the one static
// record returned here. On an error return r and c are left as they were.
Sx09b& sx09b() {
  static Sx09b s;
  return s;
}

namespace {

constexpr int kMaxIterations = 100;

// The right-hand side, the counts and the matrix products all use this one test; if they differed,
// the counts would no longer be the diagonal of the system being solved.
bool takes_part(float v, std::int32_t i, std::int32_t j, std::int32_t m, std::int32_t n) {
  return v != 0.0f && i >= 1 && i <= m && j >= 1 && j <= n;
}

// Conjugate gradients on [D_r E; E' D_c] (r; c) = -(row sums; column sums)
// of the logarithms, preconditioned by the diagonal of entry counts.
void lsq_scale(std::int32_t m, std::int32_t n, std::int32_t ne, const float* a, const std::int32_t* irn,
               const std::int32_t* icn, float* r, float* c) {
  // Row unknowns come first and column unknowns follow from place m: with m = 4, entry (2, 3)
  // touches places 1 and 6.
  const auto mm = static_cast<std::size_t>(m), nv = mm + static_cast<std::size_t>(n);
  std::vector<double> count(nv, 0.0), res(nv, 0.0), z(nv), p(nv), q(nv), x(nv, 0.0);
  std::int64_t taking = 0;
  for (std::int64_t k = 0; k < ne; ++k) {
    if (!takes_part(a[k], irn[k], icn[k], m, n)) continue;
    const double lg = std::log(std::fabs(static_cast<double>(a[k])));
    const auto i = static_cast<std::size_t>(irn[k] - 1), j = mm + static_cast<std::size_t>(icn[k] - 1);
    count[i] += 1.0;
    count[j] += 1.0;
    res[i] -= lg;
    res[j] -= lg;
    ++taking;
  }
  // The system matrix is never stored; each product takes the counts as diagonal and adds the row
  // and column coupling entry by entry.
  auto apply = [&](const std::vector<double>& v, std::vector<double>& out) {
    for (std::size_t t = 0; t < nv; ++t) out[t] = count[t] * v[t];
    for (std::int64_t k = 0; k < ne; ++k) {
      if (!takes_part(a[k], irn[k], icn[k], m, n)) continue;
      const auto i = static_cast<std::size_t>(irn[k] - 1), j = mm + static_cast<std::size_t>(icn[k] - 1);
      out[i] += v[j];
      out[j] += v[i];
    }
  };
  auto precondition = [&] {
    // A row or column with no entry taking part has count 0. Its direction stays 0, so its result
    // is 0, a factor of 1.
    for (std::size_t t = 0; t < nv; ++t) z[t] = count[t] > 0.0 ? res[t] / count[t] : 0.0;
  };
  auto dot = [&](const std::vector<double>& u, const std::vector<double>& v) {
    double s = 0.0;
    for (std::size_t t = 0; t < nv; ++t) s += u[t] * v[t];
    return s;
  };
  const double tol = 0.1 * static_cast<double>(ne);
  precondition();
  p = z;
  double rz = dot(res, z);
  for (int it = 0; it < kMaxIterations && taking > 0; ++it) {
    if (dot(res, res) <= tol) break;
    apply(p, q);
    const double pq = dot(p, q);
    // Adding a constant to r and taking it from c changes no residual, so the system is singular
    // and pq may reach zero. The negated test also ends the loop when pq is NaN.
    if (!(pq > 0.0)) break;
    const double alpha = rz / pq;
    for (std::size_t t = 0; t < nv; ++t) {
      x[t] += alpha * p[t];
      res[t] -= alpha * q[t];
    }
    precondition();
    const double rz_new = dot(res, z);
    const double beta = rz_new / rz;
    rz = rz_new;
    for (std::size_t t = 0; t < nv; ++t) p[t] = z[t] + beta * p[t];
  }
  for (std::size_t t = 0; t < mm; ++t) r[t] = static_cast<float>(x[t]);
  for (std::size_t t = mm; t < nv; ++t) c[t - mm] = static_cast<float>(x[t]);
}

// An integer right-aligned in w places, asterisks when it does not fit.
std::string fixed_int(std::int64_t v, std::size_t w) {
  const std::string s = std::to_string(v);
  // In three places -1 becomes one blank and -1, while 12345 becomes three asterisks.
  return s.size() > w ? std::string(w, '*') : std::string(w - s.size(), ' ') + s;
}

}  // namespace

void sx19a(std::int32_t m, std::int32_t n, std::int32_t ne, const float* a, const std::int32_t* irn,
           const std::int32_t* icn, float* r, float* c, float* /*w*/, std::int32_t lp, std::int32_t& ifail) {
  ifail = 0;
  // Sizes are tested before the count, so m = 0 with ne = 0 gives -1.
  if (m < 1 || n < 1) {
    ifail = -1;
  } else if (ne < 1) {
    ifail = -2;
  }
  if (ifail != 0) {
    if (lp >= 1)
      hv_to_out('u', lp, "\\\\n **** Error return from SX19A ****\\\\n IFAIL =", fixed_int(ifail, 3));
    return;
  }
  lsq_scale(m, n, ne, a, irn, icn, r, c);
}

void sx09ax(std::int32_t n, std::int32_t na, const float* a, const std::int32_t* irn, const std::int32_t* icn,
            float* r, float* c, float* /*w*/, std::string& /*errmes*/) {
  Sx09b& s = sx09b();
  s.ifail = 0;
  if (n < 1) {
    s.ifail = 1;
  } else {
    // The loop goes on after a bad entry, so each one gets its line before the error return.
    for (std::int64_t k = 0; k < na; ++k) {
      if (irn[k] >= 1 && irn[k] <= n && icn[k] >= 1 && icn[k] <= n) continue;
      s.ifail = 3;
      std::string line = " SX09 ERROR. ELEMENT" + fixed_int(k + 1, 5) + " IS IN ROW" + fixed_int(irn[k], 5) +
                         " AND COL" + fixed_int(icn[k], 5);
      line.resize(79, ' ');
      hv_to_out('t', 0, str(line.substr(0, line.find_last_not_of(' ') + 1)));
    }
  }
  if (s.ifail != 0) {
    hv_to_out('t', 0, "\\\\n Error return ", str_from_int(s.ifail), " from SX09.");
    return;
  }
  lsq_scale(n, n, na, a, irn, icn, r, c);
}

}  // namespace hv
