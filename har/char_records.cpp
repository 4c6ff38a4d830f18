// Writers and readers of version-3 string records.
#include "har/char_records.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "core/stop.h"
#include "har/format.h"
#include "har/record_checks.h"
#include "har/record_in.h"
#include "har/sparsity.h"
#include "har/write_v3.h"

namespace hv {

namespace {

// Ends the run under the given routine name. The abort after error_stop keeps the noreturn
// promise, so callers need no code for the case where control comes back.
[[noreturn]] void stop(std::string_view routine, std::string_view message) {
  error_stop(routine, message, prog_err_id);
  std::abort();
}

// One record under construction: the fixed head is filled at the flush.
struct StringRecord {
  // The two buffers grow side by side because the record puts the positions together ahead of the
  // strings. A full record leaves positions empty, so one flush serves both forms.
  std::string positions;  // sparse only: 8-byte positions
  std::string strings;    // 4-byte lengths and characters
  std::int64_t n = 0;

  // Appends a 4-byte length, the characters and nothing between entries, so "abc" takes 7 bytes.
  // The length is the only thing that tells a reader where the next string starts.
  void add(std::string_view s) {
    put_i32_to(strings, static_cast<std::int32_t>(s.size()));
    strings.append(s);
    ++n;
  }
  // The position takes 8 more bytes, so a sparse "abc" costs 15 in all. Position and string must
  // be added together, since a reader pairs them by their place in the two lists.
  void add_entry(std::int64_t pos, std::string_view s) {
    har::put_i64(positions, pos);
    add(s);
  }
  static void put_i32_to(std::string& b, std::int32_t v) { har::put_i32(b, v); }

