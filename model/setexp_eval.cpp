// The set-expression evaluator and the rendering of stored expressions.
//
// Operands go on the set stack as runs of the element stack, in stack
// order, the topmost run ending at `topsetexpeltstack`. A union builds its
// result in place over its right operand (the write position never passes
// the read position); an intersection or complement writes its result above
// the top and moves it down to its left operand's start.
#include "model/setexp_eval.h"

#include <algorithm>
#include <numeric>

#include "cmf/hvcm.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "core/words.h"
#include "model/dup_table.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/semantic_error.h"
#include "model/set_tables.h"
#include "model/setexp_stacks.h"
#include "sys/token_records.h"

namespace hv {

namespace {

// Evaluates a set expression stored as integer terms, using an operand stack and an operator
// stack, and turns stretches of terms back into text for messages. mgstexp checks the request and
// starts one Evaluation; its run pushes operands and calls reduce, which combines the two topmost.
// Operators are applied from left to right without precedence, so parentheses alone change the
// order. The stacks sit in the shared mgbas1 record and run resets them, so an "mg" caller must
// take its result before the next evaluation. The hash table used for membership is shared too and
// serves one operand at a time.
constexpr std::size_t kShort = 12;
constexpr std::size_t kLong = 40;
constexpr std::size_t kRenderLength = 2048;

void stop(std::string_view routine, std::string& errmes, std::string_view text,
          std::int32_t cls = prog_err_id) {
  tf_set_message(errmes, text);
  error_stop(routine, errmes, cls);
}

// Codes from -19 to -1 are operators. A positive term is a set number, and zero or a code below
// -19 marks a singleton: -5 is an operator, while 0 and -20 are singletons.
bool in_operator_range(std::int32_t t) { return t >= -19 && t <= -1; }

std::string num(std::int64_t v) { return std::to_string(v); }

// One evaluation: the caller's arguments and the running positions.
class Evaluation {
 public:
  Evaluation(std::string_view caller, std::int32_t setno, std::int32_t eltun, bool justdosize,
             std::int32_t infun, const MqStatementContext& ctx, std::string& errortype, std::string& errmes)
      : b_(mgbas1()),
        mq_(caller == "mq"),
        setno_(setno),
        eltun_(eltun),
        justdosize_(justdosize),
        infun_(infun),
        ctx_(ctx),
        errortype_(errortype),
        errmes_(errmes),
        check_(mgdebg().on(258)) {}

  // Runs the expression; false after a user failure of an "mq" caller.
  bool run(std::int32_t& setsize, std::int32_t& neweltstart, bool doelements);

 private:
  // ---- element stack ----
  std::string& sname(std::int32_t k) { return b_.setexpeltstack[static_cast<std::size_t>(k - 1)]; }
  std::string& lname(std::int32_t k) { return b_.setexplongeltstack[static_cast<std::size_t>(k - 1)]; }
  void grow_elts_to(std::int32_t n) {
    if (n > b_.dimsetexpeltstack) mgrasetexpeltstack(n, errmes_);
  }
  // Appending at `w`: the stack doubles when the position passes its end.
  void ensure_write(std::int32_t w) {
    // Doubling keeps regrowth rare when names are appended singly: a write at 101 in a stack of
    // 100 asks for 202. Growth may move the names, so the operators carry positions and not
    // references across it.
    if (w > b_.dimsetexpeltstack) mgrasetexpeltstack(2 * w, errmes_);
  }
  void copy_elt(std::int32_t from, std::int32_t to) {
    if (from == to) return;
    sname(to) = sname(from);
    lname(to) = lname(from);
  }
  std::span<const std::string> run_of(std::int32_t start, std::int32_t size) const {
    // A negative size gives an empty run. The span must be used before the stack grows again, so
    // it is made afresh for each call.
    return std::span<const std::string>(b_.setexpeltstack).subspan(static_cast<std::size_t>(start - 1),
                                                                    static_cast<std::size_t>(std::max(0, size)));
  }

  // ---- set and operator stacks ----
  void push_set(std::int32_t start, std::int32_t size, std::int32_t p);
  void push_op(char op, std::int32_t p);
  std::int32_t& sstart(std::int32_t k) { return b_.setexpstartstack[static_cast<std::size_t>(k - 1)]; }
  std::int32_t& ssize(std::int32_t k) { return b_.setexpsizestack[static_cast<std::size_t>(k - 1)]; }
  std::int32_t& sst(std::int32_t k) { return b_.setexpstposstack[static_cast<std::size_t>(k - 1)]; }
  std::int32_t& sen(std::int32_t k) { return b_.setexpendposstack[static_cast<std::size_t>(k - 1)]; }

