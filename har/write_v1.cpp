// The version-1 RE/RL writers of 4-byte real and 4-byte integer memory.
#include "har/write_v1.h"

#include "har/conversions.h"

namespace hv {

namespace {

// The two specs differ only in reporting data: routine names and the line numbers given for a
// failed write. They do not change the bytes written.
constexpr har::V1WriterSpec kRR{"write_header_r_r_v1", "write_header_r_r_v1_full", "write_header_r_r_v1_sparse",
                                {770, 785, 801, 812}, {675, 714, 717, 731, 734}, {665, 667, 669}};
constexpr har::V1WriterSpec kIR{"write_header_i_r_v1", "write_header_i_r_v1_full", "write_header_i_r_v1_sparse",
                                {573, 588, 604, 615}, {478, 517, 520, 534, 537}, {468, 470, 472}};

}  // namespace

void write_header_r_r_v1(std::int32_t unitnr, array_view<const float> array, indexer* index, std::int64_t nnon_zero,
                         bool issparse) {
  // NaN compares unequal to zero, so a sparse block keeps it, while negative zero is dropped.
  har::write_v1_real(unitnr, array, index, nnon_zero, issparse, kRR, [](float v) { return v != 0.0f; },
                     har::same_value{});
}

void write_header_i_r_v1(std::int32_t unitnr, array_view<const std::int32_t> array, indexer* index,
                         std::int64_t nnon_zero, bool issparse) {
  // The zero test sees the integer before conversion. A 4-byte real cannot hold every 32-bit
  // integer: 16777217, for example, has no exact form.
  har::write_v1_real(unitnr, array, index, nnon_zero, issparse, kIR, [](std::int32_t v) { return v != 0; },
                     [](std::int32_t v) { return har::to_real4(v); });
}

}  // namespace hv
