// The per-unit header index of open Header Array files (module `HAR_files`):
// for every unit a dictionary of its headers in the order they were first
// added (file order for the headers found when the file was opened), found
// without regard to the case of letters; and, beside it, every header name
// in the order the headers stand in the file, repeated names included, for
// the duplicate-header policy.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "core/object_dicts.h"
#include "core/str.h"
#include "har/header_info.h"

namespace hv {

struct HarFilesState {
  // Unit number (decimal text) -> the unit's "HINDEX" dictionary; empty
  // while no unit has an index.
  dict_str_dict_str_header_index* index = nullptr;
  // Unit number -> every header name of the unit in file order.
  std::map<std::int32_t, std::vector<str>> names_in_file_order;
};
HarFilesState& har_files_state();

// Gives the unit a new empty header dictionary (dropping any it had).
void ensure_har_file_index(std::int32_t unitnr);
// Stores the header under its header_name (a header of that name is
// replaced and keeps its place). Stops when `hindex` is empty.
void add_header_to_har_file(std::int32_t unitnr, header_index* hindex);
// A new reference to the header (trailing blanks ignored); creates it when
// asked to. Stops for a unit without index or an unknown header not to be
// created.
void get_header_index(std::int32_t unitnr, const str& header, header_index*& hindex, bool should_generate);
// A reference to the sub-header (default "DATA") of an existing header.
void get_subheader_info(std::int32_t unitnr, const str& header, header_info*& hinfo,
                        std::optional<str> subheader = std::nullopt);
// Whether the unit has the header (and, when given, its sub-header). A unit
// without index has no headers.
bool file_has_header(std::int32_t unitnr, const str& header, std::optional<str> subheader = std::nullopt);
// The names of all headers of the unit in the dictionary's order.
void get_headers_on_file(std::int32_t unitnr, std::vector<str>& headers);
// Drops the unit's dictionary (releasing its headers); the index itself
// goes when no unit is left.
void remove_har_file_index(std::int32_t unitnr);
// Whether the unit has a header dictionary.
bool unit_has_har_index(std::int32_t unitnr);

// Notes that a header of this name stands next in the unit's file.
void record_header_in_file_order(std::int32_t unitnr, const str& name);
// Every header name of the unit in file order, a repeated name as often as
// it stands in the file (empty for a unit without index).
void get_header_names_in_file_order(std::int32_t unitnr, std::vector<str>& names);

}  // namespace hv
