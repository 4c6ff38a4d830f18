// Reading Header Array files as a whole or in part, header-name rules, and
// the accessors that read values out of headers already in memory.
#include "harread.h"

#include <iostream>
#include <utility>

#include "allocators.h"
#include "checkedmem.h"
#include "consolecb.h"
#include "memstat.h"
#include "recordio.h"

namespace vx {

namespace {

const std::string kFourBlanks = "    ";

std::string TrimAll(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
    return s.substr(a, b - a);
}

// A string less its trailing characters up to and including the blank.
std::string NoTrailCtl(const std::string& s) {
    size_t n = s.size();
    while (n > 0 && static_cast<unsigned char>(s[n - 1]) <= ' ') --n;
    return s.substr(0, n);
}

std::string TrimTrailingBlanks(const std::string& s) {
    size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return s.substr(0, n);
}

// Puts a header read from the file where it belongs: the five reserved
// headers that describe the file into their fields, the rest into the list.
void StoreHeader(THarData& HD, PHVHeader& h) {
    const std::string& n = h->Header;
    if (n == "XXCD")
        HD.CreationDateHeader = std::move(h);
    else if (n == "XXCR")
        HD.CreatingProgHeader = std::move(h);
    else if (n == "XXHS")
        HD.HistoryHeader = std::move(h);
    else if (n == "XXCP")
        HD.CreatingProgCompilerHeader = std::move(h);
    else if (n == "XXFF")
        HD.EncryptHeader = std::move(h);
    else
        HD.AddItem(h);
}

}  // namespace

// ---- names ------------------------------------------------------------------------

std::string NormalizeHead(const std::string& text) {
    std::string r;
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 33 || c > 126) continue;
        if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
        r.push_back(char(c));
        if (r.size() == 4) break;
    }
    r.resize(4, ' ');
    return r;
}

bool LegalHeader(std::string& name, std::string& Emes) {
    Emes.clear();
    NoBlanks(name);
    if (name.empty()) {
        Emes = "Header must not be blank or all spaces";
        return false;
    }
    name = NormalizeHead(name);
    for (char c : name) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_' || c == '@' || c == ' ';
        if (!ok) {
            Emes = "Header must only contain letters A-Z or digits 0-9";
            return false;
        }
    }
    if (name.compare(0, 2, "XX") == 0) {
        Emes = "Header names beginning with \"XX\" are reserved for HOLVARD internal use";
        return false;
    }
    return true;
}

bool OpenHarFile(TFileStreamPtr& F, const std::string& fileName, bool& Fuji, std::string& Emes) {
    return OpenLaheyFile(F, fileName, Fuji, Emes);
}

// ---- whole files --------------------------------------------------------------------

bool ReadMoreIntoHarFile(const std::string& fileName, THarData& HD, bool SortHeads, bool IgnoreBadHeaders,
                         bool& BadHeadFound, std::string& Emes) {
    Emes.clear();
    BadHeadFound = false;
    const std::string tag = " [ReadMoreIntoHarFile]";
    int32_t sizeKB = GetFileSizeKB(fileName);
    if (sizeKB < 0) {
        Emes = "File " + fileName + " does not exist. " + tag;
        return false;
    }
    uint64_t freeMb = MemFreeMb();
    if (freeMb < uint64_t(sizeKB / 1024)) {
        Emes = "Insufficient Memory to read HAR file " + fileName + "\r\n" + "  required:" +
               std::to_string(sizeKB / 1024) + "MB  available:" + std::to_string(freeMb) + "MB" + tag;
        return false;
    }
    TFileStreamPtr F;
    bool Fuji = true;
    if (!OpenHarFile(F, fileName, Fuji, Emes)) {
        Emes += tag;
        return false;
    }
    HD.OldLahey = !Fuji;
    std::vector<std::string> skipped;
    int64_t nonFinite = 0;
    for (;;) {
        PHVHeader h = std::make_unique<THVHeader>();
        bool good = false, bad = false;
        if (!h->GetHeaderRecord(*F, good, bad, Fuji, IgnoreBadHeaders, Emes, &skipped)) {
            CloseFile(F);
            Emes += tag;
            return false;
        }
        if (bad) BadHeadFound = true;
        if (!good) break;
        if (h->HeadType() == "RE") {
            std::string memText;
            if (!EnoughMemReal(h->OrigDims, memText)) {
                std::cout << "Warning: " << "At header " << h->Header << "   " << h->Name << "\r\n"
                          << "of file " << fileName << "\r\n"
                          << memText << "\r\n"
                          << "This header will be ignored. " << "\r\n"
                          << "Running exe is 64-bit." << "\n";
                std::cout.flush();
                continue;
            }
        }
        if (!h->ReadHeaderData(*F, Fuji, Emes)) {
            CloseFile(F);
            Emes += tag;
            return false;
        }
        nonFinite += h->RealMat.NaNCount;
        StoreHeader(HD, h);
    }
    CloseFile(F);
    if (!HD.CompleteHarFile(SortHeads, Emes)) {
        Emes += tag;
        return false;
    }
    // Values and headers that were not taken as they stand are reported.
    if (nonFinite > 0)
        std::cout << "Warning: " << nonFinite << " values of " << fileName
                  << " were not finite and were replaced by 424242\n";
    if (!skipped.empty()) {
        std::string names;
        for (const std::string& s : skipped) names += (names.empty() ? "" : ", ") + TrimTrailingBlanks(s);
        std::cout << "Warning: " << skipped.size() << " headers of " << fileName << " were skipped: " << names << "\n";
    }
    std::cout.flush();
    return true;
}

