// Collisions of the left-hand-side set mappings of a formula.
#include "model/lhs_map_collisions.h"

#include <algorithm>
#include <array>
#include <span>
#include <cstdlib>
#include <limits>
#include <vector>

#include "core/callstack.h"
#include "core/hash.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "cmf/result_units.h"
#include "model/aux_file_checks.h"
#include "model/engine_counts.h"
#include "model/map_checks.h"
#include "model/mqmgcom1.h"
#include "model/subset_map_cache.h"
#include "model/subset_statements.h"

namespace hv {

namespace {

constexpr char kName[] = "MGCHFMLHSMAP";
constexpr std::size_t kMaxArgs = 15, kMaxIndices = 15, kMaxMaps = 50, kLineLength = 120;
constexpr std::int32_t kShownPatterns = 10, kShownValues = 5;

std::size_t at(std::int64_t n) { return static_cast<std::size_t>(n - 1); }

[[noreturn]] void stop(std::string& errmes, std::string_view text, std::int32_t cls) {
  tf_set_message(errmes, text);
  error_stop(kName, errmes, cls);
  std::abort();
}

std::string trimmed(std::string_view s) { return std::string(tf_trim(s)); }

// A formula's record in header "FMLM" of the Table file that no model's
// files hold: the file is damaged, a data error naming it.
[[noreturn]] void damaged(std::string_view text) {
  aux_corrupt(mgun1().axtun, "header \"FMLM\": " + std::string(text.substr(text.starts_with("E-") ? 2 : 0)));
}

// An argument of the left-hand side as the check works on it.
struct Arg : LhsMapArg {
  bool done = false;
  std::int32_t column = 0;          // where its index name starts in the line
  std::vector<std::int32_t> reach;  // per element of its index's set
};

// Reads the record of one formula, refusing any field beyond its length.
struct Record {
  const std::vector<std::int32_t>& info;
  std::int64_t next, end;  // 1-based cursor and last position
  std::int32_t get() {
    if (next > end) damaged("E-FMLHSMAPINFO record too short");
    return info[at(next++)];
  }
};

// The collision dictionary of one group: per key (the positions that one
// index value reaches, one per argument of the group) the count of index
// values reaching it and the first five of them. Chained buckets, twice
// as many as index values; keys and entries sit in flat arrays, so that
// neither a lookup nor an insertion allocates once the table is sized.
class Collisions {
 public:
  struct Entry {
    std::int32_t count = 0;
    std::int32_t first = 0;  // the first index value
    std::int32_t more = -1;  // its next four in `more_`, once there are two
  };

  Collisions(std::size_t width, std::int32_t n)
      : width_(width), heads_(2 * static_cast<std::size_t>(std::max(n, 1)), -1) {
    keys_.reserve(width * static_cast<std::size_t>(std::max(n, 0)));
    entries_.reserve(static_cast<std::size_t>(std::max(n, 0)));
    next_.reserve(entries_.capacity());
  }

  // The entry of key, new with count 0 when the key was never met.
  Entry& find_or_add(std::span<const std::int32_t> key) {
    std::int32_t& head = heads_[dict_slot(joaat_hash(key), heads_.size())];
    for (std::int32_t i = head; i >= 0; i = next_[static_cast<std::size_t>(i)])
      if (std::equal(key.begin(), key.end(), keys_.begin() + static_cast<std::ptrdiff_t>(width_ * static_cast<std::size_t>(i))))
        return entries_[static_cast<std::size_t>(i)];
    keys_.insert(keys_.end(), key.begin(), key.end());
    next_.push_back(head);
    head = static_cast<std::int32_t>(entries_.size());
    return entries_.emplace_back();
  }

  // A further index value e reaching the entry: counted, and kept while
  // it is among the first five.
  void add(Entry& en, std::int32_t e) {
    if (++en.count == 1) {
      en.first = e;
      return;
    }
    if (en.count > kShownValues) return;
    if (en.more < 0) {
      en.more = static_cast<std::int32_t>(more_.size());
      more_.emplace_back();
    }
    more_[static_cast<std::size_t>(en.more)][static_cast<std::size_t>(en.count - 2)] = e;
  }

