// String helpers: ANSI (Windows-1252) conversions of header names and
// character data, case mapping and comparison, padding and truncation,
// quoting and XML escaping, name=value splitting, character removal.
//
// Strings are UTF-8. Where a routine counts or cuts "characters" it counts
// code points; a byte that is not part of valid UTF-8 counts as one
// character. Case rules are those of the C locale (ASCII letters only).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

using TBytes = std::vector<unsigned char>;

// ---- UTF-8 code-point helpers -------------------------------------------
// Number of characters.
int64_t StrLen(std::string_view s);
// First n characters (all of s when it has fewer).
std::string StrLeft(std::string_view s, int64_t n);
// Last n characters.
std::string StrRight(std::string_view s, int64_t n);
// Code points of s (an invalid byte b gives the code point b).
std::u32string ToChars(std::string_view s);
// UTF-8 of code points.
std::string FromChars(std::u32string_view c);
// UTF-8 of one code point.
std::string CharToUtf8(char32_t c);

// ---- ANSI code page (Windows-1252) --------------------------------------
// Code point of an ANSI byte (the five unassigned bytes map to themselves).
char32_t AnsiToUnicode(unsigned char b);
// ANSI byte of a code point; false when the code page lacks it.
bool UnicodeToAnsi(char32_t c, unsigned char& b);

std::string AnsiBytesToStr(const TBytes& bytes);
std::string AnsiBytesToStr(const unsigned char* bytes, size_t n);
// BytesStrPad, then the ANSI bytes ('?' for characters the page lacks).
TBytes StrToAnsiBytes(std::string_view s, int64_t maxLen, int64_t minLen, char padChar);
// Pads on the right to minLen (> 0), then cuts to maxLen (> 0) characters.
std::string BytesStrPad(std::string_view s, int64_t maxLen, int64_t minLen, char padChar);
// The character with the same code, no code-page mapping.
std::string AnsiCharToChar(unsigned char b);
// Low byte of a code below 256, else the replacement byte.
unsigned char CharToAnsiChar(char32_t c, unsigned char replacement);
// Writes s into a fixed buffer: nothing for capacity <= 0 or no buffer; an
// empty s fills the buffer with the fill byte; otherwise min(len, capacity)
// bytes through CharToAnsiChar and, when shorter than capacity, one 0 byte.
void EmbStrToAnsiStr(std::string_view s, unsigned char* target, int64_t capacity, unsigned char fill);
// Decodes the ANSI bytes of a fixed buffer up to the first zero byte.
std::string EmbAnsiStrToStr(const unsigned char* bytes, size_t capacity);
// ANSI bytes of s, padded first to minLen with padChar (on the left when asked).
TBytes StrToAnsiStr(std::string_view s, int64_t minLen, char padChar, bool padLeft);
// Bytes before the first zero byte (0 for nullptr).
int64_t RawByteStrLen(const char* p);

// ---- Case, comparison and search ----------------------------------------
std::string StrUpper(std::string_view s, bool plain = false);
std::string StrLower(std::string_view s, bool plain = false);
char UpCase(char c);
bool StrSame(std::string_view a, std::string_view b);
bool TextSame(std::string_view a, std::string_view b);
// Sign of the comparison with ASCII letters upper-cased (CompareText).
int CompareText(std::string_view a, std::string_view b);
// 1-based position of sub in s at or after offset (byte positions), 0 if absent.
int64_t StrPos(std::string_view sub, std::string_view s, int64_t offset = 1);
// 64-bit start form; a start beyond 32 bits raises ERangeError.
int IndexInArray(char c, std::string_view chars, bool caseSensitive, int64_t start);

// ---- Quoting, padding and escaping --------------------------------------
std::string QuotedString(std::string_view s, char quote);
std::string XMLEncode(std::string_view s);
// kind 2 keeps the first len characters, kind 1 the last; other kinds keep s.
std::string TruncateStr(std::string_view s, int64_t len, int kind);
std::string PADR(std::string_view s, int64_t len, char c = ' ', int kind = 0);
std::string PADL(std::string_view s, int64_t len, char c = ' ', int kind = 0);

// ---- Splitting, removal and replacement ---------------------------------
struct TNameVal {
    std::string Name;
    std::string Value;
    void Create(const std::string& AName, const std::string& AValue) { Name = AName; Value = AValue; }
    static TNameVal New(const std::string& AName, const std::string& AValue) { return {AName, AValue}; }
    void SetName(const std::string& AName) { Name = AName; }
    void SetValue(const std::string& AValue) { Value = AValue; }
};
TNameVal SplitParam(std::string_view s, std::string_view separator, std::string_view leadChars, bool trimName,
                    bool trimValue);
// s without the given characters (ASCII case ignored) at or after the 1-based start.
std::string RemoveChars(std::string_view s, std::string_view chars, int64_t start);
// Copy with the given characters (case ignored) at or after the 0-based start replaced.
std::vector<char> ReplaceChars(const std::vector<char>& arr, std::string_view chars, char replacement, int64_t start);

}  // namespace vx
