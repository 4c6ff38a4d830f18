// Element and set-expression arguments of WRITE and DISPLAY statements.
#include "extra/element_args.h"

#include <cstdlib>
#include <vector>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "extra/table_room.h"
#include "extra/write_parse.h"
#include "help/manual_refs.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "model/mqunits.h"
#include "model/name_checks.h"
#include "model/subset_relation.h"
#include "model/vodurar_flags.h"
#include "sys/token_records.h"

namespace hv {

namespace {

// Resolves a quoted element against the set an argument expects, and reads bracketed lists of set
// and element names for the alternative form. An element of a set with listed elements is looked
// up directly. Where the elements are not available yet, a one-element set stands in for it: an
// existing one is reused if possible, otherwise one is made, and it is declared a subset of the
// expected set. That path grows the shared set, subset, group and element tables, so room is
// requested before any count moves.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

std::string set_name(std::int32_t s) { return std::string(tf_trim(mqmgcom1().stnam[at(s)])); }

// stadd is the record of the set's first element, so element k is at stadd + k - 1: with stadd 41,
// the third element is record 43.
std::string element_of(std::int32_t s, std::int32_t k, std::string& errmes) {
  std::string rec(12, ' ');
  mqgtrc(mqunits().eltun, mqmgcom1().stadd[at(s)] + k - 1, rec, errmes);
  return rec;
}

// The name of the new set of one element: "S@" and the element, or, when
// that is taken among the first `last` sets, "S@" and five x's ending in
// the lowest free number.
std::string one_element_set_name(std::string_view element, std::int32_t last, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  const auto taken = [&](const std::string& name) {
    for (std::int32_t j = 1; j <= last; ++j)
      if (eq_ic(tf_trim(m.stnam[at(j)]), tf_trim(name))) return true;
    return false;
  };
  std::string name = std::string("S@") + std::string(element);
  // "S@" leaves ten characters for the element, so elements that differ only after the tenth get
  // the same name and the later one falls through to the numbered form.
  if (name.size() > 12) name.resize(12);
  if (!taken(name)) return name;
  for (std::int32_t i = 1; i <= 99999; ++i) {
    std::string tail = "xxxxx";
    const std::string digits = std::to_string(i);
    // The number overwrites the right end of the x's: 12 gives "S@xxx12", and 99999 fills all five
    // places.
    tail.replace(tail.size() - digits.size(), digits.size(), digits);
    name = "S@" + tail;
    if (!taken(name)) return name;
  }
  hv_to_out('t', 0, " Too many elements of run-time sets used in MERQO Input file");
  tf_set_message(errmes, "E - Element set names exhausted");
  error_stop("MQSCEN", errmes, user_err_id);
  std::abort();
}

// The one-element set `small` declared a subset of `big`.
void declare_subset(std::int32_t small, std::int32_t big, char currentvodurar, std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  // Both tables are given room before either count is raised, as the subset and its group are
  // entered as a pair.
  room_for_subsets(m.numss + 1, errmes);
  room_for_groups(m.numig + 1, errmes);
  ++m.numss;
  ++m.numig;
  const std::size_t s = at(m.numss);
  m.ssltsn[s] = small;
  m.ssbgsn[s] = big;
  m.sstp[s] = 'e';
  m.ssenfn[s] = 0;
  tf_assign(m.ssenhd[s], "");
  m.ssvodurar[s] = currentvodurar;
  m.igtp[at(m.numig)] = "ss";
  m.igtbn[at(m.numig)] = m.numss;
  m.ncsrig[at(m.numig)] = 0;
}

// A new set of one element, a subset of `exsetn`; returns its number.
std::int32_t make_one_element_set(std::string_view element, std::int32_t exsetn, char currentvodurar,
                                  std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  room_for_sets(m.numst + 1, errmes);
  room_for_groups(m.numig + 1, errmes);
  Dxinc1& e = dxinc1();
  const std::string name12 = tf_fit(element, 12);
  // The element name is written twice at 12 characters and padded with 28 blanks, 52 in all. The
  // record goes to tpstel + 1, and stadd below takes the raised count, so element 1 of the new set
  // reads back this record.
  mqptrc(mqunits().eltun, e.tpstel + 1, name12 + name12 + std::string(28, ' '), errmes);
  ++e.tpstel;
  ++m.numst;
  ++m.numig;
  const std::int32_t n = m.numst;
  const std::size_t k = at(n);
  m.stelst[k] = 'f';
  m.stszub[k] = 1;
  m.sttp[k] = m.sttp[at(exsetn)];
  m.stadd[k] = e.tpstel;
  m.stelfn[k] = 0;
  tf_assign(m.stelhd[k], "");
  m.stiscn[k] = -1;
  m.stiecn[k] = -1;
  m.stisin[k] = 0;
  m.stiein[k] = 0;
  tf_assign(m.stistm[k], "");
  m.stvodurar[k] = currentvodurar;
  m.stszcn[k] = 0;
  m.stszst[k] = 'f';
  if (k < m.stnamedby.size()) m.stnamedby[k] = ' ';
  // The new set is already counted but not yet named, so the search for a free name stops at n - 1
  // and leaves its own slot out.
  tf_assign(m.stnam[k], one_element_set_name(tf_trim(element), n - 1, errmes));
  tf_assign(m.stlb[k], "Set with one element " + std::string(tf_trim(element)) + ", a subset of " +
                           tf_fit(m.stnam[at(exsetn)], 12));
  m.igtp[at(m.numig)] = "st";
  m.igtbn[at(m.numig)] = n;
  m.ncsrig[at(m.numig)] = 0;
  return n;
}

}  // namespace

void mqscen(std::string_view eltnam, std::int32_t exsetn, std::int32_t& eltno, std::int32_t& elstno,
            char currentvodurar, std::int32_t sttok, StatementReader& r) {
  CallName cn("MQSCEN");
  std::string& errmes = r.errmes();
  // Both results stay 0 on every path that returns after an error, so the caller can tell that no
  // element was found.
  eltno = 0;
  elstno = 0;
  const std::string_view name = tf_trim(eltnam);
  // A blank name has been reported by the argument list.
  if (name.empty()) return;
  bool isok = true;
  std::string message(256, ' ');
  hvchname("Set element", name, true, isok, message, errmes);
  if (!isok) {
    syntax_at(r, sttok, " " + std::string(tf_trim(message)));
    return;
  }
  Mqmgcom1& m = mqmgcom1();
  const char code = m.stelst[at(exsetn)];
  switch (code) {
    case 'f':
      // Compares at most the first 12 characters, ignoring case, and returns the position within
      // the expected set: a match on the third element gives eltno 3.
      for (std::int32_t k = 1; k <= m.stszub[at(exsetn)]; ++k) {
        if (eq_ic(tf_trim(element_of(exsetn, k, errmes)), name.substr(0, 12))) {
          eltno = k;
          elstno = exsetn;
          return;
        }
      }
      semantic_at(r, sttok, " Expected an element of the set '" + set_name(exsetn) + "'.");
      return;
    case 'i':
      semantic_at(r, sttok, " Intertemporal elements of intertemporal sets are not\\\\n  allowed as arguments.");
      manreftt("hvd2.4.2.4", "[See Section 4.2.4 of HVD-2.]", errmes);
      return;
    case 'u':
      semantic_at(r, sttok, " No elements of the set '" + set_name(exsetn) + "' have been declared.");
      return;
    // For these codes membership is not checked here; the element goes on to the one-element set
    // path below.
    case '=':
    case 'E':
    case 'F':
    case 'R':
    case 'p':
    case 'r':
      break;
    default:
      hv_to_out('t', 0, "EXSETN=", std::to_string(exsetn), ", stnam(exsetn)=\"", set_name(exsetn), "\"");
      hv_to_out('t', 0, "\\\\n %% STELST(EXSETN)=", std::string(1, code));
      tf_set_message(errmes, "E-Unexpected STELST");
      error_stop("MQSCEN", errmes, prog_err_id);
      std::abort();
  }
  // A set of one element already made for this element.
  std::vector<std::int32_t> candidates;
  const std::string_view first12 = name.substr(0, std::min<std::size_t>(12, name.size()));
  for (std::int32_t j = 1; j <= m.numst; ++j) {
    if (m.stelst[at(j)] != 'f' || m.stszub[at(j)] != 1) continue;
    if (currentvodurar == 'n') {
      char ps = 'n';
      mqsstp(j, ps, errmes);
      if (ps == 'y') continue;
    }
    if (eq_ic(tf_trim(element_of(j, 1, errmes)), first12)) candidates.push_back(j);
  }
  std::vector<std::int32_t> chain(200);
  // A candidate already contained in the expected set settles the matter without adding to any
  // table, which is why this comes before the reuse below.
  for (std::int32_t j : candidates) {
    bool answer = false;
    std::int32_t level = 0;
    mqsmis(j, exsetn, currentvodurar == 'n', m.numss, m.ssltsn, m.ssbgsn, answer, level, 200,
           "MSSDEC declared locally in MQSCEN", 0, chain, errmes);
    if (answer) {
      eltno = 1;
      elstno = j;
      return;
    }
  }
  // Reuse saves a set but still needs a new subset entry. If "x" was first used with set A, using
  // it with an unrelated set B takes the same one-element set and declares it within B; a further
  // use with B then returns from the loop above.
  const std::int32_t small =
      candidates.empty() ? make_one_element_set(first12, exsetn, currentvodurar, errmes) : candidates.front();
  declare_subset(small, exsetn, currentvodurar, errmes);
  eltno = 1;
  elstno = small;
}

// Reads "(" item {"," item} ")" and stores items by position. The span for element names must be
// at least as long as the one for set numbers, because only the latter's length is checked.
void mqsgsea(bool allowelements, StatementReader& r, std::int32_t& numargfound, std::span<std::int32_t> argsetnumbers,
             std::span<std::string> argelementnames, bool& syer, bool& eof) {
  CallName cn("MQSGSEA");
  numargfound = 0;
  syer = false;
  eof = false;
  // The filler -100 marks positions that were never stored and differs from 0, which stands for an
  // element.
  for (auto& s : argsetnumbers) s = -100;
  for (auto& e : argelementnames) tf_assign(e, "");
  const auto dim = static_cast<std::int32_t>(argsetnumbers.size());
  static constexpr const char* kM1 = " Expecting \"(\" as start of list of sets and elements.";
  static constexpr const char* kM2 = " Expecting set or element name.";
  static constexpr const char* kM3 = " Expecting \",\" or \")\".";
  enum { kStart, kItem, kAfter } state = kStart;
  const Mqmgcom1& m = mqmgcom1();
  for (;;) {
    r.next();
    const char* message = state == kStart ? kM1 : state == kItem ? kM2 : kM3;
    if (r.type() == 'e') return;
    if (r.type() == 'f') {
      eof = true;
      syer = true;
      r.syntax(message);
      return;
    }
    // Counts one item; false when there are too many.
    const auto count = [&](std::int32_t setno, std::string_view text) {
      // The count goes up before the limit is tested: with room for 7, an eighth item leaves
      // numargfound at 8 with nothing stored for it.
      ++numargfound;
      if (numargfound > dim) {
        r.semantic("At most " + std::to_string(dim) + " arguments are allowed here.");
        return false;
      }
      argsetnumbers[at(numargfound)] = setno;
      tf_assign(argelementnames[at(numargfound)], text);
      return true;
    };
    switch (state) {
      case kStart:
        if (!r.is_op("(")) {
          syer = true;
          return r.syntax(message);
        }
        state = kItem;
        break;
      case kItem:
        if (r.type() == 'n') {
          bool found = false;
          std::int32_t pos = 0;
          gicfd(r.text(), m.mmnst, std::span<const std::string>(m.stnam), 1, m.numst, found, pos, r.errmes());
          if (found) {
            if (!count(pos, "")) return;
          } else {
            // An unknown name is reported but not counted, and reading goes on, so later items
            // move up one position.
            r.semantic("Unknown set name.");
          }
        } else if (r.type() == 'q' && allowelements) {
          // Set number 0 tells the caller to look for the element's name at the same position.
          if (!count(0, r.text())) return;
        } else {
          syer = true;
          return r.syntax(message);
        }
        state = kAfter;
        break;
      case kAfter:
        if (r.is_op(",")) {
          state = kItem;
        } else if (r.is_op(")")) {
          return;
        } else {
          syer = true;
          return r.syntax(message);
        }
        break;
    }
  }
}

}  // namespace hv
