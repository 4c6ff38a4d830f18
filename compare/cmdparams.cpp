// Command-line parameter list: loading, lookups, values after a parameter,
// the cursor, and the process-wide instance.
#include "cmdparams.h"

#include <filesystem>
#include <fstream>

#include "chartables.h"
#include "streams.h"
#include "strutil.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

// The process-wide instance.
struct CmdParamsState {
    std::unique_ptr<TCmdLineParams> Instance;
};
// The function-local static is built on the first call, so the holder exists whenever CLP or
// FreeCLP needs it, whatever the start-up order of other globals.
CmdParamsState& CmdParams() {
    static CmdParamsState state;
    return state;
}

}  // namespace

TCmdLineParams::TCmdLineParams() : FParamList(std::make_unique<TStringListEx>()) {}

TCmdLineParams::~TCmdLineParams() = default;

// Entry 0 goes into the name and folder fields and never into the list, so list positions are one
// lower than argument positions: {"Vendrix", "-n", "one"} gives "-n" at 0 and "one" at 1. A reload
// also puts the cursor back to 0.
void TCmdLineParams::LoadParamsFrom(const std::vector<std::string>& Args) {
    FLastIndex = 0;
    FParamList->Clear();
    FExeName = Args.empty() ? std::string() : Args[0];
    FExePath = fs::path(FExeName).parent_path().string();
    // A bare name such as "Vendrix" has no folder part, so the folder of the running executable is
    // used. The error_code form keeps a failed read from throwing; the path is then empty.
    if (FExePath.empty()) {
        std::error_code ec;
        FExePath = fs::read_symlink("/proc/self/exe", ec).parent_path().string();
    }
    FExePath = IncludeTrailingPathDelimiter(FExePath);
    for (size_t k = 1; k < Args.size(); ++k) FParamList->Add(Args[k]);
}

