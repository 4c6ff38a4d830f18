// Parser of the SET statement: the state machine, its head, size and
// element lists, the intertemporal element list and the completion.
#include "extra/set_statement.h"

#include <cstdlib>
#include <span>
#include <vector>

#include "core/callstack.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "extra/locations.h"
#include "extra/parser_services.h"
#include "extra/set_parser.h"
#include "extra/statement_reader.h"
#include "help/manual_refs.h"
#include "model/aux_header_table.h"
#include "model/dup_table.h"
#include "model/engine_counts.h"
#include "model/long_names.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/mqunits.h"
#include "model/name_checks.h"
#include "model/semantic_error.h"
#include "sys/token_records.h"

namespace hv {

namespace {

// Parses one SET statement token by token with a state machine and fills the row just past the
// counted sets in the global set tables. mqsst clears that row and checks the table limits, then
// run feeds tokens to step until it returns false, and finish completes the row. Listed element
// names are written to the scratch file as they are read, past record tpstel, with size counting
// them. Errors do not unwind anything: they show in hvok, and finish moves numst and tpstel only
// while hvok is still true. The records and row of a failed statement therefore stay uncounted.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

std::string num(std::int64_t v) { return std::to_string(v); }

// Digits to a number without wrap-around: false beyond 2147483647.
bool digits_value(std::string_view d, std::int64_t& v) {
  // Testing the limit after each digit keeps v small enough that the next multiplication cannot
  // overflow 64 bits, however long the string is. For "2147483648" v goes from 214748364 to
  // 2147483648 and the result is false. On false v holds a partial value that must not be used.
  // The characters are not checked here, so the caller must pass digits only.
  v = 0;
  for (char c : d) {
    v = v * 10 + (c - '0');
    if (v > 2147483647) return false;
  }
  return true;
}

bool all_digits(std::string_view d) {
  for (char c : d)
    if (c < '0' || c > '9') return false;
  // The loop finds no fault in an empty string, so emptiness has to be tested separately.
  return !d.empty();
}

}  // namespace

SetParser::SetParser(SetStatementOut& out, bool fast_stacks, Hvcm& cm, std::int32_t cmdnum, std::int32_t cmchen,
                     bool extras, std::string& errmes)
    : r(cm, cmdnum, cmchen, extras, errmes), o(out), fast(fast_stacks), m(mqmgcom1()) {
  // The row is chosen when the parser is built but counted only in finish, so numst must not
  // change in between. Slots are 1-based: with numst 6 the slot is 7, at index 6.
  slot = m.numst + 1;
}

void SetParser::stop(std::string_view text) {
  tf_set_message(r.errmes(), text);
  error_stop("MQSST", r.errmes(), prog_err_id);
  // step ends its default case with a call to stop and no return after it, so control must never
  // come back from here.
  std::abort();
}

// Reports at a saved token position instead of the current one. The range checks use it with
// dshcp, because the reader is already past the dash when they run.
void SetParser::semantic_at(std::int32_t pos, std::string_view text) {
  mqsme2(mqsdec().rdlno, pos, r.cm(), r.cmdnum(), r.extras(), r.errmes());
  r.say(text);
}

// Reads ahead with a second reader, so the current token of r stays as it is. The calls of mqssrp
// and mqsrrp bracket the look-ahead and must stay paired. Reading stops at a token of type 'f' or
// 'e', so the result can hold fewer than n tokens and callers must test its size.
std::vector<SetParser::Peeked> SetParser::peek(int n) {
  std::vector<Peeked> v;
  mqssrp(r.errmes());
  StatementReader p(r.cm(), r.cmdnum(), r.cmchen(), r.extras(), r.errmes());
  for (int k = 0; k < n; ++k) {
    p.next();
    v.push_back({p.type(), std::string(p.text())});
    if (p.type() == 'f' || p.type() == 'e') break;
  }
  mqsrrp(r.errmes());
  return v;
}

bool SetParser::peek_is(std::string_view op) {
  const std::vector<Peeked> v = peek(1);
  return !v.empty() && v[0].type == 'o' && v[0].text == op;
}

std::string SetParser::message() const {
  // The text follows from state and the flags together, so this must be called before either is
  // changed for the next token. A change to what step accepts in a state needs the same change
  // here.
  const char tp = m.sttp[at(slot)];
  switch (state) {
    case 1:
      return qlrec ? " Expecting set name." : " Expecting set name or '('.";
    case 2:
      if (maxrec) return " Expecting 'SIZE'.";
      return infrec ? " Expecting 'MAXIMUM', 'SIZE' or '('." : " Looking for information, 'MAXIMUM', 'SIZE' or '('.";
    case 3:
      return maxrec ? " Expecting set maximum size." : " Expecting set size.";
    case 4:
      // The empty set is offered only while no element has been read, which matches the size test
      // that step makes on ")" in state 4.
      return size == 0 ? " Expecting a set element name [or \")\" if defining empty set]."
                       : " Expecting a set element name.";
    case 5:
      return " Expecting ',' or '-' or ')' as part of list of fixed set elements.";
    case 7:
      if (tp == 'n')
        return maxrec ? " Expecting 'SIZE <coef>' or 'READ ELEMENTS FROM ...'."
                      : " Expecting ';' or 'READ ELEMENTS FROM ...'.";
      return maxrec ? " Expecting '(', 'SIZE <coef>' or 'READ ELEMENTS FROM ...'."
                    : " Expecting '(', ';' or 'READ ELEMENTS FROM ...'.";
    case 8:
      return " Expecting integer coefficient name.";
    case 20:
      return " Expecting \";\" to end a SET statement.";
    case 22:
      return " Expecting a SET qualifier 'INTERTEMPORAL' or 'NON_INTERTEMPORAL'.";
    case 23:
      return " Expecting \")\" to end SET qualifier.";
    case 31:
      return " Expecting intertemporal element stem.";
    case 32:
      return " Expecting '[' as part of intertemporal element specification.";
    case 33:
      // After a coefficient or a leading minus sign only an integer may follow, so the coefficient
      // is no longer offered.
      return cfrec || negfst ? " Expecting integer as part of intertemporal element."
                             : " Expecting coefficient or integer as part of intertemporal element.";
    case 34:
      return intrec ? " Expecting ']' as part of intertemporal element specification."
                    : " Expecting '+', '-' or ']' as part of intertemporal element.";
    case 35:
      return isst ? " Expecting '-' or ')' as part of intertemporal element specification."
                  : " Expecting ')' as part of intertemporal element specification.";
    default:
      return expression_message();
  }
}

void SetParser::run(bool& eof) {
  state = 1;
  // When step clears tkproc, the same token is given to the new state instead of reading another.
  // It is set again before each step, so a token is held back for one step at a time.
  bool tkproc = true;
  for (;;) {
    if (tkproc) {
      r.next();
      // End of input inside the statement is a syntax error and is also passed to the caller
      // through eof. For type 'e' just the expectation text is added.
      if (r.type() == 'f') {
        eof = true;
        r.syntax(message());
        return;
      }
      if (r.type() == 'e') {
        r.say(message());
        return;
      }
    }
    tkproc = true;
    if (!step(tkproc)) return;
  }
}

// Always returns false, so that "return syntax_end()" in step both reports the token and ends the
// loop in run.
bool SetParser::syntax_end() {
  r.syntax(message());
  return false;
}

void SetParser::add_element(std::string_view token) {
  const std::int32_t eltun = mqunits().eltun;
  if (eltun == 0) stop("E-Expect ELTUN nonzero");
  // Counting first puts element number size at record tpstel + size: with tpstel 20 the third name
  // goes to record 23. tpstel itself stays put until finish, so the names of a failed statement
  // are simply written over later.
  ++size;
  std::string shortn(12, ' '), longn(40, ' ');
  dxhlngelt(token, shortn, longn, r.errmes());
  // The record is 52 characters, the short name in the first 12 and the long name in the other 40.
  // duplicates relies on this layout.
  mqptrc(eltun, dxinc1().tpstel + size, tf_fit(shortn, 12) + tf_fit(longn, 40), r.errmes());
}

void SetParser::check_element_name(std::string_view token) {
  bool ok = false;
  std::string msg(256, ' ');
  hvchname("Set element", token, true, ok, msg, r.errmes());
  if (!ok) r.syntax(" " + std::string(tf_trim(msg)));
}

// Expands "first - second". The first name was already written by state 4, so this adds only the
// names after it: c1 - c3 writes c2 and c3.
void SetParser::range(std::string_view second) {
  check_element_name(first);
  check_element_name(second);
  const std::string_view a = first;
  const std::string_view b = second;
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  if (n == 0) return semantic_at(dshcp, " Element names before and after this have no common stem.");
  while (n > 0 && a[n - 1] >= '0' && a[n - 1] <= '9') --n;
  // The loop above gives back digits that belong to both names: a10 and a12 share "a1", but the
  // stem must be "a" so that 10 is compared with 12. If nothing is left after the stem, as in a -
  // a1, there is no number to count from.
  if (n >= a.size() || n >= b.size())
    return semantic_at(dshcp, " Expected at least one digit after common stem in names before and after this.");
  // This second test catches names made of digits alone, such as 10 - 12, whose common part
  // vanishes once its digits are given back.
  if (n == 0) return semantic_at(dshcp, " Element names before and after this have no common stem.");
  const std::string stem(a.substr(0, n));
  const std::string_view d1 = a.substr(n), d2 = b.substr(n);
  if (!all_digits(d1) || !all_digits(d2))
    return semantic_at(dshcp, " Expected digits only after common stem in names before and after this.");
  std::int64_t i1 = 0, i2 = 0;
  if (!digits_value(d1, i1) || !digits_value(d2, i2))
    return semantic_at(dshcp, " Numbers after the common stem must be less than 2147483648.");
  if (i1 >= i2) return semantic_at(dshcp, " After the common stem, expected first integer to be less than the second.");
  const std::size_t l1 = d1.size(), l2 = d2.size();
  // Widths may differ only when the numbers are written without padding, as in a9 - a11 or a0 -
  // a10. Refused are a01 - a2 (first longer), a08 - a100 (padded first number) and a1 - a02
  // (padded second number).
  if (l1 > l2 || (l1 < l2 && d1[0] == '0' && l1 > 1) || (l1 < l2 && d2[0] == '0')) {
    semantic_at(dshcp, " Digits before and after the common stem do not match.");
    const std::string s1 = num(i1), s2 = num(i2);
    std::string hint = "   Expected '" + stem + s1 + " - " + stem + s2 + "'";
    // Offers a padded form as well when the plain numbers differ in width. For a08 - a100 the hint
    // gives a8 - a100 or a008 - a100.
    if (s1.size() < s2.size())
      hint += " or '" + stem + std::string(s2.size() - s1.size(), '0') + s1 + " - " + stem + s2 + "'";
    r.say(hint.substr(0, 75));
    return;
  }
  // With an error already found the set will not be counted, so no names are generated for it.
  if (!mqsdec().hvok) return;
  for (std::int64_t j = i1 + 1; j <= i2; ++j) {
    std::string d = num(j);
    // Equal widths mean padded numbers, so the padding is kept: a08 - a11 gives a09, a10, a11. For
    // a9 - a11 the names a10 and a11 are used as they come.
    if (l1 == l2 && d.size() < l2) d = std::string(l2 - d.size(), '0') + d;
    const std::string name = stem + d;
    add_element(name);
  }
}

// Runs at the closing bracket, when all names are on the scratch file, and reads them back from
// there. This way names generated by a range are compared as well as those typed.
void SetParser::duplicates() {
  if (size < 2) return;
  const std::int32_t eltun = mqunits().eltun;
  std::vector<std::string> names(static_cast<std::size_t>(size));
  std::string rec(52, ' ');
  for (std::int32_t k = 1; k <= size; ++k) {
    mqgtrc(eltun, dxinc1().tpstel + k, rec, r.errmes());
    names[at(k)] = rec.substr(0, 12);
  }
  bool isdup = false;
  std::int32_t i = 0, j = 0;
  hvcda("first", size, names, 12, true, isdup, i, j, r.errmes());
  if (!isdup) return;
  // The lower element number is reported first, and the name quoted is the later one as it was
  // typed. For (a1, a2, A1) that is A1, with elements 1 and 3.
  if (i > j) std::swap(i, j);
  r.semantic(" The same name (ignoring case) \"" + std::string(tf_trim(names[at(j)])) +
             "\" has been used for\\\\n  element numbers " + num(i) + " and " + num(j) + " in this set.");
}

void SetParser::set_name() {
  bool ok = false;
  std::string msg(256, ' ');
  hvchname("set", r.text(), true, ok, msg, r.errmes());
  if (!ok) r.syntax(" " + std::string(tf_trim(msg)));
  bool found = false;
  std::int32_t pos = 0;
  // Searches just the counted sets, so the row being filled is not compared with itself. After an
  // error the name is stored all the same and parsing goes on, which lets later errors be reported
  // too.
  gicfd(r.text(), m.mmnst, std::span<const std::string>(m.stnam), 1, m.numst, found, pos, r.errmes());
  if (found) r.semantic(" This has already been used as a set.");
  tf_assign(m.stnam[at(slot)], r.text().substr(0, 12));
}

std::int32_t SetParser::size_coefficient() {
  bool found = false;
  std::int32_t c = 0;
  gicfd(r.text(), m.mmncs, std::span<const std::string>(m.csnam), 1, m.numcs, found, c, r.errmes());
  if (!found) {
    r.semantic(" Unknown coefficient.");
    // Zero stands for no coefficient, and finish skips it in its memory check.
    return 0;
  }
  integer_parameter_checks(c);
  return c;
}

void SetParser::integer_parameter_checks(std::int32_t c) {
  // The tests are chained so that a coefficient gets one message, for the first rule it breaks.
  // The same rules apply to size coefficients and to those in intertemporal elements.
  if (m.cstp[at(c)] != 'i') {
    r.semantic(" This is not an integer coefficient.");
  } else if (m.csnind[at(c)] != 0) {
    r.semantic(" Set size coefficients must have no arguments.");
  } else if (m.csdif[at(c)] != 0 && mqsdec().dfvodurar != 'y') {
    r.semantic(" Set size coefficients must be parameters.");
  }
}

void SetParser::time_coefficient() {
  bool found = false;
  char which = ' ', vod = 'n';
  std::int32_t pos = 0;
  mqsmcv(r.text(), found, which, pos, vod, r.errmes());
  // Set even when the name is then refused, so that the rest of the element is parsed as if a
  // coefficient had been given.
  cfrec = true;
  if (which == 'c') {
    if (mqsdec().currentvodurar == 'n' && vod == 'y')
      r.semantic(" This coefficient \"" + std::string(r.text()) +
                 "\" is a Vodurar one, so is  only allowed in Vodurar statements.");
    if (isst) {
      o.iscn = pos;
      // The integer part starts at zero, so p[T] means T + 0. A following +3 replaces it in state
      // 33.
      o.isin = 0;
    } else {
      o.iecn = pos;
      o.iein = 0;
    }
    integer_parameter_checks(pos);
  } else if (which == 'v') {
    r.semantic(" Variables are not expected here.");
  } else {
    r.semantic(" Unknown coefficient.");
  }
}

void SetParser::stem() {
  std::string_view s = r.text();
  if (s.size() > 6) {
    r.syntax(" Intertemporal element stem names are restricted to 6 characters.");
    // The stem field of the output has 6 characters. The cut stem is used from here on, so the
    // comparison of the two stems still works after the error.
    s = s.substr(0, 6);
  }
  if (isst) {
    stem1 = std::string(s);
    return;
  }
  stem2 = std::string(s);
  if (!eq_ic(stem1, stem2)) r.semantic(" Intertemporal elements stems are different.");
}

void SetParser::end_of_time_list() {
  // After an error the coefficients and integers may be incomplete, so no count is derived from
  // them.
  if (!mqpflags().semchk || !mqsdec().hvok) return;
  // isst is still true when no dash was read, which means a list of one element: the end is a copy
  // of the start and the count below becomes 1.
  if (isst) {
    o.iecn = o.iscn;
    o.iein = o.isin;
  }
  // Equal coefficients cancel out, so the count is known now: p[T] - p[T+3] gives 3 - 0 + 1 = 4.
  // Two plain integers both have coefficient 0 and count as equal too.
  const bool fixed = o.iscn == o.iecn;
  const std::int64_t n = static_cast<std::int64_t>(o.iein) - o.isin + 1;
  const std::int32_t given = m.stszub[at(slot)];
  if (o.szst == 'f') {
    if (!fixed) {
      r.semantic(" Set size fixed but not a fixed number of elements.\\\\n  [ Use 'MAXIMUM SIZE', not 'SIZE'. ]");
    } else if (n != given) {
      r.semantic(" Number of elements " + num(n) + " does not agree with set size " + num(given) + " specified.");
    }
  } else if (fixed) {
    o.szst = 'f';
    // With no size stated, the count becomes the size. A stated maximum must equal the count,
    // because the count cannot vary.
    if (!maxrec) {
      m.stszub[at(slot)] = static_cast<std::int32_t>(n);
    } else if (n != given) {
      r.semantic(" The fixed number " + num(n) + " of elements does not agree with the\\\\n  MAXIMUM SIZE " +
                 num(given) + " specified. [ Use just 'SIZE', not 'MAXIMUM SIZE'. ]");
    }
  } else {
    // The count depends on coefficient values, so any stated maximum stays in stszub as the bound.
    o.szst = 'i';
  }
  m.stelst[at(slot)] = 'i';
  tf_assign(o.istm, stem1);
}

// Returns true to go on and false to end the statement, whether it is complete or in error; hvok
// tells the two apart. Clearing tkproc hands the current token to the next state.
bool SetParser::step(bool& tkproc) {
  const char tp = r.type();
  const bool word = tp == 'n';
  switch (state) {
    case 1:
      if (r.is_op("(") && !qlrec) {
        state = 22;
      } else if (word || tp == 'd') {
        set_name();
        state = 2;
      } else if (tp == 'o') {
        r.syntax(" " + std::string(r.text()) + " is reserved as an operator. It cannot be used as a SET name.");
        manreftt("hvd2.4.2.1", "[See Section 4.2.1 of HVD-2.]", r.errmes());
        return false;
      } else {
        return syntax_end();
      }
      return true;
    case 22:
      if (!word) return syntax_end();
      if (r.is_word("INTERTEMPORAL")) {
        m.sttp[at(slot)] = 'i';
      } else if (r.is_word("NON_INTERTEMPORAL")) {
        m.sttp[at(slot)] = 'n';
      } else {
        // The unknown kind 'u' lets parsing go on after the error, and state 7 takes a bracket
        // after it as the start of an intertemporal list.
        m.sttp[at(slot)] = 'u';
        r.semantic(" Unexpected SET qualifier. Expected 'INTERTEMPORAL' or 'NON_INTERTEMPORAL'.");
      }
      sttpsp = true;
      state = 23;
      return true;
    case 23:
      if (!r.is_op(")")) return syntax_end();
      // Back in state 1, this flag keeps a second qualifier from being accepted.
      qlrec = true;
      state = 1;
      return true;
    case 2:
      if (tp == 'i') {
        if (infrec) {
          r.syntax(" More than one lot of information given.  All but the first are ignored.");
        } else {
          tf_assign(m.stlb[at(slot)], r.text().substr(0, 80));
          infrec = true;
        }
      } else if (r.is_word("SIZE")) {
        // A plain SIZE is taken as fixed until state 3 finds a coefficient and changes it to 'c'.
        // After MAXIMUM the status is left for the element list or the READ to settle.
        if (!maxrec) o.szst = 'f';
        state = 3;
      } else if (r.is_word("MAXIMUM") && !maxrec) {
        maxrec = true;
      } else if (word && !maxrec) {
        tkproc = false;
        state = 7;
      } else if (r.is_op("(") && !maxrec) {
        // An intertemporal set may have either kind of list, and only the second token after the
        // bracket tells them apart: "(p[T]" has "[" there, while "(p1, p2)" has a comma. The
        // bracket is kept for state 7 in the first case.
        const std::vector<Peeked> ahead = m.sttp[at(slot)] == 'i' ? peek(2) : std::vector<Peeked>{};
        if (ahead.size() == 2 && ahead[1].type == 'o' && ahead[1].text == "[") {
          tkproc = false;
          state = 7;
        } else {
          o.szst = 'f';
          m.stelst[at(slot)] = 'f';
          size = 0;
          state = 4;
        }
      } else if (r.is_op("=") && !maxrec) {
        return equals();
      } else {
        return syntax_end();
      }
      return true;
    case 3:
      if (tp == 'd') {
        std::int32_t v = 0;
        // Nine digits are at most 999999999, which fits the 32-bit v. After this error v stays 0.
        if (r.text().size() > 9) {
          r.syntax(" Set sizes are restricted to 9 characters.");
        } else {
          hvchti(r.text(), v, r.errmes());
          if (v == 0) r.semantic(" At present, size zero is not allowed.");
        }
        m.stszub[at(slot)] = v;
        state = 7;
      } else if (tp == 'r') {
        r.syntax(" Set sizes cannot contain a decimal point.");
        return false;
      } else if (word) {
        o.szst = 'c';
        // The word just read is the coefficient itself, so state 8 must see it again. From state 7
        // the word SIZE is used up and state 8 reads a new token.
        tkproc = false;
        state = 8;
      } else {
        return syntax_end();
      }
      return true;
    case 8:
      if (!word) return syntax_end();
      o.szcn = size_coefficient();
      state = 20;
      return true;
    case 7: {
      const char kind = m.sttp[at(slot)];
      if (kind != 'n' && r.is_word("READ")) {
        r.syntax(" \"READ ELEMENTS\" is not allowed for intertemporal sets.");
        manreftt("hvd2.3.1", "[See section 3.1 of HVD-2.]", r.errmes());
        return false;
      }
      if (kind != 'n' && (r.is_op("(") || (kind == 'u' && r.is_op(";")))) {
        isst = true;
        state = 31;
      } else if (kind == 'n' && r.is_op(";") && !maxrec) {
        // A set with no elements given may end right here. After MAXIMUM SIZE it may not, since a
        // size coefficient or READ must follow.
        return false;
      } else if (r.is_word("READ")) {
        m.stelst[at(slot)] = 'r';
        if (o.szst != 'f') o.szst = 'e';
        state = 12;
      } else if (r.is_word("SIZE") && maxrec) {
        o.szst = 'c';
        state = 8;
      } else {
        return syntax_end();
      }
      return true;
    }
    case 12:
      if (!r.expect_word("ELEMENTS")) return false;
      // mqsloc is a state machine of its own, and subst keeps its place from one token to the
      // next.
      subst = 1;
      state = 13;
      return true;
    case 13: {
      char loctp = 'r';
      bool done = false, syer = false;
      std::string lname(70, ' ');
      mqsloc(loctp, subst, r, true, o.elfn, o.elhd, lname, done, syer, tkproc);
      if (syer) return false;
      if (done) state = 20;
      return true;
    }
    case 4:
      // Operators spelled with letters are also accepted, so such a word can still name an
      // element.
      if (word || tp == 'd' || tp == 'q' || (tp == 'o' && is_letters(r.text()))) {
        if (tp == 'q') r.syntax(" Quoted strings not allowed as set elements.");
        const std::string token(r.text());
        if (!dshrec) {
          check_element_name(token);
          add_element(token);
          // Kept in case a dash follows, when range needs it as the start of the range.
          first = token;
        } else {
          range(token);
        }
        state = 5;
      } else if (r.is_op(")") && size == 0) {
        m.stszub[at(slot)] = 0;
        state = 20;
      } else {
        return syntax_end();
      }
      return true;
    case 5:
      if (r.is_op(",")) {
        commarec = true;
        dshrec = false;
        state = 4;
      } else if (r.is_op("-")) {
        dshrec = true;
        // The position of the dash is saved now because range runs one token later and reports its
        // errors at the dash.
        dshcp = r.sttok();
        state = 4;
      } else if (r.is_op(")")) {
        m.stszub[at(slot)] = size;
        duplicates();
        state = 20;
      } else {
        return syntax_end();
      }
      return true;
    case 20:
      if (!r.is_op(";")) return syntax_end();
      if (bracketdepth != 0) {
        r.syntax(" Bracket mismatch problem in set expression.");
        return false;
      }
      return false;
    case 31:
      if (!word) return syntax_end();
      stem();
      state = 32;
      return true;
    case 32:
      if (!r.is_op("[")) return syntax_end();
      // Cleared for each of the two elements, so that what the start contained does not restrict
      // the end.
      cfrec = intrec = negfst = false;
      mult = 1;
      state = 33;
      return true;
    case 33:
      if (word && !cfrec && !negfst) {
        time_coefficient();
        state = 34;
      } else if (tp == 'd' && !intrec) {
        intrec = true;
        std::int64_t v = 0;
        if (!digits_value(r.text(), v)) v = 0;
        const auto value = static_cast<std::int32_t>(mult * v);
        if (isst) {
          o.isin = value;
          // Zero replaces the initial -1 and marks an element without a coefficient, which
          // end_of_time_list compares like a coefficient number.
          if (!cfrec) o.iscn = 0;
        } else {
          o.iein = value;
          if (!cfrec) o.iecn = 0;
        }
        state = 34;
      } else if (r.is_op("-") && !negfst && !cfrec) {
        negfst = true;
        mult = -1;
      } else {
        return syntax_end();
      }
      return true;
    case 34:
      if (r.is_op("]")) {
        state = 35;
      } else if ((r.is_op("+") || r.is_op("-")) && !intrec) {
        // The sign is applied to the integer that follows: p[T-2] gives the integer part -2.
        // Nothing may be added after an integer, so p[2+T] is refused.
        mult = r.is_op("+") ? 1 : -1;
        state = 33;
      } else {
        return syntax_end();
      }
      return true;
    case 35:
      if (r.is_op("-") && isst) {
        isst = false;
        state = 31;
      } else if (r.is_op(")")) {
        end_of_time_list();
        state = 20;
      } else {
        return syntax_end();
      }
      return true;
    default:
      // States 41 to 59 belong to the forms after "=". Any other unknown state is a program error.
      if (state > 40 && state < 60) return expression_step(tkproc);
      stop("E-Unexpected state");
  }
}

bool SetParser::is_letters(std::string_view t) {
  if (t.empty()) return false;
  for (char c : t)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

void SetParser::finish(std::int32_t& tbn) {
  Mqsdec& d = mqsdec();
  Dxinc1& e = dxinc1();
  if (d.hvok) {
    const char kind = m.sttp[at(slot)];
    const char el = m.stelst[at(slot)];
    // Intertemporal elements are accepted whatever the size status.
    if (kind == 'i' && !((o.szst == 'f' && el == 'f') || el == 'i' || el == '=')) {
      r.semantic(
          " Intertemporal sets must have fixed elements or intertemporal elements.\\\\n  Fixed elements should be "
          "specified as in case (1) of the reference\\\\n  given here. Intertemporal elements should be specified "
          "as in case (5)\\\\n  of the reference given here.");
      manreftt("hvd2.3.1", "[See section 3.1 of HVD-2.]", r.errmes());
    }
    if (r.extras()) {
      for (std::int32_t c : {o.szcn, o.iscn, o.iecn}) {
        // Values up to zero mean no coefficient, or are marks of the "=" forms, and must be
        // skipped before at(c) is used as an index.
        if (c <= 0 || !m.csow[at(c)]) continue;
        r.semantic(" Coefficient '" + std::string(tf_trim(m.csnam[at(c)])) +
                   "' cannot be used in the definition of\\\\n  an \"extra\" set since it is not in memory.");
      }
    }
    if (o.stcui == 'e') store_expression();
    // hvok is tested again because storing the expression can itself find an error. stelst is also
    // read afresh below for the same reason.
    if (d.hvok) {
      m.numst = slot;
      if (m.stszub[at(slot)] < 0) m.stszub[at(slot)] = 0;
      const char el2 = m.stelst[at(slot)];
      if (el2 == 'f' || (el2 == 'i' && r.extras() && !e.dopre)) {
        // Claims the block of element records: with tpstel 20 and size 5 the set starts at record
        // 21 and tpstel becomes 25.
        m.stadd[at(slot)] = e.tpstel + 1;
        e.tpstel += m.stszub[at(slot)];
      }
      tbn = m.numst;
    }
  }
  // Follows the block above because that still needs the stelst value which is overwritten here.
  if (d.hvok && simple_complement) {
    o.stp = 'C';
    o.iscn = o.iecn = derived_set::complement;
    m.stelst[at(slot)] = 'u';
  }
}

void mqsst(bool& eof, std::int32_t& tbn, SetStatementOut& out, bool fast_stacks, Hvcm& cm, std::int32_t cmdnum,
           std::int32_t cmchen, bool extras, std::string& errmes) {
  CallName cn("MQSST");
  Mqmgcom1& m = mqmgcom1();
  Mgbas1& b = mgbas1();
  eof = false;
  tbn = 0;
  out = SetStatementOut{};
  // Saved for the check at the end that a failed statement has left these counts alone.
  const std::int32_t st0 = m.numst, ss0 = m.numss, ig0 = m.numig;
  // The 0-based index of the new row, equal to at(slot) in the parser. The row is reset because an
  // earlier failed statement may have left values in it.
  const std::size_t s = static_cast<std::size_t>(m.numst);
  tf_assign(m.stnam[s], "");
  tf_assign(m.stlb[s], "");
  m.stadd[s] = 0;
  m.stszub[s] = 0;
  m.stelst[s] = 'u';
  m.sttp[s] = 'n';
  if (m.numst >= b.dimntermssetexp) {
    hv_to_out('b', infun(), "NUMST=", std::to_string(m.numst), ", DimNTermsSetExp=",
              std::to_string(b.dimntermssetexp));
    hv_to_out('b', infun(), "NUMIG=", std::to_string(m.numig), ", IGTP(NUMIG-1)=\"",
              m.numig > 1 ? m.igtp[at(m.numig - 1)] : std::string("  "), "\"");
    tf_set_message(errmes, "E-DimNTermsSetExp is too small");
    error_stop("MQSST", errmes, prog_err_id);
  }
  if (m.numst >= b.dimnumsetsingleton) {
    tf_set_message(errmes, "E-DimNumSetSingleton is too small");
    error_stop("MQSST", errmes, prog_err_id);
  }
  // These arrays are indexed only after the two limit checks have shown that s lies within them.
  b.ntermssetexp[s] = 0;
  b.numsetsingleton[s] = 0;
  SetParser p(out, fast_stacks, cm, cmdnum, cmchen, extras, errmes);
  p.run(eof);
  p.finish(tbn);
  // A changed count here would leave a half-built set or subset in the tables, so it stops the
  // program instead of being reported as a user error.
  if (!mqsdec().hvok && (m.numst != st0 || m.numss != ss0 || m.numig != ig0)) {
    tf_set_message(errmes, "E-Must not increase NUMST/SS/IG if HVOK is false");
    error_stop("MQSST", errmes, prog_err_id);
  }
}

}  // namespace hv
