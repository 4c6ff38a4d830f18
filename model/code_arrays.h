// Growable arrays of interpreted code and its evaluation.
//
// Module `mqdxim` (compiler side): the walker's stack of function names
// whose arguments are open (`mqafsk`), the function stack of the walker's
// function handler (`mqafskmqrwof`), and the stacks and arrays of
// interpreter-code generation (`mqafxk`, `mqagsk`, `mqagic`, `mqagrc`,
// `mqagin`, `mqagop`). Every allocator takes an action (its first character
// counts), a desired and a minimum size: "p" prepares the arrays at the
// desired size; "d" regrows them keeping entries 1 to the old size, trying
// the minimum size once when the desired one cannot be had; any other
// letter stops with "E-Unexpected ACTION" (prog_err_id). Arrays already
// held, or memory that cannot be had, stop the run with the caller's
// message (alloc_err_id, status 5014); a "d" on arrays not held with
// dealloc_err_id, status 1. All arrays of one member share its size; the
// tops are kept by the users.
//
// Module `dxinc1b` (interpreter side): the loaded code arrays (`alloir`)
// and the three work stacks of reals, integers and logicals (`allril`,
// freed by `deallril`), each column one stack entry of `dmmtog` rows, the
// row index running fastest. One attempt each; nothing is kept.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/alloc_limit.h"

namespace hv {

namespace mqdxim {

struct State {
  // mqafsk: names of the functions whose arguments are open (c12); fnnask
  // is allocated alongside.
  limited_vector<std::string> fnsk;
  limited_vector<std::int32_t> fnnask;
  std::int32_t mmfsk = 0, tpfsk = 0;
  bool fsk_held = false;

  // mqafskmqrwof: the function handler's stack: name (c12), arguments met
  // so far, one-letter value type.
  limited_vector<std::string> fnskmqrwof;
  limited_vector<std::int32_t> fnnaskmqrwof;
  limited_vector<char> fnvtskmqrwof;
  std::int32_t mmfskmqrwof = 0, tpfskmqrwof = 0;
  bool fskmqrwof_held = false;

  // mqafxk and mqagsk: the three-column stacks of code generation.
  limited_vector<char> fnvtsk;
  limited_vector<std::int32_t> fnrssk, fnlnsk;
  std::int32_t mmfxsk = 0, tpfxsk = 0;
  bool fxsk_held = false;
  limited_vector<char> dxvtsk;
  limited_vector<std::int32_t> dxrssk, dxlnsk;
  std::int32_t mmdxsk = 0, tpdxsk = 0;
  bool dxsk_held = false;

  // mqagic, mqagrc, mqagin, mqagop: code being generated.
  limited_vector<std::string> dxic;  // c20
  std::int32_t mmdxic = 0;
  bool dxic_held = false;
  limited_vector<std::string> dxrc;  // c20
  std::int32_t mmdxrc = 0;
  bool dxrc_held = false;
  limited_vector<std::int32_t> dxint;
  std::int32_t mmdxin = 0;
  bool dxint_held = false;
  limited_vector<std::string> dxop;  // c2
  std::int32_t mmdxop = 0;
  bool dxop_held = false;
};

State& state();

}  // namespace mqdxim

void mqafsk(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);
void mqafskmqrwof(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);
void mqafxk(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);
void mqagsk(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);
void mqagic(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);
void mqagrc(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);
void mqagin(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);
void mqagop(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);

namespace dxinc1b {

inline constexpr std::int32_t kStartRows = 50;

struct State {
  // Loaded code (alloir).
  limited_vector<std::string> dxop;  // c2
  limited_vector<std::int32_t> dxint;
  limited_vector<float> dxrc;
  limited_vector<std::int32_t> dxic;
  std::int32_t mmdxop = 0, mmdxin = 0, mmdxrc = 0, mmdxic = 0;
  bool code_held = false;

  // Work stacks (allril): element (row r, column c), both from 1, at
  // (c-1) * dmmtog + r-1. Logicals are 4 bytes, nonzero for true.
  std::int32_t dmmtog = kStartRows;
  limited_vector<double> rs;
  limited_vector<std::int32_t> is;
  limited_vector<std::int32_t> lg;
  std::int32_t mmdxrs = 0, mmdxis = 0, mmdxlg = 0;
  bool stacks_held = false;
};

State& state();

}  // namespace dxinc1b

// Sets the four code sizes to n1 .. n4 and obtains DXOP, DXINT, DXRC, DXIC.
void alloir(std::int32_t n1, std::int32_t n2, std::int32_t n3, std::int32_t n4, std::string& errmes);
// Sets the three stack sizes to n1 .. n3 and obtains RS, IS, LG with
// `dmmtog` rows and that many columns.
void allril(std::int32_t n1, std::int32_t n2, std::int32_t n3, std::string& errmes);
// Frees RS, IS and LG.
void deallril(std::string& errmes);

// Test aid: both modules as at the start of the process.
void reset_code_arrays();

}  // namespace hv