  // ---- operands ----
  void push_singleton(std::int32_t p, std::int32_t c);
  void push_operand_set(std::int32_t s, std::int32_t p);

  // ---- operators ----
  // Applies `op` to the two topmost operands; false after an "mq" failure.
  bool reduce(char op);
  bool union_of(char op, std::int32_t s1, std::int32_t n1, std::int32_t s2, std::int32_t n2, std::int32_t& size);
  bool intersection_of(std::int32_t s1, std::int32_t n1, std::int32_t s2, std::int32_t n2, std::int32_t& size);
  bool complement_of(char op, std::int32_t s1, std::int32_t n1, std::int32_t s2, std::int32_t n2,
                     std::int32_t& size);
  void hash_operand(std::int32_t start, std::int32_t size, std::string_view dupmsg);
  // Status of a probe of `name` against the hashed operand: 1 found, 0 not.
  std::int32_t probe(const std::string& name, std::int32_t start, std::int32_t size);
  bool found_linear(const std::string& name, std::int32_t start, std::int32_t size);
  void check_names(std::int32_t res, std::int32_t chk, std::int32_t count, std::string_view eltword,
                   std::string_view shortmsg, std::string_view longmsg);
  bool fail(std::string_view kind, const std::string& element);

  Mgbas1& b_;
  bool mq_;
  std::int32_t setno_, eltun_;
  bool justdosize_;
  std::int32_t infun_;
  const MqStatementContext& ctx_;
  std::string& errortype_;
  std::string& errmes_;
  bool check_;
  std::int32_t start_ = 0;   // terms of this expression follow term `start_`
  std::int32_t before_ = 0;  // singletons of earlier sets
};

void Evaluation::push_set(std::int32_t start, std::int32_t size, std::int32_t p) {
  const std::int32_t top = b_.topsetexpstack + 1;
  if (top > b_.dimsetexpstack) mgrasetexpstack(2 * top, errmes_);
  b_.topsetexpstack = top;
  sstart(top) = start;
  ssize(top) = size;
  // A fresh operand covers a single term, so both ends are p. reduce and the closing parenthesis
  // widen the range, which is used to quote the operand in messages.
  sst(top) = p;
  sen(top) = p;
}

void Evaluation::push_op(char op, std::int32_t p) {
  const std::int32_t top = b_.topsetexpopstack + 1;
  if (top > b_.dimsetexpopstack) mgrasetexpopstack(2 * top, errmes_);
  b_.topsetexpopstack = top;
  b_.setexpopstack[static_cast<std::size_t>(top - 1)] = op;
  b_.setexpoppositionstack[static_cast<std::size_t>(top - 1)] = p;
}

void Evaluation::push_singleton(std::int32_t p, std::int32_t c) {
  // The start is recorded before the element top moves, so it is the place where the name will go.
  push_set(b_.topsetexpeltstack + 1, 1, p);
  // A size-only evaluation loads no names; the element top stays at 0 throughout.
  if (justdosize_) return;
  const std::int32_t w = b_.topsetexpeltstack + 1;
  if (w > b_.dimsetexpeltstack) mgrasetexpeltstack(w, errmes_);
  // before_ passes over the singletons of earlier sets and c counts within this one: with before_
  // 4 and c 2, entry 6 is read.
  const std::string& name = b_.setsingletonarray[static_cast<std::size_t>(before_ + c - 1)];
  tf_assign(sname(w), name);
  tf_assign(lname(w), name);
  b_.topsetexpeltstack = w;
}

void Evaluation::push_operand_set(std::int32_t s, std::int32_t p) {
  const Mqmgcom1& m = mqmgcom1();
  const std::size_t si = static_cast<std::size_t>(s - 1);
  // An "mq" caller works with the sizes in stszub, an "mg" caller with those in ssz; the names
  // come from the element unit and from the element table respectively.
  const std::int32_t size = mq_ ? m.stszub[si] : m.ssz[si];
  push_set(b_.topsetexpeltstack + 1, size, p);
  if (justdosize_ || size <= 0) return;
  // The old top is held fixed while names are copied above it, and the shared top is raised once
  // at the end.
  const std::int32_t top = b_.topsetexpeltstack;
  grow_elts_to(top + size);
  const std::int32_t stadd = m.stadd[si];
  if (mq_) {
    // One record holds both names side by side: characters 1 to 12 are the short name and 13 to 52
    // the long one.
    std::string record(kShort + kLong, ' ');
    for (std::int32_t k = 1; k <= size; ++k) {
      mqgtrc(eltun_, stadd + k - 1, record, errmes_);
      tf_assign(sname(top + k), std::string_view(record).substr(0, kShort));
      tf_assign(lname(top + k), std::string_view(record).substr(kShort, kLong));
    }
  } else {
    const Dxinc3& el = dxinc3();
    for (std::int32_t k = 1; k <= size; ++k) {
      // stadd and k both count from 1, hence the 2: stadd 10 and k 1 give index 9.
      const std::size_t e = static_cast<std::size_t>(stadd + k - 2);
      tf_assign(sname(top + k), el.stel[e]);
      tf_assign(lname(top + k), el.longstel[e]);
    }
  }
  b_.topsetexpeltstack = top + size;
}

// Enters an operand's names into the hash table that probe reads. A repeated name stops here
// because the size arithmetic needs distinct names; {a, a} would count as two elements.
void Evaluation::hash_operand(std::int32_t start, std::int32_t size, std::string_view dupmsg) {
  bool isdup = false;
  std::int32_t d1 = 0, d2 = 0;
  hvcda("allfirst", size, run_of(start, size), static_cast<std::int32_t>(kShort), true, isdup, d1, d2, errmes_);
  if (isdup) stop("MGSTEXP", errmes_, dupmsg);
}

// Reads the table last built by hash_operand, so start and size must describe that same operand.
std::int32_t Evaluation::probe(const std::string& name, std::int32_t start, std::int32_t size) {
  const hvdup1::State& t = hvdup1::state();
  std::int32_t pos = 0, stat = 0, skips = 0;
  hvhashpr(name, run_of(start, size), size, static_cast<std::int32_t>(kShort), static_cast<std::int32_t>(kShort),
           true, t.hst, t.size, pos, stat, skips, errmes_);
  return stat;
}

// A plain search that does not use the hash table, which gives check mode a second answer to
// compare with probe.
bool Evaluation::found_linear(const std::string& name, std::int32_t start, std::int32_t size) {
  bool found = false;
  std::int32_t pos = 0;
  gicfd(name, b_.dimsetexpeltstack, b_.setexpeltstack, start, size, found, pos, errmes_);
  return found;
}

// Check mode: `count` names from `res` on must equal those from `chk` on.
void Evaluation::check_names(std::int32_t res, std::int32_t chk, std::int32_t count, std::string_view eltword,
                             std::string_view shortmsg, std::string_view longmsg) {
  // Comparing place by place works because both runs were made by walking the same operand in the
  // same order.
  for (std::int32_t j = 1; j <= count; ++j) {
    const std::int32_t r = res + j - 1, c = chk + j - 1;
    if (!tf_equal(sname(r), sname(c))) {
      hv_to_out('t', 0, "ThisElt", eltword, "=\"", std::string(tf_trim(sname(r))), "\", CheckElt", eltword, "=\"",
                std::string(tf_trim(sname(c))), "\", ELNO", eltword, "=", num(j));
      stop("MGSTEXP", errmes_, shortmsg);
    }
    if (!tf_equal(lname(r), lname(c))) {
      hv_to_out('t', 0, "ThisLongElt", eltword, "=\"", std::string(tf_trim(lname(r))), "\", CheckLongElt", eltword,
                "=\"", std::string(tf_trim(lname(c))), "\", ELNO", eltword, "=", num(j));
      stop("MGSTEXP", errmes_, longmsg);
    }
  }
}

// Keeps the left run as it stands and closes up the right run behind it. With {a, b} at 1 and 2
// and {b, c} at 3 and 4, b is dropped, c moves from 4 to 3, and the size is 4 - 1 = 3.
bool Evaluation::union_of(char op, std::int32_t s1, std::int32_t n1, std::int32_t s2, std::int32_t n2,
                          std::int32_t& size) {
  // Check mode keeps a copy of the right operand above it.
  const std::int32_t copy = s2 + n2;
  if (check_ && n2 > 0) {
    grow_elts_to(s2 + 2 * n2 - 1);
    // The copy is needed because the union overwrites the right run in place; without it the
    // second pass would search names already moved.
    for (std::int32_t k = 0; k < n2; ++k) copy_elt(s2 + k, copy + k);
  }
  hash_operand(s1, n1, "E-Found duplicate elements when putting set1 into hash table");
  // The result is one unbroken run from s1, which holds only if the right operand starts just
  // after the left one ends.
  if (s1 + n1 != s2) stop("MGSTEXP", errmes_, "E-Union elt start Set2 problem");
  std::int32_t w = s2;
  for (std::int32_t k = 0; k < n2; ++k) {
    const std::int32_t stat = probe(sname(s2 + k), s1, n1);
    if (stat == 1) {
      // A "+" promises that the operands share nothing, so a common element is an error here,
      // whereas "u" quietly drops it.
      if (op == '+') return fail("disj union", sname(s2 + k));
    } else if (stat == 0) {
      copy_elt(s2 + k, w);
      ++w;
    } else {
      stop("MGSTEXP", errmes_, "E-Unexpected STAT value");
    }
  }
  size = op == '+' ? n1 + n2 : w - s1;
  if (!check_) return true;
  std::int32_t added = 0;
  for (std::int32_t k = 0; k < n2; ++k) {
    const bool found = found_linear(sname(copy + k), s1, n1);
    if (found && op == '+') return fail("disj union", sname(copy + k));
    // Kept names are packed towards the start of the copy; added cannot pass k, so no name is
    // overwritten before it is read.
    if (!found && op == 'u') copy_elt(copy + k, copy + added++);
  }
  if (op == 'u') {
    if (n1 + added != size) stop("MGSTEXP", errmes_, "E-CheckSetSize problem for union");
    check_names(s2, copy, added, "2", "E-Check Elt2 problem, union", "E-Check Long Elt2 problem, union");
  }
  return true;
}

// Hashes the right operand and walks the left one, so the result keeps the left order and the left
// long names. {a, b, c} with {c, a} gives a, c.
bool Evaluation::intersection_of(std::int32_t s1, std::int32_t n1, std::int32_t s2, std::int32_t n2,
                                 std::int32_t& size) {
  hash_operand(s2, n2, "E-Found duplicate elements when putting set2 into hash table");
  // Writing above the top leaves both operands whole for check mode; the shared top is not raised
  // until reduce has moved the result.
  const std::int32_t res = b_.topsetexpeltstack + 1;
  std::int32_t w = res;
  for (std::int32_t k = 0; k < n1; ++k) {
    const std::int32_t stat = probe(sname(s1 + k), s2, n2);
    if (stat == 1) {
      ensure_write(w);
      copy_elt(s1 + k, w++);
    } else if (stat != 0) {
      stop("MGSTEXP", errmes_, "E-Unexpected STAT value, intersect");
    }
  }
  size = w - res;
  if (check_) {
    // The second result is built directly after the first, so neither overwrites the other or the
    // operands.
    std::int32_t c = w;
    for (std::int32_t k = 0; k < n1; ++k) {
      if (!found_linear(sname(s1 + k), s2, n2)) continue;
      ensure_write(c);
      copy_elt(s1 + k, c++);
    }
    if (c - w != size) {
      hv_to_out('t', 0, "NewSetSize=", num(size), ", CheckSetSize=", num(c - w));
      stop("MGSTEXP", errmes_, "E-CheckSetSize problem for intersect");
    }
    check_names(res, w, size, "1", "E-Check Elt1 problem, intersect", "E-Check Long Elt1 problem, intersect");
  }
  return true;
}

// Both complement operators keep the left elements missing from the right, but "-" first demands
// that the right operand lies wholly within the left. For {a, b, c} and {b, d}, "-" fails on d,
// while the relative complement gives a, c.
bool Evaluation::complement_of(char op, std::int32_t s1, std::int32_t n1, std::int32_t s2, std::int32_t n2,
                               std::int32_t& size) {
  if (op == '-') {
    if (check_) {
      for (std::int32_t k = 0; k < n2; ++k)
        if (!found_linear(sname(s2 + k), s1, n1)) return fail("set comp", sname(s2 + k));
    }
    // Containment needs the left operand hashed, while the removal further down needs the right
    // one, so the table is built twice for "-".
    hash_operand(s1, n1, "E-Found duplicate elements when putting set1 into hash table");
    for (std::int32_t k = 0; k < n2; ++k) {
      const std::int32_t stat = probe(sname(s2 + k), s1, n1);
      if (stat == 0) return fail("set comp", sname(s2 + k));
      if (stat != 1) stop("MGSTEXP", errmes_, "E-Unexpected STAT value");
    }
    // The first table is released before the right operand is hashed, because both use the same
    // shared state.
    dallhst(errmes_);
  }
  // The result can hold at most n1 names, so room for it is made at once; check mode may still
  // need more while writing its second copy.
  grow_elts_to(n1 + b_.topsetexpeltstack);
  hash_operand(s2, n2, "E-Found duplicate elements in set after complement operator");
  const std::int32_t res = b_.topsetexpeltstack + 1;
  std::int32_t w = res;
  for (std::int32_t k = 0; k < n1; ++k) {
    const std::int32_t stat = probe(sname(s1 + k), s2, n2);
    if (stat == 0) {
      ensure_write(w);
      copy_elt(s1 + k, w++);
    } else if (stat != 1) {
      stop("MGSTEXP", errmes_, "E-Unexpected STAT value");
    }
  }
  // After a successful "-" this equals n1 - n2, as the names are distinct and the right ones were
  // all found on the left. The size-only branch of reduce relies on the same rule.
  size = w - res;
  if (check_) {
    std::int32_t c = w;
    for (std::int32_t k = 0; k < n1; ++k) {
      if (found_linear(sname(s1 + k), s2, n2)) continue;
      ensure_write(c);
      copy_elt(s1 + k, c++);
    }
    if (c - w != size) {
      hv_to_out('t', 0, "NewSetSize=", num(size), ", CheckSetSize=", num(c - w));
      stop("MGSTEXP", errmes_, "E-CheckSetSize problem");
    }
    check_names(res, w, size, "1", "E-Check elt problem", "E-Check long elt problem");
  }
  return true;
}

// Replaces the two topmost operands by their result and drops the operator. It returns false when
// a user error was reported for an "mq" caller, in which case the stacks are left as they were.
bool Evaluation::reduce(char op) {
  const std::int32_t top = b_.topsetexpstack;
  if (top < 2) stop("MGSTEXP", errmes_, "E-Expect 2 sets on set expression stack");
  const std::int32_t s1 = sstart(top - 1), n1 = ssize(top - 1);
  const std::int32_t s2 = sstart(top), n2 = ssize(top);
  std::int32_t size = 0;
  if (justdosize_) {
    // These two sizes follow from the operand sizes: 5 and 2 give 7 or 3. The other operators
    // depend on which names are shared, so they are refused without elements. Disjointness and
    // containment are not tested in this branch.
    if (op == '+') {
      size = n1 + n2;
    } else if (op == '-') {
      size = n1 - n2;
    } else {
      stop("MGSTEXP", errmes_, std::string("E-When JustDoSize is true, do not expect ") + op);
    }
  } else {
    bool ok = true;
    if (op == 'u' || op == '+') {
      ok = union_of(op, s1, n1, s2, n2, size);
    } else if (op == 'i') {
      ok = intersection_of(s1, n1, s2, n2, size);
    } else if (op == '-' || op == '\\') {
      ok = complement_of(op, s1, n1, s2, n2, size);
    } else {
      stop("MGSTEXP", errmes_, std::string("E-Unexpected operator in state 2: ") + op);
    }
    if (!ok) return false;
    // Releases the table built by the operator just applied, so that the next operator can build
    // its own.
    dallhst(errmes_);
    // Unions already lie at the left start; the other results must come down from above the top.
    if (op != 'u' && op != '+') {
      const std::int32_t res = b_.topsetexpeltstack + 1;
      for (std::int32_t k = 0; k < size; ++k) {
        // The result has at most n1 names and begins above both operands, so source and target
        // cannot overlap. Swapping avoids copying, and what lands above the new top is discarded.
        sname(s1 + k).swap(sname(res + k));
        lname(s1 + k).swap(lname(res + k));
      }
    }
    // Gives up the right operand and the work space: a result of two names starting at 1 leaves
    // the top at 2.
    b_.topsetexpeltstack = s1 + size - 1;
  }
  ssize(top - 1) = size;
  sstart(top - 1) = s1;
  // The joined operand is quoted from the first term of the left one to the last term of the right
  // one, with the operator between them.
  sen(top - 1) = sen(top);
  b_.topsetexpstack = top - 1;
  b_.topsetexpopstack -= 1;
  return true;
}

// The report of a disjoint union with a common element or of a complement
// that is not contained; the element is the right operand's element probed.
bool Evaluation::fail(std::string_view kind, const std::string& element) {
  // A failure skips the release in reduce, so the hash table is given up here.
  dallhst(errmes_);
  tf_assign(errortype_, kind);
  const std::int32_t top = b_.topsetexpstack;
  const Mqmgcom1& m = mqmgcom1();
  std::string left(kRenderLength, ' '), right(kRenderLength, ' ');
  bool lset = false, rset = false;
  // The operands are still separate on the set stack at this point, so each can be turned into
  // text from its own range of terms.
  mgstexp1(start_ + 1, before_, sst(top - 1), sen(top - 1), m.mmnst, m.stnam, lset, left, errmes_);
  mgstexp1(start_ + 1, before_, sst(top), sen(top), m.mmnst, m.stnam, rset, right, errmes_);
  const std::string l(tf_trim(left)), r(tf_trim(right)), e(tf_trim(element));
  char mode = 't';
  std::int32_t unit = 0;
  // An "mq" caller gets the report at its statement and also in the unit given by infun; an "mg"
  // caller is told which set was being worked out.
  if (mq_) {
    mode = 'b';
    unit = infun_;
    mqsme2(ctx_.rdlno, ctx_.sttok, hvcm(), ctx_.cmdnum, ctx_.extras, errmes_);
  } else {
    const std::string setname(tf_trim(m.stnam[static_cast<std::size_t>(setno_ - 1)]));
    hv_to_out('t', 0, "\\\\n %% Sorry, there was an error while working out the\\\\n     expression for set \"",
              setname, "\".");
  }
  const bool sets = lset && rset;
  if (kind == "disj union") {
    if (sets) {
      hv_to_out(mode, unit, " Problem forming disjoint union of sets \"", l, "\" and \"", r,
                "\"\\\\n  since element \"", e, "\" is in both sets.");
    } else {
      hv_to_out(mode, unit, " Problem forming disjoint union of expressions\\\\b  <", l, "> and\\\\n  <", r,
                ">\\\\b  since element \"", e, "\" is in both sets.");
    }
    hv_to_out(mode, unit, " Maybe use operator \"UNION\" here instead of \"+\"?");
  } else if (kind == "set comp") {
    if (sets) {
      hv_to_out(mode, unit, " Problem forming complement of set \"", r, "\" in \"", l, "\"\\\\n  since element \"", e,
                "\" is in first set above but not in second.");
    } else {
      hv_to_out(mode, unit, " Problem forming complement of expression <", r, "> in <", l,
                ">\\\\n  since element \"", e, "\" is in first expression above but not in second.");
    }
    hv_to_out(mode, unit, " Maybe use relative complement operator \"\\\" here instead of \"-\"?");
  } else {
    stop("MGSTEXP", errmes_, std::string("E-Unexpected ErrorType: ") + std::string(kind));
  }
  // An "mq" caller goes on with doneok false and the kind of error in errortype; for an "mg"
  // caller the same failure is a fatal user error.
  if (mq_) return false;
  stop("MGSTEXP", errmes_, kind == "disj union" ? "E-Sets not disjoint" : "E-Error forming set complement",
       user_err_id);
  return false;
}

// Alternates between two states: in state 1 an operand or an opening parenthesis must come, in
// state 2 an operator, a closing parenthesis or the end.
bool Evaluation::run(std::int32_t& setsize, std::int32_t& neweltstart, bool doelements) {
  const auto sum_before = [&](const std::vector<std::int32_t>& v) {
    // Terms and singletons of the sets are stored one set after another, so the counts of
    // lower-numbered sets give the offset. If sets 1 and 2 have 3 and 5 terms, set 3 starts after
    // term 8.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, setno_ - 1)), v.size());
    return std::accumulate(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n), 0);
  };
  const std::int32_t nterms = b_.ntermssetexp[static_cast<std::size_t>(setno_ - 1)];
  start_ = sum_before(b_.ntermssetexp);
  before_ = sum_before(b_.numsetsingleton);
  setsize = 0;
  b_.topsetexpstack = 0;
  b_.topsetexpeltstack = 0;
  b_.topsetexpopstack = 0;
  // 'B' marks the bottom of the operator stack and ends the reductions there, so an operator is
  // always met by something to compare with.
  push_op('B', start_);
  int state = 1;
  std::int32_t p = start_;
  std::int32_t c = 0;  // singletons met
  while (true) {
    // p is the last term taken, so with start_ 8 and five terms, terms 9 to 13 are read before the
    // end is seen.
    const bool at_end = p >= start_ + nterms;
    std::int32_t t = 0;
    if (at_end) {
      if (state != 2) stop("MGSTEXP", errmes_, "E-Expect STATE=2 at end of expression");
    } else {
      ++p;
      t = b_.setexparray[static_cast<std::size_t>(p - 1)];
    }
    const bool singleton = !at_end && t <= 0 && !in_operator_range(t);
    if (singleton) {
      // Counted in the order of the terms, because the names are stored in that order and the
      // terms do not carry their places.
      ++c;
      if (before_ + c > b_.dimsetsingletonarray) {
        hv_to_out('t', 0, "SingletonPos=", num(before_ + c), ", DimSetSingletonArray=",
                  num(b_.dimsetsingletonarray));
        stop("MGSTEXP", errmes_, "E-DimSetSingletonArray problem");
      }
    }
    // An opening parenthesis leaves the state at 1, so parentheses may be nested directly inside
    // one another.
    if (state == 1) {
      if (!at_end && in_operator_range(t)) {
        const char op = mgsetopaschar(t, errmes_);
        if (op != '(') stop("MGSTEXP", errmes_, std::string("E-Unexpected OP in state 1: ") + op);
        push_op('(', p);
        continue;
      }
      if (singleton) {
        push_singleton(p, c);
      } else {
        push_operand_set(t, p);
      }
      state = 2;
      continue;
    }
    // State 2: an operator (or the end) is expected.
    char thisop = ' ';
    if (!at_end) {
      if (t >= 0) {
        hv_to_out('t', 0, "ThisOpInt=", num(t));
        stop("MGSTEXP", errmes_, "E-Unexpected value in state 2");
      }
      thisop = mgsetopaschar(t, errmes_);
    }
    // One incoming operator may set off several steps: waiting operators are applied until 'B' or
    // '(' is on top. For A + B - C, the "-" first forms A + B and is then pushed, which gives (A +
    // B) - C.
    while (true) {
      if (b_.topsetexpopstack < 1) stop("MGSTEXP", errmes_, "E-Expect at least one operator on stack in STATE 2");
      const char topop = b_.setexpopstack[static_cast<std::size_t>(b_.topsetexpopstack - 1)];
      if (!at_end && thisop == ')' && topop == '(') {
        b_.topsetexpopstack -= 1;
        // Takes the parentheses into the quoted range: in ( A + B ), stored as terms 1 to 5, the
        // range 2 to 4 becomes 1 to 5. The element run itself is unchanged.
        sst(b_.topsetexpstack) -= 1;
        sen(b_.topsetexpstack) += 1;
        break;
      }
      // Nothing is left to apply before this operator, so it waits on the stack until its right
      // operand has been read.
      if (!at_end && (topop == 'B' || topop == '(')) {
        push_op(thisop, p);
        state = 1;
        break;
      }
      if (at_end && topop == 'B') {
        // A complete expression leaves one operand and the bottom marker; more than that means
        // that operands and operators did not pair up.
        if (b_.topsetexpstack != 1 || b_.topsetexpopstack != 1) {
          hv_to_out('t', 0, "TopSetExpStack=", num(b_.topsetexpstack), ", TopSetExpOpStack=",
                    num(b_.topsetexpopstack));
          stop("MGSTEXP", errmes_, "E-Expect TopSetExpStack=1 and TopSetExpOpStack=1");
        }
        setsize = ssize(1);
        // neweltstart is set only when elements are wanted. An "mg" caller finds the names on the
        // stack from there on, while for "mq" they are also written to the element unit at the
        // set's own positions.
        if (doelements) {
          neweltstart = sstart(1);
          if (mq_) {
            if (eltun_ == 0) stop("MGSTEXP", errmes_, "E-Expect ELTUN nonzero");
            const std::int32_t stadd = mqmgcom1().stadd[static_cast<std::size_t>(setno_ - 1)];
            std::string record;
            for (std::int32_t k = 1; k <= setsize; ++k) {
              record = tf_fit(sname(neweltstart + k - 1), kShort);
              record += tf_fit(lname(neweltstart + k - 1), kLong);
              mqptrc(eltun_, stadd + k - 1, record, errmes_);
            }
          }
        }
        return true;
      }
      if (!reduce(topop)) return false;
    }
  }
}

}  // namespace

