// The Auxiliary Table file readers.
#include "model/aux_table_read.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <numeric>
#include <span>
#include <vector>

#include "core/callstack.h"
#include "core/numtext.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "model/aux_file_checks.h"
#include "model/axs_splitting.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "model/setexp_stacks.h"
#include "model/table_alloc.h"
#include "sys/switches.h"

namespace hv {

namespace {

// Codes of derived sets in "STIS" and "STIE".
constexpr std::int32_t kKnownUnknownComplement = -100, kEqual = -130, kProduct = -140, kExpression = -150,
                       kCondition = -200, kRanked = -210;

struct Reader {
  std::int32_t unit;
  std::string& errmes;
  std::string lname;

  // A header that holds fewer values than its count asks for would leave
  // the rest of the table as it was.
  void enough(std::string_view hd, std::int64_t n) const {
    const std::int64_t held = aux_header_entries(unit, hd);
    if (n > 0 && held >= 0 && held < n) {
      aux_corrupt(unit, "header \"" + std::string(hd) + "\" holds " + std::to_string(held) + " values, not the " +
                            std::to_string(n) + " asked for");
    }
  }
  void ints(std::string_view hd, std::vector<std::int32_t>& v, std::int32_t n) {
    enough(hd, n);
    getimc(unit, hd, v, static_cast<std::int32_t>(v.size()), 1, n, 1, lname, errmes);
  }
  void ints7(std::string_view hd, std::vector<std::int32_t>& v, std::int32_t cap, std::int32_t n) {
    enough(hd, static_cast<std::int64_t>(n) * 7);
    getimc(unit, hd, v, cap, 7, n, 7, lname, errmes);
  }
  void texts(std::string_view hd, std::vector<std::string>& v, std::int32_t n, std::int32_t width) {
    enough(hd, n);
    pad_columns(static_cast<std::size_t>(width), v);
    getcvc(unit, hd, v, static_cast<std::int32_t>(v.size()), 1, n, width, lname, errmes);
  }
  // One-character strings into a letter column.
  void letters(std::string_view hd, std::vector<char>& v, std::int32_t n) {
    enough(hd, n);
    std::vector<std::string> s(static_cast<std::size_t>(std::max(n, 1)), std::string(1, ' '));
    getcvc(unit, hd, s, static_cast<std::int32_t>(s.size()), 1, n, 1, lname, errmes);
    for (std::int32_t k = 0; k < n; ++k) v[static_cast<std::size_t>(k)] = s[static_cast<std::size_t>(k)][0];
  }
  std::int32_t one_int(std::string_view hd) {
    std::vector<std::int32_t> v(1, 0);
    ints(hd, v, 1);
    return v[0];
  }
};

void internal_stop(std::string_view routine, const std::string& errmes, std::string_view text) {
  std::string msg = errmes;
  tf_set_message(msg, text);
  error_stop(routine, msg, prog_err_id);
}

std::int32_t sum_first(const std::vector<std::int32_t>& v, std::int32_t n) {
  return std::accumulate(v.begin(), v.begin() + std::clamp<std::ptrdiff_t>(n, 0, std::ssize(v)), 0);
}

// Starts of each object's argument sets in its family's list.
void argument_starts(std::vector<std::int32_t>& stnp, const std::vector<std::int32_t>& nind, std::int32_t n) {
  if (n < 1) return;
  stnp[0] = 1;
  for (std::int32_t k = 1; k < n; ++k)
    stnp[static_cast<std::size_t>(k)] = stnp[static_cast<std::size_t>(k - 1)] + nind[static_cast<std::size_t>(k - 1)];
}

// Letters "y"/"n" into flags; any other letter stops the run.
bool yes_no(std::vector<char>& scratch, std::int32_t n, std::vector<bool>& out, std::string_view bad,
            const std::string& errmes, bool with_letter) {
  for (std::int32_t k = 0; k < n; ++k) {
    const char c = scratch[static_cast<std::size_t>(k)];
    if (c == 'y' || c == 'n') {
      out[static_cast<std::size_t>(k)] = c == 'y';
    } else {
      internal_stop("MGRXT1", errmes, with_letter ? std::string(bad) + c : std::string(bad));
      return false;
    }
  }
  return true;
}

// Begin and end marks nest, and there are as many begins as the Statement
// file has split loop files.
void loop_marks_pair(std::int32_t unit, const std::vector<char>& lpbe, std::int32_t n) {
  std::int32_t depth = 0, begins = 0;
  for (std::int32_t k = 0; k < n; ++k) {
    const char c = lpbe[static_cast<std::size_t>(k)];
    if (c == 'b') {
      ++depth;
      ++begins;
    } else if (c == 'e') {
      if (--depth < 0) aux_corrupt(unit, "header \"LPBE\" entry " + std::to_string(k + 1) + " ends no loop");
    } else {
      aux_corrupt(unit, "header \"LPBE\" entry " + std::to_string(k + 1) + " is neither \"b\" nor \"e\"");
    }
  }
  const std::int32_t files = list_int_size(axs_splitting().unit_list) - 1;
  if (begins != files) {
    aux_corrupt(unit, "header \"LPBE\" begins " + std::to_string(begins) + " loops, the Statement file " +
                          std::to_string(files));
  }
}

// Entries 1 to n of the one-letter column `v` (header `header`) must be
// among the letters `allowed` ("y" or "n" by default).
void check_letters(std::int32_t unit, std::string_view header, std::span<const char> v, std::int32_t n,
                   std::string_view allowed) {
  for (std::int32_t k = 0; k < n && static_cast<std::size_t>(k) < v.size(); ++k) {
    const char c = v[static_cast<std::size_t>(k)];
    if (allowed.find(c) != std::string_view::npos) continue;
    std::string among;
    for (const char a : allowed) among += std::string(among.empty() ? "" : " ") + a;
    aux_corrupt(unit, "header \"" + std::string(header) + "\" entry " + std::to_string(k + 1) + " is '" +
                          std::string(1, c) + "', not one of " + among);
  }
}
void check_yes_no(std::int32_t unit, std::string_view header, std::span<const char> v, std::int32_t n) {
  check_letters(unit, header, v, n, "yn");
}

// The range-test letters of every coefficient that has them: one or two
// conditions, each an operator (GE, GT, LE, LT) and a number, read as the
// range tests will read them.
void check_range_letters(std::int32_t unit, const Mqmgcom1& m) {
  const std::int32_t top = std::min<std::int32_t>(m.tpcsvr, static_cast<std::int32_t>(m.csvrst.size()));
  const auto letter = [&](std::int32_t k) { return k >= 1 && k <= top ? m.csvrst[static_cast<std::size_t>(k - 1)] : ' '; };
  for (std::int32_t c = 0; c < m.numcs; ++c) {
    const std::int32_t vrp = m.csvrp[static_cast<std::size_t>(c)];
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
      if (!ok) {
        aux_corrupt(unit, "coefficient " + std::to_string(c + 1) + ": header \"CSRT\" holds no range test at " +
                              std::to_string(p));
      }
      p = q;
    }
  }
}


void loops(Reader& r, Mqmgcom1& m) {
  const std::int32_t nmlp = r.one_int("NMLP");
  if (nmlp < 0) aux_corrupt(r.unit, "header \"NMLP\" holds " + std::to_string(nmlp));
  // More marks than the file holds is damage; more than the program's
  // table takes, a limit of the program.
  aux_check_count(r.unit, "LPIG", nmlp, "header \"NMLP\"");
  if (nmlp > static_cast<std::int32_t>(kLoopIgArray)) {
    internal_stop("MGRXT1", r.errmes, "E-Header \"NMLP\": more than 600 loop marks");
    return;
  }
  m.numloopig = nmlp;
  const auto n = static_cast<std::size_t>(std::max(nmlp, 0));
  std::vector<std::int32_t> lpig(kLoopIgArray), lpin(kLoopIgArray), lpsn(kLoopIgArray), lpmi(kLoopIgArray),
      lplv(kLoopIgArray);
  std::vector<char> lpbe(kLoopIgArray);
  std::vector<std::string> lpnm(kLoopIgArray, std::string(32, ' '));
  r.ints("LPIG", lpig, nmlp);
  r.ints("LPIN", lpin, nmlp);
  r.ints("LPSN", lpsn, nmlp);
  r.ints("LPMI", lpmi, nmlp);
  r.letters("LPBE", lpbe, nmlp);
  r.texts("LPNM", lpnm, nmlp, 32);
  r.ints("LPLV", lplv, nmlp);
  aux_check_numbers(r.unit, "LPIG", lpig, nmlp, 1, m.numig);
  aux_check_numbers(r.unit, "LPIN", lpin, nmlp, 1, dxinc5().numin);
  aux_check_numbers(r.unit, "LPSN", lpsn, nmlp, 1, m.numst);
  aux_check_numbers(r.unit, "LPMI", lpmi, nmlp, 1, m.numig);
  loop_marks_pair(r.unit, lpbe, nmlp);
  for (std::size_t k = 0; k < n; ++k) {
    Tploopig& l = m.loopigarray[k];
    l.igno = lpig[k];
    l.indexnumber = lpin[k];
    l.setnumber = lpsn[k];
    l.matchingigno = lpmi[k];
    l.beginendtype = lpbe[k];
    l.loopname = lpnm[k];
    l.looplevel = lplv[k];
    l.loopvalue = -1;
  }
  assign_loop_axs_files(nmlp);
}

void coefficients(Reader& r, Mqmgcom1& m, std::int32_t& numucs) {
  const std::int32_t n = m.numcs;
  r.texts("CSNM", m.csnam, n, 12);
  r.ints("CNIN", m.csnind, n);
  aux_check_lengths(r.unit, "CNIN", m.csnind, n, 7, m.ncsstn, "CSTN");
  r.ints("CSTN", m.csstn, m.ncsstn);
  aux_check_numbers(r.unit, "CSTN", m.csstn, m.ncsstn, 1, m.numst);
  argument_starts(m.csstnp, m.csnind, n);
  r.letters("CSOW", m.cstp, n);  // the type column serves as scratch
  check_yes_no(r.unit, "CSOW", m.cstp, n);
  if (!yes_no(m.cstp, n, m.csow, "E-Unexpected CSOW", r.errmes, false)) return;
  r.letters("CSSM", m.cssmch, n);
  r.letters("CSTP", m.cstp, n);
  r.letters("CSAS", m.csas, n);
  r.letters("CSVT", m.csvpqtype, n);
  r.ints("CSCL", m.cschlen, n);
  aux_check_numbers(r.unit, "CSCL", m.cschlen, n, 0, std::numeric_limits<std::int32_t>::max());
  r.letters("CSNU", m.csnud, n);
  r.ints("CSMD", m.csmpdm, n);
  r.ints("CSMC", m.csmpcd, n);
  aux_check_numbers(r.unit, "CSMD", m.csmpdm, n, 0, m.numst);
  aux_check_numbers(r.unit, "CSMC", m.csmpcd, n, 0, m.numst);
  r.letters("CSIU", m.csiufm, n);
  r.ints("CSDI", m.csdif, n);
  r.texts("CSLB", m.cslb, n, 80);
  r.ints("CSRP", m.csvrp, n);
  m.tpcsvr = r.one_int("TPCR");
  aux_check_count(r.unit, "CSRT", m.tpcsvr, "header \"TPCR\"");
  // A coefficient's range-test letters start within them (negative: two
  // conditions follow).
  aux_check_numbers(r.unit, "CSRP", m.csvrp, n, -static_cast<std::int64_t>(m.tpcsvr), m.tpcsvr);
  r.letters("CSRT", m.csvrst, m.tpcsvr);
  check_range_letters(r.unit, m);
  numucs = r.one_int("NUCS");
  r.letters("CSPI", m.csvodurar, n);
  check_yes_no(r.unit, "CSPI", m.csvodurar, n);
  r.texts("CSMT", m.csmptp, n, 2);
  // A mapping is declared onto ("o") or not ("?"), and maps into a set.
  for (std::int32_t c = 0; c < n; ++c) {
    const auto i = static_cast<std::size_t>(c);
    if (m.csmpdm[i] >= 1 && m.csmpcd[i] < 1) {
      aux_corrupt(r.unit, "header \"CSMC\" entry " + std::to_string(c + 1) + " is " + std::to_string(m.csmpcd[i]) +
                              ", but the mapping needs a set to map into");
    }
    if (m.csmpdm[i] < 1 || (!m.csmptp[i].empty() && (m.csmptp[i][0] == 'o' || m.csmptp[i][0] == '?'))) continue;
    aux_corrupt(r.unit, "header \"CSMT\" entry " + std::to_string(c + 1) + " is \"" + m.csmptp[i] +
                            "\", not the kind of a mapping");
  }
}

// The sizes, element places and the numbers that name other sets,
// coefficients and files.
void check_sets(std::int32_t unit, const Mqmgcom1& m) {
  const std::int32_t n = m.numst;
  constexpr std::int32_t kBig = std::numeric_limits<std::int32_t>::max();
  aux_check_numbers(unit, "SZUB", m.stszub, n, 0, kBig);
  aux_check_numbers(unit, "ELAD", m.stadd, n, 0, kBig);
  aux_check_numbers(unit, "STEF", m.stelfn, n, 0, m.numfl + 1);
  aux_check_numbers(unit, "STZC", m.stszcn, n, 0, m.numcs);
  // A coefficient number, or the code of a derived set (-100 to -210).
  aux_check_numbers(unit, "STIS", m.stiscn, n, kRanked, m.numcs);
  aux_check_numbers(unit, "STIE", m.stiecn, n, kRanked, m.numcs);
  // The names of the "f" sets stand in "STEL", each set's at its place.
  const std::int64_t names = std::max<std::int64_t>(aux_header_entries(unit, "STEL"), 0);
  std::int64_t total = 0;
  for (std::int32_t s = 0; s < n; ++s) {
    const auto i = static_cast<std::size_t>(s);
    const std::string set = "set " + std::to_string(s + 1);
    if (m.stelst[i] == 'f') {
      total += m.stszub[i];
      if (total > names) {
        aux_corrupt(unit, set + ": header \"SZUB\" asks for more element names than header \"STEL\" holds (" +
                              std::to_string(names) + ")");
      }
      if (m.stszub[i] > 0 && (m.stadd[i] < 1 || m.stadd[i] - 1 + static_cast<std::int64_t>(m.stszub[i]) > names)) {
        aux_corrupt(unit, set + ": header \"ELAD\" places its names at " + std::to_string(m.stadd[i]) +
                              ", outside header \"STEL\"");
      }
    }
  }
  // A set whose names are read names the data file they are read from.
  for (std::int32_t s = 0; s < n; ++s) {
    const auto i = static_cast<std::size_t>(s);
    if (m.stelst[i] == 'r' && (m.stelfn[i] < 1 || m.stelfn[i] > m.numfl)) {
      aux_corrupt(unit, "set " + std::to_string(s + 1) + ": header \"STEF\" names file " +
                            std::to_string(m.stelfn[i]) + " to read its element names from");
    }
  }
  // Every set with elements has them among the names of the "f" sets.
  for (std::int32_t s = 0; s < n; ++s) {
    const auto i = static_cast<std::size_t>(s);
    if (m.stadd[i] > 0 && m.stszub[i] > 0 && m.stadd[i] - 1 + static_cast<std::int64_t>(m.stszub[i]) > total) {
      aux_corrupt(unit, "set " + std::to_string(s + 1) + ": header \"ELAD\" places its elements at " +
                            std::to_string(m.stadd[i]) + ", beyond the " + std::to_string(total) +
                            " names of the sets read with names");
    }
  }
  for (std::int32_t s = 0; s < n; ++s) {
    const auto i = static_cast<std::size_t>(s);
    const std::string set = "set " + std::to_string(s + 1);
    // A negative code is the kind of a derived set, the same in both.
    if (m.stiscn[i] < 0 || m.stiecn[i] < 0) {
      const std::int32_t c = m.stiscn[i];
      const bool known = c == kKnownUnknownComplement || c == kEqual || c == kProduct || c == kExpression ||
                         c == kCondition || c == kRanked;
      if (c != m.stiecn[i] || !known) {
        aux_corrupt(unit, set + ": headers \"STIS\" and \"STIE\" hold " + std::to_string(c) + " and " +
                              std::to_string(m.stiecn[i]) + ", not the kind of a derived set");
      }
    }
    // The sets a derived set is made from.
    if (m.stiscn[i] != m.stiecn[i]) continue;
    const std::int32_t code = m.stiscn[i];
    const bool first = code == kKnownUnknownComplement || code == kEqual || code == kProduct ||
                       code == kCondition || code == kRanked;
    const bool second = code == kKnownUnknownComplement || code == kProduct || code == kCondition;
    if (first && (m.stisin[i] < 1 || m.stisin[i] > n))
      aux_corrupt(unit, set + ": header \"STSI\" names set " + std::to_string(m.stisin[i]));
    if (second && (m.stiein[i] < 1 || m.stiein[i] > n))
      aux_corrupt(unit, set + ": header \"STEI\" names set " + std::to_string(m.stiein[i]));
  }
}

// A projection mapping's domain is made of two sets.
void check_projections(std::int32_t unit, const Mqmgcom1& m) {
  for (std::int32_t c = 0; c < m.numcs; ++c) {
    const auto i = static_cast<std::size_t>(c);
    if (m.csmptp[i].size() < 2 || m.csmptp[i][1] != 'p' || m.csmpdm[i] < 1) continue;
    const auto d = static_cast<std::size_t>(m.csmpdm[i] - 1);
    if (m.stisin[d] < 1 || m.stisin[d] > m.numst || m.stiein[d] < 1 || m.stiein[d] > m.numst) {
      aux_corrupt(unit, "coefficient " + std::to_string(c + 1) + ": projection from set " +
                            std::to_string(m.csmpdm[i]) + ", which is not made of two sets");
    }
  }
}

void sets(Reader& r, Mqmgcom1& m) {
  const std::int32_t n = m.numst;
  if (n >= 1) {
    r.texts("STNM", m.stnam, n, 12);
    r.ints("SZUB", m.stszub, n);
    r.ints("ELAD", m.stadd, n);
    r.texts("STLB", m.stlb, n, 80);
    r.texts("STEH", m.stelhd, n, 4);
    r.ints("STEF", m.stelfn, n);
    r.letters("ELST", m.stelst, n);
    check_letters(r.unit, "ELST", m.stelst, n, "kfurE=pFRi");
    r.letters("STTP", m.sttp, n);
    check_letters(r.unit, "STTP", m.sttp, n, "ni");
    r.ints("STIS", m.stiscn, n);
    r.ints("STIE", m.stiecn, n);
    r.ints("STSI", m.stisin, n);
    r.ints("STEI", m.stiein, n);
    r.texts("STTM", m.stistm, n, 6);
    r.ints("STZC", m.stszcn, n);
    r.letters("STZS", m.stszst, n);
    check_letters(r.unit, "STZS", m.stszst, n, "fceu");
    r.letters("STPS", m.stvodurar, n);
  check_yes_no(r.unit, "STPS", m.stvodurar, n);
    check_sets(r.unit, m);
  }
  // Room for the Command file's extra sets.
  for (std::int32_t s = std::max(n, 0); s < m.mmnst; ++s) m.stvodurar[static_cast<std::size_t>(s)] = '?';
  mgrdsetexpinfo(n, r.unit, r.errmes);
  mgasetexpstack(mgdebg().on(211), r.errmes);
}

void subsets(Reader& r, Mqmgcom1& m) {
  const std::int32_t n = m.numss;
  r.ints("SSLS", m.ssltsn, n);
  r.ints("SSBS", m.ssbgsn, n);
  r.ints("SSEF", m.ssenfn, n);
  r.texts("SSEH", m.ssenhd, n, 4);
  r.letters("SSPS", m.ssvodurar, n);
  check_yes_no(r.unit, "SSPS", m.ssvodurar, n);
  r.letters("SSTP", m.sstp, n);
  check_letters(r.unit, "SSTP", m.sstp, n, "ensfC");
  aux_check_numbers(r.unit, "SSLS", m.ssltsn, n, 1, m.numst);
  aux_check_numbers(r.unit, "SSBS", m.ssbgsn, n, 1, m.numst);
  aux_check_numbers(r.unit, "SSEF", m.ssenfn, n, 0, m.numfl + 1);
  for (std::int32_t u = std::max(n, 0); u < m.mmnss; ++u) {
    const auto i = static_cast<std::size_t>(u);
    m.ssvodurar[i] = '?';
    m.ssenhd[i] = "    ";
    m.ssenfn[i] = 0;
  }
}

void files(Reader& r, Mqmgcom1& m) {
  const std::int32_t n = m.numfl;
  if (n >= 1) {
    r.letters("FLSM", m.flstat, n);  // the status column serves as scratch
    for (std::int32_t f = 0; f < n; ++f)
      m.flsm[static_cast<std::size_t>(f)] = m.flstat[static_cast<std::size_t>(f)] == 'y';
    r.texts("FLTP", m.fltyp, n, 3);
    for (std::int32_t f = 0; f < n; ++f) {
      const std::string& tp = m.fltyp[static_cast<std::size_t>(f)];
      if (tp != "old" && tp != "new" && tp != "wuv") {
        aux_corrupt(r.unit, "header \"FLTP\" entry " + std::to_string(f + 1) + " is \"" + tp +
                                "\", not old, new or wuv");
      }
    }
    r.letters("FLST", m.flstat, n);
    r.letters("FLFM", m.flfm, n);
    check_letters(r.unit, "FLFM", m.flfm, n, "htg");
    r.texts("FLLN", m.fllnam, n, 20);
    r.texts("FLAN", m.flanam, n, 40);
    r.texts("FLTO", m.fltoo, n, 3);
    r.letters("FLSP", m.flspsp, n);
  }
  r.letters("FLUS", m.fludst, n + 1);
}

// The argument patterns of READ, WRITE and DISPLAY statements: a positive
// code is a set (for a WRITE whose set is given beside it, a loop), a
// negative one an element of the set given beside it, within its size.
void check_args(std::int32_t unit, std::string_view ag, std::string_view ei, const std::vector<std::int32_t>& arg,
                const std::vector<std::int32_t>& in, std::int32_t cap, std::int32_t n, const Mqmgcom1& m,
                bool write) {
  for (std::int32_t r = 1; r <= n; ++r) {
    for (std::int32_t k = 1; k <= 7; ++k) {
      const std::size_t i = static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(cap) +
                            static_cast<std::size_t>(r - 1);
      const std::int64_t code = arg[i], set = in[i];
      const std::string where = " row " + std::to_string(r) + " argument " + std::to_string(k);
      if (code < 0 || (write && code > 0 && set != 0)) {
        if (set < 1 || set > m.numst)
          aux_corrupt(unit, "header \"" + std::string(ei) + "\"" + where + " names set " + std::to_string(set));
      }
      if (code > 0) {
        const std::int64_t top = write && set > 0 ? m.numloopig : m.numst;
        if (code > top)
          aux_corrupt(unit, "header \"" + std::string(ag) + "\"" + where + " is " + std::to_string(code) +
                                ", beyond " + std::to_string(top));
      } else if (code < 0 && -code > m.stszub[static_cast<std::size_t>(set - 1)]) {
        aux_corrupt(unit, "header \"" + std::string(ag) + "\"" + where + " is element " + std::to_string(-code) +
                              " of set " + std::to_string(set) + ", beyond its size");
      }
    }
  }
}

void reads(Reader& r, Mqmgcom1& m) {
  const std::int32_t n = m.numrd;
  if (n < 1) return;
  r.ints("RDFN", m.rdfln, n);
  r.ints7("RDAG", m.rdarg, m.mmnrd, n);
  r.ints7("RDEI", m.rdseteltisin, m.mmnrd, n);
  check_args(r.unit, "RDAG", "RDEI", m.rdarg, m.rdseteltisin, m.mmnrd, n, m, false);
  r.letters("RDIN", m.rdinit, n);
  r.texts("RDHD", m.rdhd, n, 4);
  r.letters("RDTP", m.rdtp, n);
  r.texts("RDLN", m.rdlnm, n, 70);
  r.letters("RDIH", m.rdifheaderexists, n);
  aux_check_numbers(r.unit, "RDFN", m.rdfln, n, 0, m.numfl + 1);
  // The coefficient of the k-th READ is the first of the k-th "rd" group's list.
  std::int32_t start = 0, k = 0;
  for (std::int32_t g = 0; g < m.numig && k < n; ++g) {
    const auto i = static_cast<std::size_t>(g);
    if (m.igtp[i] == "rd") {
      if (m.ncsrig[i] < 1)
        aux_corrupt(r.unit, "READ group " + std::to_string(g + 1) + " has no coefficient in header \"NCSR\"");
      m.rdcsn[static_cast<std::size_t>(k++)] = m.csrig[static_cast<std::size_t>(start)];
    }
    start += m.ncsrig[i];
  }
}

void transfers(Reader& r, Mqmgcom1& m) {
  const std::int32_t n = m.numtr;
  if (n < 1) return;
  r.ints("TRF1", m.trfln1, n);
  r.ints("TRF2", m.trfln2, n);
  r.texts("TRHD", m.trhd, n, 4);
  r.letters("TRIH", m.trifheaderexists, n);
  aux_check_numbers(r.unit, "TRF1", m.trfln1, n, 0, m.numfl + 1);
  aux_check_numbers(r.unit, "TRF2", m.trfln2, n, 0, m.numfl + 1);
}

void writes(Reader& r, Mqmgcom1& m) {
  const std::int32_t n = m.numwr;
  if (n < 1) return;
  r.ints("WRFN", m.wrfln, n);
  aux_check_numbers(r.unit, "WRFN", m.wrfln, n, 0, m.numfl + 1);
  r.texts("WRHD", m.wrhd, n, 4);
  r.letters("WRVL", m.wrvltp, n);
  r.texts("WRLN", m.wrln, n, 70);
  r.texts("WRLB", m.wrlb, n, 80);
  r.ints7("WRAG", m.wrarg, m.mmnwr, n);
  r.ints7("WREI", m.wrseteltisin, m.mmnwr, n);
  check_args(r.unit, "WRAG", "WREI", m.wrarg, m.wrseteltisin, m.mmnwr, n, m, true);
  r.ints("WRCN", m.wrcsn, n);
  r.letters("WRTB", m.wrtabletype, n);
  r.ints("WRTN", m.numcvwritetable, n);
  aux_check_numbers(r.unit, "WRCN", m.wrcsn, n, std::numeric_limits<std::int32_t>::min(), m.numcs);
  aux_check_numbers(r.unit, "WRTN", m.numcvwritetable, n, 0, std::numeric_limits<std::int32_t>::max());
  std::int64_t total = 0;
  for (std::int32_t w = 0; w < n; ++w)
    if (m.wrtabletype[static_cast<std::size_t>(w)] != 'n') total += m.numcvwritetable[static_cast<std::size_t>(w)];
  if (total > static_cast<std::int64_t>(m.cvwritetable.size())) {
    internal_stop("MGRXT1", r.errmes, "E-Header \"WRCV\": more than 10000 entries");
    return;
  }
  m.totcvwritetable = static_cast<std::int32_t>(total);
  getimc(r.unit, "WRCV", m.cvwritetable, static_cast<std::int32_t>(m.cvwritetable.size()), 1, m.totcvwritetable, 1,
         r.lname, r.errmes);
  r.letters("WRVR", m.wrtp, n);  // the kind column serves as scratch
  check_yes_no(r.unit, "WRVR", m.wrtp, n);
  for (std::int32_t w = 0; w < n; ++w) {
    const char c = m.wrtp[static_cast<std::size_t>(w)];
    if (c != 'y' && c != 'n') {
      internal_stop("MGRXT1", r.errmes, std::string("E-Unexpected WRTP value: ") + c);
      return;
    }
    m.wrvar[static_cast<std::size_t>(w)] = c == 'y';
  }
  // Each table write lists coefficients, or variables when it writes them.
  for (std::int32_t w = 0, at = 0; w < n; ++w) {
    const auto i = static_cast<std::size_t>(w);
    if (m.wrtabletype[i] == 'n') continue;
    const std::int32_t top = m.wrvar[i] ? std::max(m.numvc, m.numcs) : m.numcs;
    aux_check_numbers(r.unit, "WRCV", std::span<const std::int32_t>(m.cvwritetable).subspan(static_cast<std::size_t>(at)),
                      m.numcvwritetable[i], std::numeric_limits<std::int32_t>::min(), top);
    at += m.numcvwritetable[i];
  }
  r.letters("WRTP", m.wrtp, n);
  r.letters("WRMT", m.wrmaptp, n);
}

void displays(Reader& r, Mqmgcom1& m) {
  const std::int32_t n = m.numds;
  if (n < 1) return;
  r.texts("DSLB", m.dslb, n, 80);
  r.ints7("DSAG", m.dsarg, m.mmnds, n);
  r.ints7("DSEI", m.dsseteltisin, m.mmnds, n);
  check_args(r.unit, "DSAG", "DSEI", m.dsarg, m.dsseteltisin, m.mmnds, n, m, false);
  r.ints("DSCN", m.dscsn, n);
  aux_check_numbers(r.unit, "DSCN", m.dscsn, n, std::numeric_limits<std::int32_t>::min(), m.numcs);
}

// Each statement group's number in the table of its kind (the mapping
// groups are checked when the mappings have been counted).
void check_group_tables(std::int32_t unit, const Mqmgcom1& m) {
  struct Kind {
    const char* tp;
    std::int32_t count;
  };
  const Kind kinds[] = {{"st", m.numst}, {"ss", m.numss}, {"rd", m.numrd}, {"wr", m.numwr}, {"ds", m.numds},
                        {"fm", m.numfm}, {"tr", m.numtr}, {"lp", m.numloopig}};
  for (std::int32_t g = 0; g < m.numig; ++g) {
    const auto i = static_cast<std::size_t>(g);
    // A kind is two small letters.
    const std::string& tp = m.igtp[i];
    if (tp.size() != 2 || !std::islower(static_cast<unsigned char>(tp[0])) ||
        !std::islower(static_cast<unsigned char>(tp[1]))) {
      aux_corrupt(unit, "header \"IGTP\" entry " + std::to_string(g + 1) + " is \"" + tp + "\", not a kind of group");
    }
    for (const Kind& k : kinds) {
      if (m.igtp[i] != k.tp) continue;
      if (m.igtbn[i] < 1 || m.igtbn[i] > k.count) {
        aux_corrupt(unit, "header \"IGTN\" entry " + std::to_string(g + 1) + " is " + std::to_string(m.igtbn[i]) +
                              ", not a \"" + k.tp + "\" table number (1 to " + std::to_string(k.count) + ")");
      }
    }
  }
}

// Echo off while reading; the setting as it was afterwards.
struct EchoOff {
  std::string was = std::string(5, ' ');
  std::string& errmes;
  explicit EchoOff(std::string& e) : errmes(e) {
    hveha(was, errmes);
    hvseha("off", errmes);
  }
  ~EchoOff() { hvseha(tf_trim(was), errmes); }
};

}  // namespace

