// Lines headers between text, direct-access and data files; header
// transfer; closing a new Header Array file.
#include "har/header_transfer.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "core/callstack.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "core/work_arrays.h"
#include "har/data_get.h"
#include "har/data_put.h"
#include "har/file_checks.h"
#include "har/header_index.h"
#include "har/header_lists.h"
#include "har/hvishafile.h"
#include "har/read_header.h"
#include "har/sequential_headers.h"
#include "sys/close.h"
#include "sys/fileio.h"
#include "sys/token_records.h"

namespace hv {

namespace {

// Copies a block of text lines in either direction between a text or direct-access file and a
// header, in one of two header forms, or from one "4b" header to another. hvdt4b looks the action
// up in a table, checks the sizes and hands a Copy object to one of four routes. Routes into a
// header measure the longest line first, because the header stores that width ahead of the lines.
// Routes out read count and width, then write line by line. The "ha" routes pass all lines through
// the shared hvcwk work array, which must be allocated before use and released afterwards. Two
// small entry points transfer one header and close a new file.
constexpr std::int32_t kMmline = 512;  // longest line kept
const std::string kFill = "    ";

// The four bytes are copied in the machine's own byte order; get32 reads them back the same way.
std::string put32(std::int32_t v) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &v, 4);
  return s;
}

// Does no bounds check: the caller must make sure that at + 4 bytes are present, as count_record
// does with its 12-byte test.
std::int32_t get32(const std::string& s, std::size_t at) {
  std::int32_t v = 0;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}

// Which side each action reads and writes, and how.
struct Direction {
  std::string_view action;
  char from;  // 'd' direct-access, 't' text, '4' "4b" header, 'h' "ha" header
  char to;
};
// No entry joins two plain files, so every action has a header on at least one side. The dispatch
// in hvdt4b and the two-way tests on 'd' rely on this.
constexpr Direction kDirections[] = {
    {"dto4b", 'd', '4'}, {"dtoha", 'd', 'h'}, {"tto4b", 't', '4'}, {"ttoha", 't', 'h'}, {"4btod", '4', 'd'},
    {"4btot", '4', 't'}, {"hatod", 'h', 'd'}, {"hatot", 'h', 't'}, {"4bto4b", '4', '4'},
};

// Lives for one hvdt4b call only, since it holds a view of the header name and a reference to the
// caller's errmes. It is filled by position, so the order of the fields matters.
struct Copy {
  Direction dir;
  std::int32_t drtun, unfun, lldaf;
  std::string_view header;
  std::string& errmes;

  // Used for error reports. drtun is the source for "d", "t" and "4bto4b"; for the other actions,
  // such as "4btod", the source is unfun and drtun is written.
  std::int32_t reading_unit() const { return dir.from == 'd' || dir.from == 't' || dir.to == '4' ? drtun : unfun; }
  std::int32_t writing_unit() const { return reading_unit() == drtun ? unfun : drtun; }

  // A negative ios means end of file and is reported without a code; a positive one is passed on
  // as the error code.
  void read_fail(int ios) {
    if (ios < 0) error_stop("HVDT4B", errmes, end_in_read_err_id, std::nullopt, reading_unit());
    error_stop("HVDT4B", errmes, read_err_id, ios, reading_unit());
  }
  void write_fail(int ios) { error_stop("HVDT4B", errmes, write_err_id, ios, writing_unit()); }

  // Line n of the source file ("d" or "t"), cut to 512 characters; false at
  // the end of a text file.
  bool source_line(std::int32_t n, std::string& line) {
    if (dir.from == 'd') {
      line.assign(static_cast<std::size_t>(lldaf), ' ');
      mqgtrc(drtun, n, line, errmes);
      return true;
    }
    // Text is read sequentially and n is ignored here, so a second pass needs a rewind first.
    const int ios = fio::read_record(drtun, line);
    if (ios < 0) return false;
    if (ios > 0) read_fail(ios);
    if (line.size() > static_cast<std::size_t>(kMmline)) line.resize(kMmline);
    return true;
  }

  // A line of the destination file ("d" or "t"): record n of the first
  // `lldaf` characters, or the line without trailing blanks (one blank for
  // a blank line).
  void put_line(std::int32_t n, const std::string& line) {
    if (dir.to == 'd') {
      mqptrc(drtun, n, tf_fit(line, static_cast<std::size_t>(lldaf)), errmes);
      return;
    }
    const std::string_view t = tf_trim(line);
    const int ios = fio::write_record(drtun, t.empty() ? std::string_view(" ") : t);
    if (ios != 0) write_fail(ios);
  }

  void write_4b(std::int32_t unit, std::string_view payload) {
    const int ios = fio::write_record(unit, payload);
    if (ios != 0) write_fail(ios);
  }

