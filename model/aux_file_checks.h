// Checks of the values the model program takes from its Auxiliary
// Statement and Table files, made where they enter: every count, list total,
// table, set, coefficient and file number is tried against what it indexes
// and against what the files hold before it sizes a table or is used as an
// index. A value that cannot be right is a damaged file: the run stops with
// "E-Corrupted data: " followed by the file's name and what is wrong (a
// data error, class user_err_id).
//   aux_corrupt          the stop
//   aux_header_entries   values a header holds on the Table file
//   aux_room             the most entries a count may ask of a header
//   aux_check_count      one count against its header
//   aux_check_numbers    a column of numbers, each in a range
//   aux_check_lengths    a column of list lengths against the list
//   check_axs_counts     the Statement head, before the tables are sized
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/axs_head.h"

namespace hv {

// Stops the run: the line " %% Corrupted data in <file>: <what>" and the
// message "E-Corrupted data: <file>: <what>" (the file of `unit`).
[[noreturn]] void aux_corrupt(std::int32_t unit, std::string_view what);

// The number of values header `header` holds on the unit's Header Array
// file (the product of its dimensions), -1 when the file lacks it.
std::int64_t aux_header_entries(std::int32_t unit, std::string_view header);

// The most entries a count may ask of `header`: what the header holds, or,
// when the file lacks it (the reader then stops for the missing header),
// the size of the file in bytes.
std::int64_t aux_room(std::int32_t unit, std::string_view header);

// Stops as corrupted data when `header` holds more values than the `cap`
// entries of the table that its count sized.
void aux_check_room(std::int32_t unit, std::string_view header, std::size_t cap);

// `count` (entries of `header`, named `what` in the report) must be 0 or
// more and at most aux_room(unit, header) / `per` (entries per object).
// A count read from the file on another unit (`counted_in`, not 0) is
// reported against that file, the header named with its own file.
void aux_check_count(std::int32_t unit, std::string_view header, std::int64_t count, std::string_view what,
                     std::int64_t per = 1, std::int32_t counted_in = 0);

// Entries 1 to n of `v` (read from `header`) must lie in lo..hi.
void aux_check_numbers(std::int32_t unit, std::string_view header, std::span<const std::int32_t> v, std::int32_t n,
                       std::int64_t lo, std::int64_t hi);

// Entries 1 to n of `v` (read from `header`) are lengths of consecutive
// stretches of a list of `total` entries (header `list`): each must be 0 to
// `most`, and together at most `total`. Returns their sum.
std::int64_t aux_check_lengths(std::int32_t unit, std::string_view header, std::span<const std::int32_t> v,
                               std::int32_t n, std::int64_t most, std::int64_t total, std::string_view list);

// The counts of the Statement head (already in the model tables and `head`)
// against the Table file on `axtun` and the bytes of both files; also the
// variable and equation counts of a program without equations.
void check_axs_counts(std::int32_t axsun, std::int32_t axtun, const AxsHead& head);

}  // namespace hv