// Evaluates the expression of set setno. The "mq" caller must supply an element unit and the "mg"
// caller must pass zero. doneok becomes true on success; after a reported user error for "mq" it
// stays false, setsize is 0 and neweltstart is untouched.
void mgstexp(std::string_view caller, std::int32_t setno, std::int32_t eltun, bool doelements, bool justdosize,
             std::int32_t infun, const MqStatementContext& ctx, bool& doneok, std::string& errortype,
             std::int32_t& setsize, std::int32_t& neweltstart, std::string& errmes) {
  CallName cn("MGSTEXP");
  tf_assign(errortype, "");
  doneok = false;
  if (caller != "mq" && caller != "mg")
    stop("MGSTEXP", errmes, "E-Unexpected CALLER: " + std::string(caller));
  if (caller == "mq" && eltun == 0) stop("MGSTEXP", errmes, "E-Expect ELTUN nonzero for MQSST");
  if (caller == "mg" && eltun != 0) stop("MGSTEXP", errmes, "E-Expect ELTUN zero for MGST");
  // A size-only run has no names on the stack, so it could not deliver elements.
  if (justdosize && doelements) stop("MGSTEXP", errmes, "E-Do not allow both JustDoSize and DoElements true");
  Evaluation ev(caller, setno, eltun, justdosize, infun, ctx, errortype, errmes);
  doneok = ev.run(setsize, neweltstart, doelements);
}

