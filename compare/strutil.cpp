// String helpers: UTF-8 code points, Windows-1252 conversions, case rules of
// the C locale, padding, quoting, splitting and character removal.
#include "strutil.h"

#include <climits>
#include <cstring>

#include "errors.h"
#include "streams.h"

namespace vx {

// ---- UTF-8 ----------------------------------------------------------------------

namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 when invalid.
size_t SeqLen(std::string_view s, size_t i, char32_t* cp) {
    // Bytes are read as unsigned char because plain char may be signed, and a lead byte such as
    // 0xE9 would then compare as negative.
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    if (c < 0x80) {
        if (cp) *cp = c;
        return 1;
    }
    size_t len;
    char32_t v;
    // Lead bytes 0xC0 and 0xC1 are left out because they could only start overlong forms, and
    // bytes above 0xF4 because they would pass U+10FFFF. A stray continuation byte (0x80 to 0xBF)
    // matches no range either and gives 0.
    if (c >= 0xC2 && c <= 0xDF) { len = 2; v = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { len = 3; v = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { len = 4; v = c & 0x07; }
    else return 0;
    // This must come before the loop, which would otherwise read past the end of a sequence cut
    // short.
    if (i + len > s.size()) return 0;
    // Each continuation byte adds six bits: E2 82 AC starts with v = 2, becomes 0x82 and then
    // 0x20AC.
    for (size_t k = 1; k < len; ++k) {
        unsigned char d = b(i + k);
        if ((d & 0xC0) != 0x80) return 0;
        v = (v << 6) | (d & 0x3F);
    }
    // Rejects what the lead byte alone cannot rule out: overlong forms such as E0 80 80, UTF-16
    // surrogates, and values above U+10FFFF. Two-byte forms need no test, since 0xC2 already gives
    // at least 0x80.
    if ((len == 3 && (v < 0x800 || (v >= 0xD800 && v <= 0xDFFF))) || (len == 4 && (v < 0x10000 || v > 0x10FFFF)))
        return 0;
    // The code point is written only on success, so callers test the returned length before they
    // read it.
    if (cp) *cp = v;
    return len;
}

// Byte length of the character at i (an invalid byte is one character).
size_t CharBytes(std::string_view s, size_t i) {
    size_t n = SeqLen(s, i, nullptr);
    // The result is never 0, so loops that step by it always move forward, even through invalid
    // bytes.
    return n == 0 ? 1 : n;
}

}  // namespace

int64_t StrLen(std::string_view s) {
    int64_t n = 0;
    for (size_t i = 0; i < s.size(); i += CharBytes(s, i)) ++n;
    return n;
}

std::string StrLeft(std::string_view s, int64_t n) {
    if (n <= 0) return "";
    size_t i = 0;
    // The size test ends the loop early when s has fewer than n characters, which then returns all
    // of s.
    for (int64_t k = 0; k < n && i < s.size(); ++k) i += CharBytes(s, i);
    return std::string(s.substr(0, i));
}

std::string StrRight(std::string_view s, int64_t n) {
    int64_t len = StrLen(s);
    if (n >= len) return std::string(s);
    if (n <= 0) return "";
    size_t i = 0;
    for (int64_t k = 0; k < len - n; ++k) i += CharBytes(s, i);
    return std::string(s.substr(i));
}

std::u32string ToChars(std::string_view s) {
    std::u32string r;
    for (size_t i = 0; i < s.size();) {
        char32_t cp;
        size_t n = SeqLen(s, i, &cp);
        if (n == 0) {
            // An invalid byte 0xC3 becomes U+00C3, which FromChars then writes as the two bytes C3
            // 83, so such input does not come back byte for byte.
            r += char32_t(static_cast<unsigned char>(s[i]));
            ++i;
        } else {
            r += cp;
            i += n;
        }
    }
    return r;
}

std::string CharToUtf8(char32_t c) {
    std::string r;
    if (c < 0x80) {
        r += char(c);
    } else if (c < 0x800) {
        r += char(0xC0 | (c >> 6));
        r += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Worked example for U+20AC: 0xE0 | 2 gives E2, 0x80 | 2 gives 82, and 0x80 | 0x2C gives
        // AC.
        r += char(0xE0 | (c >> 12));
        r += char(0x80 | ((c >> 6) & 0x3F));
        r += char(0x80 | (c & 0x3F));
    } else {
        r += char(0xF0 | (c >> 18));
        r += char(0x80 | ((c >> 12) & 0x3F));
        r += char(0x80 | ((c >> 6) & 0x3F));
        r += char(0x80 | (c & 0x3F));
    }
    return r;
}

std::string FromChars(std::u32string_view c) {
    std::string r;
    for (char32_t x : c) r += CharToUtf8(x);
    return r;
}

// ---- Windows-1252 -----------------------------------------------------------------

namespace {
// Code points of the bytes 0x80..0x9F; the five unassigned bytes map to
// themselves so that they survive a round trip.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

char32_t AnsiToUnicode(unsigned char b) {
    // Outside 0x80..0x9F the code page agrees with the first 256 code points, so the byte is its
    // own code.
    if (b >= 0x80 && b <= 0x9F) return kCp1252High[b - 0x80];
    return b;
}

bool UnicodeToAnsi(char32_t c, unsigned char& b) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        b = static_cast<unsigned char>(c);
        return true;
    }
    // Code points U+0080 to U+009F also reach this search, and only those the table maps to
    // themselves are found: U+0081 gives 0x81, while U+0080 is refused. On failure b is left
    // unset.
    for (int k = 0; k < 32; ++k) {
        if (kCp1252High[k] == c) {
            b = static_cast<unsigned char>(0x80 + k);
            return true;
        }
    }
    return false;
}

std::string AnsiBytesToStr(const unsigned char* bytes, size_t n) {
    std::string r;
    // A lower bound only, since bytes from 0x80 up take two or three bytes in UTF-8.
    r.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        unsigned char b = bytes[i];
        if (b < 0x80) r += char(b);
        else r += CharToUtf8(AnsiToUnicode(b));
    }
    return r;
}

