// Text files with result records, console message and query callbacks, and
// the small file, environment and blank-removal helpers.
#include "consolecb.h"

#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "encodings.h"
#include "errors.h"
#include "streams.h"

namespace vx {

namespace {

// I/O result code of a failed open or create, in the numbering of the
// platform the file formats come from (2 file not found, 3 path not found,
// 5 access denied); other errors keep the system's number.
int OpenErrorCode(int err) {
    // Opening with "wb" creates a missing file, so ENOENT here usually means that a folder of the
    // path is missing; it therefore shares code 3 with a bad path.
    switch (err) {
        case ENOENT:
        case ENOTDIR:
        case ENAMETOOLONG:
            return 3;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
            return 5;
        default:
            return err;
    }
}

// The casts to unsigned char matter: where char is signed, bytes from 0x80 up would be negative
// and be trimmed like blanks, damaging names in UTF-8.
std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
    return s.substr(a, b - a);
}

}  // namespace

TResult TxtCreate(TTextFile& T, const std::string& fileName) {
    TResult R;
    R.Clear(false, 0);
    // A record still open from earlier use is closed first. The old buffer may go only after
    // fclose, which writes out what the buffer still holds.
    if (T.f) {
        std::fclose(T.f);
        T.f = nullptr;
    }
    T.Buffer.reset();
    // Only the recorded name is cut to the limit; the file is opened under its full name.
    T.Name = fileName.substr(0, TxtMaxName);
    FILE* f = std::fopen(fileName.c_str(), "wb");
    if (!f) {
        // errno is read at once, before building the message can change it.
        int code = OpenErrorCode(errno);
        R.Code = code;
        R.Msg = "Cannot create file " + fileName + ": " + IOErrorMsg(code, true) + "[TxtCreate]";
        return R;
    }
    T.f = f;
    // The stream keeps using this memory until it is closed, so the record owns it. setvbuf has to
    // come before the first write on the stream.
    T.Buffer.reset(new char[TxtBufferSize]);
    std::setvbuf(f, T.Buffer.get(), _IOFBF, TxtBufferSize);
    R.OK = true;
    return R;
}

bool TxtCreate(TTextFile& T, const std::string& fileName, std::string& Emes) {
    TResult R = TxtCreate(T, fileName);
    Emes = R.Msg;
    return R.OK;
}

TResult TxtClose(TTextFile& T) {
    TResult R;
    R.Clear(true, 0);
    if (!T.f) return R;
    std::string name = TxtFileName(T);
    // Text still in the buffer is written out during the close, so a full disk may show up here
    // for the first time although each TxtWrite succeeded.
    R.Code = CloseFile(T);
    if (R.Code != 0) {
        // The buffer stays allocated after a failed close.
        R.Msg = "Cannot close file " + name + ": " + IOErrorMsg(R.Code, true) + "[TxtClose]";
        R.OK = false;
        return R;
    }
    T.Buffer.reset();
    return R;
}

bool TxtClose(TTextFile& T, std::string& Emes) {
    TResult R = TxtClose(T);
    Emes = R.Msg;
    return R.OK;
}

TResult TxtCloseSilent(TTextFile& T) { return TxtClose(T); }

std::string TxtFileName(const TTextFile& T) { return Trim(T.Name.substr(0, TxtMaxName)); }

bool TxtWrite(TTextFile& T, std::string_view text) {
    if (!T.f) {
        SetIOResult(103);
        return false;
    }
    // The count to compare is that of the converted bytes, not of the text: "é" is two bytes in
    // UTF-8 but one in the ANSI result.
    TBytes b = EncodeString(TEncoding::ANSI, text);
    if (!b.empty() && std::fwrite(b.data(), 1, b.size(), T.f) != b.size()) {
        SetIOResult(101);
        return false;
    }
    return true;
}

// The line end is a single "\n", and it is not attempted when the text itself failed.
bool TxtWriteLn(TTextFile& T, std::string_view text) { return TxtWrite(T, text) && TxtWrite(T, "\n"); }

// ---- console callbacks ----------------------------------------------------

ConsoleCbState::ConsoleCbState()
    : ShowMsg(DefHVShowMsgProc), ShowQry(DefHVShowQryFunc), In(&std::cin), Out(&std::cout) {}

