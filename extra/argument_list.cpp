// Argument lists of WRITE and DISPLAY statements.
#include "extra/argument_list.h"

#include <cstdlib>
#include <span>
#include <vector>

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "extra/element_args.h"
#include "extra/index_checks.h"
#include "extra/parser_services.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "model/mqunits.h"
#include "model/semantic_error.h"
#include "model/subset_relation.h"
#include "model/table_queries.h"

namespace hv {

namespace {

// Reads the bracketed arguments after a coefficient or variable name, checks them against its
// declaration and appends their token records to the statement's token area. One parser object
// serves one call: its constructor checks the caller's codes, then a small state machine opens
// each argument with its expected set, parses it as an index or quoted element, and closes it by
// writing records. The per-argument arrays, addressed by the 1-based narg, carry results from
// parsing to closing and to the final checks, so an argument must be closed before narg moves on.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

[[noreturn]] void internal(std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop("MQSGA", errmes, prog_err_id);
  std::abort();
}

std::string set_name(std::int32_t s) { return std::string(tf_trim(mqmgcom1().stnam[at(s)])); }

bool is_subset(std::int32_t small, std::int32_t big, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  bool answer = false;
  std::int32_t level = 0;
  std::vector<std::int32_t> chain(200);
  mqsmis(small, big, mqsdec().currentvodurar == 'n', m.numss, m.ssltsn, m.ssbgsn, answer, level, 200,
         "DSSDEC declared locally in MQSGA", 0, chain, errmes);
  return answer;
}

// Holds references to the caller's objects, so it must not outlive the call. Use one object per
// list: run() resets only the output, while fullas_, repeat_reported_ and the per-argument arrays
// start fresh only at construction.
class ArgParser {
 public:
  ArgParser(std::string_view igtype, std::int32_t cvno, char which, StatementReader& r, IndexStack& stack,
            TokenArea& tk, std::span<const std::int32_t> alt, ArgList& out)
      : cvno_(cvno), which_(which), r_(r), stack_(stack), tk_(tk), alt_(alt), o_(out) {
    static constexpr std::string_view kKinds[] = {"cs", "vr", "eq", "fm", "ud", "rd", "wr", "ds"};
    static constexpr const char* kDesc[] = {"Coefficient declaration", "Variable declaration", "Equation",
                                            "Formula", "Update", "Read statement", "Write statement",
                                            "Display statement"};
    for (std::size_t k = 0; k < 8; ++k)
      if (igtype == kKinds[k]) desc_ = kDesc[k];
    if (desc_.empty()) internal(r.errmes(), "E-Unexpected IGTYPE: " + std::string(igtype));
    // The largest limit equals the length of the per-argument arrays, here and in ArgList; raising
    // it means widening those too.
    switch (which) {
      case 'c':
      case 'v':
      case ' ':
        maxarg_ = 7;
        break;
      case 'p':
        maxarg_ = 2;
        break;
      case 'i':
      case 'I':
        maxarg_ = 1;
        break;
      default:
        internal(r.errmes(), "E-Unexpected WHICH");
    }
    semchk_ = mqpflags().semchk;
    // declared() takes any kind but 'c' from the variable tables, so 'p', 'i' and a blank are
    // refused here when a name is given to check against.
    if (semchk_ && cvno > 0 && which != 'c' && which != 'v' && which != 'I')
      internal(r.errmes(), "E-Unexpected value of WHICH");
  }

  void run() {
    o_ = ArgList{};
    if (semchk_) o_.astp = 's';
    const PeekedToken p = peek_token(r_, true);
    // The parenthesis is only peeked at, because the loop expects to read it as its own first
    // token. A name without a list goes straight to after_list() with narg 0.
    if (p.type == 'e') {
      o_.syer = true;
    } else if (p.type == 'o' && p.text == "(") {
      // A syntax error skips the closing checks, which would otherwise judge a half-read list.
      if (!loop()) return;
    }
    after_list();
  }

