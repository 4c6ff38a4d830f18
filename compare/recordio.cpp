// Record layer of Header Array files: record forms, record buffer, reading
// and writing records, the byte cursor and the text of record fields.
#include "recordio.h"

#include <bit>
#include <cstring>
#include <limits>

#include "errors.h"
#include "strutil.h"

namespace vx {

unsigned char* RecordLayerState::Buffer() {
    if (!RecordBuffer) RecordBuffer.reset(new unsigned char[size_t(MaxHarBuf) + 1]);
    return RecordBuffer.get();
}

RecordLayerState& RecordLayer() {
    static RecordLayerState state;
    return state;
}

const char* FlavourNames(bool oldLahey) { return oldLahey ? "Old Lahey" : "New Fujitsu"; }

// ---- byte cursor ----------------------------------------------------------

namespace {

unsigned char* Take(TBufPtr& c, int64_t n) {
    if (n < 0 || c.p == nullptr || c.Left() < n) throw ERangeError("Range check error: record cursor beyond its buffer");
    unsigned char* at = c.p;
    c.p += n;
    return at;
}

uint32_t LoadU32(const unsigned char* b) {
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

uint64_t LoadU64(const unsigned char* b) { return uint64_t(LoadU32(b)) | uint64_t(LoadU32(b + 4)) << 32; }

void StoreU32(unsigned char* b, uint32_t v) {
    b[0] = uint8_t(v);
    b[1] = uint8_t(v >> 8);
    b[2] = uint8_t(v >> 16);
    b[3] = uint8_t(v >> 24);
}

}  // namespace

void IncPtr(TBufPtr& cursor, int64_t n) { Take(cursor, n); }

unsigned char* IncPtr2(unsigned char* address, int64_t n) {
    uintptr_t a = reinterpret_cast<uintptr_t>(address);
    uintptr_t r = a + uintptr_t(n);
    if ((n >= 0 && r < a) || (n < 0 && r > a)) throw EIntOverflow("Integer overflow");
    return reinterpret_cast<unsigned char*>(r);
}

int64_t DiffPtr(const unsigned char* a, const unsigned char* b) {
    if (a < b) throw EIntOverflow("Integer overflow");
    return int64_t(a - b);
}

int32_t RdBufInt(TBufPtr& c) { return int32_t(LoadU32(Take(c, 4))); }
int64_t RdBufInt64(TBufPtr& c) { return int64_t(LoadU64(Take(c, 8))); }
bool RdBufBool(TBufPtr& c) { return LoadU32(Take(c, 4)) != 0; }
unsigned char RdBufAnsiChar(TBufPtr& c) { return *Take(c, 1); }
float RdBufSingle(TBufPtr& c) { return std::bit_cast<float>(LoadU32(Take(c, 4))); }
double RdBufDouble(TBufPtr& c) { return std::bit_cast<double>(LoadU64(Take(c, 8))); }
void WrBufInt(TBufPtr& c, int32_t v) { StoreU32(Take(c, 4), uint32_t(v)); }
void WrBufBool(TBufPtr& c, bool v) { StoreU32(Take(c, 4), v ? 0xFFFFFFFFu : 0u); }
void WrBufAnsiChar(TBufPtr& c, unsigned char v) { *Take(c, 1) = v; }

// ---- text of record fields ------------------------------------------------

void MkString(std::string& text, const unsigned char* data, int64_t N) {
    text.clear();
    if (N <= 0 || data == nullptr) return;
    text = AnsiBytesToStr(data, size_t(N));
}

void MkStringX(std::string& text, TBufPtr& cursor, int64_t N) {
    if (N > 0) {
        const unsigned char* at = Take(cursor, N);
        MkString(text, at, N);
    } else {
        text.clear();
    }
    NoTrail7(text);
}

void NoTrail(std::string& text) {
    size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ') --n;
    text.resize(n);
}

void NoTrail7(std::string& text) {
    NoTrail(text);
    std::string r;
    r.reserve(text.size());
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '@')
            r.push_back(ch);
    }
    text.swap(r);
}

