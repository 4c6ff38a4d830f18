// File streams over POSIX descriptors, block transfers with I/O result
// codes, the pending I/O result, I/O code texts, path-delimiter helpers and
// the fast substring search.
#include "streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vx {

namespace {

// Pending I/O result of the calling thread.
struct PendingIO {
    // 0 means that nothing is pending; the block transfers, the openers and the closers below
    // store their codes here.
    int code = 0;
};
thread_local PendingIO tPending;

std::string SysErrText(int err) { return std::strerror(err); }

}  // namespace

// One state is built on first use and shared by the whole process, unlike the pending I/O result,
// which each thread has for itself.
StreamsState& Streams() {
    static StreamsState state;
    return state;
}

// Reading consumes the code: after a failed open the first call gives 102 and the next gives 0, so
// a caller that needs the value twice must keep it.
int IOResult() {
    int c = tPending.code;
    tPending.code = 0;
    return c;
}

void SetIOResult(int code) { tPending.code = code; }

// ---- TStream ----------------------------------------------------------------

int64_t TStream::Size() {
    // The end offset is the size. The position is noted first and restored afterwards, so that a
    // caller between two reads sees no move.
    int64_t p = Position();
    int64_t s = Seek(0, TSeekOrigin::soEnd);
    Seek(p, TSeekOrigin::soBeginning);
    return s;
}

// A zero or negative count is a no-op. Without the test, a negative count would raise, since the
// streams here answer it with 0 bytes moved, which differs from the count.
void TStream::ReadBuffer(void* buffer, int64_t count) {
    if (count > 0 && Read(buffer, count) != count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
    if (count > 0 && Write(buffer, count) != count) throw EWriteError("Stream write error");
}

// ---- TFileStream -------------------------------------------------------------

TFileStream::TFileStream(const std::string& fileName, uint32_t mode) : fileName_(fileName) {
    int flags;
    // All eight bits of fmCreate must be set to create; a partial set counts as opening an
    // existing file.
    if ((mode & fmCreate) == fmCreate) {
        // Access bits of 0 give read and write access when creating. RewriteFile with
        // fmShareDenyWrite passes 0xFF20, whose low two bits are 0, so the new file can also be
        // read back through the same stream.
        flags = O_CREAT | O_TRUNC | ((mode & 3) == fmOpenRead || (mode & 3) == fmOpenReadWrite ? O_RDWR : O_WRONLY);
        if ((mode & 3) == fmOpenWrite) flags = O_CREAT | O_TRUNC | O_WRONLY;
    } else {
        switch (mode & 3) {
        case fmOpenWrite: flags = O_WRONLY; break;
        case fmOpenReadWrite: flags = O_RDWR; break;
        default: flags = O_RDONLY; break;
        }
    }
    // Creating flags hold O_CREAT and so never equal O_RDONLY. Size relies on this flag to decide
    // whether a size may be kept.
    readOnly_ = flags == O_RDONLY;
    // Opened without waiting, so that a pipe never holds the run; only
    // regular files, character devices and (for reading) folders pass.
    fd_ = ::open(fileName.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd_ < 0) {
        // errno is copied before the message is built, because the string work that follows may
        // change it.
        int err = errno;
        if ((mode & fmCreate) == fmCreate)
            throw EFOpenError("Cannot create file \"" + fileName + "\". " + SysErrText(err));
        throw EFOpenError("Cannot open file \"" + fileName + "\". " + SysErrText(err));
    }
    struct stat st {};
    const bool known = ::fstat(fd_, &st) == 0;
    std::string refusal;
    if (known && S_ISDIR(st.st_mode) && (mode & 3) != fmOpenRead) refusal = SysErrText(EISDIR);
    if (known && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || S_ISBLK(st.st_mode)))
        refusal = "Not a regular file or character device";
    if (refusal.empty()) {
        // Non-blocking mode was wanted for the open alone. Left on, a character device with
        // nothing ready would fail a read with EAGAIN, which RawRead turns into an exception.
        const int fl = ::fcntl(fd_, F_GETFL);
        if (fl >= 0) ::fcntl(fd_, F_SETFL, fl & ~O_NONBLOCK);
        return;
    }
    // The destructor does not run for an object whose constructor throws, so a refused descriptor
    // has to be closed here by hand.
    const std::string text = "Cannot open file \"" + fileName + "\". " + refusal;
    ::close(fd_);
    fd_ = -1;
    throw EFOpenError(text);
}

