// Text encodings, detection of a stream's encoding, and the text loaders.
#include "encodings.h"

#include <chrono>
#include <thread>

#include "stringlists.h"
#include "winhelpers.h"

namespace vx {

TBytes Preamble(TEncoding e) {
    switch (e) {
    case TEncoding::UTF8ANSI:
    case TEncoding::UTF8: return {0xEF, 0xBB, 0xBF};
    case TEncoding::Unicode: return {0xFF, 0xFE};
    case TEncoding::BigEndianUnicode: return {0xFE, 0xFF};
    default: return {};
    }
}

bool IsValidUtf8(const unsigned char* b, size_t n) {
    size_t i = 0;
    while (i < n) {
        unsigned char c = b[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        char32_t v;
        if (c >= 0xC2 && c <= 0xDF) { len = 2; v = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { len = 3; v = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { len = 4; v = c & 0x07; }
        else return false;
        if (i + len > n) return false;
        for (size_t k = 1; k < len; ++k) {
            if ((b[i + k] & 0xC0) != 0x80) return false;
            v = (v << 6) | (b[i + k] & 0x3F);
        }
        if ((len == 3 && (v < 0x800 || (v >= 0xD800 && v <= 0xDFFF))) || (len == 4 && (v < 0x10000 || v > 0x10FFFF)))
            return false;
        i += len;
    }
    return true;
}

namespace {

std::string DecodeUtf16(const unsigned char* b, size_t n, bool bigEndian) {
    std::string r;
    auto unit = [&](size_t i) -> char16_t {
        return bigEndian ? char16_t((b[i] << 8) | b[i + 1]) : char16_t(b[i] | (b[i + 1] << 8));
    };
    for (size_t i = 0; i + 1 < n; i += 2) {
        char16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < n) {
            char16_t w = unit(i + 2);
            if (w >= 0xDC00 && w <= 0xDFFF) {
                r += CharToUtf8(0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(w) - 0xDC00));
                i += 2;
                continue;
            }
        }
        if (u >= 0xD800 && u <= 0xDFFF) r += CharToUtf8(0xFFFD);
        else r += CharToUtf8(u);
    }
    return r;
}

TBytes EncodeUtf16(std::string_view s, bool bigEndian) {
    TBytes out;
    auto put = [&](char16_t u) {
        if (bigEndian) {
            out.push_back(static_cast<unsigned char>(u >> 8));
            out.push_back(static_cast<unsigned char>(u & 0xFF));
        } else {
            out.push_back(static_cast<unsigned char>(u & 0xFF));
            out.push_back(static_cast<unsigned char>(u >> 8));
        }
    };
    for (char32_t c : ToChars(s)) {
        if (c >= 0x10000) {
            c -= 0x10000;
            put(char16_t(0xD800 + (c >> 10)));
            put(char16_t(0xDC00 + (c & 0x3FF)));
        } else {
            put(char16_t(c));
        }
    }
    return out;
}

}  // namespace

std::string DecodeBytes(TEncoding e, const unsigned char* bytes, size_t n) {
    switch (e) {
    case TEncoding::UTF8:
        if (!IsValidUtf8(bytes, n)) throw EEncodingError("No mapping for the Unicode character exists in the target multi-byte code page");
        return std::string(reinterpret_cast<const char*>(bytes), n);
    case TEncoding::Unicode: return DecodeUtf16(bytes, n, false);
    case TEncoding::BigEndianUnicode: return DecodeUtf16(bytes, n, true);
    case TEncoding::ANSI: return AnsiBytesToStr(bytes, n);
    case TEncoding::UTF8ANSI:
    case TEncoding::None:
    default:
        if (IsValidUtf8(bytes, n)) return std::string(reinterpret_cast<const char*>(bytes), n);
        return AnsiBytesToStr(bytes, n);
    }
}

TBytes EncodeString(TEncoding e, std::string_view s) {
    switch (e) {
    case TEncoding::Unicode: return EncodeUtf16(s, false);
    case TEncoding::BigEndianUnicode: return EncodeUtf16(s, true);
    case TEncoding::ANSI: return StrToAnsiBytes(s, -1, -1, ' ');
    default: return TBytes(s.begin(), s.end());
    }
}

int CheckStreamPreamble(TStream& stream, const TBytes& preamble) {
    stream.SetPosition(0);
    int result = 0;
    if (!preamble.empty() && stream.Size() >= int64_t(preamble.size())) {
        TBytes head(preamble.size());
        int64_t got = stream.Read(head.data(), int64_t(head.size()));
        if (got == int64_t(head.size()) && head == preamble) result = int(preamble.size());
    }
    stream.SetPosition(0);
    return result;
}

namespace {

struct ByteCounts {
    int64_t nul = 0, low = 0, high = 0;
};

// Reads the first min(size, 65536) bytes; the size must fit 32 bits.
TBytes Window(TStream& s, int64_t& size) {
    size = s.Size();
    if (size > INT32_MAX) throw ERangeError("Range check error");
    int64_t n = std::min<int64_t>(size, 65536);
    TBytes w(static_cast<size_t>(n));
    s.SetPosition(0);
    int64_t got = s.Read(w.data(), n);
    w.resize(size_t(got));
    return w;
}

bool Utf16Test(const TBytes& w, int64_t size, bool bigEndian) {
    if (w.empty()) return false;
    ByteCounts c;
    for (size_t i = 0; i < w.size(); ++i) {
        int64_t pos = int64_t(i) + 1;
        unsigned char b = w[i];
        if (b == 0) {
            bool odd = pos % 2 == 1;
            if ((bigEndian ? !odd : odd) && pos < size - 1) return false;
            ++c.nul;
        } else if (b < 128) {
            ++c.low;
        } else {
            ++c.high;
        }
    }
    return c.low + c.high > 0 && c.nul > 0 && c.low + c.high >= c.nul;
}

bool Utf8Test(const TBytes& w) {
    if (w.empty()) return false;
    ByteCounts c;
    int pending = 0;
    for (unsigned char b : w) {
        if (b == 0) ++c.nul;
        else if (b < 128) ++c.low;
        else ++c.high;
        if (pending > 0) {
            if (b < 0x80 || b > 0xBF) return false;
            --pending;
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF) pending = 1;
        else if (b >= 0xE0 && b <= 0xEF) pending = 2;
        else if (b >= 0xF0 && b <= 0xF7) pending = 3;
        else if (b >= 0x80) return false;
    }
    return c.low > c.nul || c.high > c.nul;
}

bool AnsiTest(const TBytes& w) {
    if (w.empty()) return false;
    ByteCounts c;
    for (unsigned char b : w) {
        if (b == 0) ++c.nul;
        else if (b < 128) ++c.low;
        else ++c.high;
    }
    return c.low >= c.nul;
}

}  // namespace

int GetStreamEncoding(TStream* stream, TEncoding& encoding, TEncoding defaultEncoding) {
    if (!stream) {
        encoding = defaultEncoding;
        return 0;
    }
    int result = 0;
    if (encoding != TEncoding::None) {
        result = CheckStreamPreamble(*stream, Preamble(encoding));
    } else {
        for (TEncoding e : {TEncoding::UTF8ANSI, TEncoding::Unicode, TEncoding::BigEndianUnicode}) {
            int n = CheckStreamPreamble(*stream, Preamble(e));
            if (n > 0) {
                encoding = e;
                result = n;
                break;
            }
        }
        if (encoding == TEncoding::None) {
            int64_t size = 0;
            TBytes w = Window(*stream, size);
            if (Utf16Test(w, size, false)) encoding = TEncoding::Unicode;
            else if (Utf16Test(w, size, true)) encoding = TEncoding::BigEndianUnicode;
            else if (Utf8Test(w)) encoding = TEncoding::UTF8ANSI;
            else if (AnsiTest(w)) encoding = TEncoding::ANSI;
            else encoding = defaultEncoding;
        }
    }
    stream->SetPosition(0);
    return result;
}

// ---- loaders ----------------------------------------------------------------------

namespace {

TResult LoadOnce(TResult& R, TStream* stream, TEncoding encoding, int64_t startPos, int64_t charLimit) {
    stream->SetPosition(startPos);
    IStreamReader reader = GetNewStreamReader(stream, encoding, false);
    int64_t remaining = stream->Size() - startPos;
    if (remaining < 0) remaining = 0;
    int64_t limit = std::min(charLimit, remaining);
    std::string text = reader->Read(limit);
    for (char& c : text)
        if (c == '\0') c = ' ';
    R.Msg = text;
    R.Data = text;
    R.OK = true;
    return R;
}

}  // namespace

TResult LoadStringFromStream(TResult& R, TStream* stream, TEncoding encoding, int64_t startPos, int64_t charLimit) {
    R.Clear(false, 0);
    if (!stream) return R.SetResult(false, 1, "Empty stream");
    const bool given = encoding != TEncoding::None;
    try {
        if (!given) GetStreamEncoding(stream, encoding, TEncoding::UTF8ANSI);
        try {
            return LoadOnce(R, stream, encoding, startPos, charLimit);
        } catch (const EEncodingError&) {
            if (given || encoding == TEncoding::ANSI) throw;
            R.Clear(false, 0);
            return LoadOnce(R, stream, TEncoding::ANSI, startPos, charLimit);
        }
    } catch (const std::exception& e) {
        return R.SetResult(false, 1, e.what());
    }
}

namespace {

std::string TrimName(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
    return s.substr(b, e - b);
}

// Opens with up to six attempts while the file exists.
IBufFileStream OpenForLoad(TResult& R, const std::string& name) {
    std::string lastErr;
    for (int attempt = 1; attempt <= 6; ++attempt) {
        if (attempt > 1) {
            if (!FileExists(name, true)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(200 * (attempt - 1)));
        }
        try {
            return GetNewBufFileStream(name, fmOpenRead | fmShareDenyWrite, 0, 32768);
        } catch (const std::exception& e) {
            lastErr = e.what();
        }
    }
    R.SetResult(false, 1, lastErr.empty() ? "Cannot open file \"" + name + "\"" : lastErr);
    return nullptr;
}

}  // namespace

TResult LoadStringFromFile(TResult& R, const std::string& fileName, TEncoding encoding, int64_t startPos,
                           int64_t charLimit) {
    R.Clear(false, 0);
    std::string name = TrimName(fileName);
    if (name.empty()) return R.SetResult(false, 1, "Empty file name");
    if (!FileExists(name, true)) return R.SetResult(false, 2, "File not found");
    try {
        IBufFileStream s = OpenForLoad(R, name);
        if (!s) return R;
        return LoadStringFromStream(R, s.get(), encoding, startPos, charLimit);
    } catch (const std::exception& e) {
        return R.SetResult(false, 1, e.what());
    }
}

TResult LoadStringsFromStream(TResult& R, TStringListEx* list, TStream* stream, TEncoding encoding,
                              int64_t startPos, int64_t charLimit) {
    R.Clear(false, 0);
    if (!stream) return R.SetResult(false, 1, "Stream not specified");
    if (!list) return R.SetResult(false, 2, "Strings not specified");
    LoadStringFromStream(R, stream, encoding, startPos, charLimit);
    if (R.OK) {
        try {
            list->SetTextStr(R.Data.ToString());
        } catch (const std::exception& e) {
            return R.SetResult(false, 1, e.what());
        }
    }
    return R;
}

TResult LoadStringsFromFile(TResult& R, TStringListEx* list, const std::string& fileName, TEncoding encoding,
                            int64_t startPos, int64_t charLimit) {
    R.Clear(false, 0);
    if (!list) return R.SetResult(false, 1, "Strings not specified");
    LoadStringFromFile(R, fileName, encoding, startPos, charLimit);
    if (R.OK) {
        try {
            list->SetTextStr(R.Data.ToString());
        } catch (const std::exception& e) {
            return R.SetResult(false, 1, e.what());
        }
    }
    return R;
}

}  // namespace vx