// ---- Lahey length codes ---------------------------------------------------

void MkRecLenBytes(int32_t v, std::array<unsigned char, 4>& code, int& n) {
    uint32_t u = uint32_t(v);
    uint32_t hi = u / 64;
    if (hi == 0)
        n = 0;
    else if (u < 16384)
        n = 1;
    else if (u < 4194304)
        n = 2;
    else
        n = 3;
    code = {0, 0, 0, 0};
    code[0] = uint8_t((u % 64) * 4 + uint32_t(n));
    for (int k = 1; k <= n; ++k) code[size_t(k)] = uint8_t(hi >> (8 * (k - 1)));
}

int LengthEndRec(int64_t v) {
    if (v < 64) return 1;
    if (v < 16384) return 2;
    if (v <= 4194303) return 3;
    return 4;
}

// ---- reading records ------------------------------------------------------

bool FileRead(TStream& F, void* buffer, int64_t N, std::string& Emes) {
    Emes.clear();
    RecordLayer().LastReadCount = 0;
    if (N <= 0) return true;
    int64_t done = 0;
    TSysResult r = BlockRead(F, buffer, N, done);
    if (!r.OK) {
        Emes = "Read error (" + r.Msg + ") [FileRead]";
        return false;
    }
    RecordLayer().LastReadCount = done;
    if (done < N) {
        IOResult();  // the short read is reported here, not left pending
        Emes = "Unexpected end-of-file [FileRead]";
        return false;
    }
    return true;
}

bool FileRead2(TStream& F, void* buffer, int64_t N, bool& eof, std::string& Emes) {
    Emes.clear();
    eof = false;
    RecordLayer().LastReadCount = 0;
    if (N <= 0) return true;
    int64_t done = 0;
    TSysResult r = BlockRead(F, buffer, N, done);
    if (!r.OK) {
        Emes = "Read error (" + r.Msg + ") [FileRead]";
        return false;
    }
    RecordLayer().LastReadCount = done;
    if (done < N) IOResult();
    if (done == 0) {
        eof = true;
        return true;
    }
    if (done < N) {
        Emes = "Unexpected end-of-file [FileRead]";
        return false;
    }
    return true;
}

bool GetRecLenA(TStream& F, int32_t& L, int32_t& T, bool& eof, std::string& Emes) {
    L = 0;
    T = 0;
    unsigned char lead = 0;
    if (!FileRead2(F, &lead, 1, eof, Emes)) {
        Emes += " [GetRecLenA]";
        return false;
    }
    if (eof) return true;
    int n = lead % 4;
    unsigned char extra[3] = {0, 0, 0};
    if (n > 0 && !FileRead(F, extra, n, Emes)) {
        Emes += " [GetRecLenA]";
        return false;
    }
    L = int32_t(lead / 4 + uint32_t(extra[0]) * 64 + uint32_t(extra[1]) * 16384 + uint32_t(extra[2]) * 4194304);
    T = L + n + 1;
    return true;
}

bool ChkRecLen(TStream& F, int32_t T, std::string& Emes) {
    int cnt = LengthEndRec(T);
    unsigned char b[4] = {0, 0, 0, 0};
    if (!FileRead(F, b, cnt, Emes)) {
        Emes += " [ChkRecLen]";
        return false;
    }
    unsigned char lead = b[cnt - 1];
    if ((lead & 3) + 1 != cnt) {
        Emes = "Bad NExtraCheck value [ChkRecLen]";
        return false;
    }
    int64_t v = lead / 4;
    int64_t mult = 64;
    for (int k = cnt - 2; k >= 0; --k) {
        v += int64_t(b[k]) * mult;
        mult *= 256;
    }
    if (v != T) {
        Emes = "Bad RecLenCheck value [ChkRecLen]";
        return false;
    }
    return true;
}