bool ReadHarFile(const std::string& fileName, PHarData& HD, bool SortHeads, bool IgnoreBadHeaders,
                 bool& BadHeadFound, std::string& Emes) {
    Emes.clear();
    HD = std::make_unique<THarData>();
    if (!ReadMoreIntoHarFile(fileName, *HD, SortHeads, IgnoreBadHeaders, BadHeadFound, Emes)) {
        Emes = "Error reading file: " + fileName + "\r\n" + Emes + " [ReadHarFile]";
        std::string e;
        FreeHarData(HD, e);
        return false;
    }
    HD->MoveXXHeadersFirst();
    HD->MarkSolViewChangeTypes();
    return true;
}

namespace {

// The argument checks the list readers share: a file object to add to, a
// list of names (empty only when allowed), not too many; the names in their
// canonical form.
bool CheckNameList(const THarData* HD, const std::vector<std::string>& names, bool emptyAllowed,
                   const std::string& tag, std::vector<std::string>& table, std::string& Emes) {
    if (!HD) {
        Emes = "Unexpected Nil Pointer" + tag;
        return false;
    }
    if (names.empty() && !emptyAllowed) {
        Emes = "No headers to find" + tag;
        return false;
    }
    if (names.size() > size_t(MaxHeadsToFind)) {
        Emes = "Too many headers to find" + tag;
        return false;
    }
    table.clear();
    for (const std::string& n : names) table.push_back(NormalizeHead(n));
    return true;
}

// The names of the table not found (not yet blanked), each followed by "*".
std::string NamesNotFound(const std::vector<std::string>& table) {
    std::string left;
    for (const std::string& entry : table)
        if (entry != kFourBlanks) left += entry + "*";
    return left;
}

// One file opened by a reader of chosen headers: opening, walking from
// header name to header name, and failing with the reader's tag; the file
// is closed on every way out.
struct THeaderWalk {
    std::string& Emes;
    const std::string tag;
    TFileStreamPtr F;
    bool Fuji = true;

    THeaderWalk(std::string& emes, std::string readerTag) : Emes(emes), tag(std::move(readerTag)) {}
    ~THeaderWalk() { CloseFile(F); }
    THeaderWalk(const THeaderWalk&) = delete;
    THeaderWalk& operator=(const THeaderWalk&) = delete;

    bool Open(const std::string& fileName) {
        if (OpenHarFile(F, fileName, Fuji, Emes)) return true;
        Emes += tag;
        return false;
    }
    bool Fail(const std::string& text) {
        Emes = text + tag;
        return false;
    }
    // The next header name; found false at the end of the file.
    bool Next(std::string& name, bool& found) { return GetHead(*F, name, found, Fuji, Emes); }
};

}  // namespace

