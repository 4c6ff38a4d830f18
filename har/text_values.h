// The values of one array of a text data file, read after its
// how-much-data statement (`rdricvtx`): column by column ("col"), row by
// row ("row"), or row by row in spreadsheet form ("sso", a free-format
// read: commas or blanks between values, "r*v" repeats, an empty field
// keeps the element, "/" ends the row). At the terminal each column or row
// is prompted for with its position-and-size text, such as (1-3, 2), which
// `hvcpsz`, `hvcpsz2` and `hvcpsz3` build.
//
// Targets are stored first index fastest; positions are 1-based (element p
// is index p-1 of a span). A string p of the character target occupies the
// characters (p-1)*lenstringsinmemory+1 .. p*lenstringsinmemory; a string
// read is stored from its character `charstpos` on.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// The longest string `rdricvtx` reads.
inline constexpr std::int32_t maxstringlength = 4096;

// `rdsz` has 15 sizes (those beyond `rddim` are 1). Exactly one of the
// four flags is true. Values never go beyond the target's length: a target
// too short for the announced sizes fails the read (`doneok` false).
void rdricvtx(std::int32_t actun, std::string_view dftopt, std::span<const std::int32_t> rdsz, std::int32_t rddim,
              bool readintosinglearray, std::int64_t sizesinglearray, std::span<float> singlearray,
              bool readintodoublearray, std::int64_t sizedoublearray, std::span<double> doublearray,
              bool readintointarray, std::int64_t sizeintarray, std::span<std::int32_t> intarray,
              bool readintochararray, std::int64_t sizechararray, std::int32_t lenstringsinmemory,
              std::int32_t charstpos, std::int32_t lenstringstoread, bool& doneok, std::string& errmes,
              std::span<char> chararray);

// Position-and-size texts: "(" items ", " ... ")"; an item is "%k" for the
// k-th negative start, s for size 1, "0" for size 0, "s-e" otherwise.
// `chr` is the field, `lchar` the position of the ")".
void hvcpsz(std::int32_t acdim, std::int32_t s1, std::int32_t s2, std::int32_t s3, std::int32_t s4, std::int32_t s5,
            std::int32_t s6, std::int32_t s7, std::int32_t n1, std::int32_t n2, std::int32_t n3, std::int32_t n4,
            std::int32_t n5, std::int32_t n6, std::int32_t n7, std::string& chr, std::int32_t& lchar,
            std::string& errmes);
void hvcpsz2(std::int32_t acdim, std::int32_t dimarrays, std::span<const std::int32_t> startposarray,
             std::span<const std::int32_t> sizearray, std::string& chr, std::int32_t& lchar, std::string& errmes);
void hvcpsz3(std::int32_t acdim, std::int32_t dimarrays, std::span<const std::int64_t> startposarray,
             std::span<const std::int64_t> sizearray, std::string& chr, std::int32_t& lchar, std::string& errmes);

}  // namespace hv