std::string AnsiBytesToStr(const TBytes& bytes) { return AnsiBytesToStr(bytes.data(), bytes.size()); }

std::string BytesStrPad(std::string_view s, int64_t maxLen, int64_t minLen, char padChar) {
    std::string r(s);
    // Padding comes before the cut, so maxLen wins when it is the smaller: "ab" with minLen 6 and
    // maxLen 4 ends up four characters long. A limit of 0 or less switches its step off.
    if (minLen > 0) {
        int64_t len = StrLen(r);
        if (len < minLen) r.append(size_t(minLen - len), padChar);
    }
    if (maxLen > 0 && StrLen(r) > maxLen) r = StrLeft(r, maxLen);
    return r;
}

namespace {
TBytes EncodeAnsi(std::string_view s) {
    TBytes out;
    // Enough for any input, as each character or invalid byte yields exactly one output byte.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t cp;
        size_t n = SeqLen(s, i, &cp);
        unsigned char b;
        if (n == 0) {
            out.push_back('?');  // not valid text
            ++i;
            // The step at the end of the loop would add n = 0 here and never advance.
            continue;
        }
        out.push_back(UnicodeToAnsi(cp, b) ? b : static_cast<unsigned char>('?'));
        i += n;
    }
    return out;
}
}  // namespace

TBytes StrToAnsiBytes(std::string_view s, int64_t maxLen, int64_t minLen, char padChar) {
    // Padding and cutting are done on characters before encoding, so the limits also hold for the
    // count of output bytes.
    return EncodeAnsi(BytesStrPad(s, maxLen, minLen, padChar));
}

// Byte 0x80 gives U+0080 here, whereas AnsiToUnicode gives U+20AC.
std::string AnsiCharToChar(unsigned char b) { return CharToUtf8(char32_t(b)); }

unsigned char CharToAnsiChar(char32_t c, unsigned char replacement) {
    return c < 256 ? static_cast<unsigned char>(c) : replacement;
}

