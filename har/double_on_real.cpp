// Double memory on 4-byte real data.
#include "har/alloc_guard.h"
#include "har/double_on_real.h"

#include "har/read_numeric.h"
#include "har/typed_copy.h"
#include "har/value_convert.h"
#include "har/write_v1.h"
#include "har/write_v3.h"

namespace hv {

namespace {

// Joins double arrays to 4-byte real data through the same shared templates as the pure double
// blocks, with narrow as the value conversion in all four functions. The two writers also share
// nonzero, so the version-3 and version-1 forms agree on which values count as zero. The specs are
// constants, and no state passes from one call to the next.
constexpr har::V3WriterSpec kWrite{"mmrlr", "write_header_d_r_full", "write_header_d_r_sparse", {400, 412, 423},
                                   {338, 354, 365}};
constexpr har::V1WriterSpec kWriteV1{"write_header_d_r_v1", "write_header_d_r_v1_full", "write_header_d_r_v1_sparse",
                                     {573, 588, 604, 615}, {478, 517, 520, 534, 537}, {468, 470, 472}};
constexpr har::V3ReaderSpec kRead{"read_header_d_r_full", "read_header_d_r_sparse", "read_Headerd_r", {140, 153},
                                  {77, 98}};

// Tests the value while it is still a double: 1e-60 counts as non-zero here although the nearest
// 4-byte real is 0. Testing after narrowing would change the number of non-zeros and could
// disagree with the caller's nnon_zero.
auto nonzero = [](double v) { return v != 0.0; };
auto narrow = [](double v) { return har::narrow_to_real4(v); };

}  // namespace

void write_header_d_r(std::int32_t unitnr, array_view<const double> array, indexer* index, std::int64_t nnon_zero,
                      bool issparse) {
  har::with_alloc_guard("write_header_d_r", [&] {
    // The template argument is the element type of the records, float, while the array stays
    // double.
    har::write_v3_numeric<float>(unitnr, array, index, nnon_zero, issparse, kWrite, nonzero, narrow);
  });
}

void write_header_d_r_v1(std::int32_t unitnr, array_view<const double> array, indexer* index, std::int64_t nnon_zero,
                         bool issparse) {
  har::with_alloc_guard("write_header_d_r_v1", [&] {
    har::write_v1_real(unitnr, array, index, nnon_zero, issparse, kWriteV1, nonzero, narrow);
  });
}

void read_header_d_r(std::int32_t unitnr, array_view<float> array, indexer* index, bool issparse) {
  har::with_alloc_guard("read_header_d_r", [&] {
    // Here the template argument is double although the array is float: the records hold 8-byte
    // values, and narrow is applied on the way into memory.
    har::read_v3_numeric<double>(unitnr, array, index, issparse, kRead, narrow);
  });
}

void copy_header_d_r(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, array_view<const double> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     array_view<float> outarray) {
  // Filled by position, so the order must follow the members of CopyArgs; swapped spans of one
  // type would not be caught by the compiler.
  const CopyArgs a{acdim, copystyle, nssmap, ssdecn, ssmp, ssmpst, ssios, numtousearray, dimarray, stposarray,
                   dimoutarray, sizeoutarray, stposoutarray};
  har::copy_typed("copy_Header_d_r", a, array, outarray, narrow);
}

}  // namespace hv
