// Printing of component selections: `whichc` lists every chosen variable
// with its components under a heading with the total; `avlc` describes the
// choice of one variable on the terminal and log. Partly chosen variables
// show their component numbers in compact runs (sim/compact_print.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// Mode "u" on `unit` (terminal and log for 0). `var` holds the variable
// names, `len1` their sizes; `descri` names the kind of choice.
void whichc(std::int32_t unit, std::int32_t nvar, std::span<const std::string> var,
            std::span<const std::int32_t> len1, std::span<const std::int32_t> numcom, std::int32_t mmlist,
            std::int32_t totlis, std::span<const std::int32_t> list, std::string_view descri, std::int32_t llinew,
            std::string& errmes);

// Variable `wanted` (1-based); `nlistu` list entries precede its own.
void avlc(std::string_view desc, std::int32_t nvar, std::int32_t wanted, std::span<const std::string> var,
          std::span<const std::int32_t> vectle, std::span<const std::int32_t> comp, std::int32_t mmlist,
          std::int32_t totlis, std::span<const std::int32_t> list, std::int32_t nlistu, std::int32_t llinew,
          std::string& errmes);

}  // namespace hv
