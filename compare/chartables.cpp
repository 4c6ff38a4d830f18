// Character tables, character tests, trimming, report number text and the
// console pause.
#include "chartables.h"

#include <cmath>
#include <cstdio>
#include <iostream>

#include "errors.h"

namespace vx {

namespace {
TCharTables BuildTables() {
    TCharTables t;
    t.DigitChars = "0123456789";
    t.UpperChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    t.DigitUpperChars = t.DigitChars + t.UpperChars;
    t.LowerChars = "abcdefghijklmnopqrstuvwxyz";
    t.DigitLowerChars = t.DigitChars + t.LowerChars;
    t.LetterChars = t.UpperChars + t.LowerChars;
    t.AlnumChars = t.DigitChars + t.LetterChars;
    for (int c = 33; c <= 126; ++c) t.GraphChars += char(c);
    t.PrintChars = " " + t.GraphChars;
    t.PathChars = t.AlnumChars + " _-:.\\~";
    t.SignedIntChars = t.DigitChars + "+-";
    t.DecimalChars = t.DigitChars + ".";
    t.SignedDecimalChars = t.SignedIntChars + ".";
    t.NumberChars = t.SignedDecimalChars + "Ee";
    t.LetterChars2 = t.UpperChars + t.LowerChars;
    t.IdentChars = t.DigitChars + t.UpperChars + t.LowerChars + "_";
    t.IdentAtChars = t.DigitChars + t.UpperChars + t.LowerChars + "_@";
    t.UpperIdentChars = t.DigitChars + t.UpperChars + "_@ ";
    t.UpperWordChars = t.DigitChars + t.UpperChars + " ";
    return t;
}
}  // namespace

const TCharTables& CharTables() {
    static const TCharTables tables = BuildTables();
    return tables;
}

GeneralState& General() {
    static GeneralState state;
    return state;
}

bool CharInSet(char c, std::string_view chars) { return chars.find(c) != std::string_view::npos; }

std::string CharRange(char a, char b) {
    unsigned char x = static_cast<unsigned char>(a), y = static_cast<unsigned char>(b);
    if (x > y) std::swap(x, y);
    std::string r;
    for (unsigned c = x; c <= y; ++c) r += char(c);
    return r;
}

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
    return std::string(s.substr(b, e - b));
}

std::string RemoveTrailingZero(std::string_view s) {
    std::string r(s);
    if (r.find('.') == std::string::npos) return r;
    while (!r.empty() && r.back() == '0') r.pop_back();
    while (!r.empty() && r.back() == '.') r.pop_back();
    return r;
}

std::string NumRep(double x) {
    if (x == 0) return "0";
    if (std::isnan(x)) return "Nan";
    if (std::isinf(x)) return x > 0 ? "+Inf" : "-Inf";
    double a = std::fabs(x);
    char buf[128];
    if (a < 0.01 || a > 100000000.0) {
        std::snprintf(buf, sizeof buf, "%.14E", x);
        std::string s = buf;
        size_t e = s.find('E');
        std::string mant = s.substr(0, e);
        char sign = s[e + 1];
        std::string digs = s.substr(e + 2);
        while (digs.size() < 4) digs.insert(digs.begin(), '0');
        return Trim(mant + "E" + sign + digs);
    }
    int dec;
    if (a < 0.1) dec = 12;
    else if (a < 1) dec = 11;
    else if (a < 10) dec = 10;
    else if (a < 100) dec = 9;
    else if (a < 1000) dec = 8;
    else if (a < 10000) dec = 7;
    else if (a < 100000) dec = 6;
    else if (a < 1000000) dec = 5;
    else if (a < 10000000) dec = 4;
    else dec = 3;
    std::snprintf(buf, sizeof buf, "%.*f", dec, x);
    return Trim(RemoveTrailingZero(buf));
}

bool InIDE() { return General().InIDE; }

void HoldScreen(bool force, std::ostream& out, std::istream& in) {
    if (!General().IsConsole || !(force || InIDE())) return;
    out << "Press return to close this console window." << std::endl;
    if (!out) throw EInOutError("I/O error writing to the console");
    std::string line;
    std::getline(in, line);
    if (in.bad()) throw EInOutError("I/O error reading from the console");
}

void HoldScreen(bool force) { HoldScreen(force, std::cout, std::cin); }

}  // namespace vx
