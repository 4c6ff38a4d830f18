// Header search and sizes on sequential and stream units.
#include "har/sequential_headers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "har/blocked_1d.h"
#include "har/header_index.h"
#include "har/header_lists.h"
#include "har/hvflwt.h"
#include "sys/close.h"
#include "sys/fileio.h"
#include "sys/inquire.h"

namespace hv {

namespace {

// Builds the value from the least significant byte up, whatever the host's byte order: bytes 2, 1,
// 0, 0 give 258. The unsigned char cast keeps bytes above 127 from being sign-extended into the
// higher ones.
std::int32_t le32(const char* p) {
  std::uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(p[i]);
  return static_cast<std::int32_t>(u);
}

bool is_stream(std::int32_t unit) { return fio::access_word(unit) == "STREAM"; }

std::int64_t stream_position(std::int32_t unit) {
  fio::UnitInquiry q;
  fio::inquire_unit(unit, q);
  return q.position < 0 ? 0 : q.position;
}

void first_record_stop(std::int32_t unit, int ios, std::string& errmes) {
  if (ios < 0) error_stop("RHMD1V2", errmes, end_in_read_err_id, std::nullopt, unit);
  error_stop("RHMD1V2", errmes, read_err_id, ios, unit);
}

}  // namespace

// Each record's start is cut or padded to the length of `chars` before both sides are trimmed, so
// "AAAA  " matches a record holding just "AAAA". A match ends the scan, which is why the unit is
// left right behind the name record.
void psfils(std::int32_t unit, std::string_view chars, std::string& tempch, bool& succes, std::string& errmes) {
  if (chars.size() != tempch.size()) {
    error_stop("PSFILS", "CHAR and TMPCH not the same length", prog_err_id);
    std::abort();
  }
  const std::string_view want = tf_trim(chars);
  int pass = 1;
  succes = false;
  for (;;) {
    const int ios = fio::scan_records(unit, chars.size(), [&](std::string_view head) {
      tempch = tf_fit(head, chars.size());
      return tf_trim(tempch) == want;
    });
    if (ios == 0) {
      succes = true;
      return;
    }
    // A negative status means the records ran out. The first time, the search restarts from the
    // beginning and runs to the end again, covering what lay before the starting position; the
    // second time the name is absent and the unit stays rewound.
    if (ios < 0) {
      std::string e(70, ' ');
      hvrew(unit, e);
      if (pass == 1) {
        pass = 2;
        continue;
      }
      return;
    }
    hv_to_out('t', 0, tf_fit(std::string("Header is: ") + std::string(chars), 80));
    error_stop("PSFILS", errmes, read_err_id, ios, unit);
    std::abort();
  }
}

void posfil(std::int32_t unit, std::string_view chars, std::string& tempch, std::string& errmes) {
  CallName cn("POSFIL");
  bool found = false;
  psfils(unit, chars, tempch, found, errmes);
  if (found) return;
  hv_to_out('t', 0, " %% While searching unit number ", std::to_string(unit), ",\\\\n  unable to find header '",
            std::string(tf_trim(chars)), "'.");
  hvtun(unit);
  error_stop("POSFIL", "E-Header \"" + std::string(chars) + "\" not found", user_err_id);
}

void rhmd1v2(std::int32_t unit, bool isblnk, bool noskip, std::int32_t& ndata, std::string& errmes) {
  CallName cn("RHMD1V2");
  // With the fill, the records-left count is at bytes 4 to 7 and the number of values at 8 to 11;
  // without it they are at 0 and 4. The larger case fills buf exactly.
  const std::size_t nf = isblnk ? 4 : 0;
  char buf[12];
  std::int32_t krec = 0;
  if (!is_stream(unit)) {
    std::int64_t len = 0;
    int ios = fio::record_open(unit, len);
    // Only the leading fields are taken; closing the record passes over its values, so their
    // number does not matter here.
    if (ios == 0) ios = fio::record_take(unit, buf, nf + 8);
    if (ios == 0) ios = fio::record_close(unit);
    if (ios != 0) first_record_stop(unit, ios, errmes);
    krec = le32(buf + nf);
    ndata = le32(buf + nf + 4);
    if (noskip) {
      ios = fio::backspace(unit);
      if (ios != 0) first_record_stop(unit, ios, errmes);
      return;
    }
  } else {
    // The record's start is kept because both ways out are computed from it: a read of 0 bytes at
    // p moves back, while reading the closing length word leaves the unit behind the record. With
    // p = 1 and a length of 24, that word is at 29 and the next record at 33.
    const std::int64_t p = stream_position(unit);
    char m[4];
    int ios = fio::read_bytes(unit, m, 4, p);
    if (ios == 0) ios = fio::read_bytes(unit, buf, nf + 8);
    // A record too short for its fields would otherwise yield its closing length word as data:
    // with the fill, 12 bytes are needed, so a length of 8 is refused.
    if (ios == 0 && le32(m) < static_cast<std::int32_t>(nf + 8)) ios = fio::ios_record_short;
    if (ios != 0) first_record_stop(unit, ios, errmes);
    krec = le32(buf + nf);
    ndata = le32(buf + nf + 4);
    // Back to the start of the record, or past its closing length word.
    ios = noskip ? fio::read_bytes(unit, m, 0, p) : fio::read_bytes(unit, m, 4, p + 4 + le32(m));
    if (ios != 0) first_record_stop(unit, ios, errmes);
    if (noskip) return;
  }
  // The count includes the record just read, so 1 marks the last one and nothing is left to pass
  // over. A header without fill is therefore accepted when it has a single record, and refused
  // here only when more follow.
  if (krec > 1) {
    if (!isblnk) {
      error_stop("RHMD1V2", "Deprecated feature HAR without blank", user_err_id);
      return;
    }
    std::string tfilpb(4, ' ');
    skarb(unit, 1, "    ", tfilpb, errmes);
  }
}

void rhmd1(std::int32_t unit, bool isblnk, std::int32_t& ndata, std::string& errmes) {
  CallName cn("RHMD1");
  rhmd1v2(unit, isblnk, false, ndata, errmes);
}

void rhmdv2(std::int32_t thisunit, std::string_view readstyle, std::string_view header, bool headermustexist,
            bool& found, std::int32_t& ndata, std::string& errmes) {
  CallName cn("RHMDV2");
  const std::string_view style = tf_trim(readstyle);
  found = false;
  if (style == "ha") {
    const str name(std::string(tf_trim(header)));
    found = file_has_header(thisunit, name);
    if (found) {
      hahmd0(thisunit, name, ndata, errmes);
      return;
    }
  } else if (style == "4b") {
    // The work field is shared state, reset to 4 blanks on each call. Since psfils demands equal
    // lengths, `header` must be exactly 4 characters, padding included; "AAAAA" stops the run.
    std::string& work = hvbas1().tfilpb;
    work.assign(4, ' ');
    psfils(thisunit, header, work, found, errmes);
    // The search has left the unit at the header's first data record, just where rhmd1 must start;
    // rhmd1 then moves it past the header's last one.
    if (found) {
      rhmd1(thisunit, true, ndata, errmes);
      return;
    }
  } else {
    error_stop("RHMDV2", "E-Unexpected ReadStyle:" + std::string(readstyle), prog_err_id);
    return;
  }
  // Reached only when the header was not found, for either style; the successful branches have
  // returned by now.
  ndata = -1;
  if (headermustexist) {
    // A file without a header its reader needs is damaged or not the file
    // it should be: a data error, with the file named.
    hv_to_out('t', 0, "Header \"", std::string(tf_trim(header)), "\" not found.");
    hvtun(thisunit);
    error_stop("RHMDV2", "E-Header not found", user_err_id);
  }
}

void rhmd1h(std::int32_t unit, std::string_view header, std::int32_t& ndata, std::string& errmes) {
  CallName cn("RHMD1H");
  std::string style(2, ' ');
  // The style must be known before the search, as it decides between the file index and a record
  // scan. The header is required, so `found` needs no test afterwards.
  hvflwt("rd", unit, style, errmes);
  bool found = false;
  rhmdv2(unit, style, header, true, found, ndata, errmes);
}

}  // namespace hv