bool FujiGetRecLenA(TStream& F, int32_t& L, bool& eof, std::string& Emes) {
    L = 0;
    unsigned char b[4];
    if (!FileRead2(F, b, 4, eof, Emes)) {
        Emes += " [FujiGetRecLen]";
        return false;
    }
    if (eof) return true;
    L = int32_t(LoadU32(b));
    if (L < 0) {
        Emes = "RecLen<0 [FujiGetRecLen]";
        return false;
    }
    return true;
}

bool FujiChkRecLen(TStream& F, int32_t L, std::string& Emes) {
    unsigned char b[4];
    if (!FileRead(F, b, 4, Emes)) {
        Emes += " [FujiChkRecLen]";
        return false;
    }
    if (int32_t(LoadU32(b)) != L) {
        Emes = "Bad RecLenCheck value [FujiChkRecLen]";
        return false;
    }
    return true;
}

bool GetLaheyRecA(TStream& F, unsigned char* buffer, int32_t& L, bool Fuji, bool& eof, std::string& Emes) {
    Emes.clear();
    int32_t T = 0;
    bool ok = Fuji ? FujiGetRecLenA(F, L, eof, Emes) : GetRecLenA(F, L, T, eof, Emes);
    if (!ok) {
        Emes += " [GetLaheyRecA]";
        return false;
    }
    if (eof) return true;
    if (L > MaxHarBuf) {
        if (Fuji)
            Emes = "File record too long: is " + std::to_string(L) + "; max is " + std::to_string(MaxHarBuf);
        else
            Emes = "File record too long";
        Emes += " [GetLaheyRecA]";
        return false;
    }
    if (!FileRead(F, buffer, L, Emes)) {
        Emes += " [GetLaheyRecA]";
        return false;
    }
    ok = Fuji ? FujiChkRecLen(F, L, Emes) : ChkRecLen(F, T, Emes);
    if (!ok) {
        Emes += " [GetLaheyRecA]";
        return false;
    }
    return true;
}

bool GetLaheyRec(TStream& F, unsigned char* buffer, int32_t& L, bool Fuji, std::string& Emes) {
    bool eof = false;
    if (!GetLaheyRecA(F, buffer, L, Fuji, eof, Emes) || eof) {
        Emes += " [GetLaheyRec]";
        return false;
    }
    return true;
}

bool GetRecBuf(TStream& F, TBufPtr& P, int64_t LenChar, TBufPtr& Q, int64_t& N, int64_t ElmSize, bool Fuji,
               std::string& Emes) {
    Emes.clear();
    P = TBufPtr();
    Q = TBufPtr();
    N = 0;
    if (ElmSize <= 0) {
        Emes = "sizelms=0 [GetRecBuf]";
        return false;
    }
    unsigned char* buf = RecordLayer().Buffer();
    int32_t L = 0;
    if (!GetLaheyRec(F, buf, L, Fuji, Emes)) {
        Emes += " [GetRecBuf]";
        return false;
    }
    if (LenChar < 0 || int64_t(L) < LenChar + 4) {
        Emes = "Record too Short " + std::to_string(L) + "/" + std::to_string(LenChar + 4) + " [GetRecBuf]";
        return false;
    }
    int64_t R = int64_t(L) - LenChar - 4;
    if (R % ElmSize != 0) {
        Emes = "Non-Unit Record Length [GetRecBuf]";
        return false;
    }
    N = R / ElmSize;
    P = TBufPtr(buf + 4, buf + L);
    Q = TBufPtr(buf + 4 + LenChar, buf + L);
    return true;
}

