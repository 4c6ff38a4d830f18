// Whether Newton's method takes part in a step of a multi-step calculation,
// and how: the usual shocks or a Newton correction, and how many Newton
// correction passes follow the step.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// `newtan`: "u" usual shocks (no Newton), "n" no step, or the choice "u" or
// "c"; `newtca` the corrections that follow; `npassa` is raised by them.
// `ksint` and `nsint` are not used.
void mgnewt(bool isextp, bool doeq, bool& dostep, bool usenwt, char& newtan, std::int32_t& newtca,
            std::int32_t kstepa, std::int32_t& npassa, std::string_view method, std::int32_t kmstsl,
            std::int32_t nmstsl, std::int32_t ksint, std::int32_t nsint, bool prelim, bool pgdsim,
            std::string& errmes);

}  // namespace hv
