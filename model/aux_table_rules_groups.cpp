// The checks of the statement groups' headers of the Auxiliary Table file
// ("IGTP", "IGPS", "IGTN", "NCSR", "CSRI"), of the loop marks ("LPxx")
// and of the library-generation letter ("90CD"): each group is of a known
// kind and names one entry of its kind's table, its list in "CSRI" holds
// coefficients and starts with what its statement reads, computes, writes
// or shows; the VoduRar part's groups build its sets and only they list
// its coefficients; loop marks index groups, index names and sets, and
// nest as the Statement file's loops do.
#include "model/aux_table_rules_checks.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/textfield.h"
#include "har/data_get.h"
#include "model/aux_file_checks.h"
#include "model/aux_table_rules_support.h"
#include "model/axs_splitting.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"

namespace hv::aux_rules {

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

namespace {

// One column of the loop marks, as read.
std::vector<std::int32_t> loop_column(std::int32_t Tploopig::*field) {
  const Mqmgcom1& m = mqmgcom1();
  const auto n = static_cast<std::size_t>(std::max(m.numloopig, 0));
  std::vector<std::int32_t> v(n);
  for (std::size_t k = 0; k < n; ++k) v[k] = m.loopigarray[k].*field;
  return v;
}

}  // namespace

void loop_groups(std::int32_t unit) { in_table(unit, "LPIG", loop_column(&Tploopig::igno), mqmgcom1().numloopig); }
void loop_indexes(std::int32_t unit) {
  in_table(unit, "LPIN", loop_column(&Tploopig::indexnumber), mqmgcom1().numloopig);
}
void loop_sets(std::int32_t unit) { in_table(unit, "LPSN", loop_column(&Tploopig::setnumber), mqmgcom1().numloopig); }
void loop_matches(std::int32_t unit) {
  in_table(unit, "LPMI", loop_column(&Tploopig::matchingigno), mqmgcom1().numloopig);
}

// Begin and end marks nest, and there are as many begins as the Statement
// file has split loop files.
void loop_marks(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  // The row's two letters: a begin, then an end.
  const std::vector<std::string_view> marks = row_values("LPBE");
  const char begin = marks.at(0).front(), end = marks.at(1).front();
  std::int32_t depth = 0, begins = 0;
  for (std::int32_t k = 1; k <= m.numloopig; ++k) {
    const char c = m.loopigarray[at(k)].beginendtype;
    if (c == begin) {
      ++depth;
      ++begins;
    } else if (c == end) {
      if (--depth < 0) aux_corrupt(unit, quoted("LPBE") + " entry " + num(k) + " ends no loop");
    } else {
      aux_corrupt(unit, quoted("LPBE") + " entry " + num(k) + " is neither \"" + std::string(1, begin) + "\" nor \"" +
                            std::string(1, end) + "\"");
    }
  }
  const std::int32_t files = list_int_size(axs_splitting().unit_list) - 1;
  if (begins != files)
    aux_corrupt(unit, quoted("LPBE") + " begins " + num(begins) + " loops, the Statement file " + num(files));
}

}  // namespace hv::aux_rules
