// Arithmetic problems: the floating-point exception flags (overflow,
// division by zero, invalid operation) read and cleared through <cfenv>,
// their description, the reports that count, warn or stop, and the checked
// integer operations that raise a run-wide flag instead of wrapping.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace hv {

// Module `m_ieee`: the flags as found at the last test, in the order
// overflow, division by zero, invalid operation.
struct IeeeState {
  std::array<bool, 3> flags{};
};
IeeeState& ieee_state();

// Copies the processor flags into `flags`.
void testflag();
// Clears the three processor flags.
void reset_ieee();

// Services of later subsystems that the reports call.
struct ArithHooks {
  // The arithmetic-error report of a failing formula (`mgier`): code -100
  // (unit of the Auxiliary Table file) or -120 (update statement number).
  std::function<void(std::int32_t ier, std::int32_t axtun, std::string& errmes)> mgier;
  // The manual reference of a message (`manreftt`), set by the help folder.
  std::function<void(std::string_view manrefid, std::string_view oldmess, std::string_view errmes)> manreftt;
};
ArithHooks& arith_hooks();

// Says whether a flag is set and describes the flags; clears them when
// `reset` is true and one was set. The description is cut to prbdsc's size.
void hvaprb(bool reset, bool& isprob, std::string& prbdsc, std::string& errmes);

// Reports, counts, warns or stops on a pending arithmetic problem.
void hvapw3(bool callmgier, std::int32_t axtun, bool whilecompletingupdate, std::int32_t updatecsno,
            std::string_view prbln1, std::string_view prbln2, bool stopiffindandfatal,
            bool& foundonehereandfatal, std::string& errmes);
void hvaprw(std::string_view prbln1, std::string_view prbln2, std::string& errmes);
void hvaprw2(bool callmgier, std::int32_t axtun, bool whilecompletingupdate, std::int32_t updatecsno,
             std::string_view prbln1, std::string_view prbln2, std::string& errmes);
void hvapw2(std::string_view prbln1, std::string_view prbln2, bool stopiffindandfatal, bool& foundonehereandfatal,
            std::string& errmes);

// Checked operations ("+", "-", "*", "^"); a result that does not fit sets
// `intarithproblem` and gives 1; while the flag is set they give 1.
std::int32_t hvintop(char optype, std::int32_t int1, std::int32_t int2);
std::int32_t hvrintop(char optype, float real1, std::int32_t int2, std::string& errmes);

}  // namespace hv
