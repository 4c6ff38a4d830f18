// File streams with I/O result codes: opening, creating, block reads and
// writes reporting through TSysResult, closing streams and text files, the
// pending I/O result, the texts of I/O codes, path-delimiter helpers and the
// fast substring search.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "errors.h"

namespace vx {

struct TSysResult {
    bool OK = false;
    int32_t Code = 0;
    std::string Msg;

    void Clear(bool AOK) { OK = AOK; Code = 0; Msg.clear(); }
    TSysResult SetResult(bool AOK) { OK = AOK; return *this; }
    TSysResult SetResult(const TSysResult& ANewResult) { *this = ANewResult; return *this; }
    TSysResult SetResult(bool AOK, int32_t ACode, const std::string& AMsg) {
        OK = AOK; Code = ACode; Msg = AMsg; return *this;
    }
};

// Open-mode flags (16-bit set): access in bits 0-1, sharing in bits 4-6,
// 0xFF00 = create. Sharing has no effect on Linux.
constexpr uint32_t fmOpenRead = 0x0000;
constexpr uint32_t fmOpenWrite = 0x0001;
constexpr uint32_t fmOpenReadWrite = 0x0002;
constexpr uint32_t fmShareDenyWrite = 0x0020;
constexpr uint32_t fmCreate = 0xFF00;

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

// Byte stream. Read/Write return the number of bytes moved; a platform
// failure raises EReadError / EWriteError.
class TStream {
public:
    virtual ~TStream() = default;
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
    int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(int64_t p) { Seek(p, TSeekOrigin::soBeginning); }
    virtual int64_t Size();
    // Reads exactly count bytes or raises EReadError.
    void ReadBuffer(void* buffer, int64_t count);
    // Writes exactly count bytes or raises EWriteError.
    void WriteBuffer(const void* buffer, int64_t count);
};

// Unbuffered file stream over a file descriptor. The constructor raises
// EFOpenError with a message naming the file and the system's reason.
class TFileStream : public TStream {
public:
    TFileStream(const std::string& fileName, uint32_t mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override;
    const std::string& FileName() const { return fileName_; }
    virtual bool Buffered() const { return false; }

protected:
    int64_t RawRead(void* buffer, int64_t count);
    int64_t RawWrite(const void* buffer, int64_t count);
    int64_t RawSeek(int64_t offset, TSeekOrigin origin);
    std::string fileName_;
    int fd_ = -1;
    // Opened for reading only: the size, once asked for, is kept (the
    // readers ask before every large array).
    bool readOnly_ = false;
    int64_t knownSize_ = -1;
};

// File stream with a read/write buffer of a given size. Pending written
// bytes are flushed on seek, on size queries and on destruction.
class TBufferedFileStream : public TFileStream {
public:
    TBufferedFileStream(const std::string& fileName, uint32_t mode, int64_t bufferSize);
    ~TBufferedFileStream() override;
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override;
    void FlushBuffer();
    bool Buffered() const override { return true; }

private:
    std::vector<unsigned char> buf_;
    int64_t bufPos_ = 0;    // file position of buf_[0]
    int64_t bufLen_ = 0;    // valid bytes in buf_ (reading)
    int64_t cur_ = 0;       // offset of the logical position within buf_
    bool dirty_ = false;    // buf_[0..cur_) holds unwritten bytes
};

// Stream over bytes in memory.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<unsigned char> bytes) : data_(std::move(bytes)) {}
    explicit TMemoryStream(std::string_view bytes) : data_(bytes.begin(), bytes.end()) {}
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return int64_t(data_.size()); }
    const std::vector<unsigned char>& Bytes() const { return data_; }

private:
    std::vector<unsigned char> data_;
    int64_t pos_ = 0;
};

using TFileStreamPtr = std::unique_ptr<TFileStream>;

// A platform text file: the open file, the name it was bound to and the
// write buffer it was given (text files are made in consolecb.h).
struct TTextFile {
    FILE* f = nullptr;
    std::string Name;
    std::unique_ptr<char[]> Buffer;

    TTextFile() = default;
    TTextFile(const TTextFile&) = delete;
    TTextFile& operator=(const TTextFile&) = delete;
    ~TTextFile();
    bool IsOpen() const { return f != nullptr; }
};

// State of the stream layer: the buffer size used for "default" (-1) and
// the pending I/O result of the calling thread.
struct StreamsState {
    int64_t DefaultStreamBufferSize = 2097152;
};
StreamsState& Streams();

// Opens an existing file for reading (bufferSize < 0: the default size,
// 0: unbuffered). Failure: OK false, Code 102, Msg the open error.
TSysResult ResetFile(const std::string& fileName, uint32_t mode, int64_t bufferSize, TFileStreamPtr& stream);
// Creates (or empties) a file for writing.
TSysResult RewriteFile(const std::string& fileName, uint32_t mode, int64_t bufferSize, TFileStreamPtr& stream);
// Short transfers leave OK true and set the pending I/O result to 100/101.
TSysResult BlockRead(TStream& stream, void* buffer, int64_t count, int64_t& done);
TSysResult BlockWrite(TStream& stream, const void* buffer, int64_t count, int64_t& done);
// Frees the stream, sets the variable to null, resets the pending I/O result.
void CloseFile(TFileStreamPtr& stream);
// Closes a text file and returns what IOResult then gives: 0, 101 when its
// written text could not all be put out, 103 when it was not open. The
// buffer stays with the record.
int CloseFile(TTextFile& file);

// Returns the pending I/O result of this thread and resets it to 0.
int IOResult();
// Sets the pending I/O result (used by text-file helpers).
void SetIOResult(int code);

// "Disk read error", ... ; with the flag, " (code)" follows a non-zero code.
std::string IOErrorMsg(int code, bool withCode);

// Address of the first byte, or nullptr for an empty array.
const unsigned char* BytesPtr(const std::vector<unsigned char>& bytes);

// First index >= max(start,0) whose element equals c (case-insensitive with
// ASCII upper-casing when caseSensitive is false); -1 when none.
int IndexInArray(char c, std::string_view chars, bool caseSensitive, int start);

// Trims blanks and control characters; appends '/' unless empty or present.
std::string IncludeTrailingPathDelimiter(const std::string& path);
// The path less one trailing '/'.
std::string NoSlash(const std::string& path);

// Substring search: 1-based position of the first occurrence of pattern that
// begins at or after offset, 0 when none (or empty pattern/text, offset < 1).
int64_t FastPosR(std::string_view pattern, std::string_view text, int64_t offset);
int64_t FastPosU(std::u16string_view pattern, std::u16string_view text, int64_t offset);
int64_t FastPosW(std::wstring_view pattern, std::wstring_view text, int64_t offset);

}  // namespace vx
