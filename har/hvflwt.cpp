// The reserved header XXWT: writing it, and reading a file's style from it.
#include "har/hvflwt.h"

#include <cstring>
#include <optional>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sys/close.h"
#include "sys/fileio.h"

namespace hv {

namespace {

constexpr char kHvflwt[] = "HVFLWT";
constexpr int kMaxHeadToRead = 5;
constexpr std::size_t kMainRecord = 92;  // filler, type, storage, long name, ndim, 2 dims
const std::string kFilpb = "    ";

std::int32_t le32(const char* p) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return static_cast<std::int32_t>(v);
}

std::string put32(std::int32_t v) {
  std::string s(4, '\0');
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xff);
  return s;
}

// Stream reads: the status; stops on a read error are the caller's.
int read_at(std::int32_t unit, std::int64_t pos, std::size_t n, std::string& out) {
  out.assign(n, '\0');
  return fio::read_bytes(unit, out.data(), n, pos);
}

// The blocked character records of XXWT on a sequential unit, into one
// string of 2 characters (the reader of blocked records with one element).
std::string read_chain_sequential(std::int32_t unit, std::string& errmes) {
  std::string value = "  ";
  std::int32_t total = 0, read = 0, prev_left = 0;
  bool first = true;
  std::size_t next = 1;  // next element of the one-element array
  for (;;) {
    std::string rec;
    int ios = fio::read_record(unit, rec);
    if (ios < 0) {
      error_stop("R1C1BD", errmes, end_in_read_err_id, std::nullopt, unit);
      return value;
    }
    if (ios == 0 && rec.size() < 16) ios = fio::ios_record_short;
    if (ios > 0) {
      error_stop("R1C1BD", errmes, read_err_id, ios, unit);
      return value;
    }
    const std::string fill = rec.substr(0, 4);
    const std::int32_t left = le32(rec.data() + 4);
    const std::int32_t on_file = le32(rec.data() + 8);
    const std::int32_t count = le32(rec.data() + 12);
    const std::size_t fit = next <= 1 ? 1 : 0;
    const std::size_t take = count > 0 ? std::min<std::size_t>(static_cast<std::size_t>(count), fit) : 0;
    if (rec.size() < 16 + 2 * take) {
      error_stop("R1C1BD", errmes, read_err_id, fio::ios_record_short, unit);
      return value;
    }
    if (take == 1) value = rec.substr(16, 2);
    tstlei(0, count, "E 1 210", errmes);
    tstlei(count, on_file, "E 1 220", errmes);
    tsteqc(fill, kFilpb, "E 2 225", errmes);
    if (first) {
      total = on_file;
      incpar(total, 1, "XXWT", errmes);
      first = false;
    } else {
      tsteqi(left, prev_left - 1, "E 2 230", errmes);
    }
    tsteqi(on_file, total, "E 4 250", errmes);
    read += count;
    next += static_cast<std::size_t>(count);
    prev_left = left;
    if (left <= 1) break;
  }
  tsteqi(read, total, "E 4 260", errmes);
  return value;
}

// The same records on a stream unit, from byte offset `pos`, with strings
// of `lentor` characters on file.
std::string read_chain_stream(std::int32_t unit, std::int64_t pos, std::int32_t lentor, std::string& errmes) {
  std::string value = "  ";
  auto stop = [&](const char* msg) { error_stop("XMRCBD", msg, user_err_id); };
  if (lentor > 2) {
    hv_to_out('t', 0, "\\\\n  **STOP because of attempt to read  more characters from unit ", std::to_string(unit),
              "\\\\n   than there is room for in the receiving character variables.");
    hv_to_out('t', 0, "    LENTOREAD = ", std::to_string(lentor));
    hv_to_out('t', 0, "    LEN(ARR(1)) = ", std::to_string(2));
    error_stop("XMRCBD", "E-ATTEMPT TO READ TOO MANY CHARACTERS", user_err_id);
    return value;
  }
  std::int32_t total = 0, read = 0, prev_left = 0;
  bool first = true;
  std::size_t next = 1;
  for (;;) {
    std::string head;
    int ios = read_at(unit, pos, 20, head);
    std::string strings, tail;
    std::int32_t count = 0;
    if (ios == 0) {
      count = le32(head.data() + 16);
      const std::int64_t n = count > 0 ? static_cast<std::int64_t>(count) * std::max(lentor, 0) : 0;
      ios = read_at(unit, pos + 20, static_cast<std::size_t>(n), strings);
      if (ios == 0) ios = read_at(unit, pos + 20 + n, 4, tail);
    }
    if (ios < 0) {
      error_stop("XMRCBD", "E--END OF FILE DURING READ", end_in_read_err_id, std::nullopt, unit);
      return value;
    }
    if (ios > 0) {
      error_stop("XMRCBD", "E--READ ERROR", read_err_id, ios, unit);
      return value;
    }
    const std::int32_t lead = le32(head.data());
    const std::string fill = head.substr(4, 4);
    const std::int32_t left = le32(head.data() + 8);
    const std::int32_t on_file = le32(head.data() + 12);
    if (count > 0 && next <= 1) value = tf_fit(strings.substr(0, static_cast<std::size_t>(lentor)), 2);
    if (le32(tail.data()) != lead) return stop("Header Corrupted: record length do not match [1]"), value;
    if (count < 0) return stop("Header Corrupted: NHERE too small"), value;
    if (count > on_file) return stop("Header Corrupted: NHERE too large"), value;
    if (fill != kFilpb) return stop("Header Corrupted: Non blanks at start"), value;
    if (first) {
      total = on_file;
      incpar(total, 1, "XXWT", errmes);
      first = false;
    } else {
      if (left != prev_left - 1) return stop("Header Corrupted: Records missing"), value;
      if (on_file != total) return stop("Header Corrupted: Different number of entries"), value;
    }
    read += count;
    next += static_cast<std::size_t>(std::max(count, 0));
    prev_left = left;
    pos += 24 + static_cast<std::int64_t>(strings.size());
    if (left <= 1) break;
  }
  if (read != total) stop("Header Corrupted: Not enough data in Header");
  return value;
}

