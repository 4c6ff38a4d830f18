// Version-1 2R and 2I records.
#include "har/alloc_guard.h"
#include "har/v1_records.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/stop.h"
#include "har/format.h"
#include "har/read_numeric.h"
#include "har/record_checks.h"
#include "har/record_in.h"
#include "har/slices.h"
#include "har/sparsity.h"
#include "har/value_convert.h"

namespace hv {

namespace {

// Values of one 2R or 2I record at most.
constexpr std::int64_t kMatrixRecordValues = 3996;

[[noreturn]] void stop(std::string_view routine, std::string_view message) {
  error_stop(routine, message, prog_err_id);
  std::abort();
}

struct MatrixWriter {
  std::string_view routine;        // "write_header_2R" / "write_header_2I"
  std::string_view count_message;  // "BAD 2R Count" / "BAD 2I Count"
  std::int32_t line;
};

// The record of one slice: the head, then the values already in `values`
// (raw 4-byte words).
void write_matrix_record(std::int32_t unitnr, const MatrixWriter& w, std::int64_t nrec, std::int64_t rows,
                         std::int64_t cols, const std::int32_t* pos4, const std::string& values,
                         std::int64_t& max_rec_len) {
  std::string rec = har::open_frame(32 + values.size());
  rec.append(4, ' ');
  har::put_i32(rec, static_cast<std::int32_t>(nrec));
  har::put_i32(rec, static_cast<std::int32_t>(rows));
  har::put_i32(rec, static_cast<std::int32_t>(cols));
  for (int k = 0; k < 4; ++k) har::put_i32(rec, pos4[k]);
  rec += values;
  har::close_frame(rec);
  check_write(w.routine, w.line, har::write_at(unitnr, rec));
  max_rec_len = std::max<std::int64_t>(max_rec_len, static_cast<std::int64_t>(rec.size()) - 8);
}

// The algorithm of both writers; `append(b, k)` appends to b the 4-byte
// word of position k of the container's array.
template <class Append>
void write_matrix(std::int32_t unitnr, header_info* hinfo, std::int64_t& max_rec_len, const MatrixWriter& w,
                  Append append) {
  indexer* index = hinfo != nullptr ? hinfo->in_data.index : nullptr;
  if (index == nullptr) stop(w.routine, "BAD 1I");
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
  if (rows == 0 || cols == 0) {
    const std::int32_t pos4[4] = {1, static_cast<std::int32_t>(rows), 1, static_cast<std::int32_t>(cols)};
    std::int64_t ignored = 0;
    write_matrix_record(unitnr, w, 1, rows, cols, pos4, std::string(), ignored);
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
  std::string values;
  values.reserve(static_cast<std::size_t>(4 * nwrites[0]));
  const bool empty_walk = index->at_end;
  for_each_run(*index, [&](std::int64_t first, std::int64_t cnt) {
    for (std::int64_t k = 0; k < cnt; ++k) {
      // A value beyond the last slice: the walk and the matrix disagree.
      if (slice >= static_cast<std::size_t>(nslices)) stop(w.routine, w.count_message);
      append(values, first + k);
      if (static_cast<std::int64_t>(values.size()) == 4 * static_cast<std::int64_t>(nwrites[slice])) {
        write_matrix_record(unitnr, w, nrec, rows, cols, &st_end_pos[14 * slice], values, max_rec_len);
        written += nwrites[slice];
        nrec -= 1;
        ++slice;
        values.clear();
      }
    }
  });
  indexer_restart(index);
  if (!values.empty()) stop(w.routine, w.count_message);
  if (empty_walk || nrec != 0 || written != total) stop(w.routine, "BAD 1I");
}

}  // namespace

void write_header_2r(std::int32_t unitnr, header_info* hinfo, std::int64_t& max_rec_len) {
  har::with_alloc_guard("write_header_2R", [&] {
    max_rec_len = 0;
    constexpr MatrixWriter w{"write_header_2R", "BAD 2R Count", 480};
    if (hinfo == nullptr) stop(w.routine, "BAD 1I");
    const data_container& c = hinfo->in_data;
    const char* who = "write_header_2R";
    switch (c.thisdata) {
      case 'r':
        write_matrix(unitnr, hinfo, max_rec_len, w, [&](std::string& b, std::int64_t k) {
          if (!c.r_dat.covers(k, 1)) walk_outside_array(who);
          har::put_f32(b, c.r_dat(k));
        });
        break;
      case 'd':
        write_matrix(unitnr, hinfo, max_rec_len, w, [&](std::string& b, std::int64_t k) {
          if (!c.d_dat.covers(k, 1)) walk_outside_array(who);
          har::put_f32(b, har::narrow_to_real4(c.d_dat(k)));
        });
        break;
      case 'i':
        write_matrix(unitnr, hinfo, max_rec_len, w, [&](std::string& b, std::int64_t k) {
          if (!c.i_dat.covers(k, 1)) walk_outside_array(who);
          har::put_f32(b, static_cast<float>(c.i_dat(k)));
        });
        break;
      default:
        stop("write_data_v1", "Bad combination 'r' '" + std::string(1, c.thisdata) + "'");
    }
  });
}

void write_header_2i(std::int32_t unitnr, header_info* hinfo, std::int64_t& max_rec_len) {
  har::with_alloc_guard("write_header_2I", [&] {
    constexpr MatrixWriter w{"write_header_2I", "BAD 2I Count", 560};
    if (hinfo == nullptr) stop(w.routine, "BAD 1I");
    const data_container& c = hinfo->in_data;
    if (c.thisdata != 'i') stop("write_data_v1", "Bad combination 'i' '" + std::string(1, c.thisdata) + "'");
    write_matrix(unitnr, hinfo, max_rec_len, w, [&](std::string& b, std::int64_t k) {
      if (!c.i_dat.covers(k, 1)) walk_outside_array("write_header_2I");
      har::put_i32(b, c.i_dat(k));
    });
  });
}

namespace {

struct MatrixReader {
  std::string_view check_name;  // name in the record checks
  std::string_view final_name;  // name of the end check
  std::int32_t line;
};

// Reads 2R or 2I records into the section; load(bytes) gives the value of
// one 4-byte word in the memory type.
template <class Mem, class Load>
void read_matrix(std::int32_t unitnr, array_view<Mem> array, indexer* index, std::int64_t max_rec_len,
                 const MatrixReader& spec, Load load) {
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
  har::walk_elements(*index, array, spec.check_name, [&](std::int64_t p) {
    if (i == n) {
      r.read(unitnr, spec.check_name, spec.line, spec.line, 4, limit);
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
      vals = r.bytes(4 * n);
      i = 0;
      if (n == 0) {
        ended = true;
        return false;
      }
    }
    array(p) = load(vals + 4 * i);
    ++i;
    ++done;
    return true;
  });
  indexer_restart(index);
  if (ended && done < size) r.corrupt("fewer values than the header's size");
  if (nrec != 1) stop(spec.final_name, "Nrec /= 0 at end of write");
}

}  // namespace

void read_header_2r(std::int32_t unitnr, array_view<float> array, indexer* index, std::int64_t max_rec_len) {
  har::with_alloc_guard("read_Header_2R", [&] {
    read_matrix(unitnr, array, index, max_rec_len, MatrixReader{"read_Header_2R", "read_Header_2R", 620},
                [](const char* p) { return har::get_f32(p); });
  });
}

void read_header_2r_d(std::int32_t unitnr, array_view<double> array, indexer* index, std::int64_t max_rec_len) {
  har::with_alloc_guard("read_header_2R_d", [&] {
    read_matrix(unitnr, array, index, max_rec_len, MatrixReader{"read_header_2R_d", "read_Header_2R_d", 660},
                [](const char* p) { return static_cast<double>(har::get_f32(p)); });
  });
}

void read_header_2i(std::int32_t unitnr, array_view<std::int32_t> array, indexer* index, std::int64_t max_rec_len) {
  har::with_alloc_guard("read_Header_2I", [&] {
    read_matrix(unitnr, array, index, max_rec_len, MatrixReader{"read_Header_2I", "read_Header_2I", 700},
                [](const char* p) { return har::get_i32(p); });
  });
}

}  // namespace hv
