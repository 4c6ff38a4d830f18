// Reading runs of numbers and text lines into places st, st+jump, ... of a
// caller's array, from the user (unit 0: the terminal or the Stored-input
// file) or from a text data file. Numbers may be spread over lines, several
// to a line, separated by blanks, tabs or single commas, with the repeat
// form count*value (3*7 stands for 7, 7, 7). A bad item or too many values
// shows the line with a "?" under the fault; with input recovery the user
// types all the values again, otherwise the run stops (a data file returns
// not done). Style "hv" reads line by line through the line reader; style
// "ft" is a free-format read of a data file.
//
// Positions are counted from 1: value k (k = 0 .. number-1) goes to
// element st + k*jump, which is index st-1 + k*jump of the span.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

inline constexpr std::int32_t kArrayLineLength = 510;  // `mmread`
inline constexpr std::int32_t kArrayLineUse = 500;     // `mmline`

// The engine: fills exactly one of the three arrays (its use flag true).
void hvinrdia(std::int32_t readun, std::string_view style, bool usesinglearray, std::int64_t dimsinglearray,
              std::span<float> singlearray, bool usedoublearray, std::int64_t dimdoublearray,
              std::span<double> doublearray, bool useintarray, std::int64_t dimintarray,
              std::span<std::int32_t> intarray, std::int64_t st, std::int64_t number, std::int64_t jump, bool& doneok,
              std::string& errmes);

// 4-byte or 8-byte reals; an error left in `errmes` stops the run.
void hvinrda(std::int32_t readun, std::string_view style, bool usesinglearray, std::int64_t dimsinglearray,
             std::span<float> singlearray, bool usedoublearray, std::int64_t dimdoublearray,
             std::span<double> doublearray, std::int64_t st, std::int64_t number, std::int64_t jump, bool& doneok,
             std::string& errmes);
void hvinra(std::int32_t readun, std::string_view style, std::int32_t dim, std::span<float> arr, std::int32_t st,
            std::int32_t number, std::int32_t jump, bool& doneok, std::string& errmes);

// 4-byte integers.
void hvini3(std::int32_t readun, std::string_view style, std::int64_t dim, std::span<std::int32_t> arr,
            std::int64_t st, std::int64_t number, std::int64_t jump, bool& doneok, std::string& errmes);
// The same with 4-byte sizes; an error left in `errmes` stops the run.
void hvini2(std::int32_t readun, std::string_view style, std::int32_t dim, std::span<std::int32_t> arr,
            std::int32_t st, std::int32_t number, std::int32_t jump, bool& doneok, std::string& errmes);
// Integers from the user; not done stops with "E-DONEOK problem".
void hvinia(std::int32_t dim, std::span<std::int32_t> arr, std::int32_t st, std::int32_t number, std::int32_t jump,
            std::string& errmes);

// One item: a value, or a repeat count, "*" and a value. With `needinteger`
// an integer, else a 4-byte real (`needsingle`) or an 8-byte real. `number`
// is the repeat count; `mes` and `errpos` describe a fault.
void hvctmrdi(std::string_view charst, bool needsingle, bool needinteger, bool& isok, std::int64_t& number,
              float& singlevalue, double& doublevalue, std::int32_t& intvalue, std::string& mes,
              std::int32_t& errpos, std::string& errmes);
void hvctmr(std::string_view charst, bool& isok, std::int64_t& number, float& value, std::string& mes,
            std::int32_t& errpos, std::string& errmes);

// Text strings, one input line each: the first `lenstringstoread`
// characters of line k go to characters charstpos .. of element st+k*jump
// (each element `lenstringsinmemory` long, `maxnumstrings` of them).
void hvinca(std::int32_t readun, std::string_view style, std::int64_t maxnumstrings, std::int64_t st,
            std::int64_t number, std::int64_t jump, std::int32_t lenstringsinmemory, std::int32_t charstpos,
            std::int32_t lenstringstoread, bool& doneok, std::string& errmes, std::span<std::string> stringarray);

}  // namespace hv
