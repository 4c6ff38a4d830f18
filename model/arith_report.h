// The arithmetic-error report (`mgier`): says what was being done and what
// went wrong (from the context record and the problem code), reads the
// statement's token stream back from the Auxiliary Table file, prints the
// failing sub-expression and the whole statement, writes the current
// values of every coefficient and variable of the right-hand side to the
// failure-values file as headers "0001", "0002" ..., and ends the run with
// the problem's stop message. `mgierheader` names the stream's header.
//
// `install_arith_report_hook` hands `mgier` to the runtime core's
// arithmetic-problem check; it runs at program start in every program that
// links the report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// `unit` is the Auxiliary Table file's unit; with code -120 it is the
// number of the coefficient whose update was being completed. Returns only
// when `errmes` begins with "E" after the problem is printed.
void mgier(std::int32_t ier, std::int32_t unit, std::string& errmes);

// "FM<n>" or "UD<n>" for "fm" and "ud", "SME<n>V<m>" and "BSE<n>V<m>" for
// "sm" and "bs"; `name` is blank-padded to 40 characters.
void mgierheader(std::string_view actp, std::int32_t actno1, std::int32_t actno2, std::string& name,
                 std::int32_t& length, std::string& errmes);

void install_arith_report_hook();

}  // namespace hv
