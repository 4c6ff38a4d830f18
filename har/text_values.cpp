// Reading the values of an array from a text data file or the terminal,
// and the position-and-size texts of array sections.
#include "har/text_values.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <vector>

#include "core/callstack.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sys/array_input.h"
#include "sys/fileio.h"
#include "sys/platform_params.h"

namespace hv {
namespace {

// Reads array values from a text file or the terminal into memory, and builds the short texts that
// name an array section. `rdricvtx` wraps the caller's arrays in a `Target`, compares the
// requested total with its capacity, and splits the array into columns or rows. Each group is a
// start element, a count and a step, read by `Target::read_hv` or, for style "sso", by
// `read_free_format` through `store_value`. Those readers make no bounds test of their own, so the
// capacity comparison has to come first. The section texts come from `psz_text`, which serves the
// three `hvcpsz` variants and, through one of them, the terminal prompts.
constexpr std::string_view kBreak = "\\\\n";

// Takes the routine name as an argument because `psz_text` reports under the name of whichever
// variant called it.
void stop_prog(const char* routine, std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(routine, errmes, prog_err_id);
}

// Picks the one array of a `Target` that is used; the other members may be empty.
enum class Kind { single, dbl, integer, chars };

// The caller's target and how one group of values reaches it.
struct Target {
  Kind kind;
  std::int64_t sizesingle, sizedouble, sizeint, sizechar;
  // The spans refer to the caller's memory, so values can be stored through them even from `const`
  // methods.
  std::span<float> s;
  std::span<double> d;
  std::span<std::int32_t> i;
  std::span<char> c;
  // `lenmem` is the distance between strings in memory, `charstpos` the 1-based character where
  // the text goes within each, and `lenread` the number of characters read.
  std::int32_t lenmem, charstpos, lenread;

  // Counts elements, taking the smaller of the stated size and the real span length. Strings count
  // only when whole: 100 characters with `lenmem` 12 give 8. A `lenmem` of 0 gives 0 instead of a
  // division by zero.
  std::int64_t capacity() const {
    switch (kind) {
      case Kind::single: return std::min<std::int64_t>(sizesingle, static_cast<std::int64_t>(s.size()));
      case Kind::dbl: return std::min<std::int64_t>(sizedouble, static_cast<std::int64_t>(d.size()));
      case Kind::integer: return std::min<std::int64_t>(sizeint, static_cast<std::int64_t>(i.size()));
      case Kind::chars: {
        const std::int64_t room = std::min<std::int64_t>(sizechar, static_cast<std::int64_t>(c.size()));
        return lenmem > 0 ? room / lenmem : 0;
      }
    }
    return 0;
  }

