// Text files of the Header Array library (created and closed with result
// records, written in the ANSI code page through a large buffer), the console
// message and query callbacks, and small helpers: blank removal, file sizes,
// the environment, file titles and the host layer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "result.h"
#include "streams.h"

namespace vx {

// Size of the write buffer a text file gets when it is created.
constexpr size_t TxtBufferSize = 120002;
// Longest file name kept in a text-file record.
constexpr size_t TxtMaxName = 260;

// Creates (or empties) the file; on failure Msg is "Cannot create file
// <name>: <IOErrorMsg(code, with code)>[TxtCreate]".
TResult TxtCreate(TTextFile& T, const std::string& fileName);
bool TxtCreate(TTextFile& T, const std::string& fileName, std::string& Emes);
// Closes an open file (nothing for one that is not open).
TResult TxtClose(TTextFile& T);
bool TxtClose(TTextFile& T, std::string& Emes);
TResult TxtCloseSilent(TTextFile& T);
// The name kept in the record (at most 260 characters), trimmed.
std::string TxtFileName(const TTextFile& T);
// Writes text converted to the ANSI code page; false (pending I/O result
// 101) when it cannot be written.
bool TxtWrite(TTextFile& T, std::string_view text);
// TxtWrite of the text and a line end.
bool TxtWriteLn(TTextFile& T, std::string_view text);

// ---- console callbacks ----------------------------------------------------
using THVShowMsgProc = std::function<void(const std::string& msg, int kind, bool wait)>;
using THVShowQryFunc =
    std::function<std::string(const std::string& caption, const std::string& question, const std::string& def)>;

// State of the console helpers: the installed procedures and the console
// streams they use.
struct ConsoleCbState {
    THVShowMsgProc ShowMsg;
    THVShowQryFunc ShowQry;
    std::istream* In;
    std::ostream* Out;
    ConsoleCbState();
};
ConsoleCbState& ConsoleCb();

void SetHVShowMsgProc(THVShowMsgProc proc);
void SetHVShowQryFunc(THVShowQryFunc func);
// Kind 0 no prefix, 1 "Warning", 2 "ERROR" (then ": "); the message and a
// line end; with wait, reads one line. A console failure raises EInOutError.
void DefHVShowMsgProc(const std::string& msg, int kind, bool wait);
// "caption: " (when given), the question as a line, then one line read; an
// empty answer gives the default.
std::string DefHVShowQryFunc(const std::string& caption, const std::string& question, const std::string& def);

// ---- helpers ----------------------------------------------------------------
// Removes every blank (character 32).
void NoBlanks(std::string& s);
// Size in bytes of the first entry matching the path (wildcards * and ?
// allowed in its last part), -1 when nothing matches.
int64_t GetFileSizeEx(const std::string& path);
// GetFileSizeEx in whole KB when positive, else 0 or -1 as it gave; a size
// of 2^31 KB or more raises ERangeError.
int32_t GetFileSizeKB(const std::string& path);
// The variable's value, or the default when it is unset or empty.
std::string GetEnvironment(const std::string& name, const std::string& def);
// The Windows folder: there is none on this platform, so empty.
std::string GetWinDir();
// The title of a path as the shell shows it (its last part).
std::string FileTitle(const std::string& path);
// True when the program file's title is not empty and has no extension.
bool HideExt();
// Version of a Windows compatibility layer the program runs under: empty.
std::string WVString();

}  // namespace vx
