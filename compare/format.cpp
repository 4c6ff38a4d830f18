// Delphi-style format strings filled from tagged values.
#include "format.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vx {

namespace {

[[noreturn]] void Bad(const std::string& fmt) {
    throw EFormatError("Format '" + fmt + "' invalid or incompatible with argument");
}

std::string Thousands(const std::string& fixed) {
    // fixed: [-]digits[.decimals]
    size_t start = (!fixed.empty() && fixed[0] == '-') ? 1 : 0;
    size_t dot = fixed.find('.');
    size_t intEnd = dot == std::string::npos ? fixed.size() : dot;
    std::string ip = fixed.substr(start, intEnd - start);
    std::string out;
    int n = 0;
    for (size_t i = ip.size(); i-- > 0;) {
        out.insert(out.begin(), ip[i]);
        if (++n % 3 == 0 && i > 0) out.insert(out.begin(), ',');
    }
    return fixed.substr(0, start) + out + fixed.substr(intEnd);
}

std::string SciText(double x, int prec) {
    // Delphi: d.dddE+ddd with at least three exponent digits.
    if (prec < 1) prec = 1;
    if (prec > 18) prec = 18;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*E", prec - 1, x);
    std::string s = buf;
    size_t e = s.find('E');
    if (e == std::string::npos) return s;
    std::string mant = s.substr(0, e);
    char sign = s[e + 1];
    std::string digs = s.substr(e + 2);
    while (digs.size() < 3) digs.insert(digs.begin(), '0');
    return mant + "E" + sign + digs;
}

std::string GenText(double x, int prec) {
    if (prec <= 0 || prec > 15) prec = 15;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*G", prec, x);
    std::string s = buf;
    size_t e = s.find('E');
    if (e != std::string::npos) {
        // Delphi writes the exponent without leading zeros: 1E+20
        std::string mant = s.substr(0, e);
        char sign = s[e + 1];
        std::string digs = s.substr(e + 2);
        while (digs.size() > 1 && digs[0] == '0') digs.erase(digs.begin());
        s = mant + "E" + (sign == '-' ? "-" : "+") + digs;
    }
    return s;
}

}  // namespace

std::string Format(const std::string& fmt, const TFmtArgs& args) {
    std::string out;
    size_t argIx = 0;
    size_t i = 0;
    const size_t n = fmt.size();
    auto nextInt = [&]() -> int64_t {
        if (argIx >= args.size() || !args[argIx].IsInt()) Bad(fmt);
        return args[argIx++].AsInt();
    };
    while (i < n) {
        char c = fmt[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        ++i;
        if (i >= n) Bad(fmt);
        if (fmt[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // [index:]
        size_t save = i;
        int64_t num = -1;
        bool haveNum = false;
        while (i < n && std::isdigit(static_cast<unsigned char>(fmt[i]))) {
            num = (num < 0 ? 0 : num) * 10 + (fmt[i] - '0');
            haveNum = true;
            ++i;
            if (num > 100000) Bad(fmt);
        }
        if (i < n && fmt[i] == ':' && haveNum) {
            argIx = size_t(num);
            ++i;
        } else {
            i = save;
        }
        bool left = false;
        if (i < n && fmt[i] == '-') {
            left = true;
            ++i;
        }
        int64_t width = -1;
        if (i < n && fmt[i] == '*') {
            width = nextInt();
            ++i;
        } else {
            while (i < n && std::isdigit(static_cast<unsigned char>(fmt[i]))) {
                width = (width < 0 ? 0 : width) * 10 + (fmt[i] - '0');
                ++i;
                if (width > 100000) Bad(fmt);
            }
        }
        int64_t prec = -1;
        if (i < n && fmt[i] == '.') {
            ++i;
            prec = 0;
            if (i < n && fmt[i] == '*') {
                prec = nextInt();
                ++i;
            } else {
                while (i < n && std::isdigit(static_cast<unsigned char>(fmt[i]))) {
                    prec = prec * 10 + (fmt[i] - '0');
                    ++i;
                    if (prec > 100000) Bad(fmt);
                }
            }
        }
        if (i >= n) Bad(fmt);
        char t = char(std::toupper(static_cast<unsigned char>(fmt[i])));
        ++i;
        if (argIx >= args.size()) Bad(fmt);
        const TVariant& a = args[argIx++];
        std::string piece;
        char buf[512];
        switch (t) {
        case 'D':
        case 'U': {
            if (!a.IsInt()) Bad(fmt);
            int64_t v = a.AsInt();
            bool neg = t == 'D' && v < 0;
            uint64_t mag = neg ? uint64_t(0) - uint64_t(v) : uint64_t(v);
            std::string digits = std::to_string(mag);
            while (prec > 0 && int64_t(digits.size()) < prec) digits.insert(digits.begin(), '0');
            piece = (neg ? "-" : "") + digits;
            break;
        }
        case 'X': {
            if (!a.IsInt()) Bad(fmt);
            std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(a.AsInt()));
            piece = buf;
            while (prec > 0 && int64_t(piece.size()) < prec) piece.insert(piece.begin(), '0');
            break;
        }
        case 'E':
        case 'F':
        case 'G':
        case 'N':
        case 'M': {
            double x;
            if (a.IsReal()) x = a.AsReal();
            else if (a.IsInt()) x = double(a.AsInt());
            else Bad(fmt);
            if (std::isnan(x)) { piece = "NAN"; break; }
            if (std::isinf(x)) { piece = x > 0 ? "INF" : "-INF"; break; }
            if (t == 'E') {
                piece = SciText(x, prec < 0 ? 15 : int(prec));
            } else if (t == 'G') {
                piece = GenText(x, prec < 0 ? 15 : int(prec));
            } else {
                int p = prec < 0 ? 2 : int(prec > 18 ? 18 : prec);
                std::snprintf(buf, sizeof buf, "%.*f", p, x);
                piece = buf;
                if (t == 'N' || t == 'M') piece = Thousands(piece);
            }
            break;
        }
        case 'S': {
            if (a.IsEmpty()) Bad(fmt);
            piece = a.ToString();
            if (prec >= 0 && int64_t(piece.size()) > prec) piece.resize(size_t(prec));
            break;
        }
        case 'P': {
            if (!a.IsInt()) Bad(fmt);
            std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(a.AsInt()));
            piece = buf;
            break;
        }
        default:
            Bad(fmt);
        }
        if (width > int64_t(piece.size())) {
            std::string pad(size_t(width) - piece.size(), ' ');
            piece = left ? piece + pad : pad + piece;
        }
        out += piece;
    }
    return out;
}

}  // namespace vx