// Writes terms startpos to endpos as text: operators as characters, singletons in quotes, sets by
// name. fail uses it to show the user the two operands of a failed operator.
void mgstexp1(std::int32_t wholeexpressionstartpos, std::int32_t setsingletonarrayskipthisexp,
              std::int32_t startpos, std::int32_t endpos, std::int32_t mmnst, std::span<const std::string> stnam,
              bool& isset, std::string& thisexpression, std::string& errmes) {
  CallName cn("MGSTEXP1");
  const Mgbas1& b = mgbas1();
  isset = false;
  tf_assign(thisexpression, "");
  const auto term = [&](std::int32_t p) { return b.setexparray[static_cast<std::size_t>(p - 1)]; };
  std::int32_t skip = setsingletonarrayskipthisexp;
  // Singletons before the wanted range must be passed over to find the right names. With 4 in
  // earlier sets and 1 earlier in this expression, the first one in the range is number 6.
  for (std::int32_t p = wholeexpressionstartpos; p < startpos; ++p)
    if (term(p) <= 0 && !in_operator_range(term(p))) ++skip;
  // The length of the caller's string is the limit for the text; fail supplies 2048 characters.
  const std::size_t buffer = thisexpression.size();
  std::string text;
  for (std::int32_t p = startpos; p <= endpos; ++p) {
    const std::int32_t t = term(p);
    if (in_operator_range(t)) {
      text += mgsetopaschar(t, errmes);
    } else if (t <= 0) {
      ++skip;
      text += '"';
      text += tf_trim(b.setsingletonarray[static_cast<std::size_t>(skip - 1)]);
      text += '"';
    } else {
      // A number beyond mmnst has no name to read and appears as a single blank.
      const std::string_view name = t <= mmnst ? std::string_view(stnam[static_cast<std::size_t>(t - 1)]) : "";
      text += tf_fit(name, std::max<std::size_t>(1, tf_len_trim(name)));
    }
    if (text.size() > buffer) {
      hv_to_out('t', 0, "ExpLen=", num(static_cast<std::int64_t>(text.size())), ", LenOutputString=",
                num(static_cast<std::int64_t>(buffer)));
      stop("MGSTEXP1", errmes, "E-ThisExpression not long enough");
    }
  }
  // True for one bare set. A set in parentheses covers three terms and counts as an expression,
  // which changes the wording in fail.
  isset = startpos == endpos && term(startpos) > 0;
  tf_assign(thisexpression, text);
}

}  // namespace hv
