// Record layer of Header Array files: the 4-byte and the Lahey record forms,
// recognising which form a file has, reading records into the one shared
// record buffer, finding header name records, writing records; the byte
// cursor that takes a record apart or puts one together; the text of record
// fields.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "streams.h"

namespace vx {

// Largest payload read into the record buffer.
constexpr int64_t MaxHarBuf = 88000000;
// Most integers that GetRecBufInts takes from the front of a record.
constexpr int LenIntsArr = 15;
// Signature byte in front of the first record of a Lahey-form file.
constexpr unsigned char LaheySignature = 0xFD;

// State of the record layer (one per process): the record buffer through
// which every record read passes, and the count of the last block read.
struct RecordLayerState {
    std::unique_ptr<unsigned char[]> RecordBuffer;  // MaxHarBuf + 1 bytes, made on first use
    std::string FourBlanks = "    ";
    int64_t LastReadCount = 0;

    unsigned char* Buffer();
    void Release() { RecordBuffer.reset(); }
};
RecordLayerState& RecordLayer();

// "New Fujitsu" for false, "Old Lahey" for true (indexed by OldLahey).
const char* FlavourNames(bool oldLahey);

// ---- byte cursor ----------------------------------------------------------
// A position inside a buffer and the end of the usable bytes. Every typed
// read or write works at the position and moves it on by the value's width;
// one that would pass the end raises ERangeError (nothing is touched).
struct TBufPtr {
    unsigned char* p = nullptr;
    unsigned char* end = nullptr;

    TBufPtr() = default;
    TBufPtr(unsigned char* at, unsigned char* stop) : p(at), end(stop) {}
    int64_t Left() const { return p && end > p ? int64_t(end - p) : 0; }
};

void IncPtr(TBufPtr& cursor, int64_t n);
// Address n bytes further on; an address that wraps is EIntOverflow.
unsigned char* IncPtr2(unsigned char* address, int64_t n);
// a - b in bytes; a below b is EIntOverflow.
int64_t DiffPtr(const unsigned char* a, const unsigned char* b);

int32_t RdBufInt(TBufPtr& c);
int64_t RdBufInt64(TBufPtr& c);
bool RdBufBool(TBufPtr& c);  // true for any non-zero value
unsigned char RdBufAnsiChar(TBufPtr& c);
float RdBufSingle(TBufPtr& c);
double RdBufDouble(TBufPtr& c);
void WrBufInt(TBufPtr& c, int32_t v);
void WrBufBool(TBufPtr& c, bool v);  // -1 for true, 0 for false
void WrBufAnsiChar(TBufPtr& c, unsigned char v);

// ---- text of record fields ----------------------------------------------
// The N bytes at data decoded from the ANSI code page; empty for N <= 0 or
// no data. Nothing is trimmed.
void MkString(std::string& text, const unsigned char* data, int64_t N);
// MkString of the N bytes at the cursor, cursor moved on by N (N > 0), then
// NoTrail7.
void MkStringX(std::string& text, TBufPtr& cursor, int64_t N);
// Removes trailing blanks (character 32 only).
void NoTrail(std::string& text);
// NoTrail, then removes every character that is not A-Z, a-z, 0-9, '_' or '@'.
void NoTrail7(std::string& text);

// ---- files ------------------------------------------------------------------
// Decides the record form of an existing file (Fuji true: 4-byte form).
bool IsWhichLaheyFile(const std::string& fileName, bool& Fuji, std::string& Emes);
// Decides the form and opens the file at its first record.
bool OpenLaheyFile(TFileStreamPtr& F, const std::string& fileName, bool& Fuji, std::string& Emes);
// Creates (or empties) a file; the Lahey form gets its signature byte.
bool CreateLaheyFile(TFileStreamPtr& F, const std::string& fileName, bool Fuji, std::string& Emes);

// ---- reading records ------------------------------------------------------
bool FileRead(TStream& F, void* buffer, int64_t N, std::string& Emes);
// As FileRead; when not a single byte could be read, succeeds with eof set.
bool FileRead2(TStream& F, void* buffer, int64_t N, bool& eof, std::string& Emes);
// Leading Lahey code: L, T = L + bytes of the code.
bool GetRecLenA(TStream& F, int32_t& L, int32_t& T, bool& eof, std::string& Emes);
// Trailing Lahey code checked against T.
bool ChkRecLen(TStream& F, int32_t T, std::string& Emes);
bool FujiGetRecLenA(TStream& F, int32_t& L, bool& eof, std::string& Emes);
bool FujiChkRecLen(TStream& F, int32_t L, std::string& Emes);
// One whole record into buffer (which holds at least MaxHarBuf bytes).
bool GetLaheyRecA(TStream& F, unsigned char* buffer, int32_t& L, bool Fuji, bool& eof, std::string& Emes);
// As GetLaheyRecA; the end of the file is a failure.
bool GetLaheyRec(TStream& F, unsigned char* buffer, int32_t& L, bool Fuji, std::string& Emes);
// Next record into the record buffer: P after the 4 leading bytes, Q after
// a character part of LenChar bytes, N whole elements of ElmSize bytes.
bool GetRecBuf(TStream& F, TBufPtr& P, int64_t LenChar, TBufPtr& Q, int64_t& N, int64_t ElmSize, bool Fuji,
               std::string& Emes);
// A record whose payload after the 4 leading bytes begins with NInts
// integers (NInts <= LenIntsArr); anything after them is accepted.
bool GetRecBufInts(TStream& F, TBufPtr& P, int NInts, bool Fuji, std::string& Emes);
// Skips records up to the next one of length 4 and reads its 4 bytes.
bool SkipHead(TStream& F, std::array<unsigned char, 4>& name, bool& found, bool Fuji, std::string& Emes);
// SkipHead, then the name as text, upper-cased ("    " when none found).
bool GetHead(TStream& F, std::string& name, bool& found, bool Fuji, std::string& Emes);
// Moves the stream position forward by count bytes.
void Advance(TStream& F, int64_t count);

// ---- writing records ------------------------------------------------------
// One record whose payload is exactly the L bytes given.
bool WriteLaheyRec(TStream& F, const void* data, int32_t L, bool Fuji, std::string& Emes);
// One record: 4 blanks, the character part, NElms elements of ElmSize bytes.
bool WriteRecBuf(TStream& F, const void* charPart, int32_t LenChar, const void* elms, int64_t NElms,
                 int32_t ElmSize, bool Fuji, std::string& Emes);
// Lahey code of v (0 <= v < 2^30): code[0] the lead byte, then n extra bytes.
void MkRecLenBytes(int32_t v, std::array<unsigned char, 4>& code, int& n);
// Number of bytes of the Lahey code of v (1 to 4).
int LengthEndRec(int64_t v);

}  // namespace vx
