// The algorithms of the numeric readers (included by read_numeric.h).
#pragma once

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "core/stop.h"
#include "har/format.h"
#include "har/record_in.h"
#include "har/sparsity.h"

namespace hv::har {

// Walks the section element by element, in runs where the indexer has
// them; f(position) returns false to end the walk early.
template <class Mem, class F>
void walk_elements(indexer& d, const array_view<Mem>& array, std::string_view caller, F&& f) {
  const std::int32_t c = d.nmemcontdim;
  const std::int64_t n = c > 0 ? d.nmemcontel : 1;
  while (!d.at_end) {
    const std::int64_t first = d.offset;
    if (!array.covers(first, n)) walk_outside_array(caller);
    for (std::int64_t k = 0; k < n; ++k) {
      if (!f(first + k)) return;
    }
    indexer_step(d, c + 1);
  }
}

// As walk_elements, a run at a time: f(first, n) for the n positions from
// first; false ends the walk.
template <class Mem, class F>
void walk_runs(indexer& d, const array_view<Mem>& array, std::string_view caller, F&& f) {
  const std::int32_t c = d.nmemcontdim;
  const std::int64_t n = c > 0 ? d.nmemcontel : 1;
  while (!d.at_end) {
    const std::int64_t first = d.offset;
    if (!array.covers(first, n)) walk_outside_array(caller);
    if (!f(first, n)) return;
    indexer_step(d, c + 1);
  }
}

// Stores m values of the record, converted, at positions first.. of the
// array.
template <class File, class Mem, class Convert>
void store_values(const array_view<Mem>& array, std::int64_t first, const char* vals, std::int64_t m,
                  Convert& convert) {
  constexpr std::int64_t w = sizeof(File);
  if (array.stride == 1) {
    Mem* out = array.at(first);
    if constexpr (std::is_same_v<File, Mem> && std::endian::native == std::endian::little) {
      // The record's bytes are the values as they stand in memory.
      std::memcpy(out, vals, static_cast<std::size_t>(m * w));
      for (std::int64_t j = 0; j < m; ++j) out[j] = convert(out[j]);
      return;
    }
    for (std::int64_t j = 0; j < m; ++j) {
      File v;
      load_value(vals + w * j, v);
      out[j] = convert(v);
    }
    return;
  }
  for (std::int64_t j = 0; j < m; ++j) {
    File v;
    load_value(vals + w * j, v);
    array(first + j) = convert(v);
  }
}

[[noreturn]] inline void final_count_stop(std::string_view routine) {
  error_stop(routine, "Nrec /= 0 at end of write", prog_err_id);
  std::abort();
}

template <class File, class Mem, class Convert>
void read_v3_numeric(std::int32_t unitnr, array_view<Mem> array, indexer* index, bool issparse,
                     const V3ReaderSpec& spec, Convert convert) {
  constexpr std::int64_t w = sizeof(File);
  if (index == nullptr) return;
  const std::int64_t size = indexer_section_size(*index);
  if (size == 0) {
    indexer_restart(index);
    return;
  }
  const bool runs = index->nmemcontdim > 0;
  RecordIn r;
  if (!issparse) {
    const std::int32_t line = spec.full_lines[runs ? 1 : 0];
    std::int64_t n = 0, i = 0, nrec = 0, done = 0;
    const char* vals = nullptr;
    bool ended = false;
    walk_runs(*index, array, spec.full_name, [&](std::int64_t first, std::int64_t len) {
      for (std::int64_t k = 0; k < len;) {
        if (i == n) {
          // Values that go as they stand into the run are read straight there.
          char* direct = nullptr;
          if constexpr (std::is_same_v<File, Mem> && std::endian::native == std::endian::little) {
            if (array.stride == 1) direct = reinterpret_cast<char*>(array.at(first + k));
          }
          r.read_values(unitnr, spec.full_name, line, 8, 32 + kFullReadBuffer * w, 32, direct, (len - k) * w);
          nrec = r.i64();
          n = r.i64();
          r.i64();  // first ordinal: values are placed in record order
          if (n < 0 || n > kFullReadBuffer) r.corrupt("value count beyond the reader's buffer");
          r.expect_length(32 + n * w, "value count does not fit the record");
          vals = r.in_place() ? nullptr : r.bytes(n * w);
          if (n == 0) {
            ended = true;
            return false;
          }
          i = 0;
        }
        const std::int64_t m = std::min(len - k, n - i);
        if (vals == nullptr) {
          Mem* out = array.at(first + k);
          for (std::int64_t j = 0; j < m; ++j) out[j] = convert(out[j]);
        } else {
          store_values<File>(array, first + k, vals + w * i, m, convert);
        }
        i += m;
        k += m;
        done += m;
      }
      return true;
    });
    indexer_restart(index);
    if (nrec != 1) final_count_stop(spec.final_name);
    if (ended && done < size) r.corrupt("fewer values than the header's size");
    return;
  }
  const std::int32_t line = spec.sparse_lines[runs ? 1 : 0];
  std::int64_t n = 0, e = 0, nrec = 0, c = 0, prevpos = 0;
  bool due = true, first_record = true;
  const char* posp = nullptr;
  const char* vals = nullptr;
  walk_elements(*index, array, spec.sparse_name, [&](std::int64_t p) {
    ++c;
    if (due) {
      r.read(unitnr, spec.sparse_name, line, line, 8, 32 + kSparseReadBuffer * (8 + w));
      const std::int64_t left = r.i64();
      n = r.i64();
      r.i64();  // first ordinal
      if (n < 0 || n > kSparseReadBuffer) r.corrupt("entry count beyond the reader's buffer");
      r.expect_length(32 + n * (8 + w), "entry count does not fit the record");
      if (!first_record && left != nrec - 1) r.corrupt("records-left count out of sequence");
      if (n == 0 && left != 1) r.corrupt("empty sparse record before the last");
      posp = r.bytes(8 * n);
      vals = r.bytes(w * n);
      for (std::int64_t k = 0; k < n; ++k) {
        const std::int64_t q = get_i64(posp + 8 * k);
        if (q <= prevpos) r.corrupt("sparse positions not ascending");
        if (q > size) r.corrupt("sparse position beyond the section");
        prevpos = q;
      }
      nrec = left;
      first_record = false;
      e = 0;
      due = false;
    }
    if (e < n && get_i64(posp + 8 * e) == c) {
      File v;
      load_value(vals + w * e, v);
      array(p) = convert(v);
      if (++e == n && nrec != 1) due = true;
    } else {
      array(p) = Mem(0);
    }
    return true;
  });
  indexer_restart(index);
  if (due) r.corrupt("sparse entries beyond the section");
}

template <class Mem, class Convert>
void read_v1_real(std::int32_t unitnr, array_view<Mem> array, indexer* index, bool issparse, const V1ReaderSpec& spec,
                  Convert convert) {
  if (index == nullptr) return;
  const std::int64_t size = indexer_section_size(*index);
  if (size == 0) {
    indexer_restart(index);
    return;
  }
  const bool runs = index->nmemcontdim > 0;
  RecordIn r;
  if (!issparse) {
    // Each record is read from where the one before it ended (no position
    // asked of the unit), and the values of a slice that fits the run go
    // straight into the array.
    r.read_values(unitnr, spec.full_name, spec.full_lines[0], 4, 12 + 4 * 7, 12 + 4 * 7, nullptr, 0);
    std::int32_t nrec = r.i32();
    const std::int32_t ndim = r.i32();
    if (ndim < 0 || ndim > 7) r.corrupt("dimension count beyond 7");
    r.expect_length(12 + 4 * static_cast<std::int64_t>(ndim), "dimension count does not fit the record");
    // An empty dimension makes the array empty; the extents are not
    // multiplied, so that no product of damaged extents can wrap.
    bool empty = false;
    for (std::int32_t k = 0; k < ndim; ++k) empty = (r.i32() == 0) || empty;
    if (empty) {
      indexer_restart(index);
      return;
    }
    const std::int32_t pline = spec.full_lines[runs ? 3 : 1];
    const std::int32_t vline = spec.full_lines[runs ? 4 : 2];
    std::int64_t n = 0, i = 0, done = 0;
    const char* vals = nullptr;
    bool ended = false;
    walk_runs(*index, array, spec.full_name, [&](std::int64_t first, std::int64_t len) {
      for (std::int64_t k = 0; k < len;) {
        if (i == n) {
          r.read_values(unitnr, spec.full_name, pline, 4, 64, 64, nullptr, 0);
          r.expect_length(64, "position record of the wrong length");
          r.i32();  // records left
          n = 1;
          for (std::int32_t d = 0; d < 7; ++d) {
            const std::int64_t st = r.i32();
            const std::int64_t en = r.i32();
            if (d < ndim) {
              if (en - st + 1 < 0) r.corrupt("slice ends before it starts");
              n *= en - st + 1;
              if (n > kFullReadBuffer) r.corrupt("slice larger than the reader's buffer");
            }
          }
          if (ndim < 1) n = 1;
          char* direct = nullptr;
          if constexpr (std::is_same_v<float, Mem> && std::endian::native == std::endian::little) {
            if (array.stride == 1) direct = reinterpret_cast<char*>(array.at(first + k));
          }
          r.read_values(unitnr, spec.full_name, vline, 4, 8 + 4 * kFullReadBuffer, 8, direct, (len - k) * 4);
          nrec = r.i32();
          r.expect_length(8 + 4 * n, "value count does not fit the record");
          vals = r.in_place() ? nullptr : r.bytes(4 * n);
          if (n == 0) {
            ended = true;
            return false;
          }
          i = 0;
        }
        const std::int64_t m = std::min(len - k, n - i);
        if (vals == nullptr) {
          Mem* out = array.at(first + k);
          for (std::int64_t j = 0; j < m; ++j) out[j] = convert(out[j]);
        } else {
          store_values<float>(array, first + k, vals + 4 * i, m, convert);
        }
        i += m;
        k += m;
        done += m;
      }
      return true;
    });
    indexer_restart(index);
    if (nrec != 1) final_count_stop(spec.final_name);
    if (ended && done < size) r.corrupt("fewer values than the header's size");
    return;
  }
  r.read(unitnr, spec.sparse_name, spec.sparse_lines[0], spec.sparse_lines[0], 4, 96);
  r.expect_length(96, "sparse opening record of the wrong length");
  const std::int32_t nnz = r.i32();
  if (nnz < 0 || nnz > size) r.corrupt("non-zero count beyond the section");
  const std::int64_t cap = nnz <= 0 ? 1 : std::min<std::int64_t>(nnz, kSparseReadBuffer);
  const std::int32_t line = spec.sparse_lines[runs ? 2 : 1];
  std::int64_t k = 0, e = 0, stored = 0, c = 0, prevpos = 0, nrec = 0;
  bool due = true, first_record = true;
  const char* posp = nullptr;
  const char* vals = nullptr;
  walk_elements(*index, array, spec.sparse_name, [&](std::int64_t p) {
    ++c;
    if (due) {
      r.read(unitnr, spec.sparse_name, line, line, 4, 16 + 8 * cap);
      const std::int32_t left = r.i32();
      r.i32();  // the non-zero count again
      k = r.i32();
      if (k < 0 || k > cap) r.corrupt("entry count beyond the reader's buffer");
      r.expect_length(16 + 8 * k, "entry count does not fit the record");
      if (!first_record && left != nrec - 1) r.corrupt("records-left count out of sequence");
      if (k == 0 && stored < nnz) r.corrupt("empty sparse record before the last");
      posp = r.bytes(4 * k);
      vals = r.bytes(4 * k);
      for (std::int64_t j = 0; j < k; ++j) {
        const std::int64_t q = get_i32(posp + 4 * j);
        if (q <= prevpos) r.corrupt("sparse positions not ascending");
        if (q > size) r.corrupt("sparse position beyond the section");
        prevpos = q;
      }
      nrec = left;
      first_record = false;
      e = 0;
      due = false;
    }
    if (e < k && get_i32(posp + 4 * e) == c) {
      array(p) = convert(get_f32(vals + 4 * e));
      ++stored;
      if (++e == k && stored != nnz) due = true;
    } else {
      array(p) = Mem(0);
    }
    return true;
  });
  indexer_restart(index);
  if (stored != nnz) r.corrupt("sparse entries beyond the section");
}

}  // namespace hv::har