void mgrxt1(std::int32_t axtun, std::string_view caller, std::string& datext, bool pgdoeq, std::int32_t& numucs,
            std::string& errmes) {
  CallName cn("MGRXT1");
  (void)caller;
  (void)pgdoeq;
  EchoOff echo(errmes);
  Mqmgcom1& m = mqmgcom1();
  Reader r{axtun, errmes, std::string(70, ' ')};

  std::vector<std::string> dtxt(1, std::string(40, ' '));
  r.texts("DTXT", dtxt, 1, 40);
  datext = tf_fit(dtxt[0], datext.size());

  const std::int32_t ng = m.numig;
  r.texts("IGTP", m.igtp, ng, 2);
  r.ints("IGLN", m.iglno, ng);
  r.ints("IGCN", m.igcno, ng);
  r.ints("NCSR", m.ncsrig, ng);
  aux_check_lengths(r.unit, "NCSR", m.ncsrig, ng, m.tcsrig, m.tcsrig, "CSRI");
  r.ints("CSRI", m.csrig, m.tcsrig);
  aux_check_numbers(r.unit, "CSRI", m.csrig, m.tcsrig, std::numeric_limits<std::int32_t>::min(), m.numcs);
  r.letters("IGPS", m.igvodurar, ng);
  check_yes_no(r.unit, "IGPS", m.igvodurar, ng);
  r.ints("IGTN", m.igtbn, ng);

  const std::int32_t nf = m.numfm;
  r.letters("FMHR", m.fmhasras, nf);
  r.ints("FSLM", m.fmsizelhsmapinfo, nf);
  aux_check_lengths(r.unit, "FSLM", m.fmsizelhsmapinfo, nf, std::numeric_limits<std::int32_t>::max(),
                    aux_room(r.unit, "FMLM"), "FMLM");
  m.topfmlhsmapinfo = sum_first(m.fmsizelhsmapinfo, nf);
  m.dimfmlhsmapinfo = std::max(m.topfmlhsmapinfo, 1);
  std::int32_t cap = 0;
  obtain_table("MGRXT1", m.dimfmlhsmapinfo, cap, m.fmlhs_held, errmes, m.fmlhsmapinfo);
  r.ints("FMLM", m.fmlhsmapinfo, m.topfmlhsmapinfo);
  r.letters("FMIN", m.fminit, nf);
  r.ints("FMLC", m.fmlscn, nf);
  r.letters("FMTP", m.fmtp, nf);
  r.letters("FMRA", m.fmhasrandom, nf);
  aux_check_numbers(r.unit, "FMLC", m.fmlscn, nf, 0, m.numcs);

  loops(r, m);
  r.texts("INNM", dxinc5().innam, dxinc5().numin, 12);
  check_group_tables(r.unit, m);

  if (m.numcs >= 1) coefficients(r, m, numucs);
  sets(r, m);
  check_projections(r.unit, m);
  subsets(r, m);
  files(r, m);
  reads(r, m);
  transfers(r, m);
  writes(r, m);
  displays(r, m);
}

