// Small tagged value used as the optional data of result records and as the
// argument list of Delphi-style format strings.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace vx {

// Empty (unassigned), integer, real, Boolean or string.
class TVariant {
public:
    TVariant() = default;
    TVariant(int v) : v_(int64_t(v)) {}
    TVariant(unsigned v) : v_(int64_t(v)) {}
    TVariant(long v) : v_(int64_t(v)) {}
    TVariant(long long v) : v_(int64_t(v)) {}
    TVariant(unsigned long v) : v_(int64_t(v)) {}
    TVariant(unsigned long long v) : v_(int64_t(v)) {}
    TVariant(double v) : v_(v) {}
    TVariant(bool v) : v_(v) {}
    TVariant(const char* v) : v_(std::string(v)) {}
    TVariant(std::string v) : v_(std::move(v)) {}

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(v_); }
    bool IsInt() const { return std::holds_alternative<int64_t>(v_); }
    bool IsReal() const { return std::holds_alternative<double>(v_); }
    bool IsBool() const { return std::holds_alternative<bool>(v_); }
    bool IsString() const { return std::holds_alternative<std::string>(v_); }
    void Clear() { v_ = std::monostate{}; }

    int64_t AsInt() const { return std::get<int64_t>(v_); }
    double AsReal() const { return std::get<double>(v_); }
    bool AsBool() const { return std::get<bool>(v_); }
    const std::string& AsStr() const { return std::get<std::string>(v_); }

    // Text of the value: empty for the empty state, "True"/"False" for
    // Booleans, decimal for integers, up to 15 significant digits for reals.
    std::string ToString() const;

    bool operator==(const TVariant&) const = default;

private:
    std::variant<std::monostate, int64_t, double, bool, std::string> v_;
};

}  // namespace vx