  // Writes the record and empties it.
  void flush(std::int32_t unitnr, std::int64_t nrec, std::int64_t first, std::string_view routine,
             std::int32_t line) {
    // The 32 bytes are the fixed head: 8 blanks and three 8-byte integers. The size given here has
    // to match what is appended below; a new head field needs this sum changed, and the 32 in
    // StringsIn::read with it.
    std::string rec = har::open_frame(32 + positions.size() + strings.size());
    rec.append(8, ' ');
    // nrec counts down: it is the number of records still to come including this one, so the last
    // record carries 1. The readers rely on that to know whether another record follows.
    har::put_i64(rec, nrec);
    har::put_i64(rec, n);
    har::put_i64(rec, first);
    rec.append(positions);
    rec.append(strings);
    har::close_frame(rec);
    check_write(routine, line, har::write_at(unitnr, rec));
    // Emptying the buffers and n lets the same object build the next record. A caller that still
    // needs the count has to copy n before the flush.
    positions.clear();
    strings.clear();
    n = 0;
  }
};

// Length without trailing blanks.
std::size_t stored_length(std::string_view s) {
  // A string of blanks alone gives npos and so length 0, which the sparse writer takes as nothing
  // to store. "ab  " gives 2, and blanks inside the string are kept.
  const std::size_t k = s.find_last_not_of(' ');
  return k == std::string_view::npos ? 0 : k + 1;
}

// Product of the dimension sizes from `from` upwards. 'c' memory passes 2, because dimension 1
// runs over characters, and 's' memory passes 1. With no dimension left the product is 1, a single
// string; any size of 0 makes it 0.
std::int64_t strings_of(const indexer& d, std::int32_t from) {
  std::int64_t n = 1;
  for (std::int32_t k = from; k <= d.ndim; ++k) n *= d.sub(k).dim_size;
  return n;
}

// The common bookkeeping of one write: counts and the end checks.
struct WriteCounts {
  // maxwrt is the number of strings that fill a record, nrec the records still to write, written
  // the strings already flushed. The write loops update the last two after each flush.
  std::int64_t maxwrt, nrec, written = 0;
  // Both checks come after the last flush. A sparse caller whose nnon_zero differs from the
  // strings really found is stopped here, for example 3 announced and 2 written.
  void end(std::int64_t expected, std::string_view routine) const {
    if (written != expected) stop(routine, "Total output /= WriteSize");
    if (nrec != 0) stop(routine, "Nrec /= 0 at end of write");
  }
};

// Plans the records from the longest possible string. With limit 30000, length 12 and 5000 full
// strings, an entry takes 16 bytes, 29996 / 16 gives 1874 strings a record, and 4999 / 1874 + 1
// gives 3 records. The sparse entry takes 24 bytes, so 1249 strings fit.
WriteCounts counts(std::int64_t limit, std::int64_t len, std::int64_t total, bool sparse) {
  WriteCounts c{};
  const std::int64_t per = (limit - 4) / (len + (sparse ? 12 : 4));
  // At least 1, for two reasons: a string longer than the limit still gets a record of its own,
  // and a total of 0 would otherwise be a division by zero in the next statement.
  c.maxwrt = std::max<std::int64_t>(1, std::min<std::int64_t>(total, per));
  // A total of 0 still yields one record. In the sparse case -1 / 1 + 1 is 0 and is raised to 1;
  // in the full case the numerator is held at 0 before 1 is added.
  c.nrec = sparse ? std::max<std::int64_t>(1, (total - 1) / c.maxwrt + 1)
                  : std::max<std::int64_t>(total - 1, 0) / c.maxwrt + 1;
  return c;
}

// The records of 'c' memory, full or sparse, under the routine `name`.
void write_c_c_records(std::int32_t unitnr, array_view<const char> array, indexer* index, std::int64_t nnon_zero,
                       bool issparse) {
  const std::int64_t clen = index->ndim >= 1 ? index->sub(1).dim_size : 0;
  const std::int64_t nstr = strings_of(*index, 2);
  const std::string_view name = issparse ? "write_header_c_c_cparse" : "write_header_c_c_full";
  const std::int32_t line_mid = issparse ? 336 : 388;
  const std::int32_t line_last = issparse ? 347 : 398;
  // The plan uses the memory length clen, while the stored strings lose their trailing blanks, so
  // a record can come out shorter than planned but not longer.
  WriteCounts c = counts(30000, clen, issparse ? nnon_zero : nstr, issparse);
  StringRecord rec;
  std::int64_t ordinal = 0;
  std::string s;
  for_each_string(*index, [&](std::int64_t first) {
    if (!array.covers(first, clen)) walk_outside_array(name);
    // Counted before the blank test, so the position of a stored string is its place among all
    // strings of the walk, skipped ones included.
    ++ordinal;
    s.clear();
    // Copied one character at a time through the view, so the loop does not assume that the
    // characters of a string lie side by side in memory.
    for (std::int64_t k = 0; k < clen; ++k) s.push_back(array(first + k));
    const std::size_t len = stored_length(s);
    if (issparse) {
      // Leaves only this call of the lambda; the walk goes on with the next string.
      if (len == 0) return;
      rec.add_entry(ordinal, std::string_view(s).substr(0, len));
    } else {
      rec.add(std::string_view(s).substr(0, len));
    }
    if (rec.n == c.maxwrt) {
      // Taken before the flush, which sets rec.n back to 0. The first ordinal passed on is written
      // + 1, so after a first record of 1874 strings the second one starts at 1875.
      const std::int64_t n = rec.n;
      rec.flush(unitnr, c.nrec, c.written + 1, name, line_mid);
      c.written += n;
      c.nrec -= 1;
    }
  });
  // Writes the unfinished last record. With nothing to write it still flushes one record with a
  // count of 0, which is the one that counts() planned. A total that fills its records exactly
  // leaves rec.n at 0 and adds none.
  if ((issparse ? nnon_zero : nstr) == 0 || rec.n > 0) {
    const std::int64_t n = rec.n;
    rec.flush(unitnr, c.nrec, c.written + 1, name, line_last);
    c.written += n;
    c.nrec -= 1;
  }
  indexer_restart(index);
  c.end(issparse ? nnon_zero : nstr, name);
}

// The records of 's' memory, full or sparse.
void write_s_c_records(std::int32_t unitnr, array_view<const str> array, indexer* index, std::int64_t nnon_zero,
                       bool issparse, std::int32_t max_len) {
  const std::int64_t nstr = strings_of(*index, 1);
  const std::string_view name = issparse ? "write_header_s_c_sparse" : "write_header_s_c_full";
  // True when some leading dimensions are contiguous in memory. It only selects the `line` passed
  // on here; the run length itself comes from for_each_run.
  const bool runs = index->nmemcontdim > 0;
  const std::int32_t line_mid = issparse ? (runs ? 365 : 347) : (runs ? 428 : 414);
  const std::int32_t line_last = issparse ? 377 : 440;
  // max_len sizes the records, so it must not be below the longest string; a smaller value would
  // let a record grow past the limit.
  WriteCounts c = counts(har::record_limit("mmrlch"), max_len, issparse ? nnon_zero : nstr, issparse);
  StringRecord rec;
  std::int64_t ordinal = 0;
  for_each_run(*index, [&](std::int64_t first, std::int64_t cnt) {
    if (!array.covers(first, cnt)) walk_outside_array(name);
    for (std::int64_t k = 0; k < cnt; ++k) {
      // Advanced ahead of the empty test below, so that skipped strings still use up a position.
      ++ordinal;
      const str& v = array(first + k);
      if (issparse) {
        // Only length 0 is left out. Nothing is trimmed here, in contrast to the 'c' writer, which
        // drops trailing blanks first.
        if (v.length() == 0) continue;
        rec.add_entry(ordinal, v.view());
      } else {
        rec.add(v.view());
      }
      // Tested inside the run, so a record may end in the middle of one and the next record picks
      // up at the following string.
      if (rec.n == c.maxwrt) {
        const std::int64_t n = rec.n;
        rec.flush(unitnr, c.nrec, c.written + 1, name, line_mid);
        c.written += n;
        c.nrec -= 1;
      }
    }
  });
  if ((issparse ? nnon_zero : nstr) == 0 || rec.n > 0) {
    const std::int64_t n = rec.n;
    rec.flush(unitnr, c.nrec, c.written + 1, name, line_last);
    c.written += n;
    c.nrec -= 1;
  }
  indexer_restart(index);
  c.end(issparse ? nnon_zero : nstr, name);
}

}  // namespace

// The count of 0 is a filler: the full form takes its total from the index. The index is used
// without a null test, which write_header_c_c makes beforehand.
void write_header_c_c_full(std::int32_t unitnr, array_view<const char> array, indexer* index) {
  write_c_c_records(unitnr, array, index, 0, false);
}

// nnon_zero must be the exact number of strings that are not all blank, since both the record
// count in the first record and the closing check depend on it.
void write_header_c_c_cparse(std::int32_t unitnr, array_view<const char> array, indexer* index,
                             std::int64_t nnon_zero) {
  write_c_c_records(unitnr, array, index, nnon_zero, true);
}

// A null index means there is nothing to write, and the call returns without touching the unit.
void write_header_c_c(std::int32_t unitnr, array_view<const char> array, indexer* index, std::int64_t nnon_zero,
                      bool issparse) {
  if (index == nullptr) return;
  if (issparse) {
    write_header_c_c_cparse(unitnr, array, index, nnon_zero);
  } else {
    write_header_c_c_full(unitnr, array, index);
  }
}

void write_header_s_c_full(std::int32_t unitnr, array_view<const str> array, indexer* index, std::int32_t max_len) {
  write_s_c_records(unitnr, array, index, 0, false, max_len);
}

// Here nnon_zero counts the strings of non-zero length, and it has to agree exactly with what the
// walk finds.
void write_header_s_c_sparse(std::int32_t unitnr, array_view<const str> array, indexer* index,
                             std::int64_t nnon_zero, std::int32_t max_len) {
  write_s_c_records(unitnr, array, index, nnon_zero, true, max_len);
}

// As for 'c' memory, a null index ends the call with no record written.
void write_header_s_c(std::int32_t unitnr, array_view<const str> array, indexer* index, std::int64_t nnon_zero,
                      bool issparse, std::int32_t max_len) {
  if (index == nullptr) return;
  if (issparse) {
    write_header_s_c_sparse(unitnr, array, index, nnon_zero, max_len);
  } else {
    write_header_s_c_full(unitnr, array, index, max_len);
  }
}

namespace {

// One string record read whole and split into its entries.
struct StringsIn {
  har::RecordIn r;
  std::int64_t nrec = 0, n = 0;
  // positions[k] belongs to strings[k]; positions stays empty for a full record. The strings are
  // views rather than copies, and the readers store an entry before they ask for the next record.
  std::vector<std::int64_t> positions;
  std::vector<std::string_view> strings;

