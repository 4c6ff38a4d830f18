// Parser of the SUBSET statement: the qualifier, the two sets, the element
// numbers' location, and the checks of the two sets against each other.
#include "extra/subset_statement.h"

#include <cstdlib>
#include <span>
#include <vector>

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "extra/locations.h"
#include "extra/statement_reader.h"
#include "help/manual_refs.h"
#include "model/dup_table.h"
#include "model/mqmgcom1.h"
#include "model/mqunits.h"
#include "model/semantic_error.h"
#include "model/subset_relation.h"
#include "sys/token_records.h"

namespace hv {

namespace {

// Set and element numbers count from 1, and 0 stands for no set. at(0) would wrap round to a huge
// index, so callers must have a real number.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// The abort keeps the [[noreturn]] promise even if error_stop should come back.
[[noreturn]] void internal(std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop("MQSSS", errmes, prog_err_id);
  std::abort();
}

std::string name_of(std::int32_t s) { return std::string(tf_trim(mqmgcom1().stnam[at(s)])); }

// Elements of a set lie in consecutive records from stadd on, with k counted from 1: for stadd 4,
// element 3 is record 6. The result keeps its padding to 12 characters, the width that the hash
// lookup is given.
std::string element_name(std::int32_t s, std::int32_t k, std::string& errmes) {
  std::string rec(12, ' ');
  mqgtrc(mqunits().eltun, mqmgcom1().stadd[at(s)] + k - 1, rec, errmes);
  return rec;
}

// The intertemporal mix of the two sets that a subset refuses.
void mixed(StatementReader& r, bool small_has, std::int32_t s, std::int32_t b) {
  // small_has says which of the two sets is the intertemporal one; s is always the small set and b
  // the big one, so only the wording changes.
  if (!small_has) {
    r.semantic(" Set " + name_of(s) + " does not have intertemporal elements and set " + name_of(b) +
               " has intertemporal elements. This is not allowed in a subset statement.");
  } else {
    r.semantic(" Set " + name_of(s) + " has intertemporal elements and set " + name_of(b) +
               " does not have intertemporal elements. This is not allowed in a subset statement.");
  }
  hv_to_out('t', 0,
            " When using intertemporal sets in a subset statement both sets must be declared as intertemporal sets "
            "and both sets must have fixed elements, or, both sets must have intertemporal elements.");
  manreftt("hvd2.7.2.1", "[See section 7.2.1 of HVD-2.]", r.errmes());
}

// Hashes the names of the big set once, then looks up each element of the small one, so that
// membership needs no scan of the big set per element.
void element_test(StatementReader& r, std::int32_t s, std::int32_t b) {
  const Mqmgcom1& m = mqmgcom1();
  std::string& errmes = r.errmes();
  const std::int32_t nb = m.stszub[at(b)], ns = m.stszub[at(s)];
  std::vector<std::string> names(static_cast<std::size_t>(std::max(1, nb + ns)), std::string(12, ' '));
  for (std::int32_t k = 1; k <= nb; ++k) names[at(k)] = element_name(b, k, errmes);
  bool isdup = false;
  std::int32_t p1 = 0, p2 = 0;
  // Does two jobs: it refuses duplicates and leaves in the hvdup1 state the hash table that the
  // lookups below use. dallhst must therefore stay after the loop.
  hvcda("allfirst", nb, names, 12, true, isdup, p1, p2, errmes);
  if (isdup) internal(errmes, "E-Big set has duplicate elements");
  const hvdup1::State& h = hvdup1::state();
  std::int32_t previous = 0;
  for (std::int32_t k = 1; k <= ns; ++k) {
    const std::string e = element_name(s, k, errmes);
    std::int32_t pos = 0, stat = 0, skips = 0;
    hvhashpr(e, names, nb, 12, 12, true, h.hst, h.size, pos, stat, skips, errmes);
    if (stat == 1) {
      // In an intertemporal set the elements must be neighbours in the big set. Positions 2, 3, 5
      // give a report at 5, since 4 was due. The first element may stand anywhere.
      if (m.sttp[at(s)] == 'i' && k > 1 && pos != previous + 1)
        r.semantic(" This intertemporal set \"" + name_of(s) + "\" has a gap in its elements.");
      previous = pos;
    } else if (stat == 0) {
      r.semantic(" Element \"" + std::string(tf_trim(e)) + "\" of the first set \"" + name_of(s) +
                 "\" is not in this set \"" + name_of(b) + "\".");
    } else {
      internal(errmes, "E-Unexpected STAT value");
    }
  }
  dallhst(errmes);
}

void intertemporal_test(StatementReader& r, std::int32_t s, std::int32_t b) {
  const Mqmgcom1& m = mqmgcom1();
  if (!eq_ic(tf_trim(m.stistm[at(s)]), tf_trim(m.stistm[at(b)])))
    r.semantic(" The sets have different intertemporal elements stems.");
  // Marks the error at the current token as r.semantic does, but writes the text to the terminal
  // only.
  const auto terminal_semantic = [&](const std::string& text) {
    mqsme2(mqsdec().rdlno, r.sttok(), r.cm(), r.cmdnum(), r.extras(), r.errmes());
    hv_to_out('t', 0, text);
  };
  // Starts can be compared only when both have the same stiscn and it is not negative; otherwise
  // nothing is reported. With equal stiscn, a small set at 0 and a big one at 1 is an error, as 0
  // < 1.
  if (m.stiscn[at(s)] == m.stiscn[at(b)] && m.stiscn[at(s)] >= 0 && m.stisin[at(s)] < m.stisin[at(b)])
    terminal_semantic(" The first element of '" + name_of(s) + "' is not in '" + name_of(b) + "'.");
  // The mirror case at the end: the small set must not reach beyond the big one, as with 5 against
  // 4.
  if (m.stiecn[at(s)] == m.stiecn[at(b)] && m.stiecn[at(s)] >= 0 && m.stiein[at(b)] < m.stiein[at(s)])
    terminal_semantic(" The last element of '" + name_of(s) + "' is not in '" + name_of(b) + "'.");
}

void cross_checks(StatementReader& r, char stp, std::int32_t s, std::int32_t b) {
  const Mqmgcom1& m = mqmgcom1();
  const char ts = m.sttp[at(s)], tb = m.sttp[at(b)];
  if ((ts == 'n' && tb == 'i') || (ts == 'i' && tb == 'n')) {
    r.semantic(" Sets '" + name_of(s) + "' and '" + name_of(b) +
               "' are of different types; one is\\\\n  intertemporal, the other is not.");
  }
  const char es = m.stelst[at(s)], eb = m.stelst[at(b)];
  // BY_NUMBERS needs at least one set without specified elements ('u'). Then no elements can be
  // compared, so both branches return after the check for an intertemporal mix. If both sets have
  // elements, the error is reported and the comparison below still runs.
  if (stp == 'n') {
    if (es == 'u') {
      if (eb == 'i') mixed(r, false, s, b);
      return;
    }
    if (eb == 'u') {
      if (es == 'i') mixed(r, true, s, b);
      return;
    }
    r.semantic(" Cannot be 'BY_NUMBERS' as both sets have elements specified.");
  }
  if (es == 'f' && eb == 'f') {
    element_test(r, s, b);
  } else if (es == 'i' && eb == 'i') {
    intertemporal_test(r, s, b);
  } else if (es == 'i') {
    mixed(r, true, s, b);
  } else if (eb == 'i') {
    mixed(r, false, s, b);
  }
}

}  // namespace

// Walks the statement as a state machine: 1 to 5 read the sets and the words between them, 21 and
// 22 the optional qualifier, 11 to 14 the location for BY_NUMBERS, and 6 the closing ";". An early
// return leaves tbn at 0 and numss unchanged.
void mqsss(bool& eof, std::int32_t& tbn, SubsetStatementOut& out, Hvcm& cm, std::int32_t cmdnum,
           std::int32_t cmchen, bool extras, std::string& errmes) {
  CallName cn("MQSSS");
  Mqmgcom1& m = mqmgcom1();
  Mqsdec& d = mqsdec();
  eof = false;
  tbn = 0;
  out = SubsetStatementOut{};
  out.sstp = 'e';
  // Index of the first uncounted entry: with numss 1 the new subset goes to index 1. It is filled
  // while parsing and becomes valid only when numss is raised at the end.
  const std::size_t n = static_cast<std::size_t>(m.numss);
  m.ssltsn[n] = 0;
  m.ssbgsn[n] = 0;
  StatementReader r(cm, cmdnum, cmchen, extras, errmes);
  bool qualified = false, tkproc = true;
  std::int32_t subst = 0;
  int state = 1;
  // The Expecting text of the states that have one, written after a
  // lexical error or the end of the text.
  const auto text_of = [&](int st) -> std::string {
    switch (st) {
      case 1: return " Expecting name of the small set.";
      case 5: return " Expecting name of the big set.";
      case 6: return " Expecting ';'.";
      case 21: return " Expecting a SUBSET qualifier (BY_ELEMENTS or BY_NUMBERS).";
      case 22: return " Expecting ')'.";
      default: return "";
    }
  };
  // Relies on out.sstp being final, which holds because the qualifier comes before both sets. An
  // unknown set leaves the slot at 0.
  const auto set_check = [&](std::int32_t& slot) {
    std::int32_t setno = 0;
    mqsmst(r, {}, 0, setno);
    if (setno == 0) return;
    slot = setno;
    if (out.sstp == 'e' && m.stelst[at(setno)] == 'u')
      r.semantic(" Cannot be a subset (BY_ELEMENTS) as no elements of it have been specified.");
    if (out.sstp == 'n' && m.sttp[at(setno)] == 'i')
      r.semantic(" Intertemporal sets are not allowed in SUBSET (BY_NUMBERS).");
  };
  for (;;) {
    if (tkproc) {
      r.next();
      if (r.type() == 'f') {
        eof = true;
        r.syntax(text_of(state));
        return;
      }
      if (r.type() == 'e') {
        r.say(text_of(state));
        return;
      }
    }
    tkproc = true;
    switch (state) {
      case 1:
        // After one qualifier a second "(" is no longer accepted and ends in the syntax report.
        if (r.is_op("(") && !qualified) {
          state = 21;
        } else if (r.type() == 'n') {
          set_check(m.ssltsn[n]);
          state = 2;
        } else {
          return r.syntax(text_of(1));
        }
        break;
      case 21:
        if (r.is_word("BY_ELEMENTS") || r.is_word("BY_NUMBERS")) {
          out.sstp = r.is_word("BY_ELEMENTS") ? 'e' : 'n';
          state = 22;
        } else {
          return r.syntax(text_of(21));
        }
        break;
      case 22:
        if (!r.is_op(")")) return r.syntax(text_of(22));
        qualified = true;
        state = 1;
        break;
      case 2:
      case 3:
      case 4:
        if (!r.expect_word(state == 2 ? "IS" : state == 3 ? "SUBSET" : "OF")) return;
        ++state;
        break;
      case 5:
        if (r.type() != 'n') return r.syntax(text_of(5));
        set_check(m.ssbgsn[n]);
        // cross_checks indexes the tables with both set numbers, so it must not run while either
        // slot is still 0.
        if (d.hvok) cross_checks(r, out.sstp, m.ssltsn[n], m.ssbgsn[n]);
        state = out.sstp == 'e' ? 6 : 11;
        break;
      case 11:
      case 12:
      case 13:
        if (!r.expect_word(state == 11 ? "READ" : state == 12 ? "ELEMENT" : "NUMBERS")) return;
        if (++state == 14) subst = 1;
        break;
      case 14: {
        char loctp = 'r';
        bool done = false, syer = false;
        std::string lname(70, ' ');
        // subst lives outside the loop because the location takes several tokens, one call each.
        // When tkproc comes back false, the next pass handles the current token again instead of
        // reading on.
        mqsloc(loctp, subst, r, true, out.enfn, out.enhd, lname, done, syer, tkproc);
        if (syer) return;
        if (done) state = 6;
        break;
      }
      case 6: {
        if (!r.is_op(";")) return r.syntax(text_of(6));
        if (!d.hvok) return;
        const std::int32_t s = m.ssltsn[n], b = m.ssbgsn[n];
        bool answer = false;
        std::int32_t level = 0;
        // The length must match the 200 passed to mqsmis.
        std::vector<std::int32_t> chain(200);
        // Runs before numss is raised, so the new subset is not among the relations searched. If C
        // is in B and B in A, declaring C in A is answered with a note only and still counted.
        mqsmis(s, b, d.currentvodurar == 'n', m.numss, m.ssltsn, m.ssbgsn, answer, level, 200,
               "MSSDEC declared locally in MQSSS", 0, chain, errmes);
        if (answer) {
          hv_to_out('b', infun(), "Declaration of '", name_of(s), "' as a SUBSET of '", name_of(b),
                    "'.\\\\n%% Information only. \\\\n    This subset relation is a consequence of earlier subset "
                    "declarations.");
        }
        if (d.hvok) {
          ++m.numss;
          tbn = m.numss;
        }
        return;
      }
      default:
        internal(errmes, "E-Unexpected state");
    }
  }
}

}  // namespace hv
