// Listings of array runs on the terminal, a file unit or both (`hvoardie`):
// the elements start, start+jump, ..., of a real, double or integer array,
// five numbers to a line, or four with labels. With labels each line of
// numbers is preceded by a comment line naming its column elements (by
// element name when the column set's names are known, else by number), and
// the first line ends with a comment naming the row element the run
// belongs to. The text data file writer lists every row or column of a
// matrix this way; without labels the same lines serve dumps of work
// vectors. Fronts: `hvoare`, `hvoaie` (4-byte sizes, real or integer
// array), `hvtoar`, `hvtoai`, `hvtoardi` (no labels).
//
// Number fields: a 4-byte real in 15 characters ("1PG15.8E2"), an 8-byte
// real in 20 ("1PG20.11E3"), one blank between numbers; an integer as its
// shortest text, the line beginning with two blanks and each number
// followed by two. `act`: "t" terminal, "f" the file `unit`, "b" both, "u"
// the unit or the terminal when it is 0; file lines carry one more leading
// blank.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// Appends a real in the general form of a field of `width` characters:
// fixed notation with `sig` significant digits, right-aligned in
// width - expdig - 2 characters and followed by expdig + 2 blanks, when the
// magnitude rounded to `sig` digits lies in [0.1, 10**sig) (zero: "0." and
// sig - 1 zeros); otherwise one digit, the point, `sig` digits and the
// exponent letter, a sign and `expdig` digits (all of them, and still the
// letter, when the exponent needs more), right-aligned in the field.
void append_general(std::string& out, double v, int width, int sig, int expdig, char letter = 'E');

void hvoardie(std::string_view act, std::int32_t unit, bool usesinglearray, std::int64_t dimsinglearray,
              std::span<const float> singlearray, bool usedoublearray, std::int64_t dimdoublearray,
              std::span<const double> doublearray, bool useintarray, std::int64_t dimintarray,
              std::span<const std::int32_t> intarray, std::int64_t start, std::int64_t number, std::int64_t jump,
              bool addlab, bool usesei, bool begmat, std::string_view chrow, std::string_view chcol,
              std::int32_t setnor, std::int32_t elnor, std::int32_t setnoc, std::int32_t mmnst,
              std::string_view stelst, std::span<const std::int64_t> elad, std::int64_t mmel,
              std::span<const std::string> stel, std::string& errmes);

void hvoare(std::string_view act, std::int32_t unit, std::int32_t dim, std::span<const float> array,
            std::int32_t start, std::int32_t number, std::int32_t jump, bool addlab, bool usesei, bool begmat,
            std::string_view chrow, std::string_view chcol, std::int32_t setnor, std::int32_t elnor,
            std::int32_t setnoc, std::int32_t mmnst, std::string_view stelst, std::span<const std::int32_t> elad,
            std::int32_t mmel, std::span<const std::string> stel, std::string& errmes);
void hvoaie(std::string_view act, std::int32_t unit, std::int32_t dim, std::span<const std::int32_t> array,
            std::int32_t start, std::int32_t number, std::int32_t jump, bool addlab, bool usesei, bool begmat,
            std::string_view chrow, std::string_view chcol, std::int32_t setnor, std::int32_t elnor,
            std::int32_t setnoc, std::int32_t mmnst, std::string_view stelst, std::span<const std::int32_t> elad,
            std::int32_t mmel, std::span<const std::string> stel, std::string& errmes);

void hvtoar(std::string_view act, std::int32_t unit, std::int32_t dim, std::span<const float> array,
            std::int32_t start, std::int32_t number, std::int32_t jump, std::string& errmes);
void hvtoai(std::string_view act, std::int32_t unit, std::int32_t dim, std::span<const std::int32_t> array,
            std::int32_t start, std::int32_t number, std::int32_t jump, std::string& errmes);
void hvtoardi(std::string_view act, std::int32_t unit, bool usesinglearray, std::int64_t dimsinglearray,
              std::span<const float> singlearray, bool usedoublearray, std::int64_t dimdoublearray,
              std::span<const double> doublearray, bool useintarray, std::int64_t dimintarray,
              std::span<const std::int32_t> intarray, std::int64_t start, std::int64_t number, std::int64_t jump,
              std::string& errmes);

}  // namespace hv
