// The reserved headers XXWT, XXNB, XXPR and XXHS: writing them, and reading
// a file's style and the blanks before its records.
#include "har/hvflwt.h"

#include <cstring>
#include <optional>
#include <vector>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "har/data_put.h"
#include "har/header_index.h"
#include "sys/close.h"
#include "sys/fileio.h"
#include "sys/switches.h"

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
// A read that would run past the end of the file ends there, before any
// room is taken for it (a damaged count may ask for gigabytes).
int read_at(std::int32_t unit, std::int64_t pos, std::size_t n, std::string& out) {
  fio::UnitInquiry q;
  if (n > 0 && fio::inquire_unit(unit, q) == 0 && q.size >= 0 &&
      (pos < 0 || pos > q.size || n > static_cast<std::uint64_t>(q.size - pos))) {
    out.clear();
    return fio::ios_eof;
  }
  out.assign(n, '\0');
  return fio::read_bytes(unit, out.data(), n, pos);
}

// The coded checks of the chain's framing on a sequential unit, with their
// reports: a count or fill that no file written by the system holds is
// damage to the file, a data error, not a fault of the program.
void damaged(std::string_view errval, std::string& errmes) {
  dcdev(errval, errmes);
  error_stop("R1C1BD", errmes, user_err_id);
}
void framing_eq(std::int32_t n1, std::int32_t n2, std::string_view errval, std::string& errmes) {
  if (n1 == n2) return;
  hv_to_out('t', 0, "\\\\n %% Two unequal integers should have been equal.\\\\n  Their values are ", std::to_string(n1),
            " and ", std::to_string(n2), ".\\\\n");
  damaged(errval, errmes);
}
void framing_le(std::int32_t n1, std::int32_t n2, std::string_view errval, std::string& errmes) {
  if (n1 <= n2) return;
  hv_to_out('t', 0, "\\\\n %% One integer with value ", std::to_string(n1), "\\\\b  should not have been greater than ",
            std::to_string(n2), ".\\\\n");
  damaged(errval, errmes);
}
void framing_fill(std::string_view fill, std::string& errmes) {
  if (fill == kFilpb) return;
  hv_to_out('t', 0, "\\\\n %% Unequal character variables should have been equal.\\\\n  Their values are \\\\b'",
            std::string(tf_trim(fill)), "' and \\\\b'", std::string(tf_trim(kFilpb)), "'.\\\\n");
  damaged("E 2 225", errmes);
}
void framing_total(std::int32_t total) {
  if (total >= 1) return;
  hv_to_out('t', 0, "\\\\n (Parameter problem with 'XXWT'.)\\\\n (Current value is ", std::to_string(total),
            " but should be at least 1.)\\\\n");
  error_stop("INCPAR", "E-Parameter value problem", user_err_id);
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
    framing_le(0, count, "E 1 210", errmes);
    framing_le(count, on_file, "E 1 220", errmes);
    framing_fill(fill, errmes);
    if (first) {
      total = on_file;
      framing_total(total);
      first = false;
    } else {
      framing_eq(left, prev_left - 1, "E 2 230", errmes);
    }
    framing_eq(on_file, total, "E 4 250", errmes);
    read += count;
    next += static_cast<std::size_t>(count);
    prev_left = left;
    if (left <= 1) break;
  }
  framing_eq(read, total, "E 4 260", errmes);
  return value;
}

