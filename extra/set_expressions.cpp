// The forms of the SET statement after "=": set expressions of unions,
// intersections and complements of sets and single elements, products,
// ranked sets and copies, with the subsets they imply and the storing of
// an expression for the run.
#include <algorithm>
#include <span>

#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "extra/locations.h"
#include "extra/parser_services.h"
#include "extra/set_parser.h"
#include "extra/table_room.h"
#include "help/manual_refs.h"
#include "model/aux_header_table.h"
#include "model/engine_counts.h"
#include "model/mgbas1.h"
#include "model/mqunits.h"
#include "model/product_names.h"
#include "model/semantic_error.h"
#include "model/setexp_eval.h"
#include "model/setexp_stacks.h"
#include "model/subset_relation.h"
#include "sys/token_records.h"

namespace hv {

namespace {

// Turns the tables' numbers, which count from 1, into indexes from 0. A number of 0 would wrap to
// a huge index, so set numbers found by name are tested for > 0 before they are used here.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// The limits are also written out as 500 in the messages of `add_term` and `add_singleton`; change
// them together.
constexpr std::size_t kMaxTerms = 500;
constexpr std::size_t kMaxSingletons = 500;

// An operator of a set expression: its term code, or 0.
std::int32_t operator_code(char type, std::string_view text) {
  if (type == 'o') {
    if (text == "+") return -5;
    if (text == "-") return -6;
    if (text == "\\") return -7;
  }
  // The words are accepted as 'n' or 'o', but not as 'q', so a quoted "union" stays an element
  // name and is no operator.
  if (eq_ic(text, "UNION") && (type == 'n' || type == 'o')) return -3;
  if (eq_ic(text, "INTERSECT") && (type == 'n' || type == 'o')) return -4;
  return 0;
}

}  // namespace

std::string SetParser::set_name_of(std::int32_t s) const { return std::string(tf_trim(m.stnam[at(s)])); }

// Texts for the states that expect a particular token. State 45 has none here because
// `expect_word` checks its "BY"; it gets the empty text, like the states outside the "=" forms.
std::string SetParser::expression_message() const {
  switch (state) {
    case 41: return "Expecting first set name as part of set complement statement.";
    case 42: return "Expecting \"x\", \"ranked\" or \";\"  in set product/ranked/equality.";
    case 43: return "Expecting second set name as part of set product statement.";
    case 44: return "Expecting \"UP\" or \"DOWN\" as part of Set Ranked statement.";
    case 46: return "Expecting Coefficient or Variable name as part of Set Ranked statement.";
    case 51: return "Expecting set name or element or ( as part of set expression.";
    case 52: return "Expecting set operator or ) as part of set expression.";
    default: return "";
  }
}

bool SetParser::equals() {
  bool syer = false, answer = false;
  // The test for a quantifier reads tokens, so the position is saved before it and restored after
  // it. The restore comes before both early returns, and the parse then starts again right after
  // the "=".
  mqssrp(r.errmes());
  mqsiq(3, syer, answer, r.cm(), r.cmdnum(), r.cmchen(), r.extras(), r.errmes());
  mqsrrp(r.errmes());
  if (syer) return false;
  if (answer) {
    o.setcnd = true;
    r.semantic(
        " At present, sets defined by a condition are not\\\\n  allowed in \"extra\" statements (that is, those on a "
        "Command file).");
    return false;
  }
  // An opening bracket can only begin an expression. Anything else starts in state 41, since a
  // first set name may still turn out to begin a copy, a product, a ranking or an expression.
  state = peek_is("(") ? 51 : 41;
  return true;
}

// Terms are kept in the order written, as one number each: a set is its positive number, "(" is
// -1, ")" is -2, operators are -3 to -7, and single elements are -21 and below. `place` only tells
// in the stop message which call overflowed. The result is true whenever the method returns.
bool SetParser::add_term(std::int32_t term, int place) {
  if (terms.size() >= kMaxTerms) {
    r.say("NTermsExpression=" + std::to_string(terms.size()) + ", MaxTermsExpression=500");
    stop("E-MaxTermsExpression is too small [" + std::to_string(place) + "]");
  }
  terms.push_back(term);
  return true;
}

bool SetParser::add_singleton(int place) {
  if (singletons.size() >= kMaxSingletons) {
    r.say("NSingletonExpression=" + std::to_string(singletons.size()) + ", MaxSingletonExpression=500");
    stop("E-MaxSingletonExpression is too small [" + std::to_string(place) + "]");
  }
  // The element is stored first because its term code comes from the new list size: the first
  // element becomes -21, the second -22. The codes stay clear of the brackets and operators, which
  // all lie above -20.
  singletons.push_back(tf_fit(r.text(), 16));
  o.stcui = 'e';
  return add_term(-20 - static_cast<std::int32_t>(singletons.size()), place);
}

// The checks on a set of an expression: its elements known now and not
// intertemporal.
bool SetParser::expression_set(std::int32_t setno) {
  // A number of 0 or less has no table entry to look at. Errors found below are reported without
  // ending the parse, so the result is true in every case.
  if (setno <= 0) return true;
  if (m.stelst[at(setno)] == 'u')
    r.semantic(" Sets in set expression statements must have element names.\\\\n   But this set '" +
               set_name_of(setno) + "' has unknown elements.");
  if (m.sttp[at(setno)] == 'i')
    r.semantic(
        " Intertemporal sets are not allowed in SET statements\\\\n  of the form \"set1 = set2 <etc> ;\".");
  return true;
}

bool SetParser::after_operand(bool& /*tkproc*/) {
  // The ";" is only peeked at, so it is still the next token when state 20 takes over.
  state = peek_is(";") ? 20 : 52;
  return true;
}

// Records that set `small` lies in set `big`, as a new subset entry with its own group of type
// "ss". After any error nothing is recorded. Room is made before the counters rise, because the
// new numbers are used as indexes at once.
void SetParser::add_subset(std::int32_t small, std::int32_t big) {
  if (!mqsdec().hvok) return;
  room_for_groups(m.numig + 1, r.errmes());
  room_for_subsets(m.numss + 1, r.errmes());
  ++m.numig;
  m.igtp[at(m.numig)] = "ss";
  m.igtbn[at(m.numig)] = 0;
  m.ncsrig[at(m.numig)] = 0;
  ++m.numss;
  m.ssltsn[at(m.numss)] = small;
  m.ssbgsn[at(m.numss)] = big;
  o.tbn2 = m.numss;
  o.stp = 'e';
}

void SetParser::copy() {
  o.stcui = '=';
  const std::int32_t t = setno1;
  if (t > 0) {
    if (m.sttp[at(t)] == 'i') {
      // An intertemporal source needs an explicit qualifier, and that qualifier must make the new
      // set something other than intertemporal. Without a qualifier, or with the intertemporal
      // one, an error is reported.
      if (sttpsp && m.sttp[at(slot)] == 'i') {
        r.semantic(" Set statments of the form \"SET (INTERTEMPORAL) set1 = set2 ;\"\\\\n   where set2 is an "
                   "intertemporal set are not allowed.");
      } else if (!sttpsp) {
        r.semantic(
            " Intertemporal sets are only allowed in SET statements\\\\n  of the form \"set1 = set2 ;\" when an "
            "explicit qualifier\\\\n   \"(INTERTEMPORAL)\" or \"(NON_INTETEMPORAL)\" is included.");
      }
    }
    if (m.stelst[at(t)] == 'u')
      r.semantic(" Sets in set equality statements must have element names.\\\\n   But this set '" +
                 set_name_of(t) + "' has unknown elements.");
  }
  if (mqsdec().hvok && t > 0) {
    o.szst = m.stszst[at(t)];
    m.stszub[at(slot)] = m.stszub[at(t)];
    // The mark '=' stays only if the source's elements are not fixed yet; for a source marked 'f'
    // it is replaced just below and the elements are copied now.
    m.stelst[at(slot)] = '=';
    if (m.stelst[at(t)] == 'f') {
      m.stelst[at(slot)] = 'f';
      const std::int32_t eltun = mqunits().eltun;
      // The copy gets its own records, beginning after the last one in use. With `tpstel` 40 and a
      // source of 3 elements at 11, records 11 to 13 go to 41 to 43. `tpstel` itself is not moved
      // here.
      const std::int32_t start = dxinc1().tpstel + 1;
      m.stadd[at(slot)] = start;
      std::string rec(52, ' ');
      for (std::int32_t k = 0; k < m.stszub[at(t)]; ++k) {
        mqgtrc(eltun, m.stadd[at(t)] + k, rec, r.errmes());
        mqptrc(eltun, start + k, rec, r.errmes());
      }
    }
    o.iscn = o.iecn = derived_set::equal;
    o.isin = o.iein = t;
    // Equal sets lie in each other, so the relation is recorded both ways. If the types differ, as
    // for a non-intertemporal copy of an intertemporal set, neither is recorded.
    if (m.sttp[at(t)] == m.sttp[at(slot)]) {
      add_subset(t, slot);
      add_subset(slot, t);
    }
  }
  o.enfn = 0;
  tf_assign(o.enhd, "");
}

void SetParser::product(std::int32_t second) {
  const std::int32_t a = setno1, b = second;
  o.stcui = 'p';
  if (!mqsdec().hvok || a <= 0 || b <= 0) return;
  o.szst = 'p';
  // The multiplication is done in 64 bits so that it cannot wrap: 50000 by 50000 gives 2500000000,
  // which is reported as too large rather than stored as a wrong 32-bit size.
  const std::int64_t n = static_cast<std::int64_t>(m.stszub[at(a)]) * m.stszub[at(b)];
  if (n > 2147483647) {
    r.semantic(" A set product cannot have more than 2147483647 elements.");
    return;
  }
  m.stszub[at(slot)] = static_cast<std::int32_t>(std::max<std::int64_t>(n, 0));
  const char ea = m.stelst[at(a)], eb = m.stelst[at(b)];
  // Element names can be built now only if both sets have theirs fixed. Otherwise just the state
  // is noted: 'u' if either set has unknown elements, else 'p'.
  if (ea == 'f' && eb == 'f') {
    m.stelst[at(slot)] = 'f';
    m.stadd[at(slot)] = dxinc1().tpstel + 1;
    bool ok = false;
    std::string p1(12, ' '), p2(12, ' '), q1(255, ' '), q2(255, ' ');
    std::int64_t n1 = 0, n2 = 0;
    std::int32_t probset = 0;
    std::vector<std::string> dummy(1, std::string(12, ' '));
    mgelpr(mqunits().eltun, 1, dummy, m.stnam[at(a)], m.stnam[at(b)], m.stnam[at(slot)], m.stadd[at(a)],
           m.stadd[at(b)], m.stadd[at(slot)], m.stszub[at(a)], m.stszub[at(b)], ok, p1, p2, n1, n2, probset, q1, q2,
           r.errmes());
    // The names fail when two different pairs shorten to the same name. `n1` and `n2` tell which
    // elements of the first or second set clash, so a `probset` other than 1 or 2 would make the
    // message meaningless.
    if (!ok) {
      if (probset != 1 && probset != 2) stop("E-Unexpected ProbSetNo");
      r.semantic(" Unable to assign names for elements of Set product.\\\\n [Problem occurs with elements \"" +
                 std::string(tf_trim(q1)) + "\" (number " + std::to_string(n1) + ") and\\\\n   \"" +
                 std::string(tf_trim(q2)) + "\" (number " + std::to_string(n2) + ") of the " +
                 (probset == 1 ? "first " : "second") + " set.");
      hv_to_out('t', 0, "  When trying to assign elements, these elements are both\\\\n   truncated to \"",
                std::string(tf_trim(p1)), "\".]");
      manreftt("hvd2.4.6.10", "[See section 4.6.10 of HVD-2.]", r.errmes());
    }
  } else {
    m.stelst[at(slot)] = (ea == 'u' || eb == 'u') ? 'u' : 'p';
  }
  m.sttp[at(slot)] = 'n';
  o.iscn = o.iecn = derived_set::product;
  o.isin = a;
  o.iein = b;
}

// The first set of a product or ranking.
void SetParser::ranked() {
  // Called once the "x" or "RANKED" after the name shows which form this is. It only reports
  // errors; the caller sets the form and the next state, so the rest of the statement is still
  // parsed.
  const std::int32_t t = setno1;
  if (t <= 0) return;
  if (m.stelst[at(t)] == 'u')
    r.semantic(" Sets in set union/intersect/prod/complement/ranked  \\\\n    statements must have element "
               "names.\\\\n   But the earlier set \"" + set_name_of(t) + "\" has unknown elements.");
  if (m.sttp[at(t)] == 'i')
    r.semantic(" Intertemporal sets are not allowed in SET\\\\n   union/interesct/prod/complement/ranked statements.");
  if (sttpsp && m.sttp[at(slot)] == 'i')
    r.semantic(" The set qualifier \"(INTERTEMPORAL)\" is not allowed in SET\\\\n   "
               "union/interesct/prod/complement/ranked statements.");
}

// Handles one token according to `state`. True means go on with the next token; false ends the
// statement, either after an error or, for a copy, because its ";" has been read.
bool SetParser::expression_step(bool& tkproc) {
  const char tp = r.type();
  switch (state) {
    case 41:
      if (tp == 'n') {
        mqsmst(r, {}, 0, setno1);
        // One token of lookahead decides the form. In "A + B" the operator makes A the first term,
        // and state 52 then reads the "+". In "A x B", "A RANKED ..." or "A ;" no operator
        // follows, so A waits in `setno1` for state 42.
        const std::vector<Peeked> ahead = peek(1);
        if (!ahead.empty() && operator_code(ahead[0].type, ahead[0].text) != 0) {
          expression_set(setno1);
          o.stcui = 'e';
          add_term(setno1, 1);
          state = 52;
        } else {
          state = 42;
        }
        return true;
      }
      if (tp == 'q') {
        add_singleton(1);
        state = 52;
        return true;
      }
      return syntax_end();
    case 42:
      if (r.is_word("x")) {
        ranked();
        o.stcui = 'p';
        state = 43;
        return true;
      }
      if (r.is_word("RANKED")) {
        ranked();
        o.stcui = 'r';
        state = 44;
        return true;
      }
      if (r.is_op(";")) {
        copy();
        return false;
      }
      return syntax_end();
    case 43: {
      if (tp != 'n') return syntax_end();
      // Only the "x" branch of state 42 leads here, and it sets 'p'; anything else is an internal
      // error, not one of the user's.
      if (o.stcui != 'p') stop("E-Expect set product in STATE 43");
      std::int32_t second = 0;
      mqsmst(r, {}, 0, second);
      product(second);
      state = 20;
      return true;
    }
    case 44:
      if (!r.is_word("UP") && !r.is_word("DOWN")) return syntax_end();
      ranked_down = r.is_word("DOWN");
      state = 45;
      return true;
    case 45:
      if (!r.expect_word("BY")) return false;
      state = 46;
      return true;
    case 46: {
      if (tp != 'n') return syntax_end();
      bool found = false;
      char which = ' ', vod = 'n';
      std::int32_t pos = 0;
      mqsmcv(r.text(), found, which, pos, vod, r.errmes());
      const std::string q = "\"" + std::string(r.text()) + "\"";
      const bool outside = mqsdec().currentvodurar == 'n';
      const std::int32_t t = setno1;
      if (which == 'c') {
        if (outside && vod == 'y')
          r.semantic(" This coefficient " + q + " is a Vodurar one, so is  only allowed in Vodurar statements.");
        // The order of these tests matters: the argument's set is looked up only once there is
        // known to be exactly one argument. At most one of the three errors is reported.
        if (m.cstp[at(pos)] != 'r') {
          r.semantic(" This Coefficient " + q + " is not a REAL Coefficient so is not allowed here.");
        } else if (m.csnind[at(pos)] != 1) {
          r.semantic(" Only Coefficients with one argument are allowed here, but\\\\n  this Coefficient has " +
                     std::to_string(m.csnind[at(pos)]) + " arguments.");
        } else if (t > 0 && m.csstn[at(m.csstnp[at(pos)])] != t) {
          r.semantic(" The argument of this Coefficient does not range over the set \"" + set_name_of(t) + "\".");
        }
        // The sign of `iein` tells the kinds apart: a coefficient is stored as its positive
        // number, a variable as the negative of its number, and an unknown name as 0.
        o.iein = pos;
      } else if (which == 'v') {
        if (outside) r.semantic(" This variable " + q + " is only allowed in Vodurar statements.");
        if (m.vcnind[at(pos)] != 1) {
          r.semantic(" Only variables with one argument are allowed here, but\\\\n  this variable has " +
                     std::to_string(m.vcnind[at(pos)]) + " arguments.");
        } else if (t > 0 && m.vcstn[at(m.vcstnp[at(pos)])] != t) {
          r.semantic(" The argument of this variable does not range over the set \"" + set_name_of(t) + "\".");
        }
        o.iein = -pos;
      } else {
        r.semantic(" Unknown coefficient or variable.");
        o.iein = 0;
      }
      o.iscn = o.iecn = derived_set::ranked;
      o.isin = t;
      o.istm = ranked_down ? "d     " : "u     ";
      // Ranking only reorders, so the new set takes the size of the old one and is recorded as its
      // subset. Only this direction is recorded, unlike for a copy.
      if (mqsdec().hvok && t > 0) {
        o.szst = m.stszst[at(t)];
        m.stszub[at(slot)] = m.stszub[at(t)];
        m.stelst[at(slot)] = 'R';
        add_subset(slot, t);
      }
      state = 20;
      return true;
    }
    case 51:
      if (r.is_op("(")) {
        // The state stays 51, because an operand or a further "(" must still follow.
        add_term(-1, 2);
        ++bracketdepth;
        return true;
      }
      if (tp == 'q') {
        add_singleton(3);
        return after_operand(tkproc);
      }
      if (tp == 'n') {
        std::int32_t s3 = 0;
        mqsmst(r, {}, 0, s3);
        o.stcui = 'e';
        // Picks out exactly "A - B ;" where B has unknown elements, A has known ones and neither
        // is intertemporal. This one form skips `expression_set`, which would report B's unknown
        // elements, and keeps both sets in `isin` and `iein`. The size test comes first so that
        // `terms[0]` and `terms[1]` exist.
        const bool complement_of_unknown = s3 > 0 && terms.size() == 2 && terms[0] > 0 && terms[1] == -6 &&
                                           peek_is(";") && m.stelst[at(s3)] == 'u' && m.sttp[at(s3)] != 'i' &&
                                           m.sttp[at(terms[0])] != 'i' && m.stelst[at(terms[0])] != 'u';
        if (complement_of_unknown) {
          simple_complement = true;
          o.isin = terms[0];
          o.iein = s3;
        } else {
          expression_set(s3);
        }
        add_term(s3, 4);
        return after_operand(tkproc);
      }
      return syntax_end();
    case 52: {
      if (r.is_op(")")) {
        add_term(-2, 5);
        // A depth below 0 means a ")" without its "(": in "A + B)" the count goes from 0 to -1.
        if (--bracketdepth < 0) {
          r.syntax(" Is no earlier matching \"(\"");
          return false;
        }
        // Without a ";" the state stays 52, since another ")" or an operator may follow.
        if (peek_is(";")) state = 20;
        return true;
      }
      const std::int32_t code = operator_code(tp, r.text());
      if (code == 0) return syntax_end();
      add_term(code, 5);
      state = 51;
      return true;
    }
    default:
      stop("E-Unexpected state");
  }
}

// Stores the terms and single elements in the arrays shared by all sets, evaluates the expression
// at once if every set in it is fixed, and then records the subsets that its operators imply.
void SetParser::store_expression() {
  Mgbas1& b = mgbas1();
  std::string& e = r.errmes();
  const auto count = static_cast<std::int32_t>(terms.size());
  const auto nsing = static_cast<std::int32_t>(singletons.size());
  b.ntermssetexp[at(slot)] = count;
  std::int32_t offset = 0;
  // Each set's terms follow those of the sets before it, so the start is the sum of their counts:
  // counts 3, 0 and 5 put the new terms at index 8. The new set must not be counted in `numst`
  // yet, or its own terms would be added to the offset.
  for (std::int32_t k = 1; k <= m.numst; ++k) offset += b.ntermssetexp[at(k)];
  // The array must grow before the terms are written. With `fast` twice the needed size is asked
  // for.
  if (offset + count > b.dimsetexparray) mgrasetexparray((offset + count) * (fast ? 2 : 1), e);
  for (std::int32_t k = 0; k < count; ++k) b.setexparray[static_cast<std::size_t>(offset + k)] = terms[at(k + 1)];
  b.numsetsingleton[at(slot)] = nsing;
  std::int32_t soffset = 0;
  for (std::int32_t k = 1; k <= m.numst; ++k) soffset += b.numsetsingleton[at(k)];
  if (soffset + nsing > b.dimsetsingletonarray) mgrasetsingletonarray((soffset + nsing) * (fast ? 2 : 1), e);
  for (std::int32_t k = 0; k < nsing; ++k)
    b.setsingletonarray[static_cast<std::size_t>(soffset + k)] = tf_fit(singletons[at(k + 1)], 12);
  o.szst = 'e';
  m.stelst[at(slot)] = 'E';
  o.iscn = o.iecn = derived_set::expression;
  bool all_fixed = true;
  std::vector<std::int32_t> sets;
  std::vector<std::int32_t> ops;
  // Sorts the terms into sets and operators for the subset rules below. Brackets and single
  // elements go into neither list, and single elements do not stop `all_fixed`.
  for (std::int32_t t : terms) {
    if (t > 0) {
      sets.push_back(t);
      if (m.stelst[at(t)] != 'f') all_fixed = false;
    } else if (t > -20 && t != -1 && t != -2) {
      ops.push_back(t);
    }
  }
  if (all_fixed) {
    o.szst = 'f';
    m.stelst[at(slot)] = 'f';
    m.stadd[at(slot)] = dxinc1().tpstel + 1;
    bool ok = false;
    std::string errortype(20, ' ');
    std::int32_t sz = 0, start = m.stadd[at(slot)];
    MqStatementContext ctx{r.extras(), mqsdec().rdlno, r.sttok(), r.cmdnum()};
    // `mgstexp` is given the set's number and not the terms, so the terms, the elements and the
    // start address have to be stored before this call. The size is taken over only on success.
    mgstexp("mq", slot, mqunits().eltun, true, false, infun(), ctx, ok, errortype, sz, start, e);
    if (ok) m.stszub[at(slot)] = sz;
  }
  if (!mqsdec().hvok) return;
  // The test for an empty list is needed because `all_of` is true for no operators at all, as in
  // "(A)". "+" counts as a union here.
  const bool all_union = !ops.empty() && std::all_of(ops.begin(), ops.end(), [](std::int32_t c) {
    return c == -3 || c == -5;
  });
  const bool all_intersect =
      !ops.empty() && std::all_of(ops.begin(), ops.end(), [](std::int32_t c) { return c == -4; });
  if (all_union) {
    // Each set of a union lies in the result; for an intersection below it is the other way round.
    for (std::int32_t s : sets) add_subset(s, slot);
  } else if (all_intersect) {
    for (std::int32_t s : sets) add_subset(slot, s);
  } else if (terms.size() == 3 && terms[0] > 0 && (terms[1] == -6 || terms[1] == -7)) {
    const std::int32_t k = terms[0], u = terms[2];
    // "-" demands that the second set is already known to lie in the first, directly or through a
    // chain of subsets; "\" makes no such demand. A single element as second operand has no set to
    // look up.
    if (terms[1] == -6 && u > 0) {
      bool answer = false;
      std::int32_t level = 0;
      std::vector<std::int32_t> chain(200);
      mqsmis(u, k, mqsdec().currentvodurar == 'n', m.numss, m.ssltsn, m.ssbgsn, answer, level, 200, "MSSDEC", 0,
             chain, e);
      if (!answer) {
        r.semantic(" Set '" + set_name_of(u) + "' is not a subset of set '" + set_name_of(k) + "'.");
        return;
      }
    }
    add_subset(slot, k);
  } else if (terms.size() > 3) {
    // Only complements (outside brackets, or at all): within the first
    // operand, when that is a set. A single element or a bracket first
    // implies nothing: "a" \ B \ C does not lie in B, (A + B) - C not in A.
    bool only_minus_outside = true;
    int depth = 0;
    for (std::int32_t t : terms) {
      if (t == -1) ++depth;
      else if (t == -2) --depth;
      else if (t < 0 && t > -20 && depth == 0 && t != -6 && t != -7) only_minus_outside = false;
    }
    const bool only_minus = std::all_of(ops.begin(), ops.end(), [](std::int32_t c) { return c == -6 || c == -7; });
    if (only_minus || (only_minus_outside && terms[0] > 0)) {
      // The first operand: the first term after the opening brackets. A
      // parsed expression always has one.
      std::size_t first = 0;
      while (first < terms.size() && terms[first] == -1) ++first;
      if (first == terms.size() || (terms[first] <= 0 && terms[first] > -20)) stop("E-Expected FirstSetFound TRUE");
      if (terms[first] > 0) add_subset(slot, terms[first]);
    }
  }
}

}  // namespace hv
