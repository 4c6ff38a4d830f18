// History lines, creation texts, header summaries and suggested header names.
#include "history.h"

#include "hardata.h"
#include "harread.h"
#include "matarith.h"
#include "strutil.h"

namespace vx {

namespace {

bool IsBlankOrControl(char32_t c) { return c <= U' '; }

// Works on whole characters rather than UTF-8 bytes, so SplitHistoryText can measure and cut the
// result without splitting a multi-byte character.
std::u32string TrimChars(const std::u32string& s) {
    size_t a = 0, b = s.size();
    while (a < b && IsBlankOrControl(s[a])) ++a;
    while (b > a && IsBlankOrControl(s[b - 1])) --b;
    return s.substr(a, b - a);
}

std::string TrimText(const std::string& s) {
    // The cast to unsigned char keeps UTF-8 bytes from 0x80 up out of the trim; where char is
    // signed they would compare as negative and count as blanks.
    size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
    return s.substr(a, b - a);
}

// String k (1-based) of a "1C" header, or nothing when it has fewer.
const std::string* StringOf(const SHVHeader& h, int32_t k) {
    // Slot 0 of StringRec is unused, so string k needs at least k + 1 entries. Both the count and
    // the vector size are tested because the two can disagree. The pointer returned is good only
    // until StringRec is next changed.
    if (!h || h->NumString < k || h->StringRec.size() <= size_t(k)) return nullptr;
    return &h->StringRec[size_t(k)];
}

}  // namespace

std::vector<std::string> SplitHistoryText(const std::string& text) {
    std::vector<std::string> lines;
    std::u32string T = TrimChars(ToChars(text));
    const size_t W = HistoryLineLength;
    while (!T.empty()) {
        if (T.size() <= W) {
            lines.push_back(FromChars(T));
            break;
        }
        // p is the number of characters this line keeps, so the break character stays at the end
        // of its line. Zero means no usable break was found.
        size_t p = 0;
        bool seenText = false;
        for (size_t q = 1; q <= W; ++q) {
            const char32_t c = T[q - 1];
            // Breaks count only once text has been seen. Without this a continuation could be cut
            // inside its own three leading blanks, which are then put back, and the loop would not
            // end.
            if (c != U' ') seenText = true;
            if ((c == U' ' || c == U'\\' || c == U',') && seenText) p = q;
        }
        if (p == 0) p = W;
        lines.push_back(FromChars(T.substr(0, p)));
        // A continuation gives up at least four characters and gets three back, so the rest
        // shrinks on each further pass. A trimmed text of 69 characters cut at 60 leaves 9, which
        // become 12 with the blanks and fit the last line.
        T = U"   " + T.substr(p);
    }
    return lines;
}

// ---- THVHeader ------------------------------------------------------------------

bool THVHeader::AddHistLine(const std::string& NewStr, std::string& Emes) {
    Emes.clear();
    // Only a string header holds a string vector.
    if (FHeadTypeCode != "1C") {
        Emes = "StringRec=nil [AddHistLine]";
        return false;
    }
    for (const std::string& piece : SplitHistoryText(NewStr)) {
        if (NumString < 0) NumString = 0;
        // Strings are numbered from 1, so the new one needs NumString + 2 entries: with NumString
        // 0 the size becomes 2 and the text goes into slot 1.
        StringRec.resize(size_t(NumString) + 2);
        StringRec[size_t(NumString) + 1] = piece;
        ++NumString;
    }
    return true;
}

bool THVHeader::HedSum(bool FindMinAbs, std::string& Emes) {
    Emes.clear();
    // The smallest absolute value is looked for only on request and only after the general summary
    // has succeeded. HedSumCalled is set once everything asked for is done.
    if (!GetSummaryRealHVMat(RealMat, Emes) || (FindMinAbs && !GetSummaryMinAbsRealHVMat(RealMat, Emes))) {
        Emes += " [HedSum]";
        return false;
    }
    HedSumCalled = true;
    return true;
}

// ---- THarData ---------------------------------------------------------------------

bool THarData::AddHistoryLine(const std::string& NewStr, std::string& Emes) {
    Emes.clear();
    // The header must exist before it is used; the short circuit keeps HistoryHeader from being
    // touched when its creation fails.
    if (!CreateHistoryHeader(Emes) || !HistoryHeader->AddHistLine(NewStr, Emes)) {
        Emes += " [AddHistoryLine]";
        return false;
    }
    return true;
}

bool THarData::AddHistoryLines(const std::vector<std::string>& Lines, std::string& Emes) {
    Emes.clear();
    if (!CreateHistoryHeader(Emes)) {
        Emes += " [AddHistoryLines]";
        return false;
    }
    for (const std::string& line : Lines) {
        // Lines added before a failure stay in the history.
        if (!HistoryHeader->AddHistLine(line, Emes)) {
            Emes += " [AddHistoryLines]";
            return false;
        }
    }
    return true;
}

bool THarData::GetCreationDate(std::string& S, std::string& Emes) const {
    Emes.clear();
    const std::string* s = StringOf(CreationDateHeader, 1);
    S = s ? TrimText(*s) : std::string();
    return true;
}

bool THarData::GetCreationProg(std::string& S, std::string& Emes) const {
    Emes.clear();
    const std::string* s = StringOf(CreatingProgHeader, 1);
    S = s ? StrLower(TrimText(*s), false) : std::string();
    return true;
}

bool THarData::GetCreationDetails(std::string& S, std::string& Emes) const {
    Emes.clear();
    S.clear();
    // The strings go in untrimmed here, unlike in GetCreationDate and GetCreationProg, and each
    // part present starts with its own line break.
    if (const std::string* d = StringOf(CreationDateHeader, 1)) S = "\r\nCreated " + *d;
    if (const std::string* p = StringOf(CreatingProgHeader, 1)) {
        // A creating-program header of one string names no library.
        const std::string* lib = StringOf(CreatingProgHeader, 2);
        S += "\r\nby program " + *p + "\r\nwith routines from " + (lib ? *lib : std::string());
    }
    return true;
}

std::string THarData::HistoryCaption() const {
    std::string S, e;
    GetCreationDetails(S, e);
    if (const std::string* c = StringOf(CreatingProgCompilerHeader, 1)) S += "\r\ncompiled with " + *c;
    return S;
}

std::string THarData::SuggestNewHeader(const std::string& suggest) {
    std::string name = suggest, e;
    // LegalHeader may rewrite name, so the answer can differ from the suggestion: "ab" comes back
    // as "AB  ". FindHedNo gives 0 for a name not in use.
    if (LegalHeader(name, e) && FindHedNo(name) == 0) return name;
    // Pads to four characters: 7 gives NH07, 42 gives NH42, 123 gives N123 and 1234 stays as it
    // is.
    auto candidate = [](int32_t n) {
        std::string d = std::to_string(n);
        if (n < 10) return "NH0" + d;
        if (n < 100) return "NH" + d;
        if (n < 1000) return "N" + d;
        return d;
    };
    // Numbers from 10000 on make no legal name: the search starts again at 0
    // and ends, with no answer, when every number below 10000 is taken.
    if (NextHedNo < 0 || NextHedNo >= 10000) NextHedNo = 0;
    for (int32_t tried = 0; tried < 10000; ++tried) {
        std::string c = candidate(NextHedNo);
        // NextHedNo stays on the answer, so asking again gives the same name until a header with
        // that name is added.
        if (FindHedNo(c) == 0) return c;
        NextHedNo = NextHedNo + 1 >= 10000 ? 0 : NextHedNo + 1;
    }
    return "";
}

}  // namespace vx
