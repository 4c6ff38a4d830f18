// The numeric readers of real and integer files into real, double and
// integer memory.
#include "har/read_numeric.h"

#include "har/conversions.h"

namespace hv {

namespace {

// Each pair is indexed by whether the indexer has contiguous runs: with nmemcontdim above 0 a full
// read here passes 159, otherwise 146. Swapping the two changes only what is passed to the record
// reads, not the values stored.
constexpr har::V3ReaderSpec kRR{"read_header_r_r_full", "read_header_r_r_sparse", "read_Headerr_r", {146, 159},
                                {83, 104}};
constexpr har::V3ReaderSpec kRD{"read_header_r_d_full", "read_header_r_d_sparse", "read_Headerr_d", {140, 153},
                                {77, 98}};
constexpr har::V3ReaderSpec kIR{"read_header_i_r_full", "read_header_i_r_sparse", "read_Headeri_r", {140, 153},
                                {77, 98}};
constexpr har::V3ReaderSpec kID{"read_header_i_d_full", "read_header_i_d_sparse", "read_Headeri_d", {137, 150},
                                {74, 95}};
constexpr har::V3ReaderSpec kII{"read_header_i_i_full", "read_header_i_i_sparse", "read_Headeri_i", {140, 153},
                                {77, 98}};
// The first list starts with the dimension record's 585; element walks then use 596 and 599 for
// position and values, runs 612 and 615. Sparse reads use 510 for the opening record, then 522 or
// 546.
constexpr har::V1ReaderSpec kRRv1{"read_header_r_r_full_v1", "read_header_r_r_sparse_v1", "read_Header_r_r_v1",
                                  {585, 596, 599, 612, 615}, {510, 522, 546}};
constexpr har::V1ReaderSpec kRDv1{"read_header_r_d_full_v1", "read_header_r_d_sparse_v1", "read_Header_r_d_v1",
                                  {546, 557, 560, 573, 576}, {471, 483, 507}};

}  // namespace

// File and memory types match, so on a little-endian machine with stride 1 full records can be
// read straight into the array, several at a time.
void read_header_r_r(std::int32_t unitnr, array_view<float> array, indexer* index, bool issparse) {
  har::read_v3_numeric<float>(unitnr, array, index, issparse, kRR, [](float v) { return v; });
}
// The float file type fixes the record width: 10 full values need 32 + 10 * 4 = 72 bytes, although
// they fill 80 in memory.
void read_header_r_d(std::int32_t unitnr, array_view<double> array, indexer* index, bool issparse) {
  har::read_v3_numeric<float>(unitnr, array, index, issparse, kRD, [](float v) { return har::to_real8(v); });
}
// Equal widths are not enough for direct reads; the types differ, so each value is converted from
// the record's bytes.
void read_header_i_r(std::int32_t unitnr, array_view<float> array, indexer* index, bool issparse) {
  har::read_v3_numeric<std::int32_t>(unitnr, array, index, issparse, kIR,
                                     [](std::int32_t v) { return har::to_real4(v); });
}
void read_header_i_d(std::int32_t unitnr, array_view<double> array, indexer* index, bool issparse) {
  har::read_v3_numeric<std::int32_t>(unitnr, array, index, issparse, kID,
                                     [](std::int32_t v) { return har::to_real8(v); });
}
void read_header_i_i(std::int32_t unitnr, array_view<std::int32_t> array, indexer* index, bool issparse) {
  har::read_v3_numeric<std::int32_t>(unitnr, array, index, issparse, kII, [](std::int32_t v) { return v; });
}
// A null index returns before any record is read, leaving the array untouched.
void read_header_r_r_v1(std::int32_t unitnr, array_view<float> array, indexer* index, bool issparse) {
  har::read_v1_real(unitnr, array, index, issparse, kRRv1, [](float v) { return v; });
}
void read_header_r_d_v1(std::int32_t unitnr, array_view<double> array, indexer* index, bool issparse) {
  har::read_v1_real(unitnr, array, index, issparse, kRDv1, [](float v) { return har::to_real8(v); });
}

}  // namespace hv
