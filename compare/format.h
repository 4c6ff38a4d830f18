// Delphi-style format strings ("%s", "%d", "%5.2f", "%x", "%%", ...) filled
// from a list of tagged values.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "variant.h"

namespace vx {

// Raised when a format string does not match its arguments.
class EFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using TFmtArgs = std::vector<TVariant>;

// Specifiers: %[index:][-][width][.precision]type with type one of
// d u x e f g n m s p (upper or lower case), and %% for a percent sign.
// Width and precision may be '*' (taken from the next integer argument).
// Throws EFormatError: "Format 'fmt' invalid or incompatible with argument".
std::string Format(const std::string& fmt, const TFmtArgs& args);

}  // namespace vx
