// The array statements of text data files as the array reader and writer
// meet them (`txphmd2`, with its front end `txphmd`): for a read from a
// file the how-much-data statement is parsed and its sizes checked against
// the caller's; for terminal input the prompt is printed; for a write the
// comment lines before an array and the statement itself are written. The
// size checks (`hvchmd2`, `hvchmd`, and the 8-byte `hvchmd2i8`,
// `hvchmdi8`) compare required sizes with the sizes found on a file,
// ignoring dimensions of size 1.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// Size lists have 15 entries. `dftopt` is the style field (at least 3
// characters); `datsep` the separator of spreadsheet styles (empty for
// none). On a file read `rqsz` and `rqdim` come back as the sizes found on
// the file; `rqmap` maps each required dimension to its dimension of
// `orsz`.
void txphmd2(std::string_view acttp, std::int32_t actun, char rqdtp, bool knowsz, bool fixdim, std::string& dftopt,
             std::string_view datsep, bool solnfl, bool wras, std::span<const std::int32_t> orsz, bool& isrd,
             bool& iswr, bool& isterm, std::span<std::int32_t> rqsz, std::int32_t& rqdim,
             std::span<std::int32_t> rqmap, std::int32_t& lengthstringsonfile, bool usesei, bool& perfm,
             bool& doneok, bool wrhdln, std::string_view wrhead, std::string_view wrlnm, std::string& errmes);
void txphmd(std::string_view acttp, std::int32_t actun, char rqdtp, bool knowsz, bool fixdim, std::string& dftopt,
            std::string_view datsep, bool solnfl, bool wras, std::span<const std::int32_t> orsz, bool& isrd,
            bool& iswr, bool& isterm, std::span<std::int32_t> rqsz, std::int32_t& rqdim,
            std::span<std::int32_t> rqmap, bool usesei, bool& perfm, bool& doneok, bool wrhdln,
            std::string_view wrhead, std::string_view wrlnm, std::string& errmes);

// Required sizes `rqsz` (15) against the first `fldim` sizes `flsz` found
// on a file: `perfm` an exact match, `szok` equal once sizes 1 and 0 are
// dropped; a mismatch prints the two "Expecting ..." lines.
void hvchmd2(std::span<const std::int32_t> rqsz, std::int32_t fldim, std::span<const std::int32_t> flsz,
             std::string_view dataslicestring, bool& szok, bool& perfm, std::string& errmes);
void hvchmd(std::span<const std::int32_t> rqsz, std::int32_t fldim, std::span<const std::int32_t> flsz, bool& szok,
            bool& perfm, std::string& errmes);
// 8-byte sizes; the entries of `flsz` after `fldim` are set to 1 first.
void hvchmd2i8(std::span<const std::int64_t> rqsz, std::int32_t fldim, std::span<std::int64_t> flsz,
               std::string_view dataslicestring, bool& szok, bool& perfm, std::string& errmes);
void hvchmdi8(std::span<const std::int64_t> rqsz, std::int32_t fldim, std::span<std::int64_t> flsz, bool& szok,
              bool& perfm, std::string& errmes);

}  // namespace hv
