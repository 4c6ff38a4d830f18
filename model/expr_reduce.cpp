// State of the reduction handlers, their failure path, and the cell moves
// and token writes on VESK that all of them use.
#include "model/expr_reduce.h"

#include <algorithm>

#include "core/stop.h"
#include "core/textfield.h"
#include "model/expr_stacks.h"
#include "model/token_cells.h"
#include "sys/token_records.h"

namespace hv {

// Gives the reduction handlers one shared state block, one way to fail and a small set of 1-based
// cell operations on VESK. Cell writers grow VESK first, through expr_ensure_vesk or inside mqttk,
// and only then take iterators into it. The code here does not move TPVESK itself, so a handler
// that keeps cells must adjust the top.
Mqrw& mqrw() {
  static Mqrw m;
  return m;
}

void expr_fail(std::string_view routine, std::string& errmes, std::string_view message, std::int32_t error_class) {
  // An empty errmes takes the whole message; otherwise tf_set_message writes into the text already
  // there. The exception carries the message as passed in, whatever errmes holds.
  if (errmes.empty()) {
    errmes.assign(message);
  } else {
    tf_set_message(errmes, message);
  }
  if (mqrw().failure_returns) throw ExprFailure(std::string(routine), std::string(message), error_class);
  error_stop(routine, errmes, error_class);
  std::abort();  // error_stop returns only during input recovery, which no walk runs under
}

void expr_ensure_vesk(std::int32_t need, std::string& errmes) {
  // Asks for double the need so that repeated small growth stays rare: with 100 cells and need 101
  // the request is 202, with 101 passed along too.
  if (need > mqstack().mmvesk) mqavek("d", 2 * need, need, errmes);
}

std::int32_t expr_put_token(std::int32_t pos, std::string_view tktp, std::string_view text, std::string& errmes) {
  std::int32_t nrec = 0;
  mqttk(0, 0, "MMVESK", {}, pos, tktp, 0, text, nrec, errmes);
  return nrec;
}

std::int32_t expr_token_cells(std::string_view tktp, std::string_view text, std::string& errmes) {
  // Written just above the top only to count: nothing there is in use.
  return expr_put_token(mqstack().tpvesk + 1, tktp, text, errmes);
}

void expr_move_cells(std::int32_t from, std::int32_t to, std::int32_t n, std::string& errmes) {
  if (n <= 0 || from == to) return;
  // Growth must come before the iterators below, since enlarging the vector would invalidate them.
  expr_ensure_vesk(to + n - 1, errmes);
  std::vector<std::string>& v = mqstack().vesk;
  const auto first = v.begin() + (from - 1);
  // The copy direction keeps overlapping cells intact: moving 3 cells from 1 to 2 runs from the
  // last cell down, otherwise cell 1 would be smeared over all of them.
  if (to > from) {
    std::copy_backward(first, first + n, v.begin() + (to - 1 + n));
  } else {
    std::copy(first, first + n, v.begin() + (to - 1));
  }
}

std::string expr_store_cell(const TokenStore& store, std::int32_t pos, std::string& errmes) {
  if (store.unit != 0) {
    std::string cell(4, ' ');
    mqgtrc(store.unit, pos, cell, errmes);
    return cell;
  }
  return tf_fit(store.array[static_cast<std::size_t>(pos - 1)], 4);
}

}  // namespace hv

namespace hv {

std::vector<std::string> expr_token_text(std::string_view tktp, std::string_view text, std::string& errmes) {
  const std::int32_t at = mqstack().tpvesk + 1;
  const std::int32_t n = expr_put_token(at, tktp, text, errmes);
  // The result is a copy, so it stays valid when the next count or token write reuses the same
  // cells above the top.
  return expr_vesk_cells(at, n);
}

void expr_write_cells(std::int32_t pos, const std::vector<std::string>& cells, std::string& errmes) {
  expr_ensure_vesk(pos + static_cast<std::int32_t>(cells.size()) - 1, errmes);
  std::copy(cells.begin(), cells.end(), mqstack().vesk.begin() + (pos - 1));
}

std::vector<std::string> expr_vesk_cells(std::int32_t pos, std::int32_t n) {
  const auto& v = mqstack().vesk;
  // A count of zero or less gives an empty list before any iterator is formed; pos 3 with n 2
  // reads indices 2 and 3.
  if (n <= 0) return {};
  return {v.begin() + (pos - 1), v.begin() + (pos - 1 + n)};
}

std::vector<std::string> expr_oesk_cells(std::int32_t pos, std::int32_t n) {
  const auto& v = mqstack().oesk;
  if (n <= 0) return {};
  return {v.begin() + (pos - 1), v.begin() + (pos - 1 + n)};
}

}  // namespace hv
