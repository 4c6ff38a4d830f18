// The checks of the sets' and subsets' headers of the Auxiliary Table
// file ("ELST", "STxx", "SZUB", "ELAD", "SSxx"): their letters and the
// numbers they index, the element places in "STEL", the files set names
// and subset numbers are read from, the derived sets' codes and the sets
// they are made of, the kinds of subsets, their sizes and order, and the
// coefficients a set's build takes values from.
#include "model/aux_table_rules_checks.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/textfield.h"
#include "model/aux_file_checks.h"
#include "model/aux_header_table.h"
#include "model/aux_table_rules_support.h"
#include "model/mqmgcom1.h"
#include "model/subset_relation.h"

namespace hv::aux_rules {

namespace {

// A set whose names stand in "STEL" on the file: listed there ("f") or
// known ("k").
bool listed(char elst) { return elst == 'f' || elst == 'k'; }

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

}  // namespace

void set_status_letters(std::int32_t unit) { row_letters(unit, "ELST", mqmgcom1().stelst, mqmgcom1().numst); }
void set_type_letters(std::int32_t unit) { row_letters(unit, "STTP", mqmgcom1().sttp, mqmgcom1().numst); }
void set_size_letters(std::int32_t unit) { row_letters(unit, "STZS", mqmgcom1().stszst, mqmgcom1().numst); }
void set_vodurar_letters(std::int32_t unit) { row_letters(unit, "STPS", mqmgcom1().stvodurar, mqmgcom1().numst); }

void set_size_bounds(std::int32_t unit) { aux_check_numbers(unit, "SZUB", mqmgcom1().stszub, mqmgcom1().numst, 0, kBig); }
void set_element_places(std::int32_t unit) {
  aux_check_numbers(unit, "ELAD", mqmgcom1().stadd, mqmgcom1().numst, 0, kBig);
}
void set_file_numbers(std::int32_t unit) { in_table(unit, "STEF", mqmgcom1().stelfn, mqmgcom1().numst); }
void set_size_coefficients(std::int32_t unit) { in_table(unit, "STZC", mqmgcom1().stszcn, mqmgcom1().numst); }
// A coefficient number, or the code of a derived set.
void set_first_coefficients(std::int32_t unit) { in_table(unit, "STIS", mqmgcom1().stiscn, mqmgcom1().numst); }
void set_last_coefficients(std::int32_t unit) { in_table(unit, "STIE", mqmgcom1().stiecn, mqmgcom1().numst); }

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
      const auto kinds = aux_derived_sets();
      const bool known =
          std::any_of(kinds.begin(), kinds.end(), [&](const AuxDerivedSet& k) { return k.code == c; });
      if (c != m.stiecn[i] || !known) {
        aux_corrupt(unit, set + ": headers \"STIS\" and \"STIE\" hold " + num(c) + " and " + num(m.stiecn[i]) +
                              ", not the kind of a derived set");
      }
    }
    if (m.stiscn[i] != m.stiecn[i]) continue;
    const std::int32_t code = m.stiscn[i];
    const bool first =
        code == derived_set::complement || code == derived_set::equal || code == derived_set::product || code == derived_set::condition || code == derived_set::ranked;
    const bool second = code == derived_set::complement || code == derived_set::product;
    if (first && (m.stisin[i] < 1 || m.stisin[i] > n))
      aux_corrupt(unit, set + ": header \"STSI\" names set " + num(m.stisin[i]));
    if (second && (m.stiein[i] < 1 || m.stiein[i] > n))
      aux_corrupt(unit, set + ": header \"STEI\" names set " + num(m.stiein[i]));
    // A product's names are made from the names of both its sets.
    if (code == derived_set::product) {
      for (const std::int32_t part : {m.stisin[i], m.stiein[i]}) {
        if (m.stelst[at(part)] == 'u')
          aux_corrupt(unit, set + ": a product of set " + num(part) + ", which has no element names");
      }
    }
    // A condition set's elements are marked in the map of the subset that
    // makes it a subset of the set it selects from.
    if (code == derived_set::condition) {
      const std::int32_t u = m.stiein[i];
      if (u < 1 || u > m.numss || m.ssltsn[at(u)] != s || m.ssbgsn[at(u)] != m.stisin[i]) {
        aux_corrupt(unit, set + ": header \"STEI\" names subset " + num(u) + ", not the subset of set " + num(s) +
                              " in set " + num(m.stisin[i]));
      }
    }
    // A ranked set ranks by a coefficient or (minus) a variable, up or down.
    if (code == derived_set::ranked) {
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
    if (code == derived_set::complement && (m.stelst[i] != 'u' || m.sttp[i] != 'n'))
      aux_corrupt(unit, set + ": a complement set, which is a plain set without element names");
    if (code < 0 && code != derived_set::equal && m.sttp[i] != 'n')
      aux_corrupt(unit, set + ": a set of kind " + num(code) + ", which is not intertemporal");
    // Its names: those of its kind, or none.
    std::string kind_letters = "u";
    for (const AuxDerivedSet& k : aux_derived_sets())
      if (k.code == code && k.names != 'u') kind_letters = std::string(1, k.names) + "u";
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

void subset_vodurar_letters(std::int32_t unit) { row_letters(unit, "SSPS", mqmgcom1().ssvodurar, mqmgcom1().numss); }
void subset_kind_letters(std::int32_t unit) { row_letters(unit, "SSTP", mqmgcom1().sstp, mqmgcom1().numss); }

void subset_small_sets(std::int32_t unit) { in_table(unit, "SSLS", mqmgcom1().ssltsn, mqmgcom1().numss); }
void subset_big_sets(std::int32_t unit) { in_table(unit, "SSBS", mqmgcom1().ssbgsn, mqmgcom1().numss); }
void subset_file_numbers(std::int32_t unit) { in_table(unit, "SSEF", mqmgcom1().ssenfn, mqmgcom1().numss); }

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
    if (m.sstp[at(u)] == 'C' && m.stiscn[at(m.ssltsn[at(u)])] != derived_set::complement)
      aux_corrupt(unit, subset + ": set " + num(m.ssltsn[at(u)]) + " is not a complement set");
    if (m.sstp[at(u)] == 's') chained_subset(unit, u, subset);
    // Its statement does nothing ("f"): the map is filled by the build of
    // the condition set whose subset it is.
    if (m.sstp[at(u)] == 'f') {
      bool filled = false;
      for (std::int32_t s = 1; s <= m.numst && !filled; ++s)
        filled = m.stiscn[at(s)] == derived_set::condition && m.stiecn[at(s)] == derived_set::condition && m.stiein[at(s)] == u;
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

}  // namespace hv::aux_rules