TFileStream::~TFileStream() {
    if (fd_ >= 0) ::close(fd_);
}

// Repeats read until count bytes are in or the file ends, since one system call may deliver fewer.
// A result below count therefore means end of file, and Read of the buffered stream relies on
// that.
int64_t TFileStream::RawRead(void* buffer, int64_t count) {
    int64_t done = 0;
    auto* p = static_cast<unsigned char*>(buffer);
    while (done < count) {
        ssize_t r = ::read(fd_, p + done, size_t(count - done));
        if (r < 0) {
            // A signal arrived before any byte was moved; the same piece is simply asked for
            // again.
            if (errno == EINTR) continue;
            throw EReadError("Read error: " + SysErrText(errno));
        }
        if (r == 0) break;
        done += r;
    }
    return done;
}

// Mirror of RawRead: a partial write continues with the rest, so that only a write that accepts 0
// bytes leads to a short count. Failures raise instead of returning the bytes done so far.
int64_t TFileStream::RawWrite(const void* buffer, int64_t count) {
    int64_t done = 0;
    auto* p = static_cast<const unsigned char*>(buffer);
    while (done < count) {
        ssize_t r = ::write(fd_, p + done, size_t(count - done));
        if (r < 0) {
            if (errno == EINTR) continue;
            throw EWriteError("Write error: " + SysErrText(errno));
        }
        if (r == 0) break;
        done += r;
    }
    return done;
}

int64_t TFileStream::RawSeek(int64_t offset, TSeekOrigin origin) {
    int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET : origin == TSeekOrigin::soCurrent ? SEEK_CUR : SEEK_END;
    off_t r = ::lseek(fd_, off_t(offset), whence);
    if (r < 0) throw EStreamError("Seek error: " + SysErrText(errno));
    return int64_t(r);
}

int64_t TFileStream::Read(void* buffer, int64_t count) { return count <= 0 ? 0 : RawRead(buffer, count); }
int64_t TFileStream::Write(const void* buffer, int64_t count) { return count <= 0 ? 0 : RawWrite(buffer, count); }
int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) { return RawSeek(offset, origin); }

// Asks the descriptor's metadata instead of seeking to the end as the base class does, so the file
// offset stays put. The size is kept only for read-only streams, because writing through this
// stream could outdate it.
int64_t TFileStream::Size() {
    if (knownSize_ >= 0) return knownSize_;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) throw EStreamError("Seek error: " + SysErrText(errno));
    if (readOnly_) knownSize_ = int64_t(st.st_size);
    return int64_t(st.st_size);
}

// ---- TBufferedFileStream ------------------------------------------------------

TBufferedFileStream::TBufferedFileStream(const std::string& fileName, uint32_t mode, int64_t bufferSize)
    : TFileStream(fileName, mode), buf_(size_t(bufferSize > 0 ? bufferSize : 32768)) {
    // The base class has already opened the file when buf_ is allocated. If that allocation
    // throws, the base destructor closes the descriptor.
    bufPos_ = 0;
}

// The flush has to happen here, while fd_ is still open: the base destructor, which closes it,
// runs afterwards. An exception leaving a destructor would end the program, hence the catch.
TBufferedFileStream::~TBufferedFileStream() {
    try {
        FlushBuffer();
    } catch (...) {
        // a failing flush at destruction cannot be reported
    }
}