bool ReadHeaderFromHarFile(const std::string& fileName, const std::string& headName, bool skipBad, PHVHeader& H,
                           std::string& Emes) {
    Emes.clear();
    THeaderWalk w(Emes, " [ReadHeaderFromHarFile:" + headName + "]");
    if (!w.Open(fileName)) return false;
    if (H) return w.Fail("Expected Nil Pointer");
    const std::string wanted = NormalizeHead(headName);
    for (;;) {
        std::string name;
        bool found = false;
        if (!w.Next(name, found)) return w.Fail(Emes);
        if (!found) return true;
        if (NormalizeHead(name) != wanted) continue;
        H = std::make_unique<THVHeader>();
        bool good = false;
        if (!H->GetHeaderDetails(*w.F, name, w.Fuji, good, Emes)) return w.Fail(Emes);
        if (good) {
            if (!H->ReadHeaderData(*w.F, w.Fuji, Emes)) return w.Fail(Emes);
            return true;
        }
        if (!skipBad) return w.Fail(Emes);
        H.reset();
    }
}

bool ReadListofHeadersFromHarFile(const std::string& fileName, const std::vector<std::string>& names, bool skipBad,
                                  int32_t& numFound, bool& allFound, THarData* HD, std::string& Emes) {
    Emes.clear();
    numFound = 0;
    allFound = false;
    const std::string tag = " [ReadListofHeadersFromHarFile]";
    std::vector<std::string> table;
    if (!CheckNameList(HD, names, false, tag, table, Emes)) return false;
    THeaderWalk w(Emes, tag);
    if (!w.Open(fileName)) return false;
    PHVHeader h;
    for (;;) {
        std::string name;
        bool found = false;
        if (!w.Next(name, found)) return w.Fail(Emes);
        if (!found) break;
        const std::string nm = NormalizeHead(name);
        for (std::string& entry : table) {
            if (entry == kFourBlanks || entry != nm) continue;
            entry = kFourBlanks;
            h = std::make_unique<THVHeader>();
            bool good = false;
            if (!h->GetHeaderDetails(*w.F, name, w.Fuji, good, Emes)) return w.Fail(Emes);
            if (good) {
                if (!h->ReadHeaderData(*w.F, w.Fuji, Emes)) return w.Fail(Emes);
                ++numFound;
                HD->AddItem(h);
                break;
            }
            if (!skipBad) return w.Fail(Emes);
        }
    }
    allFound = numFound == int32_t(names.size());
    Emes.clear();
    if (!allFound) {
        Emes = NamesNotFound(table);
        if (!Emes.empty()) Emes.pop_back();
    }
    return true;
}

bool ReadHarFileOnlySomeRealHeaders(const std::string& fileName, const std::vector<std::string>& names,
                                    bool IgnoreBadHeaders, int32_t& numFound, int32_t& numRead, bool& allFound,
                                    THarData* HD, std::string& Emes) {
    Emes.clear();
    numFound = 0;
    numRead = 0;
    allFound = false;
    const std::string tag = " [ReadHarFileOnlySomeRealHeaders]";
    std::vector<std::string> table;
    if (!CheckNameList(HD, names, true, tag, table, Emes)) return false;
    THeaderWalk w(Emes, tag);
    if (!w.Open(fileName)) return false;
    for (;;) {
        std::string name;
        bool found = false;
        if (!w.Next(name, found)) return w.Fail(Emes);
        if (!found) break;
        PHVHeader h = std::make_unique<THVHeader>();
        bool good = false;
        if (!h->GetHeaderDetails(*w.F, name, w.Fuji, good, Emes)) return w.Fail(Emes);
        if (!good) {
            if (!IgnoreBadHeaders) return w.Fail(Emes);
            continue;
        }
        bool read = h->HeadType() == "1C" || h->HeadType() == "2I";
        if (!read) {
            const std::string nm = NormalizeHead(h->Header);
            for (std::string& entry : table) {
                if (entry == nm) {
                    entry = kFourBlanks;
                    ++numFound;
                    read = true;
                    break;
                }
            }
        }
        if (!read) continue;
        if (!h->ReadHeaderData(*w.F, w.Fuji, Emes)) return w.Fail(Emes);
        ++numRead;
        if (!HD->AddHeaderNil(h, Emes)) return w.Fail(Emes);
    }
    allFound = numFound == int32_t(names.size());
    Emes.clear();
    if (!allFound) Emes = NamesNotFound(table);
    return true;
}

