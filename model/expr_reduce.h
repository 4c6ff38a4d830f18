// The reduction handlers of the expression walker: binary operations
// (`mqrwob`, with the equal-condition test `mqrwsc`), unary operations
// (`mqrwou`), closing operators (`mqrwoe`) and function calls (`mqrwof`).
// Each works on the expression stacks (model/expr_stacks.h): a value has its
// type letter ("r" real, "i" integer, "0" known zero, "1" known one, "v"
// variable, "z" variable zero, "l" logical, "f" function being assembled),
// its cells on VESK and a complexity letter ("t" term, "s" product, "w"
// sum; blank for a function being assembled).
//
// Every stop goes through `expr_fail`: normally `error_stop` with the
// handler's name; while `Mqrw::failure_returns` is set (the walk of the
// arithmetic-error report) the failure is thrown as `ExprFailure` and the
// walker hands the message back to its caller instead.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/token_readers.h"

namespace hv {

// Global block `mqrw`, with the walker's choice of how failures end.
struct Mqrw {
  bool arefixing = false;        // action "fix"
  bool failure_returns = false;  // failures come back as ExprFailure
};

Mqrw& mqrw();

struct ExprFailure : std::runtime_error {
  std::string routine;
  std::int32_t error_class;
  ExprFailure(std::string r, const std::string& m, std::int32_t c)
      : std::runtime_error(m), routine(std::move(r)), error_class(c) {}
};

// Leaves `message` in `errmes` and stops (or throws, see above).
[[noreturn]] void expr_fail(std::string_view routine, std::string& errmes, std::string_view message,
                            std::int32_t error_class);

// Cell helpers on VESK (1-based positions): write a token at `pos` and
// return its cell count (VESK grown as needed); move `n` cells from `from`
// to `to`, overlapping ranges allowed (VESK grown to hold the target).
std::int32_t expr_put_token(std::int32_t pos, std::string_view tktp, std::string_view text, std::string& errmes);
std::int32_t expr_token_cells(std::string_view tktp, std::string_view text, std::string& errmes);
void expr_move_cells(std::int32_t from, std::int32_t to, std::int32_t n, std::string& errmes);
void expr_ensure_vesk(std::int32_t need, std::string& errmes);
// One cell of a token store (unit 0: its array; else the record file).
std::string expr_store_cell(const TokenStore& store, std::int32_t pos, std::string& errmes);

void mqrwob(std::string_view op, bool dzfat, bool& isdvbz, bool useisk, bool useintvt, std::string& errmes);
void mqrwsc(std::int32_t lv1, std::int32_t lv2, bool& equal, std::int32_t& lif, std::int32_t& b1, std::int32_t& e1,
            std::int32_t& b2, std::int32_t& e2, std::string& errmes);
void mqrwou(std::string_view op, bool useisk, bool useintvt, std::string& errmes);
// The closing token's cells are read from `store` (the walker's read copy
// of the stream, or the token scratch file).
void mqrwoe(std::string_view topop, std::string_view tkop, const TokenStore& store, std::int32_t stpos,
            std::int32_t nxtpos, std::int32_t& anxst, bool useisk, bool useintvt, std::string& errmes);
void mqrwof(std::int32_t& state, std::string_view tktp, std::string_view tkop, std::string_view chr,
            std::int32_t lchar, bool useisk, bool useintvt, std::string& errmes);

}  // namespace hv

namespace hv {
// The cells a token takes, written above the top of VESK and read back.
std::vector<std::string> expr_token_text(std::string_view tktp, std::string_view text, std::string& errmes);
// Writes `cells` at VESK(pos ..).
void expr_write_cells(std::int32_t pos, const std::vector<std::string>& cells, std::string& errmes);
// VESK(pos .. pos+n-1) and OESK(pos .. pos+n-1) as lists.
std::vector<std::string> expr_vesk_cells(std::int32_t pos, std::int32_t n);
std::vector<std::string> expr_oesk_cells(std::int32_t pos, std::int32_t n);
}  // namespace hv
