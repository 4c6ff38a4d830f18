// The algorithms of the numeric readers (included by read_numeric.h).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#include "core/stop.h"
#include "har/format.h"
#include "har/record_checks.h"
#include "har/record_in.h"
#include "har/sparsity.h"
#include "sys/fileio.h"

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

// Read-ahead of consecutive records: the bytes of several records taken in
// one transfer, their values straight to the caller's array and their
// fixed parts to a small buffer, when the records are likely laid out as
// the one read before them. A record is taken only when it arrived whole
// and passes every check its plain read makes; from the first one that
// does not, the records are read one by one again (and report as such).
class ReadAhead {
 public:
  // The most bytes of one stretch.
  static constexpr std::int64_t kStretchBytes = std::int64_t{8} << 20;
  static constexpr std::int64_t kMaxRecords = 256;

  explicit ReadAhead(std::int32_t unit) : unit_(unit), usable_(fio::plain_reads(unit)) {}
  bool usable() const { return usable_; }

  // Reads records of `fixed` bytes of fixed parts (leading marker included)
  // and vbytes[j] bytes of values, from 1-based position `pos`: the values
  // go to dest one record after another. Returns the records that arrived
  // whole; fixed(j) and tail(j) are then their fixed parts and closing
  // markers.
  std::int64_t read(std::int64_t pos, std::size_t fixed, const std::vector<std::int64_t>& vbytes, char* dest) {
    const auto count = static_cast<std::int64_t>(vbytes.size());
    fixed_ = fixed;
    const std::size_t slot = fixed + 4;
    heads_.resize(slot * static_cast<std::size_t>(count + 1));
    pieces_.clear();
    pieces_.push_back({heads_.data() + 4, fixed});
    for (std::int64_t j = 0; j < count; ++j) {
      pieces_.push_back({dest, static_cast<std::size_t>(vbytes[static_cast<std::size_t>(j)])});
      dest += vbytes[static_cast<std::size_t>(j)];
      pieces_.push_back({heads_.data() + slot * static_cast<std::size_t>(j + 1), j + 1 < count ? slot : 4});
    }
    std::size_t got = 0;
    if (fio::read_pieces_at(unit_, pieces_, pos - 1, got) != 0) return 0;
    auto left = static_cast<std::int64_t>(got);
    std::int64_t whole = 0;
    for (; whole < count; ++whole) {
      left -= static_cast<std::int64_t>(fixed) + vbytes[static_cast<std::size_t>(whole)] + 4;
      if (left < 0) break;
    }
    return whole;
  }
  const char* fixed(std::int64_t j) const { return heads_.data() + slot_at(j) + 4; }
  std::int32_t tail(std::int64_t j) const { return get_i32(heads_.data() + slot_at(j + 1)); }

 private:
  std::int32_t unit_;
  bool usable_;
  std::size_t fixed_ = 0;
  std::vector<char> heads_;
  std::vector<fio::ReadPiece> pieces_;

  std::size_t slot_at(std::int64_t j) const { return (fixed_ + 4) * static_cast<std::size_t>(j); }
};

inline bool all_blank(const char* p, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) {
    if (p[k] != ' ') return false;
  }
  return true;
}

// The bounds of a slice of a version-1 full block, per dimension.
struct SliceBounds {
  std::array<std::int64_t, 7> st{}, en{};
};

// The split dimension of a slice: the first not taken whole (-1: none).
inline std::int32_t split_dimension(const SliceBounds& b, const std::array<std::int64_t, 7>& extent,
                                    std::int32_t ndim) {
  for (std::int32_t d = 0; d < ndim; ++d) {
    const auto u = static_cast<std::size_t>(d);
    if (b.st[u] != 1 || b.en[u] != extent[u]) return d;
  }
  return -1;
}

inline std::int64_t split_length(const SliceBounds& b, const std::array<std::int64_t, 7>& extent, std::int32_t ndim) {
  const std::int32_t d = split_dimension(b, extent, ndim);
  return d < 0 ? 0 : b.en[static_cast<std::size_t>(d)] - b.st[static_cast<std::size_t>(d)] + 1;
}

