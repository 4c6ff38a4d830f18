// Writing arrays on text data files: the write path of `rwrictx` (the
// routine's arguments, entry checks and read path are with the reader in
// har/text_read.h), the string-line writer `wronestring`, and `rwrictxss`,
// the front end through which coefficients are read from and written to
// text data files and the terminal, subset maps included.
//
// A write gives, in order: with set and element information a line
// "! Coefficient NAME(SET,...)", the how-much-data block
// (har/array_statements.h), for three or more dimensions a comment
// announcing the matrices, and the body in one of four styles:
//   "row"  each matrix row by row through the listing writer
//          (har/text_listing.h), each preceded by its submatrix heading
//          (har/text_headings.h);
//   "col"  the same column by column;
//   "sse"  spreadsheet lines with element labels: a header line of column
//          names and a label cell at the start of each row;
//   "sso"  spreadsheet lines of values only.
// Each matrix of numbers is followed by a line holding one blank.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// The write style check of `rwrictx`'s entry: a style other than "row",
// "col", "sse", "sso", or a spreadsheet style on the terminal, stops the
// run with "E - bad call to RWRICTX".
void rwrictx_check_write_style(std::int32_t actun, std::string_view dftopt, std::string& errmes);

// The write path of `rwrictx`, after its entry checks: `dims`, `start`,
// `count` are D, S and N (15 each), `orsz` N as 4-byte sizes; `elad4` and
// `mmel4` the 4-byte element-address table and count of the argument
// texts, `elad` and `mmel` the 8-byte ones of the listings and string
// labels.
void rwrictx_write(std::int32_t actun, bool fixdim, std::int32_t csdim, bool readwritedirectly,
                   std::span<const std::int64_t> dims, std::span<const std::int64_t> start,
                   std::span<const std::int64_t> count, std::span<const std::int32_t> orsz, bool usesinglearray,
                   std::int64_t sizesinglearray, std::span<const float> singlearray, bool usedoublearray,
                   std::int64_t sizedoublearray, std::span<const double> doublearray, bool useintarray,
                   std::int64_t sizeintarray, std::span<const std::int32_t> intarray, bool usechararray,
                   std::int64_t sizechararray, std::span<const char> chararray, std::int32_t lenstringsinmemory,
                   std::int32_t charstpos, std::int32_t lenstringstoreadorwrite, std::string& dftopt,
                   std::string_view datsep, bool solnfl, std::int32_t mcprow, bool neltx, bool usesei,
                   std::string_view csname, std::span<const std::int32_t> setnoarray,
                   std::span<const std::int64_t> eltnoarray, std::int32_t mmnst, std::span<const std::string> stnm,
                   std::string_view stelst, std::span<const std::int32_t> elad4, std::int32_t mmel4,
                   std::span<const std::int64_t> elad, std::int64_t mmel, std::span<const std::string> stel,
                   bool report, bool& doneok, bool wrhdln, std::string_view wrhead, std::string_view wrlnm,
                   std::string& errmes);

// One string as a line: string `thisstringnumber` of `stringchararray`
// (strings `lenstringsinmemory` characters apart from character
// `charstpos`) in a field of `lenstringstoreadorwrite` columns, then "! "
// and the element names of the position `thisargposarray` joined by ":".
void wronestring(std::int32_t actun, std::int64_t thisstringnumber, std::int64_t sizestringchararray,
                 std::span<const char> stringchararray, std::int32_t charstpos, std::int32_t lenstringsinmemory,
                 std::int32_t lenstringstoreadorwrite, std::int32_t csdim,
                 std::span<const std::int64_t> thisargposarray, std::span<const std::int32_t> setnoarray,
                 std::int32_t mmnst, std::string_view stelst, std::span<const std::int64_t> elad, std::int64_t mmel,
                 std::int32_t llstel, std::span<const std::string> stel, std::string& errmes);

// Reads ("r") or writes ("w") a coefficient, or a section of one, on a
// text data file or the terminal. The arguments are those of `rwrictx`
// without `readwritedirectly`, with the subset-map tables after `mcprow`:
// per dimension the length of its subset chain `nssmap` (0: none), the
// chain entries `ssmpsk` (`mxmpsk` of them), the subset maps `ssmp`
// (`dssmp`) and the subset offsets `ssios` (`mmnss`). Through subset maps
// the values pass through work arrays of the caller's kind.
void rwrictxss(std::string_view acttp, std::int32_t actun, bool knosz, bool fixdim, std::int32_t csdim,
               std::span<const std::int64_t> dimarray, std::span<const std::int64_t> stposarray,
               std::span<std::int64_t> hmtoreadorwritearray, bool usesinglearray, std::int64_t sizesinglearray,
               std::span<float> singlearray, bool usedoublearray, std::int64_t sizedoublearray,
               std::span<double> doublearray, bool useintarray, std::int64_t sizeintarray,
               std::span<std::int32_t> intarray, bool usechararray, std::int64_t sizechararray,
               std::span<char> chararray, std::int32_t lenstringsinmemory, std::int32_t charstpos,
               std::int32_t lenstringstoreadorwrite, std::string& dftopt, std::string_view datsep, bool solnfl,
               std::int32_t mcprow, std::span<const std::int32_t> nssmap, std::int32_t mxmpsk,
               std::span<const std::int64_t> ssmpsk, std::int64_t dssmp, std::span<const std::int64_t> ssmp,
               std::int32_t mmnss, std::span<const std::int64_t> ssios, bool neltx, bool usesei,
               std::string_view csname, std::span<const std::int32_t> setnoarray,
               std::span<const std::int64_t> eltnoarray, std::int32_t mmnst, std::span<const std::string> stnm,
               std::string_view stelst, std::span<const std::int64_t> elad, std::int32_t lenstringsinstel,
               std::int64_t mmel, std::span<const std::string> stel, bool report, bool& doneok, bool wrhdln,
               std::string_view wrhead, std::string_view wrlnm, std::string& errmes);

}  // namespace hv