// The same records on a stream unit, from byte offset `pos`, with strings
// of `lentor` characters on file.
std::string read_chain_stream(std::int32_t unit, std::int64_t pos, std::int32_t lentor) {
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
      framing_total(total);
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

// The records of a unit read whole, one after another from its start;
// a stream unit walks the framing with explicit positions (0-based).
struct Records {
  std::int32_t unit;
  bool stream;
  std::int64_t p = 0;  // stream: where the next record begins
  std::string& errmes;

  // The status; a stream record whose length words differ stops the run.
  int next(std::string& payload) {
    if (!stream) return fio::read_record(unit, payload);
    std::string lenb, tail;
    int ios = read_at(unit, p, 4, lenb);
    if (ios != 0) return ios;
    const std::int32_t L = le32(lenb.data());
    if (L < 0) return fio::ios_corrupt;
    ios = read_at(unit, p + 4, static_cast<std::size_t>(L), payload);
    if (ios == 0) ios = read_at(unit, p + 4 + L, 4, tail);
    if (ios != 0) return ios;
    if (le32(tail.data()) != L) {
      error_stop("HVFLWT", "Mismatch in records length", user_err_id);  // the file is damaged
      return fio::ios_corrupt;
    }
    p += static_cast<std::int64_t>(L) + 8;
    return 0;
  }
  void must(int ios) {
    if (ios != 0) error_stop("HVFLWT", errmes, read_err_id, ios, unit);
  }
  // The chain of one string from the current record on.
  std::string chain(std::int32_t lentor) {
    return stream ? read_chain_stream(unit, p, lentor) : read_chain_sequential(unit, errmes);
  }
};

// The value of XXWT stored in the version-3 layout: the sub-headers after
// the main record, each a tag record, its metadata, its friends and its
// data records, up to the closing record; the value is the data of "DATA".
std::optional<std::string> read_v3_value(Records& r) {
  for (;;) {
    std::string tag, meta, friends;
    r.must(r.next(tag));
    const std::string name = tag.size() >= 8 ? tag.substr(4, 4) : std::string();
    if (name == "END ") return std::nullopt;
    r.must(r.next(meta));
    if (meta.size() < 28) r.must(fio::ios_record_short);
    r.must(r.next(friends));
    const char type = meta[8];
    if (name == "DATA") {
      if (type != 'c' || meta.size() < 32) {
        error_stop("HVFLWT", "E-Unexpected WriteType: not a character header", user_err_id);
        return std::nullopt;
      }
      return r.chain(le32(meta.data() + 28));
    }
    if (type == 'v') continue;
    // Data records count down to 1; character records have a 4-blank
    // fill, numeric ones an 8-blank fill.
    const std::size_t at = type == 'c' ? 4 : 8;
    for (;;) {
      std::string rec;
      r.must(r.next(rec));
      if (rec.size() < at + 4) r.must(fio::ios_record_short);
      if (le32(rec.data() + at) <= 1) break;
    }
  }
}

// Reads the style of the file; nullopt when XXWT is not among the first
// header names. XXWT may stand in the version-1 layout (main record, then
// the chain), the version-3 layout, or the older layout of a "4b" file
// (the chain right after the name record).
std::optional<std::string> read_style(std::int32_t unit, std::string& errmes) {
  Records r{unit, fio::access_word(unit) == "STREAM", 0, errmes};
  hvrew(unit, errmes);
  // The names are read without the bodies of the records; `visit` says
  // when the scan is over.
  int count = 0;
  bool found = false, short_record = false;
  auto visit = [&](std::string_view head) {
    if (head.size() < 4) return short_record = true;
    const std::string name(head);
    hvbas1().tfilpb = name;
    if (name == "    ") return false;
    ++count;
    if (name == "XXWT") return found = true;
    return count > kMaxHeadToRead;
  };
  if (r.stream) {
    // Any binary file may be asked: the end of the file inside a record
    // ends the search without a find.
    for (;;) {
      std::string lenb, name, tail;
      int ios = read_at(unit, r.p, 4, lenb);
      if (ios == 0) ios = read_at(unit, r.p + 4, 4, name);
      std::int32_t L = 0;
      if (ios == 0) {
        L = le32(lenb.data());
        ios = read_at(unit, r.p + 4 + L, 4, tail);
      }
      if (ios < 0) return std::nullopt;
      r.must(ios);
      if (le32(tail.data()) != L) {
        error_stop("HVFLWT", "Mismatch in records length", user_err_id);  // the file is damaged
        return std::nullopt;
      }
      r.p += static_cast<std::int64_t>(L) + 8;
      if (visit(name)) break;
    }
  } else {
    const int ios = fio::scan_records(unit, 4, visit);
    if (ios < 0) return std::nullopt;
    r.must(short_record ? fio::ios_record_short : ios);
  }
  if (!found) return std::nullopt;
  const std::int64_t at = r.p;
  std::string main;
  r.must(r.next(main));
  const std::string kind = main.size() >= 6 ? main.substr(4, 2) : std::string();
  if (kind == "V3") return read_v3_value(r);
  if (kind == "1C") {
    if (main.size() < kMainRecord) r.must(fio::ios_record_short);
    return r.chain(r.stream ? le32(main.data() + 88) : 2);
  }
  // No main record: the chain itself.
  if (r.stream) {
    r.p = at;
  } else {
    r.must(fio::backspace(unit));
  }
  return r.chain(2);
}

// A style read from a file that is neither is damage to the file (a data
// error); one the program was given to write is its own fault.
void check_type(const std::string& wt, std::int32_t cls) {
  if (wt != "4b" && wt != "ha") {
    error_stop("HVFLWT", "E-Unexpected WriteType:" + wt, cls);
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
      // XXWT keeps the version-1 layout whatever WriteHAV3 says, so that
      // every reader of the file's style finds it.
      const char v3 = v.writehav3char;
      if (v3 == 'a') v.writehav3char = 'i';
      auto& h = hvflwt_hooks();
      if (h.putcv) {
        h.putcv(thisunit, "XXWT", wt, kXxwtLongName, errmes);
      } else {
        const std::vector<std::string> value = {wt};
        putcv(thisunit, "XXWT", value, 1, 1, 1, 2, kXxwtLongName, errmes);
      }
      v.writehav3char = v3;
    }
    v.putcv_write_log_report = true;
    check_type(wt, prog_err_id);
    return;
  }
  if (act == "rd") {
    const std::optional<std::string> found = read_style(thisunit, errmes);
    const std::string wt = found ? tf_fit(*found, 2) : std::string("4b");
    tf_assign(thisfilewritetype, wt);
    check_type(wt, user_err_id);
    hvrew(thisunit, errmes);
    return;
  }
  error_stop("HVFLWT", "E-Unexpected ACTION:" + std::string(action), prog_err_id);
}