// Empties the buffer in either state and keeps the logical position, bufPos_ + cur_, unchanged.
// With bufPos_ 100 and cur_ 5, both branches end with bufPos_ 105 and cur_ 0.
void TBufferedFileStream::FlushBuffer() {
    if (dirty_) {
        // The descriptor's own offset may be elsewhere, for instance after a read-ahead, so each
        // flush goes to bufPos_ explicitly.
        RawSeek(bufPos_, TSeekOrigin::soBeginning);
        int64_t n = cur_;
        // The state is reset before the write, so that a write that raises is not tried again by a
        // later call or by the destructor.
        dirty_ = false;
        bufPos_ += cur_;
        cur_ = 0;
        bufLen_ = 0;
        if (RawWrite(buf_.data(), n) != n) throw EWriteError("Write error: short write");
    } else {
        // drop read-ahead; the logical position is bufPos_ + cur_
        bufPos_ += cur_;
        cur_ = 0;
        bufLen_ = 0;
    }
}

// Serves bytes from the buffer first, then refills it or bypasses it. The buffer holds either
// read-ahead or unwritten bytes, never both, so pending writes go out before anything is read.
int64_t TBufferedFileStream::Read(void* buffer, int64_t count) {
    if (count <= 0) return 0;
    if (dirty_) FlushBuffer();
    auto* out = static_cast<unsigned char*>(buffer);
    int64_t done = 0;
    while (done < count) {
        if (cur_ < bufLen_) {
            int64_t n = std::min(count - done, bufLen_ - cur_);
            std::memcpy(out + done, buf_.data() + cur_, size_t(n));
            cur_ += n;
            done += n;
            continue;
        }
        // buffer exhausted: refill, or read large remainders directly
        bufPos_ += cur_;
        cur_ = 0;
        bufLen_ = 0;
        // Seek only changes bufPos_, so the descriptor is brought into line here, just before the
        // real read.
        RawSeek(bufPos_, TSeekOrigin::soBeginning);
        // A remainder at least as large as the buffer gains nothing from an extra copy. RawRead
        // returns less than asked only at end of file, so the loop can stop after it.
        if (count - done >= int64_t(buf_.size())) {
            int64_t r = RawRead(out + done, count - done);
            bufPos_ += r;
            done += r;
            break;
        }
        int64_t r = RawRead(buf_.data(), int64_t(buf_.size()));
        // End of file: the buffer stays empty and the bytes gathered so far are returned.
        if (r == 0) break;
        bufLen_ = r;
    }
    return done;
}

int64_t TBufferedFileStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    // Read-ahead is dropped first, which moves bufPos_ to the logical position. Otherwise the new
    // bytes would land behind stale ones, and a flush would write both back.
    if (!dirty_ && (bufLen_ > 0 || cur_ > 0)) FlushBuffer();
    auto* in = static_cast<const unsigned char*>(buffer);
    int64_t done = 0;
    while (done < count) {
        // A full buffer is flushed only when more bytes arrive, so after a write that exactly
        // fills it the data is still pending.
        if (cur_ == int64_t(buf_.size())) FlushBuffer();
        // Only with an empty buffer may a large piece go straight to the file, or it would
        // overtake bytes still waiting. With a 7-byte buffer, a 13-byte write at cur_ 0 is direct;
        // at cur_ 3 it first copies 4 bytes, flushes, and then writes the remaining 9 directly.
        if (cur_ == 0 && count - done >= int64_t(buf_.size())) {
            RawSeek(bufPos_, TSeekOrigin::soBeginning);
            int64_t r = RawWrite(in + done, count - done);
            bufPos_ += r;
            done += r;
            break;
        }
        int64_t n = std::min(count - done, int64_t(buf_.size()) - cur_);
        std::memcpy(buf_.data() + cur_, in + done, size_t(n));
        cur_ += n;
        dirty_ = true;
        done += n;
    }
    return done;
}