// Steps `b` to the slice a writer cuts after it and returns its count of
// values; 0 when none can be foreseen. `chunk`: the split dimension's
// stretch of a whole slice.
inline std::int64_t next_slice(SliceBounds& b, const std::array<std::int64_t, 7>& extent, std::int32_t ndim,
                               std::int64_t chunk) {
  const std::int32_t sd = split_dimension(b, extent, ndim);
  if (sd < 0 || chunk < 1) return 0;
  for (std::int32_t d = sd + 1; d < ndim; ++d) {
    const auto u = static_cast<std::size_t>(d);
    if (b.st[u] != b.en[u] || b.st[u] < 1 || b.en[u] > extent[u]) return 0;
  }
  const auto s = static_cast<std::size_t>(sd);
  if (b.st[s] < 1 || b.en[s] < b.st[s] || b.en[s] > extent[s]) return 0;
  if (b.en[s] < extent[s]) {
    b.st[s] = b.en[s] + 1;
  } else {
    b.st[s] = 1;
    std::int32_t d = sd + 1;
    for (; d < ndim; ++d) {
      const auto u = static_cast<std::size_t>(d);
      if (b.st[u] < extent[u]) {
        b.st[u] = b.en[u] = b.st[u] + 1;
        break;
      }
      b.st[u] = b.en[u] = 1;
    }
    if (d == ndim) return 0;
  }
  b.en[s] = std::min(b.st[s] + chunk - 1, extent[s]);
  std::int64_t m = b.en[s] - b.st[s] + 1;
  for (std::int32_t d = 0; d < sd && m <= kFullReadBuffer; ++d) {
    const std::int64_t e = extent[static_cast<std::size_t>(d)];
    if (e < 1) return 0;
    m *= e;
  }
  return m;
}

