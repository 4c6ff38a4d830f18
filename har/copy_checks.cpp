// Argument checks of the typed copies and writers.
#include "har/copy_checks.h"

#include <cstdlib>
#include <limits>
#include <string_view>

#include "core/stop.h"

namespace hv {

namespace {

// Every check reports under this name, whichever copy made the call.
constexpr std::string_view kCaller = "copy_Header_r_r";

[[noreturn]] void bad_argument(std::string_view message) {
  error_stop(kCaller, message, prog_err_id);
  std::abort();
}

// The vectors must describe every dimension in use.
void need_entries(std::int32_t acdim, std::size_t have) {
  if (acdim < 0 || static_cast<std::size_t>(acdim) > have) bad_argument("Out of Range input Carray");
}

// a * b, held at the largest 8-byte integer when it would pass it.
std::int64_t mul_sat(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  if (__builtin_mul_overflow(a, b, &r)) return std::numeric_limits<std::int64_t>::max();
  return r;
}

void write_checks(std::span<const std::int64_t> stposarray, std::span<const std::int64_t> numtousearray,
                  std::span<const std::int64_t> dimarray, std::span<const std::int32_t> nssmap, std::int32_t acdim) {
  need_entries(acdim, stposarray.size());
  need_entries(acdim, numtousearray.size());
  need_entries(acdim, dimarray.size());
  need_entries(acdim, nssmap.size());
  const auto n = static_cast<std::size_t>(acdim);
  for (std::size_t d = 0; d < n; ++d) {
    if (nssmap[d] > 0 && stposarray[d] != 1) bad_argument("no mapping allowed with CStPos/=1");
  }
  // A section must start inside the array and count forward (a negative
  // count or a start before 1 would reach memory before the array).
  for (std::size_t d = 0; d < n; ++d) {
    if (stposarray[d] < 1 || numtousearray[d] < 0) bad_argument("Out of Range input Carray");
    std::int64_t last = 0;
    if (__builtin_add_overflow(stposarray[d], numtousearray[d] - 1, &last) || dimarray[d] < last) {
      bad_argument("Out of Range input Carray");
    }
  }
}

}  // namespace

std::int32_t determine_mem_cont_dim(std::int32_t acdim, std::span<const std::int64_t> numtousearray,
                                    std::span<const std::int64_t> dimarray, std::span<const std::int32_t> nssmap,
                                    std::span<const std::int64_t> stposarray) {
  std::int32_t n = 0;
  for (std::int32_t d = 0; d < acdim; ++d) {
    const auto k = static_cast<std::size_t>(d);
    if (k >= numtousearray.size() || k >= dimarray.size() || k >= nssmap.size() || k >= stposarray.size()) break;
    if (numtousearray[k] != dimarray[k] || nssmap[k] != 0 || stposarray[k] != 1) break;
    ++n;
  }
  return n;
}

void test_write_input(std::span<const std::int64_t> stposarray, std::span<const std::int64_t> numtousearray,
                      std::span<const std::int64_t> dimarray, std::span<const std::int32_t> nssmap,
                      std::int32_t acdim) {
  write_checks(stposarray, numtousearray, dimarray, nssmap, acdim);
}

void test_copy_input(std::int32_t acdim, bool copywithgaps, std::span<const std::int32_t> nssmap,
                     std::span<const std::int64_t> stposarray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimoutarray,
                     std::int64_t stposoutarray, std::int64_t sizeoutarray) {
  write_checks(stposarray, numtousearray, dimarray, nssmap, acdim);
  const auto n = static_cast<std::size_t>(acdim);
  std::int64_t total = 1;
  for (std::size_t d = 0; d < n; ++d) total = mul_sat(total, numtousearray[d]);
  std::int64_t need = total;
  if (copywithgaps) {
    need_entries(acdim, dimoutarray.size());
    for (std::size_t d = 0; d < n; ++d) {
      if (dimoutarray[d] < numtousearray[d]) bad_argument("Out of range COutarray");
    }
    for (std::size_t d = 0; d < n; ++d) {
      if (numtousearray[d] >= 2 && dimarray[d] < dimoutarray[d]) bad_argument("OutArray larger than CInArray in 'gaps'");
    }
    need = 1;
    for (std::size_t d = 0; d < n; ++d) need = mul_sat(need, dimoutarray[d]);
  }
  if (total <= 0) return;
  // The first target position must lie in the target too.
  std::int64_t last = 0;
  if (stposoutarray < 1 || __builtin_add_overflow(need, stposoutarray - 1, &last) || sizeoutarray < last) {
    bad_argument("OutArray to small for Ccopy");
  }
}

}  // namespace hv
