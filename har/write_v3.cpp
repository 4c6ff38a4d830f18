// The version-3 numeric writers of real and integer memory.
#include "har/write_v3.h"

#include <algorithm>
#include <cstring>

#include "har/conversions.h"
#include "sys/fileio.h"

namespace hv {

namespace har {

// If the limit stays at its starting 8000, a full record takes up to 7996 values and a sparse one
// up to 3996, as the writers subtract 4, for sparse records after halving.
std::int64_t record_limit(std::string_view key) {
  std::int32_t v = 8000;
  std::string errmes(70, ' ');
  hvbnf1(key, v, errmes);
  return v;
}

void writer_count_stop(std::string_view routine, std::string_view message) {
  error_stop(routine, message, prog_err_id);
  // Upholds the noreturn promise of the declaration even if error_stop comes back; callers rely on
  // it to avoid indexing past their slice plan.
  std::abort();
}

// Must come before each add, which does not check for room. Size is tested before adding, so one
// record can carry the batch past 64 MiB.
char* DirectRecords::head() {
  if (count_ == kRecords || bytes_ >= (std::int64_t{64} << 20)) send();
  return heads_[count_];
}

// Pointers are stored, not copies: head must stay untouched until send, as the slot from head()
// does, and so must the values.
void DirectRecords::add(const char* head, const char* values, std::int64_t nbytes, std::int32_t line) {
  std::memcpy(tails_[count_], head, 4);  // the closing marker repeats the leading one
  pieces_[3 * count_] = std::string_view(head, 36);
  pieces_[3 * count_ + 1] = std::string_view(values, static_cast<std::size_t>(nbytes));
  pieces_[3 * count_ + 2] = std::string_view(tails_[count_], 4);
  // Each record is one write of three pieces, so the ends run 3, 6, 9.
  ends_[count_] = 3 * (count_ + 1);
  lines_[count_] = line;
  bytes_ += nbytes + 40;
  ++count_;
}

void DirectRecords::send() {
  if (count_ == 0) return;
  std::size_t done = 0;
  const int ios = fio::write_gathered(unitnr_, std::span<const std::string_view>(pieces_, 3 * count_),
                                      std::span<const std::size_t>(ends_, count_), done);
  const std::size_t n = count_;
  count_ = 0;
  bytes_ = 0;
  // done indexes the first unfinished record, and the clamp keeps it within the batch just sent.
  if (ios != 0) check_write(routine_, lines_[std::min(done, n - 1)], ios);
}

}  // namespace har

namespace {

constexpr har::V3WriterSpec kRR{"mmrlr", "write_header_r_r_full", "write_header_r_r_sparse", {406, 418, 429},
                                {344, 360, 371}};
constexpr har::V3WriterSpec kIR{"mmrlr", "write_header_i_r_full", "write_header_i_r_sparse", {400, 412, 423},
                                {338, 354, 365}};
constexpr har::V3WriterSpec kID{"mmrlr", "write_header_i_d_full", "write_header_i_d_sparse", {397, 409, 420},
                                {335, 351, 362}};
// The limit key follows the file type: this is the one spec here with integer file values, hence
// mmrli.
constexpr har::V3WriterSpec kII{"mmrli", "write_header_i_i_full", "write_header_i_i_sparse", {400, 412, 423},
                                {338, 354, 365}};
constexpr har::V3WriterSpec kRD{"mmrlr", "write_header_r_d_full", "write_header_r_d_sparse", {400, 412, 423},
                                {338, 354, 365}};

// These tests matter only for sparse blocks, and the caller's nonzero count must agree with them:
// NaN counts as nonzero, negative zero does not.
auto real_nz = [](float v) { return v != 0.0f; };
auto int_nz = [](std::int32_t v) { return v != 0; };

}  // namespace

void write_header_r_r(std::int32_t unitnr, array_view<const float> array, indexer* index, std::int64_t nnon_zero,
                      bool issparse) {
  har::write_v3_numeric<float>(unitnr, array, index, nnon_zero, issparse, kRR, real_nz, har::same_value{});
}

void write_header_r_d(std::int32_t unitnr, array_view<const float> array, indexer* index, std::int64_t nnon_zero,
                      bool issparse) {
  // The limit counts values, not bytes: 7996 values make a payload of 64000 bytes here, against
  // 32016 with 4-byte reals.
  har::write_v3_numeric<double>(unitnr, array, index, nnon_zero, issparse, kRD, real_nz,
                                [](float v) { return har::to_real8(v); });
}

void write_header_i_r(std::int32_t unitnr, array_view<const std::int32_t> array, indexer* index,
                      std::int64_t nnon_zero, bool issparse) {
  har::write_v3_numeric<float>(unitnr, array, index, nnon_zero, issparse, kIR, int_nz,
                               [](std::int32_t v) { return har::to_real4(v); });
}

void write_header_i_d(std::int32_t unitnr, array_view<const std::int32_t> array, indexer* index,
                      std::int64_t nnon_zero, bool issparse) {
  // An 8-byte real can hold any 32-bit integer exactly, unlike a 4-byte one.
  har::write_v3_numeric<double>(unitnr, array, index, nnon_zero, issparse, kID, int_nz,
                                [](std::int32_t v) { return har::to_real8(v); });
}

void write_header_i_i(std::int32_t unitnr, array_view<const std::int32_t> array, indexer* index,
                      std::int64_t nnon_zero, bool issparse) {
  // With equal types and no conversion, whole records can bypass the buffer on a little-endian
  // machine.
  har::write_v3_numeric<std::int32_t>(unitnr, array, index, nnon_zero, issparse, kII, int_nz,
                                      har::same_value{});
}

}  // namespace hv