// Only bufPos_ is set; the descriptor itself moves at the next transfer.
int64_t TBufferedFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    int64_t cur = bufPos_ + cur_;
    // Asking for the position must not cost the read-ahead, so this case returns before the flush.
    if (origin == TSeekOrigin::soCurrent && offset == 0) return cur;
    // The flush comes before the target is worked out, so that soEnd counts bytes that were still
    // in the buffer. The earlier cur stays right, as flushing keeps the logical position.
    FlushBuffer();
    int64_t target;
    if (origin == TSeekOrigin::soBeginning) target = offset;
    else if (origin == TSeekOrigin::soCurrent) target = cur + offset;
    else target = TFileStream::Size() + offset;
    if (target < 0) throw EStreamError("Seek error: invalid position");
    bufPos_ = target;
    cur_ = 0;
    bufLen_ = 0;
    return target;
}

int64_t TBufferedFileStream::Size() {
    // Pending bytes may extend the file, and fstat would not see them.
    if (dirty_) FlushBuffer();
    return TFileStream::Size();
}

// ---- TMemoryStream ---------------------------------------------------------------

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
    // The position may lie past the end after a Seek; such a read gives 0 bytes.
    if (count <= 0 || pos_ >= int64_t(data_.size())) return 0;
    int64_t n = std::min(count, int64_t(data_.size()) - pos_);
    std::memcpy(buffer, data_.data() + pos_, size_t(n));
    pos_ += n;
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    // Growing fills with zeros, so a write past the end leaves a gap of zeros: 4 bytes of data,
    // position 10 and a 2-byte write give size 12 with bytes 4 to 9 zero.
    if (pos_ + count > int64_t(data_.size())) data_.resize(size_t(pos_ + count));
    std::memcpy(data_.data() + pos_, buffer, size_t(count));
    pos_ += count;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    int64_t t = origin == TSeekOrigin::soBeginning ? offset
              : origin == TSeekOrigin::soCurrent   ? pos_ + offset
                                                   : int64_t(data_.size()) + offset;
    // A negative target is clamped to the start, whereas the file streams raise for it.
    if (t < 0) t = 0;
    pos_ = t;
    return pos_;
}

// ---- opening and block transfer ---------------------------------------------------

namespace {

// Common end of both openers: turns exceptions into a result with code 102 and sets the same code
// as pending. On failure stream is null; on success the pending result is left as it was.
TSysResult OpenStream(const std::string& fileName, uint32_t mode, int64_t bufferSize, TFileStreamPtr& stream) {
    TSysResult r;
    r.Clear(true);
    // A stream still held by the variable is flushed and closed before the new open, which matters
    // when both name the same file.
    stream.reset();
    if (bufferSize < 0) bufferSize = Streams().DefaultStreamBufferSize;
    try {
        // Raised inside the try block, so a bad mode is reported just like a failed open.
        if (mode > 0xFFFF) throw EFOpenError("Invalid file open mode");
        if (bufferSize == 0) stream = std::make_unique<TFileStream>(fileName, mode);
        else stream = std::make_unique<TBufferedFileStream>(fileName, mode, bufferSize);
    } catch (const Exception& e) {
        stream.reset();
        r.SetResult(false, 102, e.what());
        SetIOResult(102);
    } catch (const std::bad_alloc&) {
        stream.reset();
        r.SetResult(false, 102, "Out of memory");
        SetIOResult(102);
    }
    return r;
}

// An existing file for reading: the mode's write and create bits dropped.
TSysResult IntResetFile(const std::string& fileName, uint32_t mode, int64_t bufferSize, TFileStreamPtr& stream) {
    // The mask clears the create byte and bit 0 but keeps bit 1, so fmOpenReadWrite still opens
    // for both directions: 0xFF21 becomes 0x0020 and 0x0002 stays. The upper 16 bits are kept too,
    // so that OpenStream can still refuse an oversized mode.
    uint64_t m = uint64_t(mode) & 0xFFFF00FEull;
    return OpenStream(fileName, uint32_t(m), bufferSize, stream);
}

// A file created, or emptied, for writing.
TSysResult IntCreateFile(const std::string& fileName, uint32_t mode, int64_t bufferSize, TFileStreamPtr& stream) {
    return OpenStream(fileName, mode | fmCreate, bufferSize, stream);
}

}  // namespace

