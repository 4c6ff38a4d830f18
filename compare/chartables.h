// Character tables built once at start-up, character tests, trimming, the
// number text of the reports, and the console pause at exit.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace vx {

// The tables, each a sequence of characters in the order listed.
struct TCharTables {
    std::string DigitChars, UpperChars, DigitUpperChars, LowerChars, DigitLowerChars, LetterChars, AlnumChars,
        GraphChars, PrintChars, PathChars, SignedIntChars, DecimalChars, SignedDecimalChars, NumberChars,
        LetterChars2, IdentChars, IdentAtChars, UpperIdentChars, UpperWordChars;
};

// Built on first use and never changed afterwards.
const TCharTables& CharTables();

// State of the console unit: whether the process runs as a console program
// (set by the program's main block) and whether it runs under a debugger.
struct GeneralState {
    bool IsConsole = false;
    bool InIDE = false;
};
GeneralState& General();

// True when c equals one of the characters.
bool CharInSet(char c, std::string_view chars);
// All characters from the smaller to the larger code, both included.
std::string CharRange(char a, char b);
// s without characters of code 32 and below at both ends.
std::string Trim(std::string_view s);
// With a point: trailing zeros, then trailing points removed.
std::string RemoveTrailingZero(std::string_view s);
// Text of a real number for reports ("0", fixed with magnitude-dependent
// decimals, or the 15-digit scientific form below 0.01 and above 1e8).
std::string NumRep(double x);
bool InIDE();
// In a console program with force or under the debugger: writes "Press
// return to close this console window." and waits for a line.
void HoldScreen(bool force);
void HoldScreen(bool force, std::ostream& out, std::istream& in);

}  // namespace vx
