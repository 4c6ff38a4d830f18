// Text encodings: UTF-8 with a fallback to the ANSI code page (TUTF8ANSI),
// UTF-16 in both byte orders, detection of a stream's encoding from its
// preamble or its bytes, and loading whole texts into strings and lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "result.h"
#include "streams.h"
#include "strutil.h"

namespace vx {

class TStringListEx;

enum class TEncoding {
    None,              // not given: detect
    UTF8ANSI,          // UTF-8, falling back to ANSI for invalid blocks
    UTF8,              // strict UTF-8 (invalid bytes raise EEncodingError)
    Unicode,           // UTF-16 little-endian
    BigEndianUnicode,  // UTF-16 big-endian
    ANSI               // Windows-1252
};

// Preamble bytes (empty for ANSI and None).
TBytes Preamble(TEncoding e);
// Decodes bytes into a UTF-8 string. UTF8ANSI: strict UTF-8, else the whole
// block through the ANSI code page. UTF8 raises EEncodingError on invalid
// input; UTF-16 replaces unpaired surrogates by U+FFFD.
std::string DecodeBytes(TEncoding e, const unsigned char* bytes, size_t n);
// Encodes a UTF-8 string (ANSI: '?' for characters the page lacks).
TBytes EncodeString(TEncoding e, std::string_view s);
// Strict UTF-8 check.
bool IsValidUtf8(const unsigned char* bytes, size_t n);

// Length of the preamble when the stream starts with it, else 0; the stream
// is left at position 0.
int CheckStreamPreamble(TStream& stream, const TBytes& preamble);
// Detects (or checks) the encoding; see the loaders. Stream left at 0.
int GetStreamEncoding(TStream* stream, TEncoding& encoding, TEncoding defaultEncoding);

// Loaders: the loaded text becomes Msg and Data of R.
TResult LoadStringFromStream(TResult& R, TStream* stream, TEncoding encoding, int64_t startPos,
                             int64_t charLimit = 2147483647);
TResult LoadStringFromFile(TResult& R, const std::string& fileName, TEncoding encoding, int64_t startPos,
                           int64_t charLimit = 2147483647);
TResult LoadStringsFromStream(TResult& R, TStringListEx* list, TStream* stream, TEncoding encoding,
                              int64_t startPos, int64_t charLimit = 2147483647);
TResult LoadStringsFromFile(TResult& R, TStringListEx* list, const std::string& fileName, TEncoding encoding,
                            int64_t startPos, int64_t charLimit = 2147483647);

}  // namespace vx