 private:
  std::int32_t declared() const {
    const Mqmgcom1& m = mqmgcom1();
    return which_ == 'c' ? m.csnind[at(cvno_)] : m.vcnind[at(cvno_)];
  }
  std::int32_t declared_set(std::int32_t k) const {
    const Mqmgcom1& m = mqmgcom1();
    // The set lists of all names lie end to end in one table, with a start position for each name.
    // With start 5, the set of argument 2 is entry 5 + 2 - 1 = 6.
    return which_ == 'c' ? m.csstn[at(m.csstnp[at(cvno_)] + k - 1)] : m.vcstn[at(m.vcstnp[at(cvno_)] + k - 1)];
  }

  // Leaves exsetn_ at 0 when checking is off, no name is given or the argument lies beyond the
  // declared number; later steps read 0 as "no expected set" and skip their set checks.
  void start_argument() {
    exsetn_ = 0;
    if (semchk_ && cvno_ > 0 && declared() >= o_.narg) exsetn_ = declared_set(o_.narg);
  }

  // Counts the argument as kind `kind`; false beyond the most allowed.
  bool count(char kind) {
    // Only the first surplus argument is reported, while narg keeps counting. With a limit of 7,
    // argument 8 gives the message and argument 9 is read silently; neither touches the arrays.
    if (o_.narg > maxarg_) {
      if (o_.narg == maxarg_ + 1)
        r_.semantic(" Number of arguments must not exceed " + std::to_string(maxarg_) + ".");
      return false;
    }
    o_.isinel[at(o_.narg)] = kind;
    o_.ieint[at(o_.narg)] = 0;
    elsno_[at(o_.narg)] = 0;
    return true;
  }

  // The syntax error of a state, with the end of the statement noted; a
  // faulty token gets the text only.
  bool wrong(std::string_view text) {
    o_.syer = true;
    if (r_.type() == 'e') {
      r_.say(text);
    } else {
      if (r_.type() == 'f') o_.eof = true;
      r_.syntax(text);
    }
    return false;
  }

  // State 1 wants "(", state 2 an argument, state 3 a "," or ")". Returns false only after a
  // syntax error has been noted in the output.
  bool loop() {
    int state = 1;
    for (;;) {
      r_.next();
      if (state == 1) {
        // run() has already seen the parenthesis, so another token here is a program error rather
        // than a mistake in the statement.
        if (r_.type() == 'f' || r_.type() == 'e') internal(r_.errmes(), "E-Unexpected state");
        if (!r_.is_op("(")) internal(r_.errmes(), "E-Expected (");
        o_.narg = 1;
        start_argument();
        state = 2;
        continue;
      }
      if (state == 2) {
        if (r_.type() == 'n') {
          if (!index_argument()) return false;
        } else if (r_.type() == 'q') {
          if (!element_argument()) return false;
        } else {
          return wrong(" Expecting a set mapping, index or element name.");
        }
        state = 3;
        continue;
      }
      if (!r_.is_op(",") && !r_.is_op(")")) return wrong(" Expecting ',' or ')' to end an argument.");
      close_argument();
      if (r_.is_op(")")) return true;
      ++o_.narg;
      start_argument();
      state = 2;
    }
  }

  // A "+" or "-" after the argument is refused; else the position of the
  // token after it.
  bool no_offset(std::string_view text, std::int32_t& sttok) {
    const PeekedToken p = peek_token(r_);
    sttok = p.sttok;
    if (p.type == 'o' && (p.text == "+" || p.text == "-")) {
      syntax_at(r_, p.sttok, text);
      o_.syer = true;
      return false;
    }
    return true;
  }

