// Logical and 8-byte integer data blocks.
#include "har/alloc_guard.h"
#include "har/logical_i8.h"

#include "har/read_numeric.h"
#include "har/typed_copy.h"
#include "har/write_v3.h"

namespace hv {

namespace {

// Thin typed entry points over shared templates: each function binds an element type, a record
// type and a spec or routine name, and leaves the work to the template it calls. Writers pass a
// nonzero test and a conversion to the record's word, readers pass the conversion back, and copies
// bundle their section arguments in a CopyArgs. Logicals travel as 4-byte integers and the q
// versions as 8-byte integers. The specs are constant and no state is kept between calls. Writes
// and reads run inside an allocation guard that gets the routine's name, while the copies call
// their template directly.
constexpr har::V3WriterSpec kWriteL{"mmrli", "write_header_l_l_full", "write_header_l_l_sparse", {400, 412, 423},
                                    {338, 354, 365}};
constexpr har::V3ReaderSpec kReadL{"read_header_l_l_full", "read_header_l_l_sparse", "read_Headerl_l", {140, 153},
                                   {77, 98}};
constexpr har::V3WriterSpec kWriteQ{"mmrli", "write_header_q_q_full", "write_header_q_q_sparse", {400, 412, 423},
                                    {338, 354, 365}};
// The q specs carry the same numbers as the l specs and differ in the routine names, so each type
// keeps its own pair.
constexpr har::V3ReaderSpec kReadQ{"read_header_q_q_full", "read_header_q_q_sparse", "read_Headerq_q", {140, 153},
                                   {77, 98}};

}  // namespace

void write_header_l_l(std::int32_t unitnr, array_view<const hv_logical> array, indexer* index, std::int64_t nnon_zero,
                      bool issparse) {
  har::with_alloc_guard("write_header_l_l", [&] {
    // Tests the whole word, so -1 counts as true just as 1 does.
    auto nonzero = [](hv_logical v) { return v != 0; };
    if (issparse) {
      // A sparse entry says "true": it is written as the system's true value.
      har::write_v3_numeric<std::int32_t>(unitnr, array, index, nnon_zero, true, kWriteL, nonzero,
                                          [](hv_logical) { return std::int32_t{1}; });
    } else {
      // A full record keeps the word as it stands: -1 is written as -1 here, whereas the sparse
      // branch above writes it as 1.
      har::write_v3_numeric<std::int32_t>(unitnr, array, index, nnon_zero, false, kWriteL, nonzero,
                                          [](hv_logical v) { return static_cast<std::int32_t>(v); });
    }
  });
}

void read_header_l_l(std::int32_t unitnr, array_view<hv_logical> array, indexer* index, bool issparse) {
  har::with_alloc_guard("read_header_l_l", [&] {
    // The word is taken over without being turned into 0 or 1, so code that uses the array must
    // test for nonzero and not compare with 1.
    har::read_v3_numeric<std::int32_t>(unitnr, array, index, issparse, kReadL,
                                       [](std::int32_t v) { return static_cast<hv_logical>(v); });
  });
}

void copy_header_l_l(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, array_view<const hv_logical> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     array_view<hv_logical> outarray) {
  // The fields are filled by position and several neighbours have the same span type, so two
  // swapped arguments would still compile; keep this order in step with the declaration of
  // CopyArgs.
  const CopyArgs a{acdim, copystyle, nssmap, ssdecn, ssmp, ssmpst, ssios, numtousearray, dimarray, stposarray,
                   dimoutarray, sizeoutarray, stposoutarray};
  har::copy_typed("copy_Header_l_l", a, array, outarray, [](hv_logical v) { return v; });
}

void write_header_q_q(std::int32_t unitnr, array_view<const std::int64_t> array, indexer* index,
                      std::int64_t nnon_zero, bool issparse) {
  har::with_alloc_guard("write_header_q_q", [&] {
    // No sparse branch is needed as for logicals: the value itself matters, so the same identity
    // conversion serves both full and sparse records and issparse is just passed on.
    har::write_v3_numeric<std::int64_t>(unitnr, array, index, nnon_zero, issparse, kWriteQ,
                                        [](std::int64_t v) { return v != 0; }, [](std::int64_t v) { return v; });
  });
}

void read_header_q_q(std::int32_t unitnr, array_view<std::int64_t> array, indexer* index, bool issparse) {
  har::with_alloc_guard("read_header_q_q", [&] {
    har::read_v3_numeric<std::int64_t>(unitnr, array, index, issparse, kReadQ, [](std::int64_t v) { return v; });
  });
}

void copy_header_q_q(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, array_view<const std::int64_t> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     array_view<std::int64_t> outarray) {
  const CopyArgs a{acdim, copystyle, nssmap, ssdecn, ssmp, ssmpst, ssios, numtousearray, dimarray, stposarray,
                   dimoutarray, sizeoutarray, stposoutarray};
  // Source and target have the same element type, so the conversion is the identity and no value
  // can be out of range.
  har::copy_typed("copy_Header_q_q", a, array, outarray, [](std::int64_t v) { return v; });
}

}  // namespace hv
