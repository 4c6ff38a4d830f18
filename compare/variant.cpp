// Text of the tagged value used by result records and format arguments.
#include "variant.h"

#include <cstdio>

namespace vx {

std::string TVariant::ToString() const {
    if (IsEmpty()) return "";
    if (IsInt()) return std::to_string(AsInt());
    if (IsBool()) return AsBool() ? "True" : "False";
    if (IsString()) return AsStr();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", AsReal());
    return buf;
}

}  // namespace vx
