// Arrays on text data files (`rwrictx`): one array, or a rectangular
// section of one, moved between memory and a text data file or the
// terminal. This file holds the routine's entry checks and its read path
// (a write continues from the entry checks in har/text_write.h):
// the how-much-data statement is read and checked (har/array_statements.h),
// the values are read (har/text_values.h) straight into the caller's array
// or into a work vector that is then scattered over the section, and the
// read is echoed. `txortr` asks the terminal user for row or column order.
//
// Sizes: D (`dimarray`), start positions S (`stposarray`) and counts N
// (`hmtoreadorwritearray`), 15 8-byte entries each, those beyond the
// array's own dimensions 1. The section holds the elements with
// S(k) <= i(k) <= S(k)+N(k)-1; the array is stored first index fastest.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// Exactly one of the four array kinds is used. A read with `knosz` false
// takes N from the file (it comes back in `hmtoreadorwritearray`). Returns
// `doneok` false, having said why, when the statement is missing or does
// not match, the section does not fit the array, or the values could not
// be read; every other fault stops the run.
void rwrictx(std::string_view acttp, std::int32_t actun, bool knosz, bool fixdim, std::int32_t csdim,
             bool readwritedirectly, std::span<const std::int64_t> dimarray,
             std::span<const std::int64_t> stposarray, std::span<std::int64_t> hmtoreadorwritearray,
             bool usesinglearray, std::int64_t sizesinglearray, std::span<float> singlearray, bool usedoublearray,
             std::int64_t sizedoublearray, std::span<double> doublearray, bool useintarray,
             std::int64_t sizeintarray, std::span<std::int32_t> intarray, bool usechararray,
             std::int64_t sizechararray, std::span<char> chararray, std::int32_t lenstringsinmemory,
             std::int32_t charstpos, std::int32_t lenstringstoreadorwrite, std::string& dftopt,
             std::string_view datsep, bool solnfl, std::int32_t mcprow, bool neltx, bool usesei,
             std::string_view csname, std::span<const std::int32_t> setnoarray,
             std::span<const std::int64_t> eltnoarray, std::int32_t mmnst, std::span<const std::string> stnm,
             std::string_view stelst, std::span<const std::int64_t> elad, std::int32_t lenstringsinstel,
             std::int64_t mmel, std::span<const std::string> stel, bool report, bool& doneok, bool wrhdln,
             std::string_view wrhead, std::string_view wrlnm, std::string& errmes);

// The lines that say a section does not fit the array (shared by the
// read and write paths).
void rwrictx_too_small_lines();

// Asks for row ("row", the default) or column ("col") order when `rqdim`
// exceeds 1; a vector is read in column order without asking.
void txortr(std::int32_t rqdim, std::string& dftopt, std::string& errmes);

}  // namespace hv