// A full block that did not end on its last record: the file holds more
// records than the header's size needs.
[[noreturn]] inline void final_count_stop(std::string_view routine) {
  report_damaged(routine, "Nrec /= 0 at end of write");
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
    ReadAhead ahead(unitnr);
    bool ahead_ok = true;  // false: the record after a short stretch is read alone
    std::vector<std::int64_t> sizes;
    walk_runs(*index, array, spec.full_name, [&](std::int64_t first, std::int64_t len) {
      for (std::int64_t k = 0; k < len;) {
        if (i == n) {
          // Values that go as they stand into the run are read straight there.
          char* direct = nullptr;
          if constexpr (std::is_same_v<File, Mem> && std::endian::native == std::endian::little) {
            if (array.stride == 1) direct = reinterpret_cast<char*>(array.at(first + k));
          }
          // Whole records of as many values as the last one, while the run
          // and the records-left count take them, in one stretch.
          const std::int64_t at = r.next_position();
          if (direct != nullptr && ahead_ok && ahead.usable() && n > 0 && vals == nullptr && at > 0) {
            const std::int64_t rec_bytes = 40 + n * w;
            std::int64_t count = std::min({(len - k) / n, std::max<std::int64_t>(nrec, 1) - 1, ReadAhead::kMaxRecords,
                                           std::max<std::int64_t>(1, ReadAhead::kStretchBytes / rec_bytes)});
            count = std::min(count, (r.file_size() - at + 1) / rec_bytes);
            if (count >= 2) {
              sizes.assign(static_cast<std::size_t>(count), n * w);
              const std::int64_t arrived = ahead.read(at, 36, sizes, direct);
              std::int64_t taken = 0;
              for (; taken < arrived; ++taken) {
                const char* h = ahead.fixed(taken);
                if (get_i32(h) != 32 + n * w || ahead.tail(taken) != 32 + n * w || !all_blank(h + 4, 8) ||
                    get_i64(h + 20) != n) {
                  break;
                }
                nrec = get_i64(h + 12);
              }
              if (taken > 0) {
                Mem* out = array.at(first + k);
                for (std::int64_t j = 0; j < taken * n; ++j) out[j] = convert(out[j]);
                k += taken * n;
                done += taken * n;
                const std::int64_t after = at + taken * rec_bytes;
                seek(unitnr, after);
                r.resume_at(after);
                ahead_ok = taken == count;
                continue;
              }
              ahead_ok = false;
            }
          } else {
            ahead_ok = true;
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
    std::array<std::int64_t, 7> extent{1, 1, 1, 1, 1, 1, 1};
    for (std::int32_t k = 0; k < ndim; ++k) {
      extent[static_cast<std::size_t>(k)] = r.i32();
      empty = (extent[static_cast<std::size_t>(k)] == 0) || empty;
    }
    if (empty) {
      indexer_restart(index);
      return;
    }
    const std::int32_t pline = spec.full_lines[runs ? 3 : 1];
    const std::int32_t vline = spec.full_lines[runs ? 4 : 2];
    std::int64_t n = 0, i = 0, done = 0;
    const char* vals = nullptr;
    bool ended = false;
    // Read-ahead: the slices that follow the last one read are foreseen
    // from its bounds, as the writer cuts them (the same count of the lower
    // dimensions' rows each time, the last one of a row of the split
    // dimension shorter), and read in one stretch with their values
    // straight into the run.
    ReadAhead ahead(unitnr);
    bool ahead_ok = true;
    SliceBounds last;
    bool have_last = false;
    std::int64_t chunk = 0;  // longest stretch of the split dimension seen
    std::vector<std::int64_t> sizes;
    walk_runs(*index, array, spec.full_name, [&](std::int64_t first, std::int64_t len) {
      for (std::int64_t k = 0; k < len;) {
        if (i == n) {
          char* direct = nullptr;
          if constexpr (std::is_same_v<float, Mem> && std::endian::native == std::endian::little) {
            if (array.stride == 1) direct = reinterpret_cast<char*>(array.at(first + k));
          }
          const std::int64_t at = r.next_position();
          if (direct != nullptr && ahead_ok && ahead.usable() && have_last && vals == nullptr && n > 0 && at > 0 &&
              ndim >= 1) {
            sizes.clear();
            std::int64_t room = len - k, bytes = 0;
            const std::int64_t file_left = r.file_size() - at + 1;
            const std::int64_t most =
                std::min<std::int64_t>((std::max<std::int64_t>(nrec, 1) - 1) / 2, ReadAhead::kMaxRecords);
            SliceBounds b = last;
            std::int64_t c = chunk;
            while (static_cast<std::int64_t>(sizes.size()) < most) {
              const std::int64_t m = next_slice(b, extent, ndim, c);
              if (m <= 0 || m > kFullReadBuffer || m > room || bytes + 88 + 4 * m > file_left ||
                  bytes + 88 + 4 * m > ReadAhead::kStretchBytes) {
                break;
              }
              sizes.push_back(4 * m);
              room -= m;
              bytes += 88 + 4 * m;
            }
            if (sizes.size() >= 2) {
              const std::int64_t arrived = ahead.read(at, 84, sizes, direct);
              std::int64_t taken = 0, values = 0;
              for (; taken < arrived; ++taken) {
                const char* h = ahead.fixed(taken);
                const std::int64_t m = sizes[static_cast<std::size_t>(taken)] / 4;
                if (get_i32(h) != 64 || get_i32(h + 68) != 64 || !all_blank(h + 4, 4) ||
                    get_i32(h + 72) != 8 + 4 * m || ahead.tail(taken) != 8 + 4 * m || !all_blank(h + 76, 4)) {
                  break;
                }
                SliceBounds got;
                std::int64_t cnt = 1;
                bool fits = true;
                for (std::int32_t d = 0; d < 7; ++d) {
                  got.st[static_cast<std::size_t>(d)] = get_i32(h + 12 + 8 * d);
                  got.en[static_cast<std::size_t>(d)] = get_i32(h + 16 + 8 * d);
                  if (d < ndim) {
                    const auto u = static_cast<std::size_t>(d);
                    const std::int64_t e = got.en[u] - got.st[u] + 1;
                    if (e < 0) fits = false;
                    cnt *= e;
                    if (cnt > kFullReadBuffer) fits = false;
                  }
                  if (!fits) break;
                }
                if (!fits || cnt != m) break;
                nrec = get_i32(h + 80);
                last = got;
                values += m;
              }
              if (taken > 0) {
                chunk = std::max(chunk, split_length(last, extent, ndim));
                Mem* out = array.at(first + k);
                for (std::int64_t j = 0; j < values; ++j) out[j] = convert(out[j]);
                k += values;
                done += values;
                n = sizes[static_cast<std::size_t>(taken - 1)] / 4;
                i = n;
                std::int64_t after = at;
                for (std::int64_t j = 0; j < taken; ++j) after += 88 + sizes[static_cast<std::size_t>(j)];
                seek(unitnr, after);
                r.resume_at(after);
                ahead_ok = taken == static_cast<std::int64_t>(sizes.size());
                continue;
              }
              ahead_ok = false;
            }
          } else {
            ahead_ok = true;
          }
          r.read_values(unitnr, spec.full_name, pline, 4, 64, 64, nullptr, 0);
          r.expect_length(64, "position record of the wrong length");
          r.i32();  // records left
          n = 1;
          SliceBounds b;
          for (std::int32_t d = 0; d < 7; ++d) {
            const std::int64_t st = r.i32();
            const std::int64_t en = r.i32();
            b.st[static_cast<std::size_t>(d)] = st;
            b.en[static_cast<std::size_t>(d)] = en;
            if (d < ndim) {
              if (en - st + 1 < 0) r.corrupt("slice ends before it starts");
              n *= en - st + 1;
              if (n > kFullReadBuffer) r.corrupt("slice larger than the reader's buffer");
            }
          }
          if (ndim < 1) n = 1;
          last = b;
          have_last = true;
          chunk = std::max(chunk, split_length(last, extent, ndim));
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