void hvflnb(std::string_view action, std::int32_t thisunit, std::int32_t& numberofblanks, std::string& errmes) {
  CallName cn("HVFLNB");
  const std::string_view act = tf_trim(action);
  if (act == "wr") {
    const std::int32_t v = numberofblanks;
    putiv(thisunit, "XXNB", std::span<const std::int32_t>(&v, 1), 1, 1, 1, 1, kXxnbLongName, errmes);
    return;
  }
  if (act == "rd") {
    if (!file_has_header(thisunit, str("XXNB"))) {
      numberofblanks = 4;
      return;
    }
    std::int32_t v = 4;
    std::int32_t nr = 0, nc = 0;
    std::string lname(70, ' ');
    getivn(thisunit, "XXNB", std::span<std::int32_t>(&v, 1), 1, 1, nr, nc, lname, errmes);
    numberofblanks = v;
    return;
  }
  error_stop("HVFLNB", "E-Unexpected ACTION:" + std::string(action), prog_err_id);
}

void hvwpri(std::int32_t thisunit, std::string& errmes) {
  CallName cn("HVWPRI");
  const std::int32_t v[2] = {hvpvi(), hvrun().slot(14)};
  putiv(thisunit, "XXPR", std::span<const std::int32_t>(v, 2), 2, 1, 2, 1, kXxprLongName, errmes);
}

void wrhist(std::int32_t unit, std::int32_t mmhist, std::span<const std::string> hist, std::int32_t nhist,
            std::string& errmes) {
  CallName cn("WRHIST");
  for (const std::string& h : hist) {
    if (h.size() != kHistoryLineLength) {
      tf_set_message(errmes, "E-UNEXPECTED LENGTH OF HISTORY RECORDS");
      error_stop("WRHIST", "E-UNEXPECTED LENGTH OF HISTORY RECORDS", user_err_id);
      return;
    }
  }
  auto& v = hvbas1();
  v.putcv_write_log_report = false;
  putcv(unit, "XXHS", hist, mmhist, 1, nhist, static_cast<std::int32_t>(kHistoryLineLength), kXxhsLongName, errmes);
  v.putcv_write_log_report = true;
}

}  // namespace hv