void TCmdLineParams::LoadParams() {
    // Parameter 0 is the program file's full name, as the platform gives it
    // to a program; the others as the command line's parsing gave them.
    std::vector<std::string> args;
    std::error_code ec;
    args.push_back(fs::read_symlink("/proc/self/exe", ec).string());
    std::ifstream f("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    size_t start = all.find('\0');  // skip the program as typed
    // start sits on the zero byte before the next argument. For "p\0-a\0" it is 1, end is 4 and
    // "-a" is added; then start + 1 equals the size 5 and the loop ends. Two zero bytes in a row
    // give an empty argument, which is kept.
    while (start != std::string::npos && start + 1 < all.size()) {
        size_t end = all.find('\0', start + 1);
        if (end == std::string::npos) end = all.size();
        args.push_back(all.substr(start + 1, end - start - 1));
        start = end;
    }
    LoadParamsFrom(args);
}

int32_t TCmdLineParams::ParamCount() const { return FParamList->Count(); }

std::string TCmdLineParams::GetCmdLine() const {
    return Trim("\"" + FExeName + "\" " + FParamList->GetDelimitedTextEx(' ', '"'));
}

// AAfter is the first position examined and ABefore the first one not examined; a negative or too
// large ABefore means the end of the list. The cursor takes the result even on failure, when it
// becomes -1.
int32_t TCmdLineParams::IndexOfParam(const std::string& AName, bool AUseCase, int32_t AAfter, int32_t ABefore) {
    const int32_t count = ParamCount();
    const int32_t start = AAfter < 1 ? 0 : AAfter;
    const int32_t end = (ABefore < 0 || ABefore > count) ? count : ABefore;
    int32_t result = -1;
    for (int32_t i = start; i <= end - 1; ++i) {
        const std::string& p = FParamList->Get(i);
        if (AUseCase ? p == AName : TextSame(p, AName)) {
            result = i;
            break;
        }
    }
    FLastIndex = result;
    return result;
}

// Moves the cursor just as IndexOfParam does, although it reads like a plain query.
bool TCmdLineParams::HasParam(const std::string& AName, bool AUseCase, int32_t AAfter, int32_t ABefore) {
    return IndexOfParam(AName, AUseCase, AAfter, ABefore) >= 0;
}

std::string TCmdLineParams::ValueAfterParam(int32_t AIndex, const std::string& ADef) {
    // The last parameter has nothing after it, hence the - 1. This return leaves the cursor alone,
    // so after a lookup by name it stays on the found parameter.
    if (AIndex < 0 || AIndex >= ParamCount() - 1) return ADef;
    FLastIndex = AIndex + 1;
    return FParamList->Get(AIndex + 1);
}

std::string TCmdLineParams::ValueAfterParam(const std::string& AName, const std::string& ADef, bool AUseCase,
                                            int32_t AAfter, int32_t ABefore) {
    return ValueAfterParam(IndexOfParam(AName, AUseCase, AAfter, ABefore), ADef);
}

std::vector<std::string> TCmdLineParams::ValuesFrom(int32_t i, int32_t ACount, const std::string& ADef) {
    // A negative count is raised to 0 first, since as a size_t it would become huge. Slots that
    // find no parameter keep ADef.
    std::vector<std::string> r(size_t(std::max(0, ACount)), ADef);
    // A failed lookup passes -1 and skips the loop. The following parameters are taken as they
    // are, even when one looks like another switch.
    for (int32_t k = 0; k < ACount && i >= 0; ++k) {
        if (i >= ParamCount() - 1) break;
        FLastIndex = i + 1;
        r[size_t(k)] = FParamList->Get(i + 1);
        i = FLastIndex;
    }
    return r;
}

std::vector<std::string> TCmdLineParams::ValuesAfterParam(const std::string& AName, int32_t ACount,
                                                          const std::string& ADef, bool AUseCase, int32_t AAfter,
                                                          int32_t ABefore) {
    const int32_t i = IndexOfParam(AName, AUseCase, AAfter, ABefore);
    return ValuesFrom(i, ACount, ADef);
}

std::vector<std::string> TCmdLineParams::ValuesAfterParam(int32_t AIndex, int32_t ACount, const std::string& ADef) {
    return ValuesFrom(AIndex, ACount, ADef);
}

std::string TCmdLineParams::CurrentParam(char AValueAfterChr) {
    // The cursor may be -1 after a failed lookup or past the end after NextParam.
    if (FLastIndex < 0 || FLastIndex >= ParamCount()) return "";
    return ValueAfterChar(FParamList->Get(FLastIndex), AValueAfterChr);
}

std::string TCmdLineParams::NextParam(char AValueAfterChr) {
    // Steps before reading: from -1 this gives the first parameter, but straight after loading,
    // with the cursor at 0, the second.
    ++FLastIndex;
    return CurrentParam(AValueAfterChr);
}

bool TCmdLineParams::HasMoreParams(int32_t AAfter, int32_t ABefore) const {
    if (AAfter < 0) AAfter = FLastIndex;
    if (ABefore < 0) ABefore = ParamCount();
    // With the range (2, 5), 2 < 4 holds; with (3, 4), 3 < 3 does not.
    return std::max(AAfter, -1) < ABefore - 1;
}

std::string TCmdLineParams::ValueAfterChar(const std::string& AValue, char AValueAfterChr) {
    if (AValueAfterChr == '\0') return AValue;
    const size_t p = AValue.find(AValueAfterChr);
    return p == std::string::npos ? std::string() : AValue.substr(p + 1);
}

TCmdLineParams& CLP() {
    CmdParamsState& S = CmdParams();
    if (!S.Instance) {
        S.Instance = std::make_unique<TCmdLineParams>();
        S.Instance->LoadParams();
    }
    return *S.Instance;
}

// References obtained from CLP earlier dangle after this.
void FreeCLP() { CmdParams().Instance.reset(); }

}  // namespace vx