  // Replaces the previous contents by the next record. `slots` is the largest number of strings
  // the caller accepts, and `max_len` the longest string.
  void read(std::int32_t unitnr, std::string_view caller, std::int32_t line, bool sparse, std::int64_t slots,
            std::int32_t max_len) {
    // Room of at least one character a string, so a max_len of 0 or less still gives a usable size
    // limit.
    const std::int64_t room = std::max<std::int32_t>(1, max_len);
    // The last argument is the largest record accepted: the 32-byte head plus `slots` full-length
    // entries. With 3000 slots of 12 characters, a full record may have 32 + 3000 * 16 = 48032
    // bytes.
    r.read(unitnr, caller, line, line, 8, 32 + slots * ((sparse ? 12 : 4) + room));
    nrec = r.i64();
    n = r.i64();
    r.i64();  // first ordinal
    // Tested before the loops, which take n from the file as their bound.
    if (n < 0 || n > slots) r.corrupt("string count beyond the reader's buffer");
    positions.clear();
    strings.clear();
    if (sparse) {
      for (std::int64_t k = 0; k < n; ++k) positions.push_back(r.i64());
    }
    for (std::int64_t k = 0; k < n; ++k) {
      const std::int32_t len = r.i32();
      // A negative max_len counts as 0 here, so that only empty strings pass.
      if (len < 0 || len > std::max<std::int32_t>(0, max_len)) r.corrupt("string longer than the header's length");
      strings.push_back(r.chars(static_cast<std::size_t>(len)));
    }
    // The lengths must use up the record exactly. Bytes left over mean that a length or the count
    // disagrees with the data.
    if (r.remaining() != 0) r.corrupt("string lengths do not fit the record");
  }
};

// Checks the positions of a sparse record against the last one seen and
// the number of strings of the section.
void check_positions(const StringsIn& in, std::int64_t& prevpos, std::int64_t nstr) {
  for (const std::int64_t q : in.positions) {
    if (q <= prevpos) in.r.corrupt("sparse positions not ascending");
    if (q > nstr) in.r.corrupt("sparse position beyond the section");
    prevpos = q;
  }
}

// One string into 'c' memory of strings `clen` characters long from
// `first`, blank-padded.
void store_c(array_view<char> array, std::int64_t clen, std::int64_t first, std::string_view s) {
  if (!array.covers(first, clen)) walk_outside_array("read_header_c_c");
  for (std::int64_t k = 0; k < clen; ++k) {
    array(first + k) = k < static_cast<std::int64_t>(s.size()) ? s[static_cast<std::size_t>(k)] : ' ';
  }
}

// The first dimension is the string length in memory, which may differ from the length on file. An
// index without dimensions gives 0.
std::int64_t c_length(const indexer& index) { return index.dims.empty() ? 0 : index.dims[0]; }

// The front of the two readers: nothing without an index, an empty section
// only restarted, else the full or the sparse routine.
template <class T>
using StringReader = void (*)(std::int32_t, array_view<T>, indexer*, std::int32_t);

// An empty section has to return before the reading routines: they would end with in.nrec still 0
// if no record were read, and their closing test wants 1.
template <class T>
void read_full_or_sparse(std::int32_t unitnr, array_view<T> array, indexer* index, bool issparse,
                         std::int32_t max_len, StringReader<T> full, StringReader<T> sparse) {
  if (index == nullptr) return;
  if (indexer_section_size(*index) == 0) {
    indexer_restart(index);
    return;
  }
  (issparse ? sparse : full)(unitnr, array, index, max_len);
}

}  // namespace

// Pulls strings in memory order and reads a record whenever the current one is used up. Both
// counters start at 0, so the first pass through the loop reads the first record.
void read_header_c_c_full(std::int32_t unitnr, array_view<char> array, indexer* index, std::int32_t max_len) {
  const std::int64_t clen = c_length(*index);
  const std::int64_t nstr = strings_of(*index, 2);
  const std::int64_t room = std::max<std::int32_t>(1, max_len);
  StringsIn in;
  {
    // Upper bound on the strings of one record: 3000 for a length of 12, and 1 for any length
    // above 36000.
    const std::int64_t slots = std::max<std::int64_t>(1, 36000 / room);
    std::int64_t used = 0, done = 0;
    bool ended = false;
    while (!index->at_end) {
      if (used == in.n) {
        in.read(unitnr, "read_header_c_c_full", 154, false, slots, max_len);
        // A record without strings cannot advance the walk, so it ends the loop instead of being
        // read past.
        if (in.n == 0) {
          ended = true;
          break;
        }
        used = 0;
      }
      store_c(array, clen, index->offset, in.strings[static_cast<std::size_t>(used++)]);
      ++done;
      // Steps from dimension 2, since store_c has already handled all characters of dimension 1.
      indexer_step(*index, 2);
    }
    indexer_restart(index);
    // The last record read must be the one marked 1. A higher number means that the file has more
    // records than the section needed.
    if (in.nrec != 1) report_damaged("read_Header_c_c", "Nrec /= 0 at end of write");
    if (ended && done < nstr) in.r.corrupt("fewer strings than the header's size");
  }
}

// Walks all strings of the section and merges in the stored ones. With positions 2 and 5 in a
// section of 6, strings 2 and 5 come from the record and 1, 3, 4 and 6 are blanked.
void read_header_c_c_cparse(std::int32_t unitnr, array_view<char> array, indexer* index, std::int32_t max_len) {
  const std::int64_t clen = c_length(*index);
  const std::int64_t nstr = strings_of(*index, 2);
  const std::int64_t room = std::max<std::int32_t>(1, max_len);
  StringsIn in;
  const std::int64_t slots = std::max<std::int64_t>(1, 32000 / room);
  // c is the ordinal of the string being filled, e the next unused entry of the record, and
  // prevpos the last position checked.
  std::int64_t c = 0, e = 0, prevpos = 0;
  // due asks for a record before the next string is filled. more says that a following record was
  // announced and has not been read yet.
  bool due = true, more = false;
  while (!index->at_end) {
    ++c;
    if (due) {
      in.read(unitnr, "read_header_c_c_Sparse", 79, true, slots, max_len);
      // An empty record is accepted only as the last, the form written when all strings are blank.
      // Elsewhere it would stall the reading, because `due` is set only after an entry is used.
      if (in.n == 0 && in.nrec != 1) in.r.corrupt("empty sparse record before the last");
      check_positions(in, prevpos, nstr);
      e = 0;
      due = false;
      more = false;
    }
    if (e < in.n && in.positions[static_cast<std::size_t>(e)] == c) {
      store_c(array, clen, index->offset, in.strings[static_cast<std::size_t>(e)]);
      // The next record is only requested here and read at the next string. If the walk ends
      // first, `more` stays true and the check after the loop reports the unread data.
      if (++e == in.n && in.nrec >= 2) {
        due = true;
        more = true;
      }
    } else {
      // Strings not on file are overwritten with blanks, so old contents of the caller's memory do
      // not survive.
      store_c(array, clen, index->offset, std::string_view());
    }
    indexer_step(*index, 2);
  }
  indexer_restart(index);
  if (e < in.n || more) report_damaged("read_header_c_c_cparse", "Not all data_used");
  if (in.nrec != 1) report_damaged("read_header_c_c_cparse", "Nrec /= 0 at end of write");
}

void read_header_c_c(std::int32_t unitnr, array_view<char> array, indexer* index, bool issparse,
                     std::int32_t max_len) {
  read_full_or_sparse(unitnr, array, index, issparse, max_len, read_header_c_c_full, read_header_c_c_cparse);
}

namespace {
// The reading pattern of 's' memory: strings in runs of `runlen` in the
// caller's memory, `slots` strings at most in one record.
struct SLayout {
  // Without contiguous dimensions runlen is 1 and cdim 0, so the walk goes string by string. With
  // nmemcontdim 2 and nmemcontel 12, each pass fills 12 strings and then steps from dimension 3.
  std::int64_t nstr, slots, runlen;
  bool runs;
  std::int32_t cdim;
  // A max_len of 0 is treated as 1, which avoids a division by zero and allows 32000 slots; a
  // length above 32000 still leaves one slot.
  SLayout(const indexer& index, std::int32_t max_len)
      : nstr(indexer_section_size(index)),
        slots(std::max<std::int64_t>(1, 32000 / std::max<std::int32_t>(1, max_len))),
        runlen(index.nmemcontdim > 0 ? index.nmemcontel : 1),
        runs(index.nmemcontdim > 0),
        cdim(index.nmemcontdim) {}
};
}  // namespace

// Like the full 'c' reader, but the walk moves by runs. The record test sits in the inner loop, so
// one run can draw on several records and one record can fill several runs.
void read_header_c_s_full(std::int32_t unitnr, array_view<str> array, indexer* index, std::int32_t max_len) {
  const SLayout lay(*index, max_len);
  const std::int64_t nstr = lay.nstr, slots = lay.slots, runlen = lay.runlen;
  const bool runs = lay.runs;
  const std::int32_t cdim = lay.cdim;
  StringsIn in;
  {
    const std::int32_t line = runs ? 164 : 150;
    std::int64_t used = 0, done = 0;
    bool ended = false;
    while (!index->at_end && !ended) {
      const std::int64_t first = index->offset;
      // The whole run is checked once, ahead of the inner loop that writes it.
      if (!array.covers(first, runlen)) walk_outside_array("read_header_c_s_full");
      for (std::int64_t k = 0; k < runlen; ++k) {
        if (used == in.n) {
          in.read(unitnr, "read_header_c_s_full", line, false, slots, max_len);
          if (in.n == 0) {
            ended = true;
            // Leaves only the loop over the run; `ended` then stops the outer loop as well.
            break;
          }
          used = 0;
        }
        array(first + k) = str(in.strings[static_cast<std::size_t>(used++)]);
        ++done;
      }
      // No step after an early end, since the current run was not completed.
      if (!ended) indexer_step(*index, cdim + 1);
    }
    indexer_restart(index);
    if (in.nrec != 1) report_damaged("read_header_c_s_full", "Nrec /= 0 at end of write");
    if (ended && done < nstr) in.r.corrupt("fewer strings than the header's size");
  }
}

// The same merge as the sparse 'c' reader, with c counting on through the strings inside each run.
// Strings without an entry become empty, not blank-filled.
void read_header_c_s_sparse(std::int32_t unitnr, array_view<str> array, indexer* index, std::int32_t max_len) {
  const SLayout lay(*index, max_len);
  const std::int64_t nstr = lay.nstr, slots = lay.slots, runlen = lay.runlen;
  const std::int32_t cdim = lay.cdim;
  StringsIn in;
  const std::int32_t line = lay.runs ? 101 : 77;
  std::int64_t c = 0, e = 0, prevpos = 0;
  bool due = true, more = false;
  while (!index->at_end) {
    const std::int64_t first = index->offset;
    if (!array.covers(first, runlen)) walk_outside_array("read_header_c_s_Sparse");
    for (std::int64_t k = 0; k < runlen; ++k) {
      ++c;
      if (due) {
        in.read(unitnr, "read_header_c_s_Sparse", line, true, slots, max_len);
        if (in.n == 0 && in.nrec != 1) in.r.corrupt("empty sparse record before the last");
        check_positions(in, prevpos, nstr);
        // e restarts with each record while c and prevpos run on, because the positions count over
        // the whole section and not within a record.
        e = 0;
        due = false;
        more = false;
      }
      if (e < in.n && in.positions[static_cast<std::size_t>(e)] == c) {
        array(first + k) = str(in.strings[static_cast<std::size_t>(e)]);
        if (++e == in.n && in.nrec >= 2) {
          due = true;
          more = true;
        }
      } else {
        array(first + k) = str("");
      }
    }
    // The run covered the first cdim dimensions, so the step begins with the one after them.
    indexer_step(*index, cdim + 1);
  }
  indexer_restart(index);
  if (e < in.n || more) report_damaged("read_header_c_s_Sparse", "Not all data_used");
  if (in.nrec != 1) report_damaged("read_header_c_s_Sparse", "Nrec /= 0 at end of write");
}

void read_header_c_s(std::int32_t unitnr, array_view<str> array, indexer* index, bool issparse,
                     std::int32_t max_len) {
  read_full_or_sparse(unitnr, array, index, issparse, max_len, read_header_c_s_full, read_header_c_s_sparse);
}

}  // namespace hv
