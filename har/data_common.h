// What the get and put calls by header name share: the fit of a placement
// in the caller's array (checked before any value moves), the lookup that
// stops a run when a header is missing, and the echo rule (no echo for
// headers whose names begin with "XX", else as the echo switch says).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "har/indexer.h"

namespace hv {

// One placement: memory extents `dims`, start positions `start`, counts
// `count` per dimension, optional element maps (a mapped dimension takes
// its positions from the map instead of start and count), and the array
// position `first` of the element (1, 1, ...). `size` is the number of
// elements of the caller's array. Every dimension but the last must keep
// within its extent (all of them when `check_last`); the last position
// reached must lie in 1..size. On failure ends the run as a user error in
// the name `routine` that names the header and both sizes, after a line
// naming the header and the file on `unit` when the unit is a file.
void check_placement_fits(std::string_view routine, std::int32_t unit, std::string_view header,
                          std::span<const std::int64_t> dims,
                          std::span<const std::int64_t> start, std::span<const std::int64_t> count,
                          const std::vector<mappings>* maps, std::int64_t first, std::int64_t size,
                          bool check_last);

// Ends the run as a user error when the counts of a read do not add up to
// the number of values stored.
void check_transfer_count(std::string_view routine, std::int32_t unit, std::string_view header, std::int64_t stored,
                          std::int64_t transferred);

// Stops with "E-HEADER NOT FOUND" (after the line naming the header between
// `quote` characters) when the unit has no header of that name.
void require_header(std::string_view routine, std::int32_t unit, std::string_view header, char quote);

// The echo switch answers "on" or "local".
bool echo_switch_on(std::string& errmes);
// The echo rule of the gets and the matrix puts: the name does not begin
// with "XX" (any case) and the echo switch is on.
bool header_echo_wanted(std::string_view header, std::string& errmes);

// Stops as an internal error when the caller's array holds fewer than the
// `declared` elements its size arguments give (or these are negative).
void check_declared_size(std::string_view routine, std::int64_t declared, std::size_t actual);
// The caller's string length: the length shared by all strings of the
// array (0 for none); strings of different lengths stop as an internal error.
std::int32_t caller_string_length(std::string_view routine, std::span<const std::string> array);

// The header name as messages show it: trailing blanks removed.
std::string shown_name(std::string_view header);

}  // namespace hv