  // Resolves the name in a fixed order: the set given by the alternative list, then the
  // statement's quantifier stack, then an active loop index. A 0 in the alternative list falls
  // through to the other two.
  bool index_argument() {
    const std::string name(r_.text());
    const std::int32_t sttok = r_.sttok();
    Dxinc5& d = dxinc5();
    std::string& errmes = r_.errmes();
    const bool alt = !alt_.empty() && o_.narg <= static_cast<std::int32_t>(alt_.size()) && alt_[at(o_.narg)] > 0;
    std::int32_t p = 0;
    for (std::int32_t k = 1; k <= stack_.tpinsk && !alt; ++k)
      if (eq_ic(tf_trim(stack_.inisk[at(k)]), tf_trim(tf_fit(name, 12)))) {
        p = k;
        break;
      }
    bool isloop = false, reported = false;
    std::int32_t loopindex = -1, loopset = -1;
    if (p == 0 && !alt) {
      indexisloopindex(name, d.mmnin, std::span<const std::string>(d.innam), isloop, loopindex, loopset, errmes);
      if (!isloop) {
        bool found = false;
        char which = ' ', vodurarch = ' ';
        std::int32_t pos = 0;
        // The set mapping lookup only chooses the message: a mapping ends the parse as a syntax
        // error, while an unknown name is a semantic error and reading goes on.
        mqsmcv(name, found, which, pos, vodurarch, errmes);
        if (found) {
          syntax_at(r_, sttok, " Set Mappings not allowed in " + desc_ + ".");
          o_.syer = true;
          return false;
        }
        r_.semantic(" Index is not active (or unknown set mapping).");
        reported = true;
      }
    }
    std::int32_t setno = 0;
    bool counted = count('i');
    bool repeated = false;
    if (counted) {
      // A reference into the output. It stays 0 for an alternative-list set, and close_argument()
      // relies on that 0 to write a set record instead of an index record.
      std::int32_t& ie = o_.ieint[at(o_.narg)];
      if (alt) {
        setno = alt_[at(o_.narg)];
      } else if (p > 0) {
        // A negative set number becomes 0, which switches off the subset check further down.
        setno = std::max(0, stack_.stnisk[at(p)]);
        ie = stack_.innisk[at(p)];
      } else if (isloop) {
        setno = loopset;
        ie = loopindex;
      } else if (!reported) {
        r_.semantic(" Index is not active.");
      }
      if (o_.narg > 1 && ie > 0) {
        // Unnumbered arguments are left out of this comparison. For (i,i,i) the second i is
        // reported; the third is found repeated too but gives no second message.
        for (std::int32_t k = 1; k < o_.narg; ++k)
          if (o_.isinel[at(k)] == 'i' && o_.ieint[at(k)] == ie) repeated = true;
        if (repeated && !repeat_reported_) {
          r_.semantic(" Repeated indices not allowed here.");
          repeat_reported_ = true;
        }
      }
      if (mqsdec().hvok) {
        const std::string iname = ie > 0 ? d.innam[at(ie)] : name;
        mqsitch(setno, exsetn_, 'i', iname, mqsdec().currentvodurar, sttok, r_);
      }
    }
    if (!counted) return true;
    std::int32_t after = 0;
    if (!no_offset(" Index offsets not allowed in " + desc_ + ".", after)) return false;
    setno_[at(o_.narg)] = setno;
    if (semchk_ && cvno_ > 0 && setno > 0 && exsetn_ > 0) {
      // The index must stay within the declared set. Full coverage also needs the reverse
      // inclusion: an index over a proper subset is accepted, but the list then counts as partial.
      if (!is_subset(setno, exsetn_, errmes)) {
        semantic_at(r_, after, " Expected index \"" + std::string(tf_trim(name)) + "\" to range over (a subset of) \"" +
                                   set_name(exsetn_) + "\".");
      } else if (mqsdec().hvok && fullas_) {
        fullas_ = is_subset(exsetn_, setno, errmes);
      }
    }
    // A list such as (i,i) reaches only the diagonal, so it cannot cover the whole coefficient.
    if (repeated) fullas_ = false;
    return true;
  }

  bool element_argument() {
    const std::string text(r_.text());
    const std::int32_t sttok = r_.sttok();
    const bool counted = count('e');
    if (tf_trim(text).empty())
      r_.semantic(" Expected an element name between the quotes \"\".");
    std::int32_t after = 0;
    if (!no_offset(" Integer offset not allowed after set element.", after)) return false;
    if (!semchk_) return true;
    // A fixed element picks out one position of its argument, so the list is no longer full.
    fullas_ = false;
    if (counted && cvno_ > 0 && exsetn_ > 0) {
      std::int32_t el = 0, elsno = 0;
      // The two results belong together: el is a position within set elsno, which is either the
      // expected set or a one-element set, where el is 1.
      mqscen(text, exsetn_, el, elsno, mqsdec().currentvodurar, sttok, r_);
      el_ieint_[at(o_.narg)] = el;
      elsno_[at(o_.narg)] = elsno;
      o_.ieint[at(o_.narg)] += el;
    }
    return true;
  }

