// Integer data from double and 4-byte real values.
#include "har/alloc_guard.h"
#include "har/int_blocks.h"

#include "har/read_numeric.h"
#include "har/typed_copy.h"
#include "har/value_convert.h"
#include "har/write_v3.h"

namespace hv {

namespace {

// The conversions below take their routine name from these specs through storage_name. The names
// are literals in constexpr objects, so a view of them stays valid for the whole run.
constexpr har::V3ReaderSpec kReadDI{"read_header_d_i_full", "read_header_d_i_sparse", "read_Headerd_i", {140, 153},
                                    {77, 98}};
constexpr har::V3ReaderSpec kReadRI{"read_header_r_i_full", "read_header_r_i_sparse", "read_Headerr_i", {140, 153},
                                    {77, 98}};
// A different spec type from the V3 readers, because it goes to read_v1_real; storage_name still
// accepts it.
constexpr har::V1ReaderSpec kReadRIv1{"read_header_r_i_full_v1", "read_header_r_i_sparse_v1", "read_Header_r_i_v1",
                                      {585, 596, 599, 612, 615}, {510, 522, 546}};
// The entries are positional, and a writer spec has one more text ahead of the two routine names
// than a reader spec has.
constexpr har::V3WriterSpec kWriteDI{"mmrli", "write_header_d_i_full", "write_header_d_i_sparse", {400, 412, 423},
                                     {338, 354, 365}};
constexpr har::V3WriterSpec kWriteRI{"mmrli", "write_header_r_i_full", "write_header_r_i_sparse", {400, 412, 423},
                                     {338, 354, 365}};

// The routine a conversion stop names: the one for the block's storage.
template <class Spec>
std::string_view storage_name(const Spec& s, bool issparse) {
  // Works for any spec type with these two members and returns a view, so the spec must outlive
  // the result. The lambdas below can therefore capture the name by value cheaply.
  return issparse ? s.sparse_name : s.full_name;
}

}  // namespace

// The template argument double is the type the conversion receives; each value passes through
// real8_to_int4 on its way to the integer array. The guard is given the plain routine name, the
// conversion the one for the storage: with issparse set, "read_header_d_i" and
// "read_header_d_i_sparse".
void read_header_d_i(std::int32_t unitnr, array_view<std::int32_t> array, indexer* index, bool issparse) {
  har::with_alloc_guard("read_header_d_i", [&] {
    const std::string_view who = storage_name(kReadDI, issparse);
    har::read_v3_numeric<double>(unitnr, array, index, issparse, kReadDI,
                                 [who](double v) { return har::real8_to_int4(v, who); });
  });
}

// The float counterpart of read_header_d_i: the template argument, the spec and the conversion
// have to change together, since the lambda takes the type the reader is instantiated for.
void read_header_r_i(std::int32_t unitnr, array_view<std::int32_t> array, indexer* index, bool issparse) {
  har::with_alloc_guard("read_header_r_i", [&] {
    const std::string_view who = storage_name(kReadRI, issparse);
    har::read_v3_numeric<float>(unitnr, array, index, issparse, kReadRI,
                                [who](float v) { return har::real4_to_int4(v, who); });
  });
}

void read_header_r_i_v1(std::int32_t unitnr, array_view<std::int32_t> array, indexer* index, bool issparse) {
  har::with_alloc_guard("read_header_r_i_v1", [&] {
    // Rounded in both storages: the same data gives the same integers however
    // the writer stored it.
    const std::string_view who = storage_name(kReadRIv1, issparse);
    // No element type is named here, unlike in the V3 calls; the lambda takes float, so the
    // conversion is the same real4_to_int4 as in read_header_r_i.
    har::read_v1_real(unitnr, array, index, issparse, kReadRIv1, [who](float v) { return har::real4_to_int4(v, who); });
  });
}

// Here the template argument is the integer type that is written, not the type of the source array
// as one might expect from the readers.
void write_header_d_i(std::int32_t unitnr, array_view<const double> array, indexer* index, std::int64_t nnon_zero,
                      bool issparse) {
  har::with_alloc_guard("write_header_d_i", [&] {
    const std::string_view who = storage_name(kWriteDI, issparse);
    // The first lambda tests the double before conversion, the second converts it. So 0.3 counts
    // as nonzero although its integer is 0, -0.0 counts as zero, and a NaN counts as nonzero.
    har::write_v3_numeric<std::int32_t>(unitnr, array, index, nnon_zero, issparse, kWriteDI,
                                        [](double v) { return v != 0.0; },
                                        [who](double v) { return har::real8_to_int4(v, who); });
  });
}

void write_header_r_i(std::int32_t unitnr, array_view<const float> array, indexer* index, std::int64_t nnon_zero,
                      bool issparse) {
  har::with_alloc_guard("write_header_r_i", [&] {
    const std::string_view who = storage_name(kWriteRI, issparse);
    // As in write_header_d_i, the nonzero test sees the real value and not the integer made from
    // it.
    har::write_v3_numeric<std::int32_t>(unitnr, array, index, nnon_zero, issparse, kWriteRI,
                                        [](float v) { return v != 0.0f; },
                                        [who](float v) { return har::real4_to_int4(v, who); });
  });
}

// Copies from memory to memory, so there is no unit, no indexer and no storage choice; a
// conversion stop can use one fixed name.
void copy_header_d_i(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, array_view<const double> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     array_view<std::int32_t> outarray) {
  // Filled by position, and many neighbours are spans of the same type, so two swapped arguments
  // would still compile. Keep the order equal to that of the members.
  const CopyArgs a{acdim, copystyle, nssmap, ssdecn, ssmp, ssmpst, ssios, numtousearray, dimarray, stposarray,
                   dimoutarray, sizeoutarray, stposoutarray};
  // The arrays stay outside CopyArgs because their element types differ between the copy routines.
  // The conversion gets a third argument, true, which the readers and writers leave at its
  // default.
  har::copy_typed("copy_Header_d_i", a, array, outarray,
                  [](double v) { return har::real8_to_int4(v, "copy_Header_d_i", true); });
}

// Differs from copy_header_d_i in the source type, the name and the conversion; a change to the
// argument list belongs in both.
void copy_header_r_i(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, array_view<const float> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     array_view<std::int32_t> outarray) {
  const CopyArgs a{acdim, copystyle, nssmap, ssdecn, ssmp, ssmpst, ssios, numtousearray, dimarray, stposarray,
                   dimoutarray, sizeoutarray, stposoutarray};
  har::copy_typed("copy_Header_r_i", a, array, outarray,
                  [](float v) { return har::real4_to_int4(v, "copy_Header_r_i", true); });
}

}  // namespace hv
