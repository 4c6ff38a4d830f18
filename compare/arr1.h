// Fixed arrays indexed from 1 (as the file formats number dimensions and
// fields), with every index checked.
#pragma once

#include <array>
#include <string>

#include "errors.h"

namespace vx {

template <class T, int N>
struct TArr1 {
    std::array<T, N> v{};

    T& operator[](int k) {
        if (k < 1 || k > N) throw ERangeError("Range check error: index " + std::to_string(k));
        return v[size_t(k - 1)];
    }
    const T& operator[](int k) const {
        if (k < 1 || k > N) throw ERangeError("Range check error: index " + std::to_string(k));
        return v[size_t(k - 1)];
    }
    void fill(const T& x) { v.fill(x); }
    bool operator==(const TArr1&) const = default;
};

}  // namespace vx
