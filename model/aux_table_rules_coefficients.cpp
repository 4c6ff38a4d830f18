// The checks of the formulas', coefficients', variables' and equations'
// headers of the Auxiliary Table file ("FMxx", "FSLM", "CNIN", "CSxx",
// "VNIN", "VSTN", "NCSV", "CSMV", "ENIN", "ESTN"): their letters, the sets
// and coefficients they index, their argument counts and list lengths, the
// range tests, the mappings' domains and codomains, projections, and each
// formula's left-hand-side record.
#include "model/aux_table_rules_checks.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/numtext.h"
#include "core/textfield.h"
#include "model/aux_file_checks.h"
#include "model/aux_table_rules_support.h"
#include "model/lhs_map_collisions.h"
#include "model/mqmgcom1.h"

namespace hv::aux_rules {

void formula_map_lengths(std::int32_t unit) {
  aux_check_lengths(unit, "FSLM", mqmgcom1().fmsizelhsmapinfo, mqmgcom1().numfm, kBig, aux_room(unit, "FMLM"), "FMLM");
}

void formula_ras_letters(std::int32_t unit) { row_letters(unit, "FMHR", mqmgcom1().fmhasras, mqmgcom1().numfm); }
void formula_init_letters(std::int32_t unit) { row_letters(unit, "FMIN", mqmgcom1().fminit, mqmgcom1().numfm); }
void formula_kind_letters(std::int32_t unit) { row_letters(unit, "FMTP", mqmgcom1().fmtp, mqmgcom1().numfm); }
void formula_random_letters(std::int32_t unit) {
  row_letters(unit, "FMRA", mqmgcom1().fmhasrandom, mqmgcom1().numfm);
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

void coefficient_arg_counts(std::int32_t unit) {
  const Mqmgcom1& m = mqmgcom1();
  aux_check_lengths(unit, "CNIN", m.csnind, m.numcs, 7, m.ncsstn, "CSTN");
}

void coefficient_marks(std::int32_t unit) { row_letters(unit, "CSOW", mqmgcom1().cstp, mqmgcom1().numcs); }

void coefficient_arg_sets(std::int32_t unit) {
  in_table(unit, "CSTN", mqmgcom1().csstn, mqmgcom1().ncsstn);
}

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

void coefficient_vodurar_letters(std::int32_t unit) {
  row_letters(unit, "CSPI", mqmgcom1().csvodurar, mqmgcom1().numcs);
}
void coefficient_types(std::int32_t unit) { row_letters(unit, "CSTP", mqmgcom1().cstp, mqmgcom1().numcs); }
void coefficient_assigned(std::int32_t unit) { row_letters(unit, "CSAS", mqmgcom1().csas, mqmgcom1().numcs); }
void coefficient_update_letters(std::int32_t unit) { row_letters(unit, "CSIU", mqmgcom1().csiufm, mqmgcom1().numcs); }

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

}  // namespace hv::aux_rules
