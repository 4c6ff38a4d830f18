// The algorithm of the version-1 RE/RL writers (included by write_v1.h).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "har/format.h"
#include "har/record_checks.h"
#include "har/slices.h"
#include "har/sparsity.h"
#include "har/write_v3.h"
#include "sys/fileio.h"

namespace hv::har {

// Slices of a full block queued for one gathered transfer: each is its
// position record and the head of its values record (84 bytes), its values
// in the caller's array and the closing marker of the values record, two
// writes. `send` writes the queue; a failed write stops with the line of
// the record it reached.
class V1SliceQueue {
 public:
  V1SliceQueue(std::int32_t unitnr, std::string_view routine) : unitnr_(unitnr), routine_(routine) {}
  // Copying is barred because pieces_ points into this object's own fixed_ and tails_. The
  // destructor does not send, so the user must call send after the last add or the queued slices
  // are lost.
  V1SliceQueue(const V1SliceQueue&) = delete;
  V1SliceQueue& operator=(const V1SliceQueue&) = delete;
  static constexpr std::size_t kFixed = 84;
  // Room for the next slice's fixed bytes.
  char* slot() {
    // Call slot before each add, which does not check for room itself. The limits are tested
    // before a slice is added, so the last slice can carry a batch past 64 MiB.
    if (count_ == kSlices || bytes_ >= kBytes) send();
    return fixed_[count_];
  }
  // Only a pointer to the values is kept, so they must stay in place and unchanged until send.
  void add(const char* values, std::int64_t nbytes, std::int32_t pos_line, std::int32_t vals_line) {
    std::memcpy(tails_[count_], fixed_[count_] + 72, 4);  // the closing marker repeats the leading one
    const std::size_t p = 4 * count_;
    pieces_[p] = std::string_view(fixed_[count_], 72);
    pieces_[p + 1] = std::string_view(fixed_[count_] + 72, 12);
    pieces_[p + 2] = std::string_view(values, static_cast<std::size_t>(nbytes));
    pieces_[p + 3] = std::string_view(tails_[count_], 4);
    // Each end is one past the last piece of a write: slice 0 ends its two writes at 1 and 4,
    // slice 1 at 5 and 8.
    ends_[2 * count_] = p + 1;
    ends_[2 * count_ + 1] = p + 4;
    lines_[2 * count_] = pos_line;
    lines_[2 * count_ + 1] = vals_line;
    // 88 is the 72-byte position record plus the 12 bytes before the values and the 4 after them.
    bytes_ += nbytes + 88;
    ++count_;
  }
  void send() {
    if (count_ == 0) return;
    std::size_t done = 0;
    const int ios = fio::write_gathered(unitnr_, std::span<const std::string_view>(pieces_, 4 * count_),
                                        std::span<const std::size_t>(ends_, 2 * count_), done);
    const std::size_t n = 2 * count_;
    count_ = 0;
    bytes_ = 0;
    // done indexes the write that failed: 5 means slice 2's values record, since each slice has
    // two writes. The clamp keeps the index inside the batch.
    if (ios != 0) check_write(routine_, lines_[std::min(done, n - 1)], ios);
  }

