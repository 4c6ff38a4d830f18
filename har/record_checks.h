// Checks after every read or write of part of a Header Array record, with
// the two-line report that names the current file, header, routine and
// line before the run stops; and the stop for data whose counts or
// positions cannot be right (a damaged file).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/str.h"

namespace hv {

// Context of the current file and header (module `read_write_error_handler`).
struct RwErrorState {
  str filename;  // the file's name between double-quote characters
  str headname;  // the header's name between double-quote characters
};
RwErrorState& rw_error_state();

// Stores the name of the unit's file and the header name (trailing blanks
// removed), each between double-quote characters.
void set_error_info(std::int32_t unitnr, std::string_view header);

// Returns when ios is 0, the two markers agree and `blanks` is all blanks;
// otherwise reports and stops ("E-Error in read", "E-End of file during
// read", "E-Record length mismatch", "E-Nonblank at start of record"). Each
// of these is a fault of the file being read: a data error (user_err_id).
void check_read(std::string_view caller, std::int32_t line, int ios, std::int32_t rec_len, std::int32_t rec_len1,
                std::string_view blanks);

// Returns when ios <= 0; otherwise reports and stops with "E-Error in
// write": a write the device refused (no space, the file-size limit, an
// I/O error) adds the system's reason and is a write error (write_err_id,
// exit 1), any other failure an internal one.
void check_write(std::string_view caller, std::int32_t line, int ios);

// A record whose counts, lengths or positions cannot be right: the same two
// report lines, then a stop with "E-Corrupted data: " and the reason
// (a data error of the file, class user_err_id).
[[noreturn]] void report_corrupt(std::string_view caller, std::int32_t line, std::string_view reason);

// The stop of a reader whose records, read without a fault of their own,
// do not add up to what the header says (records left over, records-left
// counts out of sequence, strings not used): the line naming the file and
// header, the routine's line when `line` is above 0, then a stop with
// `message` as it stands, as a data error (user_err_id).
[[noreturn]] void report_damaged(std::string_view caller, std::string_view message, std::int32_t line = 0);

// Whether the product of non-negative dimensions read from a file fits in
// an 8-byte integer: no array can have more elements than that.
bool dims_product_fits(std::span<const std::int64_t> dims);

}  // namespace hv
