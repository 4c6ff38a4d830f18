// Version-1 2R and 2I records.
#include "har/alloc_guard.h"
#include "har/v1_records.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/plain_stop.h"
#include "core/stop.h"
#include "har/format.h"
#include "har/read_numeric.h"
#include "har/record_checks.h"
#include "har/record_in.h"
#include "har/slices.h"
#include "har/sparsity.h"
#include "har/value_convert.h"
#include "har/write_v3.h"

namespace hv {

namespace {

// Values of one 2R or 2I record at most.
constexpr std::int64_t kMatrixRecordValues = 3996;

[[noreturn]] void stop(std::string_view routine, std::string_view message) {
  error_stop(routine, message, prog_err_id);
  std::abort();
}

// The writers' own count checks end the process at once ("STOP " and the
// text), around the end-of-run processing.
[[noreturn]] void count_stop(std::string_view message) { plain_stop(message); }

struct MatrixWriter {
  std::string_view routine;        // "write_header_2R" / "write_header_2I"
  std::string_view count_message;  // "BAD 2R Count" / "BAD 2I Count"
  std::int32_t line;
};

// Starts the record of one slice in `rec`: the reserved leading marker and
// the head; its values are appended after it.
void open_matrix_record(std::string& rec, std::int64_t nvalues, std::int64_t nrec, std::int64_t rows,
                        std::int64_t cols, const std::int32_t* pos4) {
  rec = har::open_frame(static_cast<std::size_t>(32 + 4 * nvalues));
  rec.append(4, ' ');
  har::put_i32(rec, static_cast<std::int32_t>(nrec));
  har::put_i32(rec, static_cast<std::int32_t>(rows));
  har::put_i32(rec, static_cast<std::int32_t>(cols));
  for (int k = 0; k < 4; ++k) har::put_i32(rec, pos4[k]);
}

// Frames the record built by open_matrix_record and its values, writes it.
void write_matrix_record(std::int32_t unitnr, const MatrixWriter& w, std::string& rec, std::int64_t& max_rec_len) {
  har::close_frame(rec);
  check_write(w.routine, w.line, har::write_at(unitnr, rec));
  max_rec_len = std::max<std::int64_t>(max_rec_len, static_cast<std::int64_t>(rec.size()) - 8);
}

// The algorithm of both writers; `append(b, first, n)` appends to b the
// 4-byte words of the n positions from `first` of the container's array
// (stopping at the first position outside it); `direct(first, n)` gives
// those words where they already stand in memory as on file, else null.
// Slices whose values stand so go out from the array itself, many records
// to a transfer.
template <class Append, class Direct>
void write_matrix(std::int32_t unitnr, header_info* hinfo, std::int64_t& max_rec_len, const MatrixWriter& w,
                  Append append, Direct direct) {
  indexer* index = hinfo != nullptr ? hinfo->in_data.index : nullptr;
  if (index == nullptr) count_stop("BAD 1I");
  std::int64_t rows = 1, cols = 1;
  if (hinfo->onfile_dim) {
    const std::vector<std::int64_t>& d = *hinfo->onfile_dim;
    if (!d.empty()) rows = d[0];
    if (d.size() >= 2) cols = d[1];
  }
  // The layout holds 4-byte counts: a matrix must have a size the fields hold.
  if (rows < 0 || cols < 0 || (rows > 0 && cols > har::kMaxInt4 / rows)) {
    stop(w.routine, "E-Matrix too large for a version-1 header");
  }
  std::string rec;
  if (rows == 0 || cols == 0) {
    const std::int32_t pos4[4] = {1, static_cast<std::int32_t>(rows), 1, static_cast<std::int32_t>(cols)};
    std::int64_t ignored = 0;
    open_matrix_record(rec, 0, 1, rows, cols, pos4);
    write_matrix_record(unitnr, w, rec, ignored);
    indexer_restart(index);
    return;
  }
  const std::int64_t total = rows * cols;
  const std::int64_t maxwrt = std::min<std::int64_t>(std::max<std::int64_t>(1, total), kMatrixRecordValues);
  std::vector<std::int32_t> st_end_pos, nwrites;
  std::int32_t nslices = 0;
  const std::int64_t num[2] = {rows, cols};
  compute_appropriate_slice(2, num, maxwrt, st_end_pos, nwrites, nslices);
  std::int64_t nrec = nslices, written = 0;
  std::size_t slice = 0;
  // Values of the current slice taken so far (the slice's record is open
  // while it is above 0).
  std::int64_t taken = 0;
  const bool empty_walk = index->at_end;
  har::DirectRecords queue(unitnr, w.routine);
  for_each_run(*index, [&](std::int64_t first, std::int64_t cnt) {
    std::int64_t k = 0;
    while (k < cnt) {
      // A value beyond the last slice: the walk and the matrix disagree.
      if (slice >= static_cast<std::size_t>(nslices)) count_stop(w.count_message);
      const std::int64_t want = nwrites[slice];
      const char* values = taken == 0 && cnt - k >= want ? direct(first + k, want) : nullptr;
      if (values != nullptr) {
        char* head = queue.head();
        const std::int32_t* pos4 = &st_end_pos[14 * slice];
        har::store_i32(head, static_cast<std::int32_t>(32 + 4 * want));
        std::memset(head + 4, ' ', 4);
        const std::int32_t fields[7] = {static_cast<std::int32_t>(nrec), static_cast<std::int32_t>(rows),
                                        static_cast<std::int32_t>(cols), pos4[0], pos4[1], pos4[2], pos4[3]};
        for (int f = 0; f < 7; ++f) har::store_i32(head + 8 + 4 * f, fields[f]);
        queue.add(head, values, 4 * want, w.line);
        max_rec_len = std::max<std::int64_t>(max_rec_len, 32 + 4 * want);
        written += want;
        nrec -= 1;
        ++slice;
        k += want;
        continue;
      }
      if (taken == 0) open_matrix_record(rec, want, nrec, rows, cols, &st_end_pos[14 * slice]);
      const std::int64_t take = std::min(cnt - k, want - taken);
      append(rec, first + k, take);
      k += take;
      taken += take;
      if (taken == want) {
        queue.send();
        write_matrix_record(unitnr, w, rec, max_rec_len);
        written += want;
        nrec -= 1;
        ++slice;
        taken = 0;
      }
    }
  });
  queue.send();
  indexer_restart(index);
  if (taken != 0) count_stop(w.count_message);
  if (empty_walk || nrec != 0 || written != total) count_stop("BAD 1I");
}

// The n values from `first` of `arr` as they stand in memory, when these
// are their 4-byte words on file (side by side, little-endian); else null.
template <class T>
const char* file_words(const array_view<T>& arr, std::int64_t first, std::int64_t n) {
  if constexpr (sizeof(T) == 4 && std::endian::native == std::endian::little) {
    if (arr.stride == 1 && n > 0 && arr.covers(first, n)) return reinterpret_cast<const char*>(arr.at(first));
  }
  return nullptr;
}

// No value stands in memory as on file.
const char* no_file_words(std::int64_t, std::int64_t) { return nullptr; }

// Appends n values from `first` of `arr` as 4-byte words: the memory bytes
// when they are the file's, `put` value by value otherwise.
template <class T, class Put>
void append_values(std::string& b, const array_view<T>& arr, std::int64_t first, std::int64_t n, const char* who,
                   Put put) {
  if (const char* p = file_words(arr, first, n)) {
    b.append(p, static_cast<std::size_t>(n) * 4);
    return;
  }
  for (std::int64_t k = 0; k < n; ++k) {
    if (!arr.covers(first + k, 1)) walk_outside_array(who);
    put(b, arr(first + k));
  }
}

}  // namespace

void write_header_2r(std::int32_t unitnr, header_info* hinfo, std::int64_t& max_rec_len) {
  har::with_alloc_guard("write_header_2R", [&] {
    max_rec_len = 0;
    constexpr MatrixWriter w{"write_header_2R", "BAD 2R Count", 480};
    if (hinfo == nullptr) count_stop("BAD 1I");
    const data_container& c = hinfo->in_data;
    const char* who = "write_header_2R";
    switch (c.thisdata) {
      case 'r':
        write_matrix(unitnr, hinfo, max_rec_len, w, [&](std::string& b, std::int64_t first, std::int64_t n) {
          append_values(b, c.r_dat, first, n, who, [](std::string& o, float v) { har::put_f32(o, v); });
        }, [&](std::int64_t first, std::int64_t n) { return file_words(c.r_dat, first, n); });
        break;
      case 'd':
        write_matrix(unitnr, hinfo, max_rec_len, w, [&](std::string& b, std::int64_t first, std::int64_t n) {
          append_values(b, c.d_dat, first, n, who,
                        [](std::string& o, double v) { har::put_f32(o, har::narrow_to_real4(v)); });
        }, no_file_words);
        break;
      case 'i':
        write_matrix(unitnr, hinfo, max_rec_len, w, [&](std::string& b, std::int64_t first, std::int64_t n) {
          // Integers become reals: never the memory bytes.
          for (std::int64_t k = 0; k < n; ++k) {
            if (!c.i_dat.covers(first + k, 1)) walk_outside_array(who);
            har::put_f32(b, static_cast<float>(c.i_dat(first + k)));
          }
        }, no_file_words);
        break;
      default:
        stop("write_data_v1", "Bad combination 'r' '" + std::string(1, c.thisdata) + "'");
    }
  });
}

void write_header_2i(std::int32_t unitnr, header_info* hinfo, std::int64_t& max_rec_len) {
  har::with_alloc_guard("write_header_2I", [&] {
    max_rec_len = 0;
    constexpr MatrixWriter w{"write_header_2I", "BAD 2I Count", 560};
    if (hinfo == nullptr) count_stop("BAD 1I");
    const data_container& c = hinfo->in_data;
    if (c.thisdata != 'i') stop("write_data_v1", "Bad combination 'i' '" + std::string(1, c.thisdata) + "'");
    write_matrix(unitnr, hinfo, max_rec_len, w, [&](std::string& b, std::int64_t first, std::int64_t n) {
      append_values(b, c.i_dat, first, n, "write_header_2I", [](std::string& o, std::int32_t v) { har::put_i32(o, v); });
    }, [&](std::int64_t first, std::int64_t n) { return file_words(c.i_dat, first, n); });
  });
}

namespace {

struct MatrixReader {
  std::string_view check_name;  // name in the record checks
  std::string_view final_name;  // name of the end check
  std::int32_t line;
};

// Reads 2R or 2I records (values of file type File) into the section.
// Stores m 4-byte words of type File at positions first.. of the array,
// as the memory type.
template <class File, class Mem = File>
void store_words(const array_view<Mem>& array, std::int64_t first, const char* bytes, std::int64_t m) {
  auto identity = [](Mem v) { return v; };
  har::store_values<File, Mem>(array, first, bytes, m, identity);
}

template <class File, class Mem>
void read_matrix(std::int32_t unitnr, array_view<Mem> array, indexer* index, std::int64_t max_rec_len,
                 const MatrixReader& spec) {
  // The values of a record go straight to the array when its bytes there
  // are the file's and the record's values fit in the rest of the run.
  constexpr bool in_place = std::is_same_v<File, Mem> && std::endian::native == std::endian::little;
  if (index == nullptr) return;
  const std::int64_t size = indexer_section_size(*index);
  if (size == 0) return;
  // Records are no longer than the header's longest (and never need more
  // than the largest record a writer makes).
  const std::int64_t limit = std::max<std::int64_t>(max_rec_len, 32 + 4 * kMatrixRecordValues);
  har::RecordIn r;
  std::int64_t n = 0, i = 0, nrec = 0, done = 0;
  std::int64_t rows0 = -1, cols0 = -1;
  const char* vals = nullptr;
  bool ended = false;
  har::walk_runs(*index, array, spec.check_name, [&](std::int64_t first, std::int64_t cnt) {
    std::int64_t k = 0;
    while (k < cnt) {
      if (i == n) {
        char* direct = nullptr;
        if (in_place && array.stride == 1) direct = reinterpret_cast<char*>(array.at(first + k));
        r.read_values(unitnr, spec.check_name, spec.line, 4, limit, 32, direct, 4 * (cnt - k));
        nrec = r.i32();
        const std::int64_t rows = r.i32();
        const std::int64_t cols = r.i32();
        const std::int64_t st1 = r.i32(), en1 = r.i32(), st2 = r.i32(), en2 = r.i32();
        if (rows < 0 || cols < 0) r.corrupt("negative matrix dimension");
        if (rows0 >= 0 && (rows != rows0 || cols != cols0)) r.corrupt("matrix dimensions differ between records");
        rows0 = rows;
        cols0 = cols;
        if (st1 < 1 || en1 < st1 - 1 || en1 > rows || st2 < 1 || en2 < st2 - 1 || en2 > cols) {
          r.corrupt("slice outside the matrix");
        }
        n = (en1 - st1 + 1) * (en2 - st2 + 1);
        r.expect_length(32 + 4 * n, "value count does not fit the record");
        i = 0;
        if (n == 0) {
          ended = true;
          return false;
        }
        if (r.in_place()) {
          i = n;
          k += n;
          done += n;
          continue;
        }
        vals = r.bytes(4 * n);
      }
      const std::int64_t m = std::min(cnt - k, n - i);
      store_words<File, Mem>(array, first + k, vals + 4 * i, m);
      i += m;
      k += m;
      done += m;
    }
    return true;
  });
  indexer_restart(index);
  if (ended && done < size) r.corrupt("fewer values than the header's size");
  if (nrec != 1) report_damaged(spec.final_name, "Nrec /= 0 at end of write");
}

}  // namespace

void read_header_2r(std::int32_t unitnr, array_view<float> array, indexer* index, std::int64_t max_rec_len) {
  har::with_alloc_guard("read_Header_2R", [&] {
    read_matrix<float>(unitnr, array, index, max_rec_len, MatrixReader{"read_Header_2R", "read_Header_2R", 620});
  });
}

void read_header_2r_d(std::int32_t unitnr, array_view<double> array, indexer* index, std::int64_t max_rec_len) {
  har::with_alloc_guard("read_header_2R_d", [&] {
    read_matrix<float>(unitnr, array, index, max_rec_len,
                       MatrixReader{"read_header_2R_d", "read_Header_2R_d", 660});
  });
}

void read_header_2i(std::int32_t unitnr, array_view<std::int32_t> array, indexer* index, std::int64_t max_rec_len) {
  har::with_alloc_guard("read_Header_2I", [&] {
    read_matrix<std::int32_t>(unitnr, array, index, max_rec_len,
                              MatrixReader{"read_Header_2I", "read_Header_2I", 700});
  });
}

}  // namespace hv