ConsoleCbState& ConsoleCb() {
    static ConsoleCbState state;
    return state;
}

void SetHVShowMsgProc(THVShowMsgProc proc) { ConsoleCb().ShowMsg = std::move(proc); }
void SetHVShowQryFunc(THVShowQryFunc func) { ConsoleCb().ShowQry = std::move(func); }

void DefHVShowMsgProc(const std::string& msg, int kind, bool wait) {
    static const char* const prefix[3] = {"", "Warning", "ERROR"};
    // Checked before the prefix table is indexed, and before anything is printed.
    if (kind < 0 || kind > 2) throw ERangeError("Range check error: message kind " + std::to_string(kind));
    std::ostream& out = *ConsoleCb().Out;
    out << prefix[kind];
    if (kind != 0) out << ": ";
    out << msg << '\n';
    // Flushing before the test brings out write errors that would otherwise still sit in the
    // stream's buffer.
    out.flush();
    if (!out) throw EInOutError("I/O error writing to the console");
    if (wait) {
        std::string line;
        std::getline(*ConsoleCb().In, line);
        // Only a real read error counts; end of input simply ends the wait.
        if (ConsoleCb().In->bad()) throw EInOutError("I/O error reading from the console");
    }
}

std::string DefHVShowQryFunc(const std::string& caption, const std::string& question, const std::string& def) {
    std::ostream& out = *ConsoleCb().Out;
    if (!caption.empty()) out << caption << ": ";
    out << question << '\n';
    out.flush();
    std::string answer;
    std::getline(*ConsoleCb().In, answer);
    // Input with "\r\n" line ends leaves a '\r' behind; without this an empty line would not give
    // the default.
    if (!answer.empty() && answer.back() == '\r') answer.pop_back();
    return answer.empty() ? def : answer;
}

// ---- helpers ----------------------------------------------------------------

void NoBlanks(std::string& s) { std::erase(s, ' '); }

int64_t GetFileSizeEx(const std::string& path) {
    std::string match;
    // A path without wildcards goes to stat as it stands, so brackets or backslashes in it need no
    // escaping.
    if (path.find_first_of("*?") == std::string::npos) {
        match = path;
    } else {
        // Only * and ? are wildcards here: brackets and backslashes match
        // themselves.
        std::string pat;
        for (char c : path) {
            // "c[1]?bin" becomes "c\[1\]?bin", where ? alone still acts as a wildcard.
            if (c == '[' || c == ']' || c == '\\') pat.push_back('\\');
            pat.push_back(c);
        }
        glob_t g{};
        // glob sorts its matches by default, so the first in name order is taken.
        if (::glob(pat.c_str(), 0, nullptr, &g) == 0 && g.gl_pathc > 0) match = g.gl_pathv[0];
        ::globfree(&g);
        if (match.empty()) return -1;
    }
    struct stat st {};
    if (::stat(match.c_str(), &st) != 0) return -1;
    // Folders and devices exist but report 0, which keeps them apart from the -1 of a missing
    // entry.
    return S_ISREG(st.st_mode) ? int64_t(st.st_size) : 0;
}

int32_t GetFileSizeKB(const std::string& path) {
    int64_t sz = GetFileSizeEx(path);
    // Passes 0 and -1 through. The division below rounds down, so a file of 1 to 1023 bytes gives
    // 0 as well.
    if (sz <= 0) return int32_t(sz);
    int64_t kb = sz / 1024;
    if (kb > 2147483647) throw ERangeError("Range check error: file size in KB");
    return int32_t(kb);
}

std::string GetEnvironment(const std::string& name, const std::string& def) {
    const char* v = std::getenv(name.c_str());
    if (!v || !*v) return def;
    return v;
}

std::string GetWinDir() { return ""; }

std::string FileTitle(const std::string& path) {
    std::filesystem::path p(path);
    return p.filename().string();
}

bool HideExt() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An unreadable link counts as an extension that is not hidden.
    if (ec) return false;
    std::string title = FileTitle(exe.string());
    return !title.empty() && std::filesystem::path(title).extension().empty();
}

std::string WVString() { return ""; }

}  // namespace vx