// Reads the style of the file; nullopt when XXWT is not among the first
// header names.
std::optional<std::string> read_style(std::int32_t unit, std::string& errmes) {
  const bool stream = fio::access_word(unit) == "STREAM";
  hvrew(unit, errmes);
  int count = 0;
  std::int64_t p = 0;
  auto read_error = [&](int ios) { error_stop("HVFLWT", errmes, read_err_id, ios, unit); };
  for (;;) {
    std::string name;
    if (stream) {
      std::string lenb, tail;
      int ios = read_at(unit, p, 4, lenb);
      if (ios == 0) ios = read_at(unit, p + 4, 4, name);
      std::int32_t L = 0;
      if (ios == 0) {
        L = le32(lenb.data());
        ios = read_at(unit, p + 4 + L, 4, tail);
      }
      if (ios < 0) return std::nullopt;
      if (ios > 0) {
        read_error(ios);
        return std::nullopt;
      }
      if (le32(tail.data()) != L) {
        error_stop("HVFLWT", "Mismatch in records length", prog_err_id);
        return std::nullopt;
      }
      p += static_cast<std::int64_t>(L) + 8;
    } else {
      std::string rec;
      int ios = fio::read_record(unit, rec);
      if (ios < 0) return std::nullopt;
      if (ios == 0 && rec.size() < 4) ios = fio::ios_record_short;
      if (ios > 0) {
        read_error(ios);
        return std::nullopt;
      }
      name = rec.substr(0, 4);
    }
    hvbas1().tfilpb = name;
    if (name == "    ") continue;
    ++count;
    if (name == "XXWT") break;
    if (count > kMaxHeadToRead) return std::nullopt;
  }
  // The main record, then the chain of one string.
  if (stream) {
    std::string lenb, body, tail;
    int ios = read_at(unit, p, 4, lenb);
    std::int32_t L = 0;
    if (ios == 0) {
      L = le32(lenb.data());
      ios = read_at(unit, p + 4, kMainRecord, body);
    }
    if (ios == 0) ios = read_at(unit, p + 4 + L, 4, tail);
    if (ios != 0) {
      read_error(ios);
      return std::nullopt;
    }
    if (le32(tail.data()) != L) {
      error_stop("HVFLWT", "Mismatch in records length", prog_err_id);
      return std::nullopt;
    }
    const std::int32_t lentor = le32(body.data() + 88);
    return read_chain_stream(unit, p + L + 8, lentor, errmes);
  }
  std::string main;
  int ios = fio::read_record(unit, main);
  if (ios == 0 && main.size() < kMainRecord) ios = fio::ios_record_short;
  if (ios != 0) {
    read_error(ios);
    return std::nullopt;
  }
  return read_chain_sequential(unit, errmes);
}

void check_type(const std::string& wt) {
  if (wt != "4b" && wt != "ha") {
    error_stop("HVFLWT", "E-Unexpected WriteType:" + wt, prog_err_id);
  }
}

}  // namespace

HvflwtHooks& hvflwt_hooks() {
  static HvflwtHooks h;
  return h;
}

void hvflwt(std::string_view action, std::int32_t thisunit, std::string& thisfilewritetype, std::string& errmes) {
  CallName cn(kHvflwt);
  const std::string_view act = tf_trim(action);
  if (act == "wr") {
    const std::string wt = tf_fit(thisfilewritetype, 2);
    auto& v = hvbas1();
    v.putcv_write_log_report = false;
    if (wt == "4b") {
      int ios = fio::write_record(thisunit, "XXWT");
      if (ios == 0) ios = fio::write_record(thisunit, kFilpb + put32(1) + put32(1) + put32(1) + wt);
      if (ios != 0) {
        v.putcv_write_log_report = true;
        error_stop("WR1C1B", errmes, write_err_id, ios, thisunit);
        return;
      }
    } else {
      auto& h = hvflwt_hooks();
      if (!h.putcv) {
        v.putcv_write_log_report = true;
        error_stop("HVFLWT", "E-No writer of Header Array headers", prog_err_id);
        return;
      }
      h.putcv(thisunit, "XXWT", wt, kXxwtLongName, errmes);
    }
    v.putcv_write_log_report = true;
    check_type(wt);
    return;
  }
  if (act == "rd") {
    const std::optional<std::string> found = read_style(thisunit, errmes);
    const std::string wt = found ? tf_fit(*found, 2) : std::string("4b");
    tf_assign(thisfilewritetype, wt);
    check_type(wt);
    hvrew(thisunit, errmes);
    return;
  }
  error_stop("HVFLWT", "E-Unexpected ACTION:" + std::string(action), prog_err_id);
}

}  // namespace hv