 private:
  static constexpr std::size_t kSlices = 256;
  static constexpr std::int64_t kBytes = std::int64_t{64} << 20;
  std::int32_t unitnr_;
  std::string_view routine_;
  std::size_t count_ = 0;
  std::int64_t bytes_ = 0;
  char fixed_[kSlices][kFixed];
  char tails_[kSlices][4];
  std::string_view pieces_[4 * kSlices];
  std::size_t ends_[2 * kSlices];
  std::int32_t lines_[2 * kSlices];
};

template <class Mem, class NonZero, class Convert>
void write_v1_real(std::int32_t unitnr, array_view<const Mem> array, indexer* index, std::int64_t nnon_zero,
                   bool issparse, const V1WriterSpec& spec, NonZero nonzero, Convert convert) {
  const std::int64_t mmrl = record_limit("mmrlr");
  if (index == nullptr) return;
  if (index->ndim > kVersion1Dims) writer_count_stop(spec.name, "E-More than 7 dimensions in a version-1 header");
  // Unused dimensions stay 1, so a 3 by 4 block goes on file as 3 4 1 1 1 1 1.
  std::array<std::int64_t, 7> num{1, 1, 1, 1, 1, 1, 1};
  std::int64_t writesize = 1;
  for (std::int32_t k = 1; k <= index->ndim; ++k) {
    num[static_cast<std::size_t>(k - 1)] = index->sub(k).dim_size;
    writesize *= index->sub(k).dim_size;
  }
  // Positions and counts of a version-1 block are 4-byte integers.
  if (writesize > kMaxInt4) writer_count_stop(spec.name, "E-Too many values for a version-1 header");
  // This only selects the line number reported for a failed write; both cases walk through
  // for_each_run.
  const bool runs = index->nmemcontdim > 0;
  auto put = [&](std::string& rec, std::string_view routine, std::int32_t line) {
    close_frame(rec);
    check_write(routine, line, write_at(unitnr, rec));
  };
  if (issparse) {
    const auto z = static_cast<std::int32_t>(nnon_zero);
    // The limit is halved because each nonzero takes two 4-byte entries, a position and a value.
    // With a limit of 8000 a record takes 3996 nonzeros, so 10000 of them need three records:
    // 3996, 3996 and 2008. The lower bound of 1 avoids division by zero when z is 0.
    const std::int64_t maxwrt = std::max<std::int64_t>(1, std::min<std::int64_t>(mmrl / 2 - 4, z));
    std::int64_t nrec = std::max<std::int64_t>(1, (static_cast<std::int64_t>(z) - 1) / maxwrt + 1);
    std::string open = open_frame(96);
    open.append(4, ' ');
    put_i32(open, z);
    put_i32(open, 4);
    put_i32(open, 4);
    open.append(80, ' ');
    put(open, spec.sparse_name, spec.sparse_lines[0]);
    std::vector<std::int32_t> positions;
    std::vector<float> values;
    positions.reserve(static_cast<std::size_t>(maxwrt));
    values.reserve(static_cast<std::size_t>(maxwrt));
    std::int64_t total = 0;
    std::int32_t counter = 0;
    auto flush = [&](std::int32_t line) {
      std::string rec = open_frame(16 + 8 * positions.size());
      rec.append(4, ' ');
      put_i32(rec, static_cast<std::int32_t>(nrec));
      put_i32(rec, z);
      put_i32(rec, static_cast<std::int32_t>(positions.size()));
      for (const std::int32_t p : positions) put_i32(rec, p);
      for (const float v : values) put_f32(rec, v);
      put(rec, spec.sparse_name, line);
      total += static_cast<std::int64_t>(positions.size());
      nrec -= 1;
      positions.clear();
      values.clear();
    };
    for_each_run(*index, [&](std::int64_t first, std::int64_t cnt) {
      if (!array.covers(first, cnt)) walk_outside_array(spec.sparse_name);
      for (std::int64_t k = 0; k < cnt; ++k) {
        // Zeros advance the counter too, as a position is the 1-based place in the walk: 0 5 0 7
        // gives positions 2 and 4.
        ++counter;
        const Mem v = array(first + k);
        if (!nonzero(v)) continue;
        positions.push_back(counter);
        values.push_back(convert(v));
        if (static_cast<std::int64_t>(positions.size()) == maxwrt) flush(spec.sparse_lines[runs ? 2 : 1]);
      }
    });
    // A block without nonzeros still gets one record with count 0, matching nrec, which starts at
    // 1 in that case.
    if (!positions.empty() || z == 0) flush(spec.sparse_lines[3]);
    indexer_restart(index);
    // The caller's count is compared with the walk only after the records have been written, so a
    // mismatch stops the run with those records already issued.
    if (total != z) writer_count_stop(spec.sparse_name, "Total output /= WriteSize");
    if (nrec != 0) writer_count_stop(spec.sparse_name, "Nrec /= 0 at end of write");
    return;
  }
  auto dimension_record = [&](std::int64_t left, std::int32_t line) {
    std::string rec = open_frame(40);
    rec.append(4, ' ');
    put_i32(rec, static_cast<std::int32_t>(left));
    put_i32(rec, 7);
    for (const std::int64_t s : num) put_i32(rec, static_cast<std::int32_t>(s));
    put(rec, spec.name, line);
  };
  // An empty full block still gets three records, counted down 3, 2, 1. Its position record gives
  // the range 1 to 0 in the first dimension, whichever dimension is zero, and its values record
  // has no values.
  if (writesize == 0) {
    dimension_record(3, spec.empty_lines[0]);
    std::string pos = open_frame(64);
    pos.append(4, ' ');
    put_i32(pos, 2);
    put_i32(pos, 1);
    put_i32(pos, 0);
    for (int d = 2; d <= 7; ++d) {
      put_i32(pos, 1);
      put_i32(pos, 1);
    }
    put(pos, spec.name, spec.empty_lines[1]);
    std::string vals = open_frame(8);
    vals.append(4, ' ');
    put_i32(vals, 1);
    put(vals, spec.name, spec.empty_lines[2]);
    indexer_restart(index);
    return;
  }
  const std::int64_t maxwrt = std::max<std::int64_t>(1, std::min<std::int64_t>(mmrl - 4, writesize));
  std::vector<std::int32_t> st_end_pos, nwrites;
  std::int32_t slices = 0;
  // The plan holds 14 position numbers per slice in st_end_pos and the slice's value count in
  // nwrites; the walk below must deliver exactly these counts in order.
  compute_appropriate_slice(index->ndim, num, maxwrt, st_end_pos, nwrites, slices);
  // Records are counted down across the whole block: three slices give 7 here, then 6 and 5, 4 and
  // 3, 2 and 1, so left must end at 0.
  dimension_record(2 * static_cast<std::int64_t>(slices) + 1, spec.full_lines[0]);
  std::int64_t left = 2 * static_cast<std::int64_t>(slices);
  std::int64_t total = 0;
  std::int32_t s = 0;  // current slice, from 0
  std::string vals = open_frame(8 + 4 * static_cast<std::size_t>(nwrites.empty() ? 0 : nwrites[0]));
  vals.append(4, ' ');
  put_i32(vals, 0);
  std::int64_t have = 0;
  // Slices whose values lie whole in one run of the caller's array go out
  // from the array itself, many slices to a transfer, when the file bytes
  // of a value are its memory bytes.
  constexpr bool direct = std::is_same_v<Convert, same_value> && std::is_same_v<Mem, float> &&
                          std::endian::native == std::endian::little;
  V1SliceQueue queue(unitnr, spec.full_name);
  auto flush = [&]() {
    // Queued slices come earlier in the block than the buffered one, so they must reach the file
    // first.
    queue.send();
    std::string pos = open_frame(64);
    pos.append(4, ' ');
    put_i32(pos, static_cast<std::int32_t>(left));
    for (int k = 0; k < 14; ++k) put_i32(pos, st_end_pos[static_cast<std::size_t>(14 * s + k)]);
    put(pos, spec.full_name, spec.full_lines[runs ? 3 : 1]);
    store_i32(vals.data() + 8, static_cast<std::int32_t>(left - 1));
    put(vals, spec.full_name, spec.full_lines[runs ? 4 : 2]);
    left -= 2;
    total += have;
    have = 0;
    ++s;
    // Keeps the 4 bytes of the leading marker and drops the old values; the counter at offset 8 is
    // filled in at the next flush.
    vals.resize(4);
    vals.append(4, ' ');
    put_i32(vals, 0);
  };
  for_each_run(*index, [&](std::int64_t first, std::int64_t cnt) {
    if (!array.covers(first, cnt)) walk_outside_array(spec.full_name);
    // Each run goes into the values records a block at a time: as much of
    // it as the current record still takes.
    for (std::int64_t k = 0; k < cnt;) {
      // Guards nwrites and st_end_pos against a walk that yields more values than planned. The
      // queue is sent first because the stop does not return.
      if (s >= slices) {
        queue.send();
        writer_count_stop(spec.full_name, "Total output /= WriteSize");
      }
      if constexpr (direct) {
        const std::int64_t want = nwrites[static_cast<std::size_t>(s)];
        // A slice goes out directly only if nothing is buffered for it and this run holds it
        // whole. With slices of 4 and a run of 10, two slices are queued and the last 2 values are
        // buffered; the next run then supplies the missing 2 through the buffer.
        if (have == 0 && want > 0 && array.stride == 1 && cnt - k >= want) {
          char* f = queue.slot();
          store_i32(f, 64);
          std::memset(f + 4, ' ', 4);
          store_i32(f + 8, static_cast<std::int32_t>(left));
          for (int q = 0; q < 14; ++q) store_i32(f + 12 + 4 * q, st_end_pos[static_cast<std::size_t>(14 * s + q)]);
          store_i32(f + 68, 64);
          store_i32(f + 72, static_cast<std::int32_t>(8 + 4 * want));
          std::memset(f + 76, ' ', 4);
          store_i32(f + 80, static_cast<std::int32_t>(left - 1));
          queue.add(reinterpret_cast<const char*>(array.at(first + k)), 4 * want, spec.full_lines[runs ? 3 : 1],
                    spec.full_lines[runs ? 4 : 2]);
          left -= 2;
          total += want;
          ++s;
          k += want;
          continue;
        }
      }
      // have stays below the slice's count between steps, because reaching it triggers flush. A
      // take of zero or less therefore means the plan gave this slice no values.
      const std::int64_t take = std::min(cnt - k, nwrites[static_cast<std::size_t>(s)] - have);
      if (take <= 0) {
        queue.send();
        writer_count_stop(spec.full_name, "Total output /= WriteSize");
      }
      const std::size_t at = vals.size();
      vals.resize(at + 4 * static_cast<std::size_t>(take));
      char* out = vals.data() + at;
      const Mem* in = array.at(first + k);
      if (array.stride == 1) {
        for (std::int64_t j = 0; j < take; ++j) store_f32(out + 4 * j, convert(in[j]));
      } else {
        for (std::int64_t j = 0; j < take; ++j) store_f32(out + 4 * j, convert(array(first + k + j)));
      }
      k += take;
      have += take;
      if (have == nwrites[static_cast<std::size_t>(s)]) flush();
    }
  });
  // Slices queued since the last flush are still unwritten here.
  queue.send();
  indexer_restart(index);
  // Values of an unfinished slice are counted but never written; left is then still above 0, so
  // the last check stops even if the total agrees.
  total += have;
  if (total != writesize) writer_count_stop(spec.full_name, "Total output /= WriteSize");
  if (left != 0) writer_count_stop(spec.full_name, "Nrec /= 0 at end of write");
}

}  // namespace hv::har
