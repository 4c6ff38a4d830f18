// Number and text conversion in the system's forms: integers to left-adjusted
// text (with a returned length, optional thousands separators, an explicit
// sign on request), the recogniser of unsigned integers with the "largest
// integer allowed" test, free-form readers of integers and reals, the
// fixed-width real form of the memory report, numbers and ranges appended to
// a line of limited width, a text placed into a field with its cut marked
// "..", and the decoding of coded check results.
//
// Text fields are std::string whose size is the field length (out fields are
// sized by the caller); texts put into them are blank-padded or cut. The
// message argument `errmes` is such a field (70 characters normally).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// ---- integer to text ---------------------------------------------------------

// Digits of a non-negative integer, left-adjusted in `ch`; `length` = number
// of digits. A negative value or a field too short stops the run.
void hvpitc(std::int32_t posint, std::string& ch, std::int32_t& length, std::string& errmes);
// The same for an 8-byte integer, with "," between groups of three digits
// when `usecomma` is true.
void hvpi8tc(std::int64_t posint, bool usecomma, std::string& ch, std::int32_t& length, std::string& errmes);
// "-" and the digits for a negative value, the digits otherwise.
void hvaitc(std::int32_t value, std::string& ch, std::int32_t& length, std::string& errmes);
// "+" (zero and positive) or "-" and the digits.
void hvistc(std::int32_t value, std::string& ch, std::int32_t& lchar, std::string& errmes);

// ---- text to integer and real ------------------------------------------------

// Recognises an unsigned decimal integer (digits only, up to the trimmed
// length) and tests it against "max int". `mess` receives "found X which is
// not a digit" or "largest integer allowed is 2147483647"; `value` is -1
// unless a valid integer was read.
void hvctip2(std::string_view chstr, bool& alldigits, bool& okbuttoolarge, std::string& mess, std::int32_t& value,
             std::string& errmes);
// `isint` true when `chstr` is all digits and not too large; else value -1.
void hvctip(std::string_view chstr, bool& isint, std::int32_t& value, std::string& errmes);
// All digits: the 8-byte value and true; otherwise 0 and false.
void hvcti8p(std::string_view chstr, bool& isinti8, std::int64_t& inti8, std::string& errmes);
// True when every character up to the trimmed length (at least 1) is 0-9.
void hvalldg(std::string_view thisstring, bool& arealldigits, std::string& errmes);

// Free-form integer read of the whole field (leading blanks skipped,
// optional sign, digits; the item ends at a blank, comma, slash or the end).
// A negative stored result gives the error return "E-Character is not a
// digit"; a field that holds no integer ends the run.
void hvchti(std::string_view char1, std::int32_t& int1, std::string& errmes);
void hvchti8(std::string_view char1, std::int64_t& int8, std::string& errmes);
// Free-form real read with an ok flag (decimal notation, exponent letter E
// or D); a blank field, a leading separator or a bad item gives false.
void hvchtr(std::string_view ch, bool& isok, float& value, std::string& errmes);
void hvchtdbl(std::string_view ch, bool& isok, double& value, std::string& errmes);

// ---- integer widths and sizes ------------------------------------------------

// The value as a 4-byte integer, checked against +-"max int".
void hvi8toi4(std::int64_t inti8, std::int32_t& inti4, std::string& errmes);
// The value as an 8-byte integer.
std::int64_t hvinti8(std::int32_t inti4, std::string& errmes);
// Whether one allocation of that many bytes is too big for the build.
void hvtoobigtoa(std::int64_t totalsizebytes, std::string_view datatp1, bool& sizetoobig,
                 std::int64_t& maxsizeallowed, std::string& errmes);

// ---- reals, lines and fields -------------------------------------------------

// The value with `ndec` decimals right-aligned in all but the last position
// of `ch` (exponent form when it would not fit; zero ends in "*").
void rtoch(float real, std::int32_t ndec, std::string& ch, std::string& errmes);
// Appends one number to a line of `width` characters; `chleft` counts the
// free characters. `which` = 1 writes ", " first on a line in use.
void prnumc(std::int32_t number, std::int32_t which, std::int32_t width, std::int32_t& chleft, std::string& line,
            bool& isroom, std::string& errmes);
// Appends the range "num1 - num2" (or "," when it does not fit).
void prdshc(std::int32_t num1, std::int32_t num2, std::int32_t width, std::int32_t& chleft, std::string& line,
            bool& isroom, std::string& errmes);
// Places `incs` into `outcs` ("l", "c", "r" by `posch`), or cuts it with
// ".." where `posellipsis` says ("l", "r", "c", "d" keeps the decimals).
void hvptcs2(char posch, std::string_view incs, std::string& outcs, char posellipsis, std::string& errmes);
// hvptcs2 with the cut at the right.
void hvptcs(char posch, std::string_view incs, std::string& outcs, std::string& errmes);
// Message text of a coded check result: "E 1 110" -> "E--TYPE: 1  POSITION: 110".
void dcdev(std::string_view errval, std::string& errmes);

// ---- free-form items (the file layer's list-directed read of one item) ---

enum class FreeReadStatus { ok, null_value, error };

// Reads the first item of `field` as an integer (8-byte); `null_value` when
// the field is blank or the item is empty (a leading comma or slash).
FreeReadStatus free_read_int(std::string_view field, std::int64_t& value);
// The same for a real; `single` rounds to a 4-byte real (range checked).
FreeReadStatus free_read_real(std::string_view field, double& value, bool single);

}  // namespace hv
