// The double-precision data blocks of type "d".
#include "har/alloc_guard.h"
#include "har/double_blocks.h"

#include "har/read_numeric.h"
#include "har/typed_copy.h"
#include "har/write_v3.h"

namespace hv {

namespace {

// Writes, reads and copies arrays of 8-byte reals by passing the caller's arguments to shared
// templates that do the actual work. What is added here is the element type, the zero test, an
// identity conversion and the constant specs or routine name that go with the call. Values
// therefore pass through unchanged, and nothing is kept between calls.
constexpr har::V3WriterSpec kWrite{"mmrlr", "write_header_d_d_full", "write_header_d_d_sparse", {400, 412, 423},
                                   {338, 354, 365}};
constexpr har::V3ReaderSpec kRead{"read_header_d_d_full", "read_header_d_d_sparse", "read_Headerd_d", {140, 153},
                                  {77, 98}};

}  // namespace

void write_header_d_d(std::int32_t unitnr, array_view<const double> array, indexer* index, std::int64_t nnon_zero,
                      bool issparse) {
  har::with_alloc_guard("write_header_d_d", [&] {
    // The zero test is false for -0.0 as well as 0.0, and true for a NaN, so a NaN counts as a
    // non-zero value.
    har::write_v3_numeric<double>(unitnr, array, index, nnon_zero, issparse, kWrite,
                                  [](double v) { return v != 0.0; }, [](double v) { return v; });
  });
}

void read_header_d_d(std::int32_t unitnr, array_view<double> array, indexer* index, bool issparse) {
  har::with_alloc_guard("read_header_d_d", [&] {
    har::read_v3_numeric<double>(unitnr, array, index, issparse, kRead, [](double v) { return v; });
  });
}

void copy_header_d_d(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, array_view<const double> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     array_view<double> outarray) {
  // CopyArgs is filled by position. Several neighbours have the same span type, so two swapped
  // names would still compile and mix up sizes and positions.
  const CopyArgs a{acdim, copystyle, nssmap, ssdecn, ssmp, ssmpst, ssios, numtousearray, dimarray, stposarray,
                   dimoutarray, sizeoutarray, stposoutarray};
  har::copy_typed("copy_Header_d_d", a, array, outarray, [](double v) { return v; });
}

}  // namespace hv
