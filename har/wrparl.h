// Heading lines of the Display file and of printed matrices (`wrparl`): a
// template line is copied with "%n" parameter references replaced by their
// texts and with nested pieces "%L( .. %L)", "%C( .. %C)" and "%R( .. %R)"
// placed at the left, in the centre or at the right of the line.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace hv {

// Deepest level of nested pieces (the line itself is level 1).
inline constexpr std::int32_t kWrparlMaxLevel = 4;

// Writes template lines `stlin`..`numlin` of `parlin` (declared count
// `dparl`) to `luout` (mode "u": the terminal for 0), one line each, cut to
// `linlen` - 1 characters and without trailing blanks (a blank line holds one
// blank). Parameter n is the first `lenpar`(n) characters of `pars`(n), for
// 1 <= n <= `numpar`. Nothing is written when `numlin` < `stlin`.
void wrparl(std::int32_t luout, std::int32_t dparl, std::span<const std::string> parlin, std::int32_t stlin,
            std::int32_t numlin, std::span<const std::string> pars, std::int32_t numpar,
            std::span<const std::int32_t> lenpar, std::int32_t linlen, std::string& errmes);

// The text of one template line as `wrparl` writes it (before the blank
// line rule), for callers that place it themselves.
std::string wrparl_line(std::string_view format, std::span<const std::string> pars, std::int32_t numpar,
                        std::span<const std::int32_t> lenpar, std::int32_t linlen, std::string& errmes);

}  // namespace hv
