// The words of the auxiliary pair and the cases made from them.
#include "sweep_cases.h"

#include <algorithm>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>

#include "harparse.h"
#include "model/aux_header_table.h"
#include "sweep_models.h"

namespace hv::sweep {

namespace {

// Puts the word together byte by byte, lowest byte first, so the result depends neither on the
// host's byte order nor on alignment: FE FF FF FF gives -2. There is no bounds check; the caller
// must know that four bytes lie at the offset.
std::int32_t word_at(const Bytes& b, std::size_t at) {
  std::uint32_t u = 0;
  for (std::size_t k = 0; k < 4; ++k) u |= std::uint32_t(b[at + k]) << (8 * k);
  return static_cast<std::int32_t>(u);
}

// The size of every table, from where the Table file gives it (the table
// of what each header holds says where), and the kind of each group.
struct Sizes {
  std::map<AuxTable, std::int32_t> n;
  std::vector<std::string> group_kinds;
  // Tells two cases apart: -1 means the entry points into no table, and model_cases then adds no
  // size values; 0 means a table for which no size was recorded.
  std::int32_t of(AuxTable t) const {
    if (t == AuxTable::none) return -1;
    const auto k = n.find(t);
    return k == n.end() ? 0 : k->second;
  }
};

Sizes table_sizes(const vxparse::File& f) {
  Sizes s;
  std::vector<AuxTable> tables;
  for (const AuxHeaderRow& row : aux_header_rows()) tables.push_back(row.table);
  for (const AuxGroupKindTable& g : aux_group_kind_tables()) tables.push_back(g.table);
  for (const AuxTable table : tables) {
    // Several rows may name the same table, and the first one settles its size. by_group_kind is
    // no table in itself; table_words resolves it entry by entry.
    if (table == AuxTable::none || table == AuxTable::by_group_kind || s.n.count(table) != 0) continue;
    const AuxTableSize src = aux_table_size_source(table);
    if (src.header.empty()) continue;
    const vxparse::Header* x = f.Find(std::string(src.header));
    // Stays 0 when the file lacks the header that gives the size.
    std::int32_t size = 0;
    if (x != nullptr && src.by == AuxSizeBy::first_value) {
      if (!x->ints.empty() && !x->ints[0].empty()) size = x->ints[0][0];
    } else if (x != nullptr && x->type == "1C") {
      size = static_cast<std::int32_t>(x->strings.size());
    } else if (x != nullptr) {
      // Counts the entries over all rows, so 3 rows of 4 give 12.
      for (const auto& r : x->ints) size += static_cast<std::int32_t>(r.size());
    }
    s.n[table] = size;
  }
  // The kinds keep the header's order: the kind of group g is at index g - 1.
  if (const vxparse::Header* x = f.Find("IGTP"))
    for (const std::string& k : x->strings) s.group_kinds.push_back(k.substr(0, 2));
  return s;
}

// The table whose size bounds the entries of a header, by its row: an
// indexing row's, or the table a relational row points into.
AuxTable bounding_table(const AuxHeaderRow* row) {
  if (row == nullptr) return AuxTable::none;
  if (row->kind == AuxHeaderKind::indexes || row->kind == AuxHeaderKind::relational) return row->table;
  return AuxTable::none;
}

// Stops at a failed parse, so that neither the sizes nor the walk rest on half-read headers.
vxparse::File parsed(const Bytes& axt) {
  vxparse::File f = vxparse::ParseBytes(axt);
  if (!f.ok) throw std::runtime_error("sweep: the Table file does not parse: " + f.error);
  return f;
}

}  // namespace

// Uses two readings of the same bytes: the parser gives the headers and their values, the walk
// adds up record lengths to find each value's offset. Every word is compared with the parser's
// value before it is kept, so a wrong offset throws instead of yielding cases that damage some
// other spot.
std::vector<Word> table_words(const Bytes& axt) {
  const vxparse::File f = parsed(axt);
  const Sizes sizes = table_sizes(f);
  std::vector<Word> words;
  // The file holds the headers' records one after another: a record's
  // payload starts 4 bytes after the end of the one before.
  std::size_t at = 0;
  for (const vxparse::Header& h : f.headers) {
    std::string name = h.name;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    const AuxHeaderRow* row = aux_header_row(name);
    const AuxTable table = bounding_table(row);
    // Number of rows, needed to number the words. It stays 0 without three description integers,
    // and the range check below then throws at the first value.
    const std::int32_t rows = h.type == "2I" && h.descInts.size() == 3 ? h.descInts[1] : 0;
    // Runs on across the header's data records, because the strings may be spread over several of
    // them.
    std::size_t letter_words = 0;
    for (std::size_t r = 0; r < h.records.size(); ++r) {
      const std::size_t payload = at + 4;
      const vxparse::Payload& p = h.records[r];
      // Must come before any continue, since skipped records take up room too. The 8 is the length
      // word on either side: an 80-byte payload in a record starting at 0 puts the next record at
      // 88.
      at += p.size() + 8;
      // A "1C" data record: 4 blanks, records left, the string count, the
      // strings in this record, then those strings. Each entry of a header
      // of letters is a word of its own.
      if (h.type == "1C" && r >= 2 && p.size() >= 16 && row != nullptr && row->kind == AuxHeaderKind::letters &&
          h.descInts.size() == 3) {
        const std::int32_t len = h.descInts[2];
        const std::int32_t here = word_at(axt, payload + 12);
        for (std::int32_t k = 0; k < here; ++k) {
          Word w;
          w.file = 't';
          w.header = name;
          w.index = static_cast<std::int32_t>(letter_words) + 1;
          ++letter_words;
          // The strings lie end to end at full width: with width 12, the third one (k = 2) starts
          // 40 bytes into the payload.
          w.offset = payload + 16 + static_cast<std::size_t>(k) * static_cast<std::size_t>(len);
          w.width = len;
          w.text.assign(reinterpret_cast<const char*>(&axt[w.offset]), static_cast<std::size_t>(len));
          w.letters = std::string(row->values);
          if (w.text != h.strings[static_cast<std::size_t>(w.index - 1)].substr(0, static_cast<std::size_t>(len)))
            throw std::runtime_error("sweep: the strings of header " + name + " are not where the walk puts them");
          words.push_back(w);
        }
        continue;
      }
      // A "2I" data record: 4 blanks, records left, two counts, the row and
      // column ranges, then the values of those columns, row fastest.
      if (h.type != "2I" || r < 2 || p.size() < 32) continue;
      const std::int32_t r1 = word_at(axt, payload + 16), r2 = word_at(axt, payload + 20);
      const std::int32_t c1 = word_at(axt, payload + 24);
      // The eight leading words take 32 bytes; the rest of the payload is values.
      const std::size_t values = (p.size() - 32) / 4;
      for (std::size_t k = 0; k < values; ++k) {
        const std::int32_t span = r2 - r1 + 1;
        // From here on row is a number and hides the header's table row of the same name. Example:
        // rows 1 to 3, first column 2, k = 4 gives row 2 and column 3, and with 3 rows in the
        // header the index is 2 * 3 + 2 = 8.
        const std::int32_t row = r1 + static_cast<std::int32_t>(k) % span;
        const std::int32_t col = c1 + static_cast<std::int32_t>(k) / span;
        Word w;
        w.file = 't';
        w.header = name;
        w.index = (col - 1) * rows + row;
        w.offset = payload + 32 + 4 * k;
        w.original = word_at(axt, w.offset);
        // The walk and the parser agree on where each value lies.
        if (row < 1 || row > rows || col < 1 || static_cast<std::size_t>(col) > h.ints[0].size() ||
            h.ints[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)] != w.original)
          throw std::runtime_error("sweep: the values of header " + name + " are not where the walk puts them");
        w.table_size = sizes.of(table);
        // A group's entry in the table of its kind.
        if (table == AuxTable::by_group_kind)
          w.table_size = static_cast<std::size_t>(w.index) <= sizes.group_kinds.size()
                             ? sizes.of(aux_group_kind_table(sizes.group_kinds[static_cast<std::size_t>(w.index - 1)]))
                             : -1;
        words.push_back(w);
      }
    }
  }
  // Catches bytes at the end that belong to no header the parser returned.
  if (at != axt.size()) throw std::runtime_error("sweep: the Table file's records do not add up to its size");
  return words;
}