TSysResult ResetFile(const std::string& fileName, uint32_t mode, int64_t bufferSize, TFileStreamPtr& stream) {
    return IntResetFile(fileName, mode, bufferSize, stream);
}

TSysResult RewriteFile(const std::string& fileName, uint32_t mode, int64_t bufferSize, TFileStreamPtr& stream) {
    return IntCreateFile(fileName, mode, bufferSize, stream);
}

// done is assigned only after Read has returned, so it keeps its former value when the read
// raises.
TSysResult BlockRead(TStream& stream, void* buffer, int64_t count, int64_t& done) {
    TSysResult r;
    r.Clear(true);
    try {
        int64_t d = stream.Read(buffer, count);
        done = d;
        // Reading 100 bytes with 40 left gives done 40 and pending result 100 while OK stays true.
        // A full read stores 0 and so replaces an older pending code.
        SetIOResult(d < count ? 100 : 0);
    } catch (const Exception& e) {
        r.SetResult(false, 100, e.what());
    }
    return r;
}

TSysResult BlockWrite(TStream& stream, const void* buffer, int64_t count, int64_t& done) {
    TSysResult r;
    r.Clear(true);
    try {
        int64_t d = stream.Write(buffer, count);
        done = d;
        SetIOResult(d < count ? 101 : 0);
    } catch (const Exception& e) {
        r.SetResult(false, 101, e.what());
    }
    return r;
}

// Destroying the stream runs its destructor, which flushes a buffered stream and closes the
// descriptor.
void CloseFile(TFileStreamPtr& stream) {
    try {
        stream.reset();
    } catch (...) {
    }
    SetIOResult(0);
}

// The body runs before the members are destroyed, so Buffer still exists while fclose writes out
// what it holds.
TTextFile::~TTextFile() {
    if (f) std::fclose(f);
}

int CloseFile(TTextFile& file) {
    if (!file.f) {
        SetIOResult(103);
        return IOResult();
    }
    std::FILE* f = file.f;
    // Cleared before fclose, so that the destructor or a second CloseFile cannot close the same
    // file twice.
    file.f = nullptr;
    // The error flag has to be read first, as the FILE is gone after fclose. fclose itself writes
    // out the remaining text and can fail on its own.
    bool failed = std::ferror(f) != 0;
    if (std::fclose(f) != 0) failed = true;
    SetIOResult(failed ? 101 : 0);
    // Hands the code over and clears it in one step, so a later IOResult call gives 0.
    return IOResult();
}

std::string IOErrorMsg(int code, bool withCode) {
    std::string t;
    switch (code) {
    // Success has no text and returns before the suffix is added, so the flag has no effect on
    // code 0.
    case 0: return "";
    case 100: t = "Disk read error"; break;
    case 101: t = "Disk write error"; break;
    case 102: t = "File not assigned"; break;
    case 103: t = "File not open"; break;
    case 104: t = "File not open for input"; break;
    case 105: t = "File not open for output"; break;
    case 106: t = "Invalid numeric format"; break;
    case 107: t = "Cannot change mode of open file"; break;
    default: t = "Unknown error"; break;
    }
    if (withCode) t += " (" + std::to_string(code) + ")";
    return t;
}

// data() of an empty vector need not be null, so the empty case is decided explicitly.
const unsigned char* BytesPtr(const std::vector<unsigned char>& bytes) {
    return bytes.empty() ? nullptr : bytes.data();
}

