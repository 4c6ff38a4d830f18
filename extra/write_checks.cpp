// The checks of the WRITE and DISPLAY parser: what may be named, the
// values an extra statement may show, the members of a WRITE (TABLE), the
// size, the file and the qualifiers.
#include <span>
#include <vector>

#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "extra/element_args.h"
#include "extra/transfer_statement.h"
#include "extra/write_parser.h"
#include "model/full_arg_sets.h"
#include "model/mqunits.h"
#include "model/semantic_error.h"
#include "model/subset_relation.h"

namespace hv {

namespace {

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

std::string trimmed(const std::string& s) { return std::string(tf_trim(s)); }

}  // namespace

void WriteParser::check_coefficient_or_variable(bool found, char which_, std::int32_t pos, char vodurarch) {
  if (!found) {
    r.semantic(" Unknown coefficient.");
    return;
  }
  if (which_ == 'v') {
    if (mark != 'y') {
      r.semantic(" Can only write/display a Variable in a post-sim statement.");
      return;
    }
    csno = pos;
    isvar = true;
    if (write && members.empty()) o.xwrvar = true;
    return;
  }
  if (vodurarch == 'y' && mqsdec().currentvodurar == 'n') {
    r.semantic(" This coefficient \"" + trimmed(m.csnam[at(pos)]) +
               "\" is a Vodurar one, so is  only allowed in Vodurar statements.");
    return;
  }
  csno = pos;
  if (write && wrmapc == 'c') {
    if (m.csmpdm[at(pos)] <= 0 || m.csmpcd[at(pos)] <= 0) {
      r.semantic(" Only set mappings can be read/written BY_ELEMENTS.");
    } else if (m.stelst[at(m.csmpcd[at(pos)])] == 'u') {
      r.semantic(" Elements of codomain set \"" + trimmed(m.stnam[at(m.csmpcd[at(pos)])]) +
                 "\" are not known.\\\\n  Hence cannot read/write values of mapping BY_ELEMENTS.");
    }
  }
}

void WriteParser::check_set(std::int32_t setno) {
  if (m.stelst[at(setno)] == 'u') r.semantic(" The elements of this set have not been specified.");
  if (m.stvodurar[at(setno)] == 'y' && mqsdec().currentvodurar == 'n') {
    r.semantic(" This set \"" + trimmed(m.stnam[at(setno)]) +
               "\" is a Vodurar one, so is  only allowed in Vodurar statements.");
    return;
  }
  csno = -setno;
}

void WriteParser::check_values() {
  if (csno <= 0 || isvar || o.wrtype != 'c') return;
  const std::string name = trimmed(m.csnam[at(csno)]);
  const char as = m.csas[at(csno)];
  if (as == 'n') {
    r.semantic(" Coefficient '" + name + "' cannot be written or displayed in an \"extra\"\\\\n  statement since no "
               "values have been assigned to it.");
    return;
  }
  if (as == 's') {
    hv_to_out('b', infun(), "\\\\n %%WARNING.Only some values have been assigned to coefficient\\\\n '", name,
              "' which is being written or displayed in an \"extra\" statement.\\\\n");
    hvwrn("in", 1);
    tf_set_message(r.errmes(), "W-Only some values assigned to coefficient in \"extra\" write/display");
  }
  if (m.csow[at(csno)])
    r.semantic(" Coefficient '" + name + "' cannot be written or displayed in an \"extra\"\\\\n  statement since it "
               "is not in memory.");
}

void WriteParser::first_table_member() {
  first_sets.fill(0);
  for (auto& e : first_elements) tf_assign(e, "");
  first_nind = 0;
  if (csno <= 0) return;
  std::array<std::int32_t, 15> full{};
  getfullargsetno(isvar ? "vc" : "cs", csno, first_nind, full, r.errmes());
  first_sets = full;
  for (auto& e : first_elements) e = std::string(64, ' ');
}

void WriteParser::later_table_member() {
  const std::int32_t first = members.front();
  if (csno <= 0 || first == 0) return;
  std::string& errmes = r.errmes();
  std::int32_t nind = 0;
  std::array<std::int32_t, 15> full{};
  getfullargsetno(isvar ? "vc" : "cs", csno, nind, full, errmes);
  if (nind != first_nind) {
    r.semantic(" This Coeff/Var has " + std::to_string(nind) +
               " arguments but the first Coeff/Var\\\\n  in this Write(TABLE) statement has a different number " +
               std::to_string(first_nind) + ".\\\\n These two numbers are meant to be the same.");
    return;
  }
  const std::int32_t sttok = r.sttok();
  for (std::int32_t k = 1; k <= std::min(nind, 15); ++k) {
    if (!tf_trim(first_elements[at(k)]).empty()) {
      std::int32_t el = 0, elsno = 0;
      mqscen(first_elements[at(k)], full[at(k)], el, elsno, mqsdec().currentvodurar, sttok, r);
      continue;
    }
    const std::int32_t a = first_sets[at(k)];
    if (a <= 0 || full[at(k)] <= 0) continue;
    bool answer = false;
    std::int32_t level = 0;
    std::vector<std::int32_t> chain(200);
    mqsmis(a, full[at(k)], mqsdec().currentvodurar == 'n', m.numss, m.ssltsn, m.ssbgsn, answer, level, 200,
           "MSSDEC declared locally in MQSRWD", 0, chain, errmes);
    if (!answer)
      r.semantic(" Argument number " + std::to_string(k) + " of the first Coeff/Var \"" + trimmed(m.stnam[at(a)]) +
                 "\" is not a\\\\n  subset of the corresponding argument \"" + trimmed(m.stnam[at(full[at(k)])]) +
                 "\" of this Coeff/Var.");
  }
}

void WriteParser::check_size() {
  if (!mqsdec().hvok || csno <= 0) return;
  const std::int32_t n = isvar ? m.vcnind[at(csno)] : m.csnind[at(csno)];
  if (n > 7)
    r.semantic(std::string(" Cannot ") + (write ? " write" : " display") + " " +
               (isvar ? "Variables" : "Coefficients") + " with more than 7 arguments.");
}

void WriteParser::check_file() {
  const bool semok = mqpflags().semok;
  const bool ha = fileno > 0 && m.flfm[at(fileno)] == 'h';
  if (ha && semok) {
    for (std::int32_t k = 1; k <= m.numwr; ++k) {
      if (m.wrfln[at(k)] != fileno) continue;
      if (o.wrtype == 'S') {
        r.semantic(" Cannot WRITE(ALLSETS) to this file since is\\\\n  an earlier write to this same file.");
      } else if (m.wrhd[at(k)] == "xXaS") {
        r.semantic(" Cannot write again to this file since is an.\\\\n  an earlier WRITE(ALLSETS) to this file.");
      }
    }
  }
  if (table && semok) {
    if (fileno < 0) {
      r.semantic(" Write(TABLE) to terminal is not allowed.");
    } else if (fileno > 0) {
      const std::string_view too = std::string_view(m.fltoo[at(fileno)]).substr(0, 3);
      if (m.flfm[at(fileno)] != 't' || std::string_view(m.fltyp[at(fileno)]).substr(0, 3) != "new" ||
          (too != "sso" && too != "sse"))
        r.semantic(" Write(TABLE) only allowed to a NEW, TEXT file with SPREADSHEET or SSE order.");
    }
  }
  if (fileno > 0 && m.flfm[at(fileno)] == 'g') {
    if (nquant > 0) r.semantic(" No ALL quantifiers are allowed in WRITEs to a GAMS file.");
    if (mqsdec().dfvodurar == 'y') r.semantic(" Writes to a GAMS file are not allowed in the Vodurar of a KDL file.");
    if (csno > 0 && !isvar && o.wrtype == 'c') {
      for (std::int32_t k = 1; k <= m.csnind[at(csno)]; ++k) {
        const std::int32_t s = m.csstn[at(m.csstnp[at(csno)] + k - 1)];
        if (m.stelst[at(s)] == 'u')
          r.semantic(" Elements have not been specified for the set '" + trimmed(m.stnam[at(s)]) +
                     "' over\\\\n  which one of the arguments of the coefficient '" + trimmed(m.csnam[at(csno)]) +
                     "' range.");
      }
    }
  }
  if (ha && semok && !tf_trim(o.xwrhd).empty()) {
    bool notok = false;
    mqswtr(fileno, o.xwrhd, 'w', r.sttok(), r.cm(), r.cmdnum(), r.extras(), notok, r.errmes());
    for (std::int32_t k = 1; k <= m.numwr; ++k) {
      if (m.wrfln[at(k)] != fileno || !eq_ic(tf_fit(m.wrhd[at(k)], 4), tf_fit(o.xwrhd, 4))) continue;
      r.semantic(" Header '" + std::string(tf_fit(o.xwrhd, 4)) + "' has already been used on the WRITE file with\\\\n  "
                 "logical name '" + trimmed(m.fllnam[at(fileno)]) + "'.");
      break;
    }
  }
}

void WriteParser::check_layout() {
  if (layout != ' ')
    r.semantic("\"ShortSetElt\", \"LongSetElt\" and \"NoFirstCol\" only allowed\\\\n  if qualifier \"TABLE\" also "
               "specified.");
}

}  // namespace hv
