// The checks of the logical files' headers of the Auxiliary Table file
// ("FLxx") and of the READ, TRANSFER, WRITE and DISPLAY statements' ("RDxx",
// "TRF1", "WRxx", "DSxx"), the set mappings' ("MFDM", "MFCD", "MFMD") and the
// updates' ("UDLC", "UDNC"): the kinds and forms of the files, the files
// each statement reads or writes and that they are in use, the sets and
// elements of the statements' arguments within their coefficients', what
// each WRITE and DISPLAY writes or shows, and the table writes' lists.
#include "model/aux_table_rules_checks.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "core/textfield.h"
#include "model/aux_file_checks.h"
#include "model/aux_table_rules_support.h"
#include "model/mqmgcom1.h"

namespace hv::aux_rules {

namespace {

constexpr std::array<const char*, 1> kReadFiles = {"old"};

// A WRITE writes a new file: a "wuv" file only holds the updated values
// the run writes itself, and has no name for a WRITE to write to.
constexpr std::array<const char*, 1> kWriteFiles = {"new"};

}  // namespace

void file_kinds(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  const std::vector<std::string_view> kinds = row_values("FLTP");
  for (std::int32_t f = 1; f <= m.numfl; ++f) {
    const std::string& tp = m.fltyp[at(f)];
    if (std::find(kinds.begin(), kinds.end(), tp) == kinds.end())
      aux_corrupt(unit, quoted("FLTP") + " entry " + num(f) + " is \"" + tp + "\", not " + among(kinds));
  }
}
void file_forms(std::int32_t unit) { row_letters(unit, "FLFM", mqmgcom1().flfm, mqmgcom1().numfl); }
void file_actual_names(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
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

void read_files(std::int32_t unit) {
  file_numbers(unit, "RDFN", mqmgcom1().rdfln, mqmgcom1().numrd, kReadFiles, "the model does not read");
}

void read_init_letters(std::int32_t unit) { row_letters(unit, "RDIN", mqmgcom1().rdinit, mqmgcom1().numrd); }

// A read of a set mapping's values reads an integer set mapping.
void read_mapping_kinds(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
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

void write_file_numbers(std::int32_t unit) {
  file_numbers(unit, "WRFN", mqmgcom1().wrfln, mqmgcom1().numwr, kWriteFiles, "the model does not write");
}
void write_object_letters(std::int32_t unit) { row_letters(unit, "WRVL", mqmgcom1().wrvltp, mqmgcom1().numwr); }

// A WRITE to a text file writes it in one of the orders of header "FLTO".
void text_orders(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  const std::vector<std::string_view> orders = row_values("FLTO");
  for (std::int32_t w = 1; w <= m.numwr; ++w) {
    const std::int32_t f = m.wrfln[at(w)];
    if (f < 1 || m.flfm[at(f)] != 't') continue;
    const std::string_view order = tf_trim(m.fltoo[at(f)]);
    if (std::find(orders.begin(), orders.end(), order) != orders.end()) continue;
    aux_corrupt(unit, quoted("FLTO") + " entry " + num(f) + " is \"" + std::string(order) + "\", but WRITE " + num(w) +
                          " writes file " + num(f) + " as text: not " + among(orders));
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

void write_table_lengths(std::int32_t unit) {
  aux_check_numbers(unit, "WRTN", mqmgcom1().numcvwritetable, mqmgcom1().numwr, 0, kBig);
}

void write_variable_letters(std::int32_t unit) { row_letters(unit, "WRVR", mqmgcom1().wrtp, mqmgcom1().numwr); }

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

void mapping_domain_sets(std::int32_t unit) { in_table(unit, "MFDM", mqmgcom1().mfdomain, mqmgcom1().nummf); }
void mapping_codomain_sets(std::int32_t unit) { in_table(unit, "MFCD", mqmgcom1().mfcodomain, mqmgcom1().nummf); }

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

}  // namespace hv::aux_rules