bool GetRecBufInts(TStream& F, TBufPtr& P, int NInts, bool Fuji, std::string& Emes) {
    Emes.clear();
    if (NInts > LenIntsArr) {
        Emes = "NumInt(" + std::to_string(NInts) + ")>LenIntsArr(" + std::to_string(LenIntsArr) + ") [GetRecBufInts]";
        return false;
    }
    TBufPtr Q;
    int64_t N = 0;
    if (!GetRecBuf(F, P, 4 * int64_t(NInts < 0 ? 0 : NInts), Q, N, 1, Fuji, Emes)) {
        Emes += " [GetRecBufInts]";
        return false;
    }
    return true;
}

void Advance(TStream& F, int64_t count) { F.Seek(count, TSeekOrigin::soCurrent); }

bool SkipHead(TStream& F, std::array<unsigned char, 4>& name, bool& found, bool Fuji, std::string& Emes) {
    Emes.clear();
    found = false;
    name = {0, 0, 0, 0};
    for (;;) {
        int32_t L = 0, T = 0;
        bool eof = false;
        bool ok = Fuji ? FujiGetRecLenA(F, L, eof, Emes) : GetRecLenA(F, L, T, eof, Emes);
        if (!ok) {
            Emes += " [SkipHead]";
            return false;
        }
        if (eof) return true;
        if (L != 4) {
            if (Fuji) {
                Advance(F, L);
                if (!FujiChkRecLen(F, L, Emes)) {
                    Emes += " [SkipHead]";
                    return false;
                }
            } else {
                Advance(F, int64_t(L) + LengthEndRec(T));
            }
            continue;
        }
        if (!FileRead(F, name.data(), 4, Emes)) {
            Emes += " [SkipHead]";
            return false;
        }
        ok = Fuji ? FujiChkRecLen(F, L, Emes) : ChkRecLen(F, T, Emes);
        if (!ok) {
            Emes += " [SkipHead]";
            return false;
        }
        found = true;
        return true;
    }
}

bool GetHead(TStream& F, std::string& name, bool& found, bool Fuji, std::string& Emes) {
    std::array<unsigned char, 4> bytes{};
    name = RecordLayer().FourBlanks;
    if (!SkipHead(F, bytes, found, Fuji, Emes)) {
        Emes += " [GetHead]";
        return false;
    }
    if (found) name = StrUpper(EmbAnsiStrToStr(bytes.data(), 4), false);
    return true;
}

// ---- files ----------------------------------------------------------------

namespace {

std::string CannotOpen(const std::string& fileName, const TSysResult& r) {
    return "Cannot open file:" + fileName + " (" + r.Msg + ")";
}

// Lahey test of a file whose first byte is the signature: up to 5 records
// that pass make it a Lahey-form file.
bool PassesLaheyTest(TStream& F) {
    std::string e;
    for (int i = 1;; ++i) {
        int32_t L = 0, T = 0;
        bool eof = false;
        if (!GetRecLenA(F, L, T, eof, e)) return false;
        if (eof) return i > 1;
        if (L > MaxHarBuf) return false;
        if (i == 1 && L != 4) return false;
        Advance(F, L);
        if (!ChkRecLen(F, T, e)) return false;
        if (i == 5) return true;
    }
}

}  // namespace