  // Writes the records of the current argument. Nothing is written once a semantic error has
  // cleared semok, nor for surplus arguments, which have no array entries.
  void close_argument() {
    if (!mqpflags().semok || o_.narg > maxarg_) return;
    const std::size_t k = at(o_.narg);
    std::string& errmes = r_.errmes();
    // This table is shared and outlives the parser, so an entry left by an earlier list is cleared
    // first.
    mqsrwd1().seteltisin[k] = 0;
    if (o_.isinel[k] == 'e') {
      tk_.put("el", o_.ieint[k], " ", errmes);
      if (exsetn_ > 0 && elsno_[k] > 0) {
        tk_.put("st", elsno_[k], " ", errmes);
        mqsrwd1().seteltisin[k] = elsno_[k];
      }
    } else if (o_.ieint[k] == 0 && setno_[k] > 0) {
      // A set of a list of set names.
      tk_.put("st", setno_[k], " ", errmes);
    } else {
      std::int32_t nrec = 0;
      mqtio(mqunits().recun, TokenArea::kRecords, "MMREC", std::span<std::string>(tk_.rec), tk_.tprec + 1, false,
            o_.ieint[k], 0, nrec, errmes);
      // Records go in after the last one used: with tprec 4 and two records written, they start at
      // 5 and tprec becomes 6.
      tk_.tprec += nrec;
    }
  }

  void after_list() {
    if (!semchk_) return;
    if (cvno_ > 0) {
      const std::int32_t expected = declared();
      // No list at all is accepted and stands for the whole coefficient; fullas_ is then still
      // true, so astp can become 'a'.
      if (o_.narg != expected && o_.narg != 0)
        r_.semantic(" Expected " + std::to_string(expected) + " argument(s), but found " + std::to_string(o_.narg) +
                    ".");
    }
    o_.astp = mqsdec().hvok && fullas_ ? 'a' : 's';
    // narg may exceed the limit here, and the loop below would then read past the arrays.
    if (o_.narg > maxarg_) return;
    const Dxinc5& d = dxinc5();
    for (std::int32_t k = 1; k <= stack_.tpinsk; ++k) {
      bool found = false;
      // An index quantified in the statement has to appear as an index argument: with i and j
      // quantified, (i,"x") is reported for j. el_ieint_ is 0 for index arguments, so the
      // subtraction leaves their number unchanged.
      for (std::int32_t a = 1; a <= o_.narg; ++a)
        if (o_.ieint[at(a)] - el_ieint_[at(a)] == stack_.innisk[at(k)] && o_.isinel[at(a)] == 'i') found = true;
      if (!found)
        r_.semantic(" ALL index '" + std::string(tf_trim(d.innam[at(stack_.innisk[at(k)])])) +
                    "' expected in one argument.");
    }
  }

  std::int32_t cvno_;
  char which_;
  StatementReader& r_;
  IndexStack& stack_;
  TokenArea& tk_;
  std::span<const std::int32_t> alt_;
  ArgList& o_;
  std::string desc_;
  std::int32_t maxarg_ = 7;
  bool semchk_ = true;
  // Starts true and is only ever cleared: by an element, a repeated index, or an index that covers
  // less than the declared set.
  bool fullas_ = true;
  bool repeat_reported_ = false;
  std::int32_t exsetn_ = 0;
  std::array<std::int32_t, 7> el_ieint_{}, elsno_{}, setno_{};
};

}  // namespace

void mqsga(std::string_view igtype, std::int32_t cvno, char which, StatementReader& r, IndexStack& stack,
           TokenArea& tk, std::span<const std::int32_t> alt_sets, ArgList& out) {
  CallName cn("MQSGA");
  ArgParser(igtype, cvno, which, r, stack, tk, alt_sets, out).run();
}

}  // namespace hv
