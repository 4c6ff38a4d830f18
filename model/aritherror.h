// The context of the evaluation in progress (`aritherror`): what is being
// computed and where, the kind and number of the statement group, and, at
// the first operation that fails, its operands, which occurrence of that
// kind of operation it was, and the active indices. The evaluating code
// writes it before and during an evaluation; the arithmetic-error report
// and the expression renderer (the statement kind) read it. Every member
// starts blank or zero and keeps the value last written.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace hv {

inline constexpr std::size_t kMaxActiveInd = 10;

struct Aritherror {
  std::string currentaction = std::string(120, ' ');   // what is being done
  std::string currentaction2 = std::string(120, ' ');  // where it is
  std::int32_t currentigno = 0;
  // "fm" formula, "ud" update, "sm" submatrix, "bs" backsolve; also "as"
  // assertion, "st" data-dependent set, "cy", "br".
  std::string currentigtp = std::string(2, ' ');
  std::int32_t currentactno1 = 0, currentactno2 = 0;
  // Which occurrence of each kind of operation failed.
  std::int32_t errordivno = 0, errorpowerno = 0, errorsqrtno = 0, errorlogeno = 0, errorlog10no = 0;
  std::int32_t errorlognormalno = 0, errorcumlognormalno = 0;
  float errorrval1 = 0.0f, errorrval2 = 0.0f;  // operands of the failing operation
  std::int32_t numactiveind = 0;
  std::array<std::string, kMaxActiveInd> errorindname;  // 12 characters each
  std::array<std::int32_t, kMaxActiveInd> errorindsetno{};
  std::array<std::int32_t, kMaxActiveInd + 1> errorindval{};  // entries 1 .. numactiveind
  // Kept with the record for the interpreter; a model program neither
  // writes nor reads them.
  float errorival1 = 0.0f, errorival2 = 0.0f;
  std::array<std::int32_t, kMaxActiveInd> errorlival{};
  bool errorisassertion = false, errorisdatadepndntset = false;
  std::int32_t dxier = 0, dxsun = 0, dxtun = 0;

  Aritherror() { errorindname.fill(std::string(12, ' ')); }
};

Aritherror& aritherror();

// Test aid: the record as at the start of a run.
void reset_aritherror();

}  // namespace hv