bool IsWhichLaheyFile(const std::string& fileName, bool& Fuji, std::string& Emes) {
    Emes.clear();
    Fuji = true;
    const std::string tag = " [IsWhichLaheyFile]";
    TFileStreamPtr F;
    TSysResult r = ResetFile(fileName, fmShareDenyWrite, -1, F);
    if (!r.OK) {
        IOResult();
        Emes = CannotOpen(fileName, r) + tag;
        return false;
    }
    unsigned char first = 0;
    bool eof = false;
    if (!FileRead2(*F, &first, 1, eof, Emes) || eof) {
        CloseFile(F);
        Emes = (eof ? "Empty file:" + fileName : Emes) + tag;
        return false;
    }
    if (first == LaheySignature && PassesLaheyTest(*F)) {
        CloseFile(F);
        Fuji = false;
        Emes.clear();
        return true;
    }
    CloseFile(F);
    r = ResetFile(fileName, fmShareDenyWrite, -1, F);
    if (!r.OK) {
        IOResult();
        Emes = CannotOpen(fileName, r) + tag;
        return false;
    }
    bool ok = true;
    for (int j = 1;; ++j) {
        int32_t L = 0;
        if (!FujiGetRecLenA(*F, L, eof, Emes)) {
            ok = false;
            break;
        }
        if (eof) {
            if (j == 1) {
                Emes = "Strange? Empty file:" + fileName;
                ok = false;
            }
            break;
        }
        if (L > MaxHarBuf) {
            Emes = "File record too long";
            ok = false;
            break;
        }
        if (j == 1 && L != 4) {
            Emes = "First record not length 4";
            ok = false;
            break;
        }
        Advance(*F, L);
        if (!FujiChkRecLen(*F, L, Emes)) {
            ok = false;
            break;
        }
        if (j == 5) break;
    }
    CloseFile(F);
    if (!ok) {
        Emes += tag;
        return false;
    }
    Emes.clear();
    Fuji = true;
    return true;
}

bool OpenLaheyFile(TFileStreamPtr& F, const std::string& fileName, bool& Fuji, std::string& Emes) {
    Emes.clear();
    const std::string tag = " [OpenLaheyFile]";
    if (!IsWhichLaheyFile(fileName, Fuji, Emes)) {
        Emes += tag;
        return false;
    }
    TSysResult r = ResetFile(fileName, fmShareDenyWrite, -1, F);
    if (!r.OK) {
        IOResult();
        Emes = CannotOpen(fileName, r) + tag;
        return false;
    }
    if (!Fuji) {
        unsigned char b = 0;
        bool eof = false;
        std::string e;
        if (!FileRead2(*F, &b, 1, eof, e) || eof) {
            CloseFile(F);
            Emes = "Empty file" + tag;
            return false;
        }
        if (b != LaheySignature) {
            CloseFile(F);
            Emes = "Not a Lahey file" + tag;
            return false;
        }
    }
    return true;
}

bool CreateLaheyFile(TFileStreamPtr& F, const std::string& fileName, bool Fuji, std::string& Emes) {
    Emes.clear();
    TSysResult r = RewriteFile(fileName, fmShareDenyWrite, -1, F);
    if (!r.OK) {
        IOResult();
        Emes = "Can't create file: " + fileName + " (" + r.Msg + ") [CreateLaheyFile]";
        return false;
    }
    if (!Fuji) {
        unsigned char b = LaheySignature;
        int64_t done = 0;
        r = BlockWrite(*F, &b, 1, done);
        if (!r.OK || done != 1) {
            IOResult();
            Emes = "cannot write to disk (" + (r.OK ? IOErrorMsg(101, false) : r.Msg) + ") [CreateLaheyFile]";
            return false;
        }
    }
    return true;
}

// ---- writing records ------------------------------------------------------

