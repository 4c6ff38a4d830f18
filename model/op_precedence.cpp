// Precedence numbers of the walker's operators and the push of an
// operator's cells onto the operator-cell stack.
#include "model/op_precedence.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/stop.h"
#include "core/textfield.h"
#include "model/expr_stacks.h"
#include "sys/token_records.h"

namespace hv {

namespace {

constexpr char kMqprec[] = "MQPREC";
constexpr char kMqpsop[] = "MQPSOP";

struct Precedence {
  std::string_view op;
  std::int32_t value;
};

// The table by operator length (1 to 5 characters).
constexpr std::array<Precedence, 5> kLength1 = {{{"^", 5}, {"/", 40}, {"*", 40}, {")", 100}, {"(", 102}}};
constexpr std::array<Precedence, 17> kLength2 = {{{"RN", 10},  {"VN", 10},  {"RP", 20},  {"VP", 20},  {"SM", 40},
                                                  {"R-", 60},  {"V-", 60},  {"R+", 70},  {"V+", 70},  {"LT", 72},
                                                  {"LE", 72},  {"EQ", 72},  {"NE", 72},  {"GT", 72},  {"GE", 72},
                                                  {"OR", 78},  {":=", 113}}};
constexpr std::array<Precedence, 11> kLength3 = {{{"NOT", 74},
                                                  {"AND", 76},
                                                  {"ECE", 80},
                                                  {"BCE", 90},
                                                  {"ALL", 130},
                                                  {"EEQ", 140},
                                                  {"EFM", 140},
                                                  {"EUD", 140},
                                                  {"BEQ", 150},
                                                  {"BFM", 150},
                                                  {"BUD", 150}}};
constexpr std::array<Precedence, 7> kLength4 = {
    {{"ESUM", 80}, {"RSUM", 90}, {"VSUM", 90}, {"VSU(", 90}, {"MAXS", 90}, {"MINS", 90}, {"EALL", 120}}};
constexpr std::array<Precedence, 8> kLength5 = {{{"EMAXS", 80},
                                                 {"EMINS", 80},
                                                 {"EPROD", 82},
                                                 {"RPROD", 88},
                                                 {"ECOND", 105},
                                                 {"BCOND", 106},
                                                 {"EFARG", 111},
                                                 {"BFARG", 112}}};

// Compares the whole name with case counting, so "rsum" does not match "RSUM". The result points
// into the constant table and stays valid; null means no match.
template <std::size_t N>
const Precedence* find(const std::array<Precedence, N>& list, std::string_view name) {
  for (const Precedence& p : list)
    if (p.op == name) return &p;
  return nullptr;
}

// The message is built in a copy, so the caller's `errmes` keeps its text.
[[noreturn]] void stop(std::string_view routine, const std::string& errmes, std::string_view text) {
  std::string msg = errmes;
  tf_set_message(msg, text);
  error_stop(routine, msg, prog_err_id);
  // error_stop returns only while input recovery is on, which never holds
  // for an internal error.
  std::abort();
}

}  // namespace

std::int32_t mqprec(std::string_view op, std::string& errmes) {
  // A longer name is cut before the lookup: "BCONDXX" becomes "BCONDX", which has no blank left
  // and stops as a length error.
  const std::string field = tf_fit(op, kOperatorLength);
  // These two are answered ahead of the table, with the same 70 as "R+" and "V+".
  if (tf_equal(field, "-+") || tf_equal(field, "++")) return 70;
  const std::size_t blank = field.find(' ');
  // Position 0 means an empty name or a leading blank, and no blank at all means six or more
  // characters. Past this test the name has 1 to 5 characters.
  if (blank == 0 || blank == std::string::npos) stop(kMqprec, errmes, "E-Length error for '" + field + "'");
  const std::string_view name = std::string_view(field).substr(0, blank);
  const Precedence* hit = nullptr;
  switch (name.size()) {
    case 1: hit = find(kLength1, name); break;
    case 2: hit = find(kLength2, name); break;
    case 3: hit = find(kLength3, name); break;
    case 4: hit = find(kLength4, name); break;
    // Only length 5 can arrive here, because the length test above has stopped the rest.
    default: hit = find(kLength5, name); break;
  }
  if (hit == nullptr) stop(kMqprec, errmes, "E-Unknown operator: " + field);
  return hit->value;
}

void mqpsop(const TokenStore& store, std::int32_t stpos, std::int32_t nxtpos, std::string& errmes) {
  Mqstack& s = mqstack();
  const std::int32_t n = nxtpos - stpos;
  // The test on `tpopsk` also keeps the OELSK index at the end within the stack. An empty stretch,
  // `n` = 0, is allowed.
  if (n < 0 || s.tpopsk < 1 || s.tpopsk > s.mmopsk) stop(kMqpsop, errmes, "E-Unexpected operator token or stack");
  if (n > 0 && store.unit == 0) {
    // The smaller of the declared size and the real array size is the limit. With one cell,
    // `stpos` 1 and `nxtpos` 3 ask for cell 2 and stop.
    const std::int32_t last = std::min<std::int32_t>(store.dim, static_cast<std::int32_t>(store.array.size()));
    if (stpos < 1 || nxtpos - 1 > last) stop(kMqpsop, errmes, "E-Unexpected operator token or stack");
  }
  const std::int32_t need = s.tpoesk + n;
  // With 3 cells held, room for 3 and one to add, `need` is 4 and the stack is asked to grow to 8.
  // This must come before the first write below.
  if (need > s.mmoesk) mqaoek("d", 2 * need, need, errmes);
  std::string cell(kCellLength, ' ');
  for (std::int32_t k = 0; k < n; ++k) {
    const std::int32_t pos = stpos + k;
    if (store.unit != 0) {
      mqgtrc(store.unit, pos, cell, errmes);
    } else {
      cell = tf_fit(store.array[static_cast<std::size_t>(pos - 1)], kCellLength);
    }
    // `tpoesk` is still the old top here, so the first new cell lands directly behind the cells
    // already held.
    s.oesk[static_cast<std::size_t>(s.tpoesk + k)] = cell;
  }
  // Raised only after the copy, since the loop uses the old value as its base.
  s.tpoesk = need;
  // The count replaces an earlier one: pushing 1 cell and then 3 for the same operator leaves 3,
  // while `tpoesk` grows by 4.
  s.oelsk[static_cast<std::size_t>(s.tpopsk - 1)] = n;
}

}  // namespace hv
