// The expression walker `mqrwov2`, its compiler entry `mqrwovc`, the
// location of an arithmetic error during a walk and the argument checks.
#include "model/expr_walker.h"

#include <algorithm>
#include <vector>

#include "core/output.h"
#include "core/sorting.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/code_arrays.h"
#include "model/expr_reduce.h"
#include "model/expr_render.h"
#include "model/expr_stacks.h"
#include "model/intersection_sets.h"
#include "model/mapping_tables.h"
#include "model/mqmgcom1.h"
#include "model/op_precedence.h"
#include "model/subset_relation.h"
#include "model/table_queries.h"
#include "sys/token_records.h"

namespace hv {

namespace {

// Walks a stored expression token by token and rebuilds it on the shared stacks. A state machine
// in run decides what may come next: operands are pushed as values, and operators wait on their
// own stack until precedence or a closing operator reduces them through mqrwob, mqrwou or mqrwoe.
// On request the walk also checks that each index ranges over a fitting set, or stops at the n-th
// operation of a given kind to locate an arithmetic error. mqrwov2 is the general entry and
// mqrwovc fills its arguments from the model; stacks must be prepared before they can grow.
constexpr char kName[] = "MQRWOV2";
constexpr std::int32_t kDstmap = 100;
// Length of the chain work array given to mqsmis in the subset checks.
constexpr std::int32_t kMmlev = 200;

bool one_of(std::string_view w, std::initializer_list<std::string_view> list) {
  return std::find(list.begin(), list.end(), w) != list.end();
}

// Model tables are numbered from 1, so entry n lies at index n - 1; n must be at least 1, as there
// is no bounds check.
template <class T>
T at(std::span<const T> v, std::int32_t n) {
  return v[static_cast<std::size_t>(n - 1)];
}

std::string trimmed(std::string_view s) { return std::string(tf_trim(s)); }

// One walk.
class Walk {
 public:
  // Takes the process-wide stacks by reference, so two walks cannot be interleaved. Counters and
  // flags get their start values only from the member initialisers, hence one object serves one
  // run.
  Walk(const WalkArgs& a, const WalkTables& t, WalkResult& r, std::string& errmes)
      : a_(a), t_(t), r_(r), e_(errmes), s_(mqstack()) {}

  void run();

 private:
  [[noreturn]] void fail(std::string_view m, std::int32_t cls = prog_err_id) { expr_fail(kName, e_, m, cls); }
  // Makes room for one more value before the top is raised. A full stack of 10000 asks for 20000
  // entries and accepts 10001 if that much cannot be had.
  void grow_vt() {
    if (s_.tpvtsk >= s_.mmvtsk) mqavtk("d", 2 * s_.tpvtsk, s_.tpvtsk + 1, e_);
  }
  void grow_op() {
    if (s_.tpopsk >= s_.mmopsk) mqaopk("d", 2 * s_.tpopsk, s_.tpopsk + 1, e_);
  }
  // Marks record the open constructs: 'a' for an ALL with a condition, 'e' for BCE, 's', 'p', 'x'
  // and 'n' for sums, products, maxima and minima. 'c' lies on top while a condition is being
  // read, and 'E' replaces 'e' once that condition was an IN.
  void push_mark(char c) {
    if (s_.tpmosk >= s_.mmmosk) mqamok("d", 2 * s_.tpmosk, s_.tpmosk + 1, e_);
    s_.tpmosk += 1;
    s_.mosk[static_cast<std::size_t>(s_.tpmosk - 1)] = c;
  }
  char mark(std::int32_t k) const { return s_.mosk[static_cast<std::size_t>(k - 1)]; }
  // The name is stored and tpopsk raised first; the token's cell range, stpos_ up to but not
  // including nxtpos_, then goes to mqpsop.
  void push_op() {
    grow_op();
    s_.tpopsk += 1;
    s_.opsk[static_cast<std::size_t>(s_.tpopsk - 1)] = tk_.tkop;
    mqpsop(store_, stpos_, nxtpos_, e_);
  }
  // localtpinsk_ counts from the bottom of the index stack, including the caller's first inskip
  // entries, which must stay untouched.
  void push_index(std::int32_t indn, std::int32_t setn) {
    if (localtpinsk_ + 1 > s_.mminsk) mqaink("d", 2 * (localtpinsk_ + 1), localtpinsk_ + 1, e_);
    localtpinsk_ += 1;
    s_.innisk[static_cast<std::size_t>(localtpinsk_ - 1)] = indn;
    s_.stnisk[static_cast<std::size_t>(localtpinsk_ - 1)] = setn;
  }
  // Appends the current token's cells to the value stack. With stpos_ 5, nxtpos_ 8 and tpvesk 10,
  // three cells become cells 11 to 13. Room is ensured first, before any cell is written.
  void copy_token() {
    const std::int32_t n = nxtpos_ - stpos_;
    expr_ensure_vesk(s_.tpvesk + n, e_);
    for (std::int32_t k = 0; k < n; ++k) {
      s_.vesk[static_cast<std::size_t>(s_.tpvesk + k)] = expr_store_cell(store_, stpos_ + k, e_);
    }
    s_.tpvesk += n;
  }
  void push_operand();
  void state2();
  bool count_binary(std::string_view op);
  bool function_end();
  void ras_matrix();
  // Argument checks.
  bool accepted(std::int32_t actual, std::int32_t expected);
  std::int32_t index_set(std::int32_t k, bool dollar);
  void check_reference();
  void check_dollar_pos();
  void check_in_condition();
  void restore_in_condition();
  void record_use(char kind, std::int32_t dom, std::int32_t codom, int number, std::int32_t f, std::int32_t sset);
  std::int32_t first_pair_set(std::int32_t index, std::string_view label, std::string_view message);
  void render_current(std::string_view head);

