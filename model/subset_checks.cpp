// Subset checks by elements, by numbers and for complement sets.
#include "model/subset_checks.h"

#include "cmf/result_units.h"
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "har/data_get.h"
#include "har/header_lists.h"
#include "help/manual_refs.h"
#include "model/aux_header_table.h"
#include "model/dup_table.h"
#include "model/map_checks.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "model/subset_map_store.h"
#include "model/subset_relation.h"
#include "model/subset_statements.h"
#include "sys/inquire.h"
#include "sys/run_files.h"

namespace hv {

namespace {

// Proves that a small set lies within a big one and writes, for each element of the small set, its
// 1-based position in the big set to SSMP. The positions come from element names, from integers on
// a data file header, or from what is left of the big set once another set is taken out. `mgssel`
// and `mgssen` write behind the skip count their caller passes, while `mgssc` looks up its own
// start and records the statement in map_checks(). A failed check prints its reason where there is
// one to give, then stops the run, so a caller that gets control back can rely on the map.
std::size_t at(std::int64_t n) { return static_cast<std::size_t>(n - 1); }

// The text goes into a copy, so the caller's errmes is left as it was. The abort keeps the promise
// of [[noreturn]] whatever error_stop does.
[[noreturn]] void stop(const char* name, std::string& errmes, std::string_view text, std::int32_t cls) {
  std::string msg = errmes;
  tf_set_message(msg, text);
  error_stop(name, msg, cls);
  std::abort();
}

std::string trimmed(std::string_view s) { return std::string(tf_trim(s)); }

void report_not_subset(std::int32_t small, std::int32_t big, const std::string& element, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  const std::string sn = trimmed(m.stnam[at(small)]), bn = trimmed(m.stnam[at(big)]);
  const std::string el = trimmed(element);
  hv_to_out('t', 0, "\\\\n Must stop because set '", sn, "' is not");
  hv_to_out('t', 0, "  a subset of the set '", bn, "'. This is because");
  hv_to_out('t', 0, "   element '", el, "' of set '", sn, "' is not");
  hv_to_out('t', 0, "    an element of set '", bn, "'.");
  // A set of one element whose name starts with "S@" in either case, with something after it, gets
  // an extra note, since the user would not recognise that name from the input.
  if (m.ssz[at(small)] == 1 && sn.size() > 2 && upper_ascii(sn.substr(0, 2)) == "S@") {
    hv_to_out('t', 0, " Please note that the set '", sn,
              "' is probably a set\\\\n  introduced by MERQO to handle the quoted element\\\\n  \"", el,
              "\" in a statement in your MERQO Input file.");
    manreftt("hvd2.4.2.4", "[See section 4.2.4 of HVD-2.]", errmes);
  }
  hvtun(mgun1().axtun);
  stop("MGSSEL", errmes, "E-Subset declaration not satisfied", user_err_id);
}

}  // namespace

// Looks up each name of the small set in a table built over the big set's names. With debug switch
// 249 on, a plain search runs first and the two methods must agree on every position, or on the
// first missing element.
void mgssel(std::int32_t setno1, std::int32_t setno2, std::int64_t ssmpskippos, std::string& errmes) {
  CallName cn("MGSSEL");
  const Mqmgcom1& m = mqmgcom1();
  Dxinc6& d6 = dxinc6();
  const std::vector<std::string>& stel = dxinc3().stel;
  const std::int32_t n1 = m.ssz[at(setno1)], n2 = m.ssz[at(setno2)];
  const std::int32_t a1 = m.stadd[at(setno1)], a2 = m.stadd[at(setno2)];
  // Tested before any write: with a skip of 10 and 3 elements, entries 11 to 13 must exist.
  if (ssmpskippos + n1 > d6.dssmp) stop("MGSSEL", errmes, "E-DSSMP problem", prog_err_id);
  const bool debug = mgdebg().on(249);

  // The plain search, kept to check the hash method.
  bool simple_subset = true;
  std::int32_t simple_missing = 0;
  // The plain search leaves its positions in SSMP itself; the table loop below then compares with
  // them instead of writing.
  if (debug) {
    for (std::int32_t i = 1; i <= n1; ++i) {
      bool found = false;
      std::int32_t pos = 0;
      gicfd(tf_trim(stel[at(a1 + i - 1)]), static_cast<std::int32_t>(stel.size()), stel, a2, n2, found, pos,
            errmes);
      if (!found) {
        simple_subset = false;
        simple_missing = i;
        // Entries after the missing element stay unset. That does no harm, because the table
        // search has to stop at this same element.
        break;
      }
      // The search returns a place in the whole element list. With the big set starting at 21, a
      // hit at 23 becomes position 3.
      d6.ssmp[at(ssmpskippos + i)] = pos - a2 + 1;
    }
  }

  // An empty big set gets an empty span, so its start address is not used as an offset into the
  // list.
  const std::span<const std::string> bignames =
      n2 > 0 ? std::span<const std::string>(stel).subspan(at(a2), static_cast<std::size_t>(n2))
             : std::span<const std::string>();
  bool isdup = false;
  std::int32_t dup1 = 0, dup2 = 0;
  hvcda("allfirst", n2, bignames, 12, true, isdup, dup1, dup2, errmes);
  // A name that occurs twice in the big set would have no single position. From here on, dallhst
  // is called before each way out of the routine.
  if (isdup) {
    dallhst(errmes);
    stop("MGSSEL", errmes, "E-Found duplicate elements in set " + tf_fit(m.stnam[at(setno2)], 12), prog_err_id);
  }
  hvdup1::State& table = hvdup1::state();
  std::int32_t skips = 0;
  for (std::int32_t i = 1; i <= n1; ++i) {
    const std::string& name = stel[at(a1 + i - 1)];
    std::int32_t pos = 0, stat = 0;
    // Without a table, or with an empty big set, stat stays 0 and the first element of the small
    // set is reported as missing. An empty small set passes, as the loop does not run.
    if (table.allocated && n2 > 0)
      hvhashpr(name, bignames, n2, 12, 12, true, table.hst, table.size, pos, stat, skips, errmes);
    if (stat == 1) {
      if (!debug) {
        d6.ssmp[at(ssmpskippos + i)] = pos;
      } else if (d6.ssmp[at(ssmpskippos + i)] != pos) {
        dallhst(errmes);
        stop("MGSSEL", errmes, "E-Simple/Hash SSMP problem", prog_err_id);
      }
    } else if (stat == 0) {
      dallhst(errmes);
      // Under debug the user's message appears only if the plain search missed the same element
      // number; otherwise the two methods disagree, which is a program error.
      if (debug && simple_subset) stop("MGSSEL", errmes, "E-Simple thinks is subset, hash does not", prog_err_id);
      if (debug && simple_missing != i) stop("MGSSEL", errmes, "E-BadElno1/ELNO1 problem", prog_err_id);
      report_not_subset(setno1, setno2, name, errmes);
    } else {
      dallhst(errmes);
      stop("MGSSEL", errmes, "E-Unexpected STAT value", prog_err_id);
    }
  }
  dallhst(errmes);
  // Reached when the table found every element although the plain search had missed one.
  if (debug && !simple_subset) {
    const std::int32_t k = simple_missing;
    hv_to_out('t', 0, "\\\\n %% Simple thinks that \"", trimmed(stel[at(a1 + k - 1)]), "\" (element number ",
              std::to_string(k), " of set \"", trimmed(m.stnam[at(setno1)]), "\")");
    hv_to_out('t', 0, "   is not in the big set \"", trimmed(m.stnam[at(setno2)]), "\".");
    stop("MGSSEL", errmes, "E-Hash thinks is subset, simple does not", prog_err_id);
  }
}

void mgssen(std::int32_t rdfno, std::int32_t& lfnord, std::int32_t rdfsno, std::int32_t unit,
            std::string_view header, std::int32_t litsz, std::int32_t bigsz, std::int64_t ssmpskippos,
            std::string& errmes) {
  CallName cn("MGSSEN");
  Mqmgcom1& m = mqmgcom1();
  // When the unit already has this logical file open, the name lookup and the opening are skipped.
  if (lfnord != rdfno) {
    mgcfn(m, rdfno, rdfsno, errmes);
    mgcofl(m.afn(rdfno, rdfsno), unit, lfnord, ' ', 'r', 'h', rdfno, rdfsno, m, 0, errmes);
  }
  const std::string hd = trimmed(header);
  std::int32_t nr_found = 0, nc_found = 0;
  // An empty subset reads nothing, so its header is not looked at.
  if (litsz > 0) {
    // The header's shape from its description, before any value is read.
    char found = ' ';
    std::int32_t numdim = 0, total = 0;
    std::array<std::int32_t, 15> dimsz{};
    hahmd7(unit, str(hd), false, false, true, 'i', found, numdim, dimsz, total, errmes);
    // A header without dimensions counts as one row. The other dimensions are folded into columns:
    // 1 by 5 gives nr 1 and nc 5, a row that fits a subset of 5. The test on nr avoids a division
    // by zero.
    const std::int32_t nr = numdim >= 1 ? dimsz[0] : 1;
    const std::int32_t nc = nr > 0 ? total / nr : 0;
    const bool row = nr == 1 && nc == litsz, col = nc == 1 && nr == litsz;
    nr_found = nr;
    nc_found = nc;
    if (!row && !col) {
      std::string msg = errmes;
      if (nr != 1 && nc != 1) {
        hv_to_out('t', 0, "\\\\n  At header '", hd, "' expected vector of ", std::to_string(litsz), " integers but");
        hv_to_out('t', 0, "   found a matrix of size ", std::to_string(nr), " by ", std::to_string(nc), ".");
        tf_set_message(errmes, "E-Matrix found when vector expected");
      } else {
        // One of the two dimensions is 1 here, so the larger is the vector's length.
        hv_to_out('t', 0, "\\\\n  At header '", hd, "' expected ", std::to_string(litsz), " integers but found ",
                  std::to_string(std::max(nr, nc)), ".");
        tf_set_message(errmes, "E-Size mismatch");
      }
      error_stop("MGSSEN", errmes, user_err_id);
      std::abort();
    }
  }
  std::vector<std::int32_t> v(static_cast<std::size_t>(std::max(litsz, 1)));
  if (litsz > 0) {
    // A row or a column, read with the shape found above.
    std::string lname(80, ' ');
    getimc(unit, hd, v, nr_found, nc_found, nr_found, nc_found, lname, errmes);
  }
  for (std::int32_t i = 0; i < litsz; ++i) {
    const std::int32_t x = v[static_cast<std::size_t>(i)];
    // Every position must name an element of the big set, so 1 to bigsz is allowed.
    if (x < 1 || x > bigsz) {
      hv_to_out('t', 0, "\\\\n  At header '", hd, "' expected numbers between one and ", std::to_string(bigsz),
                "\\\\n    but one is equal to ", std::to_string(x), ".");
      tf_set_message(errmes, "E-Value out of range");
      error_stop("MGSSEN", errmes, user_err_id);
      std::abort();
    }
  }
  // A strictly rising list such as 2, 5, 9 cannot hold a repeat and skips the sorting below; 2, 5,
  // 5 or 5, 2 goes on to it. An empty list counts as rising.
  const bool rising = std::adjacent_find(v.begin(), v.begin() + litsz, [](std::int32_t a, std::int32_t b) {
                        return b <= a;
                      }) == v.begin() + litsz;
  if (!rising) {
    // The first value that occurs again later is the first equal pair of
    // the pairwise comparison: an earlier value with a later copy would
    // have been met first.
    // The values are counted in a sorted copy, sized by the subset, not by
    // the big set (whose size the file may give far beyond its elements).
    std::vector<std::int32_t> sorted(v.begin(), v.begin() + litsz);
    std::sort(sorted.begin(), sorted.end());
    const auto repeated = [&](std::int32_t x) {
      const auto [lo, hi] = std::equal_range(sorted.begin(), sorted.end(), x);
      return hi - lo > 1;
    };
    // Scans in header order, not sorted order: for 7, 3, 3, 7 the message names 7.
    for (std::int32_t i = 0; i < litsz; ++i) {
      const std::int32_t x = v[static_cast<std::size_t>(i)];
      if (repeated(x)) {
        hv_to_out('t', 0, "\\\\n  At header '", hd, "' expected numbers to be distinct,but\\\\n   found two equal to ",
                  std::to_string(x), ".");
        tf_set_message(errmes, "E-Values not distinct");
        error_stop("MGSSEN", errmes, user_err_id);
        std::abort();
      }
    }
  }
  Dxinc6& d6 = dxinc6();
  // SSMP is written last, after shape, range and distinctness have all been checked.
  for (std::int32_t i = 1; i <= litsz; ++i) d6.ssmp[at(ssmpskippos + i)] = v[at(i)];
}

void mgssc(std::int32_t igno, std::string& errmes) {
  CallName cn("MGSSC");
  dict_str_int& checked = map_checks();
  const str key = map_check_key_statement(igno);
  if (dict_str_int_haskey(checked, key)) return;
  // Marked before the work is done. This is enough, since a failure further down stops the run and
  // no later call can meet a half-built map.
  dict_str_int_set(checked, key, 1);
  Mqmgcom1& m = mqmgcom1();
  Dxinc6& d6 = dxinc6();
  if (m.igtp[at(igno)] != "ss") stop("MGSSC", errmes, "E-Unexpected IGTP: " + m.igtp[at(igno)], prog_err_id);
  const std::int32_t s = m.igtbn[at(igno)];
  // The complement `small` is `big` without the elements of `other`.
  const std::int32_t small = m.ssltsn[at(s)], big = m.ssbgsn[at(s)], other = m.stiein[at(small)];
  if (m.stisin[at(small)] != big || m.stiscn[at(small)] != derived_set::complement || m.stiecn[at(small)] != derived_set::complement)
    stop("MGSSC", errmes, "E-STISIN/CN/EN problem", prog_err_id);
  hv_to_out('t', 0, "'", trimmed(m.stnam[at(small)]), "' as a subset of '", trimmed(m.stnam[at(big)]), "'");
  std::int32_t before = 0;
  mgnssbf(igno, before, errmes);
  std::vector<std::int32_t> chain(60);
  // mqsmis_model proves that `other` lies in `big` and fills level and chain, which carry_up_chain
  // needs below to move a position of `other` up to `big`.
  std::int32_t level = 0;
  if (!mqsmis_model(other, big, m.igvodurar[at(igno)] == 'n', before, level, chain, "MSSDEC", errmes))
    stop("MGSSC", errmes, "E-Not subset", prog_err_id);
  mgniss2(s, errmes);
  // Read after mgniss2 has run; a start below 1 means there is no place to write the map.
  const std::int64_t start = m.ssmpst[at(s)];
  if (start < 1) stop("MGSSC", errmes, "E-Complement subset has no room in SSMP", prog_err_id);
  const std::int32_t nbig = m.ssz[at(big)], nsmall = m.ssz[at(small)];
  // Mark the big set's positions that the subtracted set reaches.
  std::vector<char> taken(static_cast<std::size_t>(std::max(nbig, 1)), 0);
  for (std::int32_t j = 1; j <= m.ssz[at(other)]; ++j) {
    const std::int64_t p = carry_up_chain('n', level, chain, j);
    if (p >= 1 && p <= nbig) taken[at(p)] = 1;
  }
  std::int32_t counter = 0;
  // Unmarked positions are taken in rising order. With 5 elements in the big set and 2 and 4
  // marked, entries start to start + 2 become 1, 3, 5.
  for (std::int32_t i = 1; i <= nbig; ++i) {
    if (taken[at(i)]) continue;
    // Counting goes on past nsmall but writing does not, so a surplus cannot run into the next map
    // and is still caught by the comparison after the loop.
    if (counter < nsmall) d6.ssmp[at(start + counter)] = i;
    ++counter;
  }
  if (counter != nsmall) stop("MGSSC", errmes, "ssz(litstn) /= nfound", user_err_id);
}

}  // namespace hv
