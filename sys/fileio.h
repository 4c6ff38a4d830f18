// File layer: the table of integer units and the record I/O on them.
//
// This is the only code of the model program that touches POSIX files.
// A unit carries one file opened by name with a status, an access
// (sequential, stream of bytes, direct by record number), a form (formatted
// text lines, or unformatted binary records) and, for direct files, a record
// length.  Unformatted sequential records are framed by a 4-byte
// little-endian length before and after each record's data.  Formatted lines
// that end in CR LF read as if they ended in LF.
//
// Every operation returns an I/O status: 0 success, negative end of file
// (or end of record), positive error.  A failing operation also leaves its
// own text in the optional `iomsg` argument and in the layer's record.
// Units 0, 5 and 6 are preconnected to standard error, input and output.
//
// Failures of the platform can be injected through `FileLayerState::fault`
// (tests run as root, so real permission denials do not happen).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sys/ring_reads.h"

namespace hv::fio {

enum class Access { sequential, stream, direct };
enum class Form { formatted, unformatted };
// old: must exist; fresh: must not exist; replace: created or emptied;
// unknown: opened if it exists, created otherwise.
enum class Status { old, fresh, replace, unknown };
enum class Action { read, readwrite };
enum class Disposal { keep, remove };

// I/O status values of the layer (besides positive errno values of the OS).
inline constexpr int ios_ok = 0;
inline constexpr int ios_eof = -1;
inline constexpr int ios_eor = -2;
inline constexpr int ios_wrong_form = 5001;      // formatted/unformatted mismatch
inline constexpr int ios_no_record = 5002;       // direct record not on file
inline constexpr int ios_not_connected = 5003;   // no file on the unit
inline constexpr int ios_bad_access = 5004;      // operation not for this access
inline constexpr int ios_after_endfile = 5008;   // read or write past end-of-file record
inline constexpr int ios_record_short = 5016;    // more data asked than the record holds
inline constexpr int ios_record_too_long = 5017; // record exceeds the record length
inline constexpr int ios_read_only = 5018;       // write on a unit opened for reading
inline constexpr int ios_corrupt = 5019;         // damaged record framing
inline constexpr int ios_line_too_long = 5031;   // a line longer than the unit's line limit
inline constexpr int ios_already_open = 5021;    // file connected to another unit
inline constexpr int ios_blank_name = 5023;      // no file name
inline constexpr int ios_injected = 5099;        // default status of an injected failure

// Operations at which a failure can be injected.
// `may_write`: the question whether an existing file may be opened for
// writing.
enum class Op { open, close, read, write, rewind, backspace, endfile, inquire_name, inquire_unit, may_write };

// Returns 0 to let the operation go ahead, or the I/O status it must fail with.
using FaultHook = std::function<int(Op op, int unit, std::string_view name)>;

struct Connection {
  std::FILE* fp = nullptr;
  bool preconnected = false;  // standard streams: never closed by the layer
  bool attached = false;      // a C stream bound to the unit by attach_stream
  bool owned = false;         // attached: the layer closes the stream
  bool seekable = true;
  std::string name;           // full name of the file, as the run knows it
  std::string path;           // full name of the file opened (empty: `name`): a file written beside its name
  bool have_id = false;
  bool regular = false;       // a regular file (devices are written through, never removed)
  std::uint64_t dev = 0, ino = 0;
  int write_errno = 0;        // first failed write or flush of the unit (0: none)
  Access access = Access::sequential;
  Form form = Form::formatted;
  std::int64_t recl = 0;      // direct record length; formatted sequential limit (0 none)
  bool read_only = false;
  enum class Last { none, read, write } last = Last::none;
  bool mid = false;           // sequential: may stand before the end of the file
  bool after_endfile = false; // sequential: an end-of-file record was written
  std::int64_t piece_left = -1; // record read in pieces: payload bytes not taken (-1: none open)
  std::uint32_t piece_len = 0;  // its length word
  std::size_t line_limit = 0;   // formatted reads: longest line taken (0: none)
};

// The layer's record: the unit table, the fault hook and the last failure text.
struct FileLayerState {
  std::map<int, Connection> units;
  FaultHook fault;
  std::map<Op, std::pair<int, int>> planned;  // op -> (failures left, status)
  std::string last_message;
  // The first failed write, flush or close of a file of the run (not the
  // terminal streams): its full name and the system's reason; empty name
  // when none failed.
  std::string failed_name;
  std::string failed_reason;
};

FileLayerState& state();

struct OpenSpec {
  int unit = 0;
  std::string name;            // trailing blanks are ignored
  Status status = Status::old;
  Access access = Access::sequential;
  Form form = Form::formatted;
  std::int64_t recl = 0;       // record length (direct: required; formatted: line limit)
  Action action = Action::readwrite;
  // A file created by this opening gets these permission bits exactly (-1:
  // 0666 less the umask).
  int mode = -1;
  // Non-empty: the file opened is written beside this name, which the run
  // knows it by (inquiries and messages give it).
  std::string shown_as;
  // A regular file is locked (advisory, exclusive) before it is emptied,
  // so that a file another process holds is never emptied: then the
  // opening fails with EWOULDBLOCK and the file stays as it was.
  bool lock = false;
};

// A character device is opened without being emptied and written through;
// a folder is refused (EISDIR).
int open(const OpenSpec& spec, std::string* iomsg = nullptr);
// Closing reports a write of the unit that failed before (a buffered write
// that reached the file only now included). `Disposal::remove` deletes only
// a regular file: a device stays.
int close(int unit, Disposal disposal, std::string* iomsg = nullptr);

// The permission bits a file made in place of `name` gets: those of the
// regular file it replaces (links not followed), else 0666 less the umask.
int replaced_mode(std::string_view name);
// The `attempt`-th name of a file written beside `name` (same folder, a
// name no longer than the system allows one name to be): the final
// component is a dot, "hv", the process, the attempt and as much of the
// final component of `name` as fits.
std::string beside_name(std::string_view name, int attempt);
// Renames `from` onto `to` (a symbolic link at `to` is replaced, never
// followed); 0 or the system's error.
int rename_file(std::string_view from, std::string_view to);
// Is `name` a symbolic link (dangling or not)?
bool is_link(std::string_view name);
// Does writing `name` in place reach a file that another name shares: a
// symbolic link, or a regular file with more than one hard link?
bool shares_file(std::string_view name);
// Removes the name (a link is removed, never its target); 0 or the error.
int remove_name(std::string_view name);

// The unit but `except` that holds the file `name` names (links followed:
// the same device and inode), or -1.
int unit_holding(std::string_view name, int except = -1);

// What an existing path that is to be written is, followed through links.
enum class PathKind { missing, regular, char_device, folder, other };
PathKind path_kind(std::string_view name);
// The word for a kind that cannot take a program's output ("folder",
// "pipe", "socket", "block device"), or empty for one that can.
std::string output_kind_refusal(std::string_view name);

// Sequential access: one record (formatted: one line without its end).
// An unformatted stream unit takes written records too, framed alike and
// always put at the end of the file (after every header and record written
// before), so that plain records and headers can follow one another there.
int write_record(int unit, std::string_view data, std::string* iomsg = nullptr);
int read_record(int unit, std::string& data, std::string* iomsg = nullptr);
// A formatted unit reads lines of at most `limit` characters (0: any): a
// longer line fails with ios_line_too_long, and nothing of it beyond the
// limit is read.
int set_line_limit(int unit, std::size_t limit);
// Unformatted sequential records in pieces, so that large payloads pass
// straight between the caller's memory and the file: `write_record_parts`
// writes one record whose payload is the parts joined in order;
// `record_open` reads the next record's leading length word, `record_take`
// the next bytes of its payload (asking for more than is left fails with
// ios_record_short and leaves the record open), and `record_close` passes
// over the rest of the payload without reading it and checks the closing
// length word. A record that is left open is closed by the next
// `record_open`, `read_record` or positioning of the unit.
int write_record_parts(int unit, std::initializer_list<std::string_view> parts, std::string* iomsg = nullptr);
int record_open(int unit, std::int64_t& length, std::string* iomsg = nullptr);
int record_take(int unit, void* buf, std::size_t n, std::string* iomsg = nullptr);
int record_close(int unit, std::string* iomsg = nullptr);
// Walks the unformatted records from the current position of a sequential
// or stream unit, handing `visit` the first `n` bytes of each payload (all
// of a shorter one) and passing over the rest by the length words, one
// read per record. Returns 0 when `visit` returned true (the unit then
// stands after that record), a negative status at the end of the file (the
// unit stands at the end), or a positive one for damaged framing or a
// failed read.
int scan_records(int unit, std::size_t n, const std::function<bool(std::string_view head)>& visit,
                 std::string* iomsg = nullptr);
int rewind(int unit, std::string* iomsg = nullptr);
int backspace(int unit, std::string* iomsg = nullptr);
int endfile(int unit, std::string* iomsg = nullptr);

// Stream access: bytes at a 0-based offset, or at the current position.
int write_bytes(int unit, std::string_view data, std::optional<std::int64_t> offset = std::nullopt,
                std::string* iomsg = nullptr);
int read_bytes(int unit, void* buf, std::size_t n, std::optional<std::int64_t> offset = std::nullopt,
               std::string* iomsg = nullptr);
// Stream access: several writes at the current position in one transfer.
// Write k is the pieces from ends[k-1] (0 for the first) up to ends[k]; each
// counts as one write for the injected failures. `done` is the number of
// writes whose bytes all reached the file; on a failure the unit stands
// after the bytes written.
int write_gathered(int unit, std::span<const std::string_view> pieces, std::span<const std::size_t> ends,
                   std::size_t& done, std::string* iomsg = nullptr);

// Stream access, for readers that know where the bytes they want lie:
// `plain_reads` tells whether reads of the unit can bypass the per-call
// checks (an unformatted stream unit on a positionable file, with no
// planned read failure and no fault hook). `read_pieces_at` then reads
// bytes at a 0-based offset into the pieces in order, in as few transfers
// as it can, without moving the unit; `got` counts the bytes that arrived
// (fewer than asked only at the end of the file). Writes still pending on
// the unit reach the file first.
struct ReadPiece {
  void* data = nullptr;
  std::size_t size = 0;
};
bool plain_reads(int unit);
int read_pieces_at(int unit, std::span<const ReadPiece> pieces, std::int64_t offset, std::size_t& got,
                   std::string* iomsg = nullptr);
// Many small reads at scattered offsets of a unit that `plain_reads`, in a
// few transfers, without moving the unit: each read's `got` tells the
// bytes that arrived (-1: it failed). False when the unit or the system
// cannot batch them; nothing is then read and the caller reads as usual.
bool read_scattered_at(int unit, std::span<ring::RingRead> reads);

// Direct access: records numbered from 1.
int write_direct(int unit, std::int64_t rec, std::string_view data, std::string* iomsg = nullptr);
int read_direct(int unit, std::int64_t rec, std::string& data, std::string* iomsg = nullptr);

int flush(int unit, std::string* iomsg = nullptr);
// Flushes every file open for writing (not the terminal streams); the
// first failure's status, or 0. Failures are kept in `failed_name` and
// `failed_reason` of the layer's record.
int flush_outputs(std::string* iomsg = nullptr);

struct NameInquiry {
  bool exists = false;
  bool opened = false;
  int unit = -1;
};
int inquire_name(std::string_view name, NameInquiry& out, std::string* iomsg = nullptr);

struct UnitInquiry {
  bool opened = false;
  std::string name;
  Access access = Access::sequential;
  Form form = Form::formatted;
  std::int64_t recl = 0;
  std::int64_t size = -1;      // bytes, -1 when unknown
  std::int64_t position = -1;  // 0-based byte offset, -1 when unknown
  bool read_only = false;
};
int inquire_unit(int unit, UnitInquiry& out, std::string* iomsg = nullptr);

// Binds a unit to an open C stream: formatted sequential records, never
// positioned. A previous connection of the unit is closed first (kept).
// `owned`: closing or detaching the unit closes the stream.
void attach_stream(int unit, std::FILE* fp, bool owned, std::string_view name);
// Unbinds a stream attached to the unit (nothing for another connection);
// units 0, 5 and 6 return to standard error, input and output.
void detach_stream(int unit);

// "SEQUENTIAL", "STREAM", "DIRECT", or "UNDEFINED" when no file is on the unit.
std::string access_word(int unit);
bool is_open(int unit);

// Is the status a condition of the device a write met (no space, the
// file-size limit, an I/O error, the disk quota), not a fault of the
// program?
bool device_condition(int ios);

// The layer's own text for a status value.
std::string error_text(int ios);

// Full name for a file name: absolute, with "." and ".." taken out. A
// ".." takes off the component before it as the text reads, except where
// that component is a symbolic link: there the name means what the system
// means, the parent of the folder the link leads to.
std::string full_name(std::string_view name);
// The folder whose parent a ".." after `folder` names: `folder` itself,
// unless it is a symbolic link, then the folder it leads to (links
// resolved by the system); `folder` unchanged when that cannot be found.
std::string folder_before_parent(std::string_view folder);

// Test aid: fail the next `times` operations `op` (on any unit but the
// terminal streams 0, 5 and 6) with `ios`;
// `times` 0 removes the plan for `op`.  The planned failures are checked
// before the fault hook.
void inject_failures(Op op, int times, int ios = ios_injected);
void clear_injected_failures();

// Could the user open the existing file `name` for writing (the system's
// answer, links followed, nothing opened or emptied)? 0, or the reason
// (EACCES for a read-only file or another user's), with the layer's text
// naming the file; an injected failure of `Op::may_write` answers too.
int may_write(std::string_view name, std::string* iomsg = nullptr);
// Does the last part of `name` fit the longest file name its folder takes:
// 0, or ENAMETOOLONG with the line naming the file.
int name_part_fits(std::string_view name, std::string* iomsg = nullptr);
// The device and inode of `name` when it is a regular file itself (a link
// is not followed); false otherwise.
bool regular_identity(std::string_view name, std::uint64_t& dev, std::uint64_t& ino);
// Gives the file `name` the permission bits `mode`; 0 or the system's error.
int set_mode(std::string_view name, int mode);

}  // namespace hv::fio
