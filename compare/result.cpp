// Result records: setting, merging and printing the outcome of a routine.
#include "result.h"

#include "stringlists.h"
#include "streams.h"

namespace vx {

// Holds the outcome of a routine as a flag, a code, a message and a value, and prints it in two
// forms. The setters overwrite fields while the adders merge into what is there. Both change the
// record itself and return a copy, so a second call chained onto the result changes only that
// copy. The overloads with format arguments build their text first, so an exception from Format
// leaves the record as it was.
void TResult::Clear(bool AOK, int64_t ACode) {
    OK = AOK;
    Code = ACode;
    Msg.clear();
    Data.Clear();
}

TResult TResult::SetResult(bool AOK) {
    OK = AOK;
    // A failure keeps a non-zero Code already stored: 7 stays 7, while 0 becomes -1.
    if (AOK) Code = 0;
    else if (Code == 0) Code = -1;
    return *this;
}

TResult TResult::SetResult(bool AOK, const std::string& AMsg) {
    // Applies the code rule of the one-argument form and leaves Data alone, so a value from an
    // earlier outcome stays.
    SetResult(AOK);
    Msg = AMsg;
    return *this;
}

TResult TResult::SetResult(bool AOK, int64_t ACode, const std::string& AMsg) {
    OK = AOK;
    // The code is taken as given, so a failure may carry code 0 here.
    Code = ACode;
    Msg = AMsg;
    Data.Clear();
    return *this;
}

TResult TResult::SetResult(bool AOK, int64_t ACode, const std::string& AMsg, const TVariant& AData) {
    OK = AOK;
    Code = ACode;
    Msg = AMsg;
    Data = AData;
    return *this;
}

TResult TResult::SetResult(bool AOK, int64_t ACode, const std::string& AMsgFmt, const TFmtArgs& AFmt) {
    return SetResult(AOK, ACode, Format(AMsgFmt, AFmt));
}

TResult TResult::SetResult(bool AOK, int64_t ACode, const std::string& AMsgFmt, const TFmtArgs& AFmt,
                           const TVariant& AData) {
    return SetResult(AOK, ACode, Format(AMsgFmt, AFmt), AData);
}

TResult TResult::SetResult(const TResult& ANewResult) {
    *this = ANewResult;
    return *this;
}

TResult TResult::SetResult(const TSysResult& ANewResult) {
    OK = ANewResult.OK;
    Code = ANewResult.Code;
    Msg = ANewResult.Msg;
    Data.Clear();
    return *this;
}

TResult TResult::AddResult(bool AOK, int64_t ACode, const std::string& AMsg, const TVariant& AData) {
    if (!AOK) OK = false;
    if (ACode != 0) Code = ACode;
    if (!AData.IsEmpty()) Data = AData;
    // The first message goes in without a separator, and an empty one adds nothing, so no stray
    // ";" appears.
    if (Msg.empty()) Msg = AMsg;
    else if (!AMsg.empty()) Msg += ";" + AMsg;
    return *this;
}

TResult TResult::AddResult(bool AOK, int64_t ACode, const std::string& AMsg) {
    return AddResult(AOK, ACode, AMsg, TVariant());
}

// Code 0 means "keep the present code", so a failure merged this way can leave OK false with Code
// 0.
TResult TResult::AddResult(bool AOK, const std::string& AMsg) { return AddResult(AOK, 0, AMsg, TVariant()); }

TResult TResult::AddResult(const TResult& ANewResult) {
    const TResult n = ANewResult;  // may alias *this
    return AddResult(n.OK, n.Code, n.Msg, n.Data);
}

TResult TResult::AddResult(bool AOK, int64_t ACode, const std::string& AMsgFmt, const TFmtArgs& AFmt,
                           const TVariant& AData) {
    return AddResult(AOK, ACode, Format(AMsgFmt, AFmt), AData);
}

TResult TResult::AddResult(bool AOK, int64_t ACode, const std::string& AMsgFmt, const TFmtArgs& AFmt) {
    return AddResult(AOK, ACode, Format(AMsgFmt, AFmt), TVariant());
}

std::string TResult::AsString() const {
    std::string q = "\"";
    for (char c : Msg) {
        q += c;
        // A quote inside the message is doubled, so a"b prints as "a""b" and the closing quote
        // stays recognisable.
        if (c == '"') q += '"';
    }
    q += '"';
    return std::string("OK=") + (OK ? "1" : "0") + ",Code=" + std::to_string(Code) + ",Msg=" + q +
           ",Data=" + Data.ToString();
}

void TResult::ToStrings(TStringListEx* AStrings) const {
    if (!AStrings) return;
    AStrings->SetValue("OK", OK ? "1" : "0");
    AStrings->SetValue("Code", std::to_string(Code));
    AStrings->SetValue("Msg", Msg);
    AStrings->SetValue("Data", Data.ToString());
}

void ClearResult(TResult& R, bool AOK) { R.Clear(AOK, 0); }

TResult SetResult(TResult& R, bool AOK, int64_t ACode, const std::string& AMsg) {
    return R.SetResult(AOK, ACode, AMsg);
}

TResult SetResult(TResult& R, bool AOK, int64_t ACode, const std::string& AMsg, const TVariant& AData) {
    return R.SetResult(AOK, ACode, AMsg, AData);
}

}  // namespace vx