// Steps from record to record by the length words and keeps the last marker met, which decides
// which bytes of a record are integers. The Table file is needed only for table sizes.
std::vector<Word> statement_words(const Bytes& axs, const Bytes& axt) {
  const Sizes sizes = table_sizes(parsed(axt));
  std::vector<Word> words;
  std::string group;     // the last marker met
  std::int32_t in_group = 0;  // records since it
  std::int32_t record = 0;
  for (std::size_t at = 0; at < axs.size();) {
    if (at + 4 > axs.size()) throw std::runtime_error("sweep: the Statement file ends inside a length word");
    const std::int32_t n = word_at(axs, at);
    // The sign is tested first, as a negative length would turn into a huge size_t. Because both
    // length words must fit, the payload offset is a valid index even for an empty record.
    if (n < 0 || at + 8 + static_cast<std::size_t>(n) > axs.size())
      throw std::runtime_error("sweep: a record of the Statement file runs past its end");
    const std::size_t payload = at + 4;
    ++record;
    for (std::int32_t k = 0; k < 2; ++k) {
      Word w;
      w.file = 's';
      w.header = "frame";
      w.index = 2 * record - 1 + k;
      w.offset = k == 0 ? at : payload + static_cast<std::size_t>(n);
      w.original = n;
      words.push_back(w);
    }
    const std::string text(reinterpret_cast<const char*>(&axs[payload]), static_cast<std::size_t>(n));
    // A marker record yields only its two frame words, and so do records ahead of the first
    // marker.
    if (n == 4 && (text == "XSVN" || text == "BENF" || text == "DXEN" || text == "BPNF" || text == "BCBC")) {
      group = text;
      in_group = 0;
    } else if (!group.empty()) {
      ++in_group;
      // The integer fields after the 4 leading characters.
      std::size_t first = 4, last = static_cast<std::size_t>(n);
      AuxTable table = AuxTable::none;
      if (group == "XSVN") {
        last = in_group == 1 ? 8 : 0;
      } else if (group == "BENF" || group == "DXEN") {
      } else if (group == "BPNF") {
        if (in_group > 3) last = 0;
      } else if (n == 10 || n == 11) {  // statement-group records after "BCBC"
        first = 6;
        last = 10;
        table = AuxTable::group;
      } else {
        last = 0;
      }
      // A tail shorter than four bytes is left out: for n = 18 the words start at 4, 8 and 12, and
      // bytes 16 and 17 are passed over.
      for (std::size_t o = first; o + 4 <= last; o += 4) {
        Word w;
        w.file = 's';
        w.header = group + "." + std::to_string(in_group);
        w.index = static_cast<std::int32_t>((o - first) / 4 + 1);
        w.offset = payload + o;
        w.original = word_at(axs, w.offset);
        w.table_size = sizes.of(table);
        words.push_back(w);
      }
    }
    at = payload + static_cast<std::size_t>(n) + 4;
  }
  return words;
}

