// The version-3 numeric writers of real and integer memory.
#include "har/write_v3.h"

#include "har/conversions.h"

namespace hv {

namespace har {

std::int64_t record_limit(std::string_view key) {
  std::int32_t v = 8000;
  std::string errmes(70, ' ');
  hvbnf1(key, v, errmes);
  return v;
}

void writer_count_stop(std::string_view routine, std::string_view message) {
  error_stop(routine, message, prog_err_id);
  std::abort();
}

}  // namespace har

namespace {

constexpr har::V3WriterSpec kRR{"mmrlr", "write_header_r_r_full", "write_header_r_r_sparse", {406, 418, 429},
                                {344, 360, 371}};
constexpr har::V3WriterSpec kIR{"mmrlr", "write_header_i_r_full", "write_header_i_r_sparse", {400, 412, 423},
                                {338, 354, 365}};
constexpr har::V3WriterSpec kID{"mmrlr", "write_header_i_d_full", "write_header_i_d_sparse", {397, 409, 420},
                                {335, 351, 362}};
constexpr har::V3WriterSpec kII{"mmrli", "write_header_i_i_full", "write_header_i_i_sparse", {400, 412, 423},
                                {338, 354, 365}};
constexpr har::V3WriterSpec kRD{"mmrlr", "write_header_r_d_full", "write_header_r_d_sparse", {400, 412, 423},
                                {338, 354, 365}};

auto real_nz = [](float v) { return v != 0.0f; };
auto int_nz = [](std::int32_t v) { return v != 0; };

}  // namespace

void write_header_r_r(std::int32_t unitnr, array_view<const float> array, indexer* index, std::int64_t nnon_zero,
                      bool issparse) {
  har::write_v3_numeric<float>(unitnr, array, index, nnon_zero, issparse, kRR, real_nz, [](float v) { return v; });
}

void write_header_r_d(std::int32_t unitnr, array_view<const float> array, indexer* index, std::int64_t nnon_zero,
                      bool issparse) {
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
  har::write_v3_numeric<double>(unitnr, array, index, nnon_zero, issparse, kID, int_nz,
                                [](std::int32_t v) { return har::to_real8(v); });
}

void write_header_i_i(std::int32_t unitnr, array_view<const std::int32_t> array, indexer* index,
                      std::int64_t nnon_zero, bool issparse) {
  har::write_v3_numeric<std::int32_t>(unitnr, array, index, nnon_zero, issparse, kII, int_nz,
                                      [](std::int32_t v) { return v; });
}

}  // namespace hv
