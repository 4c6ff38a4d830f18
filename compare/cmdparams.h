// Command-line parameter list: the program's parameters as a string list
// with lookups by name (with or without regard to letter case, within a
// range of positions), the values that follow a parameter, and a cursor;
// one process-wide instance reached through CLP.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "stringlists.h"

namespace vx {

class TCmdLineParams {
public:
    TCmdLineParams();
    virtual ~TCmdLineParams();
    TCmdLineParams(const TCmdLineParams&) = delete;
    TCmdLineParams& operator=(const TCmdLineParams&) = delete;

private:
    std::unique_ptr<TStringListEx> FParamList;
    std::string FExePath;
    std::string FExeName;
    int32_t FLastIndex = 0;

public:
    TStringListEx& ParamList() { return *FParamList; }
    const std::string& ExePath() const { return FExePath; }
    const std::string& ExeName() const { return FExeName; }
    int32_t LastIndex() const { return FLastIndex; }
    std::string CmdLine() const { return GetCmdLine(); }

    // From the process's command line (parameter 0: the program file).
    void LoadParams();
    // From an argument vector whose entry 0 is the program.
    void LoadParamsFrom(const std::vector<std::string>& Args);
    int32_t ParamCount() const;
    std::string GetCmdLine() const;
    int32_t IndexOfParam(const std::string& AName, bool AUseCase = false, int32_t AAfter = 0, int32_t ABefore = -1);
    bool HasParam(const std::string& AName, bool AUseCase = false, int32_t AAfter = 0, int32_t ABefore = -1);
    std::string ValueAfterParam(const std::string& AName, const std::string& ADef, bool AUseCase = false,
                                int32_t AAfter = 0, int32_t ABefore = -1);
    std::string ValueAfterParam(int32_t AIndex, const std::string& ADef);
    std::vector<std::string> ValuesAfterParam(const std::string& AName, int32_t ACount, const std::string& ADef,
                                              bool AUseCase = false, int32_t AAfter = 0, int32_t ABefore = -1);
    std::vector<std::string> ValuesAfterParam(int32_t AIndex, int32_t ACount, const std::string& ADef);
    std::string CurrentParam(char AValueAfterChr = '\0');
    std::string NextParam(char AValueAfterChr = '\0');
    bool HasMoreParams(int32_t AAfter = -1, int32_t ABefore = -1) const;
    static std::string ValueAfterChar(const std::string& AValue, char AValueAfterChr);

private:
    std::vector<std::string> ValuesFrom(int32_t i, int32_t ACount, const std::string& ADef);
};

// The process-wide instance: created and loaded on the first call.
TCmdLineParams& CLP();
// Frees the process-wide instance (the next CLP makes a new one).
void FreeCLP();

}  // namespace vx
