// The pieces the checks of the Auxiliary Table file's headers share
// (model/aux_table_rules_*.cpp): the header table's row of a header and
// the size of the table it indexes in the model tables as read, the range
// and letter checks that take their bounds from the row, the statement
// groups' lists in "CSRI", whether one set lies within another through
// the model's subsets, and the argument and file checks of the READ, WRITE
// and DISPLAY statements. Each check that finds the file damaged stops
// the run through `aux_corrupt`.
//   row, row_values        a header's row, its values
//   table_count            the entries of a table as read
//   in_table               a column against its row's range
//   letters, row_letters   a column of one-letter entries against a list
//   among                  values for a message
//   group_lists, list_entry  the groups' lists in "CSRI"
//   within                 set inclusion as a statement group finds it
//   args_in_range, args_within  the argument patterns of a statement
//   file_numbers, data_file     the files statements name
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/aux_header_table.h"
#include "model/mqmgcom1.h"

namespace hv::aux_rules {

inline constexpr std::int32_t kBig = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();

inline std::size_t at(std::int64_t n) { return static_cast<std::size_t>(n - 1); }
inline std::string num(std::int64_t n) { return std::to_string(n); }
inline std::string quoted(std::string_view header) { return "header \"" + std::string(header) + "\""; }

// The row of `header`; every header a check names has one (a header
// without one is the program's own fault, an internal stop).
const AuxHeaderRow& row(std::string_view header);

// The values of a header's row, one string each.
std::vector<std::string_view> row_values(std::string_view header);

// The number of entries of table `t` in the model tables as read.
std::int64_t table_count(std::int32_t unit, AuxTable t);

// Entries 1 to n of `v` (header `header`) lie in the range of the
// header's row: from its least value to the size of the table it indexes.
void in_table(std::int32_t unit, std::string_view header, std::span<const std::int32_t> v, std::int32_t n);

// Entries 1 to n of the one-letter column `v` (header `header`) must be
// among the letters `allowed`.
void letters(std::int32_t unit, std::string_view header, std::span<const char> v, std::int32_t n,
             std::string_view allowed);

// Entries 1 to n of the one-letter column `v` are among the letters of
// the header's row.
void row_letters(std::int32_t unit, std::string_view header, std::span<const char> v, std::int32_t n);

// Values for a message: "a, b or c".
std::string among(const std::vector<std::string_view>& values);

// The list of statement group g (from 1) in "CSRI": its start (from 0)
// and length. The lengths are checked as "NCSR" is read.
struct GroupList {
  std::int64_t start = 0;
  std::int32_t n = 0;
};
std::vector<GroupList> group_lists(const Mqmgcom1& m);
// Entry i (from 1) of list `l`.
std::int32_t list_entry(const Mqmgcom1& m, const GroupList& l, std::int32_t i);

// Set `small` lies within set `big` through the subsets of the model,
// as the statement of group g finds them: those before the group in the
// preliminary pass (`before_only`), the VoduRar subsets left out unless
// the group is one of the VoduRar passes; or, where the reader maps one
// onto the other (`same_stem`), the two are intertemporal sets of one
// time index. The writer lifts a set to its coefficient's only through
// subsets.
bool within(std::int32_t small, std::int32_t big, std::int32_t g, bool before_only, bool same_stem);

// The argument patterns of READ, WRITE and DISPLAY statements: a positive
// code is a set (for a WRITE whose set is given beside it, a loop), a
// negative one an element of the set given beside it, within its size.
void args_in_range(std::int32_t unit, std::string_view ag, std::string_view ei, const std::vector<std::int32_t>& arg,
                   const std::vector<std::int32_t>& in, std::int32_t cap, std::int32_t n, bool write);

// The sets over which a READ, WRITE or DISPLAY runs, and the sets of the
// elements a READ or DISPLAY names (header `ei`), lie within the argument
// sets of its coefficient (or variable), the sets of the statement's group
// as it finds them; a READ also maps between intertemporal sets of one
// time index (`same_stem`). `object` gives the coefficient (or variable)
// of a statement's row, below 1 for none.
void args_within(std::int32_t unit, std::string_view ag, std::string_view ei, std::string_view igtp,
                 const std::vector<std::int32_t>& arg, const std::vector<std::int32_t>& in, std::int32_t cap,
                 bool write, bool before_only, bool same_stem,
                 std::int32_t (*object)(std::int32_t row, bool& variable));

// A file number of a READ or WRITE: the terminal (-1), or a logical file
// of one of the kinds `kinds`.
void file_numbers(std::int32_t unit, std::string_view header, const std::vector<std::int32_t>& fln, std::int32_t n,
                  std::span<const char* const> kinds, std::string_view does);

// File f, named by `header` for `who` to read `what` from, is a Header
// Array file the model reads.
void data_file(std::int32_t unit, std::string_view header, const std::string& who, std::int32_t f,
               std::string_view what);

}  // namespace hv::aux_rules
