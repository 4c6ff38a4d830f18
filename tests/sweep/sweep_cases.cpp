// The words of the auxiliary pair and the cases made from them.
#include "sweep_cases.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "harparse.h"
#include "sweep_models.h"

namespace hv::sweep {

namespace {

std::int32_t word_at(const Bytes& b, std::size_t at) {
  std::uint32_t u = 0;
  for (std::size_t k = 0; k < 4; ++k) u |= std::uint32_t(b[at + k]) << (8 * k);
  return static_cast<std::int32_t>(u);
}

// The tables an entry may index, by the count that gives their size.
enum class Table { none, set, subset, coef, file, group, formula, read, write, display, transfer, mapping,
                   loop, index_name, element, variable, equation };

// What the entries of each integer header index. One line per header; a
// header not listed holds counts, sizes, codes or positions of its own.
const std::map<std::string, Table>& indexed_tables() {
  static const std::map<std::string, Table> t = {
      {"CSRI", Table::coef},   {"FMLC", Table::coef},     {"LPIG", Table::group},   {"LPMI", Table::group},
      {"LPIN", Table::index_name}, {"LPSN", Table::set},  {"CSTN", Table::set},     {"CSMD", Table::set},
      {"CSMC", Table::set},    {"ELAD", Table::element},  {"STEF", Table::file},    {"STZC", Table::coef},
      {"SSLS", Table::set},    {"SSBS", Table::set},      {"SSEF", Table::file},    {"RDFN", Table::file},
      {"RDAG", Table::set},    {"TRF1", Table::file},     {"TRF2", Table::file},    {"WRFN", Table::file},
      {"WRAG", Table::set},    {"WRCN", Table::coef},     {"WRCV", Table::coef},    {"DSAG", Table::set},
      {"DSCN", Table::coef},   {"VSTN", Table::set},      {"CSMV", Table::coef},    {"ESTN", Table::set},
      {"MFDM", Table::set},    {"MFCD", Table::set},      {"UDLC", Table::coef},
  };
  return t;
}

// The table that a statement group's number indexes, by the group's kind.
Table group_table(const std::string& kind) {
  static const std::map<std::string, Table> t = {
      {"st", Table::set},   {"ss", Table::subset},   {"rd", Table::read},    {"wr", Table::write},
      {"ds", Table::display}, {"fm", Table::formula}, {"tr", Table::transfer}, {"mf", Table::mapping},
      {"lp", Table::loop}};
  const auto k = t.find(kind);
  return k == t.end() ? Table::none : k->second;
}

// The size of every table, from the headers that hold one entry per member.
struct Sizes {
  std::map<Table, std::int32_t> n;
  std::vector<std::string> group_kinds;
  std::int32_t of(Table t) const {
    const auto k = n.find(t);
    return t == Table::none ? -1 : (k == n.end() ? 0 : k->second);
  }
};

Sizes table_sizes(const vxparse::File& f) {
  Sizes s;
  const auto strings = [&f](const char* h) {
    const vxparse::Header* x = f.Find(h);
    return x == nullptr ? 0 : static_cast<std::int32_t>(x->strings.size());
  };
  s.n[Table::set] = strings("STNM");
  s.n[Table::coef] = strings("CSNM");
  s.n[Table::file] = strings("FLTP");
  s.n[Table::group] = strings("IGTP");
  s.n[Table::formula] = strings("FMHR");
  s.n[Table::read] = strings("RDHD");
  s.n[Table::write] = strings("WRHD");
  s.n[Table::display] = strings("DSLB");
  s.n[Table::transfer] = strings("TRHD");
  s.n[Table::loop] = strings("LPBE");
  s.n[Table::index_name] = strings("INNM");
  s.n[Table::element] = strings("STEL");
  s.n[Table::variable] = strings("VCNM");
  s.n[Table::equation] = strings("EQNM");
  if (const vxparse::Header* x = f.Find("SSEH")) s.n[Table::subset] = static_cast<std::int32_t>(x->strings.size());
  if (const vxparse::Header* x = f.Find("NOMF"); x != nullptr && !x->ints.empty() && !x->ints[0].empty())
    s.n[Table::mapping] = x->ints[0][0];
  if (const vxparse::Header* x = f.Find("IGTP"))
    for (const std::string& k : x->strings) s.group_kinds.push_back(k.substr(0, 2));
  return s;
}

vxparse::File parsed(const Bytes& axt) {
  vxparse::File f = vxparse::ParseBytes(axt);
  if (!f.ok) throw std::runtime_error("sweep: the Table file does not parse: " + f.error);
  return f;
}

}  // namespace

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
    const auto idx = indexed_tables().find(name);
    const Table table = idx == indexed_tables().end() ? Table::none : idx->second;
    const std::int32_t rows = h.type == "2I" && h.descInts.size() == 3 ? h.descInts[1] : 0;
    for (std::size_t r = 0; r < h.records.size(); ++r) {
      const std::size_t payload = at + 4;
      const vxparse::Payload& p = h.records[r];
      at += p.size() + 8;
      // A "2I" data record: 4 blanks, records left, two counts, the row and
      // column ranges, then the values of those columns, row fastest.
      if (h.type != "2I" || r < 2 || p.size() < 32) continue;
      const std::int32_t r1 = word_at(axt, payload + 16), r2 = word_at(axt, payload + 20);
      const std::int32_t c1 = word_at(axt, payload + 24);
      const std::size_t values = (p.size() - 32) / 4;
      for (std::size_t k = 0; k < values; ++k) {
        const std::int32_t span = r2 - r1 + 1;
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
        if (name == "IGCN" && static_cast<std::size_t>(w.index) <= sizes.group_kinds.size())
          w.table_size = sizes.of(group_table(sizes.group_kinds[static_cast<std::size_t>(w.index - 1)]));
        words.push_back(w);
      }
    }
  }
  if (at != axt.size()) throw std::runtime_error("sweep: the Table file's records do not add up to its size");
  return words;
}

