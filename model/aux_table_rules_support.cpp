// The pieces the checks of the Auxiliary Table file's headers share.
#include "model/aux_table_rules_support.h"

#include <algorithm>
#include <cstdlib>

#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/aux_file_checks.h"
#include "model/engine_counts.h"
#include "model/subset_relation.h"

namespace hv::aux_rules {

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

// The values of a header's row, one string each.
std::vector<std::string_view> row_values(std::string_view header) { return aux_row_values(row(header)); }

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

// Values for a message: "a, b or c".
std::string among(const std::vector<std::string_view>& values) {
  std::string out;
  for (std::size_t k = 0; k < values.size(); ++k)
    out += (k == 0 ? "" : k + 1 == values.size() ? " or " : ", ") + std::string(values[k]);
  return out;
}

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

}  // namespace hv::aux_rules
