// Solve with a matrix in block triangular form: blocks from the last to the
// first for A x = b (from the first to the last for A' x = b), triangular
// blocks from the permuted entries, the others through `su25c`, and the
// entries outside the diagonal blocks by substitution between blocks.
#include "sim/su24d.h"

#include "core/output.h"
#include "core/plain_stop.h"
#include "core/state.h"
#include "core/str.h"
#include "sim/lu_alloc.h"

namespace hv {

X0impd& x0impd() {
  static X0impd s;
  return s;
}

void su24d(std::int32_t n, std::int32_t /*ne*/, std::int32_t la, const float* a, const float* aa,
           const std::int32_t* irn, const std::int32_t* irna, const std::int32_t* iptrd, const std::int32_t* iptro,
           std::int32_t nb, const std::int32_t* iblock, const std::int32_t* iptrl, const std::int32_t* iptru,
           float* rhs, float* x, bool trans, const Su25Icntl& icntl5, float* w) {
  // Only IQB(1) is read (0: no column order), so the rest is not cleared.
  lu::LuArray<std::int32_t> iqb;
  if (iqb.allocate(n > 1 ? n : 1, false) != 0) {
    hv_to_out('t', 0, " %% Problem allocating IQB in SU24D. Must stop");
    plain_stop();
  }
  iqb(1) = 0;
  // Positions from 1 in every array.
  auto D = [iptrd](std::int32_t j) { return iptrd[j - 1]; };
  auto O = [iptro](std::int32_t j) { return iptro[j - 1]; };
  auto order = [iblock](std::int32_t k) { return iblock[3 * (k - 1)]; };
  auto packed = [iblock](std::int32_t k) { return iblock[3 * (k - 1) + 1]; };
  auto start = [iblock](std::int32_t k) { return k == 1 ? 1 : iblock[3 * (k - 1) + 2]; };
  Su25Info info{};

  auto solve_block = [&](std::int32_t k, std::int32_t f, bool t) {
    const std::int32_t nc = order(k), kb = start(k);
    su25c(nc, nc, icntl5, &iqb(1), packed(k), t, la - kb + 1, a + (kb - 1), irn + (kb - 1), iptrl + (f - 1),
          iptru + (f - 1), rhs + (f - 1), x + (f - 1), w, info);
  };

  if (!trans) {
    for (std::int32_t k = nb, l = n; k >= 1; l -= order(k), --k) {
      const std::int32_t f = l - order(k) + 1;
      if (packed(k) < 0) {
        for (std::int32_t i = l; i >= f; --i) {
          const float xi = rhs[i - 1] / aa[D(i) - 1];
          x[i - 1] = xi;
          for (std::int32_t j = D(i) + 1; j < D(i + 1); ++j) rhs[irna[j - 1] - 1] -= aa[j - 1] * xi;
        }
      } else {
        if (mgdebg().on(24)) {
          X0impd& t = x0impd();
          t.rel_col_no = t.well_perm_col_no - f + 1;
          hv_to_out('t', 0, "SU24D. X0ImpDRelColNo=", str_from_int(t.rel_col_no));
        }
        solve_block(k, f, false);
      }
      if (k == 1) continue;
      for (std::int32_t i = f; i <= l; ++i) {
        const float xi = x[i - 1];
        for (std::int32_t j = O(i); j < O(i + 1); ++j) rhs[irna[j - 1] - 1] -= aa[j - 1] * xi;
      }
    }
    return;
  }

  for (std::int32_t k = 1, f = 1; k <= nb; f += order(k), ++k) {
    const std::int32_t l = f + order(k) - 1;
    if (k > 1) {
      for (std::int32_t i = f; i <= l; ++i) {
        float s = 0.0f;
        for (std::int32_t j = O(i); j < O(i + 1); ++j) s += aa[j - 1] * x[irna[j - 1] - 1];
        rhs[i - 1] -= s;
      }
    }
    if (packed(k) < 0) {
      for (std::int32_t i = f; i <= l; ++i) {
        float s = 0.0f;
        for (std::int32_t j = D(i) + 1; j < D(i + 1); ++j) s += aa[j - 1] * x[irna[j - 1] - 1];
        rhs[i - 1] -= s;
        x[i - 1] = rhs[i - 1] / aa[D(i) - 1];
      }
    } else {
      solve_block(k, f, true);
    }
  }
}

}  // namespace hv