  // Into a header from the lines of a text or direct-access file.
  void into_header(std::int32_t& totlin) {
    if (dir.from == 't') hvrew(drtun, errmes);
    // Starts at 1 so that a file with no lines, or only blank ones, still gets a width of one
    // character.
    std::int32_t maxl = 1;
    std::string line;
    if (dir.from == 't') {
      std::int32_t n = 0;
      while (source_line(n + 1, line)) {
        ++n;
        maxl = std::max(maxl, static_cast<std::int32_t>(tf_len_trim(line)));
      }
      totlin = n;
      // The counting pass left the file at its end; without this rewind the second pass would find
      // no lines.
      hvrew(drtun, errmes);
    } else {
      for (std::int32_t n = 1; n <= totlin; ++n) {
        source_line(n, line);
        maxl = std::max(maxl, static_cast<std::int32_t>(tf_len_trim(line)));
      }
    }
    if (dir.to == 'h') {
      lines_into_ha(totlin, maxl);
      return;
    }
    write_4b(unfun, tf_fit(header, 4));
    // Count record of 12 bytes: four of fill, the number of lines, the width. With 3 lines, the
    // longest of 20 characters, it holds 3 and 20, and three records of 24 bytes follow.
    write_4b(unfun, kFill + put32(totlin) + put32(maxl));
    for (std::int32_t n = 1; n <= totlin; ++n) {
      // The count is already written, so a source that ends sooner on this pass is an error rather
      // than a shorter header.
      if (!source_line(n, line)) read_fail(-1);
      write_4b(unfun, kFill + tf_fit(line, static_cast<std::size_t>(maxl)));
    }
  }

  // The count record of a "4b" lines header on `unit`.
  void count_record(std::int32_t unit, std::int32_t& totlin, std::int32_t& maxl) {
    std::string rec;
    int ios = fio::read_record(unit, rec);
    if (ios == 0 && rec.size() < 12) ios = fio::ios_record_short;
    if (ios != 0) read_fail(ios);
    totlin = get32(rec, 4);
    maxl = get32(rec, 8);
  }

  // A line record of a "4b" lines header: the fill and `maxl` characters.
  std::string line_record(std::int32_t unit, std::int32_t maxl) {
    std::string rec;
    int ios = fio::read_record(unit, rec);
    // The width comes from the file, so a negative one is taken as 0 and gives an empty line.
    if (ios == 0 && rec.size() < 4 + static_cast<std::size_t>(std::max(maxl, 0))) ios = fio::ios_record_short;
    if (ios != 0) read_fail(ios);
    return rec.substr(4, static_cast<std::size_t>(std::max(maxl, 0)));
  }

  // Out of a "4b" header on `unfun` into a text or direct-access file.
  void out_of_4b(bool& headfd, std::int32_t& totlin) {
    std::string work(4, ' ');
    psfils(unfun, header, work, headfd, errmes);
    // When the header is not found, nothing is written and totlin keeps the caller's value.
    if (!headfd) return;
    std::int32_t maxl = 0;
    count_record(unfun, totlin, maxl);
    // put_line fits each line to lldaf characters, so a wider header would lose text without
    // notice; with lldaf 80 a width of 100 stops here.
    if (dir.to == 'd' && lldaf < maxl) error_stop("HVDT4B", "E-LLDAF,MAXL problem", prog_err_id);
    if (maxl > kMmline) error_stop("HVDT4B", "E-MMLINE is too small", prog_err_id);
    for (std::int32_t n = 1; n <= totlin; ++n) put_line(n, line_record(unfun, maxl));
  }

  // From a "4b" header on `drtun` to one on `unfun`.
  void four_b_to_four_b(bool& headfd, std::int32_t& totlin) {
    // The source is rewound, but unfun is not: the copy is written where that unit now stands.
    hvrew(drtun, errmes);
    std::string work(4, ' ');
    psfils(drtun, header, work, headfd, errmes);
    if (!headfd) return;
    std::int32_t maxl = 0;
    count_record(drtun, totlin, maxl);
    if (maxl > kMmline) error_stop("HVDT4B", "E-MMLINE is too small", prog_err_id);
    write_4b(unfun, tf_fit(header, 4));
    write_4b(unfun, kFill + put32(totlin) + put32(maxl));
    for (std::int32_t n = 1; n <= totlin; ++n) write_4b(unfun, kFill + line_record(drtun, maxl));
  }

  void lines_into_ha(std::int32_t totlin, std::int32_t maxl);
  void out_of_ha(bool& headfd, std::int32_t& totlin);
};

// The long name of an "ha" lines header.
std::string_view lines_long_name(std::string_view header) {
  // The match is exact, on all four characters; other headers get the general text.
  if (header == "MQFL") return "Lines of the MERQO Input file";
  if (header == "CMDF") return "Lines of the Command file";
  if (header == "STFL") return "Lines of the STI file used to run MERQO";
  return "[Written by HVDT4B]";
}

