// Result records: the success flag, code, message and optional value that the
// support routines and the nested-array routines report through.
#pragma once

#include <cstdint>
#include <string>

#include "format.h"
#include "variant.h"

namespace vx {

class TStringListEx;
struct TSysResult;

struct TResult {
    bool OK = false;
    int64_t Code = 0;
    std::string Msg;
    TVariant Data;

    void Clear(bool AOK, int64_t ACode);

    // OK := AOK; true sets Code 0, false turns a Code of 0 into -1.
    TResult SetResult(bool AOK);
    TResult SetResult(bool AOK, const std::string& AMsg);
    TResult SetResult(bool AOK, int64_t ACode, const std::string& AMsg);
    TResult SetResult(bool AOK, int64_t ACode, const std::string& AMsg, const TVariant& AData);
    // Formatted message (Format of format.h); EFormatError reaches the caller.
    TResult SetResult(bool AOK, int64_t ACode, const std::string& AMsgFmt, const TFmtArgs& AFmt);
    TResult SetResult(bool AOK, int64_t ACode, const std::string& AMsgFmt, const TFmtArgs& AFmt,
                      const TVariant& AData);
    TResult SetResult(const TResult& ANewResult);
    TResult SetResult(const TSysResult& ANewResult);

    // Merge one further outcome: once failed stays failed, the latest non-zero
    // code wins, non-empty data replaces, messages are joined with ";".
    TResult AddResult(bool AOK, int64_t ACode, const std::string& AMsg, const TVariant& AData);
    TResult AddResult(bool AOK, int64_t ACode, const std::string& AMsg);
    TResult AddResult(bool AOK, const std::string& AMsg);
    TResult AddResult(const TResult& ANewResult);
    TResult AddResult(bool AOK, int64_t ACode, const std::string& AMsgFmt, const TFmtArgs& AFmt,
                      const TVariant& AData);
    TResult AddResult(bool AOK, int64_t ACode, const std::string& AMsgFmt, const TFmtArgs& AFmt);

    // OK=1,Code=0,Msg="...",Data=...
    std::string AsString() const;
    // Sets the entries OK, Code, Msg and Data of the list (nullptr: nothing).
    void ToStrings(TStringListEx* AStrings) const;

    bool NotOK() const { return !OK; }
};

void ClearResult(TResult& R, bool AOK);
TResult SetResult(TResult& R, bool AOK, int64_t ACode, const std::string& AMsg);
TResult SetResult(TResult& R, bool AOK, int64_t ACode, const std::string& AMsg, const TVariant& AData);

}  // namespace vx
