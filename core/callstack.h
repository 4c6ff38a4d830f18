// The call-name stack: routines push their upper-case name on entry and pop
// it on return; a pop that does not match the last push ends the run with
// status 1. With "--trace=<level>" on the command line, calls within the
// level are timed and traced with indented enter and leave lines.
//
// Identity: a pop must pass the same name object as its push (its address
// is compared, not its text). Use one constant per routine, or CallName:
//
//   static constexpr char kName[] = "HVSTI ";
//   CallName cn(kName);          // push now, pop when the scope ends
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/dict_ivec_ivec.h"
#include "core/dict_str_int.h"
#include "core/lists.h"

namespace hv {

inline constexpr std::int32_t kCallStackSize = 1000;
inline constexpr std::size_t kCallNameLength = 32;

// The process-wide record `cinfo` (type `callinfo`).
struct callinfo {
  dict_str_int routine_id_dict;      // name -> identifier 1, 2, ...
  list_str id_to_name_list;          // names by identifier
  std::array<std::array<char, kCallNameLength>, kCallStackSize> stack_name{};
  std::array<std::int64_t, kCallStackSize> stack_addr{};
  std::int32_t stack_ptr = 0;        // entries on the stack; entry i at i-1
  list_ch32 callstack;               // created and destroyed with the record
  dict_ivec_ivec pair_times;         // (callee, caller) -> calls, own, total, max own (ms)
  list_int timestack;                // start CPU time (ms) of each registered call
  list_int ex_timestack;             // own-time clock start of each registered call
  bool trace = false;
  std::int32_t tr_mx_depth = 0;
  float time_limit = 0.0f;
  std::int32_t info_limit = 0;
  bool created = false;
};

callinfo& cinfo();

// Creates the record and reads the command line ("--trace=<level>").
void init_callinfo(float time_limit, bool trace, std::int32_t mx_dep);
// The same with the command-line words given (the program name excluded).
void init_callinfo(float time_limit, bool trace, std::int32_t mx_dep, std::span<const std::string> args);

// A push beyond the 1000 entries ends the run as a counting error (status 1).
void callinfo_push(std::string_view rname, std::optional<std::int32_t> info_level = std::nullopt);
void callinfo_pop(std::string_view rname, std::optional<std::int32_t> info_level = std::nullopt);

// "CALLSTACK INFORMATION:" and the stack from the bottom; then `caller`
// when given and different from the top entry.
void print_callstack(std::optional<std::string_view> caller = std::nullopt);
// The timing table and the profile file "test.callgraph".
void print_time_summary();
void destroy_callinfo();

// Process CPU time in whole milliseconds.
std::int64_t callinfo_cpu_ms();

// Pushes on construction and pops the same name object on destruction.
class CallName {
 public:
  explicit CallName(const char* rname, std::optional<std::int32_t> info_level = std::nullopt)
      : rname_(rname), level_(info_level) {
    callinfo_push(rname_, level_);
  }
  ~CallName() { callinfo_pop(rname_, level_); }
  CallName(const CallName&) = delete;
  CallName& operator=(const CallName&) = delete;

 private:
  std::string_view rname_;
  std::optional<std::int32_t> level_;
};

}  // namespace hv