void EmbStrToAnsiStr(std::string_view s, unsigned char* target, int64_t capacity, unsigned char fill) {
    if (capacity <= 0 || target == nullptr) return;
    if (s.empty()) {
        std::memset(target, fill, size_t(capacity));
        return;
    }
    std::u32string c = ToChars(s);
    int64_t n = std::min<int64_t>(int64_t(c.size()), capacity);
    for (int64_t i = 0; i < n; ++i) target[i] = CharToAnsiChar(c[size_t(i)], fill);
    // The zero byte is written only when there is room; text that fills the buffer has no
    // terminator, and bytes after the terminator keep their old content. EmbAnsiStrToStr therefore
    // also stops at capacity.
    if (n < capacity) target[n] = 0;
}

std::string EmbAnsiStrToStr(const unsigned char* bytes, size_t capacity) {
    if (bytes == nullptr) return "";
    size_t n = 0;
    while (n < capacity && bytes[n] != 0) ++n;
    return AnsiBytesToStr(bytes, n);
}

// Unlike StrToAnsiBytes, this never shortens: text longer than minLen is encoded whole.
TBytes StrToAnsiStr(std::string_view s, int64_t minLen, char padChar, bool padLeft) {
    std::string r(s);
    int64_t len = StrLen(r);
    if (len < minLen) {
        std::string pad(size_t(minLen - len), padChar);
        r = padLeft ? pad + r : r + pad;
    }
    return EncodeAnsi(r);
}

int64_t RawByteStrLen(const char* p) { return p ? int64_t(std::strlen(p)) : 0; }

// ---- case and comparison -------------------------------------------------------------

