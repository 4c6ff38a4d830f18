// The coefficient arrays of trevo12 and the routines that hand them out,
// allocate, fill and free them.
#include "run/trevo12_module.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>
#include <type_traits>

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/alloc_limit.h"
#include "model/array_sizes.h"
#include "model/coef_alloc.h"
#include "model/coef_tables.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "run/trevo12_numbers.h"

namespace hv::trevo12 {

// Keeps the coefficient arrays in one static record, built on first use, and reaches them by
// coefficient number. Once the routines are in the callback table, `ssal1c` allocates and fills an
// array, `ssctp` points a view at its storage and `ssda1c` releases it. A view holds a raw address
// and copied extents, so it has to be taken after the allocation and again after any release and
// new allocation.
Trevo12C1& trevo12_c1() {
  static Trevo12C1 r;
  return r;
}

namespace {

// Status of a failed allocation of a coefficient's array.
constexpr std::int32_t kAllocStatus = 5014;

// The abort keeps the promise not to return even if `error_stop` came back, so `allocate` never
// goes on after a failure.
[[noreturn]] void alloc_stop(const std::string& errmes) {
  error_stop("SSAL1C", errmes, alloc_err_id, kAllocStatus);
  std::abort();
}

// Points `view` at the array with its extents and strides (in elements).
template <class T, std::size_t Rank>
void point(ArrayView<T>& view, CoefArray<T, Rank>& a) {
  view.rank = static_cast<std::int32_t>(Rank);
  // The first index varies fastest: extents 3, 4, 2 give strides 1, 3, 12.
  std::int64_t stride = 1;
  for (std::size_t d = 0; d < Rank; ++d) {
    view.lower[d] = 1;
    view.upper[d] = a.extent[d];
    view.stride[d] = stride;
    stride *= a.extent[d];
  }
  // An empty array keeps a valid address; its extents say it has no element.
  if (!a.values.empty()) view.data = a.values.data();
}

// Allocates `a` with the extents of `sets`, sizes of 0 or less giving an
// empty extent; the byte count is formed in 8-byte arithmetic.
template <class T, std::size_t Rank>
void allocate(CoefArray<T, Rank>& a, const std::array<std::int32_t, Rank>& sets, std::span<const std::int32_t> ssz,
              const std::string& errmes) {
  // An array must be released before it is allocated again; otherwise views could be left pointing
  // at replaced storage.
  if (a.allocated) alloc_stop(errmes);
  std::array<std::int64_t, Rank> extent{};
  std::int64_t count = 1;
  constexpr std::int64_t kMaxCount = std::numeric_limits<std::int64_t>::max() / static_cast<std::int64_t>(sizeof(T));
  for (std::size_t d = 0; d < Rank; ++d) {
    // Set numbers count from 1. A number of 0 wraps to a huge index and, like one past the end of
    // `ssz`, gives an empty extent.
    const auto s = static_cast<std::size_t>(sets[d] - 1);
    extent[d] = s < ssz.size() ? std::max<std::int64_t>(ssz[s], 0) : 0;
    // Dividing the limit tests the product before it is formed, so it cannot overflow. A zero
    // extent skips the division and makes the count 0 for good.
    if (extent[d] != 0 && count > kMaxCount / extent[d]) alloc_stop(errmes);
    count *= extent[d];
  }
  // A count the memory could never hold is refused before it is asked for.
  if (!request_fits(static_cast<std::uint64_t>(count), sizeof(T))) alloc_stop(errmes);
  try {
    a.values.assign(static_cast<std::size_t>(count), T{});
  } catch (const std::bad_alloc&) {
    alloc_stop(errmes);
  } catch (const std::length_error&) {
    alloc_stop(errmes);
  }
  // Extents and flag are set only once the storage exists.
  a.extent = extent;
  a.allocated = true;
}

// Every element set to the Command file's initial value, truncated for an
// integer array (within the range of 4-byte integers).
template <class T, std::size_t Rank>
void fill(CoefArray<T, Rank>& a) {
  const float v = mgincf().incfrl;
  T x{};
  if constexpr (std::is_integral_v<T>) {
    // Converting a NaN or an out-of-range value to an integer is undefined, hence the 0 and the
    // clamp. For 4-byte integers 2.9 gives 2, -2.9 gives -2 and 1e12 gives 2147483647.
    const double t = std::isnan(v) ? 0.0 : std::trunc(static_cast<double>(v));
    x = static_cast<T>(std::clamp(t, static_cast<double>(std::numeric_limits<T>::min()),
                                  static_cast<double>(std::numeric_limits<T>::max())));
  } else {
    x = static_cast<T>(v);
  }
  std::fill(a.values.begin(), a.values.end(), x);
}

// The two flags are independent: `doinit` alone refills an existing array. Without `incflg` a new
// array keeps the zeros from `allocate`.
template <class T, std::size_t Rank>
void al1c(CoefArray<T, Rank>& a, const std::array<std::int32_t, Rank>& sets, bool doalloc, bool doinit,
          std::span<const std::int32_t> ssz, const std::string& errmes) {
  if (doalloc) allocate(a, sets, ssz, errmes);
  if (doinit && mgincf().incflg) fill(a);
}

// Assigning a fresh object resets storage, extents and flag together, so they cannot disagree.
template <class T, std::size_t Rank>
void release(CoefArray<T, Rank>& a) {
  a = CoefArray<T, Rank>();
}

// Callers narrow `csno` to the four mappings first, as any other number would yield `c00004`.
CoefArray<std::int32_t, 1>& mapping(std::int32_t csno) {
  Trevo12C1& r = trevo12_c1();
  switch (csno) {
    case kSi2Src: return r.c00001;
    case kSi2Ind: return r.c00002;
    case kCd2Com: return r.c00003;
    default: return r.c00004;
  }
}

}  // namespace

// The slot is fixed per coefficient, so the reader must look in the same one. An unknown number
// stops the run here, whereas `ssal1c` ignores it.
void ssctp(std::int32_t csno, Tpcsvcrpointers& cvrp, Tpcsvcdpointers& cvdp, Tpcsvcipointers& cvip,
           std::string& errmes) {
  (void)cvdp;
  Trevo12C1& r = trevo12_c1();
  switch (csno) {
    case kSi2Src:
    case kSi2Ind:
    case kCd2Com:
    case kCd2Dst:
      point(cvip.pivalues[0], mapping(csno));
      return;
    case kFlow:
      point(cvrp.prvalues[1], r.c00005);
      return;
    case kIrio4d:
      point(cvrp.prvalues[3], r.c00006);
      return;
    default: {
      std::string msg = errmes;
      tf_set_message(msg, "E-Unexpected CSNO");
      error_stop("SSCTP", msg, user_err_id);
    }
  }
}

void ssutp(std::int32_t, Tpcsvcrpointers&, Tpcsvcdpointers&, std::string&) {}

void ssvtp(std::int32_t, Tpcsvcrpointers&, Tpcsvcdpointers&, std::string&) {}

void ssal1c(bool doalloc, bool doinit, std::int32_t csno, std::span<const std::int32_t> ssz, std::string& errmes) {
  CallName cn("SSAL1C");
  mgtarsz2("cs", csno, errmes);
  Trevo12C1& r = trevo12_c1();
  switch (csno) {
    case kSi2Src:
    case kSi2Ind:
    case kCd2Com:
    case kCd2Dst: {
      // The mapping numbers double as row numbers of `kMappings`, counted from 1; column 0 names
      // the set that sizes the array.
      const std::array<std::int32_t, 1> sets = {kMappings[static_cast<std::size_t>(csno - 1)][0]};
      al1c(mapping(csno), sets, doalloc, doinit, ssz, errmes);
      return;
    }
    case kFlow:
      al1c(r.c00005, kFlowSets, doalloc, doinit, ssz, errmes);
      return;
    case kIrio4d:
      al1c(r.c00006, kIrio4dSets, doalloc, doinit, ssz, errmes);
      return;
    default:
      return;
  }
}

void ssda1c(std::int32_t csno, std::string& errmes) {
  (void)errmes;
  Mqmgcom1& m = mqmgcom1();
  const auto c = static_cast<std::size_t>(csno - 1);
  // For 0 or a negative number `c` wraps around, so this test guards both the lookup and the final
  // clearing of the flag.
  const bool known = csno >= 1 && c < m.csisallocated.size();
  // The shared flag decides, not the array's own `allocated`; once cleared, a repeated call
  // releases nothing.
  if (known && m.csisallocated[c]) {
    Trevo12C1& r = trevo12_c1();
    switch (csno) {
      case kSi2Src:
      case kSi2Ind:
      case kCd2Com:
      case kCd2Dst:
        release(mapping(csno));
        break;
      case kFlow:
        release(r.c00005);
        release(r.c00005dbl);
        break;
      case kIrio4d:
        release(r.c00006);
        release(r.c00006dbl);
        break;
      default:
        break;
    }
  }
  if (known) m.csisallocated[c] = false;
}

void ssalvc(std::string&) {}

void ssdauc(std::string&) {}

// Must run before the callbacks are used; repeating it stores the same pointers.
void install_trevo12_module() {
  ModelCallbacks& cb = model_callbacks();
  cb.ssctp = ssctp;
  cb.ssal1c = ssal1c;
  cb.ssda1c = ssda1c;
  cb.utp = ssutp;
  cb.vtp = ssvtp;
  cb.ssalvc = ssalvc;
  cb.ssdauc = ssdauc;
}

void start_trevo12_module(bool wrcvl) {
  install_trevo12_module();
  coef_alloc().wrcvl = wrcvl;
}

}  // namespace hv::trevo12