  // The j-th index value kept for the entry (j = 1 .. min(count, 5)).
  std::int32_t value(const Entry& en, std::int32_t j) const {
    return j == 1 ? en.first : more_[static_cast<std::size_t>(en.more)][static_cast<std::size_t>(j - 2)];
  }

 private:
  std::size_t width_;
  std::vector<std::int32_t> heads_, next_, keys_;
  std::vector<Entry> entries_;
  std::vector<std::array<std::int32_t, kShownValues - 1>> more_;
};

}  // namespace

LhsMapRecord lhs_map_record(std::int32_t fmno) {
  const Mqmgcom1& m = mqmgcom1();
  LhsMapRecord out;
  std::int64_t p = 1;
  for (std::int32_t f = 1; f < fmno; ++f) p += m.fmsizelhsmapinfo[at(f)];
  const std::int64_t len = m.fmsizelhsmapinfo[at(fmno)];
  if (p < 1 || len < 1 || p + len - 1 > static_cast<std::int64_t>(m.fmlhsmapinfo.size()))
    damaged("E-FMLHSMAPINFO record outside its array");
  Record rec{m.fmlhsmapinfo, p, p + len - 1};
  const std::int32_t nall = rec.get();
  if (nall < 0 || static_cast<std::size_t>(nall) > kMaxIndices) damaged("E-Too many ALL indices");
  std::vector<std::int32_t>& indices = out.indices;
  std::vector<std::int32_t>& sets = out.sets;
  for (std::int32_t k = 0; k < nall; ++k) {
    indices.push_back(rec.get());
    sets.push_back(rec.get());
  }
  const std::int32_t csno = out.csno = rec.get();
  if (csno < 1 || csno > m.numcs) damaged("E-FMLHSMAPINFO coefficient out of range");
  const std::int32_t nind = m.csnind[at(csno)];
  if (nind < 0 || static_cast<std::size_t>(nind) > kMaxArgs) damaged("E-Too many arguments");
  out.args.resize(static_cast<std::size_t>(nind));
  for (LhsMapArg& a : out.args) {
    a.nmap = rec.get();
    if (a.nmap < 0 || out.stmap.size() + static_cast<std::size_t>(a.nmap) > kMaxMaps)
      damaged("E-Too many set mappings");
    a.map0 = static_cast<std::int32_t>(out.stmap.size());
    for (std::int32_t k = 0; k < a.nmap; ++k) {
      out.stmap.push_back(rec.get());
      out.offmap.push_back(rec.get());
      if (out.stmap.back() < 1 || out.stmap.back() > m.numcs) damaged("E-FMLHSMAPINFO mapping out of range");
    }
    const std::int32_t code = rec.get();
    a.start = rec.get();
    a.set = rec.get();
    if (code >= 1 && code <= 1000) {
      a.kind = 'i';
      a.index = code;
      const auto it = std::find(indices.begin(), indices.end(), code);
      if (it == indices.end()) damaged("E-Expect FOUND to be true");
      a.pos = static_cast<std::int32_t>(it - indices.begin()) + 1;
    } else if (code > 1000) {
      a.kind = 'l';
      a.index = code - 1000;
      auto it = std::find(indices.begin(), indices.end(), a.index);
      if (it == indices.end()) {
        if (indices.size() >= kMaxIndices) damaged("E-Too many indices");
        indices.push_back(a.index);
        sets.push_back(a.set);
        it = indices.end() - 1;
      }
      a.pos = static_cast<std::int32_t>(it - indices.begin()) + 1;
    } else {
      // A fixed element: minus its number in the record's set.
      if (code >= 0 || code == std::numeric_limits<std::int32_t>::min())
        damaged("E-FMLHSMAPINFO element out of range");
      a.kind = 'e';
      a.elno = -code;
    }
  }
  // The sets of the record are sets of the model, its indices index names.
  const auto set_ok = [&](std::int32_t st) { return st >= 1 && st <= m.numst; };
  for (const std::int32_t st : sets) {
    if (!set_ok(st)) damaged("E-FMLHSMAPINFO set out of range");
  }
  const auto names = static_cast<std::int64_t>(dxinc5().innam.size());
  for (const std::int32_t ix : indices) {
    if (ix < 1 || ix > names) damaged("E-FMLHSMAPINFO index out of range");
  }
  for (const LhsMapArg& a : out.args) {
    if (a.kind == 'e' && !set_ok(a.set)) damaged("E-FMLHSMAPINFO set out of range");
  }
  return out;
}

void mgchfmlhsmap(std::int32_t igno, std::string& errmes) {
  CallName cn(kName);
  const Mqmgcom1& m = mqmgcom1();
  if (m.igtp[at(igno)] != "fm") stop(errmes, "E-Expect formula", prog_err_id);
  const std::int32_t fmno = m.igtbn[at(igno)];
  dict_str_int& checked = map_checks();
  const str key = map_check_key_statement(igno);
  if (dict_str_int_haskey(checked, key)) return;
  dict_str_int_set(checked, key, 1);

  const LhsMapRecord rec = lhs_map_record(fmno);
  const std::vector<std::int32_t>& indices = rec.indices;
  const std::vector<std::int32_t>& sets = rec.sets;
  const std::vector<std::int32_t>& stmap = rec.stmap;
  const std::vector<std::int32_t>& offmap = rec.offmap;
  const std::int32_t csno = rec.csno;
  std::vector<Arg> args(rec.args.size());
  for (std::size_t k = 0; k < args.size(); ++k) {
    static_cast<LhsMapArg&>(args[k]) = rec.args[k];
    args[k].done = args[k].kind != 'i' || args[k].nmap == 0;
  }

  // The offsets of the record are places within the sets as built.
  std::int64_t widest = 0;
  for (std::int32_t st = 1; st <= m.numst; ++st) widest = std::max<std::int64_t>(widest, m.ssz[at(st)]);
  for (const Arg& a : args) {
    if (a.start < -widest || a.start > widest) damaged("E-FMLHSMAPINFO offset out of range");
  }
  for (const std::int32_t off : offmap) {
    if (off < -widest || off > widest) damaged("E-FMLHSMAPINFO offset out of range");
  }
  // A fixed element lies within its set as built.
  for (const Arg& a : args) {
    if (a.kind == 'e' && a.elno > m.ssz[at(a.set)]) damaged("E-FMLHSMAPINFO element out of range");
  }

  std::int32_t before = 0;
  mgnssbf(igno, before, errmes);
  const char vodurar = m.igvodurar[at(igno)];
  for (std::size_t k = 0; k < args.size(); ++k) {
    Arg& a = args[k];
    const std::int32_t domain = a.kind == 'e' ? a.set : sets[at(a.pos)];
    const std::int32_t codomain = m.csstn[at(m.csstnp[at(csno)] + static_cast<std::int32_t>(k))];
    const auto from = static_cast<std::size_t>(a.map0), n = static_cast<std::size_t>(a.nmap);
    get_map_from_to(domain, codomain, a.start, std::span<const std::int32_t>(stmap).subspan(from, n),
                    std::span<const std::int32_t>(offmap).subspan(from, n), vodurar, before, a.reach);
  }

  // The left-hand-side line and the column of each argument's index name.
  const std::vector<std::string>& innam = dxinc5().innam;
  std::string lhs = "   " + trimmed(m.csnam[at(csno)]) + "(";
  for (std::size_t k = 0; k < args.size(); ++k) {
    Arg& a = args[k];
    if (k > 0) lhs += ",";
    for (std::int32_t j = 0; j < a.nmap; ++j) lhs += trimmed(m.csnam[at(stmap[at(a.map0 + j + 1)])]) + "(";
    a.column = static_cast<std::int32_t>(lhs.size()) + 1;
    if (a.kind == 'e')
      lhs += "\"" + element_name_from_index(a.elno, a.set).chars() + "\"";
    else
      lhs += trimmed(innam[at(a.index)]);
    lhs += std::string(static_cast<std::size_t>(a.nmap), ')');
  }
  lhs += ")";
  if (lhs.size() > kLineLength) lhs.resize(kLineLength);

  bool any = false;
  for (std::size_t a0 = 0; a0 < args.size(); ++a0) {
    if (args[a0].done) continue;
    // Every argument whose index is the same entry of the index list.
    std::vector<std::size_t> group;
    for (std::size_t b = 0; b < args.size(); ++b)
      if (args[b].kind != 'e' && args[b].pos == args[a0].pos) {
        group.push_back(b);
        args[b].done = true;
      }
    const std::int32_t pos = args[a0].pos;
    const std::int32_t iset = sets[at(pos)];
    const std::int32_t n = m.ssz[at(iset)];
    Collisions d(group.size(), n);
    std::vector<std::int32_t> k(group.size());
    const auto key_of = [&](std::int32_t e) {
      for (std::size_t g = 0; g < group.size(); ++g) k[g] = args[group[g]].reach[at(e)];
    };
    bool collision = false;
    for (std::int32_t e = 1; e <= n; ++e) {
      key_of(e);
      Collisions::Entry& en = d.find_or_add(k);
      d.add(en, e);
      collision = collision || en.count > 1;
    }
    if (collision) {
      if (!any) {
        hv_to_out('t', 0, "\\\\n %% The set mappings on LHS of Formula for \"", trimmed(m.csnam[at(csno)]),
                  "\" at\\\\n   line number ", std::to_string(m.iglno[at(igno)]),
                  " lead to multiple values assigned to the component.");
        hv_to_out('t', 0, "   Below is a detailed description of the encountered collisions\\\\n");
      }
      any = true;
      std::string marks;
      for (std::size_t g : group) {
        const auto c = static_cast<std::size_t>(args[g].column);
        if (c > kLineLength) continue;
        if (marks.size() < c) marks.resize(c, ' ');
        marks[c - 1] = '?';
      }
      const std::string iname = trimmed(innam[at(indices[at(pos)])]);
      hv_to_out('t', 0, "   Found problem for LHS mapping at indices marked with '?': ");
      hv_to_out('t', 0, lhs);
      hv_to_out('t', 0, marks);
      hv_to_out('t', 0, "\\\\n   The following index patterns were produced by the following values of index \"", iname,
                "\":");
      std::int32_t patterns = 0;
      for (std::int32_t e = 1; e <= n; ++e) {
        key_of(e);
        Collisions::Entry& en = d.find_or_add(k);
        if (en.count == 1) continue;
        if (++patterns > kShownPatterns) continue;
        hv_to_out('t', 0, " ");
        std::string pattern;
        for (std::size_t g = 0; g < group.size(); ++g) {
          const Arg& a = args[group[g]];
          const std::int32_t own = m.csstn[at(m.csstnp[at(csno)] + static_cast<std::int32_t>(group[g]))];
          pattern += " \"" + element_name_from_index(a.reach[at(e)], own).chars() + "\"";
          pattern += g + 1 < group.size() ? ", " : " ";
        }
        for (std::int32_t j = 1; j <= std::min(en.count, kShownValues); ++j) {
          std::string value = iname + " = \"" + element_name_from_index(d.value(en, j), iset).chars() + "\"";
          if (value.size() < 20) value.resize(20, ' ');
          hv_to_out('t', 0, "   ", value, "---> ", pattern);
        }
        if (en.count > kShownValues)
          hv_to_out('t', 0, "   ", std::to_string(en.count - kShownValues),
                    " more collisions have been found for this pattern but are not shown here");
        en.count = 1;
      }
      if (patterns > kShownPatterns)
        hv_to_out('t', 0, "\\\\n   ", std::to_string(patterns - kShownPatterns),
                  " more Collisions were found for this index but are not shown here");
    }
  }
  if (any) stop(errmes, "Repeated index in mapping on LHS leads to ambiguous expression", user_err_id);
}

}  // namespace hv
