// The plain-record ("4b") form of result files and the choice between it
// and the header ("ha") form. A writer of a result file takes a 2-character
// write type: "ha" puts each table as a header of the Header Array format,
// "4b" as a record holding the table's 4-character name followed by the
// table as blocked one-dimensional record chains, each record opening with
// the fill string of four blanks.
//
// `result_form_4b` checks the write type for a writer (any other type stops
// with "E-Unexpected WriteType:" and the type); `write_name_record` writes
// the name record, a failed write stopping the run with the write-error
// class, the I/O status and the unit; the chain writers take the record
// limits of the platform ("mmrlch" strings, "mmrli" integers, "mmrlr"
// reals) unless the caller names another (`mrecl` > 0). The header
// writers put the first `n` entries of a table as one header of the "ha"
// form (strings blank-filled or cut to `len`, the long name to 70).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// The fill string that opens every record of a chain.
inline constexpr std::string_view kChainFill = "    ";

// True for "4b", false for "ha"; any other type stops `routine`.
bool result_form_4b(std::string_view routine, std::string_view writetype, std::string& errmes);

// One record holding `name` (4 characters, blank-filled).
void write_name_record(std::string_view routine, std::int32_t unit, std::string_view name, std::string& errmes);

// The chain of the first `n` strings, each blank-filled or cut to `len`.
void write_string_chain(std::int32_t unit, std::span<const std::string> strings, std::int32_t n, std::int32_t len,
                        std::string& errmes, std::int32_t mrecl = 0);
// The chain of the first `n` letters (strings of 1).
void write_letter_chain(std::int32_t unit, std::span<const char> letters, std::int32_t n, std::string& errmes,
                        std::int32_t mrecl = 0);
// The chains of the first `n` integers and reals.
void write_int_chain(std::int32_t unit, std::span<const std::int32_t> values, std::int32_t n, std::string& errmes,
                     std::int32_t mrecl = 0);
void write_real_chain(std::int32_t unit, std::span<const float> values, std::int32_t n, std::string& errmes,
                      std::int32_t mrecl = 0);

// Headers of the "ha" form: n strings of `len`, n strings of 1, n x 1
// integers.
void put_string_header(std::int32_t unit, std::string_view header, std::span<const std::string> strings,
                       std::int32_t n, std::int32_t len, std::string_view lname, std::string& errmes);
void put_letter_header(std::int32_t unit, std::string_view header, std::span<const char> letters, std::int32_t n,
                       std::string_view lname, std::string& errmes);
void put_int_header(std::int32_t unit, std::string_view header, std::span<const std::int32_t> values,
                    std::int32_t n, std::string_view lname, std::string& errmes);

}  // namespace hv
