// The algorithm of the version-3 numeric writers (included by write_v3.h).
#pragma once

#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include "core/stop.h"
#include "har/format.h"
#include "har/record_checks.h"
#include "har/sparsity.h"
#include "sys/platform_params.h"

namespace hv::har {

// The record limit in values for a key ("mmrlr", "mmrli", "mmrlch").
std::int64_t record_limit(std::string_view key);
// Stops: the writer's count and the walk disagree.
[[noreturn]] void writer_count_stop(std::string_view routine, std::string_view message);

// Full records queued for one gathered transfer: each is its head (length
// marker and the 32 bytes of counts), its values in the caller's array and
// its closing marker. `send` writes the queue; a failed write stops at the
// record it reached, with that record's line.
class DirectRecords {
 public:
  DirectRecords(std::int32_t unitnr, std::string_view routine) : unitnr_(unitnr), routine_(routine) {}
  DirectRecords(const DirectRecords&) = delete;
  DirectRecords& operator=(const DirectRecords&) = delete;
  // Room for the next record's head (36 bytes).
  char* head();
  void add(const char* head, const char* values, std::int64_t nbytes, std::int32_t line);
  void send();

 private:
  static constexpr std::size_t kRecords = 256;
  std::int32_t unitnr_;
  std::string_view routine_;
  std::size_t count_ = 0;
  std::int64_t bytes_ = 0;
  char heads_[kRecords][36];
  char tails_[kRecords][4];
  std::string_view pieces_[3 * kRecords];
  std::size_t ends_[kRecords];
  std::int32_t lines_[kRecords];
};

// The identity conversion: values stored as they are in memory.
struct same_value {
  template <class T>
  T operator()(T v) const {
    return v;
  }
};

template <class File, class Mem, class NonZero, class Convert>
void write_v3_numeric(std::int32_t unitnr, array_view<const Mem> array, indexer* index, std::int64_t nnon_zero,
                      bool issparse, const V3WriterSpec& spec, NonZero nonzero, Convert convert) {
  constexpr std::int64_t w = sizeof(File);
  const std::int64_t mmrl = record_limit(spec.limit_key);
  if (index == nullptr) return;
  const bool runs = index->nmemcontdim > 0;
  if (issparse) {
    const std::int64_t maxwrt = std::max<std::int64_t>(1, std::min<std::int64_t>(mmrl / 2 - 4, nnon_zero));
    std::int64_t nrec = std::max<std::int64_t>(1, (nnon_zero - 1) / maxwrt + 1);
    std::int64_t total = 0, counter = 0, n = 0;
    // Head (marker + 32), positions, values, trailing marker.
    std::string rec(static_cast<std::size_t>(4 + 32 + maxwrt * (8 + w) + 4), '\0');
    char* const pos0 = rec.data() + 36;
    char* const val0 = pos0 + 8 * maxwrt;
    auto flush = [&](std::int32_t line) {
      const std::int64_t len = 32 + (8 + w) * n;
      if (n < maxwrt) std::memmove(pos0 + 8 * n, val0, static_cast<std::size_t>(n * w));
      store_i32(rec.data(), static_cast<std::int32_t>(len));
      std::memset(rec.data() + 4, ' ', 8);
      store_i64(rec.data() + 12, nrec);
      store_i64(rec.data() + 20, n);
      store_i64(rec.data() + 28, total + 1);
      store_i32(rec.data() + 4 + len, static_cast<std::int32_t>(len));
      check_write(spec.sparse_name, line, write_at(unitnr, std::string_view(rec.data(), static_cast<std::size_t>(len + 8))));
      total += n;
      nrec -= 1;
      n = 0;
    };
    for_each_run(*index, [&](std::int64_t first, std::int64_t cnt) {
      if (!array.covers(first, cnt)) walk_outside_array(spec.sparse_name);
      for (std::int64_t k = 0; k < cnt; ++k) {
        ++counter;
        const Mem v = array(first + k);
        if (!nonzero(v)) continue;
        store_i64(pos0 + 8 * n, counter);
        store_value(val0 + w * n, convert(v));
        if (++n == maxwrt) flush(spec.sparse_lines[runs ? 1 : 0]);
      }
    });
    if (nnon_zero == 0 || n > 0) flush(spec.sparse_lines[2]);
    indexer_restart(index);
    if (total != nnon_zero) writer_count_stop(spec.sparse_name, "Total output /= WriteSize");
    if (nrec != 0) writer_count_stop(spec.sparse_name, "Nrec /= 0 at end of write");
    return;
  }
  std::int64_t writesize = 1;
  for (std::int32_t k = 1; k <= index->ndim; ++k) writesize *= index->sub(k).dim_size;
  const std::int64_t maxwrt = std::max<std::int64_t>(1, std::min<std::int64_t>(mmrl - 4, writesize));
  std::int64_t nrec = std::max<std::int64_t>(writesize - 1, 0) / maxwrt + 1;
  std::int64_t total = 0, n = 0;
  const std::int32_t walk_line = spec.full_lines[runs ? 1 : 0];
  // Records whose values lie whole in one run of the caller's array go out
  // from the array itself, many records to a transfer, when the file bytes
  // of a value are its memory bytes.
  constexpr bool direct = std::is_same_v<Convert, same_value> && std::is_same_v<File, Mem> &&
                          std::endian::native == std::endian::little;
  DirectRecords queue(unitnr, spec.full_name);
  std::string rec(static_cast<std::size_t>(4 + 32 + maxwrt * w + 4), '\0');
  char* const val0 = rec.data() + 36;
  auto put_head = [&](char* p, std::int64_t cnt) {
    const std::int64_t len = 32 + w * cnt;
    store_i32(p, static_cast<std::int32_t>(len));
    std::memset(p + 4, ' ', 8);
    store_i64(p + 12, nrec);
    store_i64(p + 20, cnt);
    store_i64(p + 28, total + 1);
    total += cnt;
    nrec -= 1;
  };
  auto flush = [&](std::int32_t line) {
    queue.send();
    const std::int64_t len = 32 + w * n;
    put_head(rec.data(), n);
    store_i32(rec.data() + 4 + len, static_cast<std::int32_t>(len));
    check_write(spec.full_name, line, write_at(unitnr, std::string_view(rec.data(), static_cast<std::size_t>(len + 8))));
    n = 0;
  };
  for_each_run(*index, [&](std::int64_t first, std::int64_t cnt) {
    if (!array.covers(first, cnt)) walk_outside_array(spec.full_name);
    std::int64_t k = 0;
    while (k < cnt) {
      const std::int64_t take = std::min(cnt - k, maxwrt - n);
      if constexpr (direct) {
        if (n == 0 && array.stride == 1 && take == std::min(maxwrt, writesize - total)) {
          // A whole record: the last one, when short, keeps the line of the
          // record written after the walk.
          char* head = queue.head();
          put_head(head, take);
          queue.add(head, reinterpret_cast<const char*>(array.at(first + k)), take * w,
                    take == maxwrt ? walk_line : spec.full_lines[2]);
          k += take;
          continue;
        }
      }
      char* p = val0 + w * n;
      if (array.stride == 1) {
        const Mem* src = array.at(first + k);
        for (std::int64_t j = 0; j < take; ++j, p += w) store_value(p, convert(src[j]));
      } else {
        for (std::int64_t j = 0; j < take; ++j, p += w) store_value(p, convert(array(first + k + j)));
      }
      n += take;
      k += take;
      if (n == maxwrt) flush(walk_line);
    }
  });
  queue.send();
  if (writesize == 0 || n > 0) flush(spec.full_lines[2]);
  indexer_restart(index);
  if (total != writesize) writer_count_stop(spec.full_name, "Total output /= WriteSize");
  if (nrec != 0) writer_count_stop(spec.full_name, "Nrec /= 0 at end of write");
}

}  // namespace hv::har
