// Cost of the call-name stack on every routine's entry and return: without
// tracing a push and its pop only store and compare the name and its
// identity; with a trace level the call is also registered and timed.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/callstack.h"

namespace {

constexpr char kProgram[] = "MG_PROGRAM";
constexpr char kRoutine[] = "HVSTI ";

void BM_PushPopUntraced(benchmark::State& state) {
  hv::init_callinfo(0.05f, false, 55, std::vector<std::string>{});
  hv::callinfo_push(kProgram);
  for (auto _ : state) {
    hv::CallName cn(kRoutine);
    benchmark::DoNotOptimize(hv::cinfo().stack_ptr);
  }
  hv::callinfo_pop(kProgram);
}
BENCHMARK(BM_PushPopUntraced);

void BM_PushPopTimed(benchmark::State& state) {
  // Level 1 registers and times every call; the depth limit 0 keeps the
  // trace lines off the terminal.
  hv::init_callinfo(0.05f, false, 0, std::vector<std::string>{"--trace=1"});
  hv::callinfo_push(kProgram);
  for (auto _ : state) {
    hv::CallName cn(kRoutine);
    benchmark::DoNotOptimize(hv::cinfo().stack_ptr);
  }
  hv::callinfo_pop(kProgram);
  hv::destroy_callinfo();
}
BENCHMARK(BM_PushPopTimed);

}  // namespace
