// Header lists and header metadata.
//
// `lsthd2` lists a Header Array file's headers in the order they stand in
// the file, a repeated name as often as it stands there.
#include "har/header_lists.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/file_checks.h"
#include "har/header_index.h"
#include "har/size_text.h"
#include "sys/close.h"
#include "sys/switches.h"
#include "sys/fileio.h"

namespace hv {

namespace {

// The next record of a unit as a payload; a stream unit reads the framing
// itself. Returns the I/O status.
int next_record(std::int32_t unit, std::string& payload) {
  if (fio::access_word(unit) != "STREAM") return fio::read_record(unit, payload);
  char h[4];
  int ios = fio::read_bytes(unit, h, 4);
  if (ios != 0) return ios;
  std::uint32_t u = 0;
  // The length is stored low byte first, so the bytes are folded in from the last one down: 04 00
  // 00 00 gives 4 whatever the byte order of the machine.
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(h[i]);
  const auto len = static_cast<std::int32_t>(u);
  // A length word with its top bit set turns negative here and is refused before the cast to
  // size_t could make a huge size of it.
  if (len < 0) return fio::ios_corrupt;
  // A length running past the end of the file is damage, found before any
  // room is taken for it.
  fio::UnitInquiry q;
  // The 4 is the closing length word that follows the payload: with 10 bytes left, a length of 6
  // passes and 7 is refused. If the inquiry fails or gives a negative size or position, the test
  // is skipped and the reads below report the failure.
  if (fio::inquire_unit(unit, q) == 0 && q.size >= 0 && q.position >= 0 &&
      static_cast<std::int64_t>(len) + 4 > q.size - q.position) {
    return fio::ios_corrupt;
  }
  payload.assign(static_cast<std::size_t>(len), '\0');
  if (len > 0) {
    ios = fio::read_bytes(unit, payload.data(), payload.size());
    if (ios != 0) return ios;
  }
  // Steps over the closing length word so that the next call starts at the following record; its
  // status becomes the result.
  return fio::read_bytes(unit, h, 4);
}

}  // namespace

void lsthd2(std::int32_t unit, bool counto, bool ishafile, std::int32_t mmhead, std::string_view dname,
            std::span<std::string> head, std::int32_t& nhead, std::string& errmes) {
  CallName cn("LSTHD2");
  if (!counto) {
    for (const std::string& h : head) {
      if (h.size() < 40) {
        error_stop("LSTHD2", "E-Strings in HEAD() array may be too short", prog_err_id);
        std::abort();
      }
    }
  }
  // Names are numbered from 1, so name k goes to head[k - 1]. The size of the span is tested as
  // well as mmhead, which is only the size the caller states: with 5 entries and an mmhead of 10,
  // the sixth name stops here instead of being written past the end.
  auto store = [&](std::int32_t k, std::string_view name) {
    incpar(k, mmhead, dname, errmes);
    if (static_cast<std::size_t>(k) > head.size()) {
      error_stop("LSTHD2", "E-Name array smaller than its declared size", prog_err_id);
      std::abort();
    }
    tf_assign(head[static_cast<std::size_t>(k - 1)], name);
  };
  nhead = 0;
  if (ishafile) {
    std::vector<str> names;
    get_header_names_in_file_order(unit, names);
    // The index may have no file-order list. The fallback gives names too, but a repeated name
    // appears there only once, so the count can then be smaller.
    if (names.empty()) get_headers_on_file(unit, names);
    nhead = static_cast<std::int32_t>(names.size());
    if (!counto) {
      incpar(nhead, mmhead, dname, errmes);
      for (std::int32_t k = 1; k <= nhead; ++k) store(k, names[static_cast<std::size_t>(k - 1)].view());
    }
  } else {
    hvrew(unit, errmes);
    while (true) {
      std::string rec;
      const int ios = next_record(unit, rec);
      if (ios != 0) break;  // the end of the file (any other failure ends the list too)
      // Only the first four bytes decide: blanks mark a data record, and anything else is taken as
      // a header name and counted.
      const std::string first = tf_fit(rec.substr(0, std::min<std::size_t>(rec.size(), 4)), 4);
      if (tf_len_trim(first) == 0) continue;  // a data record
      nhead += 1;
      if (!counto) store(nhead, first);
    }
  }
  hvrew(unit, errmes);
}

void hahmdv3(std::int32_t thisunit, const str& header, bool /*findheaderfirst*/, bool /*backspaceatend*/,
             bool knowtp, char exdatatp1, char& founddatatp1, std::int32_t& numdim,
             std::array<std::int64_t, 15>& dimsz, std::int64_t& totalhere, tphabasicinfo& thishabasicinfo,
             std::int32_t& lenstrings, std::string& errmes) {
  CallName cn("HAHMDV3");
  har_meta_type meta;
  compile_har_meta_data(thisunit, header, str("DATA"), meta);
  meta_to_basic(meta, thishabasicinfo);
  founddatatp1 = meta.data_type;
  lenstrings = meta.max_str_len_data;
  const std::vector<std::int64_t> dims = meta.dims ? *meta.dims : std::vector<std::int64_t>{};
  numdim = static_cast<std::int32_t>(dims.size());
  // Unused extents are 1, not 0, so a caller may multiply over the whole array: dimensions {4, 6}
  // come back as 4, 6 and then thirteen ones.
  dimsz.fill(1);
  for (std::size_t k = 0; k < dims.size() && k < dimsz.size(); ++k) dimsz[k] = dims[k];
  totalhere = 1;
  // For code "1C" the total is the first dimension alone; otherwise it is the product, so {2, 3,
  // 4} gives 24. Without dimensions a "1C" header gives 0 and another type gives 1, the empty
  // product.
  if (tf_fit(meta.dtype, 2) == "1C") {
    totalhere = dims.empty() ? 0 : dims.front();
  } else {
    for (const std::int64_t d : dims) totalhere *= d;
  }
  destroy_meta(meta);
  // The type check comes last, when the outputs are already set. With knowtp false, exdatatp1 is
  // not looked at, which is why hahmd1 and hahmd0 can pass a blank.
  if (knowtp) {
    bool dtok = false;
    hvcdt2(false, std::string(1, exdatatp1), std::string(1, founddatatp1), dtok, errmes);
    if (!dtok) error_stop("HAHMDV3", "E-Unexpected data type", user_err_id);
  }
}

void hahmd7(std::int32_t thisunit, const str& header, bool findheaderfirst, bool backspaceatend, bool knowtp,
            char exdatatp1, char& founddatatp1, std::int32_t& numdim, std::array<std::int32_t, 15>& dimsz,
            std::int32_t& totalhere, std::string& errmes) {
  CallName cn("HAHMD7");
  std::array<std::int64_t, 15> d8{};
  std::int64_t t8 = 0;
  tphabasicinfo b;
  std::int32_t lenstrings = 0;
  hahmdv3(thisunit, header, findheaderfirst, backspaceatend, knowtp, exdatatp1, founddatatp1, numdim, d8, t8, b,
          lenstrings, errmes);
  // Sizes beyond the 4-byte range would come back wrong: refuse them.
  constexpr std::int64_t big = std::numeric_limits<std::int32_t>::max();
  // Testing the total alone would not do: a 0 extent makes the product 0 however large the others
  // are, and a "1C" total covers the first dimension only. The largest size that passes is
  // 2147483647.
  if (t8 > big || std::any_of(d8.begin(), d8.end(), [](std::int64_t v) { return v > big; })) {
    error_stop("HAHMD7", "E-Header too large for 4-byte sizes", user_err_id);
  }
  for (std::size_t k = 0; k < d8.size(); ++k) dimsz[k] = static_cast<std::int32_t>(d8[k]);
  totalhere = static_cast<std::int32_t>(t8);
  // This comes after the type check inside hahmdv3, so a caller that expects a type has it
  // compared with the 'd' found, not with the 'r' returned.
  if (founddatatp1 == 'd') founddatatp1 = 'r';
}

void hahmd1(std::int32_t unit, const str& header, std::int32_t& ndata, std::string& errmes) {
  CallName cn("HAHMD1");
  char found = ' ';
  std::int32_t numdim = 0;
  std::array<std::int32_t, 15> dimsz{};
  hahmd7(unit, header, true, false, false, ' ', found, numdim, dimsz, ndata, errmes);
}

// Gives the same count as hahmd1 for the same header, since the two flags in which the calls
// differ are ignored by hahmdv3.
void hahmd0(std::int32_t thisunit, const str& thisheader, std::int32_t& ndata, std::string& errmes) {
  CallName cn("HAHMD0");
  char found = ' ';
  std::int32_t numdim = 0;
  std::array<std::int32_t, 15> dimsz{};
  hahmd7(thisunit, thisheader, false, true, false, ' ', found, numdim, dimsz, ndata, errmes);
}

void rprwhsv3(std::string_view act, std::string_view type, std::int32_t nsize, std::span<const std::int64_t> size,
              std::int32_t stringlength, bool rphead, std::string_view header, std::int32_t linwid,
              std::string& errmes) {
  CallName cn("RPRWHSV3");
  std::string eha(5, ' ');
  hveha(eha, errmes);
  // With echoes off the routine returns before act and type are checked, so a wrong value stops
  // the program only when echoes are on.
  if (tf_trim(eha) == "off") return;
  if (act.size() != 1 || type.size() != 1) error_stop("RPRWHSV3", "E-length error", prog_err_id);
  std::string line;
  if (act == "r") {
    line = "(Read ";
  } else if (act == "w") {
    line = "(Written ";
  } else {
    error_stop("RPRWHSV3", "E-ACT or TYPE incorrect", prog_err_id);
  }
  switch (type[0]) {
    case 'r': line += "real array, size "; break;
    case 's': line += "real (single) array, size "; break;
    case 'd': line += "real (double) array, size "; break;
    case 'i': line += "integer array, size "; break;
    case 'c': line += "array of strings, each of length " + std::to_string(stringlength) + ", size "; break;
    default: error_stop("RPRWHSV3", "E-ACT or TYPE incorrect", prog_err_id);
  }
  // The extents up to the last one that is 0 or above 1, joined by "x";
  // "1" when there is none.
  std::vector<std::int64_t> ext(15, 1);
  // The loop ends at the smallest of nsize, 15 and the span's size; places not filled stay 1 and
  // drop out of the text. A written real array of {2, 3} with header ABCD gives (Written real
  // array, size 2x3, header "ABCD".)
  for (std::int32_t k = 0; k < nsize && k < 15 && static_cast<std::size_t>(k) < size.size(); ++k) {
    ext[static_cast<std::size_t>(k)] = size[static_cast<std::size_t>(k)];
  }
  std::string sizes(15 * 21, ' ');
  std::int32_t count = -1, lsizes = 0;
  hvcxsz2i8(count, ext, sizes, lsizes, errmes);
  line.append(sizes, 0, static_cast<std::size_t>(lsizes));
  // The echo reports a read or write that has been made: a line longer than
  // `linwid` is written whole (the output channel breaks long lines).
  (void)linwid;
  if (rphead) line += ", header \"" + std::string(tf_trim(header)) + "\"";
  line += ".)";
  hv_to_out('t', 0, std::string(tf_trim(line)));
}

void rprwhs(std::string_view act, std::string_view type, std::int32_t nsize, std::span<const std::int32_t> size,
            bool rphead, std::string_view header, std::int32_t linwid, std::string& errmes) {
  CallName cn("RPRWHS");
  if (type != "r" && type != "i") error_stop("RPRWHS", "E-Unexpected TYPE: " + std::string(type), prog_err_id);
  std::array<std::int64_t, 15> wide;
  wide.fill(1);
  for (std::int32_t k = 0; k < nsize && k < 15 && static_cast<std::size_t>(k) < size.size(); ++k) {
    wide[static_cast<std::size_t>(k)] = size[static_cast<std::size_t>(k)];
  }
  // The array is already padded with ones, so its full 15 places are passed instead of nsize. The
  // string length of 1 is a filler: it is used for type "c" only, which the check above refuses.
  rprwhsv3(act, type, 15, wide, 1, rphead, header, linwid, errmes);
}

}  // namespace hv