  // Values first, first+step, ... (number of them) through the value
  // readers in style "hv"; false when a reader could not read them.
  bool read_hv(std::int32_t unit, std::int64_t first, std::int64_t number, std::int64_t step,
               std::string& errmes) const {
    // An empty request succeeds without touching the unit.
    if (number <= 0) return true;
    bool ok = false;
    switch (kind) {
      case Kind::single:
        // One reader serves both real kinds; the side not wanted gets a false flag, size 0 and an
        // empty span.
        hvinrda(unit, "hv", true, sizesingle, s, false, 0, {}, first, number, step, ok, errmes);
        break;
      case Kind::dbl:
        hvinrda(unit, "hv", false, 0, {}, true, sizedouble, d, first, number, step, ok, errmes);
        break;
      case Kind::integer:
        hvini3(unit, "hv", sizeint, i, first, number, step, ok, errmes);
        break;
      case Kind::chars: {
        // Strings are read into separate work strings first, because in memory they lie `lenmem`
        // apart and may begin inside their slot.
        std::vector<std::string> work(static_cast<std::size_t>(number), std::string(static_cast<std::size_t>(lenread), ' '));
        hvinca(unit, "hv", number, 1, number, 1, lenread, 1, lenread, ok, errmes, work);
        // Strings read before a failure stay stored, as numbers do.
        for (std::int64_t k = 0; k < number; ++k) {
          const std::string& w = work[static_cast<std::size_t>(k)];
          const std::int64_t p = first + k * step;
          // For element 3 with `lenmem` 8 and `charstpos` 2 the offset is 2 * 8 + 2 - 1 = 17.
          const std::size_t at = static_cast<std::size_t>((p - 1) * lenmem + charstpos - 1);
          std::copy_n(w.begin(), std::min<std::size_t>(w.size(), static_cast<std::size_t>(lenread)), c.begin() + static_cast<std::ptrdiff_t>(at));
          if (!ok) break;
        }
        break;
      }
    }
    return ok;
  }
};

// One value of a free-format item into element p (1-based); false when the
// text is not a value of the target's kind. Plain numbers convert at once;
// other forms (exponents with "D", or a sign alone) go through the
// free-format item readers, which convert the plain ones alike.
bool store_value(const Target& t, std::string_view text, std::int64_t p) {
  // Needed before `front()`, which must not be called on an empty view.
  if (text.empty()) return false;
  const auto at = static_cast<std::size_t>(p - 1);
  const char first = text.front();
  // Keeps words such as "nan", which `from_chars` accepts as a real, away from the quick path. A
  // leading plus, which `from_chars` refuses, also goes to the free-format readers.
  const bool plain_start = (first >= '0' && first <= '9') || first == '.' || first == '-';
  const char* b = text.data();
  const char* e = b + text.size();
  if (t.kind == Kind::integer) {
    std::int32_t v = 0;
    const auto r = std::from_chars(b, e, v);
    // The whole text must be used up. "1.5" stops at the point for an integer, so it is not taken
    // as 1 but passed on to the slower reader.
    if (plain_start && r.ec == std::errc() && r.ptr == e) {
      t.i[at] = v;
      return true;
    }
    std::int64_t wide = 0;
    // Reading into 64 bits first lets a value such as 3000000000 be refused instead of wrapping
    // round.
    if (free_read_int(text, wide) != FreeReadStatus::ok || wide < INT32_MIN || wide > INT32_MAX) return false;
    t.i[at] = static_cast<std::int32_t>(wide);
    return true;
  }
  if (t.kind == Kind::single) {
    // Parsing directly as `float` rounds once from the text, not first to double and then again.
    float v = 0;
    const auto r = std::from_chars(b, e, v);
    if (plain_start && r.ec == std::errc() && r.ptr == e) {
      t.s[at] = v;
      return true;
    }
  } else {
    double v = 0;
    const auto r = std::from_chars(b, e, v);
    // "1.5D3" stops at the "D" with text left over, so it falls through to the reader below.
    if (plain_start && r.ec == std::errc() && r.ptr == e) {
      t.d[at] = v;
      return true;
    }
  }
  double v = 0;
  if (free_read_real(text, v, t.kind == Kind::single) != FreeReadStatus::ok) return false;
  if (t.kind == Kind::single) {
    t.s[at] = static_cast<float>(v);
  } else {
    t.d[at] = v;
  }
  return true;
}

// The free-format read of one spreadsheet group: `number` values into
// elements first, first+step, ...; starts on a new line and takes as many
// lines as it needs. Commas, blanks and tabs separate values; a comma that
// follows no value marks an empty field (the element is kept); "r*v" is r
// copies of v and "r*" r empty fields; "/" ends the read. Whatever follows
// the last value used on the last line is skipped.
bool read_free_format(std::int32_t unit, const Target& t, std::int64_t first, std::int64_t number, std::int64_t step,
                      char tab) {
  // Counts the elements dealt with, including those skipped by empty fields, so `first + k * step`
  // is the next element to fill.
  std::int64_t k = 0;
  // In "5,,7" the first comma closes the 5, the second skips element 2, and 7 goes to element 3.
  // The flag lives outside the line loop, so a comma at the start of the next line still closes
  // the value before it.
  bool after_value = false;  // a value stands since the last comma
  std::string line;
  while (k < number) {
    const int ios = fio::read_record(unit, line);
    if (ios < 0) {
      hv_to_out('t', 0, kBreak, "  End of file reached unexpectedly while reading data from a text file.");
      return false;
    }
    if (ios > 0) {
      hv_to_out('t', 0, kBreak, "  There was an error reading data from a text file.");
      return false;
    }
    const std::size_t n = line.size();
    std::size_t p = 0;
    // Stops as soon as the last element is dealt with; the rest of the record is dropped because
    // the next group reads a fresh one.
    while (k < number) {
      while (p < n && (line[p] == ' ' || line[p] == tab)) ++p;
      if (p >= n) break;
      const char ch = line[p];
      if (ch == ',') {
        if (!after_value) ++k;  // an empty field
        after_value = false;
        ++p;
        continue;
      }
      // Counts as success even with elements left, which keep what they held. It ends this group
      // only; the next group of the array goes on with a new record.
      if (ch == '/') return true;
      std::size_t q = p;
      while (q < n && line[q] != ' ' && line[q] != tab && line[q] != ',' && line[q] != '/') ++q;
      std::string_view item(line.data() + p, q - p);
      p = q;
      std::int64_t repeat = 1;
      const std::size_t star = item.find('*');
      if (star != std::string_view::npos) {
        // The count must be all digits up to the star and at least 1, so "x*2", "0*2" and "*2" are
        // errors, while "3*2.5" gives 3 copies.
        const auto r = std::from_chars(item.data(), item.data() + star, repeat);
        if (star == 0 || r.ec != std::errc() || r.ptr != item.data() + star || repeat < 1) {
          hv_to_out('t', 0, kBreak, "  There was an error reading data from a text file.");
          return false;
        }
        item.remove_prefix(star + 1);
        if (item.empty()) {  // r empty fields
          // With 2 elements left, "4*" skips just those 2. Setting `after_value` makes a comma
          // after the item a plain separator, not one more empty field.
          k = std::min(number, k + repeat);
          after_value = true;
          continue;
        }
      }
      // The first copy also tests the text, so the copies below need no check of their own: the
      // same text converts the same way. With `first` 2 and `step` 3, "3*1.5" at the start of a
      // group fills elements 2, 5 and 8.
      if (!store_value(t, item, first + k * step)) {
        hv_to_out('t', 0, kBreak, "  There was an error reading data from a text file.");
        return false;
      }
      // Surplus copies are dropped: "5*1" with 3 elements left stores 3.
      const std::int64_t upto = std::min(number, k + repeat);
      for (std::int64_t j = k + 1; j < upto; ++j) store_value(t, item, first + j * step);
      k = upto;
      after_value = true;
    }
  }
  return true;
}

// The item of one dimension of a position-and-size text.
std::string psz_item(std::int64_t s, std::int64_t n, std::int32_t& negatives) {
  std::string item;
  // A negative start is tested before the size and yields a numbered mark, "%1" for the first in
  // the text and "%2" for the next. Otherwise start 3 gives "3-6" for size 4, "3" for size 1 and
  // "0" for size 0.
  if (s < 0) {
    item = "%";
    item += std::to_string(++negatives);
  } else if (n == 1) {
    item = std::to_string(s);
  } else if (n == 0) {
    item = "0";
  } else {
    item = std::to_string(s);
    item += '-';
    item += std::to_string(s + n - 1);
  }
  return item;
}

// The length of `chr` on entry is the room available, so callers must size it beforehand. Starts 1
// and 3 with sizes 4 and 1 give "(1-4, 3)" and `lchar` 8. `st` and `sz` need at least `acdim`
// entries.
void psz_text(const char* routine, const char* negative_size, std::int32_t acdim, std::span<const std::int64_t> st,
              std::span<const std::int64_t> sz, std::string& chr, std::int32_t& lchar, std::string& errmes) {
  if (acdim < 1) {
    stop_prog(routine, errmes, "E-Expected ACDIM at least 1");
    return;
  }
  // Blanks the old contents but keeps the length, which the room test below depends on. After a
  // stop in the loop `chr` is left blank and `lchar` unchanged.
  chr.assign(chr.size(), ' ');
  std::string text = "(";
  std::int32_t negatives = 0;
  for (std::int32_t k = 0; k < acdim; ++k) {
    const std::int64_t n = sz[static_cast<std::size_t>(k)];
    if (n < 0) {
      stop_prog(routine, errmes, negative_size);
      return;
    }
    text += psz_item(st[static_cast<std::size_t>(k)], n, negatives);
    text += k + 1 < acdim ? ", " : ")";
    // Tested after each dimension; a text that fills `chr` exactly still passes.
    if (text.size() > chr.size()) {
      tf_set_message(errmes, "E-CHAR not long enough");
      error_stop(routine, errmes, user_err_id);
      return;
    }
  }
  tf_assign(chr, text);
  lchar = static_cast<std::int32_t>(text.size());
}

}  // namespace

// Passes its spans on unpadded, so both must hold at least `acdim` entries, unlike those of
// `hvcpsz2`.
void hvcpsz3(std::int32_t acdim, std::int32_t /*dimarrays*/, std::span<const std::int64_t> startposarray,
             std::span<const std::int64_t> sizearray, std::string& chr, std::int32_t& lchar, std::string& errmes) {
  CallName cn("HVCPSZ3");
  psz_text("HVCPSZ3", "E-Unexpected SizeArray value", acdim, startposarray, sizearray, chr, lchar, errmes);
}

void hvcpsz2(std::int32_t acdim, std::int32_t /*dimarrays*/, std::span<const std::int32_t> startposarray,
             std::span<const std::int32_t> sizearray, std::string& chr, std::int32_t& lchar, std::string& errmes) {
  CallName cn("HVCPSZ2");
  // A negative `acdim` would become a huge unsigned length; clamped to 0, it reaches `psz_text`,
  // which reports it.
  const std::size_t n = static_cast<std::size_t>(std::max(acdim, 0));
  std::vector<std::int64_t> st(startposarray.begin(), startposarray.begin() + static_cast<std::ptrdiff_t>(std::min(n, startposarray.size())));
  std::vector<std::int64_t> sz(sizearray.begin(), sizearray.begin() + static_cast<std::ptrdiff_t>(std::min(n, sizearray.size())));
  // Dimensions the caller left out get start 1 and size 1 and show as "1" in the text.
  st.resize(n, 1);
  sz.resize(n, 1);
  psz_text("HVCPSZ2", "E-Unexpected SizeArray value", acdim, st, sz, chr, lchar, errmes);
}

void hvcpsz(std::int32_t acdim, std::int32_t s1, std::int32_t s2, std::int32_t s3, std::int32_t s4, std::int32_t s5,
            std::int32_t s6, std::int32_t s7, std::int32_t n1, std::int32_t n2, std::int32_t n3, std::int32_t n4,
            std::int32_t n5, std::int32_t n6, std::int32_t n7, std::string& chr, std::int32_t& lchar,
            std::string& errmes) {
  CallName cn("HVCPSZ");
  // Only seven pairs are passed in, so a larger `acdim` would index beyond the two arrays below.
  if (acdim > 7) {
    stop_prog("HVCPSZ", errmes, "E-Cannot handle ACDIM>7. Use HVCPSZ2 instead?");
    return;
  }
  const std::array<std::int64_t, 7> st{s1, s2, s3, s4, s5, s6, s7};
  const std::array<std::int64_t, 7> sz{n1, n2, n3, n4, n5, n6, n7};
  psz_text("HVCPSZ", "E-Unexpected N value", acdim, st, sz, chr, lchar, errmes);
}

void rdricvtx(std::int32_t actun, std::string_view dftopt, std::span<const std::int32_t> rdsz, std::int32_t rddim,
              bool readintosinglearray, std::int64_t sizesinglearray, std::span<float> singlearray,
              bool readintodoublearray, std::int64_t sizedoublearray, std::span<double> doublearray,
              bool readintointarray, std::int64_t sizeintarray, std::span<std::int32_t> intarray,
              bool /*readintochararray*/, std::int64_t sizechararray, std::int32_t lenstringsinmemory,
              std::int32_t charstpos, std::int32_t lenstringstoread, bool& doneok, std::string& errmes,
              std::span<char> chararray) {
  static constexpr char kName[] = "RDRICVTX";
  CallName cn(kName);
  // 1.
  doneok = false;
  std::array<std::int64_t, 15> sz;
  for (std::size_t k = 0; k < 15; ++k) sz[k] = k < rdsz.size() ? rdsz[k] : 1;
  // 2.
  if (rddim > 0) {
    std::int64_t product = 1;
    for (std::size_t k = 0; k < static_cast<std::size_t>(rddim) && k < 15; ++k) product *= sz[k];
    // An array with a zero size is complete without reading a record, and its style and string
    // length are not checked.
    if (product == 0) {
      doneok = true;
      return;
    }
  }
  // Strings are what remains when none of the three numeric flags is set; the character flag
  // itself is not consulted.
  const Kind kind = readintosinglearray ? Kind::single
                    : readintodoublearray ? Kind::dbl
                    : readintointarray    ? Kind::integer
                                          : Kind::chars;
  const std::string style(tf_trim(dftopt.substr(0, std::min<std::size_t>(dftopt.size(), 3))));
  // 3.
  if (kind == Kind::chars) {
    if (lenstringstoread > maxstringlength) {
      stop_prog(kName, errmes, "E-MaxStringLength is too small");
      return;
    }
    // The free-format path has no string case: `store_value` treats whatever is neither integer
    // nor single as a double.
    if (style == "sso") {
      stop_prog(kName, errmes, "E-When reading strings, DFTOPT cannot be \"sso\"");
      return;
    }
  }
  // The values must follow the member order of `Target`. The four sizes have one type, so swapping
  // two would still compile.
  const Target t{kind,        sizesinglearray, sizedoublearray, sizeintarray,       sizechararray,   singlearray,
                 doublearray, intarray,        chararray,       lenstringsinmemory, charstpos,       lenstringstoread};
  std::int32_t tabcode = 9;
  hvbnf1("tab", tabcode, errmes);
  const char tab = static_cast<char>(tabcode);

  // Nothing is stored beyond the target: a target too short for the sizes
  // fails the read before any value is taken.
  std::int64_t total = 1;
  // Values are stored without gaps from element 1, so the total is also the highest element
  // written. For strings both sides of the comparison count strings, not characters.
  for (std::size_t k = 0; k < 15; ++k) total *= sz[k];
  if (total > t.capacity()) {
    hv_to_out('t', 0, kBreak, " %% The array in subroutine 'RDRICVTX' is not large ", kBreak,
              "  enough to complete this read/write.");
    hv_to_out('t', 0, kBreak,
              " For this to succeed, at least one of its dimensions would need to be increased.");
    hv_to_out('t', 0, "    [Is the amount of data on the file as expected?]");
    return;
  }

  // 4. A one-dimensional array from a file.
  if (actun != 0 && rddim == 1) {
    // Only `sz[0]` values are read on this path, so a further size other than 1 contradicts
    // `rddim` and stops the run.
    for (std::size_t k = 1; k < 15; ++k) {
      if (sz[k] != 1) {
        hv_to_out('t', 0, "RDSZ(2)=", std::to_string(sz[1]));
        stop_prog(kName, errmes, "E-Unexpected RDSZ(2..)");
        return;
      }
    }
    // Any style but "sso" goes to `read_hv` here; the style check further down applies to grouped
    // reads only.
    doneok = style == "sso" ? read_free_format(actun, t, 1, sz[0], 1, tab) : t.read_hv(actun, 1, sz[0], 1, errmes);
    return;
  }

  // 5. Groups: columns or rows of each two-dimensional slice.
  const bool by_col = style == "col";
  if (!by_col && style != "row" && style != "sso") {
    stop_prog(kName, errmes, "E-Bad value of data format option DFTOPT on file: " + std::string(dftopt));
    return;
  }
  if (rddim > 10) {
    stop_prog(kName, errmes, by_col ? "E-Not implemented for RDDIM>10 [1]" : "E-Not implemented for RDDIM>10 [2]");
    return;
  }
  const bool isterm = actun == 0;
  // For a vector typed at the terminal `d2` is 1, so in column order it forms a single group of
  // `d1` values.
  const std::int64_t d1 = sz[0], d2 = sz[1];
  std::int64_t slices = 1;
  for (std::size_t k = 2; k < 10; ++k) slices *= sz[k];
  std::array<std::int32_t, 15> hi{};  // slice indices 3..10 while prompting
  for (std::int64_t slice = 0; slice < slices; ++slice) {
    // The slice's indices, third fastest.
    std::int64_t rest = slice;
    // Splits the slice number into indices like digits of a mixed-base number. With third and
    // fourth sizes 2 and 3, slice 3 gives 3 % 2 + 1 = 2 and then 1 % 3 + 1 = 2. A zero size makes
    // `slices` 0, so the remainder is not taken with it.
    for (std::size_t k = 2; k < 10; ++k) {
      hi[k] = static_cast<std::int32_t>(rest % sz[k] + 1);
      rest /= sz[k];
    }
    const std::int64_t base = slice * d1 * d2;
    const std::int64_t groups = by_col ? d2 : d1;
    for (std::int64_t g = 1; g <= groups; ++g) {
      // With `d1` 3 and `d2` 4, column 2 of the first slice starts at 4 and takes elements 4, 5,
      // 6; row 2 starts at 2 with step 3 and takes 2, 5, 8, 11. The second slice adds a base of 12
      // to each.
      const std::int64_t first = by_col ? base + (g - 1) * d1 + 1 : base + g;
      const std::int64_t number = by_col ? d1 : d2;
      const std::int64_t step = by_col ? 1 : d1;
      if (isterm) {
        std::array<std::int32_t, 15> st{}, ns{};
        st.fill(1);
        ns.fill(1);
        for (std::size_t k = 2; k < 10; ++k) st[k] = hi[k];
        // Only the dimension being typed gets its full size; the others have size 1 and print as
        // one index. Column 2 of a 3 x 4 array is asked for as "(1-3, 2)".
        if (by_col) {
          ns[0] = static_cast<std::int32_t>(d1);
          st[1] = static_cast<std::int32_t>(g);
        } else {
          st[0] = static_cast<std::int32_t>(g);
          ns[1] = static_cast<std::int32_t>(d2);
        }
        std::string text(110, ' ');
        std::int32_t lchar = 0;
        hvcpsz2(std::max(rddim, 1), 15, st, ns, text, lchar, errmes);
        hv_to_out('t', 0, kBreak, std::string(tf_trim(" Please input the " + text.substr(0, static_cast<std::size_t>(lchar)) + " entries.")));
        t.read_hv(0, first, number, step, errmes);
        continue;
      }
      const bool ok = style == "sso" ? read_free_format(actun, t, first, number, step, tab)
                                     : t.read_hv(actun, first, number, step, errmes);
      // Groups read before the failure stay in the target, and `doneok` is still false.
      if (!ok) return;
    }
  }
  doneok = true;
}

}  // namespace hv