void mgrxt2(std::int32_t axtun, std::string_view caller, bool pgdoeq, bool pgdsim, std::string& errmes) {
  CallName cn("MGRXT2");
  (void)caller;
  (void)pgdsim;
  EchoOff echo(errmes);
  Mqmgcom1& m = mqmgcom1();
  Dxinc1& d1 = dxinc1();
  Dxcomp& cp = dxcomp();
  Reader r{axtun, errmes, std::string(70, ' ')};

  bool do_vars = false, do_eqs = false;
  if (pgdoeq) {
    do_vars = m.numvc >= 1;
    do_eqs = m.numeq >= 1;
  }
  if (do_vars) {
    const std::int32_t n = m.numvc;
    r.texts("VCNM", m.vcnam, n, 15);
    r.letters("VCST", m.vcstat, n);
    r.ints("VNIN", m.vcnind, n);
    aux_check_lengths(axtun, "VNIN", m.vcnind, n, 7, m.nvcstn, "VSTN");
    argument_starts(m.vcstnp, m.vcnind, n);
    r.ints("VSTN", m.vcstn, m.nvcstn);
    aux_check_numbers(axtun, "VSTN", m.vcstn, m.nvcstn, 1, m.numst);
    r.letters("VCPG", m.vcpgch, n);
    r.texts("VCLB", m.vclb, n, 80);
    r.ints("NCSV", m.ncsmvc, n);
    aux_check_lengths(axtun, "NCSV", m.ncsmvc, n, m.tcsmvc, m.tcsmvc, "CSMV");
    r.ints("CSMV", m.csmvc, m.tcsmvc);
    aux_check_numbers(axtun, "CSMV", m.csmvc, m.tcsmvc, std::numeric_limits<std::int32_t>::min(), m.numcs);
    r.ints("VCLV", m.vclev, n);
    r.texts("VCLC", m.vclevc, n, 16);
    r.letters("VCVT", m.vcvpqtype, n);
    r.ints("VCBE", m.vcbseq, n);
    std::int32_t kcvc = 0;
    d1.cvcvpqtype.assign(static_cast<std::size_t>(std::max(d1.numcvc, 1)), ' ');
    for (std::int32_t v = 0; v < n; ++v) {
      if (m.vcstat[static_cast<std::size_t>(v)] != 'c') continue;
      if (kcvc < d1.numcvc) d1.cvcvpqtype[static_cast<std::size_t>(kcvc)] = m.vcvpqtype[static_cast<std::size_t>(v)];
      ++kcvc;
    }
    if (kcvc != d1.numcvc) {
      internal_stop("MGRXT2", errmes, "E-KCVC/NUMCVC problem");
      return;
    }
    r.letters("VCTP", m.vctp, n);
    r.letters("VCHO", m.vchasios, n);
    d1.cvctp.assign(static_cast<std::size_t>(std::max(d1.numcvc, 1)), ' ');
    d1.bvctp.assign(static_cast<std::size_t>(std::max(d1.numbvc, 1)), ' ');
    r.letters("CVTP", d1.cvctp, d1.numcvc);
    r.letters("BVTP", d1.bvctp, d1.numbvc);
  }
  if (do_eqs) {
    const std::int32_t n = m.numeq;
    r.texts("EQNM", m.eqnam, n, 20);
    r.texts("EQLB", m.eqlb, n, 80);
    r.letters("EQST", m.eqstat, n);
    r.ints("ENIN", m.eqnind, n);
    aux_check_lengths(axtun, "ENIN", m.eqnind, n, 7, m.neqstn, "ESTN");
    argument_starts(m.eqstnp, m.eqnind, n);
    r.ints("ESTN", m.eqstn, m.neqstn);
    aux_check_numbers(axtun, "ESTN", m.eqstn, m.neqstn, 1, m.numst);
    r.letters("EQPG", m.eqpgch, n);
    r.ints("ENSB", m.eqnsubmat, n);
    r.ints("EOIN", m.eqoccinfo, m.topeqoccinfo);
    r.ints("VOIN", m.vcoccinfo, m.topvcoccinfo);
    r.ints("VOSI", m.vcoccsinfo, m.topvcoccinfo);
    if (m.ceq_held) {
      error_stop("MGRXT2", errmes, alloc_err_id, kTableAllocStatus);
      return;
    }
    m.numceq = 0;
    m.ceqnam.clear();
    for (std::int32_t e = 0; e < n; ++e) {
      const auto i = static_cast<std::size_t>(e);
      if (m.eqstat[i] != 'c') continue;
      ++m.numceq;
      m.ceqnam.push_back(tf_fit(m.eqnam[i], 20));
    }
    m.ceqrinfo.assign(static_cast<std::size_t>(m.numceq) * static_cast<std::size_t>(std::max(d1.numcvc, 0)), -1.0f);
    m.ceq_held = true;
  }
  getimc(axtun, "CPIN", cp.cpint, 11, std::max(cp.mmncp, 0), 11, cp.numcp, r.lname, errmes);
  r.texts("CPCH", cp.cpchar, cp.numcp, 63);
}

}  // namespace hv
