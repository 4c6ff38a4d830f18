// The sparsity counters of every memory type.
#include "har/sparsity.h"

#include <algorithm>
#include <cstdlib>

#include "core/stop.h"

namespace hv {

// Counts the values in an indexer's section that are non-zero, non-blank or of non-zero length,
// stopping the run if the walk would leave the array. The numeric and logical counters share one
// template and differ only in element type and test, while the two string counters walk through
// callbacks. The indexer is shared state: counting moves it, and it is restarted before the result
// is stored, ready for another walk. A null indexer gives a count of 0.
void walk_outside_array(std::string_view caller) {
  error_stop(caller, "E-Array section beyond the end of the array", prog_err_id);
  std::abort();
}

namespace {

// A block adds at most 65536 to its 32-bit counter, so the counter cannot overflow. The block size
// also sets how far a count may pass `enough`: with `enough` 10, a contiguous run of 100000
// non-zero values returns 65536.
constexpr std::int64_t kBlock = 1 << 16;

template <class T, class NonZero>
void count_runs(array_view<const T> a, indexer* index, std::int64_t& nnon_zero, std::int64_t enough, const char* name,
                NonZero nz) {
  std::int64_t count = 0;
  if (index != nullptr) {
    indexer& d = *index;
    const std::int32_t cont = d.nmemcontdim;
    // The contiguous dimensions are taken as one run of `nmemcontel` elements; without any, each
    // run is a single element. The loop then steps from dimension `cont + 1`, because the run has
    // already covered those below it.
    const std::int64_t n = cont > 0 ? d.nmemcontel : 1;
    for (; !d.at_end && count < enough; indexer_step(d, cont + 1)) {
      const std::int64_t first = d.offset;
      // The whole run is checked before its first element is read, even if the count ends partway
      // through.
      if (!a.covers(first, n)) walk_outside_array(name);
      if (a.stride == 1) {
        // Blocks counted in a 32-bit counter: a loop without branches that
        // the compiler vectorises; the count may stop between blocks.
        const T* p = a.at(first);
        for (std::int64_t k = 0; k < n && count < enough; k += kBlock) {
          const std::int64_t m = std::min(kBlock, n - k);
          std::uint32_t c = 0;
          for (std::int64_t j = 0; j < m; ++j) c += nz(p[k + j]) ? 1u : 0u;
          count += c;
        }
      } else {
        // A strided run is always counted to its end; `enough` is tested only between runs.
        for (std::int64_t k = 0; k < n; ++k) count += nz(a(first + k)) ? 1 : 0;
      }
    }
    // The restart is needed after an early stop too, which leaves the indexer in the middle of its
    // section.
    indexer_restart(index);
  }
  nnon_zero = count;
}

}  // namespace

void compute_sparsity_r(array_view<const float> array, indexer* index, std::int64_t& nnon_zero,
                        std::int64_t enough) {
  count_runs(array, index, nnon_zero, enough, "compute_sparsity_r", [](float v) { return v != 0.0f; });
}

void compute_sparsity_d(array_view<const double> array, indexer* index, std::int64_t& nnon_zero,
                        std::int64_t enough) {
  count_runs(array, index, nnon_zero, enough, "compute_sparsity_d", [](double v) { return v != 0.0; });
}

void compute_sparsity_i(array_view<const std::int32_t> array, indexer* index, std::int64_t& nnon_zero,
                        std::int64_t enough) {
  count_runs(array, index, nnon_zero, enough, "compute_sparsity_i", [](std::int32_t v) { return v != 0; });
}

void compute_sparsity_q(array_view<const std::int64_t> array, indexer* index, std::int64_t& nnon_zero,
                        std::int64_t enough) {
  count_runs(array, index, nnon_zero, enough, "compute_sparsity_q", [](std::int64_t v) { return v != 0; });
}

void compute_sparsity_l(array_view<const hv_logical> array, indexer* index, std::int64_t& nnon_zero,
                        std::int64_t enough) {
  // Any non-zero representation counts as true, not just 1.
  count_runs(array, index, nnon_zero, enough, "compute_sparsity_l", [](hv_logical v) { return v != 0; });
}

void compute_sparsity_c(array_view<const char> array, indexer* index, std::int64_t& nnon_zero) {
  std::int64_t count = 0;
  if (index != nullptr) {
    // The first dimension gives the string length. An indexer without dimensions gives 0, and then
    // no string can count.
    const std::int64_t clen = index->ndim >= 1 ? index->sub(1).dim_size : 0;
    for_each_string(*index, [&](std::int64_t first) {
      if (!array.covers(first, clen)) walk_outside_array("compute_sparsity_c");
      for (std::int64_t k = 0; k < clen; ++k) {
        // Only the space character is blank here, so a string holding just a tab or a zero byte
        // counts.
        if (array(first + k) != ' ') {
          ++count;
          // One non-blank character settles it, so each string adds at most 1 whatever its length.
          break;
        }
      }
    });
    indexer_restart(index);
  }
  nnon_zero = count;
}

void compute_sparsity_s(array_view<const str> array, indexer* index, std::int64_t& nnon_zero, std::int32_t& max_len) {
  std::int64_t count = 0;
  std::int32_t longest = 0;
  if (index != nullptr) {
    for_each_run(*index, [&](std::int64_t first, std::int64_t n) {
      if (!array.covers(first, n)) walk_outside_array("compute_sparsity_s");
      for (std::int64_t k = 0; k < n; ++k) {
        const std::int32_t len = array(first + k).length();
        // Empty strings affect neither result, so `max_len` is 0 exactly when the count is 0.
        if (len > 0) {
          ++count;
          if (len > longest) longest = len;
        }
      }
    });
    indexer_restart(index);
  }
  nnon_zero = count;
  max_len = longest;
}

}  // namespace hv
