// Fuzz target of the compare utility on Solution files.
#include "fuzz/compare_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return vx::fuzz::run_input(data, size, ".sl4");
}