int IndexInArray(char c, std::string_view chars, bool caseSensitive, int start) {
    // Done before the conversion to size_t, which would turn a negative start into a huge index
    // and find nothing.
    if (start < 0) start = 0;
    // toupper is defined only for unsigned char values and EOF, so a char that may be negative is
    // cast first, here and in the loop.
    char uc = char(std::toupper(static_cast<unsigned char>(c)));
    for (size_t i = size_t(start); i < chars.size(); ++i) {
        if (caseSensitive) {
            if (chars[i] == c) return int(i);
        } else if (char(std::toupper(static_cast<unsigned char>(chars[i]))) == uc) {
            return int(i);
        }
    }
    return -1;
}

std::string IncludeTrailingPathDelimiter(const std::string& path) {
    // The bounds b and e close in on the text to keep. The comparison is made unsigned, so bytes
    // of 128 and above, as in UTF-8 names, are not mistaken for control characters.
    size_t b = 0, e = path.size();
    while (b < e && static_cast<unsigned char>(path[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(path[e - 1]) <= 32) --e;
    std::string r = path.substr(b, e - b);
    // A blank path stays empty; appending here would turn it into the root folder.
    if (r.empty()) return r;
    if (r.back() != '/') r += '/';
    return r;
}

std::string NoSlash(const std::string& path) {
    // One delimiter goes and no more: "/a//" becomes "/a/", and "/" becomes an empty string.
    if (!path.empty() && path.back() == '/') return path.substr(0, path.size() - 1);
    return path;
}

// ---- substring search ---------------------------------------------------------------

namespace {

// Looks for the pattern's last character and compares the rest only where it occurs. Positions
// count elements of C, so for char they are bytes, not letters of a multi-byte encoding.
template <class C>
int64_t FastPos(std::basic_string_view<C> pat, std::basic_string_view<C> text, int64_t offset) {
    const int64_t m = int64_t(pat.size());
    const int64_t n = int64_t(text.size());
    if (m == 0 || n == 0 || offset < 1) return 0;
    // (An offset past the text is tested first, so that m - 1 + offset is
    // formed only where it cannot overflow.)
    if (offset > n || n < m - 1 + offset) return 0;
    const C last = pat[size_t(m - 1)];
    const C* t = text.data();
    const C* p = pat.data();
    // i: 0-based index in text where the pattern's last character would sit
    int64_t i = offset - 1 + m - 1;
    // Compares the first m - 1 characters, two at a time, with a single step for an odd one left
    // over. The caller has already matched the last character, so a one-character pattern succeeds
    // at once.
    auto matchAt = [&](int64_t end) -> bool {
        const C* s = t + (end - (m - 1));
        int64_t k = 0;
        for (; k + 1 < m - 1; k += 2) {
            if (s[k] != p[k] || s[k + 1] != p[k + 1]) return false;
        }
        for (; k < m - 1; ++k)
            if (s[k] != p[k]) return false;
        return true;
    };
    // The bound keeps all four probes inside the text. They are tried in rising order, so the
    // first hit is the leftmost occurrence.
    while (i + 3 < n) {
        for (int j = 0; j < 4; ++j) {
            if (t[i + j] == last && matchAt(i + j)) return i + j - (m - 1) + 1;
        }
        i += 4;
    }
    // At most three end positions remain here; the second probe needs its own bound, as their
    // number may be odd.
    while (i < n) {
        if (t[i] == last && matchAt(i)) return i - (m - 1) + 1;
        if (i + 1 < n && t[i + 1] == last && matchAt(i + 1)) return i + 1 - (m - 1) + 1;
        i += 2;
    }
    return 0;
}

}  // namespace

int64_t FastPosR(std::string_view pattern, std::string_view text, int64_t offset) {
    return FastPos<char>(pattern, text, offset);
}
int64_t FastPosU(std::u16string_view pattern, std::u16string_view text, int64_t offset) {
    return FastPos<char16_t>(pattern, text, offset);
}
int64_t FastPosW(std::wstring_view pattern, std::wstring_view text, int64_t offset) {
    return FastPos<wchar_t>(pattern, text, offset);
}

}  // namespace vx