char UpCase(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
static char LoCase(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

// The unnamed flag has no effect. Bytes from 0x80 up pass through UpCase unchanged, so multi-byte
// sequences stay intact.
std::string StrUpper(std::string_view s, bool) {
    std::string r(s);
    for (char& c : r) c = UpCase(c);
    return r;
}

std::string StrLower(std::string_view s, bool) {
    std::string r(s);
    for (char& c : r) c = LoCase(c);
    return r;
}

bool StrSame(std::string_view a, std::string_view b) { return a == b; }

bool TextSame(std::string_view a, std::string_view b) {
    // Case mapping never changes the byte count, so different sizes already mean different texts.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpCase(a[i]) != UpCase(b[i])) return false;
    return true;
}

int CompareText(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // The unsigned comparison puts non-ASCII bytes after ASCII ones. Because letters are
        // upper-cased, '_' (95) sorts after 'B' (66) and also after 'b'.
        unsigned char x = static_cast<unsigned char>(UpCase(a[i]));
        unsigned char y = static_cast<unsigned char>(UpCase(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // With the common part equal, the shorter text sorts first.
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

int64_t StrPos(std::string_view sub, std::string_view s, int64_t offset) { return FastPosR(sub, s, offset); }

int IndexInArray(char c, std::string_view chars, bool caseSensitive, int64_t start) {
    // Checked before narrowing, since a start of 2^40 would otherwise typically turn into 0. The
    // cast to int also selects the other overload; passing start unchanged would call this
    // function again without end.
    if (start > INT_MAX || start < INT_MIN) throw ERangeError("Range check error");
    return IndexInArray(c, chars, caseSensitive, int(start));
}

// ---- quoting, padding -----------------------------------------------------------------

std::string QuotedString(std::string_view s, char quote) {
    std::string r(1, quote);
    for (char c : s) {
        r += c;
        // A quote inside the text is doubled, so it's in single quotes becomes 'it''s'.
        if (c == quote) r += quote;
    }
    r += quote;
    return r;
}

std::string XMLEncode(std::string_view s) {
    std::string r;
    r.reserve(s.size());
    for (char c : s) {
        switch (c) {
        // XML has no way to represent a zero character, so it becomes a blank. Apostrophes take
        // the default branch unchanged.
        case '\0': r += ' '; break;
        case '"': r += "&quot;"; break;
        case '&': r += "&amp;"; break;
        case '<': r += "&lt;"; break;
        case '>': r += "&gt;"; break;
        default: r += c;
        }
    }
    return r;
}

std::string TruncateStr(std::string_view s, int64_t len, int kind) {
    // A negative length counts as 0, so kinds 1 and 2 then return an empty string.
    if (len < 0) len = 0;
    if (StrLen(s) > len) {
        if (kind == 2) return StrLeft(s, len);
        if (kind == 1) return StrRight(s, len);
    }
    return std::string(s);
}

std::string PADR(std::string_view s, int64_t len, char c, int kind) {
    int64_t n = StrLen(s);
    if (n < len) return std::string(s) + std::string(size_t(len - n), c);
    // Text that is too long is cut only for kinds 1 and 2; with the default kind the result may
    // exceed len.
    return TruncateStr(s, len, kind);
}

std::string PADL(std::string_view s, int64_t len, char c, int kind) {
    int64_t n = StrLen(s);
    if (n < len) return std::string(size_t(len - n), c) + std::string(s);
    return TruncateStr(s, len, kind);
}

// ---- splitting and removal --------------------------------------------------------------

namespace {
// Strips control characters as well as blanks. The unsigned casts matter: as signed values, UTF-8
// bytes would be negative and be trimmed too.
std::string TrimBlanks(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
    return std::string(s.substr(b, e - b));
}
}  // namespace

TNameVal SplitParam(std::string_view s, std::string_view separator, std::string_view leadChars, bool trimName,
                    bool trimValue) {
    TNameVal r;
    // Searching for an empty separator would match at position 0, so that case is treated as not
    // found. Only the first match splits: "k= v =w" leaves " v =w" as the value.
    size_t p = separator.empty() ? std::string_view::npos : s.find(separator);
    if (p != std::string_view::npos) {
        r.Name = std::string(s.substr(0, p));
        r.Value = std::string(s.substr(p + separator.size()));
    } else {
        r.Name = std::string(s);
    }
    if (trimName) r.Name = TrimBlanks(r.Name);
    if (trimValue) r.Value = TrimBlanks(r.Value);
    // This follows the trim so that a lead character after blanks is still seen. Just one is
    // removed, so "--name" with lead "-" gives "-name".
    if (!leadChars.empty() && !r.Name.empty() && leadChars.find(r.Name[0]) != std::string_view::npos) {
        r.Name.erase(0, 1);
        // Blanks that stood behind the lead character are now at the front, as in "- name".
        if (trimName) r.Name = TrimBlanks(r.Name);
    }
    return r;
}

namespace {
// Scan helper remembering the last character tested and its verdict.
struct MatchMemo {
    std::string_view chars;
    bool have = false;
    char last = 0;
    bool verdict = false;
    bool Matches(char c) {
        // A run of equal characters searches the set once. The have flag keeps a first character
        // of 0 from matching the initial value of last.
        if (have && c == last) return verdict;
        char u = UpCase(c);
        verdict = false;
        for (char x : chars) {
            if (UpCase(x) == u) {
                verdict = true;
                break;
            }
        }
        have = true;
        last = c;
        return verdict;
    }
};
}  // namespace

std::string RemoveChars(std::string_view s, std::string_view chars, int64_t start) {
    if (start < 1) start = 1;
    if (s.empty() || start > int64_t(s.size())) return std::string(s);
    // Everything before start is copied untested: "aXbxc" from position 3 keeps "aX" and loses
    // only the later x.
    std::string r(s.substr(0, size_t(start - 1)));
    MatchMemo m{chars};
    for (size_t i = size_t(start - 1); i < s.size(); ++i)
        if (!m.Matches(s[i])) r += s[i];
    return r;
}

std::vector<char> ReplaceChars(const std::vector<char>& arr, std::string_view chars, char replacement,
                               int64_t start) {
    std::vector<char> r = arr;
    if (start < 0) start = 0;
    MatchMemo m{chars};
    // A start at or past the end skips the loop and returns the copy unchanged.
    for (size_t i = size_t(start); i < r.size(); ++i)
        if (m.Matches(r[i])) r[i] = replacement;
    return r;
}

}  // namespace vx