namespace {

// Lahey records carry lengths below 2^30.
constexpr int64_t LaheyLimit = int64_t(1) << 30;

// Writes one block; fails with "cannot write to disk (...)" when the stream
// fails and with shortText when fewer bytes were written.
bool WriteBlock(TStream& F, const void* data, int64_t n, const std::string& failText, const std::string& shortText,
                std::string& Emes) {
    if (n <= 0) return true;
    int64_t done = 0;
    TSysResult r = BlockWrite(F, data, n, done);
    if (!r.OK) {
        Emes = failText.empty() ? "cannot write to disk (" + r.Msg + ")" : failText;
        return false;
    }
    if (done != n) {
        IOResult();
        Emes = shortText;
        return false;
    }
    return true;
}

// Leading length code of a record of payload L, and T for the trailing code.
bool WriteLead(TStream& F, int32_t L, bool Fuji, int64_t& T, const std::string& failText, std::string& Emes) {
    if (Fuji) {
        unsigned char b[4];
        StoreU32(b, uint32_t(L));
        T = L;
        return WriteBlock(F, b, 4, failText, "Count<>LenRec", Emes);
    }
    std::array<unsigned char, 4> code{};
    int n = 0;
    MkRecLenBytes(L, code, n);
    T = int64_t(L) + n + 1;
    return WriteBlock(F, code.data(), n + 1, failText, "Count<>LenRec", Emes);
}

bool WriteTrail(TStream& F, int64_t T, bool Fuji, const std::string& failText, std::string& Emes) {
    if (Fuji) {
        unsigned char b[4];
        StoreU32(b, uint32_t(T));
        return WriteBlock(F, b, 4, failText, "Count<>LenRec", Emes);
    }
    std::array<unsigned char, 4> code{};
    int n = 0;
    MkRecLenBytes(int32_t(T), code, n);
    unsigned char rev[4];
    for (int k = 0; k <= n; ++k) rev[k] = code[size_t(n - k)];
    return WriteBlock(F, rev, n + 1, failText, "Count<>LenRec", Emes);
}

}  // namespace

bool WriteLaheyRec(TStream& F, const void* data, int32_t L, bool Fuji, std::string& Emes) {
    Emes.clear();
    const std::string tag = " [WriteLaheyRec]";
    if (L < 0) {
        Emes = "RecLen<0" + tag;
        return false;
    }
    if (!Fuji && int64_t(L) + 4 >= LaheyLimit) {
        Emes = "Record too long for the Lahey form" + tag;
        return false;
    }
    int64_t T = 0;
    if (!WriteLead(F, L, Fuji, T, "", Emes) || !WriteBlock(F, data, L, "", "Count<>LenRec", Emes) ||
        !WriteTrail(F, T, Fuji, "", Emes)) {
        Emes += tag;
        return false;
    }
    return true;
}

bool WriteRecBuf(TStream& F, const void* charPart, int32_t LenChar, const void* elms, int64_t NElms,
                 int32_t ElmSize, bool Fuji, std::string& Emes) {
    Emes.clear();
    const std::string tag = " [WriteRecBuf]";
    int64_t LenElms = 0;
    if (NElms > 0 && ElmSize > 0 && NElms > std::numeric_limits<int64_t>::max() / ElmSize)
        LenElms = std::numeric_limits<int64_t>::max();
    else
        LenElms = NElms * int64_t(ElmSize);
    if (LenElms < 0) {
        Emes = "LenElms<0" + tag;
        return false;
    }
    int64_t RecSize = int64_t(LenChar) + 4;
    RecSize = LenElms > std::numeric_limits<int64_t>::max() - RecSize ? std::numeric_limits<int64_t>::max()
                                                                       : RecSize + LenElms;
    if (RecSize <= 0) {
        Emes = "RecSize<=0" + tag;
        return false;
    }
    if (RecSize > 2147483647) {
        Emes = "RecSize>MaxInt" + tag;
        return false;
    }
    if (!Fuji && RecSize + 4 >= LaheyLimit) {
        Emes = "Record too long for the Lahey form" + tag;
        return false;
    }
    const std::string diskFull = "cannot write to disk (probably not enough disk space)";
    static const unsigned char blanks[4] = {' ', ' ', ' ', ' '};
    int64_t T = 0;
    if (!WriteLead(F, int32_t(RecSize), Fuji, T, diskFull, Emes) ||
        !WriteBlock(F, blanks, 4, diskFull, "Count<>LenHead", Emes) ||
        (LenChar > 0 && !WriteBlock(F, charPart, LenChar, diskFull, "Count<>StrucSiz", Emes)) ||
        (NElms > 0 && !WriteBlock(F, elms, LenElms, diskFull, "Count<>LenElms", Emes)) ||
        !WriteTrail(F, T, Fuji, diskFull, Emes)) {
        Emes += tag;
        return false;
    }
    return true;
}

}  // namespace vx
