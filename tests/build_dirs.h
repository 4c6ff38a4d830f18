// The source folder (kept files the tests compare against) and the build
// folder (programs under test, the tests' own scratch files) of this build.
// Included by the build into the test programs and their drivers; the
// paths are defined once, in a unit the build writes (build_dirs.cpp).
#pragma once

namespace hv_build_dirs {
extern const char* const source;
extern const char* const binary;
}  // namespace hv_build_dirs

#define HV_SOURCE_DIR (::hv_build_dirs::source)
#define HV_BINARY_DIR (::hv_build_dirs::binary)