// The order is fixed by the files: Table words first, then Statement words, each in file order.
// The seeded pick in sweep_main.cpp chooses by position, so another order here changes which cases
// a seed selects.
std::vector<Case> model_cases(std::size_t model, const Bytes& axs, const Bytes& axt) {
  std::vector<Case> cases;
  std::vector<Word> words = table_words(axt);
  const std::vector<Word> s = statement_words(axs, axt);
  words.insert(words.end(), s.begin(), s.end());
  for (const Word& w : words) {
    if (w.width > 0) {
      // Each other value the entry may hold, and blanks.
      std::vector<std::string> texts;
      std::stringstream in(w.letters);
      for (std::string t; std::getline(in, t, '|');) texts.push_back(t);
      texts.push_back("");
      std::vector<std::string> taken;
      for (std::string t : texts) {
        // Pads to the full width before comparing, since the entry's own text is full width and
        // two values may become equal once cut. The empty text becomes all blanks.
        t.resize(static_cast<std::size_t>(w.width), ' ');
        if (t == w.text || std::find(taken.begin(), taken.end(), t) != taken.end()) continue;
        taken.push_back(t);
        cases.push_back(Case{model, w, 0, t});
      }
      continue;
    }
    std::vector<std::int32_t> values = {0,     -1,      1,         2,          255,
                                        65535, 65536,   65537,     1 << 28,    std::numeric_limits<std::int32_t>::max(),
                                        std::numeric_limits<std::int32_t>::min()};
    // Example: an entry of 2 in a table of size 3 gets 10 of the 11 fixed values, then 3 and 4, so
    // 12 cases; its own value 2 is dropped both times.
    if (w.table_size >= 0) {
      values.push_back(w.table_size - 1);
      values.push_back(w.table_size);
      values.push_back(w.table_size + 1);
    }
    std::vector<std::int32_t> taken;
    for (std::int32_t v : values) {
      if (v == w.original || std::find(taken.begin(), taken.end(), v) != taken.end()) continue;
      taken.push_back(v);
      cases.push_back(Case{model, w, v, {}});
    }
  }
  return cases;
}

// The --cases option finds a case by comparing whole lines with this key, so a change of format
// makes saved lists unreadable. The quotes keep trailing blanks visible.
std::string case_key(const Case& c) {
  if (c.word.file != 't' && c.word.file != 's') return sweep_models()[c.model].name + "\tundamaged";
  return sweep_models()[c.model].name + "\t" + (c.word.file == 't' ? "axt" : "axs") + "\t" + c.word.header + "\t" +
         std::to_string(c.word.index) + "\t" + (c.word.width > 0 ? "\"" + c.text + "\"" : std::to_string(c.value));
}

std::string original_of(const Case& c) {
  return c.word.width > 0 ? "\"" + c.word.text + "\"" : std::to_string(c.word.original);
}

// Works on a copy and overwrites in place, so size and all other offsets stay as they were. The
// caller must pass the file that the word was found in; an undamaged case returns the bytes
// unchanged.
Bytes damaged(const Bytes& file, const Case& c) {
  Bytes b = file;
  if (c.word.file != 't' && c.word.file != 's') return b;
  if (c.word.width > 0) {
    // The text has exactly the entry's width, as model_cases made it, so the next entry is not
    // touched.
    std::copy(c.text.begin(), c.text.end(), b.begin() + static_cast<std::ptrdiff_t>(c.word.offset));
    return b;
  }
  // The reverse of word_at, with unsigned shifts so that negative values split cleanly: 65536 is
  // written as 00 00 01 00.
  const auto u = static_cast<std::uint32_t>(c.value);
  for (std::size_t k = 0; k < 4; ++k) b[c.word.offset + k] = static_cast<unsigned char>((u >> (8 * k)) & 0xffu);
  return b;
}

}  // namespace hv::sweep
