// Assembly of a function call on the value stack, token by token
// (`mqrwof`): name, "(", each argument between BFARG and EFARG, "," and ")".
#include <string>

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "model/code_arrays.h"
#include "model/expr_reduce.h"
#include "model/expr_stacks.h"
#include "model/token_cells.h"

namespace hv {

namespace {

// Builds a function call as one growing value while its tokens arrive one at a time. The state
// number selects the next step: 1 takes the name, 6 the opening bracket, 7 starts an argument and
// 8 expects a comma or the closing bracket, after which the state is 7 or 2. Starting an argument
// sets the state back to 1 so that its expression can be read, and state 8 has to be set from
// outside once that argument is complete. A separate function stack remembers name, type and
// argument count, so calls can be nested inside arguments.
constexpr char kMqrwof[] = "MQRWOF";

// Records only type, length and complexity. The n cells must already have been written to vesk and
// counted in tpvesk by the caller.
void push_value(char type, std::int32_t n, char ec, std::string& errmes) {
  Mqstack& s = mqstack();
  if (s.tpvtsk >= s.mmvtsk) mqavtk("d", 2 * s.tpvtsk, s.tpvtsk + 1, errmes);
  s.tpvtsk += 1;
  const std::size_t k = static_cast<std::size_t>(s.tpvtsk - 1);
  s.vtsk[k] = type;
  s.velsk[k] = n;
  s.ecsk[k] = ec;
}

}  // namespace

// Between calls the unfinished function must stay directly below the argument being read, since
// state 8 merges exactly the two top values.
void mqrwof(std::int32_t& state, std::string_view tktp_in, std::string_view tkop_in, std::string_view chr,
            std::int32_t lchar, bool /*useisk*/, bool useintvt, std::string& errmes) {
  const CallName guard(kMqrwof);
  Mqstack& s = mqstack();
  mqdxim::State& d = mqdxim::state();
  const std::string tktp = tf_fit(tktp_in, 2);
  const std::string tkop(tf_trim(tkop_in));
  // A negative length gives an empty name instead of wrapping to a huge count.
  const std::string name(chr.substr(0, static_cast<std::size_t>(std::max<std::int32_t>(0, lchar))));
  if (state == 1) {
    if (tktp != "fn") expr_fail(kMqrwof, errmes, "E-Expected function", prog_err_id);
    const std::int32_t n = expr_put_token(s.tpvesk + 1, "fn", name, errmes);
    s.tpvesk += n;
    // The type 'f' and the blank complexity mark an unfinished call; mqrwob and mqrwoe accept only
    // 's', 't' or 'w' as complexity.
    push_value('f', n, ' ', errmes);
    state = 6;
    if (d.tpfskmqrwof >= d.mmfskmqrwof) {
      // The added 3 lets the stack grow from an empty start: 0 becomes 3, then 12.
      mqafskmqrwof("d", 3 * d.mmfskmqrwof + 3, 3 * d.mmfskmqrwof + 3, errmes);
    }
    d.tpfskmqrwof += 1;
    const std::size_t f = static_cast<std::size_t>(d.tpfskmqrwof - 1);
    d.fnskmqrwof[f] = tf_fit(name, 12);
    d.fnvtskmqrwof[f] = ' ';
    d.fnnaskmqrwof[f] = 0;
    return;
  }
  if (state != 6 && state != 7 && state != 8) expr_fail(kMqrwof, errmes, "E-Unexpected state", prog_err_id);
  if (tktp != "op") {
    hv_to_out('t', 0, "STATE=", std::to_string(state), ", TKTP=\"", std::string(tf_trim(tktp)), "\"");
    expr_fail(kMqrwof, errmes, "E-Expected operator", prog_err_id);
  }
  const bool expected = (state == 6 && tkop == "(") || (state == 7 && tkop == "BFARG") ||
                        (state == 8 && (tkop == "," || tkop == ")"));
  if (!expected) {
    hv_to_out('t', 0, "STATE=", std::to_string(state), ", TKOP=\"", tkop, "\"");
    expr_fail(kMqrwof, errmes, "E-Unexpected operator for this state", prog_err_id);
  }
  if (state == 6) {
    if (s.tpvtsk < 1) expr_fail(kMqrwof, errmes, "E-Expected TPVTSK at least 1", prog_err_id);
    const std::int32_t n = expr_put_token(s.tpvesk + 1, "op", "(", errmes);
    s.tpvesk += n;
    // The bracket is counted as part of the function's value, so name and bracket stay one entry.
    s.velsk[static_cast<std::size_t>(s.tpvtsk - 1)] += n;
    state = 7;
    return;
  }
  if (state == 7) {
    if (s.tpopsk >= s.mmopsk) mqaopk("d", 2 * s.tpopsk, s.tpopsk + 1, errmes);
    s.tpopsk += 1;
    // BFARG goes on the operator stack, not the value stack, so that mqrwoe can later pair it with
    // EFARG and write both around the argument.
    s.opsk[static_cast<std::size_t>(s.tpopsk - 1)] = tf_fit("BFARG", 6);
    std::int32_t n = 0;
    mqttk(0, 0, "MMOESK", {}, s.tpoesk + 1, "op", 0, "BFARG", n, errmes);
    s.tpoesk += n;
    s.oelsk[static_cast<std::size_t>(s.tpopsk - 1)] = n;
    state = 1;
    return;
  }
  // State 8: "," or ")" after an argument.
  if (s.tpvtsk < 2) expr_fail(kMqrwof, errmes, "E-Expected TPVTSK at least 2", prog_err_id);
  const std::int32_t n = expr_put_token(s.tpvesk + 1, "op", tkop, errmes);
  s.tpvesk += n;
  // The argument lies directly after the function text, so merging is only an addition of lengths.
  // A function part of 2 cells, an argument of 5 and a comma of 1 give 8.
  const std::size_t ka = static_cast<std::size_t>(s.tpvtsk - 1), kf = ka - 1;
  const char at = s.vtsk[ka];
  s.tpvtsk -= 1;
  s.velsk[kf] += s.velsk[ka] + n;
  const bool close = tkop == ")";
  if (!useintvt) {
    if (close) {
      // Without integer types each finished function is 'r'; until then it keeps type 'f'.
      s.vtsk[kf] = 'r';
      s.ecsk[kf] = 't';
      state = 2;
    } else {
      state = 7;
    }
  } else {
    // Gives the cell of the function name: with tpvesk 12 and a merged length of 8 it is 5.
    const std::int32_t first = s.tpvesk - s.velsk[kf] + 1;
    TokenRead t;
    mqnxpt(TokenStore{0, s.mmvesk, s.vesk}, first, s.tpvesk, t, errmes);
    if (t.tktp != "fn") expr_fail(kMqrwof, errmes, "E-Expect \"fn\" but found: " + t.tktp, prog_err_id);
    const std::string func = t.chr.substr(0, static_cast<std::size_t>(std::max<std::int32_t>(0, t.lchar)));
    const std::size_t top = static_cast<std::size_t>(d.tpfskmqrwof - 1);
    bool same = false;
    // Inner calls remove their entry at their own ")", so the top entry must belong to this
    // function again. Both names are fitted to 12 characters before they are compared.
    if (d.tpfskmqrwof >= 1) iccheq(tf_fit(func, 12), d.fnskmqrwof[top], same, errmes);
    if (!same) {
      hv_to_out('t', 0, "\\\\n   FUNC=\"", func, "\", FUNC2=\"",
                d.tpfskmqrwof >= 1 ? std::string(tf_trim(d.fnskmqrwof[top])) : std::string(),
                "\", tpfskMQRWOF=", std::to_string(d.tpfskmqrwof));
      expr_fail(kMqrwof, errmes, "E-FUNC and FUNC2 should be the same", prog_err_id);
    }
    std::string upper = func;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string newname;
    if (close) {
      char type = 'r';
      if (upper == "ROUND" || upper == "TRUNC0" || upper == "TRUNCB") type = 'i';
      if (upper == "ABS") {
        // ABS takes the type of its argument, and the integer form gets its own name.
        type = at;
        if (at == 'i') newname = "IAB";
      }
      s.vtsk[kf] = type;
      s.ecsk[kf] = 't';
      state = 2;
    } else {
      state = 7;
    }
    if (upper == "MAX" || upper == "MIN") {
      std::int32_t& count = d.fnnaskmqrwof[top];
      char& stacked = d.fnvtskmqrwof[top];
      count += 1;
      // The first argument sets the type, and from then on it stays 'i' only while each further
      // argument is 'i'. The sequence i, r, i therefore ends as 'r'.
      stacked = count == 1 ? at : (stacked == 'i' && at == 'i') ? 'i' : 'r';
      s.vtsk[kf] = stacked;
      // The third letter completes the name: MAX gives IMX and MIN gives IMN. The entry is read
      // here, so it must not be popped before this point.
      if (close && count >= 2 && stacked == 'i') newname = std::string("IM") + upper[2];
    }
    if (!newname.empty()) {
      std::int32_t nrec = 0;
      // The name is overwritten in place at the start of the value, so the new one must take
      // exactly one cell.
      if (expr_token_cells("fn", newname, errmes) != 1) expr_fail(kMqrwof, errmes, "E-Expect NREC=1", prog_err_id);
      mqttk(0, 0, "MMVESK", {}, first, "fn", 0, newname, nrec, errmes);
    }
  }
  if (close) {
    if (d.tpfskmqrwof <= 0) {
      hv_to_out('t', 0, "\\\\n  tpfskMQRWOF=", std::to_string(d.tpfskmqrwof));
      expr_fail(kMqrwof, errmes, "E-Expect tpfskMQRWOF>0 at end of a function", prog_err_id);
    }
    // Popped for every finished function, also without integer types, because state 1 pushes an
    // entry in both cases.
    d.tpfskmqrwof -= 1;
  }
}

}  // namespace hv