// ---- values of headers in memory ---------------------------------------------------

bool THVHeader::GetStringFromHeader(std::string& FoundString, std::string& Emes) const {
    Emes.clear();
    const std::string tag = " [GetStringFromHeader]";
    if (FHeadTypeCode != "1C") {
        Emes = "Expected String type, found " + FHeadTypeCode + tag;
        return false;
    }
    if (StringRec.size() < 2) {
        Emes = "Rec=nil" + tag;
        return false;
    }
    if (StringRec[1].empty()) {
        Emes = "Rec1=nil" + tag;
        return false;
    }
    FoundString = NoTrailCtl(StringRec[1]);
    return true;
}

bool THVHeader::GetStringsFromHeader(std::string& FoundString, std::string& Desc, const std::string& delim,
                                     std::string& Emes) const {
    Emes.clear();
    const std::string tag = " [GetStringsFromHeader]";
    if (FHeadTypeCode != "1C") {
        Emes = "Expected String type, found " + FHeadTypeCode + tag;
        return false;
    }
    Desc = TrimAll(Name);
    if (StringRec.empty()) {
        Emes = "Rec=nil" + tag;
        return false;
    }
    FoundString.clear();
    for (int32_t k = 1; k <= NumString; ++k) {
        if (size_t(k) >= StringRec.size()) throw ERangeError("Range check error: string index");
        if (k > 1) FoundString += delim;
        FoundString += NoTrailCtl(StringRec[size_t(k)]);
    }
    return true;
}

bool THarData::GetStringFromHeadName(const std::string& HeadName, std::string& FoundString, std::string& Emes) const {
    THVHeader* H = nullptr;
    if (!SeekTypedHeaderNX(HeadName, "1C", H, Emes) || !H->GetStringFromHeader(FoundString, Emes)) {
        Emes += " [GetStringFromHeadName]";
        return false;
    }
    return true;
}

bool THarData::GetStringsFromHeadName(const std::string& HeadName, std::string& FoundString, std::string& Desc,
                                      const std::string& delim, std::string& Emes) const {
    THVHeader* H = nullptr;
    if (!SeekTypedHeaderNX(HeadName, "1C", H, Emes) || !H->GetStringsFromHeader(FoundString, Desc, delim, Emes)) {
        Emes += " [GetStringsFromHeadName]";
        return false;
    }
    return true;
}

bool THarData::IntFromHeader(const std::string& Head, int32_t& N, int32_t& hedno, std::string& Emes) const {
    THVHeader* H = nullptr;
    if (!SeekTypedHeader(Head, "2I", hedno, H, Emes)) {
        Emes += " [IntFromHeader]";
        return false;
    }
    if (H->IntArr.size() < 2 || H->IntArr[1].size() < 2) {
        Emes = "Header " + Head + " holds no integers [IntFromHeader]";
        return false;
    }
    N = H->IntArr[1][1];
    return true;
}

bool THVHeader::ReDimIntegerHeader(int32_t NewRow, int32_t NewCol, std::string& Emes) {
    if (!ReDimLongIntArr(IntArr, NumRow, NumCol, NewRow, NewCol, Emes)) {
        Emes += " [ReDimIntegerHeader]";
        return false;
    }
    NumRow = NewRow;
    NumCol = NewCol;
    return true;
}

void THarData::GetMemSizesHarData(int64_t LgOneDim, int64_t& TotMemSize, int64_t& TotMemOneDim) const {
    TotMemSize = 0;
    TotMemOneDim = 0;
    for (int32_t k = 1; k <= GetHeadCount(); ++k) {
        const THVHeader* h = GetHeadItem(k);
        if (!h) continue;
        TotMemSize += h->FElemCount;
        int64_t m = 1;
        for (int i = 1; i <= 7; ++i) m = std::max(m, h->OrigDims[i]);
        if (m > LgOneDim) TotMemOneDim += m;
    }
}

}  // namespace vx