std::vector<Word> statement_words(const Bytes& axs, const Bytes& axt) {
  const Sizes sizes = table_sizes(parsed(axt));
  std::vector<Word> words;
  std::string group;     // the last marker met
  std::int32_t in_group = 0;  // records since it
  std::int32_t record = 0;
  for (std::size_t at = 0; at < axs.size();) {
    if (at + 4 > axs.size()) throw std::runtime_error("sweep: the Statement file ends inside a length word");
    const std::int32_t n = word_at(axs, at);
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
    if (n == 4 && (text == "XSVN" || text == "BENF" || text == "DXEN" || text == "BPNF" || text == "BCBC")) {
      group = text;
      in_group = 0;
    } else if (!group.empty()) {
      ++in_group;
      // The integer fields after the 4 leading characters.
      std::size_t first = 4, last = static_cast<std::size_t>(n);
      Table table = Table::none;
      if (group == "XSVN") {
        last = in_group == 1 ? 8 : 0;
      } else if (group == "BENF" || group == "DXEN") {
      } else if (group == "BPNF") {
        if (in_group > 3) last = 0;
      } else if (n == 10 || n == 11) {  // statement-group records after "BCBC"
        first = 6;
        last = 10;
        table = Table::group;
      } else {
        last = 0;
      }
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

std::vector<Case> model_cases(std::size_t model, const Bytes& axs, const Bytes& axt) {
  std::vector<Case> cases;
  std::vector<Word> words = table_words(axt);
  const std::vector<Word> s = statement_words(axs, axt);
  words.insert(words.end(), s.begin(), s.end());
  for (const Word& w : words) {
    std::vector<std::int32_t> values = {0, -1, 1, 65536, 1 << 28, 2147483647};
    if (w.table_size >= 0) values.push_back(w.table_size + 1);
    std::vector<std::int32_t> taken;
    for (std::int32_t v : values) {
      if (v == w.original || std::find(taken.begin(), taken.end(), v) != taken.end()) continue;
      taken.push_back(v);
      cases.push_back(Case{model, w, v});
    }
  }
  return cases;
}

std::string case_key(const Case& c) {
  if (c.word.file != 't' && c.word.file != 's') return sweep_models()[c.model].name + "\tundamaged";
  return sweep_models()[c.model].name + "\t" + (c.word.file == 't' ? "axt" : "axs") + "\t" + c.word.header + "\t" +
         std::to_string(c.word.index) + "\t" + std::to_string(c.value);
}

Bytes damaged(const Bytes& file, const Case& c) {
  Bytes b = file;
  if (c.word.file != 't' && c.word.file != 's') return b;
  const auto u = static_cast<std::uint32_t>(c.value);
  for (std::size_t k = 0; k < 4; ++k) b[c.word.offset + k] = static_cast<unsigned char>((u >> (8 * k)) & 0xffu);
  return b;
}

}  // namespace hv::sweep