void Copy::lines_into_ha(std::int32_t totlin, std::int32_t maxl) {
  // Must come before the work array is filled; hvdcw at the end releases it once putcv has written
  // the lines.
  hvacw(totlin, errmes);
  std::vector<std::string>& work = hvcwk::state().cwork;
  std::string line;
  for (std::int32_t n = 1; n <= totlin; ++n) {
    if (!source_line(n, line)) read_fail(-1);
    std::string& w = work[static_cast<std::size_t>(n - 1)];
    w.assign(hvcwk::kLineLength, ' ');
    // Replaces maxl characters by exactly maxl, so the element keeps its full length with blanks
    // behind the text.
    w.replace(0, static_cast<std::size_t>(maxl), tf_fit(line, static_cast<std::size_t>(maxl)));
  }
  putcv(unfun, header, work, totlin, 1, totlin, maxl, lines_long_name(header), errmes);
  hvdcw(errmes);
}

void Copy::out_of_ha(bool& headfd, std::int32_t& totlin) {
  // The index lookups take the name without trailing blanks, while getcvn below gets the header as
  // passed.
  const str name(std::string(tf_trim(header)));
  headfd = file_has_header(unfun, name);
  if (!headfd) return;
  // The line count has to be known first, because it sets the size of the work array that getcvn
  // fills.
  hahmd1(unfun, name, totlin, errmes);
  hvacw(totlin, errmes);
  std::vector<std::string>& work = hvcwk::state().cwork;
  std::int32_t nsread = 0, chl = 0;
  std::string lname(70, ' ');
  getcvn(unfun, header, work, totlin, 1, nsread, chl, lname, errmes);
  if (nsread != totlin) error_stop("HVDT4B", "E-NSRead problem", prog_err_id);
  if (dir.to == 'd' && chl > lldaf) error_stop("HVDT4B", "E-ChLRead is too large", prog_err_id);
  // At most 512 characters of each element are passed on; put_line then cuts or pads for direct
  // access, or trims for text.
  for (std::int32_t n = 1; n <= totlin; ++n) put_line(n, work[static_cast<std::size_t>(n - 1)].substr(0, kMmline));
  hvdcw(errmes);
}

}  // namespace

// headfd is set only when the source is a header; for "d" and "t" sources it is left as the caller
// passed it. Trailing blanks in the action are ignored, but case counts.
void hvdt4b(std::string_view action, std::int32_t drtun, std::int32_t unfun, std::int32_t lldaf,
            std::string_view header, bool& headfd, std::int32_t& totlin, std::string& errmes) {
  CallName cn("HVDT4B");
  const std::string_view act = tf_trim(action);
  const auto it = std::find_if(std::begin(kDirections), std::end(kDirections),
                               [&](const Direction& d) { return d.action == act; });
  if (it == std::end(kDirections)) {
    error_stop("HVDT4B", "E-Unexpected ACTION: " + std::string(action), prog_err_id);
    return;
  }
  Copy c{*it, drtun, unfun, lldaf, header, errmes};
  // lldaf matters only when one side is direct-access; text actions may pass any value.
  if ((it->from == 'd' || it->to == 'd') && lldaf > kMmline) {
    error_stop("HVDT4B", "E-MMLINE is too small", prog_err_id);
  }
  if (header.size() != 4) error_stop("HVDT4B", "E-HEADER problem", prog_err_id);
  if (it->from == 'd' || it->from == 't') {
    c.into_header(totlin);
  } else if (it->to == '4') {
    // Plain-file sources are already handled, so a '4' destination here can only be "4bto4b". This
    // test must stay ahead of the one on from, which would also match it.
    c.four_b_to_four_b(headfd, totlin);
  } else if (it->from == '4') {
    c.out_of_4b(headfd, totlin);
  } else {
    c.out_of_ha(headfd, totlin);
  }
}

// errmes is not used, so it comes back unchanged.
void hvtrhd(std::string_view header, std::int32_t inun, std::int32_t outun, std::string& /*errmes*/) {
  CallName cn("HVTRHD");
  transfer_header(str(std::string(tf_trim(header))), inun, outun);
}

void clnwhf(std::int32_t unit, std::string_view status, std::string& errmes) {
  CallName cn("CLNWHF");
  bool isha = false;
  gethvishafile(unit, isha, errmes);
  if (!isha) {
    error_stop("CLNWHF", "E-Expect IsHAFile to be true", prog_err_id);
    return;
  }
  clnw4bh4(unit, status, true, errmes);
  // The mark is cleared only after the close, and only if errmes does not begin with 'E'; after a
  // failed close the unit stays marked as a Header Array file.
  if (errmes.empty() || errmes[0] != 'E') sethvishafile(unit, false, errmes);
}

}  // namespace hv
