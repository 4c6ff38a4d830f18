// The problem codes of the arithmetic-error report: for each code the
// sentence that says what went wrong, the message with the operand values
// (from the context record), the stop message of the run, and the word and
// counter by which the report asks the expression walker for the failing
// operation. Codes -100 and -120 come from the arithmetic-problem check,
// which has already said what the problem was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/aritherror.h"

namespace hv {

struct ArithProblem {
  std::string sentence;       // blank for -100 and -120
  std::string values;         // the value message; blank when the code has none
  std::string stop;           // "E-..." of the run's end
  std::string walker_kind;    // "divz", "power", ... ; blank for -100 and -120
  std::int32_t counter = 0;   // the occurrence counter of that kind
};

// The entry of `code`, its values taken from `a`; none for a code outside
// the table (code 1 included).
std::optional<ArithProblem> arith_problem(std::int32_t code, const Aritherror& a);

// The walker kind's counter in `a`, for the kinds of the table.
std::int32_t arith_counter(const std::string& walker_kind, const Aritherror& a);

}  // namespace hv
