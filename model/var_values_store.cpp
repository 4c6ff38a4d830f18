// Storing a variable's values; the whole-array copy.
#include "model/var_values_store.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "core/callstack.h"
#include "core/sorting.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/coef_pointers.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"

namespace hv {

namespace {

constexpr char kHveqr7[] = "HVEQR7";

// The message is built in a copy, so the caller's errmes keeps its text. The abort backs the
// promise not to return, on which the checks in mg1datcv rely: they go on without a return of
// their own.
[[noreturn]] void stop(std::string& errmes, std::string_view text) {
  std::string msg = errmes;
  tf_set_message(msg, text);
  error_stop("MG1DATCV", msg, prog_err_id);
  std::abort();
}

// Whether the view's strides are those of a dense array of its extents.
bool contiguous(const ArrayView<float>& v, const std::array<std::int64_t, 7>& ext) {
  std::int64_t expect = 1;
  for (std::size_t k = 0; k < 7; ++k) {
    // A dimension of size 1 is passed over, since its index never moves and its stride has no
    // effect. Extents 3 and 2 need strides 1 and 3; a view with strides 2 and 4 fails at the
    // first.
    if (ext[k] > 1 && v.stride[k] != expect) return false;
    expect *= ext[k];
  }
  return true;
}

// Writes the dense run `from` through the view's strides.
void scatter(std::span<const float> from, ArrayView<float>& v, const std::array<std::int64_t, 7>& ext) {
  std::array<std::int64_t, 7> idx{};
  for (const float x : from) {
    // Offsets count from v.data, the element at the lower bounds. With extents 2 and 3 and strides
    // 2 and 4, the fourth value has indices (1,1) and lands at 2 + 4 = 6.
    std::int64_t off = 0;
    for (std::size_t k = 0; k < 7; ++k) off += idx[k] * v.stride[k];
    v.data[off] = x;
    // Counts up like an odometer: an index that reaches its extent goes back to 0 and carries into
    // the next dimension; otherwise the loop ends.
    for (std::size_t k = 0; k < 7 && ++idx[k] == ext[k]; ++k) idx[k] = 0;
  }
}

}  // namespace

void hveqr7(std::int32_t d1, std::int32_t d2, std::int32_t d3, std::int32_t d4, std::int32_t d5, std::int32_t d6,
            std::int32_t d7, std::span<const float> arr1, std::span<float> arr2, std::string& errmes) {
  CallName cn(kHveqr7);
  const Dims7 d{d1, d2, d3, d4, d5, d6, d7};
  Dims7 s;
  s.fill(1);
  // Starts of 1 in every dimension, with the full sizes given twice, make the general section copy
  // cover the whole array.
  hveqar(d, arr1, arr2, s, d, errmes);
}

void mg1datcv(std::string_view caller, std::string_view csvctp, std::int32_t csvcno, std::int64_t diminrealarray,
              std::span<const float> inrealarray, std::int64_t inrealarraystartpos, std::int64_t /*diminintarray*/,
              std::span<const std::int32_t> /*inintarray*/, std::int64_t /*inintarraystartpos*/,
              std::string& errmes) {
  if (caller != "mg") stop(errmes, "E-Unexpected CALLER: " + std::string(caller));
  if (csvctp == "cs") stop(errmes, "E-Do not expect Coeff here");
  if (csvctp != "vc") stop(errmes, "E-Unexpected CSVCTP:" + std::string(csvctp));
  const Mqmgcom1& m = mqmgcom1();
  // The number indexes the variable tables below.
  if (csvcno < 1 || csvcno > m.numvc) stop(errmes, "E - vcno out of range");
  Tpcscpointers cp;
  Tpcsvcrpointers rp;
  Tpcsvcdpointers dp;
  Tpcsvcipointers ip;
  mgvtp(csvcno, cp, rp, dp, ip, errmes);
  const std::int32_t nind = m.vcnind[static_cast<std::size_t>(csvcno - 1)];
  if (mgbas1().usedoublev) stop(errmes, "E-Expect UseDoubleV to be false here");
  if (nind > 7) stop(errmes, "E-Not implemented NIND>7 here");

  // A variable without indices uses the same slot as one with a single index. The rank check above
  // must come first, as it also bounds the arrays of seven below.
  ArrayView<float>& v = rp.prvalues[static_cast<std::size_t>(std::max(nind, 1) - 1)];
  std::array<std::int64_t, 7> ext;
  ext.fill(1);
  std::int64_t size = 1;
  for (std::int32_t k = 0; k < nind; ++k) {
    const auto u = static_cast<std::size_t>(k);
    // Bounds 0 to 2 give 3, and 0 to -1 give 0, which makes the whole size 0. Unused dimensions
    // stay 1.
    ext[u] = std::max<std::int64_t>(v.upper[u] - v.lower[u] + 1, 0);
    size *= ext[u];
  }
  // The start lies in the array and the run ends within its capacity and
  // within the values handed in.
  const auto held = static_cast<std::int64_t>(inrealarray.size());
  // Start 2 with 6 values ends at 7 and fits a capacity of 8; start 6 with 4 values ends at 9 and
  // stops. An empty variable with start 1 passes even at capacity 0.
  if (inrealarraystartpos + size - 1 > diminrealarray || (size > 0 && (inrealarraystartpos < 1 ||
                                                                       inrealarraystartpos + size - 1 > held)))
    stop(errmes, "E-Not enough values in InRealArray");
  if (size < 1) return;

  const auto n = static_cast<std::size_t>(size);
  const std::span<const float> from = inrealarray.subspan(static_cast<std::size_t>(inrealarraystartpos - 1), n);
  Dims7 d;
  for (std::size_t k = 0; k < 7; ++k) d[k] = static_cast<std::int32_t>(ext[k]);
  if (contiguous(v, ext)) {
    hveqr7(d[0], d[1], d[2], d[3], d[4], d[5], d[6], from, std::span<float>(v.data, n), errmes);
    return;
  }
  // The gaps between the view's elements belong to other data, so the run is made dense first and
  // then only the view's own elements are written.
  std::vector<float> dense(n);
  hveqr7(d[0], d[1], d[2], d[3], d[4], d[5], d[6], from, dense, errmes);
  scatter(dense, v, ext);
}

}  // namespace hv
