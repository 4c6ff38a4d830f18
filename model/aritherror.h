// The arithmetic-error context (`aritherror`): what the evaluating code was
// doing when an arithmetic operation failed (the action texts, the statement
// group and its kind, the action numbers), which occurrence of each kind of
// operation failed, the failing operands and the indices active at the
// failing element. The formula routines fill it; the arithmetic-error report
// and the expression renderer read it. One process-wide record; members keep
// the value last written.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace hv {

inline constexpr std::int32_t kMaxActiveInd = 10;  // `MAXACTIVEIND`

struct Aritherror {
  std::string currentaction = std::string(120, ' ');
  std::string currentaction2 = std::string(120, ' ');
  std::int32_t currentigno = 0;
  // "fm" formula, "ud" update, "sm" submatrix, "bs" backsolve; "as", "st",
  // "cy" and "br" are taken as formulas.
  std::string currentigtp = std::string(2, ' ');
  std::int32_t currentactno1 = 0, currentactno2 = 0;
  // Which occurrence of each kind of operation failed.
  std::int32_t errordivno = 0, errorpowerno = 0, errorsqrtno = 0, errorlogeno = 0, errorlog10no = 0,
               errorlognormalno = 0, errorcumlognormalno = 0;
  float errorrval1 = 0.0f, errorrval2 = 0.0f;
  std::int32_t numactiveind = 0;
  std::array<std::string, kMaxActiveInd> errorindname;  // c12
  std::array<std::int32_t, kMaxActiveInd> errorindsetno{};
  std::array<std::int32_t, kMaxActiveInd + 1> errorindval{};  // entries 0 .. 10
  // Declared with the record; the model program neither writes nor reads them.
  float errorival1 = 0.0f, errorival2 = 0.0f;
  std::array<std::int32_t, kMaxActiveInd> errorlival{};
  bool errorisassertion = false, errorisdatadepndntset = false;
  std::int32_t dxier = 0, dxsun = 0, dxtun = 0;

  Aritherror() { errorindname.fill(std::string(12, ' ')); }
};

Aritherror& aritherror();

// Test aid: the record as at the start of the process.
void reset_aritherror();

}  // namespace hv
