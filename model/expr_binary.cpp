// Reduction of a binary operator with the two top values (`mqrwob`): type
// checks, folding of known zeros and ones, parentheses where the operands
// need them; and the equal-condition test `mqrwsc`.
#include <string>

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/expr_reduce.h"
#include "model/expr_stacks.h"
#include "model/token_cells.h"

namespace hv {

namespace {

// Collapses the two top values of the shared expression stacks and the top operator into one
// value. Operand types, lengths and complexity letters are checked first, then known zeros and
// ones are folded, and only what remains is written out as operand, operator, operand. Every
// successful reduction ends in finish, which pops all the stacks together so that lengths and cell
// counts keep matching. The second routine only reads the stacks: it tells whether the two top
// values start with identical conditions.
constexpr char kMqrwob[] = "MQRWOB";
constexpr char kMqrwsc[] = "MQRWSC";

// Whole-string match, so the operator has to be trimmed first: "SM" padded to six characters would
// not match "SM".
bool is_one_of(std::string_view op, std::initializer_list<std::string_view> list) {
  for (std::string_view s : list) {
    if (op == s) return true;
  }
  return false;
}

}  // namespace

// Expects the left operand just below the right one on the value stack, with their cells adjacent
// in vesk. The result takes the left operand's slot and starts at its first cell. On a tolerated
// division by zero it returns with isdvbz set and all stacks as they were, so the caller still has
// both operands and the operator to deal with.
void mqrwob(std::string_view op_in, bool dzfat, bool& isdvbz, bool /*useisk*/, bool useintvt, std::string& errmes) {
  isdvbz = false;
  const std::string opf = tf_fit(op_in, 6);
  const std::string op(tf_trim(opf));
  if (!is_one_of(op, {"*", "/", "SM", "R+", "LT", "LE", "GT", "GE", "NE", "EQ", "OR", "AND", "V+", "R-", "V-", "^",
                      ":="})) {
    expr_fail(kMqrwob, errmes, "E-UNEXPECTED OPERATION [2]:" + opf, prog_err_id);
  }
  Mqstack& s = mqstack();
  // Has to come before k1 is computed, because with fewer than two values the subtraction would
  // wrap to a huge unsigned index.
  if (s.tpvtsk < 2 || s.tpopsk < 1) expr_fail(kMqrwob, errmes, "E-TOO FEW VALUES ON STACK", prog_err_id);
  const std::size_t k1 = static_cast<std::size_t>(s.tpvtsk - 2), k2 = k1 + 1;
  const char vt1 = s.vtsk[k1];
  char vt2 = s.vtsk[k2];
  auto realish = [&](char c) { return c == 'r' || c == '0' || c == '1' || (useintvt && c == 'i'); };
  auto varish = [](char c) { return c == 'v' || c == 'z'; };
  bool ok = false;
  if (op == "*") {
    // A 'v' on the right of "*" is accepted only while arefixing is on; the operator is then
    // rewritten to SM further down.
    ok = (realish(vt1) && realish(vt2)) || (mqrw().arefixing && vt1 == 'r' && vt2 == 'v');
  } else if (is_one_of(op, {"V+", "V-"})) {
    ok = varish(vt1) && varish(vt2);
  } else if (op == "SM") {
    ok = (vt1 == 'r' || (useintvt && vt1 == 'i')) && varish(vt2);
  } else if (op == ":=") {
    // A real left side takes a real right side, a 'v' left side also takes 'r', and any other left
    // type is not checked here.
    ok = vt1 == 'r' ? realish(vt2) : vt1 == 'v' ? (vt2 == 'r' || varish(vt2)) : true;
  } else if (is_one_of(op, {"AND", "OR"})) {
    ok = vt1 == 'l' && vt2 == 'l';
  } else {
    ok = realish(vt1) && realish(vt2);
  }
  if (!ok) {
    const std::int32_t lv1 = s.velsk[k1], lv2 = s.velsk[k2];
    hv_to_out('t', 0, "LV1=", std::to_string(lv1), ", LV2=", std::to_string(lv2));
    for (std::int32_t i = s.tpvesk - lv1 - lv2 + 1; i <= s.tpvesk; ++i) {
      hv_to_out('t', 0, "VESK(", std::to_string(i), ")=\"",
                std::string(tf_trim(s.vesk[static_cast<std::size_t>(i - 1)])), "\"");
    }
    hv_to_out('t', 0, " MQRWOB. OP=\"", op, "\"");
    hv_to_out('t', 0, " MQRWOB. VT1=\"", std::string(1, vt1), "\", VT2=\"", std::string(1, vt2), "\"");
    expr_fail(kMqrwob, errmes, "E-Unexpected value types", prog_err_id);
  }
  std::int32_t lo1 = s.oelsk[static_cast<std::size_t>(s.tpopsk - 1)];
  bool convert = false;
  // The operator is overwritten in place in oesk, so "*" and SM must take the same number of
  // cells. With vt2 changed to 'r' the general case handles the pair as a real product, and finish
  // then turns the result type into 'v'.
  if (op == "*" && mqrw().arefixing && vt1 == 'r' && vt2 == 'v') {
    convert = true;
    vt2 = 'r';
    const std::int32_t n1 = expr_token_cells("op", "*", errmes);
    const std::int32_t n2 = expr_token_cells("op", "SM", errmes);
    if (n1 != n2) expr_fail(kMqrwob, errmes, "E-ConvertMultToSM problem", prog_err_id);
    std::int32_t nrec = 0;
    mqttk(0, 0, "MMOESK", {}, s.tpoesk - lo1 + 1, "op", 0, "SM", nrec, errmes);
  }
  const std::int32_t lv1 = s.velsk[k1], lv2 = s.velsk[k2];
  const char ec1 = s.ecsk[k1], ec2 = s.ecsk[k2];
  auto good_ec = [](char c) { return c == 's' || c == 't' || c == 'w'; };
  if (!good_ec(ec1) || !good_ec(ec2)) expr_fail(kMqrwob, errmes, "E-unexpected expression complexity", prog_err_id);
  // AND never gets parentheses below, so a 'w' operand such as a bare OR is refused; mqrwoe keeps
  // the brackets around logical values and marks them 't', which passes.
  if (op == "AND" && (ec1 == 'w' || ec2 == 'w')) expr_fail(kMqrwob, errmes, "E-Unexpected EC for AND", prog_err_id);
  // Known zeros must own no cells. The folds for adding or subtracting zero depend on it, since
  // they keep the other operand without moving anything.
  if (((vt1 == '0' || vt1 == 'z') && lv1 != 0) || ((vt2 == '0' || vt2 == 'z') && lv2 != 0)) {
    expr_fail(kMqrwob, errmes, "E-length error", prog_err_id);
  }
  if (lv1 < 0 || lv2 < 0) expr_fail(kMqrwob, errmes, "E-LV error", prog_err_id);
  // Cell positions are 1-based. With tpvesk 10, lv1 3 and lv2 2, the left operand starts at 6 and
  // the right one at 9.
  const std::int32_t p1 = s.tpvesk - lv1 - lv2 + 1;
  const std::int32_t p2 = s.tpvesk - lv2 + 1;

  // Stores the result over the left operand and pops one value and one operator. Cells must
  // already be in place from p1 on, since only the counters change here: with p1 6 and len 3,
  // tpvesk becomes 8.
  auto finish = [&](char type, std::int32_t len, char ec) {
    if (len < 0) expr_fail(kMqrwob, errmes, "E-New LV error", prog_err_id);
    if (convert) type = type == '0' ? 'z' : 'v';
    s.vtsk[k1] = type;
    s.velsk[k1] = len;
    s.ecsk[k1] = ec;
    s.tpvesk = p1 + len - 1;
    s.tpoesk -= lo1;
    s.tpopsk -= 1;
    s.tpvtsk -= 1;
  };

  // Folding of known values.
  if ((op == "*" && vt2 == '0') || (op == "SM" && vt2 == 'z')) return finish(vt2, 0, 't');
  // Tested before the fold for a zero numerator, so 0/0 is reported as a division by zero and does
  // not become 0.
  if (op == "/" && vt2 == '0') {
    isdvbz = true;
    if (!dzfat) return;
    expr_fail(kMqrwob, errmes, "E-Division by zero", prog_err_id);
  }
  // Tested before the fold for a base of one, so 1^0 is also written as "1.0". The resulting '1'
  // owns cells, unlike a '0'.
  if (op == "^" && vt2 == '0') {
    if (vt1 == '0') expr_fail(kMqrwob, errmes, "E-Zero raised to the power zero is undefined", user_err_id);
    const std::vector<std::string> one = expr_token_text("rc", "1.0", errmes);
    expr_write_cells(p1, one, errmes);
    return finish('1', static_cast<std::int32_t>(one.size()), 't');
  }
  if ((op == "*" || op == "/") && vt1 == '0') return finish('0', 0, 't');
  // The right operand is empty, so the left one already ends at the top of the stack.
  if (((op == "R+" || op == "R-") && vt2 == '0') || ((op == "V+" || op == "V-") && vt2 == 'z')) {
    return finish(vt1, lv1, ec1);
  }
  // The right operand may own cells; they are dropped because finish lowers tpvesk to the end of
  // the left operand.
  if ((op == "*" || op == "/" || op == "^") && vt2 == '1') return finish(vt1, lv1, ec1);
  if (op == "^" && vt1 == '1') return finish(vt1, lv1, ec1);
  // No move is needed: the left operand has length 0, so p2 equals p1.
  if ((op == "R+" && vt1 == '0') || (op == "V+" && vt1 == 'z')) return finish(s.vtsk[k2], lv2, ec2);
  // Here the left operand may own cells, so the right one has to be moved down to p1 before the
  // lengths are updated.
  if (op == "*" && vt1 == '1') {
    expr_move_cells(p2, p1, lv2, errmes);
    return finish(s.vtsk[k2], lv2, ec2);
  }
  // A zero on the right has no cells to copy, so "0.0" is supplied. The left side stays where it
  // is and only the operator and the zero are appended after it.
  if (op == ":=" && (vt2 == '0' || vt2 == 'z')) {
    std::vector<std::string> tail = expr_oesk_cells(s.tpoesk - lo1 + 1, lo1);
    const std::vector<std::string> zero = expr_token_text("rc", "0.0", errmes);
    tail.insert(tail.end(), zero.begin(), zero.end());
    expr_write_cells(p1 + lv1, tail, errmes);
    return finish(vt1, lv1 + static_cast<std::int32_t>(tail.size()), ec1);
  }

  // General case.
  bool par1 = false, par2 = false;
  // Complexity 'w' marks sums and other loosely bound results, 's' products, and 't' results that
  // need no brackets. A divisor is bracketed for 's' as well, because a/(b*c) would otherwise read
  // as a/b*c. For subtraction only the right side matters, as in a-(b+c).
  if (op == "SM" || op == "*") {
    par1 = ec1 == 'w';
    par2 = ec2 == 'w';
  } else if (op == "/") {
    par1 = ec1 == 'w';
    par2 = ec2 == 's' || ec2 == 'w';
  } else if (op == "^") {
    par1 = par2 = true;
  } else if (op == "V-" || op == "R-") {
    par2 = ec2 == 'w';
  }
  // Zero minus x becomes a unary minus: the left operand is left out and the operator is replaced
  // by RN or VN.
  const bool negation = (op == "V-" && vt1 == 'z') || (op == "R-" && vt1 == '0');
  std::vector<std::string> middle;
  // A scalar times something that is already a product is joined with "*" instead of SM.
  if (op == "SM" && ec2 == 's') {
    middle = expr_token_text("op", "*", errmes);
  } else if (op == "V-" && vt1 == 'z') {
    middle = expr_token_text("op", ec2 == 's' ? "RN" : "VN", errmes);
  } else if (op == "R-" && vt1 == '0') {
    middle = expr_token_text("op", "RN", errmes);
  } else {
    middle = expr_oesk_cells(s.tpoesk - lo1 + 1, lo1);
  }
  const std::vector<std::string> open = expr_token_text("op", "(", errmes);
  const std::vector<std::string> close = expr_token_text("op", ")", errmes);
  const std::vector<std::string> zero = expr_token_text("rc", "0", errmes);
  // These are copies taken before expr_write_cells overwrites the same region from p1 on. A '0'
  // has no cells, so a literal "0" stands in for it, for example in a comparison 0 < x.
  std::vector<std::string> v1 = vt1 == '0' ? zero : expr_vesk_cells(p1, lv1);
  std::vector<std::string> v2 = vt2 == '0' ? zero : expr_vesk_cells(p2, lv2);
  std::vector<std::string> out;
  if (!negation) {
    if (par1) out.insert(out.end(), open.begin(), open.end());
    out.insert(out.end(), v1.begin(), v1.end());
    if (par1) out.insert(out.end(), close.begin(), close.end());
  }
  out.insert(out.end(), middle.begin(), middle.end());
  if (par2) out.insert(out.end(), open.begin(), open.end());
  out.insert(out.end(), v2.begin(), v2.end());
  if (par2) out.insert(out.end(), close.begin(), close.end());
  expr_write_cells(p1, out, errmes);

  char type = vt1;
  char ec = 'w';
  if (op == "SM" || op == "V-") {
    type = 'v';
  } else if (is_one_of(op, {"*", "/", "^", "R+", "R-"})) {
    // The result is 'i' only if both operands are exactly 'i'. A quotient of two 'i' values is
    // 'r', and so is 'i' combined with an unfolded '0' or '1'.
    type = (useintvt && vt1 == 'i' && vt2 == 'i' && op != "/") ? 'i' : 'r';
  } else if (is_one_of(op, {"LT", "LE", "GT", "GE", "NE", "EQ"})) {
    type = 'l';
  }
  if (op == "SM" || op == "*" || op == "AND") {
    ec = 's';
  } else if (op == "/") {
    // The setting decides whether a quotient is bracketed when it is later used as a factor: 'w'
    // brings parentheses, 's' does not.
    ec = s.divisionecskchar;
    if (ec != 's' && ec != 'w') {
      expr_fail(kMqrwob, errmes, std::string("E-Unexpected value for DivisionECSKChar:") + ec, prog_err_id);
    }
  } else if (negation) {
    // An operand of complexity 'w' was bracketed above, so the negated result counts as 't'.
    ec = ec2 == 's' ? 's' : 't';
  } else if (is_one_of(op, {"LT", "LE", "GT", "GE", "NE", "EQ"})) {
    ec = 't';
  }
  finish(type, static_cast<std::int32_t>(out.size()), ec);
}

// On return b1..e1 and b2..e2 are inclusive 1-based cell ranges, set even when the conditions
// differ; lif is their common length, or 0 if they are not equal. A value without a matching ECOND
// is an error, so call it only for values that start with a condition.
void mqrwsc(std::int32_t lv1, std::int32_t lv2, bool& equal, std::int32_t& lif, std::int32_t& b1, std::int32_t& e1,
            std::int32_t& b2, std::int32_t& e2, std::string& errmes) {
  const CallName guard(kMqrwsc);
  equal = false;
  lif = 0;
  Mqstack& s = mqstack();
  const std::int32_t s1 = s.tpvesk - lv1 - lv2 + 1, s2 = s.tpvesk - lv2 + 1;
  b1 = e1 = s1;
  b2 = e2 = s2;
  const std::string bcond = expr_token_text("op", "BCOND", errmes).front();
  const std::string econd = expr_token_text("op", "ECOND", errmes).front();
  // Nested conditions raise the depth, so the position found is the ECOND that matches the first
  // BCOND and not an inner one.
  auto closing = [&](std::int32_t from, std::int32_t len, std::int32_t& at) {
    std::int32_t depth = 0;
    for (std::int32_t i = from; i < from + len; ++i) {
      const std::string& c = s.vesk[static_cast<std::size_t>(i - 1)];
      if (c == econd) {
        if (--depth == 0) {
          at = i;
          return;
        }
      } else if (c == bcond) {
        ++depth;
      }
    }
    expr_fail(kMqrwsc, errmes, "E-ECOND not found", prog_err_id);
  };
  closing(s1, lv1, e1);
  closing(s2, lv2, e2);
  // Equal lengths are required before the cell loop, which steps through both ranges with one
  // index.
  if (e1 - b1 != e2 - b2) return;
  for (std::int32_t i = b1; i <= e1; ++i) {
    // The second value starts lv1 cells after the first. With lv1 10, lv2 8 and tpvesk 18 they
    // start at 1 and 11, so cell 1 is compared with cell 11.
    if (s.vesk[static_cast<std::size_t>(i - 1)] != s.vesk[static_cast<std::size_t>(i - 1 + lv1)]) return;
  }
  equal = true;
  lif = e1 - b1 + 1;
}

}  // namespace hv
