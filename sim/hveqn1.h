// The generated hook that names an equation for messages (`hveqn1`): row
// `row` of the equation system into `text` (128 characters) with its
// length. A name beginning "number " means only the number is known. This
// program generates no equation code, so the hook sets nothing; a test may
// plant a namer in `hveqn1_hook()`.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace hv {

struct Hveqn1Hook {
  std::function<void(std::int32_t row, std::string& text, std::int32_t& length)> namer;
};
Hveqn1Hook& hveqn1_hook();

void hveqn1(std::int32_t row, std::string& text, std::int32_t& length, std::string& errmes);

}  // namespace hv
