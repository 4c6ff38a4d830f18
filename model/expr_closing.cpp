// Reduction of a closing operator with its opener on top of the operator
// stack (`mqrwoe`): conditions attached to the enclosing construct,
// brackets dropped, constructs written out around their value.
#include <string>

#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/expr_reduce.h"
#include "model/expr_stacks.h"
#include "model/token_cells.h"

namespace hv {

namespace {

// Finishes a bracketed construct once its closing token is reached, working on the top value and
// the top operator entry. The opener and closer are first matched against a table that also limits
// the value type, and the opener may be renamed to suit that type. Control then splits: a
// condition moves from the value stack into the cells of the operator beneath it, a plain bracket
// or a zero sum vanishes, and other constructs are written around their value. Conditions must
// therefore be closed before the construct that owns them, whose opener cells then carry them
// along.
constexpr char kMqrwoe[] = "MQRWOE";

// types lists the accepted value type letters, with "*" accepting all; plus_i adds 'i', but only
// when the caller passes useintvt.
struct Pair {
  std::string_view open, close, types;
  bool plus_i;
};

// Pairs of opener and closer, with the value types the opener allows.
constexpr Pair kPairs[] = {
    {"BEQ", "EEQ", "rvz", false},    {"BUD", "EUD", "r0", false},     {"BFM", "EFM", "r0", true},
    {"BBS", "EBS", "*", false},      {"RSUM", "ESUM", "r01", true},   {"VSUM", "ESUM", "vz", false},
    {"ALL", "EALL", "01rvz", true},  {"BCOND", "ECOND", "l", false},  {"(", ")", "01lrvz", true},
    {"BFARG", "EFARG", "r01", true}, {"BCE", "ECE", "01rvz", true},   {"BCE", "ESUM", "01rvz", true},
    {"RPROD", "EPROD", "r", true},   {"MAXS", "EMAXS", "r", true},    {"MINS", "EMINS", "r", true},
};

}  // namespace

void mqrwoe(std::string_view topop_in, std::string_view tkop_in, const TokenStore& store, std::int32_t stpos,
            std::int32_t nxtpos, std::int32_t& anxst, bool /*useisk*/, bool useintvt, std::string& errmes) {
  const std::string topop(tf_trim(topop_in)), tkop(tf_trim(tkop_in));
  const Pair* pair = nullptr;
  for (const Pair& p : kPairs) {
    if (p.open == topop && p.close == tkop) pair = &p;
  }
  // The pair is dereferenced below, so this failure must not return.
  if (pair == nullptr) expr_fail(kMqrwoe, errmes, "E-UNEXPECTED OPERATIONS", prog_err_id);
  Mqstack& s = mqstack();
  if (s.tpvtsk < 1 || s.tpopsk < 1) expr_fail(kMqrwoe, errmes, "E-TOO FEW VALUES", prog_err_id);
  const std::size_t k = static_cast<std::size_t>(s.tpvtsk - 1);
  char vt = s.vtsk[k];
  const bool fixrsum = topop == "RSUM" && vt == 'v' && mqrw().arefixing;
  // Lets a 'v' value pass the check for RSUM while arefixing is on; the opener is renamed to VSUM
  // below, and the stacked type stays 'v'.
  if (fixrsum) vt = 'r';
  const bool allowed = pair->types == "*" || pair->types.find(vt) != std::string_view::npos ||
                       (pair->plus_i && useintvt && vt == 'i');
  if (!allowed) {
    hv_to_out('t', 0, "MQRWOE. VT=\"", std::string(1, s.vtsk[k]), "\"");
    hv_to_out('t', 0, "MQRWOE. TOPOP=\"", topop, "\", TKOP=\"", tkop, "\"");
    expr_fail(kMqrwoe, errmes, std::string("E-UNEXPECTED VALUE TYPE: ") + s.vtsk[k], prog_err_id);
  }
  // Counts all cells of the opener entry, including conditions that earlier ECOND calls appended
  // to it.
  const std::int32_t loe = s.oelsk[static_cast<std::size_t>(s.tpopsk - 1)];
  const std::int32_t lv = s.velsk[k];
  const char ec = s.ecsk[k];
  const bool bce_esum = topop == "BCE" && tkop == "ESUM";
  // When ESUM closes a BCE, an ECE token of one cell is written in its place, so the length in the
  // store does not apply.
  const std::int32_t n2 = bce_esum ? 1 : nxtpos - stpos;
  if (ec != 's' && ec != 't' && ec != 'w') expr_fail(kMqrwoe, errmes, "E-Unexpected expression complexity", prog_err_id);
  if ((vt == 'z' || vt == '0') && lv != 0) expr_fail(kMqrwoe, errmes, "E-length mismatch", prog_err_id);
  const std::int32_t first_oe = s.tpoesk - loe + 1;
  std::int32_t nrec = 0;
  if (fixrsum) {
    // The token is replaced in place in front of any attached conditions, so a different cell
    // count would damage them.
    if (expr_token_cells("op", "RSUM", errmes) != expr_token_cells("op", "VSUM", errmes)) {
      expr_fail(kMqrwoe, errmes, "E-ConvertRSUMToVSUM problem", prog_err_id);
    }
    mqttk(0, 0, "MMOESK", {}, first_oe, "op", 0, "VSUM", nrec, errmes);
  }
  // An integer body turns the opener into its integer form, for example RSUM into ISUM. Only the
  // first token of the entry is changed; conditions stored after it stay. The new name must fit
  // one cell because loe is not recalculated.
  if (useintvt && vt == 'i' &&
      ((topop == "RSUM" && tkop == "ESUM") || (topop == "RPROD" && tkop == "EPROD") ||
       (topop == "MINS" && tkop == "EMINS") || (topop == "MAXS" && tkop == "EMAXS") ||
       (topop == "BCE" && tkop == "ECE"))) {
    TokenRead t;
    mqnxpt(TokenStore{0, s.mmoesk, s.oesk}, first_oe, s.tpoesk, t, errmes);
    const std::string o(tf_trim(t.tkop));
    std::string_view to;
    if (t.tktp == "op" && o == "RSUM") to = "ISUM";
    if (t.tktp == "op" && o == "RPROD") to = "IPROD";
    if (t.tktp == "op" && o == "MINS") to = "IMINS";
    if (t.tktp == "op" && o == "MAXS") to = "IMAXS";
    if (t.tktp == "op" && o == "BCE") to = "BICE";
    if (to.empty()) expr_fail(kMqrwoe, errmes, "E-Expect RSUM/RPROD etc", prog_err_id);
    if (expr_token_cells("op", to, errmes) != 1) expr_fail(kMqrwoe, errmes, "E-Expect N2=1 for ISUM etc", prog_err_id);
    mqttk(0, 0, "MMOESK", {}, first_oe, "op", 0, to, nrec, errmes);
  }
  std::vector<std::string> closing;
  if (bce_esum) {
    closing = expr_token_text("op", "ECE", errmes);
    if (static_cast<std::int32_t>(closing.size()) != n2) expr_fail(kMqrwoe, errmes, "LO2 /= N1", user_err_id);
  } else {
    for (std::int32_t p = stpos; p < nxtpos; ++p) closing.push_back(expr_store_cell(store, p, errmes));
  }
  const std::int32_t p = s.tpvesk - lv + 1;

  // The BCOND cells already lie directly after those of the enclosing opener, so appending the
  // value and ECOND and adding up the lengths merges the two entries. With 5 cells for the outer
  // opener, 1 for BCOND, 7 for the value and 1 for ECOND, the outer entry grows to 14 and tpoesk
  // rises by 8.
  if (tkop == "ECOND") {
    if (s.tpopsk < 2) expr_fail(kMqrwoe, errmes, "E-Unexp OPSK at ECOND", prog_err_id);
    const std::string below(tf_trim(s.opsk[static_cast<std::size_t>(s.tpopsk - 2)]));
    if (below != "ALL" && below != "VSUM" && below != "RSUM" && below != "RPROD" && below != "MAXS" &&
        below != "MINS" && below != "BCE") {
      expr_fail(kMqrwoe, errmes, "E-Unexp OPSK at ECOND", prog_err_id);
    }
    std::vector<std::string> moved = expr_vesk_cells(p, lv);
    moved.insert(moved.end(), closing.begin(), closing.end());
    const std::int32_t need = s.tpoesk + static_cast<std::int32_t>(moved.size());
    if (need > s.mmoesk) mqaoek("d", 2 * need, need, errmes);
    std::copy(moved.begin(), moved.end(), s.oesk.begin() + s.tpoesk);
    s.tpvesk -= lv;
    s.tpopsk -= 1;
    s.tpoesk += lv + n2;
    // tpopsk has already been lowered, so this index is the enclosing operator and no longer
    // BCOND.
    s.oelsk[static_cast<std::size_t>(s.tpopsk - 1)] += loe + lv + n2;
    s.tpvtsk -= 1;
    return;
  }
  // A zero in brackets, a sum or a BCE is still zero. Nothing is written, the value keeps its
  // empty cell range, and the opener is discarded below.
  if ((vt == 'z' || vt == '0') && (tkop == ")" || tkop == "ESUM" || tkop == "ECE")) {
    // Logical values do not take this branch: their brackets are written out and the result
    // becomes 't', which is how (a OR b) can later be an operand of AND. For other types the
    // complexity is left alone, so a+b in brackets is still 'w'.
    s.ecsk[k] = 't';
  } else if (tkop == ")" && vt != 'l') {
    // The bracket is dropped: the binary handler puts it back where needed.
  } else {
    std::vector<std::string> out = expr_oesk_cells(first_oe, loe);
    std::vector<std::string> body = expr_vesk_cells(p, lv);
    std::int32_t nz = 0;
    // A known zero or one without cells needs a visible literal inside the construct. nz counts
    // those cells separately because lv is still 0.
    if (vt == '0' && lv == 0) body = expr_token_text("rc", "0", errmes);
    if (vt == '1' && lv == 0) body = expr_token_text("rc", "1", errmes);
    if (lv == 0 && (vt == '0' || vt == '1')) nz = static_cast<std::int32_t>(body.size());
    out.insert(out.end(), body.begin(), body.end());
    out.insert(out.end(), closing.begin(), closing.end());
    expr_write_cells(p, out, errmes);
    // The value's own cells were counted before, so only the additions are added. An opener of 3,
    // a value of 4 and a closer of 1 raise tpvesk by 4 and give a length of 8.
    s.tpvesk += loe + n2 + nz;
    s.velsk[k] = loe + lv + n2 + nz;
    // Once wrapped, the value is no longer a known constant: a sum over 1 is not 1, and a '0' with
    // cells would fail the length check in mqrwob.
    if (vt == '1' || (vt == '0' && nz > 0)) s.vtsk[k] = 'r';
    s.ecsk[k] = 't';
    // The zero now has cells around it, so it can no longer be typed 'z', which requires length 0.
    if ((tkop == "EEQ" || tkop == "EALL") && s.vtsk[k] == 'z') s.vtsk[k] = 'v';
    // The opener was inserted in front of the value and pushed its cells up by loe; anxst is
    // shifted by the same amount.
    if (tkop == "EEQ" || tkop == "EUD" || tkop == "EALL") anxst += loe;
  }
  // Shared by the dropped and the written constructs. The ECOND branch returns earlier because its
  // cells must stay on the operator stack.
  s.tpoesk -= loe;
  s.tpopsk -= 1;
  if (fixrsum) s.vtsk[k] = 'v';
}

}  // namespace hv
