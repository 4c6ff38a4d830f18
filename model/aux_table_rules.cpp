// The rules of the model tables read from the Auxiliary Table file, and the
// two steps that apply them.
#include "model/aux_table_rules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/numtext.h"
#include "core/textfield.h"
#include "core/state.h"
#include "core/stop.h"
#include "har/data_get.h"
#include "model/aux_file_checks.h"
#include "model/aux_header_table.h"
#include "model/axs_splitting.h"
#include "model/engine_counts.h"
#include "model/lhs_map_collisions.h"
#include "model/mqmgcom1.h"
#include "model/subset_relation.h"

namespace hv {

namespace {

constexpr std::int32_t kBig = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();

// Codes of derived sets in "STIS" and "STIE".
constexpr std::int32_t kKnownUnknownComplement = -100, kEqual = -130, kProduct = -140, kExpression = -150,
                       kCondition = -200, kRanked = -210;

std::size_t at(std::int64_t n) { return static_cast<std::size_t>(n - 1); }
std::string num(std::int64_t n) { return std::to_string(n); }
std::string quoted(std::string_view header) { return "header \"" + std::string(header) + "\""; }

// ---- the rows of the header table -------------------------------------------

// The row of `header`; every header a rule names has one.
const AuxHeaderRow& row(std::string_view header) {
  const AuxHeaderRow* r = aux_header_row(header);
  if (r == nullptr) {
    std::string e(70, ' ');
    tf_set_message(e, "E-No row for header " + std::string(header));
    error_stop("AUX_HEADER_ROW", e, prog_err_id);
    std::abort();
  }
  return *r;
}

// The number of entries of table `t` in the model tables as read.
std::int64_t table_count(std::int32_t unit, AuxTable t) {
  const Mqmgcom1& m = mqmgcom1();
  switch (t) {
    case AuxTable::set: return m.numst;
    case AuxTable::subset: return m.numss;
    case AuxTable::coefficient: return m.numcs;
    case AuxTable::file: return m.numfl;
    case AuxTable::group: return m.numig;
    case AuxTable::formula: return m.numfm;
    case AuxTable::read: return m.numrd;
    case AuxTable::write: return m.numwr;
    case AuxTable::display: return m.numds;
    case AuxTable::transfer: return m.numtr;
    case AuxTable::mapping: return m.nummf;
    case AuxTable::loop: return m.numloopig;
    case AuxTable::index_name: return dxinc5().numin;
    case AuxTable::element: return std::max<std::int64_t>(aux_header_entries(unit, "STEL"), 0);
    case AuxTable::variable: return m.numvc;
    case AuxTable::equation: return m.numeq;
    case AuxTable::range_letter: return m.tpcsvr;
    case AuxTable::update: return m.numud;
    case AuxTable::none:
    case AuxTable::by_group_kind: break;
  }
  return 0;
}

// Entries 1 to n of `v` (header `header`) lie in the range of the
// header's row: from its least value to the size of the table it indexes.
void in_table(std::int32_t unit, std::string_view header, std::span<const std::int32_t> v, std::int32_t n) {
  const AuxHeaderRow& r = row(header);
  aux_check_numbers(unit, header, v, n, r.least, table_count(unit, r.table));
}

// The values of a letters row, one string each.
std::vector<std::string_view> row_values(std::string_view header) {
  std::vector<std::string_view> out;
  std::string_view v = row(header).values;
  while (true) {
    const auto bar = v.find('|');
    out.push_back(v.substr(0, bar));
    if (bar == std::string_view::npos) break;
    v.remove_prefix(bar + 1);
  }
  return out;
}

// ---- shared pieces of the rules ---------------------------------------------

// Entries 1 to n of the one-letter column `v` (header `header`) must be
// among the letters `allowed`.
void letters(std::int32_t unit, std::string_view header, std::span<const char> v, std::int32_t n,
             std::string_view allowed) {
  for (std::int32_t k = 0; k < n && static_cast<std::size_t>(k) < v.size(); ++k) {
    const char c = v[static_cast<std::size_t>(k)];
    if (allowed.find(c) != std::string_view::npos) continue;
    std::string among;
    for (const char a : allowed) among += std::string(among.empty() ? "" : " ") + a;
    aux_corrupt(unit, quoted(header) + " entry " + num(k + 1) + " is '" + std::string(1, c) + "', not one of " + among);
  }
}

// Entries 1 to n of the one-letter column `v` are among the letters of
// the header's row.
void row_letters(std::int32_t unit, std::string_view header, std::span<const char> v, std::int32_t n) {
  std::string allowed;
  for (const std::string_view x : row_values(header)) allowed += x;
  letters(unit, header, v, n, allowed);
}

// The list of statement group g (from 1) in "CSRI": its start (from 0)
// and length. The lengths are checked as "NCSR" is read.
struct GroupList {
  std::int64_t start = 0;
  std::int32_t n = 0;
};
std::vector<GroupList> group_lists(const Mqmgcom1& m) {
  std::vector<GroupList> lists(static_cast<std::size_t>(std::max(m.numig, 0)));
  std::int64_t start = 0;
  for (std::int32_t g = 1; g <= m.numig; ++g) {
    lists[at(g)] = {start, m.ncsrig[at(g)]};
    start += m.ncsrig[at(g)];
  }
  return lists;
}
std::int32_t list_entry(const Mqmgcom1& m, const GroupList& l, std::int32_t i) {
  return m.csrig[static_cast<std::size_t>(l.start + i - 1)];
}

// Set `small` lies within set `big` through the subsets of the model,
// as the statement of group g finds them: those before the group in the
// preliminary pass (`before_only`), the VoduRar subsets left out unless
// the group is one of the VoduRar passes; or, where the reader maps one
// onto the other (`same_stem`), the two are intertemporal sets of one
// time index. The writer lifts a set to its coefficient's only through
// subsets.
bool within(std::int32_t small, std::int32_t big, std::int32_t g, bool before_only, bool same_stem) {
  const Mqmgcom1& m = mqmgcom1();
  std::int32_t numss = m.numss;
  if (before_only) {
    numss = 0;
    for (std::int32_t j = 1; j < g; ++j)
      if (m.igtp[at(j)] == "ss") ++numss;
  }
  std::vector<std::int32_t> chain(200);
  std::int32_t level = 0;
  std::string errmes(70, ' ');
  if (mqsmis_model(small, big, m.igvodurar[at(g)] == 'n', numss, level, chain, "SSDECN", errmes)) return true;
  if (!same_stem) return false;
  const auto a = at(small), b = at(big);
  return m.sttp[a] == 'i' && m.sttp[b] == 'i' && m.stelst[a] == 'i' && m.stelst[b] == 'i' &&
         tf_equal(m.stistm[a], m.stistm[b]);
}

// The argument patterns of READ, WRITE and DISPLAY statements: a positive
// code is a set (for a WRITE whose set is given beside it, a loop), a
// negative one an element of the set given beside it, within its size.
void args_in_range(std::int32_t unit, std::string_view ag, std::string_view ei, const std::vector<std::int32_t>& arg,
                   const std::vector<std::int32_t>& in, std::int32_t cap, std::int32_t n, bool write) {
  const Mqmgcom1& m = mqmgcom1();
  for (std::int32_t r = 1; r <= n; ++r) {
    for (std::int32_t k = 1; k <= 7; ++k) {
      const std::size_t i = static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(cap) + at(r);
      const std::int64_t code = arg[i], set = in[i];
      const std::string where = " row " + num(r) + " argument " + num(k);
      if (code < 0 || (write && code > 0 && set != 0)) {
        if (set < 1 || set > m.numst) aux_corrupt(unit, quoted(ei) + where + " names set " + num(set));
      }
      if (code > 0) {
        const std::int64_t top = write && set > 0 ? m.numloopig : m.numst;
        if (code > top) aux_corrupt(unit, quoted(ag) + where + " is " + num(code) + ", beyond " + num(top));
      } else if (code < 0 && -code > m.stszub[at(set)]) {
        aux_corrupt(unit,
                    quoted(ag) + where + " is element " + num(-code) + " of set " + num(set) + ", beyond its size");
      }
    }
  }
}

// The sets over which a READ, WRITE or DISPLAY runs, and the sets of the
// elements a READ or DISPLAY names (header `ei`), lie within the argument
// sets of its coefficient (or variable), the sets of the statement's group
// as it finds them; a READ also maps between intertemporal sets of one
// time index (`same_stem`).
void args_within(std::int32_t unit, std::string_view ag, std::string_view ei, std::string_view igtp, const std::vector<std::int32_t>& arg,
                 const std::vector<std::int32_t>& in, std::int32_t cap, bool write, bool before_only,
                 bool same_stem, std::int32_t (*object)(std::int32_t row, bool& variable)) {
  const Mqmgcom1& m = mqmgcom1();
  for (std::int32_t g = 1; g <= m.numig; ++g) {
    if (m.igtp[at(g)] != igtp) continue;
    const std::int32_t r = m.igtbn[at(g)];
    bool variable = false;
    const std::int32_t c = object(r, variable);
    if (c < 1) continue;
    const std::int32_t nind = variable ? m.vcnind[at(c)] : m.csnind[at(c)];
    for (std::int32_t k = 1; k <= std::min(nind, 7); ++k) {
      const std::size_t i = static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(cap) + at(r);
      // An element argument (of a READ or DISPLAY) is an element of the
      // set its companion header names, which lies within the argument set.
      const bool element = !write && arg[i] < 0;
      const std::int32_t set = element ? in[i] : arg[i];
      if (set < 1 || (write && in[i] != 0)) continue;
      const std::int32_t full = variable ? m.vcstn[at(m.vcstnp[at(c)] + k - 1)] : m.csstn[at(m.csstnp[at(c)] + k - 1)];
      if (within(set, full, g, before_only, same_stem)) continue;
      aux_corrupt(unit, quoted(element ? ei : ag) + " row " + num(r) + " argument " + num(k) + ": set " + num(set) +
                            " is not within set " + num(full) + " of " + (variable ? "variable " : "coefficient ") +
                            num(c));
    }
  }
}

// A file number of a READ or WRITE: the terminal (-1), or a logical file
// of one of the kinds `kinds`.
void file_numbers(std::int32_t unit, std::string_view header, const std::vector<std::int32_t>& fln, std::int32_t n,
                  std::span<const char* const> kinds, std::string_view does) {
  const Mqmgcom1& m = mqmgcom1();
  for (std::int32_t r = 1; r <= n; ++r) {
    const std::int32_t f = fln[at(r)];
    if (f == -1) continue;
    if (f == 0) aux_corrupt(unit, quoted(header) + " row " + num(r) + " names no file");
    const AuxHeaderRow& hr = row(header);
    if (f < hr.least || f > table_count(unit, hr.table))
      aux_corrupt(unit, quoted(header) + " entry " + num(r) + " is " + num(f) + ", not in 1 to " + num(m.numfl));
    const std::string& tp = m.fltyp[at(f)];
    if (std::none_of(kinds.begin(), kinds.end(), [&](const char* k) { return tp == k; }))
      aux_corrupt(unit, quoted(header) + " row " + num(r) + " names file " + num(f) + " (\"" + tp + "\"), which " +
                            std::string(does));
  }
}

// ---- the rules, one per header ----------------------------------------------

void group_kinds(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  for (std::int32_t g = 1; g <= m.numig; ++g) {
    const std::string& tp = m.igtp[at(g)];
    const std::vector<std::string_view> kinds = row_values("IGTP");
    if (std::find(kinds.begin(), kinds.end(), tp) == kinds.end())
      aux_corrupt(unit, quoted("IGTP") + " entry " + num(g) + " is \"" + tp + "\", not a kind of group");
  }
}

void group_parts(std::int32_t unit) { row_letters(unit, "IGPS", mqmgcom1().igvodurar, mqmgcom1().numig); }

// The VoduRar part of a model is built only in its own passes: a SET or
// SUBSET statement carries the VoduRar letter of its set or subset, and a
// statement outside the part lists no coefficient of it.
void vodurar_parts(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  const std::vector<GroupList> lists = group_lists(m);
  for (std::int32_t g = 1; g <= m.numig; ++g) {
    const std::string& tp = m.igtp[at(g)];
    const char p = m.igvodurar[at(g)];
    const std::int32_t t = m.igtbn[at(g)];
    const std::string group = quoted("IGPS") + " entry " + num(g) + " is '" + std::string(1, p) + "', but ";
    if (tp == "st" && m.stvodurar[at(t)] != p) {
      aux_corrupt(unit, group + "set " + num(t) + " of its SET statement has '" + std::string(1, m.stvodurar[at(t)]) +
                            "' in header \"STPS\"");
    }
    if (tp == "ss" && m.ssvodurar[at(t)] != p) {
      aux_corrupt(unit, group + "subset " + num(t) + " of its SUBSET statement has '" +
                            std::string(1, m.ssvodurar[at(t)]) + "' in header \"SSPS\"");
    }
    if (p != 'n') continue;
    const GroupList& l = lists[at(g)];
    for (std::int32_t k = 1; k <= l.n; ++k) {
      const std::int32_t c = list_entry(m, l, k);
      if (c < 1 || c > m.numcs || m.csvodurar[at(c)] != 'y') continue;
      aux_corrupt(unit, quoted("CSPI") + " entry " + num(c) + " is 'y', but statement group " + num(g) +
                            ", outside the VoduRar part, lists coefficient " + num(c) + " in header \"CSRI\"");
    }
  }
}

// Each group's number in the table of its kind, and no entry of a table
// named by two groups.
void group_tables(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  const std::int64_t least = row("IGTN").least;
  std::map<std::pair<std::string, std::int32_t>, std::int32_t> named;
  for (std::int32_t g = 1; g <= m.numig; ++g) {
    const std::string& tp = m.igtp[at(g)];
    const AuxTable table = aux_group_kind_table(tp);
    if (table == AuxTable::none) continue;
    const std::int64_t count = table_count(unit, table);
    const std::int32_t t = m.igtbn[at(g)];
    if (t < least || t > count) {
      aux_corrupt(unit, quoted("IGTN") + " entry " + num(g) + " is " + num(t) + ", not a \"" + tp +
                            "\" table number (1 to " + num(count) + ")");
    }
    const auto [it, fresh] = named.emplace(std::make_pair(tp, t), g);
    if (!fresh) {
      aux_corrupt(unit, quoted("IGTN") + " entries " + num(it->second) + " and " + num(g) + " both name \"" + tp +
                            "\" " + num(t));
    }
  }
  // Every DISPLAY is the work of a "ds" group: the passes find the
  // displays only through their groups.
  for (std::int32_t d = 1; d <= m.numds; ++d) {
    if (named.count(std::make_pair(std::string("ds"), d)) == 0)
      aux_corrupt(unit, quoted("IGTP") + ": DISPLAY " + num(d) + " has no \"ds\" group");
  }
}

// The groups' lists fill "CSRI".
void group_list_total(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  std::int64_t sum = 0;
  for (std::int32_t g = 1; g <= m.numig; ++g) sum += m.ncsrig[at(g)];
  if (sum != m.tcsrig)
    aux_corrupt(unit, quoted("NCSR") + " gives " + num(sum) + " entries of " + quoted("CSRI") + ", which has " +
                          num(m.tcsrig));
}

void group_list_numbers(std::int32_t unit) {
  in_table(unit, "CSRI", mqmgcom1().csrig, mqmgcom1().tcsrig);
}

// What each kind of group lists first: a READ its coefficient; a FORMULA
// the coefficient it computes or the code of a formula without one; a
// WRITE or DISPLAY of a coefficient that coefficient alone.
void group_list_heads(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  const std::vector<GroupList> lists = group_lists(m);
  for (std::int32_t g = 1; g <= m.numig; ++g) {
    const std::string& tp = m.igtp[at(g)];
    const GroupList& l = lists[at(g)];
    const std::string group = "statement group " + num(g);
    if (tp == "rd") {
      if (l.n < 1) aux_corrupt(unit, "READ group " + num(g) + " has no coefficient in header \"NCSR\"");
      const std::int32_t c = list_entry(m, l, 1);
      if (c < 1) aux_corrupt(unit, quoted("CSRI") + ": READ " + group + " reads " + num(c) + ", not a coefficient");
    } else if (tp == "fm") {
      if (l.n < 1) aux_corrupt(unit, quoted("NCSR") + ": FORMULA " + group + " lists nothing");
      const std::int32_t c = list_entry(m, l, 1);
      if (c < 1 && c != -1 && c != -100 && c != -101 && c != -102)
        aux_corrupt(unit, quoted("CSRI") + ": FORMULA " + group + " computes " + num(c) + ", not a coefficient");
      const std::int32_t f = m.igtbn[at(g)];
      const char ras = m.fmhasras[at(f)];
      if ((ras == 'y' || ras == 'Y') && l.n != 7 && l.n != 8)
        aux_corrupt(unit, quoted("NCSR") + ": RAS FORMULA " + group + " lists " + num(l.n) + ", not 7 or 8");
    } else if (tp == "ds") {
      if (l.n != 1) aux_corrupt(unit, quoted("NCSR") + ": DISPLAY " + group + " lists " + num(l.n) + ", not 1");
      const std::int32_t c = m.dscsn[at(m.igtbn[at(g)])];
      if (c > 0 && list_entry(m, l, 1) != c)
        aux_corrupt(unit, quoted("CSRI") + ": DISPLAY " + group + " lists " + num(list_entry(m, l, 1)) +
                              ", not coefficient " + num(c));
    } else if (tp == "zd") {
      if (l.n > 1) aux_corrupt(unit, quoted("NCSR") + ": " + group + " lists " + num(l.n) + ", not 0 or 1");
    } else if (tp == "wr") {
      const auto w = at(m.igtbn[at(g)]);
      const bool coefficient = m.wrvltp[w] == 'c' && m.wrtabletype[w] == 'n' && m.wrtp[w] != 's' && m.wrtp[w] != 'S';
      if (!coefficient) continue;
      if (l.n < 1 || list_entry(m, l, 1) != m.wrcsn[w]) {
        const std::string listed = l.n < 1 ? "nothing" : num(list_entry(m, l, 1));
        aux_corrupt(unit, quoted("CSRI") + ": WRITE " + group + " lists " + listed + ", not coefficient " +
                              num(m.wrcsn[w]));
      }
    }
  }
}

void formula_letters(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  row_letters(unit, "FMHR", m.fmhasras, m.numfm);
  row_letters(unit, "FMIN", m.fminit, m.numfm);
  row_letters(unit, "FMTP", m.fmtp, m.numfm);
  row_letters(unit, "FMRA", m.fmhasrandom, m.numfm);
}

void formula_coefficients(std::int32_t unit) {
  in_table(unit, "FMLC", mqmgcom1().fmlscn, mqmgcom1().numfm);
}

// The record of each formula on the left-hand-side mapping list: its
// fields, and a way from the set of each argument's index, through the
// domain and codomain of each mapping, to the coefficient's argument set.
void formula_lhs_maps(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  for (std::int32_t g = 1; g <= m.numig; ++g) {
    if (m.igtp[at(g)] != "fm") continue;
    const std::int32_t f = m.igtbn[at(g)];
    if (m.fmsizelhsmapinfo[at(f)] < 1) continue;
    const LhsMapRecord rec = lhs_map_record(f);
    const std::string formula = quoted("FMLM") + ": formula " + num(f);
    for (const std::int32_t c : rec.stmap) {
      if (m.csmpdm[at(c)] < 1 || m.csmpcd[at(c)] < 1)
        aux_corrupt(unit, formula + " maps through coefficient " + num(c) + ", not a set mapping");
    }
    for (std::size_t k = 0; k < rec.args.size(); ++k) {
      const LhsMapArg& a = rec.args[k];
      std::int32_t from = a.kind == 'e' ? a.set : rec.sets[at(a.pos)];
      const std::int32_t to = m.csstn[at(m.csstnp[at(rec.csno)] + static_cast<std::int32_t>(k))];
      for (std::int32_t j = 0; j <= a.nmap; ++j) {
        const std::int32_t next =
            j < a.nmap ? m.csmpdm[at(rec.stmap[static_cast<std::size_t>(a.map0 + j)])] : to;
        if (!within(from, next, g, true, true)) {
          aux_corrupt(unit, formula + " argument " + num(static_cast<std::int64_t>(k) + 1) + ": set " + num(from) +
                                " is not within set " + num(next));
        }
        if (j < a.nmap) from = m.csmpcd[at(rec.stmap[static_cast<std::size_t>(a.map0 + j)])];
      }
    }
  }
}

void loop_numbers(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  const auto n = static_cast<std::size_t>(std::max(m.numloopig, 0));
  std::vector<std::int32_t> ig(n), in(n), sn(n), mi(n);
  for (std::size_t k = 0; k < n; ++k) {
    const Tploopig& l = m.loopigarray[k];
    ig[k] = l.igno;
    in[k] = l.indexnumber;
    sn[k] = l.setnumber;
    mi[k] = l.matchingigno;
  }
  in_table(unit, "LPIG", ig, m.numloopig);
  in_table(unit, "LPIN", in, m.numloopig);
  in_table(unit, "LPSN", sn, m.numloopig);
  in_table(unit, "LPMI", mi, m.numloopig);
}

// Begin and end marks nest, and there are as many begins as the Statement
// file has split loop files.
void loop_marks(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  std::int32_t depth = 0, begins = 0;
  for (std::int32_t k = 1; k <= m.numloopig; ++k) {
    const char c = m.loopigarray[at(k)].beginendtype;
    if (c == 'b') {
      ++depth;
      ++begins;
    } else if (c == 'e') {
      if (--depth < 0) aux_corrupt(unit, quoted("LPBE") + " entry " + num(k) + " ends no loop");
    } else {
      aux_corrupt(unit, quoted("LPBE") + " entry " + num(k) + " is neither \"b\" nor \"e\"");
    }
  }
  const std::int32_t files = list_int_size(axs_splitting().unit_list) - 1;
  if (begins != files)
    aux_corrupt(unit, quoted("LPBE") + " begins " + num(begins) + " loops, the Statement file " + num(files));
}

void coefficient_arg_counts(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  aux_check_lengths(unit, "CNIN", m.csnind, m.numcs, 7, m.ncsstn, "CSTN");
}
void coefficient_arg_sets(std::int32_t unit) {
  in_table(unit, "CSTN", mqmgcom1().csstn, mqmgcom1().ncsstn);
}
void coefficient_marks(std::int32_t unit) { row_letters(unit, "CSOW", mqmgcom1().cstp, mqmgcom1().numcs); }
void coefficient_lengths(std::int32_t unit) {
  aux_check_numbers(unit, "CSCL", mqmgcom1().cschlen, mqmgcom1().numcs, 0, kBig);
}
void mapping_domains(std::int32_t unit) {
  in_table(unit, "CSMD", mqmgcom1().csmpdm, mqmgcom1().numcs);
}
void mapping_codomains(std::int32_t unit) {
  in_table(unit, "CSMC", mqmgcom1().csmpcd, mqmgcom1().numcs);
}
// A coefficient's range-test letters start within them (negative: two
// conditions follow).
void range_positions(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  aux_check_numbers(unit, "CSRP", m.csvrp, m.numcs, -static_cast<std::int64_t>(m.tpcsvr), m.tpcsvr);
}

// The range-test letters of every coefficient that has them: one or two
// conditions, each an operator (GE, GT, LE, LT) and a number, read as the
// range tests will read them.
void range_tests(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  const std::int32_t top = std::min<std::int32_t>(m.tpcsvr, static_cast<std::int32_t>(m.csvrst.size()));
  const auto letter = [&](std::int32_t k) { return k >= 1 && k <= top ? m.csvrst[at(k)] : ' '; };
  for (std::int32_t c = 1; c <= m.numcs; ++c) {
    const std::int32_t vrp = m.csvrp[at(c)];
    if (vrp == 0) continue;
    std::int32_t p = vrp < 0 ? -vrp : vrp;
    for (std::int32_t k = 0; k < (vrp < 0 ? 2 : 1); ++k) {
      const std::string op{letter(p), letter(p + 1)};
      std::int32_t q = p + 2;
      while (q <= top && letter(q) != 'L' && letter(q) != 'G') ++q;
      std::string bound;
      for (std::int32_t j = p + 2; j < q && bound.size() < 80; ++j) bound += letter(j);
      bool ok = false;
      double value = 0;
      std::string e(70, ' ');
      if (op == "GE" || op == "GT" || op == "LE" || op == "LT") hvchtdbl(bound, ok, value, e);
      if (!ok) aux_corrupt(unit, "coefficient " + num(c) + ": header \"CSRT\" holds no range test at " + num(p));
      p = q;
    }
  }
}

void coefficient_parts(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  row_letters(unit, "CSPI", m.csvodurar, m.numcs);
  row_letters(unit, "CSTP", m.cstp, m.numcs);
  row_letters(unit, "CSAS", m.csas, m.numcs);
  row_letters(unit, "CSIU", m.csiufm, m.numcs);
}

// A mapping is declared onto ("o") or not ("?"), and maps into a set.
void mapping_kinds(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  for (std::int32_t c = 1; c <= m.numcs; ++c) {
    const auto i = at(c);
    if (m.csmpdm[i] >= 1 && m.csmpcd[i] < 1) {
      aux_corrupt(unit, quoted("CSMC") + " entry " + num(c) + " is " + num(m.csmpcd[i]) +
                            ", but the mapping needs a set to map into");
    }
    if (m.csmpdm[i] < 1 || (!m.csmptp[i].empty() && (m.csmptp[i][0] == 'o' || m.csmptp[i][0] == '?'))) continue;
    aux_corrupt(unit, quoted("CSMT") + " entry " + num(c) + " is \"" + m.csmptp[i] + "\", not the kind of a mapping");
  }
}

// A projection mapping's domain is made of two different sets, and it
// maps onto one of them.
void projections(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  for (std::int32_t c = 1; c <= m.numcs; ++c) {
    const auto i = at(c);
    if (m.csmptp[i].size() < 2 || m.csmptp[i][1] != 'p' || m.csmpdm[i] < 1) continue;
    const auto d = at(m.csmpdm[i]);
    const std::int32_t first = m.stisin[d], second = m.stiein[d];
    if (first < 1 || first > m.numst || second < 1 || second > m.numst || first == second) {
      aux_corrupt(unit, "coefficient " + num(c) + ": projection from set " + num(m.csmpdm[i]) +
                            ", which is not made of two sets");
    }
    if (m.csmpcd[i] != first && m.csmpcd[i] != second) {
      aux_corrupt(unit, "coefficient " + num(c) + ": projection from set " + num(m.csmpdm[i]) + " onto set " +
                            num(m.csmpcd[i]) + ", not one of the sets it is made of");
    }
  }
}

void set_letters(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  row_letters(unit, "ELST", m.stelst, m.numst);
  row_letters(unit, "STTP", m.sttp, m.numst);
  row_letters(unit, "STZS", m.stszst, m.numst);
  row_letters(unit, "STPS", m.stvodurar, m.numst);
}

void set_numbers(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  const std::int32_t n = m.numst;
  aux_check_numbers(unit, "SZUB", m.stszub, n, 0, kBig);
  aux_check_numbers(unit, "ELAD", m.stadd, n, 0, kBig);
  in_table(unit, "STEF", m.stelfn, n);
  in_table(unit, "STZC", m.stszcn, n);
  // A coefficient number, or the code of a derived set (-100 to -210).
  in_table(unit, "STIS", m.stiscn, n);
  in_table(unit, "STIE", m.stiecn, n);
}

// A set whose names stand in "STEL" on the file: listed there ("f") or
// known ("k").
bool listed(char elst) { return elst == 'f' || elst == 'k'; }

// The names of the "f" and "k" sets stand in "STEL", each set's at its place; the
// sets whose names are known (not read, not worked out in the run) have
// their blocks one after another in set order from the first name on;
// every set with elements has them among those names.
void set_names(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  const std::int32_t n = m.numst;
  const std::int64_t names = std::max<std::int64_t>(aux_header_entries(unit, "STEL"), 0);
  std::int64_t total = 0;
  for (std::int32_t s = 1; s <= n; ++s) {
    const auto i = at(s);
    const std::string set = "set " + num(s);
    if (!listed(m.stelst[i])) continue;
    total += m.stszub[i];
    if (total > names) {
      aux_corrupt(unit, set + ": header \"SZUB\" asks for more element names than header \"STEL\" holds (" +
                            num(names) + ")");
    }
    if (m.stszub[i] > 0 && (m.stadd[i] < 1 || m.stadd[i] - 1 + static_cast<std::int64_t>(m.stszub[i]) > names))
      aux_corrupt(unit, set + ": header \"ELAD\" places its names at " + num(m.stadd[i]) + ", outside header \"STEL\"");
  }
  if (total != names) {
    aux_corrupt(unit, "the sets read with names have " + num(total) + " of them, header \"STEL\" holds " +
                          num(names));
  }
  // The run reads from STEL the names of the "f" sets only, and loads
  // every set's stretch from what it read.
  std::int64_t read = 0;
  for (std::int32_t s = 1; s <= n; ++s)
    if (m.stelst[at(s)] == 'f') read += m.stszub[at(s)];
  for (std::int32_t s = 1; s <= n; ++s) {
    const auto i = at(s);
    if (m.stadd[i] > 0 && m.stszub[i] > 0 && m.stadd[i] - 1 + static_cast<std::int64_t>(m.stszub[i]) > read) {
      aux_corrupt(unit, "set " + num(s) + ": header \"ELAD\" places its elements at " + num(m.stadd[i]) +
                            ", beyond the " + num(read) + " names of the sets read with names");
    }
  }
  // The "f" and "k" sets, in set order, one block after another (an
  // empty one where the next would start); the sets whose names the run
  // places have no place yet.
  std::int64_t next = 1;
  for (std::int32_t s = 1; s <= n; ++s) {
    const auto i = at(s);
    if (std::string_view("=EFRipr").find(m.stelst[i]) != std::string_view::npos && m.stadd[i] != 0) {
      aux_corrupt(unit, "set " + num(s) + ": header \"ELAD\" places its names at " + num(m.stadd[i]) +
                            ", but the run places them");
    }
    if (m.stelst[i] == 'u' && m.stadd[i] != 0) {
      aux_corrupt(unit, "set " + num(s) + ": header \"ELAD\" places its names at " + num(m.stadd[i]) +
                            ", but the set has no element names");
    }
    if (!listed(m.stelst[i])) continue;
    if (m.stadd[i] != next) {
      aux_corrupt(unit, "set " + num(s) + ": header \"ELAD\" places its names at " + num(m.stadd[i]) +
                            ", not at " + num(next) + " after those of the sets before it");
    }
    next += m.stszub[i];
  }
}

// File f, named by `header` for `who` to read `what` from, is a Header
// Array file the model reads.
void data_file(std::int32_t unit, std::string_view header, const std::string& who, std::int32_t f,
               std::string_view what) {
  const Mqmgcom1& m = mqmgcom1();
  const auto i = at(f);
  if (m.fltyp[i] == "old" && m.flfm[i] == 'h') return;
  aux_corrupt(unit, who + ": " + quoted(header) + " names file " + num(f) + " (\"" + m.fltyp[i] + "\", form '" +
                        std::string(1, m.flfm[i]) + "') to read " + std::string(what) +
                        " from, not a Header Array file the model reads");
}

// A set whose names are read names the data file they are read from.
void set_files(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  for (std::int32_t s = 1; s <= m.numst; ++s) {
    const auto i = at(s);
    if (m.stelst[i] != 'r') continue;
    if (m.stelfn[i] < 1 || m.stelfn[i] > m.numfl) {
      aux_corrupt(unit, "set " + num(s) + ": header \"STEF\" names file " + num(m.stelfn[i]) +
                            " to read its element names from");
    }
    data_file(unit, "STEF", "set " + num(s), m.stelfn[i], "its element names");
  }
}

// A negative code is the kind of a derived set, the same in both; the
// sets a derived set is made of are sets.
void derived_sets(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  const std::int32_t n = m.numst;
  for (std::int32_t s = 1; s <= n; ++s) {
    const auto i = at(s);
    const std::string set = "set " + num(s);
    if (m.stiscn[i] < 0 || m.stiecn[i] < 0) {
      const std::int32_t c = m.stiscn[i];
      const bool known = c == kKnownUnknownComplement || c == kEqual || c == kProduct || c == kExpression ||
                         c == kCondition || c == kRanked;
      if (c != m.stiecn[i] || !known) {
        aux_corrupt(unit, set + ": headers \"STIS\" and \"STIE\" hold " + num(c) + " and " + num(m.stiecn[i]) +
                              ", not the kind of a derived set");
      }
    }
    if (m.stiscn[i] != m.stiecn[i]) continue;
    const std::int32_t code = m.stiscn[i];
    const bool first =
        code == kKnownUnknownComplement || code == kEqual || code == kProduct || code == kCondition || code == kRanked;
    const bool second = code == kKnownUnknownComplement || code == kProduct;
    if (first && (m.stisin[i] < 1 || m.stisin[i] > n))
      aux_corrupt(unit, set + ": header \"STSI\" names set " + num(m.stisin[i]));
    if (second && (m.stiein[i] < 1 || m.stiein[i] > n))
      aux_corrupt(unit, set + ": header \"STEI\" names set " + num(m.stiein[i]));
    // A product's names are made from the names of both its sets.
    if (code == kProduct) {
      for (const std::int32_t part : {m.stisin[i], m.stiein[i]}) {
        if (m.stelst[at(part)] == 'u')
          aux_corrupt(unit, set + ": a product of set " + num(part) + ", which has no element names");
      }
    }
    // A condition set's elements are marked in the map of the subset that
    // makes it a subset of the set it selects from.
    if (code == kCondition) {
      const std::int32_t u = m.stiein[i];
      if (u < 1 || u > m.numss || m.ssltsn[at(u)] != s || m.ssbgsn[at(u)] != m.stisin[i]) {
        aux_corrupt(unit, set + ": header \"STEI\" names subset " + num(u) + ", not the subset of set " + num(s) +
                              " in set " + num(m.stisin[i]));
      }
    }
    // A ranked set ranks by a coefficient or (minus) a variable, up or down.
    if (code == kRanked) {
      const std::int32_t c = m.stiein[i];
      if (c == 0 || c < -m.numvc || c > m.numcs) {
        aux_corrupt(unit, set + ": header \"STEI\" holds " + num(c) + ", neither a coefficient (1 to " +
                              num(m.numcs) + ") nor minus a variable (1 to " + num(m.numvc) + ")");
      }
      const std::string_view dir = tf_trim(m.stistm[i]);
      if (dir != "u" && dir != "d")
        aux_corrupt(unit, set + ": header \"STTM\" holds \"" + std::string(dir) + "\", not u or d for a ranked set");
    }
    // What the set builder makes of each kind: a complement of a set without
    // names is a plain set without names; only an equal set may be
    // intertemporal; a set not derived from others takes its size fixed,
    // from a coefficient or from what is found, and an intertemporal one
    // has its names fixed or made from its indices.
    if (code == kKnownUnknownComplement && (m.stelst[i] != 'u' || m.sttp[i] != 'n'))
      aux_corrupt(unit, set + ": a complement set, which is a plain set without element names");
    if (code < 0 && code != kEqual && m.sttp[i] != 'n')
      aux_corrupt(unit, set + ": a set of kind " + num(code) + ", which is not intertemporal");
    // Its names: those of its kind, or none.
    const char* kind_letters = code == kEqual       ? "=u"
                               : code == kProduct   ? "pu"
                               : code == kCondition ? "Fu"
                               : code == kRanked    ? "Ru"
                               : code == kExpression ? "Eu"
                                                     : "u";
    if (code < 0 && !(std::string_view(kind_letters).find(m.stelst[i]) != std::string_view::npos)) {
      aux_corrupt(unit, set + ": header \"ELST\" is '" + std::string(1, m.stelst[i]) + "', not the names of a set of kind " +
                            num(code));
    }
  }
  for (std::int32_t s = 1; s <= n; ++s) {
    const auto i = at(s);
    if (m.stiscn[i] < 0) continue;
    if (m.sttp[i] == 'n' && m.stszst[i] != 'f' && m.stszst[i] != 'c' && m.stszst[i] != 'e') {
      aux_corrupt(unit, "set " + num(s) + ": header \"STZS\" is '" + std::string(1, m.stszst[i]) +
                            "', no size for a set not derived from others");
    }
    if (m.sttp[i] == 'i' && m.stelst[i] != 'f' && m.stelst[i] != 'i') {
      aux_corrupt(unit, "set " + num(s) + ": header \"ELST\" is '" + std::string(1, m.stelst[i]) +
                            "', no names for an intertemporal set not derived from others");
    }
    // Names of a derived set's kind, or made from indices, belong to such
    // sets; names on the Table file fix the size; a size found is the
    // number of names read.
    if (std::string_view("=pFRE").find(m.stelst[i]) != std::string_view::npos || (m.stelst[i] == 'i' && m.sttp[i] != 'i')) {
      aux_corrupt(unit, "set " + num(s) + ": header \"ELST\" is '" + std::string(1, m.stelst[i]) +
                            "', the names of another kind of set");
    }
    if (m.stelst[i] == 'f' && m.stszst[i] != 'f') {
      aux_corrupt(unit, "set " + num(s) + ": header \"STZS\" is '" + std::string(1, m.stszst[i]) +
                            "', but the set's names and size are on the Table file");
    }
    if (m.sttp[i] == 'n' && m.stszst[i] == 'e' && m.stelst[i] != 'r') {
      aux_corrupt(unit, "set " + num(s) + ": header \"STZS\" is 'e', but the set's names are not read (header "
                        "\"ELST\" is '" + std::string(1, m.stelst[i]) + "')");
    }
  }
}

void subset_letters(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  row_letters(unit, "SSPS", m.ssvodurar, m.numss);
  row_letters(unit, "SSTP", m.sstp, m.numss);
}
void subset_numbers(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  in_table(unit, "SSLS", m.ssltsn, m.numss);
  in_table(unit, "SSBS", m.ssbgsn, m.numss);
  in_table(unit, "SSEF", m.ssenfn, m.numss);
}

// A subset that follows from others ("s") follows from a chain of two or
// more of the subsets before it (the VoduRar ones only when it is one
// itself), unless both its sets have names and debug option 243 has it
// worked out by names.
void chained_subset(std::int32_t unit, std::int32_t u, const std::string& subset) {
  const Mqmgcom1& m = mqmgcom1();
  const std::int32_t sn = m.ssltsn[at(u)], bn = m.ssbgsn[at(u)];
  if (m.stelst[at(sn)] != 'u' && m.stelst[at(bn)] != 'u' && mgdebg().on(243)) return;
  std::vector<std::int32_t> chain(200);
  std::int32_t level = 0;
  std::string errmes(70, ' ');
  const bool yes = mqsmis_model(sn, bn, m.ssvodurar[at(u)] == 'n', u - 1, level, chain, "SSDECN", errmes);
  if (!yes || level < 2) {
    aux_corrupt(unit, subset + ": set " + num(sn) + " is not a subset of set " + num(bn) +
                          " through two or more of the subsets before it");
  }
}

// A subset by element numbers reads them from a data file; one by names
// compares the names of both sets; a complement's small set is a
// complement set; one whose statement does nothing is a condition set's.
void subset_files(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  for (std::int32_t u = 1; u <= m.numss; ++u) {
    const std::string subset = "subset " + num(u) + " (header \"SSTP\" '" + std::string(1, m.sstp[at(u)]) + "')";
    if (m.sstp[at(u)] == 'e') {
      for (const std::int32_t set : {m.ssltsn[at(u)], m.ssbgsn[at(u)]})
        if (m.stelst[at(set)] == 'u') aux_corrupt(unit, subset + ": set " + num(set) + " has no element names");
    }
    if (m.sstp[at(u)] == 'C' && m.stiscn[at(m.ssltsn[at(u)])] != kKnownUnknownComplement)
      aux_corrupt(unit, subset + ": set " + num(m.ssltsn[at(u)]) + " is not a complement set");
    if (m.sstp[at(u)] == 's') chained_subset(unit, u, subset);
    // Its statement does nothing ("f"): the map is filled by the build of
    // the condition set whose subset it is.
    if (m.sstp[at(u)] == 'f') {
      bool filled = false;
      for (std::int32_t s = 1; s <= m.numst && !filled; ++s)
        filled = m.stiscn[at(s)] == kCondition && m.stiecn[at(s)] == kCondition && m.stiein[at(s)] == u;
      if (!filled) aux_corrupt(unit, subset + ": no condition set fills its map (header \"STEI\")");
    }
    if (m.sstp[at(u)] != 'n') continue;
    const std::int32_t f = m.ssenfn[at(u)];
    const std::string who = "subset " + num(u);
    if (f < 1) aux_corrupt(unit, who + ": " + quoted("SSEF") + " names no file to read its element numbers from");
    data_file(unit, "SSEF", who, f, "its element numbers");
  }
}

// The two sets of a subset relation are of one type (header "STTP"):
// a subset of intertemporal sets is one stretch of its superset, placed
// by the small set's names or, where both sets make their names from
// indices, by their first indices; one of ordinary sets is a map.
void subset_kinds(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  for (std::int32_t u = 1; u <= m.numss; ++u) {
    const std::int32_t small = m.ssltsn[at(u)], big = m.ssbgsn[at(u)];
    const char ts = m.sttp[at(small)], tb = m.sttp[at(big)];
    if (ts != tb) {
      aux_corrupt(unit, "subset " + num(u) + ": set " + num(small) + " is of type '" + std::string(1, ts) +
                            "' in header \"STTP\", its superset, set " + num(big) + ", of type '" +
                            std::string(1, tb) + "'");
    }
    if (ts == 'i' && m.stelst[at(small)] == 'i' && m.stelst[at(big)] != 'i') {
      aux_corrupt(unit, "subset " + num(u) + ": set " + num(small) +
                            " makes its names from its indices (header \"ELST\" 'i'), its superset, set " +
                            num(big) + ", does not ('" + std::string(1, m.stelst[at(big)]) + "')");
    }
  }
}

// The size of set s where the Table file alone fixes it: header "SZUB"
// for a set of fixed size, the length of the index range for an
// intertemporal set whose indices no coefficient moves; -1 where the run
// settles it.
std::int64_t fixed_size(const Mqmgcom1& m, std::int32_t s) {
  const auto i = at(s);
  if (m.stszst[i] == 'f') return m.stszub[i];
  if (m.sttp[i] == 'i' && m.stelst[i] == 'i' && m.stiscn[i] == 0 && m.stiecn[i] == 0)
    return std::max<std::int64_t>(static_cast<std::int64_t>(m.stiein[i]) - m.stisin[i] + 1, 0);
  return -1;
}

// A subset of fixed size is no larger than a superset of fixed size.
void subset_sizes(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  for (std::int32_t u = 1; u <= m.numss; ++u) {
    const std::int32_t small = m.ssltsn[at(u)], big = m.ssbgsn[at(u)];
    const std::int64_t ns = fixed_size(m, small), nb = fixed_size(m, big);
    if (ns < 0 || nb < 0 || ns <= nb) continue;
    aux_corrupt(unit, "subset " + num(u) + ": set " + num(small) + " has " + num(ns) + " elements (header \"SZUB\" " +
                          num(m.stszub[at(small)]) + "), more than its superset, set " + num(big) + ", with " +
                          num(nb));
  }
}

// A SUBSET statement comes after the SET statements of both its sets.
void subset_order(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  std::vector<std::int32_t> built(static_cast<std::size_t>(std::max(m.numst, 0)), 0);  // the group building each set
  for (std::int32_t g = 1; g <= m.numig; ++g)
    if (m.igtp[at(g)] == "st" && built[at(m.igtbn[at(g)])] == 0) built[at(m.igtbn[at(g)])] = g;
  for (std::int32_t g = 1; g <= m.numig; ++g) {
    if (m.igtp[at(g)] != "ss") continue;
    const std::int32_t s = m.igtbn[at(g)];
    for (const std::int32_t set : {m.ssltsn[at(s)], m.ssbgsn[at(s)]}) {
      const std::int32_t b = built[at(set)];
      if (b == 0 || b > g) {
        aux_corrupt(unit, quoted("IGTN") + ": SUBSET statement group " + num(g) + " comes before set " + num(set) +
                              " is built" + (b == 0 ? std::string() : " (group " + num(b) + ")"));
      }
    }
  }
}

// The coefficients a set's build takes values from (the size of a set
// sized by a coefficient, the coefficients that move an intertemporal
// set's first and last index) are integer coefficients that its SET
// statement lists, so that the pass building the set has their values;
// an intertemporal set of fixed size whose indices no coefficient moves
// spans exactly that size.
void set_coefficients(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  const std::vector<GroupList> lists = group_lists(m);
  std::vector<std::int32_t> built(static_cast<std::size_t>(std::max(m.numst, 0)), 0);  // the group building each set
  for (std::int32_t g = 1; g <= m.numig; ++g)
    if (m.igtp[at(g)] == "st" && built[at(m.igtbn[at(g)])] == 0) built[at(m.igtbn[at(g)])] = g;
  const auto uses = [&](std::int32_t s, std::string_view header, std::int32_t c) {
    const std::string set = "set " + num(s) + ": " + quoted(header);
    if (c < 1 || c > m.numcs) aux_corrupt(unit, set + " names coefficient " + num(c));
    if (m.cstp[at(c)] != 'i')
      aux_corrupt(unit, set + " names coefficient " + num(c) + ", which does not hold integers");
    const std::int32_t g = built[at(s)];
    if (g == 0) return;
    const GroupList& l = lists[at(g)];
    for (std::int32_t k = 1; k <= l.n; ++k)
      if (list_entry(m, l, k) == c) return;
    aux_corrupt(unit, set + " names coefficient " + num(c) + ", which its SET statement group " + num(g) +
                          " does not list in " + quoted("CSRI"));
  };
  for (std::int32_t s = 1; s <= m.numst; ++s) {
    const auto i = at(s);
    if (m.sttp[i] == 'n' && m.stszst[i] == 'c' && m.stiscn[i] >= 0)
      uses(s, "STZC", m.stszcn[i]);
    if (m.sttp[i] != 'i' || m.stelst[i] != 'i') continue;
    if (m.stiscn[i] > 0) uses(s, "STIS", m.stiscn[i]);
    if (m.stiecn[i] > 0) uses(s, "STIE", m.stiecn[i]);
    if (m.stiscn[i] != 0 || m.stiecn[i] != 0 || m.stszst[i] != 'f') continue;
    const std::int64_t span = std::max<std::int64_t>(std::int64_t{m.stiein[i]} - m.stisin[i] + 1, 0);
    if (span != m.stszub[i]) {
      aux_corrupt(unit, "set " + num(s) + ": headers \"STSI\" and \"STEI\" give indices " + num(m.stisin[i]) +
                            " to " + num(m.stiein[i]) + ", " + num(span) + " of them, where header \"SZUB\" fixes " +
                            num(m.stszub[i]));
    }
  }
}

void file_kinds(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  const std::vector<std::string_view> kinds = row_values("FLTP");
  std::string among;
  for (std::size_t k = 0; k < kinds.size(); ++k)
    among += (k == 0 ? "" : k + 1 == kinds.size() ? " or " : ", ") + std::string(kinds[k]);
  for (std::int32_t f = 1; f <= m.numfl; ++f) {
    const std::string& tp = m.fltyp[at(f)];
    if (std::find(kinds.begin(), kinds.end(), tp) == kinds.end())
      aux_corrupt(unit, quoted("FLTP") + " entry " + num(f) + " is \"" + tp + "\", not " + among);
  }
  row_letters(unit, "FLFM", m.flfm, m.numfl);
  for (std::int32_t f = 1; f <= m.numfl; ++f) {
    if (m.flstat[at(f)] == 'a' && tf_trim(m.flanam[at(f)]).empty())
      aux_corrupt(unit, quoted("FLST") + " entry " + num(f) + " is 'a', but header \"FLAN\" gives file " + num(f) +
                            " no actual name");
  }
}

// Every file a statement reads or writes is in use ("y" in "FLSM"): the
// set-up passes over the others and gives them no actual name.
void used_files(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  const auto used = [&](std::int32_t f, const std::string& by) {
    if (f < 1 || f > m.numfl || m.flsm[at(f)]) return;
    aux_corrupt(unit, quoted("FLSM") + " entry " + num(f) + " is not 'y', but file " + num(f) + " is used by " + by);
  };
  for (std::int32_t r = 1; r <= m.numrd; ++r) used(m.rdfln[at(r)], "READ " + num(r));
  for (std::int32_t w = 1; w <= m.numwr; ++w) used(m.wrfln[at(w)], "WRITE " + num(w));
  for (std::int32_t t = 1; t <= m.numtr; ++t) {
    used(m.trfln1[at(t)], "TRANSFER " + num(t));
    used(m.trfln2[at(t)] < 0 ? -m.trfln2[at(t)] : m.trfln2[at(t)], "TRANSFER " + num(t));
  }
  for (std::int32_t s = 1; s <= m.numst; ++s)
    if (m.stelst[at(s)] == 'r') used(m.stelfn[at(s)], "set " + num(s));
  for (std::int32_t u = 1; u <= m.numss; ++u)
    if (m.sstp[at(u)] == 'n') used(m.ssenfn[at(u)], "subset " + num(u));
}

constexpr std::array<const char*, 1> kReadFiles = {"old"};
// A WRITE writes a new file: a "wuv" file only holds the updated values
// the run writes itself, and has no name for a WRITE to write to.
constexpr std::array<const char*, 1> kWriteFiles = {"new"};

void read_files(std::int32_t unit) {
  file_numbers(unit, "RDFN", mqmgcom1().rdfln, mqmgcom1().numrd, kReadFiles, "the model does not read");
}
void read_letters(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  row_letters(unit, "RDIN", m.rdinit, m.numrd);
  // A read of a set mapping's values reads an integer set mapping.
  for (std::int32_t r = 1; r <= m.numrd; ++r) {
    const std::int32_t c = m.rdcsn[at(r)];
    if (m.rdtp[at(r)] != 'e' || (c >= 1 && c <= m.numcs && m.csmpdm[at(c)] >= 1 && m.cstp[at(c)] == 'i')) continue;
    aux_corrupt(unit, quoted("RDTP") + " entry " + num(r) + " is 'e', but READ " + num(r) + " reads coefficient " +
                          num(c) + ", not a set mapping");
  }
}
void read_args(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  args_in_range(unit, "RDAG", "RDEI", m.rdarg, m.rdseteltisin, m.mmnrd, m.numrd, false);
}
void read_sets(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  args_within(unit, "RDAG", "RDEI", "rd", m.rdarg, m.rdseteltisin, m.mmnrd, false, true, true, [](std::int32_t r, bool& variable) {
    variable = false;
    return mqmgcom1().rdcsn[at(r)];
  });
}

// A TRANSFER copies a Header Array file the model reads into one it
// writes, or into the updated version of the first (minus its number).
void transfer_files(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  for (std::int32_t t = 1; t <= m.numtr; ++t) {
    const std::int32_t f1 = m.trfln1[at(t)], f2 = m.trfln2[at(t)];
    const auto file_is = [&](std::int32_t f, const char* tp) {
      return f >= 1 && f <= m.numfl && m.flfm[at(f)] == 'h' && m.fltyp[at(f)] == tp;
    };
    if (!file_is(f1, "old"))
      aux_corrupt(unit,
                  quoted("TRF1") + " row " + num(t) + " names file " + num(f1) + ", not a Header Array file read");
    if (f2 != -f1 && !file_is(f2, "new")) {
      aux_corrupt(unit, quoted("TRF2") + " row " + num(t) + " names file " + num(f2) +
                            ", not a Header Array file written");
    }
  }
}

// A WRITE to a text file writes it in the order of the file's "FLTO".
void write_files(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  file_numbers(unit, "WRFN", m.wrfln, m.numwr, kWriteFiles, "the model does not write");
  row_letters(unit, "WRVL", m.wrvltp, m.numwr);
  for (std::int32_t w = 1; w <= m.numwr; ++w) {
    const std::int32_t f = m.wrfln[at(w)];
    if (f < 1 || m.flfm[at(f)] != 't') continue;
    const std::string_view order = tf_trim(m.fltoo[at(f)]);
    if (order == "row" || order == "col" || order == "sse" || order == "sso") continue;
    aux_corrupt(unit, quoted("FLTO") + " entry " + num(f) + " is \"" + std::string(order) + "\", but WRITE " + num(w) +
                          " writes file " + num(f) + " as text: not row, col, sse or sso");
  }
}

// A WRITE writes a variable ("v" in "WRVL") exactly when "WRVR" says so;
// a WRITE that a statement group runs as a table has a table type the
// table writer knows.
void write_letters(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  for (std::int32_t w = 1; w <= m.numwr; ++w) {
    const char vl = m.wrvltp[at(w)];
    if ((vl == 'v') != m.wrvar[at(w)]) {
      aux_corrupt(unit, quoted("WRVL") + " entry " + num(w) + " is '" + std::string(1, vl) +
                            "', but header \"WRVR\" has WRITE " + num(w) +
                            (m.wrvar[at(w)] ? " write a variable" : " write no variable"));
    }
  }
  for (std::int32_t g = 1; g <= m.numig; ++g) {
    if (m.igtp[at(g)] != "wr") continue;
    const std::int32_t w = m.igtbn[at(g)];
    const char t = m.wrtabletype[at(w)];
    if (t == 'n') continue;
    if (t != 'S' && t != 'L' && t != 'N') {
      aux_corrupt(unit, quoted("WRTB") + " entry " + num(w) + " is '" + std::string(1, t) +
                            "', not n, S, L or N, for WRITE " + num(w) + " of statement group " + num(g));
    }
    // Its first column gives the table's sets: a coefficient or minus a
    // variable.
    std::int64_t first = 0;
    for (std::int32_t k = 1; k < w; ++k)
      if (m.wrtabletype[at(k)] != 'n') first += m.numcvwritetable[at(k)];
    const std::int32_t lead =
        m.numcvwritetable[at(w)] < 1 ? 0 : m.cvwritetable[static_cast<std::size_t>(first)];
    if (lead == 0 || lead < -m.numvc || lead > m.numcs) {
      aux_corrupt(unit, quoted("WRCV") + ": table WRITE " + num(w) + " of statement group " + num(g) +
                            " has no coefficient or variable in its first column");
    }
  }
}
void write_args(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  args_in_range(unit, "WRAG", "WREI", m.wrarg, m.wrseteltisin, m.mmnwr, m.numwr, true);
}

// What a WRITE writes: a coefficient or variable; a set (minus its number)
// or a set mapping; all sets; or a table of the numbers in "WRCV".
void write_objects(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  for (std::int32_t w = 1; w <= m.numwr; ++w) {
    const auto i = at(w);
    const std::int32_t c = m.wrcsn[i];
    std::int64_t lo = 1, hi = m.wrvar[i] ? m.numvc : m.numcs;
    if (m.wrtp[i] == 'S' || m.wrtabletype[i] != 'n') {
      lo = kLeast;
      hi = m.numcs;
    } else if (m.wrtp[i] == 's') {
      lo = -static_cast<std::int64_t>(m.numst);
      if (c == 0) lo = 1;
    }
    if (c < lo || c > hi)
      aux_corrupt(unit,
                  quoted("WRCN") + " entry " + num(w) + " is " + num(c) + ", not in " + num(lo) + " to " + num(hi));
  }
}

// What a WRITE of one set or set mapping writes: minus the set, or a set
// mapping of one argument when its form letter (header "WRMT") is given.
void write_kinds(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  for (std::int32_t w = 1; w <= m.numwr; ++w) {
    const auto i = at(w);
    const std::int32_t c = m.wrcsn[i];
    const bool mapping = m.wrmaptp[i] != ' ' && m.wrmaptp[i] != '\0';
    const std::string write = "WRITE " + num(w);
    if (mapping && (c < 1 || c > m.numcs || m.csmpdm[at(c)] < 1 || m.csmpcd[at(c)] < 1 || m.csnind[at(c)] != 1)) {
      aux_corrupt(unit, quoted("WRMT") + " entry " + num(w) + " is '" + std::string(1, m.wrmaptp[i]) + "', but " +
                            write + " writes " + num(c) + ", not a set mapping of one argument");
    }
    if (m.wrtp[i] == 's' && !mapping && c >= 0) {
      aux_corrupt(unit, quoted("WRTP") + " entry " + num(w) + " is 's', but " + write + " writes " + num(c) +
                            ", not minus a set");
    }
  }
}

// Each table write lists coefficients, or variables when it writes them.
void write_tables(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  for (std::int32_t w = 1, from = 0; w <= m.numwr; ++w) {
    const auto i = at(w);
    if (m.wrtabletype[i] == 'n') continue;
    const std::int32_t top = m.wrvar[i] ? std::max(m.numvc, m.numcs) : m.numcs;
    const auto list = std::span<const std::int32_t>(m.cvwritetable).subspan(static_cast<std::size_t>(from));
    aux_check_numbers(unit, "WRCV", list, m.numcvwritetable[i], kLeast, top);
    from += m.numcvwritetable[i];
  }
}

void write_sets(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  args_within(unit, "WRAG", "WREI", "wr", m.wrarg, m.wrseteltisin, m.mmnwr, true, false, false, [](std::int32_t r, bool& variable) {
    const Mqmgcom1& mm = mqmgcom1();
    const auto i = at(r);
    variable = mm.wrvar[i];
    const bool object = mm.wrtp[i] != 's' && mm.wrtp[i] != 'S' && mm.wrtabletype[i] == 'n';
    return object ? mm.wrcsn[i] : 0;
  });
}

void display_args(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  args_in_range(unit, "DSAG", "DSEI", m.dsarg, m.dsseteltisin, m.mmnds, m.numds, false);
}
// A coefficient, or minus a variable.
void display_objects(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  for (std::int32_t d = 1; d <= m.numds; ++d) {
    const std::int32_t c = m.dscsn[at(d)];
    if (c == 0 || c < -m.numvc || c > m.numcs) {
      aux_corrupt(unit, quoted("DSCN") + " entry " + num(d) + " is " + num(c) + ", neither a coefficient (1 to " +
                            num(m.numcs) + ") nor minus a variable (1 to " + num(m.numvc) + ")");
    }
  }
}
void display_sets(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  args_within(unit, "DSAG", "DSEI", "ds", m.dsarg, m.dsseteltisin, m.mmnds, false, false, false, [](std::int32_t r, bool& variable) {
    const std::int32_t c = mqmgcom1().dscsn[at(r)];
    variable = c < 0;
    return c < 0 ? -c : c;
  });
}

void mapping_sets(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  in_table(unit, "MFDM", m.mfdomain, m.nummf);
  in_table(unit, "MFCD", m.mfcodomain, m.nummf);
}

void mapping_letters(std::int32_t unit) {
  row_letters(unit, "MFMD", mqmgcom1().mfneededformgordx, mqmgcom1().nummf);
}

void update_coefficients(std::int32_t unit) {
  in_table(unit, "UDLC", mqmgcom1().udlscn, mqmgcom1().numud);
}
void update_lengths(std::int32_t unit) {
  const std::int64_t room = aux_room(unit, "UDCV");
  aux_check_lengths(unit, "UDNC", mqmgcom1().udncvi, mqmgcom1().numud, room, room, "UDCV");
}

void variable_arg_counts(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  aux_check_lengths(unit, "VNIN", m.vcnind, m.numvc, 7, m.nvcstn, "VSTN");
}
void variable_arg_sets(std::int32_t unit) {
  in_table(unit, "VSTN", mqmgcom1().vcstn, mqmgcom1().nvcstn);
}
void variable_list_lengths(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  aux_check_lengths(unit, "NCSV", m.ncsmvc, m.numvc, m.tcsmvc, m.tcsmvc, "CSMV");
}
void variable_coefficients(std::int32_t unit) {
  in_table(unit, "CSMV", mqmgcom1().csmvc, mqmgcom1().tcsmvc);
}
void equation_arg_counts(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  aux_check_lengths(unit, "ENIN", m.eqnind, m.numeq, 7, m.neqstn, "ESTN");
}
void equation_arg_sets(std::int32_t unit) {
  in_table(unit, "ESTN", mqmgcom1().eqstn, mqmgcom1().neqstn);
}

// The library-generation letter: "y" or "n".
void generation_letter(std::int32_t unit) {
  std::vector<std::string> text(1, " ");
  std::string lname(70, ' '), e(70, ' ');
  getcvc(unit, "90CD", text, 1, 1, 1, 1, lname, e);
  row_letters(unit, "90CD", std::span<const char>(text[0].data(), 1), 1);
}

void group_list_lengths(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  aux_check_lengths(unit, "NCSR", m.ncsrig, m.numig, m.tcsrig, m.tcsrig, "CSRI");
}
void formula_map_lengths(std::int32_t unit) {
  aux_check_lengths(unit, "FSLM", mqmgcom1().fmsizelhsmapinfo, mqmgcom1().numfm, kBig, aux_room(unit, "FMLM"), "FMLM");
}
void write_table_lengths(std::int32_t unit) {
  aux_check_numbers(unit, "WRTN", mqmgcom1().numcvwritetable, mqmgcom1().numwr, 0, kBig);
}
void write_variable_letters(std::int32_t unit) { row_letters(unit, "WRVR", mqmgcom1().wrtp, mqmgcom1().numwr); }

enum class Stage {
  read,    // as the header is read: a later read's count or a derived table comes from it
  tables,  // once every table is read
};

struct TableRule {
  const char* header;   // the header whose entries the rule checks
  const char* indexes;  // what its entries index or stand for
  Stage stage;
  void (*check)(std::int32_t unit);
};

// Every rule of the tables, in the order they are applied: those of one
// header after the rules of the headers its entries index.
constexpr TableRule kRules[] = {
    // The library generation the program was made for, as the release
    // checks read it.
    {"90CD", "library generation", Stage::read, generation_letter},
    // Statement groups and their coefficient lists.
    {"NCSR", "lengths of the groups' lists in CSRI", Stage::read, group_list_lengths},
    {"IGTP", "kind of each group", Stage::tables, group_kinds},
    {"IGPS", "VoduRar letter of each group", Stage::tables, group_parts},
    {"IGTN", "entry of the table of the group's kind, one group each", Stage::tables, group_tables},
    {"NCSR", "the groups' lists fill CSRI", Stage::tables, group_list_total},
    {"CSRI", "coefficients (or codes below 1)", Stage::tables, group_list_numbers},
    // Formulas.
    {"FSLM", "lengths of the formulas' records in FMLM", Stage::read, formula_map_lengths},
    {"FMHR", "RAS letter of each formula", Stage::tables, formula_letters},
    {"FMLC", "coefficient on each formula's left-hand side", Stage::tables, formula_coefficients},
    // Loops.
    {"LPBE", "loop begins and ends, paired with the Statement file's loops", Stage::read, loop_marks},
    {"LPIG", "groups, index names, sets and groups of the loop marks", Stage::tables, loop_numbers},
    // Coefficients.
    {"CNIN", "numbers of arguments, the lengths of their lists in CSTN", Stage::read, coefficient_arg_counts},
    {"CSOW", "ownership letter of each coefficient", Stage::read, coefficient_marks},
    {"CSTN", "argument sets", Stage::tables, coefficient_arg_sets},
    {"CSCL", "string lengths", Stage::tables, coefficient_lengths},
    {"CSMD", "domain set of each mapping", Stage::tables, mapping_domains},
    {"CSMC", "codomain set of each mapping", Stage::tables, mapping_codomains},
    {"CSRP", "first range-test letter in CSRT", Stage::tables, range_positions},
    {"CSRT", "range tests", Stage::tables, range_tests},
    {"CSPI", "VoduRar letter of each coefficient", Stage::tables, coefficient_parts},
    {"CSMT", "kind of each mapping, onto a set", Stage::tables, mapping_kinds},
    // Sets.
    {"ELST", "element status, type, size status and VoduRar letter of each set", Stage::tables, set_letters},
    {"SZUB", "sizes, element places, files, size coefficients and derived-set codes", Stage::tables, set_numbers},
    {"ELAD", "places of the element names in STEL, set after set", Stage::tables, set_names},
    {"STEF", "data file of each set whose names are read", Stage::tables, set_files},
    {"STSI", "sets a derived set is made of", Stage::tables, derived_sets},
    {"CSMD", "projections from the product of two sets onto one of them", Stage::tables, projections},
    // Subsets.
    {"SSTP", "kind and VoduRar letter of each subset", Stage::tables, subset_letters},
    {"SSLS", "small and big set and file of each subset", Stage::tables, subset_numbers},
    {"SSEF", "file of each subset by numbers: a Header Array file the model reads", Stage::tables, subset_files},
    {"STTP", "the two sets of each subset relation of one type", Stage::tables, subset_kinds},
    {"IGTN", "SUBSET statements after the SET statements of their sets", Stage::tables, subset_order},
    {"IGPS", "VoduRar letters of SET and SUBSET statements and of the coefficients the others list", Stage::tables,
     vodurar_parts},
    {"STIS", "coefficients a set's build takes values from, listed by its SET statement", Stage::tables,
     set_coefficients},
    {"SZUB", "a subset of fixed size no larger than its superset of fixed size", Stage::tables, subset_sizes},
    // Logical files.
    {"FLTP", "kind and form of each file", Stage::tables, file_kinds},
    // READ, TRANSFER, WRITE and DISPLAY statements.
    {"RDFN", "file each READ reads: one the model reads, or the terminal", Stage::tables, read_files},
    {"RDIN", "yes/no letter of each READ", Stage::tables, read_letters},
    {"RDAG", "sets and elements of each READ's arguments", Stage::tables, read_args},
    {"TRF1", "files each TRANSFER copies from and to", Stage::tables, transfer_files},
    {"WRTN", "lengths of the table writes' lists in WRCV", Stage::read, write_table_lengths},
    {"WRVR", "variable letter of each WRITE", Stage::read, write_variable_letters},
    {"WRFN", "file each WRITE writes: one the model writes, or the terminal", Stage::tables, write_files},
    {"WRVL", "variables written where WRVR says so; table types of the WRITEs run", Stage::tables, write_letters},
    {"WRAG", "sets, elements and loops of each WRITE's arguments", Stage::tables, write_args},
    {"WRCN", "coefficient, variable or set each WRITE writes", Stage::tables, write_objects},
    {"WRTP", "what each WRITE of one set or set mapping writes", Stage::tables, write_kinds},
    {"WRCV", "coefficients or variables of the table writes", Stage::tables, write_tables},
    {"DSAG", "sets and elements of each DISPLAY's arguments", Stage::tables, display_args},
    {"DSCN", "coefficient or variable each DISPLAY shows", Stage::tables, display_objects},
    {"FLSM", "files the statements read and write are in use", Stage::tables, used_files},
    // Set mappings and updates (headers the main program reads).
    {"MFDM", "domain and codomain of each set mapping", Stage::tables, mapping_sets},
    {"MFMD", "kind of program that needs each mapping", Stage::read, mapping_letters},
    {"UDNC", "lengths of the updates' lists in UDCV", Stage::read, update_lengths},
    {"UDLC", "coefficient each update updates", Stage::tables, update_coefficients},
    // Variables and equations.
    {"VNIN", "numbers of arguments, the lengths of their lists in VSTN", Stage::read, variable_arg_counts},
    {"VSTN", "argument sets", Stage::tables, variable_arg_sets},
    {"NCSV", "lengths of the variables' lists in CSMV", Stage::read, variable_list_lengths},
    {"CSMV", "coefficients (or codes below 1)", Stage::tables, variable_coefficients},
    {"ENIN", "numbers of arguments, the lengths of their lists in ESTN", Stage::read, equation_arg_counts},
    {"ESTN", "argument sets", Stage::tables, equation_arg_sets},
    // What the statements list and use, once every number is in range.
    {"CSRI", "what each group lists first: the coefficient it reads, computes, writes or shows", Stage::tables,
     group_list_heads},
    {"FMLM", "each formula's left-hand-side record, its sets reaching the coefficient's", Stage::tables,
     formula_lhs_maps},
    {"RDAG", "sets of each READ's arguments within the coefficient's", Stage::tables, read_sets},
    {"WRAG", "sets of each WRITE's arguments within the coefficient's", Stage::tables, write_sets},
    {"DSAG", "sets of each DISPLAY's arguments within the coefficient's", Stage::tables, display_sets},
};

}  // namespace

void check_aux_tables(std::int32_t axtun) {
  for (const TableRule& r : kRules)
    if (r.stage == Stage::tables) r.check(axtun);
}

// A reader naming a header that has no row or no rule of this stage would
// check nothing: that is the program's own fault.
void check_as_read(std::int32_t axtun, std::string_view header) {
  row(header);
  bool any = false;
  for (const TableRule& r : kRules) {
    if (r.stage != Stage::read || header != r.header) continue;
    r.check(axtun);
    any = true;
  }
  if (!any) {
    std::string e(70, ' ');
    tf_set_message(e, "E-No rule for header " + std::string(header) + " as it is read");
    error_stop("CHECK_AS_READ", e, prog_err_id);
  }
}

std::vector<AuxRuleHeader> aux_rule_headers() {
  std::vector<AuxRuleHeader> out;
  for (const TableRule& r : kRules) out.push_back({r.header, r.stage == Stage::read});
  return out;
}

}  // namespace hv
