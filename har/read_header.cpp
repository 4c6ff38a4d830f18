// Indexing a Header Array file header by header, reading a header's data,
// and copying a header between files.
#include "har/read_header.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/build_header.h"
#include "har/format.h"
#include "har/header_index.h"
#include "har/record_checks.h"
#include "har/record_in.h"
#include "har/subheaders.h"
#include "har/typed_reader.h"
#include "har/v1_1c.h"

namespace hv {

namespace {

// Messages blame `prog_err_id` unless the caller passes another class. The `abort` keeps the
// `[[noreturn]]` promise should `error_stop` come back, so code after a call may rely on the
// checked condition.
[[noreturn]] void stop(std::string_view routine, std::string_view message, std::int32_t cls = prog_err_id) {
  error_stop(routine, message, cls);
  std::abort();
}

str trimmed(std::string_view s) { return str(std::string(tf_trim(s))); }

// Passes over the data records of a version-3 sub-header; raises the
// header's longest record when given one.
void skip_block(std::int32_t unitnr, header_index* hindex, std::string_view routine, std::int32_t line1,
                std::int32_t line2) {
  // Positions count from 1, and a record is a 4-byte length, the payload, and the length again.
  // The walk goes by explicit positions in `pos`, so the unit itself is moved once, at the end.
  std::int64_t pos = har::unit_position(unitnr);
  const std::int64_t size = har::unit_file_size(unitnr);
  bool first = true;
  std::int64_t expected = 0;
  har::WindowReader in(unitnr);
  while (true) {
    char head[20];
    // These 20 bytes are the leading length plus 16 bytes of payload: 8 characters and the 8-byte
    // records-left counter at offset 12.
    int ios = in.read(head, 20, pos);
    if (ios != 0) check_read(routine, line1, ios, 0, 0, "");
    const std::int32_t len = har::get_i32(head);
    if (len < 16) report_corrupt(routine, line1, "data record too short for its fixed fields");
    check_read(routine, line1, 0, len, len, std::string_view(head + 4, 8));
    const std::int64_t left = har::get_i64(head + 12);
    // The record's last byte is `pos + 7 + len`. With `pos` 1 and `len` 16 it takes bytes 1 to 24,
    // so a file of 23 bytes is reported as ending too early before the tail is read.
    if (pos - 1 + 8 + static_cast<std::int64_t>(len) > size) check_read(routine, line2, -1, len, len, "");
    char tail[4];
    ios = in.read(tail, 4, pos + 4 + len);
    if (ios != 0) check_read(routine, line2, ios, len, len, "");
    check_read(routine, line2, 0, len, har::get_i32(tail), "");
    if (hindex != nullptr && len > hindex->max_rec_len) hindex->max_rec_len = len;
    // The counter falls to 1 at the last record: one below 1 never gets there.
    if (left < 1) report_corrupt(routine, line1, "records-left counter below 1");
    // The counter must fall by one from record to record, as in 3, 2, 1. The first record may
    // start at any count from 1 up, since nothing before it sets an expectation.
    if (!first && left != expected) report_damaged(routine, "nrec problem", line1);
    first = false;
    expected = left - 1;
    pos += 8 + static_cast<std::int64_t>(len);
    if (left == 1) break;
  }
  // Leaves the unit just behind the last data record, where callers read the next tag or measure
  // the bytes passed.
  har::seek(unitnr, pos);
}

// The set-and-element part of an "RE" header.
void parse_set_el_v1setnames(std::int32_t unitnr, header_index* hindex, header_info* data,
                             const std::vector<std::int64_t>& dims, std::int32_t& ndims_on_file) {
  // Works on the record behind the main record and, when names are present, the chains of set
  // elements that follow it. On return the unit stands at the header's data, which the caller then
  // notes as `data_pos`. `ndims_on_file` changes only when the record says that the argument count
  // is the rank.
  constexpr std::int64_t kMaxArgs = 64;
  constexpr const char* kRoutine = "parse_set_el_v1setnames";
  har::RecordIn r;
  r.read(unitnr, kRoutine, 367, 380, 4, 36 + 29 * kMaxArgs);
  const std::int32_t nchains = r.i32();
  const bool rank_is_args = r.i32() != 0;
  const std::int32_t k = r.i32();
  const std::string_view coef = r.chars(12);
  const bool info = r.i32() != 0;
  // Checked before the loops below use `k` as a count of fields to take from the record.
  if (k < 0 || k > kMaxArgs) r.corrupt("argument count beyond the record");
  str ssub;
  set_header_sname_via_hindex(hindex, coef, ssub);
  list_str_append(data->friends_list, ssub);
  std::vector<std::string> setnames;
  for (std::int32_t i = 0; i < k; ++i) setnames.emplace_back(r.chars(12));
  std::string status(r.chars(static_cast<std::size_t>(k)));
  std::vector<std::int32_t> elnums;
  for (std::int32_t i = 0; i < k; ++i) elnums.push_back(r.i32());
  const std::int32_t e = r.i32();
  if (e < 0 || e > k) r.corrupt("element count beyond the record");
  // Each argument takes 17 bytes (name 12, status 1, number 4) and each element name 12. Two
  // arguments and one element give 36 + 34 + 12 = 82. As `e` is at most `k`, the length cannot
  // pass the 36 + 29 * `kMaxArgs` given to the read.
  r.expect_length(36 + 17 * static_cast<std::int64_t>(k) + 12 * static_cast<std::int64_t>(e),
                  "argument counts do not fit the record");
  std::vector<std::string> elnames;
  for (std::int32_t i = 0; i < e; ++i) elnames.emplace_back(r.chars(12));
  // The caller keeps the first `ndims_on_file` dimensions, so the count must not pass those of the
  // main record. With seven dimensions and two arguments, the data gets the first two.
  if (rank_is_args) {
    if (k > static_cast<std::int32_t>(dims.size())) r.corrupt("more arguments than dimensions");
    ndims_on_file = k;
  }
  // Without set information no chains are read and no set-element entry is stored; the coefficient
  // name is already among the friends.
  if (!info) return;
  // Needed again because the test above runs only when the arguments give the rank, while the loop
  // below indexes `dims` up to `k` in either case.
  if (k > static_cast<std::int32_t>(dims.size())) r.corrupt("more arguments than dimensions");
  std::string buffer;  // element names, 12 characters each, as they are met
  // Addresses count names from 1, not characters, and 0 means that no names are held. A 'k' set of
  // 3, an 'e' argument and the same 'k' set again give 1, 4, 1. The buffer holds 12 * (`next_free`
  // - 1) characters throughout.
  std::vector<std::int64_t> addr(static_cast<std::size_t>(k), 0);
  std::int64_t next_free = 1;
  std::int32_t nread = 0, next_element = 0;
  for (std::int32_t i = 0; i < k; ++i) {
    const char st = status[static_cast<std::size_t>(i)];
    const std::int64_t dim = dims[static_cast<std::size_t>(i)];
    if (st == 'e') {
      if (next_element >= e) r.corrupt("more element arguments than element names");
      buffer += elnames[static_cast<std::size_t>(next_element++)];
      addr[static_cast<std::size_t>(i)] = next_free++;
    } else if (st == 'k' || st == 'u') {
      std::int32_t j = -1;
      // Looks for an earlier argument over the same set. Arguments with status 'e' are passed
      // over, as they stand for one element and not for the whole set.
      for (std::int32_t q = 0; q < i; ++q) {
        if (status[static_cast<std::size_t>(q)] != 'e' &&
            equals(trimmed(setnames[static_cast<std::size_t>(q)]), trimmed(setnames[static_cast<std::size_t>(i)]))) {
          j = q;
          break;
        }
      }
      if (j >= 0) {
        // One set can have only one size, so differing dimensions are damage; a differing status
        // below merely gives a message and the run goes on.
        if (dims[static_cast<std::size_t>(j)] != dim) {
          report_damaged(kRoutine, "Two sets with different different number of elements");
        }
        if (status[static_cast<std::size_t>(j)] != st) {
          hv_to_out('t', 0, " Set '", std::string(tf_trim(setnames[static_cast<std::size_t>(i)])),
                    "' on File was defined multiple times but elements status is inconsistent");
          hv_to_out('t', 0, " Program will continue but you might want to investigate Header '",
                    hindex->header_name, "'.");
        }
        // A repeated set shares the names already in the buffer. Its chain stands on the file
        // once, so reading again here would take the records that follow as names.
        if (st == 'k') addr[static_cast<std::size_t>(i)] = addr[static_cast<std::size_t>(j)];
      } else if (st == 'k') {
        // The chain of the set's names: 12 characters each, checked against
        // the rest of the file before any room is taken for it.
        const std::int64_t rest = har::unit_file_size(unitnr) - har::unit_position(unitnr) + 1;
        if (dim < 0 || 12 * dim > rest) r.corrupt("set size larger than the file can hold");
        // The offset is taken before the buffer grows, and the view below is formed after it,
        // since growing may move the characters and leave an earlier pointer dangling.
        const std::size_t at = buffer.size();
        buffer.append(static_cast<std::size_t>(12 * dim), ' ');
        indexer* idx = nullptr;
        const std::vector<std::int64_t> ext{12, dim}, ones{1, 1};
        indexer_init(idx, ext, ones, ext);
        read_header_1c(unitnr, array_view<char>(buffer.data() + at, 12 * dim), idx, hindex->max_rec_len);
        indexer_release(idx);
        addr[static_cast<std::size_t>(i)] = next_free;
        next_free += dim;
        ++nread;
      }
    } else {
      report_damaged(kRoutine, "Bad ArgStatus");
    }
  }
  setel_args a;
  a.setnames = setnames;
  a.argstatus = status;
  a.elements = buffer;
  a.lenelements = 12;
  a.elemaddr = addr;
  // Cut to the arguments, so that names, statuses, addresses and dimensions all have `k` entries.
  a.arraydims.assign(dims.begin(), dims.begin() + k);
  a.elementnums = elnums;
  str stsub;
  set_header_setel_info_via_hindex(hindex, a, stsub);
  list_str_append(data->friends_list, stsub);
  // `nread` counts the chains really read, one for each distinct 'k' set first met here; it must
  // agree with the count that opens the record.
  if (nread != nchains) report_damaged(kRoutine, "nunique /= nread");
}

// The parser indexes `dims[0]` and `dims[1]` of a "1C" header without a further test, so this must
// run first. The two-dimensional codes are always full; the others carry seven dimensions and may
// be sparse.
void check_consistency_v1(const std::string& code, std::int32_t ndims, std::string_view storage) {
  constexpr const char* kRoutine = "check_consistentcy_v1";
  if (code == "1C" || code == "2I" || code == "2R") {
    if (ndims != 2) report_damaged(kRoutine, "Number of dimensions on Header /= 2");
    if (storage != "FULL") report_damaged(kRoutine, "Storage Type /= FULL");
  } else {
    if (ndims != 7) report_damaged(kRoutine, "Number of dimensions on Header /= 7");
    if (storage != "FULL" && storage != "SPSE") report_damaged(kRoutine, "Storage Type Unknown");
  }
}

}  // namespace

// Expects the unit at a name record and leaves it at the following one, or behind the last record
// with `at_end` set, so that calls can be chained. `hindex` must be a fresh index entry owned by
// the caller.
void parse_next_header(std::int32_t unitnr, header_index* hindex, bool& at_end) {
  at_end = false;
  set_error_info(unitnr, "To be identified");
  if (hindex == nullptr) stop("parse_next_header", "Problem hinfo not associated");
  // Kept before anything is read, because the entry must point at the name record itself:
  // `transfer_header` starts copying there.
  const std::int64_t start = har::unit_position(unitnr);
  if (har::unit_access(unitnr) != "STREAM") stop("parse_next_header", "Problem access /= STREAM");
  std::int64_t chars_1c = 0;  // the characters of a 1C header's strings
  // The name record.
  char name_rec[12];
  // The length is read and tested alone before the other 8 bytes (name and closing length), so a
  // foreign file is refused without its bytes being taken as a name.
  int ios = har::read_at(unitnr, name_rec, 4);
  if (ios != 0) check_read("parse_next_header", 159, ios, 0, 0, "");
  // A first record that is not a name record: not a Header Array file, or
  // one damaged at this point.
  if (har::get_i32(name_rec) != 4) report_corrupt("parse_next_header", 159, "Not at header");
  ios = har::read_at(unitnr, name_rec + 4, 8);
  if (ios != 0) check_read("parse_next_header", 159, ios, 4, 4, "");
  const std::string name(name_rec + 4, 4);
  set_error_info(unitnr, name);
  check_read("parse_next_header", 159, 0, 4, har::get_i32(name_rec + 8), "");
  hindex->pos = start;
  hindex->header_name = trimmed(name);
  // The main record.
  constexpr std::int64_t kMaxMainDims = 64;
  har::RecordIn r;
  r.read(unitnr, "parse_main_header", 193, 197, 4, 84 + 4 * kMaxMainDims);
  const std::string code(r.chars(2));
  const std::string storage(r.chars(4));
  const std::string lname(r.chars(70));
  const std::int32_t ndims = r.i32();
  if (ndims < 0 || ndims > kMaxMainDims) r.corrupt("dimension count beyond the record");
  // Ties the count to the record's real length: 2 dimensions need 92 bytes, 7 need 112.
  r.expect_length(84 + 4 * static_cast<std::int64_t>(ndims), "dimension count does not fit the record");
  std::vector<std::int64_t> dims;
  for (std::int32_t k = 0; k < ndims; ++k) {
    dims.push_back(r.i32());
    if (dims.back() < 0) r.corrupt("negative dimension");
  }
  if (!dims_product_fits(dims)) r.corrupt("dimensions whose product no array can have");
  if (code == "03" || code == "DE" || code == "DL") {
    report_damaged("parse_main_header", "Found previous attempted version " + code);
  }
  if (code == "V3") {
    hindex->headerversion = 3;
    // Sub-headers follow one another until the "END " tag. Each branch must consume its sub-header
    // completely, since the next pass reads a tag wherever the unit then stands.
    while (true) {
      const std::int64_t tagpos = har::unit_position(unitnr);
      har::RecordIn tag;
      tag.read(unitnr, "parse_header_v3", 225, 225, 4, 8);
      tag.expect_length(8, "sub-header tag record of the wrong length");
      const str sub(tag.chars(4));
      if (equals_str_char(sub, "    ")) report_damaged("parse_header_v3", "Problem blanks when subhead expected");
      if (equals_str_char(sub, "END ")) break;
      replicate_header_from_file(unitnr, hindex, sub, tagpos);
      if (equals_str_char(sub, "DATA")) {
        header_info* d = nullptr;
        dict_str_header_info_get(hindex->hinfo_dict, sub, d);
        const bool has_records = d != nullptr && d->data_type != 'v';
        // A full block holds every value, each in 4 bytes or more (a string
        // in its 4-byte length and its characters).
        std::int64_t values = 0;
        // Sparse blocks and those of type 'v' leave `values` at 0 and so pass the size test below.
        // An empty dimension list counts as one value.
        if (has_records && !d->issparse && d->onfile_dim) {
          values = 1;
          for (const std::int64_t x : *d->onfile_dim) values *= x;
        }
        header_info_release(d);
        const std::int64_t from = har::unit_position(unitnr);
        if (has_records) skip_block(unitnr, hindex, "skip_data_block_v3", 264, 270);
        // The span includes record lengths and fixed fields, so this is a lower limit and not an
        // exact fit. A full 10 x 20 block has 200 values and needs at least 800 bytes.
        if (values > (har::unit_position(unitnr) - from) / 4) {
          report_corrupt("skip_data_block_v3", 264, "more values than the data records can hold");
        }
        if (has_records) {
          dict_str_header_info_get(hindex->hinfo_dict, sub, d);
          // The size on file, with the record lengths and fixed fields included, not the size of
          // the values in memory.
          d->data_bytes = har::unit_position(unitnr) - from;
          header_info_release(d);
        }
      } else {
        store_data_from_file(unitnr, hindex, sub);
      }
    }
  } else if (code == "1C" || code == "2I" || code == "2R" || code == "RE" || code == "RL") {
    hindex->headerversion = 1;
    check_consistency_v1(code, ndims, storage);
    // Stays at the main record's count unless the set-and-element part of an "RE" header replaces
    // it.
    std::int32_t ndims_on_file = ndims;
    str lsub;
    set_header_lname_via_hindex(hindex, lname, lsub);
    header_info* data = nullptr;
    header_info_init(data);
    list_str_append(data->friends_list, lsub);
    set_header_info(data, std::nullopt, "DATA");
    dict_str_header_info_set(hindex->hinfo_dict, str("DATA"), data);
    if (code == "RE") parse_set_el_v1setnames(unitnr, hindex, data, dims, ndims_on_file);
    data->onfile_dtype = code;
    data->onfile_storage = storage;
    data->issparse = storage == "SPSE";
    data->data_type = code == "1C" ? 'c' : code == "2I" ? 'i' : 'r';
    if (code == "1C") {
      // Every string of a 1C header stands on the file at its full length:
      // a count and length the rest of the file cannot hold are damage, and
      // must not size anything (the header's own records are measured
      // below, as the walk to the next header passes them).
      const std::int64_t rest = har::unit_file_size(unitnr) - har::unit_position(unitnr) + 1;
      // A string length of 0 is counted as 1, as the product would otherwise be 0 and let any
      // string count through. A million strings of length 0 are thus held against 1000000 bytes.
      const std::vector<std::int64_t> need{dims[0], std::max<std::int64_t>(dims[1], 1)};
      if (!dims_product_fits(need) || need[0] * need[1] > rest) {
        report_corrupt("parse_main_header", 193, "string count and length larger than the file can hold");
      }
      chars_1c = need[0] * need[1];
      // The first dimension is the number of strings and the second their length, so the data is
      // kept as one-dimensional with the length apart.
      data->onfile_dim = std::vector<std::int64_t>{dims[0]};
      data->onfile_clen = static_cast<std::int32_t>(dims[1]);
    } else {
      data->onfile_dim = std::vector<std::int64_t>(dims.begin(), dims.begin() + ndims_on_file);
    }
    // Must come after the set-and-element part, whose records stand between the main record and
    // the data. `read_header_data` seeks to this position.
    data->data_pos = har::unit_position(unitnr);
    header_info_release(data);
  } else {
    report_damaged("parse_main_header", "Bad Header Type " + code);
  }
  // The next header's name record.
  std::int64_t pos = har::unit_position(unitnr);
  const std::int64_t size = har::unit_file_size(unitnr);
  har::WindowReader in(unitnr);
  // The strings of a 1C header fill its own records, which end where the
  // next header begins: a count and length they cannot hold are damage.
  const std::int64_t body_from = pos;
  const auto check_body = [&](std::int64_t end) {
    // The span also counts the 8 bytes of lengths around each record, so the limit is generous: 5
    // strings of 12 need 60 bytes. Other header types have `chars_1c` 0 and pass.
    if (chars_1c > end - body_from) {
      report_corrupt("parse_main_header", 193, "string count and length larger than the header's records can hold");
    }
  };
  while (true) {
    // Ending exactly behind a record is the normal end of the file. One to three bytes left over
    // cannot hold a length and go to `check_read` as an end of file below.
    if (pos > size) {
      check_body(pos);
      at_end = true;
      // The unit stands after the last record, as its reads would leave it.
      if (in.windowed()) har::seek(unitnr, pos);
      return;
    }
    char m[4];
    ios = pos - 1 + 4 > size ? -1 : in.read(m, 4, pos);
    if (ios != 0) check_read("parse_next_header", 174, ios, 0, 0, "");
    const std::int32_t len = har::get_i32(m);
    if (len < 0) report_corrupt("parse_next_header", 174, "negative record length");
    // Name records count too, which does no harm to a maximum. The value later sizes the copy
    // buffer in `transfer_header` and goes to `read_data_v1`.
    if (len > hindex->max_rec_len) hindex->max_rec_len = len;
    if (pos - 1 + 8 + static_cast<std::int64_t>(len) > size) check_read("parse_next_header", 174, -1, len, len, "");
    ios = in.read(m, 4, pos + 4 + len);
    if (ios != 0) check_read("parse_next_header", 174, ios, len, len, "");
    check_read("parse_next_header", 174, 0, len, har::get_i32(m), "");
    // A payload of exactly 4 bytes is taken as the next header's name record. The unit goes back
    // to its start so that the next call reads it from its leading length.
    if (len == 4) {
      check_body(pos);
      har::seek(unitnr, pos);
      return;
    }
    pos += 8 + static_cast<std::int64_t>(len);
  }
}

void create_har_file_index(std::int32_t unitnr) {
  const std::int64_t pos = har::unit_position(unitnr);
  const std::int64_t size = har::unit_file_size(unitnr);
  // Comes before the range test so that an empty file (position 1, size 0) still gets its index,
  // with no headers in it.
  ensure_har_file_index(unitnr);
  if (pos < 1 || pos > size) return;
  // The header being parsed is released on leaving the loop body, also when
  // a stop of the run unwinds through it instead of ending the process.
  struct Held {
    header_index* h = nullptr;
    ~Held() {
      if (h != nullptr) header_index_release(h);
    }
  };
  bool at_end = false;
  while (!at_end) {
    Held held;
    header_index_init(held.h);
    // Each pass starts where the one before left the unit; the entry joins the index only after
    // its whole header has been walked and checked.
    parse_next_header(unitnr, held.h, at_end);
    add_header_to_har_file(unitnr, held.h);
    record_header_in_file_order(unitnr, held.h->header_name);
  }
}

// For callers that want the records passed but have no index entry to update; the unit must stand
// at the first data record.
void skip_data_block_v3(std::int32_t unitnr) { skip_block(unitnr, nullptr, "skip_data_block_v3", 43, 48); }

// Works from the index and not from the unit's present position, so headers can be read in any
// order. Without `subheader` the "DATA" entry is meant, the name under which version 1 data is
// stored too.
void read_header_data(std::int32_t unitnr, const str& header, std::optional<str> subheader) {
  set_error_info(unitnr, header.view());
  header_index* h = nullptr;
  get_header_index(unitnr, header, h, false);
  const str sub = subheader ? trimmed(subheader->view()) : str("DATA");
  header_info* hi = nullptr;
  dict_str_header_info_get(h->hinfo_dict, sub, hi);
  if (hi == nullptr) stop("read_header_data", "Subheader does not exist");
  // A negative position cannot be sought, so it is refused before the unit is moved.
  if (hi->data_pos < 0) stop("read_header_data", "POS <0");
  har::seek(unitnr, hi->data_pos);
  if (h->headerversion == 3) {
    read_data_v3(unitnr, hi);
  } else {
    read_data_v1(unitnr, hi, h->max_rec_len);
  }
  header_info_release(hi);
  header_index_release(h);
}

// Copies the records byte for byte to the end of the output file and then indexes the copy there.
// Both tests on the header's presence come before the first write, so a refusal leaves the output
// file as it was.
void transfer_header(const str& header, std::int32_t inunit, std::int32_t outunit) {
  constexpr const char* kRoutine = "transfer_header";
  if (!file_has_header(inunit, header)) stop(kRoutine, "Header Not on Infile upon transfer", user_err_id);
  if (file_has_header(outunit, header)) stop(kRoutine, "Header already on Outfile upon transfer", user_err_id);
  header_index* h = nullptr;
  get_header_index(inunit, header, h, false);
  set_error_info(inunit, header.view());
  const std::int64_t start = har::unit_file_size(outunit) + 1;
  const std::int64_t insize = har::unit_file_size(inunit);
  // The 8 extra bytes hold the two lengths around the payload: a longest record of 40000 gives a
  // buffer of 40008. A longer record met on the way enlarges it below.
  std::vector<char> buf(static_cast<std::size_t>(std::max<std::int64_t>(33000, h->max_rec_len + 8)));
  std::int64_t in = h->pos;
  std::int64_t out = start;
  bool first = true;
  while (in <= insize) {
    char m[4];
    int ios = in - 1 + 4 > insize ? -1 : har::read_at(inunit, m, 4, in);
    if (ios != 0) check_read(kRoutine, 0, ios, 0, 0, "");
    const std::int32_t len = har::get_i32(m);
    if (len < 0) report_corrupt(kRoutine, 0, "negative record length");
    if (first && len != 4) report_damaged(kRoutine, "Not at Header ???");
    // The header's own name record also has length 4, so the end is looked for only from the
    // second record on. A header that is last in the file ends the loop by its condition instead.
    if (!first && len == 4) break;
    if (in - 1 + 8 + static_cast<std::int64_t>(len) > insize) check_read(kRoutine, 0, -1, len, len, "");
    if (buf.size() < static_cast<std::size_t>(len) + 8) buf.resize(static_cast<std::size_t>(len) + 8);
    ios = har::read_at(inunit, buf.data(), static_cast<std::size_t>(len) + 8, in);
    if (ios != 0) check_read(kRoutine, 0, ios, len, len, "");
    check_read(kRoutine, 0, 0, len, har::get_i32(buf.data() + 4 + len), "");
    // Written after both lengths were checked, so a record that fails the check is not passed on;
    // records copied before it are already in the output file.
    check_write(kRoutine, 0,
                har::write_at(outunit, std::string_view(buf.data(), static_cast<std::size_t>(len) + 8), out));
    in += 8 + static_cast<std::int64_t>(len);
    out += 8 + static_cast<std::int64_t>(len);
    first = false;
  }
  header_index_release(h);
  // The input's entry cannot serve here, as its positions belong to the other file. Parsing from
  // `start` gives the copy its own and runs the same checks on what was written.
  har::seek(outunit, start);
  header_index* copy = nullptr;
  header_index_init(copy);
  bool at_end = false;
  parse_next_header(outunit, copy, at_end);
  add_header_to_har_file(outunit, copy);
  record_header_in_file_order(outunit, copy->header_name);
  header_index_release(copy);
}

}  // namespace hv
