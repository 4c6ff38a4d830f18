// Reduction of a unary operator (RP, RN, VP, VN, NOT) with the top value
// (`mqrwou`).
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
// Applies the unary operator on top of the operator stack to the top value, rewriting that value's
// cells in place as operator, optional parentheses and operand. Operator, stack depth and operand
// type are checked first, and a failed check does not return. The new cells are gathered
// completely before they are written over the old ones, and the operator is popped last because
// its own cells are still read from oesk.
constexpr char kMqrwou[] = "MQRWOU";
}  // namespace

void mqrwou(std::string_view op_in, bool /*useisk*/, bool useintvt, std::string& errmes) {
  const CallName guard(kMqrwou);
  const std::string opf = tf_fit(op_in, 6);
  const std::string op(tf_trim(opf));
  if (op != "RP" && op != "RN" && op != "VP" && op != "VN" && op != "NOT") {
    expr_fail(kMqrwou, errmes, "E-UNEXPECTED OPERATION [2]:" + opf, prog_err_id);
  }
  Mqstack& s = mqstack();
  if (s.tpvtsk < 1 || s.tpopsk < 1) expr_fail(kMqrwou, errmes, "E-TOO FEW VALUES ON STACK", prog_err_id);
  const std::size_t k = static_cast<std::size_t>(s.tpvtsk - 1);
  const char vt0 = s.vtsk[k];
  char vt = vt0;
  bool convert = false;
  if (op == "RP" || op == "RN") {
    // While fixing, a real operator on a vector value is let through by treating 'v' as 'r' and
    // 'z' as '0' for the checks below.
    if (mqrw().arefixing && (vt == 'v' || vt == 'z')) {
      convert = true;
      vt = vt == 'v' ? 'r' : '0';
    }
    if (!(vt == '0' || vt == '1' || vt == 'r' || (useintvt && vt == 'i'))) {
      hv_to_out('t', 0, "AreFixing is ", mqrw().arefixing ? "True" : "False");
      hv_to_out('t', 0, "VT=\"", std::string(1, vt), "\", OP=\"", op, "\"");
      expr_fail(kMqrwou, errmes,
                std::string(useintvt ? "E-UNEXPECTED VALUE TYPE FOR REAL OPERATION [1]:"
                                     : "E-UNEXPECTED VALUE TYPE FOR REAL OPERATION [2]:") + vt,
                prog_err_id);
    }
  } else if (op == "VP" || op == "VN") {
    if (vt != 'v' && vt != 'z') {
      expr_fail(kMqrwou, errmes, std::string("E-UNEXPECTED VALUE TYPE FOR VECTOR OPERATION:") + vt, prog_err_id);
    }
  } else if (vt != 'l') {
    expr_fail(kMqrwou, errmes, std::string("E-UNEXPECTED VALUE TYPE FOR LOGICAL OPERATION:") + vt, prog_err_id);
  }
  const std::int32_t lop = s.oelsk[static_cast<std::size_t>(s.tpopsk - 1)];
  const std::int32_t lv = s.velsk[k];
  const char ec = s.ecsk[k];
  std::string opx = op;
  if (convert) {
    // The stacked operator is replaced in place, so both names must give the same cells result
    // before VN may take the position of RN.
    if (expr_token_cells("op", "RP", errmes) != expr_token_cells("op", "VP", errmes)) {
      expr_fail(kMqrwou, errmes, "E-ConvertROPtoVOP problem [1]", prog_err_id);
    }
    if (expr_token_cells("op", "RN", errmes) != expr_token_cells("op", "VN", errmes)) {
      expr_fail(kMqrwou, errmes, "E-ConvertROPtoVOP problem [2]", prog_err_id);
    }
    if (op != "RN") expr_fail(kMqrwou, errmes, "E-Unexpected OP to be converted", prog_err_id);
    std::int32_t nrec = 0;
    mqttk(0, 0, "MMOESK", {}, s.tpoesk - lop + 1, "op", 0, "VN", nrec, errmes);
    opx = "VN";
  }
  if (ec != 's' && ec != 't' && ec != 'w') expr_fail(kMqrwou, errmes, "E-Unexpected expression complexity", prog_err_id);
  if ((vt == 'z' || vt == '0') && lv != 0) expr_fail(kMqrwou, errmes, "E-length error", prog_err_id);
  // First cell of the top value: with tpvesk 10 and lv 3 it is 8.
  const std::int32_t p = s.tpvesk - lv + 1;
  // A plus sign, or a minus on a zero value, changes nothing in the cells; only the operator is
  // popped.
  const bool unchanged = vt == 'z' || op == "RP" || op == "VP" || (op == "RN" && vt == '0');
  if (!unchanged) {
    std::vector<std::string> out;
    // Copied now, since the write at p overwrites these cells.
    const std::vector<std::string> body = expr_vesk_cells(p, lv);
    char newec = ec;
    if (opx == "VN" && ec == 's' && !convert) {
      out = expr_token_text("op", "RN", errmes);
    } else {
      if (op == "NOT" && ec != 't') expr_fail(kMqrwou, errmes, "E-NOT only applies to t", prog_err_id);
      out = expr_oesk_cells(s.tpoesk - lop + 1, lop);
    }
    // A 'w' operand is wrapped in parentheses and then counts as 't'.
    const bool paren = ec == 'w' && op != "NOT";
    if (paren) {
      const std::vector<std::string> open = expr_token_text("op", "(", errmes);
      out.insert(out.end(), open.begin(), open.end());
      newec = 't';
    }
    out.insert(out.end(), body.begin(), body.end());
    if (paren) {
      const std::vector<std::string> close = expr_token_text("op", ")", errmes);
      out.insert(out.end(), close.begin(), close.end());
    }
    expr_write_cells(p, out, errmes);
    s.velsk[k] = static_cast<std::int32_t>(out.size());
    s.ecsk[k] = newec;
    s.tpvesk = p + s.velsk[k] - 1;
    // A '1' becomes 'r' here, because its negative is no longer one.
    if (op == "RN") s.vtsk[k] = (useintvt && vt == 'i') ? 'i' : 'r';
    if (op == "VN") s.vtsk[k] = 'v';
  }
  s.tpoesk -= lop;
  s.tpopsk -= 1;
  // Puts back the vector type that the RN branch above replaced by 'r'.
  if (convert) s.vtsk[k] = vt0;
}

}  // namespace hv