  const WalkArgs& a_;
  const WalkTables& t_;
  WalkResult& r_;
  std::string& e_;
  Mqstack& s_;
  // Backs the token stream when it is read from vesk, and is declared before store_ so that it
  // outlives it.
  std::vector<std::string> copy_;
  TokenStore store_;
  RefTables ref_;
  RefToken tk_;
  // state_ tells what the next token may be: -1 the begin operator, 0 ALL quantifiers, 1 an
  // operand or opening operator, 2 a binary or closing operator, 6 to 8 the inside of a function
  // call, 16 BCOND, 26 IN, 27 a set. pstate_ is the state that handled the token before.
  std::int32_t state_ = -1, pstate_ = 0, stpos_ = 0, nxtpos_ = 0;
  bool iseq_ = false, isud_ = false, isfm_ = false, isbs_ = false, issm_ = false, ismerqo_ = false;
  // lhsnxt_ holds until the left-hand side has been pushed, then assnxt_ demands ":=". finexp_ is
  // set at the first EALL, when the length of the main expression is already taken.
  bool lhsnxt_ = false, assnxt_ = false, finexp_ = false, ignorevodurarss_ = true, done_ = false;
  // neall_ must catch up with nquant by the end, and nvsum_ counts the VSUMs still open. inelst_
  // is where an IN condition began in the stream.
  std::int32_t neall_ = 0, nvsum_ = 0, leqexp_ = 0, localtpinsk_ = 0, inelst_ = 0, iins_indexno_ = 0;
  std::int32_t thisdivno_ = 0, thispowerno_ = 0, thislog10no_ = 0, thislogeno_ = 0, thissqrtno_ = 0,
               thislognormalno_ = 0, thiscumlognormalno_ = 0;
};

// Validates the arguments, resets tops and read position, then handles one token per turn until a
// case sets done_. Each case either consumes the token or puts nxtpos_ back.
void Walk::run() {
  const std::string caller = trimmed(a_.caller);
  if (caller == "merqo") {
    ismerqo_ = true;
  } else if (caller != "mgdx") {
    fail("E-unexpected caller: " + caller);
  }
  if (a_.checkargsasexpected && !ismerqo_) fail("E-Expect IsMERQO true when CheckForNewMFActions is true");
  const std::string action = trimmed(a_.checkfixaction);
  if (action == "check") {
    // This flag lives in the shared mqrw() record, where mqrwou and others read it, and it stays
    // set after the walk.
    mqrw().arefixing = false;
  } else if (action == "fix") {
    mqrw().arefixing = true;
  } else {
    fail("E-Unexpected CheckFixACTION:" + action);
  }
  r_.errorexpend = r_.lenerrorexp1 = r_.lenerrorexp2 = 0;
  mqdxim::State& d = mqdxim::state();
  // Only the error search prepares these stacks. Other walks must find them held already, since
  // growing uses "d", which stops on an unprepared family.
  if (a_.findaritherrorexp) {
    r_.errorfound = false;
    const std::string type = trimmed(a_.aritherrortype);
    if (!one_of(type, {"divz", "power", "log10", "loge", "sqrt", "logn", "clogn"})) {
      fail("E-Unexpected ArithErrorType: " + std::string(a_.aritherrortype));
    }
    // Prepared once per run; a later walk finds them held and keeps them.
    if (!s_.opsk_held) mqaopk("p", 10000, 10000, e_);
    if (!s_.vtsk_held) mqavtk("p", 10000, 10000, e_);
    if (!s_.mosk_held) mqamok("p", 10000, 10000, e_);
    if (!s_.insk_held) mqaink("p", 10000, 10000, e_);
    if (!s_.oesk_held) mqaoek("p", 10000, 10000, e_);
    if (!d.fsk_held) mqafsk("p", 10000, 10000, e_);
    d.tpfsk = 0;
  }
  d.tpfskmqrwof = 0;
  if (!d.fskmqrwof_held) mqafskmqrwof("p", 100, 100, e_);
  // Without an equation number (igno below 1) the subset checks use the ignoring mode as well.
  ignorevodurarss_ = a_.igno < 1 || at(t_.igvodurar, a_.igno) == 'n';
  s_.tpncsk = 0;
  // The caller's entries below inskip are kept, and index searches start just above them.
  localtpinsk_ = a_.inskip;
  const std::string type = tf_fit(a_.igtype, 2);
  if (ismerqo_) {
    if (type == "eq") {
      iseq_ = true;
    } else if (type == "ud") {
      isud_ = true;
    } else if (type == "fm") {
      isfm_ = true;
    } else {
      fail("E-Unexpected type:" + type);
    }
  } else {
    // An unknown type is not rejected here; it leaves all flags false and fails at the first token
    // instead.
    isud_ = type == "ud";
    isfm_ = type == "fm";
    isbs_ = type == "bs";
    issm_ = type == "sm";
  }
  // The stream is read from a copy: the rebuilt cells go to VESK and may
  // pass the read position.
  if (a_.rdunit == 0) {
    copy_.assign(s_.vesk.begin(), s_.vesk.begin() + std::min<std::int32_t>(a_.rdend, s_.mmvesk));
    store_ = TokenStore{0, static_cast<std::int32_t>(copy_.size()), copy_};
  } else {
    store_ = TokenStore{a_.rdunit, 0, {}};
  }
  ref_.csnind = t_.csnind;
  ref_.mmnvc = t_.mmnvc;
  ref_.vcnind = t_.vcnind;
  ref_.numst = t_.numst;
  ref_.stelst = t_.stelst;
  ref_.stszub = t_.stszub;
  ref_.stnam = t_.stnam;
  tk_.stmap.assign(kDstmap, 0);
  tk_.mapos.assign(kDstmap, 0);
  tk_.dname = "DSTMAP local to MQRWOV";
  state_ = -1;
  pstate_ = 0;
  // Output starts above the caller's veskip cells, so with veskip 10 the first rebuilt cell is
  // number 11.
  s_.tpvesk = a_.veskip;
  s_.tpvtsk = s_.tpopsk = s_.tpoesk = s_.tpmosk = 0;
  nxtpos_ = a_.rdst;
  const bool lhs_kind = isbs_ || isfm_ || isud_;

  while (!done_) {
    stpos_ = nxtpos_;
    mqnxt3(ismerqo_ ? "merqo" : "mgdx", store_, stpos_, a_.rdend, ref_, tk_, e_);
    nxtpos_ = tk_.nxtpos;
    // Without integer typing, constants are handled as ordinary real operands.
    if (tk_.tktp == "rc" && !a_.useintvt) tk_.tktp = "rv";
    const std::string op = trimmed(tk_.tkop);
    // Saved before the cases change state_, because it becomes pstate_ for the next token.
    const std::int32_t handled = state_;
    switch (state_) {
      case -1: {
        if (tk_.tktp != "op") fail("E-BEQ operator expected", user_err_id);
        const std::string_view begin = isud_ ? "BUD" : isfm_ ? "BFM" : "BEQ";
        if (!(iseq_ || isbs_ || issm_ || isud_ || isfm_) || op != begin) {
          fail("E-Begin operator expected. TKOP=" + tk_.tkop);
        }
        push_op();
        state_ = 0;
        neall_ = nvsum_ = r_.nquant = 0;
        finexp_ = false;
        r_.anxst = a_.veskip + 1;
        break;
      }
      case 0:
        if (tk_.tktp == "op" && op == "ALL") {
          push_op();
          // Entries used so far; the array has to grow before entry n + 1 is written.
          const std::int32_t n = a_.inskip + r_.nquant;
          if (n >= s_.mminsk) mqaink("d", 2 * (n + 1), n + 1, e_);
          r_.nquant += 1;
          localtpinsk_ = a_.inskip + r_.nquant;
          s_.innisk[static_cast<std::size_t>(localtpinsk_ - 1)] = tk_.tkindn;
          s_.stnisk[static_cast<std::size_t>(localtpinsk_ - 1)] = tk_.tksetn;
          if (tk_.tkcond) {
            if (!(isfm_ || isud_)) fail("E-ALL condition not allowed in eq/bs");
            // The construct's mark goes on now; state 16 adds 'c' above it when BCOND arrives.
            push_mark('a');
            state_ = 16;
          }
        } else {
          // The token is not a quantifier, so the read position goes back and state 1 reads the
          // same token again.
          nxtpos_ = stpos_;
          state_ = 1;
          if (lhs_kind) lhsnxt_ = true;
        }
        break;
      case 1:
        if ((isfm_ || isud_) && lhsnxt_ && tk_.tktp != "rv") fail("E-Expected LHS of update/formula");
        if (isbs_ && lhsnxt_ && tk_.tktp != "vv") fail("E-Expected LHS of backsolve");
        if (tk_.tktp == "op") {
          if (!one_of(op, {"(", "BCE", "MAXS", "MINS", "NOT", "RN", "RP", "RPROD", "RSUM", "VN", "VP", "VSUM"})) {
            fail("E-Invalid operator for state 1: " + tk_.tkop, user_err_id);
          }
          push_op();
          // These operators open a construct that has its own closer or a condition, so they get a
          // mark; parentheses and signs do not.
          const char m = op == "BCE" ? 'e' : op == "MAXS" ? 'x' : op == "MINS" ? 'n' : op == "RPROD" ? 'p'
                         : (op == "RSUM" || op == "VSUM") ? 's' : '\0';
          if (m != '\0') {
            push_mark(m);
            if (tk_.tkcond) state_ = 16;
          }
          if (op == "VSUM") {
            nvsum_ += 1;
            bool found = false;
            std::int32_t pos = 0;
            // Entries above inskip before this one: two quantifiers and a second nested VSUM give
            // 2 + 2 - 1 = 3. An index already among them would make later searches by index number
            // ambiguous.
            const std::int32_t n = r_.nquant + nvsum_ - 1;
            if (n > 0) {
              iarfd(tk_.tkindn, s_.mminsk, s_.innisk, a_.inskip + 1, n, found, pos, e_);
            }
            if (found) {
              hv_to_out('t', 0, "\\\\n INSKIP=", std::to_string(a_.inskip), ", TKINDN=", std::to_string(tk_.tkindn));
              hv_to_out('t', 0, "TKSETN=", std::to_string(tk_.tksetn), ", NVSUM=", std::to_string(nvsum_));
              hv_to_out('t', 0, "NQUANT=", std::to_string(r_.nquant), ", POS=", std::to_string(pos));
              const std::int32_t p = a_.inskip + r_.nquant + nvsum_;
              hv_to_out('t', 0, "INPOS=", std::to_string(p));
              for (std::int32_t i = 1; i <= p - 1; ++i) {
                const std::int32_t st = s_.stnisk[static_cast<std::size_t>(i - 1)];
                hv_to_out('t', 0, "INNISK(", std::to_string(i), ")=",
                          std::to_string(s_.innisk[static_cast<std::size_t>(i - 1)]));
                hv_to_out('t', 0, "STNISK(", std::to_string(i), ")=", std::to_string(st), " \"",
                          st >= 1 && st <= t_.mmnst ? trimmed(at(t_.stnam, st)) : std::string(), "\"");
              }
              fail("E-VSUM Index TKINDN is already on index stack");
            }
            push_index(tk_.tkindn, tk_.tksetn);
          } else if (a_.checkargsasexpected && one_of(op, {"RSUM", "RPROD", "MAXS", "MINS"})) {
            // Only the argument checks need these indices. The closers in state2 drop the entry
            // under the same condition, so both places must change together.
            push_index(tk_.tkindn, tk_.tksetn);
          }
        } else if (one_of(tk_.tktp, {"rv", "vv", "rc", "$p"})) {
          push_operand();
          state_ = 2;
        } else if (tk_.tktp == "fn") {
          const std::string name =
              tk_.chr.substr(0, static_cast<std::size_t>(std::max<std::int32_t>(0, tk_.lchar)));
          if (a_.findaritherrorexp) {
            mqdxim::State& d = mqdxim::state();
            if (d.tpfsk >= d.mmfsk) mqafsk("d", 2 * d.tpfsk + 2, d.tpfsk, e_);
            // Names are stacked because calls can nest; function_end takes the top one to know
            // which call is closing.
            d.tpfsk += 1;
            d.fnsk[static_cast<std::size_t>(d.tpfsk - 1)] = tf_fit(name, 12);
          }
          if (trimmed(name) == "RAS_MATRIX") {
            ras_matrix();
            done_ = true;
          } else {
            mqrwof(state_, tk_.tktp, tk_.tkop, tk_.chr, tk_.lchar, false, a_.useintvt, e_);
          }
        } else if (tk_.tktp == "ie") {
          // An index token is valid only straight after the BCOND of a BCE: the state before was
          // 16, and under the 'c' lies an 'e'.
          if (!(pstate_ == 16 && s_.tpmosk >= 2 && mark(s_.tpmosk - 1) == 'e')) fail("E-IE not allowed here");
          copy_token();
          inelst_ = stpos_;
          if (tk_.isinel[0] != 'i') fail("E-Expect index here");
          iins_indexno_ = tk_.ieint[0];
          state_ = 26;
        } else {
          fail("E-Invalid token type", user_err_id);
        }
        break;
      case 2:
        state2();
        break;
      case 6:
      case 7:
      case 8:
        // The search looks at the closing parenthesis before mqrwof does, while the argument is
        // still the top value.
        if (a_.findaritherrorexp && state_ == 8 && tk_.tktp == "op" && op == ")" && function_end()) {
          done_ = true;
          break;
        }
        mqrwof(state_, tk_.tktp, tk_.tkop, tk_.chr, tk_.lchar, false, a_.useintvt, e_);
        break;
      case 16:
        if (op != "BCOND") fail("E-Expected BCOND");
        push_op();
        push_mark('c');
        state_ = 1;
        break;
      case 26:
        if (tk_.tktp != "op" || op != "IN") fail("E-Expected IN");
        copy_token();
        if (s_.tpmosk < 2) fail("E-Unexpected TPMOSK");
        if (mark(s_.tpmosk - 1) != 'e') fail("E-Expect e on MOSK");
        // tpmosk counts from 1, so tpmosk - 2 is the array index of the mark just under the top
        // 'c'. The capital tells ECE later that an index set was narrowed.
        s_.mosk[static_cast<std::size_t>(s_.tpmosk - 2)] = 'E';
        state_ = 27;
        break;
      case 27:
        if (tk_.tktp != "st") fail("E-Expected set");
        copy_token();
        grow_vt();
        s_.tpvtsk += 1;
        s_.vtsk[static_cast<std::size_t>(s_.tpvtsk - 1)] = 'l';
        // Index, IN and set together form one logical value, so its length runs from the index
        // token: inelst_ 10 and nxtpos_ 17 give 7 cells.
        s_.velsk[static_cast<std::size_t>(s_.tpvtsk - 1)] = nxtpos_ - inelst_;
        s_.ecsk[static_cast<std::size_t>(s_.tpvtsk - 1)] = 's';
        state_ = 2;
        if (a_.checkargsasexpected) check_in_condition();
        break;
      default:
        fail("E-Unexpected state");
    }
    pstate_ = handled;
  }
  // Walks that search for an error or meet a division by zero stop midway, so only the others must
  // end with this stack empty.
  if (!a_.findaritherrorexp && !r_.isdvbz && mqdxim::state().tpfskmqrwof != 0) {
    hv_to_out('t', 0, "\\\\n  tpfskMQRWOF=", std::to_string(mqdxim::state().tpfskmqrwof));
    fail("E-Expect tpfskMQRWOF=0 at end of MQRWOV2");
  }
}

// Pushes a value with its type: 'r' real, 'i' integer, 'v' vector, and 'z' or '0' for a dropped
// variable. Dropped ones hold no cells, which later reductions rely on, so their token is not
// copied.
void Walk::push_operand() {
  grow_vt();
  s_.tpvtsk += 1;
  const std::size_t k = static_cast<std::size_t>(s_.tpvtsk - 1);
  s_.ecsk[k] = 't';
  char vt = 'r';
  if (tk_.tktp == "rv" || tk_.tktp == "$p") {
    // A parameter reference is integer only when integer typing is on and its table type says so;
    // "$p" then always is.
    if (a_.useintvt && (tk_.tktp == "$p" || (tk_.tkint >= 1 && at(t_.cstp, tk_.tkint) == 'i'))) vt = 'i';
  } else if (tk_.tktp == "rc") {
    vt = tk_.chr.substr(0, static_cast<std::size_t>(std::max<std::int32_t>(0, tk_.lchar))).find('.') !=
                 std::string::npos
             ? 'r'
             : 'i';
  } else {
    const char keep = tk_.tkint >= 1 && static_cast<std::size_t>(tk_.tkint) <= a_.vkeep.size()
                          ? a_.vkeep[static_cast<std::size_t>(tk_.tkint - 1)]
                          : ' ';
    // A kept variable stays a vector in eq and sm, but counts as a real value in the other types.
    if (keep == 'k') {
      vt = (iseq_ || issm_) ? 'v' : 'r';
    } else if (keep == 'o') {
      vt = (iseq_ || issm_) ? 'z' : '0';
    } else {
      fail(std::string("E-unexpected keep character:") + keep);
    }
  }
  s_.vtsk[k] = vt;
  if (a_.checkargsasexpected) {
    if (tk_.tktp == "$p") check_dollar_pos();
    if ((tk_.tktp == "rv" && tk_.tkint >= 1) || (tk_.tktp == "vv" && tk_.tkint >= 1 && tk_.tkint <= t_.numvc)) {
      check_reference();
    }
  }
  if (vt == 'z' || vt == '0') {
    s_.velsk[k] = 0;
  } else {
    s_.velsk[k] = nxtpos_ - stpos_;
    copy_token();
  }
  // The first operand of these types is the left-hand side, so the next operator has to be ":=".
  if ((isbs_ || isfm_ || isud_) && lhsnxt_) {
    lhsnxt_ = false;
    assnxt_ = true;
  }
}

// Handles an operator that follows a complete value. Waiting operators that bind at least as
// tightly are reduced first; then a closer ends its construct, while any other operator is pushed
// and an operand is expected.
void Walk::state2() {
  if (tk_.tktp != "op") fail("E-Expected OP in state 2");
  const std::string op = trimmed(tk_.tkop);
  if (pstate_ == 27 && op != "ECOND") fail("E-Expect ECOND");
  if ((isbs_ || isfm_ || isud_) && assnxt_) {
    if (op != ":=") fail("E-Expected :=");
    assnxt_ = false;
  }
  const std::int32_t prec = mqprec(tk_.tkop, e_);
  while (true) {
    if (s_.tpopsk < 1) fail("E- No operators in stack", user_err_id);
    const std::string topop = s_.opsk[static_cast<std::size_t>(s_.tpopsk - 1)];
    // A smaller number binds tighter. In a + b * c the "*" is below "+", so the loop stops and "*"
    // is pushed. Equal numbers go on reducing, so a - b - c is built as (a - b) - c.
    if (prec < mqprec(topop, e_)) break;
    const std::string top = trimmed(topop);
    if (one_of(top, {"*", "/", ":=", "AND", "EQ", "GE", "GT", "LE", "LT", "NE", "OR", "R+", "R-", "SM", "V+", "V-",
                     "^"})) {
      // Asked before mqrwob runs, because the reduction merges the two operands whose separate
      // lengths are wanted.
      if (a_.findaritherrorexp && count_binary(top)) {
        done_ = true;
        return;
      }
      mqrwob(topop, a_.dzfat, r_.isdvbz, false, a_.useintvt, e_);
      // The walk ends at once and leaves the remaining operators on the stacks.
      if (r_.isdvbz) {
        done_ = true;
        return;
      }
    } else if (one_of(top, {"NOT", "RN", "RP", "VN", "VP"})) {
      mqrwou(topop, false, a_.useintvt, e_);
    } else {
      hv_to_out('t', 0, "\\\\n [TOPOP=\"", top, "\"]");
      fail("E-Invalid use of an operation", user_err_id);
    }
  }
  const std::string topop = s_.opsk[static_cast<std::size_t>(s_.tpopsk - 1)];
  // After the loop the top operator is the one still open, and mqrwoe gets it paired with the
  // current closer.
  auto close = [&] { mqrwoe(topop, tk_.tkop, store_, stpos_, nxtpos_, r_.anxst, false, a_.useintvt, e_); };
  auto pop_mark = [&](char want) {
    if (s_.tpmosk < 1 || mark(s_.tpmosk) != want) fail("E-Expect s/e/p/x/n on MOSK");
    s_.tpmosk -= 1;
  };
  if (op == ")") {
    close();
    state_ = 2;
  } else if (op == "EALL") {
    // Taken before close() can add cells, and only at the first closer, so the main expression's
    // length excludes the closing quantifier cells.
    if (!finexp_) leqexp_ = s_.tpvesk - a_.veskip;
    neall_ += 1;
    close();
    finexp_ = true;
    state_ = 2;
  } else if (one_of(op, {"EEQ", "EFM", "EUD", "EBS"})) {
    if (!finexp_) leqexp_ = s_.tpvesk - a_.veskip;
    close();
    // At a proper end no operator waits, every ALL has its EALL, the stream is used up and exactly
    // one value remains.
    if (!(s_.tpopsk == 0 && r_.nquant == neall_ && nxtpos_ == a_.rdend + 1 && s_.tpvtsk == 1)) {
      hv_to_out('t', 0, "TPOPSK=", std::to_string(s_.tpopsk), ", TPVTSK=", std::to_string(s_.tpvtsk));
      hv_to_out('t', 0, "NEALL=", std::to_string(neall_), ", NQUANT=", std::to_string(r_.nquant));
      hv_to_out('t', 0, "NXTPOS=", std::to_string(nxtpos_), ", RDEND=", std::to_string(a_.rdend));
      fail("E-problem at EEQ");
    }
    // With veskip 10 and 20 cells in the main expression, anxst is 11 and anxend 20 + 11 - 1 = 30.
    r_.anxend = leqexp_ + r_.anxst - 1;
    done_ = true;
  } else if (op == "ECE") {
    close();
    if (s_.tpmosk < 1 || (mark(s_.tpmosk) != 'e' && mark(s_.tpmosk) != 'E')) fail("E-Expect s/e/p/x/n on MOSK");
    // Read before the mark is popped; 'E' means the index still carries the set of the IN
    // condition.
    const bool in_condition = mark(s_.tpmosk) == 'E';
    s_.tpmosk -= 1;
    if (in_condition && a_.checkargsasexpected) restore_in_condition();
    state_ = 2;
  } else if (op == "ECOND") {
    close();
    if (s_.tpmosk < 2) fail("E-TPMOSK too small at ECOND");
    const char below = mark(s_.tpmosk - 1);
    if (mark(s_.tpmosk) != 'c' || std::string_view("aEenpsx").find(below) == std::string_view::npos) {
      fail("E-Expect 'c' and 's/a/e' on MOSK");
    }
    // A finished ALL condition removes both marks and goes back to look for more quantifiers. For
    // the other constructs only 'c' goes, and the mark below waits for the construct's own closer.
    if (below == 'a') {
      s_.tpmosk -= 2;
      state_ = 0;
    } else {
      s_.tpmosk -= 1;
      state_ = 1;
    }
  } else if (op == "EFARG") {
    close();
    state_ = 8;
  } else if (one_of(op, {"EMAXS", "EMINS", "EPROD"})) {
    close();
    pop_mark(op == "EMAXS" ? 'x' : op == "EMINS" ? 'n' : 'p');
    if (a_.checkargsasexpected) localtpinsk_ -= 1;
    state_ = 2;
  } else if (op == "ESUM") {
    const bool vsum = trimmed(topop) == "VSUM";
    if (vsum) nvsum_ -= 1;
    close();
    pop_mark('s');
    // VSUM always pushed its index; the others did so only with argument checks on.
    if (a_.checkargsasexpected || vsum) localtpinsk_ -= 1;
    state_ = 2;
  } else {
    push_op();
    state_ = 1;
  }
}

// Counts divisions or powers in the order they are reduced and returns true at the wanted one. In
// a / b / c with errordivno 2 the first reduction passes and the second stops, its left operand
// being the finished a / b.
bool Walk::count_binary(std::string_view op) {
  const std::string type = trimmed(a_.aritherrortype);
  std::int32_t count = 0, wanted = 0;
  if (type == "divz" && op == "/") {
    count = ++thisdivno_;
    wanted = a_.errordivno;
  } else if (type == "power" && op == "^") {
    count = ++thispowerno_;
    wanted = a_.errorpowerno;
  } else {
    return false;
  }
  if (count != wanted) return false;
  r_.errorfound = true;
  r_.errorexpend = s_.tpvesk;
  // The right operand ends at errorexpend and the left one just before it: with end 20 and lengths
  // 4 and 3, the cells are 14 to 17 and 18 to 20.
  r_.lenerrorexp1 = s_.velsk[static_cast<std::size_t>(s_.tpvtsk - 2)];
  r_.lenerrorexp2 = s_.velsk[static_cast<std::size_t>(s_.tpvtsk - 1)];
  return true;
}

bool Walk::function_end() {
  mqdxim::State& d = mqdxim::state();
  if (d.tpfsk < 1) fail("E-Expect TPFSK>=1");
  const std::string fn = trimmed(d.fnsk[static_cast<std::size_t>(d.tpfsk - 1)]);
  // Popped whether or not this function is the one searched for, so that nested calls stay paired
  // with their names.
  d.tpfsk -= 1;
  const std::string type = trimmed(a_.aritherrortype);
  std::int32_t count = 0, wanted = 0;
  if (type == "log10" && fn == "LOG10") {
    count = ++thislog10no_;
    wanted = a_.errorlog10no;
  } else if (type == "loge" && fn == "LOGE") {
    count = ++thislogeno_;
    wanted = a_.errorlogeno;
  } else if (type == "sqrt" && fn == "SQRT") {
    count = ++thissqrtno_;
    wanted = a_.errorsqrtno;
  } else if (type == "logn" && fn == "LOGNORMAL") {
    count = ++thislognormalno_;
    wanted = a_.errorlognormalno;
  } else if (type == "clogn" && fn == "CUMLOGNORMAL") {
    count = ++thiscumlognormalno_;
    wanted = a_.errorcumlognormalno;
  } else {
    return false;
  }
  if (count != wanted) return false;
  r_.errorfound = true;
  r_.errorexpend = s_.tpvesk;
  r_.lenerrorexp2 = s_.velsk[static_cast<std::size_t>(s_.tpvtsk - 1)];
  // A function has no left operand; the length above is that of the top value.
  r_.lenerrorexp1 = 0;
  return true;
}

// The whole stream is copied as it stands and the walk ends. With rdst 5, rdend 9 and veskip 2,
// cells 3 to 7 are filled and anxend is 7.
void Walk::ras_matrix() {
  const std::int32_t n = a_.rdend - a_.rdst + 1;
  expr_ensure_vesk(a_.veskip + n, e_);
  for (std::int32_t i = a_.rdst; i <= a_.rdend; ++i) {
    s_.vesk[static_cast<std::size_t>(a_.veskip + i - a_.rdst)] = expr_store_cell(store_, i, e_);
  }
  s_.tpvesk = a_.veskip + n;
  r_.anxend = s_.tpvesk;
}

// ---- argument checks ----

bool Walk::accepted(std::int32_t actual, std::int32_t expected) {
  if (actual == expected) return true;
  // Two different sets of kind 'i' with the same stistm entry count as equal; otherwise the subset
  // relation decides.
  if (at(t_.sttp, actual) == 'i' && at(t_.sttp, expected) == 'i' && at(t_.stelst, actual) == 'i' &&
      at(t_.stelst, expected) == 'i' && at(t_.stistm, actual) == at(t_.stistm, expected)) {
    return true;
  }
  bool answer = false;
  std::int32_t level = 0;
  std::vector<std::int32_t> chain(kMmlev, 0);
  mqsmis(actual, expected, ignorevodurarss_, t_.numss, t_.ssltsn, t_.ssbgsn, answer, level, kMmlev,
         "MMLEV declared locally in MQRWOV2", 0, chain, e_);
  return answer;
}

// The set argument k ranges over (0-based k); -1 when its index is neither
// open nor a loop index.
std::int32_t Walk::index_set(std::int32_t k, bool /*dollar*/) {
  // A fixed element carries its own set, so no search of the index stack is needed.
  const char kind = tk_.isinel[static_cast<std::size_t>(k)];
  const std::int32_t ie = tk_.ieint[static_cast<std::size_t>(k)];
  if (kind == 'e') return tk_.elstn[static_cast<std::size_t>(k)];
  if (kind != 'i') fail(std::string("E-Unexpected ISINEL: ") + kind);
  const std::int32_t n = localtpinsk_ - a_.inskip;
  if (n > 0) {
    bool found = false;
    std::int32_t pos = 0;
    iarfd(ie, s_.mminsk, s_.innisk, a_.inskip + 1, n, found, pos, e_);
    // This is the current set, which an enclosing IN condition may have narrowed.
    if (found) return s_.stnisk[static_cast<std::size_t>(pos - 1)];
  }
  bool loop = false;
  std::int32_t indexno = -1, setno = -1;
  mqdxim::State& d = mqdxim::state();
  (void)d;
  indexisloopindex(at(t_.innam, ie), static_cast<std::int32_t>(t_.innam.size()), t_.innam, loop, indexno, setno,
                   e_);
  return loop ? setno : -1;
}

void Walk::render_current(std::string_view head) {
  if (!ismerqo_) return;
  hv_to_out('t', 0, head);
  const RenderTables rt = t_.render != nullptr ? *t_.render : render_tables_of_model();
  mqcndm2("merqo", store_, stpos_, nxtpos_ - 1, "TER", 0, rt, e_);
}

// Pairs are searched from the oldest, so the result is the index's set before any open IN
// condition. If an index over set 3 is narrowed to 5 and then 8, the pairs hold 3 and 5, and 3 is
// returned.
std::int32_t Walk::first_pair_set(std::int32_t index, std::string_view label, std::string_view message) {
  for (std::int32_t j = 1; 2 * j <= s_.tpncsk; ++j) {
    if (s_.ncsk[static_cast<std::size_t>(2 * j - 2)] == index) return s_.ncsk[static_cast<std::size_t>(2 * j - 1)];
  }
  hv_to_out('t', 0, label, std::to_string(index));
  for (std::int32_t k = 1; k <= s_.tpncsk; ++k) {
    hv_to_out('t', 0, "NCSK(", std::to_string(k), ")=", std::to_string(s_.ncsk[static_cast<std::size_t>(k - 1)]));
  }
  fail(message);
}

void Walk::record_use(char kind, std::int32_t dom, std::int32_t codom, int number, std::int32_t f, std::int32_t sset) {
  // "t" a generated model program, "g" the interpreter: the mapping table's
  // own codes.
  const std::string code(1, kind == 't' ? kMappingForModelProgram : kMappingForInterpreter);
  // Before code is generated the mapping is only registered. During generation it must be found,
  // and is then flagged as needed.
  if (!a_.doingcode) {
    mqaddmf(code, dom, codom, e_);
    return;
  }
  // Mappings for an output that is not being produced are skipped without a lookup.
  if ((kind == 't' && !a_.mgprog) || (kind == 'g' && !a_.dorpax)) return;
  bool found = false;
  std::int32_t mfno = 0;
  findmfnumber(dom, codom, code, found, mfno, e_);
  if (!found) {
    if (number == 2) {
      hv_to_out('t', 0, "IINS_FirstSetNo=", std::to_string(f), " \"", trimmed(at(t_.stnam, f)), "\", ThisSetNo=",
                std::to_string(sset), " \"", trimmed(at(t_.stnam, sset)), "\"");
    }
    fail("E-Did not find matching mf action [" + std::to_string(number) + "]");
  }
  mqmgcom1().mfneededhere[static_cast<std::size_t>(mfno - 1)] = 'y';
}

// Checks every argument of a coefficient or variable. The index's set passes through the mappings
// written around it, and at each step the set reached must fit what the next mapping or the
// declaration expects.
void Walk::check_reference() {
  const bool coef = tk_.tktp == "rv";
  const std::int32_t n = coef ? at(t_.csnind, tk_.tkint) : at(t_.vcnind, tk_.tkint);
  const std::int32_t first = coef ? at(t_.csstnp, tk_.tkint) : at(t_.vcstnp, tk_.tkint);
  std::int32_t mapstart = 0;
  for (std::int32_t k = 1; k <= n; ++k) {
    const std::int32_t declared = coef ? at(t_.csstn, first - 1 + k) : at(t_.vcstn, first - 1 + k);
    const std::int32_t nmap = std::abs(tk_.nstmap[static_cast<std::size_t>(k - 1)]);
    auto m = [&](std::int32_t j) { return tk_.stmap[static_cast<std::size_t>(mapstart + j - 1)]; };
    const std::int32_t own = index_set(k - 1, false);
    if (own < 0) fail("E-Did not find index on stack [3]");
    // Runs from the innermost mapping outwards. With two mappings, j = 3 tests the index's set
    // against the domain of mapping 2, j = 2 the codomain of 2 against the domain of 1, and j = 1
    // the codomain of 1 against the declared set.
    for (std::int32_t j = nmap + 1; j >= 1; --j) {
      const std::int32_t actual = j == nmap + 1 ? own : at(t_.csmpcd, m(j));
      const std::int32_t expected = j > 1 ? at(t_.csmpdm, m(j - 1)) : declared;
      if (accepted(actual, expected)) continue;
      bool rescued = false;
      // Sets saved by open IN conditions are tried from the newest pair down; the first that lies
      // in the expected set admits the argument and has its mappings recorded.
      for (std::int32_t p = s_.tpncsk / 2; p >= 1 && !rescued; --p) {
        const std::int32_t sset = s_.ncsk[static_cast<std::size_t>(2 * p - 1)];
        bool answer = false;
        std::int32_t level = 0;
        std::vector<std::int32_t> chain(kMmlev, 0);
        mqsmis(sset, expected, ignorevodurarss_, t_.numss, t_.ssltsn, t_.ssbgsn, answer, level, kMmlev,
               "MMLEV declared locally in MQRWOV2", 0, chain, e_);
        if (!answer) continue;
        rescued = true;
        if (a_.checkargsasexpected) {
          record_use('t', actual, sset, 1, 0, sset);
          const std::int32_t f = first_pair_set(tk_.ieint[static_cast<std::size_t>(k - 1)], "\\\\n IEINT(KARG)=",
                                                "E-Did not find IINS_FirstSetNo [1]");
          record_use('g', f, sset, 2, f, sset);
        }
      }
      if (rescued) continue;
      render_current("\\\\n Expression processing is:");
      const std::string name = coef ? trimmed(at(t_.csnam, tk_.tkint)) : trimmed(at(t_.vcnam, tk_.tkint));
      hv_to_out('t', 0, " %% Argument number ", std::to_string(k), " of \"", name, "\" not in expected set **");
      hv_to_out('t', 0, "ActualSetNo=", std::to_string(actual), " \"", trimmed(at(t_.stnam, actual)),
                "\", ExpectedSetNo=", std::to_string(expected), " \"", trimmed(at(t_.stnam, expected)), "\"");
      fail("E-Argument not in expected set");
    }
    // The mappings of all arguments lie back to back in stmap, so the next argument starts after
    // this one's.
    mapstart += nmap;
  }
}

void Walk::check_dollar_pos() {
  // There is something to check only when one index is given and a set is named; the mapping steps
  // then run as for a reference, without the help of saved sets.
  if (!(tk_.tkvnie == 1 && tk_.isinel[0] == 'i' && tk_.tksetn >= 1)) return;
  const std::int32_t own = index_set(0, true);
  if (own < 0) fail("E-Did not find index on index stack [$p]");
  const std::int32_t nmap = std::abs(tk_.nstmap[0]);
  auto m = [&](std::int32_t j) { return tk_.stmap[static_cast<std::size_t>(j - 1)]; };
  for (std::int32_t j = nmap + 1; j >= 1; --j) {
    const std::int32_t actual = j == nmap + 1 ? own : at(t_.csmpcd, m(j));
    const std::int32_t expected = j > 1 ? at(t_.csmpdm, m(j - 1)) : tk_.tksetn;
    if (accepted(actual, expected)) continue;
    render_current("\\\\n Processing expression:");
    hv_to_out('t', 0, "ActualSetNo=", std::to_string(actual), " \"", trimmed(at(t_.stnam, actual)),
              "\", ExpectedSetNo=", std::to_string(expected), " \"", trimmed(at(t_.stnam, expected)), "\"");
    hv_to_out('t', 0, "NSTMAP(1)=", std::to_string(tk_.nstmap[0]), ", KSTMAP=", std::to_string(j));
    hv_to_out('t', 0, " %% Index \"", trimmed(at(t_.innam, tk_.ieint[0])),
              "\"  in $POS is not ranging over a subset of set \"", trimmed(at(t_.stnam, tk_.tksetn)), "\"");
    fail("E-$POS index not in expected set");
  }
}

// Narrows an index to the set of its IN condition for the rest of the construct, after saving the
// set it had.
void Walk::check_in_condition() {
  const std::int32_t n = localtpinsk_ - a_.inskip;
  bool found = false;
  std::int32_t pos = 0;
  if (n > 0) iarfd(iins_indexno_, s_.mminsk, s_.innisk, a_.inskip + 1, n, found, pos, e_);
  if (!found) fail("E-Did not find index on stack [2]");
  s_.tpncsk += 2;
  if (s_.tpncsk > s_.mmncsk) mqanck("d", 2 * s_.tpncsk, 2 * s_.tpncsk, e_);
  const std::int32_t earlier = s_.stnisk[static_cast<std::size_t>(pos - 1)];
  s_.ncsk[static_cast<std::size_t>(s_.tpncsk - 2)] = iins_indexno_;
  s_.ncsk[static_cast<std::size_t>(s_.tpncsk - 1)] = earlier;
  // The pair above has to be stored first: it keeps the old set for ECE, and first_pair_set below
  // would find nothing without it.
  s_.stnisk[static_cast<std::size_t>(pos - 1)] = tk_.tkint;
  record_use('t', earlier, tk_.tkint, 3, 0, 0);
  const std::int32_t f = first_pair_set(iins_indexno_, "\\\\n IINS_IndexNo=", "E-Did not find IINS_FirstSetNo [2]");
  record_use('g', f, tk_.tkint, 4, f, tk_.tkint);
}

// Undoes the newest IN condition. Constructs close in the reverse order of opening, so the top
// pair belongs to the one being closed, and its index must still be on the stack.
void Walk::restore_in_condition() {
  const std::int32_t index = s_.ncsk[static_cast<std::size_t>(s_.tpncsk - 2)];
  const std::int32_t earlier = s_.ncsk[static_cast<std::size_t>(s_.tpncsk - 1)];
  const std::int32_t n = localtpinsk_ - a_.inskip;
  bool found = false;
  std::int32_t pos = 0;
  if (n > 0) iarfd(index, s_.mminsk, s_.innisk, a_.inskip + 1, n, found, pos, e_);
  if (!found) fail("E-Did not find index on stack [1]");
  s_.stnisk[static_cast<std::size_t>(pos - 1)] = earlier;
  s_.tpncsk -= 2;
}

}  // namespace

// Runs one walk and returns false when it ends in an ExprFailure. failure_returns is raised only
// for the error search, and the earlier value is put back on both ways out.
bool mqrwov2(const WalkArgs& a, const WalkTables& t, WalkResult& r, std::string& errmes) {
  Mqrw& m = mqrw();
  const bool before = m.failure_returns;
  m.failure_returns = a.findaritherrorexp;
  try {
    Walk(a, t, r, errmes).run();
  } catch (const ExprFailure&) {
    m.failure_returns = before;
    return false;
  }
  m.failure_returns = before;
  return true;
}

// The tables are largely spans over the model's arrays, so those arrays must not be resized while
// a walk uses the result.
WalkTables walk_tables_of_model() {
  const Mqmgcom1& m = mqmgcom1();
  const RenderTables rt = render_tables_of_model();
  WalkTables t;
  t.mmncs = m.mmncs;
  t.mmnvc = rt.ref.mmnvc;
  t.mmnst = m.mmnst;
  t.numst = m.numst;
  t.csnind = m.csnind;
  t.cstp = m.cstp;
  t.vcnind = rt.ref.vcnind;
  t.stelst = m.stelst;
  t.stszub = m.stszub;
  t.stnam = m.stnam;
  t.numvc = m.numvc;
  t.numss = m.numss;
  t.csstnp = m.csstnp;
  t.csstn = m.csstn;
  t.vcstnp = m.vcstnp;
  t.vcstn = m.vcstn;
  t.csmpdm = m.csmpdm;
  t.csmpcd = m.csmpcd;
  t.ssltsn = m.ssltsn;
  t.ssbgsn = m.ssbgsn;
  t.sttp = m.sttp;
  t.stistm = m.stistm;
  t.csnam = m.csnam;
  t.vcnam = m.vcnam;
  t.innam = rt.innam;
  t.igvodurar = m.igvodurar;
  return t;
}

void mqrwovc(std::int32_t igno, std::int32_t rdunit, std::int32_t rdst, std::int32_t rdend, std::int32_t veskip,
             std::int32_t inskip, std::string& errmes) {
  const WalkTables t = walk_tables_of_model();
  // One 'k' per variable: in this entry no variable is dropped as zero.
  const std::string keep(static_cast<std::size_t>(std::max<std::int32_t>(0, t.mmnvc)), 'k');
  WalkArgs a;
  a.caller = "merqo";
  a.igno = igno;
  // igno has to be at least 1 here, although mqrwov2 itself accepts less.
  a.igtype = mqmgcom1().igtp[static_cast<std::size_t>(igno - 1)];
  a.rdunit = rdunit;
  a.checkargsasexpected = true;
  a.checkfixaction = "check";
  a.rdst = rdst;
  a.rdend = rdend;
  a.vkeep = keep;
  a.dzfat = true;
  a.veskip = veskip;
  a.inskip = inskip;
  WalkResult r;
  // The result record is local; what the caller gets is the expression rebuilt on vesk above
  // veskip and the mapping uses noted by the checks.
  mqrwov2(a, t, r, errmes);
}

}  // namespace hv
