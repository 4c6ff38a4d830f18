// File layer: unit table, opening and closing, sequential, stream and
// direct record I/O, positioning and inquiry, on POSIX files.
#include "sys/fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "sys/platform.h"

namespace hv::fio {

namespace {

// Strips blanks only, as names may come padded to a fixed length; tabs and leading blanks stay
// part of the name. A text of blanks alone becomes empty, which `open` refuses as a blank name.
std::string trim_right(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return std::string(s.substr(0, n));
}

// The standard connection of units 0, 5 and 6.
Connection standard_connection(int unit) {
  Connection c;
  c.preconnected = true;
  // Held as not positionable even when the stream is redirected to a file, so `tell` gives -1 and
  // no seek or truncation is tried on it. `preconnected` in turn keeps `release_stream` from
  // closing it.
  c.seekable = false;
  if (unit == 5) {
    c.fp = stdin;
    c.name = "/dev/stdin";
    c.read_only = true;
  } else if (unit == 6) {
    c.fp = stdout;
    c.name = "/dev/stdout";
  } else {
    c.fp = stderr;
    c.name = "/dev/stderr";
  }
  return c;
}

bool is_standard_unit(int unit) { return unit == 0 || unit == 5 || unit == 6; }

// Runs inside the initialisation of the static in `state()`, so it fills a local table and must
// not call `state()` itself, directly or through a helper.
FileLayerState make_state() {
  FileLayerState st;
  for (int u : {0, 5, 6}) st.units.emplace(u, standard_connection(u));
  return st;
}

// Keeps the first failed write of the run's files in the layer's record.
void note_write_failure(Connection& c, int err) {
  if (c.preconnected) return;
  // The first error of a connection stays, because later ones are often only its consequences. A
  // zero `errno` becomes EIO, since a non-zero `write_errno` is what tells `close` and
  // `flush_outputs` that output was lost.
  if (c.write_errno == 0) c.write_errno = err == 0 ? EIO : err;
  FileLayerState& st = state();
  // Name and reason are set together from one connection and later failures leave them alone, so
  // they describe the same file.
  if (st.failed_name.empty()) {
    st.failed_name = c.name;
    st.failed_reason = std::strerror(c.write_errno);
  }
}

// A flush whose failure is not the caller's to report: kept for the close.
void flush_noting(Connection& c) {
  if (c.fp && std::fflush(c.fp) != 0) note_write_failure(c, errno);
}

// Ends a connection's use of its stream: standard and borrowed streams are
// flushed, the others closed. Returns false when closing failed (errno set).
bool release_stream(Connection& c) {
  if (!c.fp) return true;
  if (c.preconnected || (c.attached && !c.owned)) {
    std::fflush(c.fp);
    return true;
  }
  // After `fclose` the stream is gone even when it reports an error, so `fp` must not be used
  // again; the callers erase the connection right after this.
  if (std::fclose(c.fp) != 0) {
    note_write_failure(c, errno);
    return false;
  }
  return true;
}

int fail(int ios, std::string text, std::string* iomsg) {
  // The copy into `last_message` must come before the move into `iomsg`, which empties `text`.
  // Handing `ios` back lets callers write `return fail(...)`.
  state().last_message = text;
  if (iomsg) *iomsg = std::move(text);
  return ios;
}

int fail_errno(int err, std::string_view what, std::string_view name, std::string* iomsg) {
  // Zero would read as success to the caller, so a failure without an `errno` is reported as EIO.
  if (err == 0) err = EIO;
  std::string text(what);
  if (!name.empty()) {
    text += " '";
    text += name;
    text += "'";
  }
  text += ": ";
  text += std::strerror(err);
  return fail(err, std::move(text), iomsg);
}

// Checks the planned failures and the fault hook; non-zero: fail with it.
int injected(Op op, int unit, std::string_view name, std::string* iomsg) {
  auto& st = state();
  // Planned failures leave the terminal streams (units 0, 5, 6) alone.
  auto it = st.planned.find(op);
  if (!is_standard_unit(unit) && it != st.planned.end() && it->second.first > 0) {
    // Read before the erase, which ends the iterator. With a plan of two failures the count goes
    // 2, 1, 0: two calls fail, the entry is removed at the second, and the third call goes
    // through.
    int ios = it->second.second;
    if (--it->second.first == 0) st.planned.erase(it);
    return fail(ios, "Injected failure of the file layer", iomsg);
  }
  // The hook is asked for the standard units too, unlike the planned failures, and only when no
  // planned failure was due.
  if (st.fault) {
    int ios = st.fault(op, unit, name);
    if (ios != 0) return fail(ios, "Injected failure of the file layer", iomsg);
  }
  return 0;
}

// The one lookup of a unit by the identity of its file: the lowest unit
// but `except` whose file is the file `sb` describes, or -1.
int unit_by_identity(const struct stat& sb, int except) {
  for (const auto& [u, c] : state().units) {
    // `dev` and `ino` mean something only once `open` has set `have_id`. Comparing them finds a
    // file that is already connected under another path, a symbolic link or a hard link.
    if (u == except || !c.have_id) continue;
    if (c.dev == static_cast<std::uint64_t>(sb.st_dev) && c.ino == static_cast<std::uint64_t>(sb.st_ino)) return u;
  }
  return -1;
}

// The pointer is good only until the unit is erased from the table, so callers copy what they
// still need before that.
Connection* find(int unit) {
  auto& u = state().units;
  auto it = u.find(unit);
  return it == u.end() ? nullptr : &it->second;
}

int not_connected(int unit, std::string* iomsg) {
  return fail(ios_not_connected, "No file is connected to unit " + std::to_string(unit), iomsg);
}

// Switches a stream between reading and writing as C requires.
void set_last(Connection& c, Connection::Last want) {
  // A stream open for update needs a positioning call between output and input. A seek by zero
  // from the current place provides it without moving; after `Last::none` nothing has been read or
  // written since the last seek or opening, so none is needed.
  if (c.seekable && c.last != Connection::Last::none && c.last != want) {
    std::fseek(c.fp, 0, SEEK_CUR);
  }
  c.last = want;
}

// Gives -1 for a stream that cannot be positioned and also when `ftello` fails, so callers test
// for `pos >= 0` before using the value.
std::int64_t tell(Connection& c) { return c.seekable ? static_cast<std::int64_t>(ftello(c.fp)) : -1; }

int write_error(Connection& c, std::string* iomsg);

int seek_to(Connection& c, std::int64_t off, std::string* iomsg) {
  if (!c.seekable) return fail(ios_bad_access, "Unit cannot be positioned", iomsg);
  // What is still held for the file goes first: a failure is the write's.
  if (c.last == Connection::Last::write && std::fflush(c.fp) != 0) return write_error(c, iomsg);
  if (fseeko(c.fp, static_cast<off_t>(off), SEEK_SET) != 0) {
    return fail_errno(errno, "Cannot position file", c.name, iomsg);
  }
  // The seek itself allows either reading or writing next, hence `none`. A record being read in
  // pieces is forgotten too, or `finish_piece` would look for its closing word at the wrong place.
  // `mid` is left alone, so callers that need it set it themselves.
  c.last = Connection::Last::none;
  c.piece_left = -1;
  return 0;
}

std::int64_t file_size(Connection& c) {
  // `fstat` does not see bytes still in the stream's buffer, so they are flushed first; without
  // that a record just written would be missing from the size. A failed flush is kept for the
  // close.
  if (c.last == Connection::Last::write) flush_noting(c);
  struct stat sb;
  if (fstat(fileno(c.fp), &sb) != 0) return -1;
  return static_cast<std::int64_t>(sb.st_size);
}

// A sequential write makes its record the last one of the file.
int truncate_if_mid(Connection& c, std::string* iomsg) {
  // `mid` says that file data may lie beyond the position. If a 100-byte file was read up to byte
  // 40, the next sequential write cuts it to 40 bytes. The flag is cleared at once, so a run of
  // writes asks for the size only the first time.
  if (!c.mid || !c.seekable) return 0;
  c.mid = false;
  std::int64_t pos = tell(c);
  std::int64_t size = file_size(c);
  if (pos >= 0 && size > pos) {
    if (ftruncate(fileno(c.fp), static_cast<off_t>(pos)) != 0) {
      return fail_errno(errno, "Cannot shorten file", c.name, iomsg);
    }
    // The cut was made on the descriptor, behind the stream, so the stream is positioned anew;
    // `start_sequential_write` then marks it as writing again.
    c.last = Connection::Last::none;
    fseeko(c.fp, static_cast<off_t>(pos), SEEK_SET);
  }
  return 0;
}

// The byte order is fixed as low byte first whatever the host's is, so record lengths read the
// same on any machine.
void put_le32(char* p, std::uint32_t v) {
  p[0] = static_cast<char>(v & 0xff);
  p[1] = static_cast<char>((v >> 8) & 0xff);
  p[2] = static_cast<char>((v >> 16) & 0xff);
  p[3] = static_cast<char>((v >> 24) & 0xff);
}

std::uint32_t get_le32(const char* p) {
  // The step through `unsigned char` keeps a byte of 0x80 or more from being sign-extended into
  // the higher bits. Bytes 2C 01 00 00 give 44 + 256 = 300.
  auto b = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(p[i])); };
  return b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
}

int write_error(Connection& c, std::string* iomsg) {
  // Taken first, because the calls below may change `errno`. Besides the returned status, the
  // error is noted on the connection, so `close` with `keep` still fails when the caller ignored
  // this one.
  int err = errno;
  std::clearerr(c.fp);
  note_write_failure(c, err);
  return fail_errno(err, "Error writing file", c.name, iomsg);
}

int read_error(Connection& c, std::string* iomsg) {
  int err = errno;
  // Clearing the error mark lets a later read be tried. Nothing is noted for the close, as a
  // failed read loses no output.
  std::clearerr(c.fp);
  return fail_errno(err, "Error reading file", c.name, iomsg);
}

int check_access(Connection& c, Access want, std::string* iomsg) {
  if (c.access != want) return fail(ios_bad_access, "Operation not allowed for the access of this unit", iomsg);
  return 0;
}

// Passes over the rest of a record being read in pieces and checks its
// closing length word.
int finish_piece(Connection& c, std::string* iomsg) {
  // `piece_left` is -1 when no record is open, 0 when its data is used up but the closing word is
  // still unread, and otherwise the bytes left. For a 12-byte record with 8 bytes taken, this
  // skips 4 and then expects a closing word of 12.
  if (c.piece_left < 0) return 0;
  const std::int64_t left = c.piece_left;
  // Reset before anything below can fail, so a damaged record is not taken up again by the next
  // call.
  c.piece_left = -1;
  if (left > 0 && fseeko(c.fp, static_cast<off_t>(left), SEEK_CUR) != 0) {
    return fail_errno(errno, "Cannot position file", c.name, iomsg);
  }
  char m[4];
  if (std::fread(m, 1, 4, c.fp) != 4) {
    if (std::ferror(c.fp)) return read_error(c, iomsg);
    std::clearerr(c.fp);
    return fail(ios_corrupt, "Damaged record framing in file '" + c.name + "'", iomsg);
  }
  if (get_le32(m) != c.piece_len) {
    return fail(ios_corrupt, "Record length markers differ in file '" + c.name + "'", iomsg);
  }
  return 0;
}

// Readies a unit for writing one plain record: a sequential unit writes at
// its position and makes the record the file's last; an unformatted stream
// unit (a Header Array file holding plain records among its headers) puts
// the record, framed as on a sequential unit, at the end of the file, where
// the next header goes, whatever was read or written last.
int ready_record_write(Connection& c, std::string* iomsg) {
  if (c.access == Access::stream && c.form == Form::unformatted) {
    if (c.read_only) return fail(ios_read_only, "Cannot write to a file opened for reading", iomsg);
    if (!c.seekable) return fail(ios_bad_access, "Unit cannot be positioned", iomsg);
    // The seek comes on every such write, since header reads and writes may have left the position
    // anywhere in the file. It also covers the switch from reading to writing, so `last` can be
    // set directly.
    if (fseeko(c.fp, 0, SEEK_END) != 0) return fail_errno(errno, "Cannot position file", c.name, iomsg);
    c.last = Connection::Last::write;
    return 0;
  }
  if (int e = check_access(c, Access::sequential, iomsg)) return e;
  if (c.read_only) return fail(ios_read_only, "Cannot write to a file opened for reading", iomsg);
  return 0;
}

// Positions a sequential unit for writing ready_record_write let through.
int start_sequential_write(Connection& c, std::string* iomsg) {
  // This step may cut the file, so callers run it only after the length checks; a record refused
  // as too long then leaves the file's contents untouched.
  if (c.access != Access::sequential) return 0;
  // Still reads from the stream, so it has to come before the switch to writing.
  if (int e = finish_piece(c, iomsg)) return e;
  c.after_endfile = false;
  set_last(c, Connection::Last::write);
  if (int e = truncate_if_mid(c, iomsg)) return e;
  // Needed a second time because a cut in `truncate_if_mid` resets `last` to `none`, and
  // `file_size` and `seek_to` flush only when it says `write`.
  set_last(c, Connection::Last::write);
  return 0;
}

}  // namespace

FileLayerState& state() {
  // Built at the first call, so code that runs during the start-up of other files can already use
  // the units. Every function of the layer works on this one object.
  static FileLayerState st = make_state();
  return st;
}

void inject_failures(Op op, int times, int ios) {
  auto& p = state().planned;
  // A count of zero or less withdraws the plan for this operation; a new plan replaces the old one
  // rather than adding to it.
  if (times <= 0) {
    p.erase(op);
  } else {
    p[op] = {times, ios};
  }
}

void clear_injected_failures() {
  state().planned.clear();
  state().fault = nullptr;
}

std::string folder_before_parent(std::string_view folder) {
  const std::string f = trim_right(folder);
  struct stat sb;
  // `lstat` looks at the name itself, not at what a link leads to. A missing name or one that is
  // no link comes back as given, trimmed of its trailing blanks.
  if (f.empty() || ::lstat(f.c_str(), &sb) != 0 || !S_ISLNK(sb.st_mode)) return f;
  char* real = ::realpath(f.c_str(), nullptr);
  // A link that leads nowhere cannot be resolved, so its own text is kept.
  if (real == nullptr) return f;
  std::string out(real);
  std::free(real);
  return out;
}

// Reads ".." as the system does when links are in the way. If `/a/link` leads to `/b/c`, then
// `/a/link/../x` gives `/b/x`: at ".." the kept `/a/link` is swapped for `/b/c`, its parent `/b`
// stays, and `x` is added. Plain text handling would give `/a/x`, another file.
std::string full_name(std::string_view name) {
  namespace fs = std::filesystem;
  std::string n = trim_right(name);
  if (n.empty()) return n;
  std::error_code ec;
  const fs::path p = fs::absolute(fs::path(n), ec);
  // Without a usable current folder the trimmed name is returned as it is, so the result need not
  // be absolute.
  if (ec) return n;
  // The components in order; a ".." takes off the last one kept, as the
  // text reads, unless what it takes off is a symbolic link: then the
  // folder the link leads to is the one left.
  fs::path out = p.root_path();
  bool resolved = false;
  for (const fs::path& part : p.relative_path()) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // At the root there is nothing to take off, so ".." leaves it as it is.
      if (out.has_relative_path()) {
        const std::string real = folder_before_parent(out.string());
        if (real != out.string()) {
          out = fs::path(real);
          resolved = true;
        }
        out = out.parent_path();
      }
      continue;
    }
    out /= part;
  }
  if (!resolved) return p.lexically_normal().string();
  // A name that ends in a separator keeps it.
  if (n.back() == '/' && out.has_relative_path()) out += "/";
  return out.lexically_normal().string();
}

// Refusals for a blank name, a bad record length, a folder or a file held by another unit come
// before the unit's old file is let go and leave that connection as it was. A failure after that
// point leaves the unit without any file. The new connection enters the table only as the very
// last step.
int open(const OpenSpec& spec, std::string* iomsg) {
  std::string name = trim_right(spec.name);
  if (int f = injected(Op::open, spec.unit, name, iomsg)) return f;
  if (name.empty()) return fail(ios_blank_name, "File name is blank", iomsg);
  if (spec.access == Access::direct && spec.recl <= 0) {
    return fail(ios_bad_access, "Direct access needs a positive record length", iomsg);
  }
  std::string full = full_name(name);
  // A failure names the file the user knows: an output's own name when
  // `name` is the fresh file made beside it.
  const std::string shown = spec.shown_as.empty() ? name : full_name(trim_right(spec.shown_as));

  struct stat sb;
  // `stat` follows links, so the identity compared below is that of the file in the end, not of a
  // link to it.
  bool exists = ::stat(name.c_str(), &sb) == 0;
  if (exists) {
    if (S_ISDIR(sb.st_mode)) return fail_errno(EISDIR, "Cannot open file", shown, iomsg);
    // The unit itself is left out of the search: opening its own file again is allowed, as the old
    // connection is closed just below.
    if (const int u = unit_by_identity(sb, spec.unit); u >= 0) {
      return fail(ios_already_open, "File '" + name + "' is already connected to unit " + std::to_string(u), iomsg);
    }
  }
  // A unit that holds a file is closed (kept) before it takes the new one.
  if (Connection* old = find(spec.unit)) {
    // A failing close does not stop the opening, but `release_stream` enters it in the layer's
    // record of failed writes.
    release_stream(*old);
    state().units.erase(spec.unit);
  }

  bool ro = spec.action == Action::read;
  int flags = ro ? O_RDONLY : O_RDWR;
  switch (spec.status) {
    case Status::old:
      if (!exists) return fail_errno(ENOENT, "Cannot open file", shown, iomsg);
      break;
    case Status::fresh:
      // With O_EXCL the system makes the check and the creation one step, so a name that already
      // exists fails here and its file is not reused. The earlier `exists` could be out of date by
      // now.
      flags |= O_CREAT | O_EXCL;
      break;
    case Status::replace:
      // Only a regular file is emptied: a device is written through.
      flags |= O_CREAT;
      if (!exists || S_ISREG(sb.st_mode)) flags |= O_TRUNC;
      break;
    case Status::unknown:
      flags |= O_CREAT;
      break;
  }
  // Creating or emptying goes with write access, so a request for reading becomes read and write.
  // As every status but `old` adds O_CREAT, only an `old` file opened with `Action::read` stays
  // read-only.
  if (ro && (flags & (O_CREAT | O_TRUNC))) {
    flags = (flags & ~O_RDONLY) | O_RDWR;
    ro = false;
  }
  // An exclusive creation never follows a link at the name.
  if (flags & O_EXCL || spec.lock) flags |= O_NOFOLLOW;
  // A locked opening empties the file only once it holds the lock.
  const bool empty_after_lock = spec.lock && (flags & O_TRUNC) != 0;
  // With the flag left in, the open call itself would wipe a file that another run holds locked,
  // before the lock could refuse it.
  if (empty_after_lock) flags &= ~O_TRUNC;
  // O_CLOEXEC keeps the descriptor out of programs the run starts. The mode 0666 is narrowed by
  // the process's umask when a file is created.
  int fd = ::open(name.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return fail_errno(errno, "Cannot open file", shown, iomsg);
  if (spec.lock) {
    struct stat lsb;
    // Only regular files are locked; a device opens without one. When the lock is refused, `err`
    // is already set, so the emptying below is skipped.
    int err = ::fstat(fd, &lsb) != 0 ? errno : S_ISREG(lsb.st_mode) ? lock_descriptor(fd) : 0;
    if (err == 0 && empty_after_lock && S_ISREG(lsb.st_mode) && ::ftruncate(fd, 0) != 0) err = errno;
    if (err != 0) {
      ::close(fd);
      return fail_errno(err, err == EWOULDBLOCK ? "File in use by another run" : "Cannot open file", shown, iomsg);
    }
  }
  // `fchmod` is not narrowed by the umask, so the file gets the mode exactly as asked. It applies
  // only to a file this call has just created; one that existed keeps its permissions.
  if (spec.mode >= 0 && (flags & O_EXCL)) ::fchmod(fd, static_cast<mode_t>(spec.mode));
  // Kind, size and identity are taken from the open descriptor, not from the earlier `stat`: the
  // file may have been created only now, or the name may have come to mean another file in
  // between.
  struct stat fsb;
  if (fstat(fd, &fsb) != 0 || S_ISDIR(fsb.st_mode)) {
    int err = S_ISDIR(fsb.st_mode) ? EISDIR : errno;
    ::close(fd);
    return fail_errno(err, "Cannot open file", shown, iomsg);
  }
  std::FILE* fp = fdopen(fd, ro ? "rb" : "r+b");
  // `fdopen` takes over the descriptor only when it succeeds, so on failure it has to be closed
  // here.
  if (!fp) {
    int err = errno;
    ::close(fd);
    return fail_errno(err, "Cannot open file", shown, iomsg);
  }
  Connection c;
  c.fp = fp;
  c.name = spec.shown_as.empty() ? full : full_name(spec.shown_as);
  // `name` is what messages and inquiries show; `path` is set only when the bytes really go to
  // another file beside it. `close` uses `path`, when there is one, to delete the right file.
  if (!spec.shown_as.empty()) c.path = full;
  c.have_id = true;
  c.regular = S_ISREG(fsb.st_mode);
  // Other kinds of file count as positionable when the system accepts a seek on them, which a pipe
  // does not.
  c.seekable = c.regular || ::lseek(fd, 0, SEEK_CUR) >= 0;
  c.dev = static_cast<std::uint64_t>(fsb.st_dev);
  c.ino = static_cast<std::uint64_t>(fsb.st_ino);
  c.access = spec.access;
  c.form = spec.form;
  c.recl = spec.recl > 0 ? spec.recl : 0;
  c.read_only = ro;
  // An existing file starts at its beginning with all its data still ahead. If the first operation
  // on a 50-byte file is a sequential write, the 50 bytes are therefore cut away before the record
  // goes out.
  c.mid = c.regular && fsb.st_size > 0;
  state().units[spec.unit] = c;
  return 0;
}

int close(int unit, Disposal disposal, std::string* iomsg) {
  Connection* c = find(unit);
  // An injected failure returns before anything is released, so the unit stays connected and can
  // be closed again.
  if (int f = injected(Op::close, unit, c ? c->name : std::string(), iomsg)) return f;
  if (!c) return 0;  // closing a unit with no file does nothing
  int ios = 0;
  // Copied now because `c` points into the table and is gone once the unit is erased.
  const std::string name = c->path.empty() ? c->name : c->path;
  const bool real_file = c->have_id && c->regular;
  const int earlier = c->write_errno;
  // A file that goes is no loss of the run's output: its failures are not kept.
  FileLayerState& st = state();
  const std::string kept_name = st.failed_name, kept_reason = st.failed_reason;
  const bool closed = release_stream(*c);
  // Puts back the record as it was before `release_stream`, so a failed flush of a file about to
  // be deleted does not count as lost output.
  if (disposal == Disposal::remove) {
    st.failed_name = kept_name;
    st.failed_reason = kept_reason;
  }
  if (!closed) {
    ios = fail_errno(errno, "Error closing file", name, iomsg);
  } else if (earlier != 0 && disposal == Disposal::keep) {
    ios = fail_errno(earlier, "Error writing file", name, iomsg);
  }
  state().units.erase(unit);
  // Units 0, 5 and 6 never stay empty after a close: they go back to the terminal streams.
  if (is_standard_unit(unit)) state().units.emplace(unit, standard_connection(unit));
  // Only a regular file is deleted; a file whose name now names something
  // else (a device put in its place) stays.
  struct stat now;
  // The `unlink` comes after the stream is closed. A file that is already gone is no failure, and
  // an error from the close takes precedence over one from the deletion.
  if (disposal == Disposal::remove && real_file && ::stat(name.c_str(), &now) == 0 && S_ISREG(now.st_mode)) {
    if (::unlink(name.c_str()) != 0 && errno != ENOENT && ios == 0) {
      ios = fail_errno(errno, "Cannot delete file", name, iomsg);
    }
  }
  return ios;
}

int write_record(int unit, std::string_view data, std::string* iomsg) {
  Connection* c = find(unit);
  if (int f = injected(Op::write, unit, c ? std::string_view(c->name) : std::string_view(), iomsg)) return f;
  if (!c) return not_connected(unit, iomsg);
  if (int e = ready_record_write(*c, iomsg)) return e;
  // A `recl` of zero means that no limit was given. The line end is not counted in the length.
  if (c->form == Form::formatted && c->recl > 0 && static_cast<std::int64_t>(data.size()) > c->recl) {
    return fail(ios_record_too_long, "Record longer than the record length of the unit", iomsg);
  }
  // The length word is held to 31 bits, 2147483647 bytes, the same bound the reading side applies
  // before it calls a length damaged.
  if (c->form == Form::unformatted && data.size() > 0x7fffffffu) {
    return fail(ios_record_too_long, "Record too long", iomsg);
  }
  if (int e = start_sequential_write(*c, iomsg)) return e;
  if (c->form == Form::formatted) {
    if (std::fwrite(data.data(), 1, data.size(), c->fp) != data.size() || std::fputc('\n', c->fp) == EOF) {
      return write_error(*c, iomsg);
    }
  } else {
    char m[4];
    // The same length stands before and after the data: "abc" takes 4 + 3 + 4 = 11 bytes. Readers
    // check the two against each other, and `backspace` uses the closing one to find the start of
    // the record.
    put_le32(m, static_cast<std::uint32_t>(data.size()));
    if (std::fwrite(m, 1, 4, c->fp) != 4 || std::fwrite(data.data(), 1, data.size(), c->fp) != data.size() ||
        std::fwrite(m, 1, 4, c->fp) != 4) {
      return write_error(*c, iomsg);
    }
  }
  return 0;
}

namespace {
// One line of at most the unit's limit, read no further than one
// character past it.
int read_limited_line(Connection& c, std::string& data, std::string* iomsg) {
  // Tells a last line without a line end, which counts, from a true end of file. For a file
  // holding only "ab" the first call gives "ab" and the next gives `ios_eof`.
  bool any = false;
  for (;;) {
    const int ch = std::getc(c.fp);
    if (ch == EOF) {
      if (std::ferror(c.fp)) return read_error(c, iomsg);
      std::clearerr(c.fp);
      if (!any) return fail(ios_eof, "End of file", iomsg);
      break;
    }
    any = true;
    if (ch == '\n') break;
    // The buffer is full, so only a line end may follow. With a limit of 5, "hello" and
    // "hello\r\n" pass, while "hello!" is refused at the sixth character.
    if (data.size() >= c.line_limit) {
      // A line of the full length may still end in a carriage return.
      if (ch == '\r') {
        const int next = std::getc(c.fp);
        if (next == '\n') break;
        if (next == EOF) {
          std::clearerr(c.fp);
          break;
        }
        // The character looked at is put back, so no more than one past the limit is used up.
        std::ungetc(next, c.fp);
      }
      data.clear();
      return fail(ios_line_too_long,
                  "Line longer than " + std::to_string(c.line_limit) + " characters in file '" + c.name + "'", iomsg);
    }
    data.push_back(static_cast<char>(ch));
  }
  if (!data.empty() && data.back() == '\r') data.pop_back();
  return 0;
}
}  // namespace

int set_line_limit(int unit, std::size_t limit) {
  Connection* c = find(unit);
  if (!c) return not_connected(unit, nullptr);
  // Zero takes the limit off again and sends `read_record` back to its own line reader.
  c->line_limit = limit;
  return 0;
}

int read_record(int unit, std::string& data, std::string* iomsg) {
  Connection* c = find(unit);
  if (int f = injected(Op::read, unit, c ? std::string_view(c->name) : std::string_view(), iomsg)) return f;
  if (!c) return not_connected(unit, iomsg);
  if (int e = check_access(*c, Access::sequential, iomsg)) return e;
  data.clear();
  // Past the end mark set by `endfile`, reads fail without touching the file until a rewind, a
  // backspace or a write clears the mark.
  if (c->after_endfile) return fail(ios_eof, "End of file", iomsg);
  set_last(*c, Connection::Last::read);
  // Data may follow the position from here on, so a later sequential write has to cut the file
  // first. Set before the read, so it holds for failed reads too.
  c->mid = true;
  // Passes over what is left of a record opened by `record_open`, so that reading starts at a
  // record boundary.
  if (int e = finish_piece(*c, iomsg)) return e;
  if (c->form == Form::formatted) {
    // One line through the C library's line reader (a last line without
    // its line end counts as a line).
    if (c->line_limit > 0) return read_limited_line(*c, data, iomsg);
    // Kept from call to call so that `getline` can reuse and grow one block per thread; `data`
    // receives a copy.
    thread_local char* buf = nullptr;
    thread_local std::size_t cap = 0;
    const ssize_t got = ::getline(&buf, &cap, c->fp);
    if (got < 0) {
      if (std::ferror(c->fp)) return read_error(*c, iomsg);
      std::clearerr(c->fp);
      return fail(ios_eof, "End of file", iomsg);
    }
    std::size_t len = static_cast<std::size_t>(got);
    if (len > 0 && buf[len - 1] == '\n') {
      --len;
    } else {
      // The last line came without a line end and set the end mark on the stream. Clearing it lets
      // the next read meet the end afresh and report `ios_eof`.
      std::clearerr(c->fp);
    }
    data.assign(buf, len);
    if (!data.empty() && data.back() == '\r') data.pop_back();
    return 0;
  }
  char m[4];
  std::size_t got = std::fread(m, 1, 4, c->fp);
  // Nothing at all where a length word should start is the normal end of the file; one to three
  // bytes there mean a record that was cut off.
  if (got == 0) {
    if (std::ferror(c->fp)) return read_error(*c, iomsg);
    std::clearerr(c->fp);
    return fail(ios_eof, "End of file", iomsg);
  }
  if (got < 4) {
    std::clearerr(c->fp);
    return fail(ios_corrupt, "Damaged record framing in file '" + c->name + "'", iomsg);
  }
  std::uint32_t len = get_le32(m);
  if (len > 0x7fffffffu) return fail(ios_corrupt, "Damaged record framing in file '" + c->name + "'", iomsg);
  std::int64_t pos = tell(*c);
  std::int64_t size = file_size(*c);
  // Checked before the buffer is sized, so a damaged length word cannot ask for up to 2 GB. At
  // position 4 with a length of 100 in a 50-byte file, 4 + 100 + 4 = 108 is past 50. Streams
  // without a position skip this and rely on the reads below.
  if (pos >= 0 && size >= 0 && pos + static_cast<std::int64_t>(len) + 4 > size) {
    return fail(ios_corrupt, "Damaged record framing in file '" + c->name + "'", iomsg);
  }
  data.resize(len);
  if (std::fread(data.data(), 1, len, c->fp) != len || std::fread(m, 1, 4, c->fp) != 4) {
    if (std::ferror(c->fp)) return read_error(*c, iomsg);
    std::clearerr(c->fp);
    return fail(ios_corrupt, "Damaged record framing in file '" + c->name + "'", iomsg);
  }
  if (get_le32(m) != len) {
    return fail(ios_corrupt, "Record length markers differ in file '" + c->name + "'", iomsg);
  }
  return 0;
}

int write_record_parts(int unit, std::initializer_list<std::string_view> parts, std::string* iomsg) {
  Connection* c = find(unit);
  if (int f = injected(Op::write, unit, c ? c->name : std::string(), iomsg)) return f;
  if (!c) return not_connected(unit, iomsg);
  if (c->form != Form::unformatted) {
    if (int e = check_access(*c, Access::sequential, iomsg)) return e;
    return fail(ios_wrong_form, "Unformatted record on a formatted unit", iomsg);
  }
  if (int e = ready_record_write(*c, iomsg)) return e;
  std::size_t total = 0;
  // The length word goes out ahead of the data, so the total must be known first. The parts are
  // then written one after another without being joined, and make a single record to a reader.
  for (std::string_view p : parts) total += p.size();
  if (total > 0x7fffffffu) return fail(ios_record_too_long, "Record too long", iomsg);
  if (int e = start_sequential_write(*c, iomsg)) return e;
  char m[4];
  put_le32(m, static_cast<std::uint32_t>(total));
  if (std::fwrite(m, 1, 4, c->fp) != 4) return write_error(*c, iomsg);
  for (std::string_view p : parts) {
    if (!p.empty() && std::fwrite(p.data(), 1, p.size(), c->fp) != p.size()) return write_error(*c, iomsg);
  }
  if (std::fwrite(m, 1, 4, c->fp) != 4) return write_error(*c, iomsg);
  return 0;
}

int record_open(int unit, std::int64_t& length, std::string* iomsg) {
  // Cleared first, so a caller that overlooks the status does not go on with an old length.
  length = 0;
  Connection* c = find(unit);
  if (int f = injected(Op::read, unit, c ? c->name : std::string(), iomsg)) return f;
  if (!c) return not_connected(unit, iomsg);
  if (int e = check_access(*c, Access::sequential, iomsg)) return e;
  if (c->form != Form::unformatted) return fail(ios_wrong_form, "Unformatted record on a formatted unit", iomsg);
  if (c->after_endfile) return fail(ios_eof, "End of file", iomsg);
  set_last(*c, Connection::Last::read);
  c->mid = true;
  if (int e = finish_piece(*c, iomsg)) return e;
  char m[4];
  const std::size_t got = std::fread(m, 1, 4, c->fp);
  if (got == 0) {
    if (std::ferror(c->fp)) return read_error(*c, iomsg);
    std::clearerr(c->fp);
    return fail(ios_eof, "End of file", iomsg);
  }
  if (got < 4) {
    std::clearerr(c->fp);
    return fail(ios_corrupt, "Damaged record framing in file '" + c->name + "'", iomsg);
  }
  const std::uint32_t len = get_le32(m);
  if (len > 0x7fffffffu) return fail(ios_corrupt, "Damaged record framing in file '" + c->name + "'", iomsg);
  // Opens the record for `record_take`, which counts `piece_left` down, while `piece_len` stays
  // for the check of the closing word. `record_close` ends it, as does the next record read, scan,
  // backspace or sequential write through `finish_piece`.
  c->piece_len = len;
  c->piece_left = len;
  length = len;
  return 0;
}

int record_take(int unit, void* buf, std::size_t n, std::string* iomsg) {
  Connection* c = find(unit);
  if (!c) return not_connected(unit, iomsg);
  if (c->piece_left < 0) return fail(ios_bad_access, "No record is open on the unit", iomsg);
  // Refused before anything is read, so the record stays open at the same place and a smaller
  // request can still follow.
  if (static_cast<std::int64_t>(n) > c->piece_left) {
    return fail(ios_record_short, "More data asked than the record holds in file '" + c->name + "'", iomsg);
  }
  if (n == 0) return 0;
  if (std::fread(buf, 1, n, c->fp) != n) {
    // After a short read the place within the record is no longer known. Dropping the record keeps
    // `finish_piece` from taking stray bytes for its closing word.
    c->piece_left = -1;
    if (std::ferror(c->fp)) return read_error(*c, iomsg);
    std::clearerr(c->fp);
    return fail(ios_corrupt, "Damaged record framing in file '" + c->name + "'", iomsg);
  }
  c->piece_left -= static_cast<std::int64_t>(n);
  return 0;
}

int record_close(int unit, std::string* iomsg) {
  Connection* c = find(unit);
  if (!c) return not_connected(unit, iomsg);
  // Succeeds when no record is open, so closing twice does no harm.
  return finish_piece(*c, iomsg);
}

// Shows `visit` the first `n` bytes of each record, or fewer for a shorter one, until it returns
// true; the unit then stands after that record. Without a match the scan ends with `ios_eof` at
// the end of the file. The bodies are skipped by arithmetic, not read.
int scan_records(int unit, std::size_t n, const std::function<bool(std::string_view head)>& visit,
                 std::string* iomsg) {
  Connection* c = find(unit);
  if (int f = injected(Op::read, unit, c ? c->name : std::string(), iomsg)) return f;
  if (!c) return not_connected(unit, iomsg);
  if (c->form != Form::unformatted || c->access == Access::direct) {
    return fail(ios_bad_access, "Operation not allowed for the access of this unit", iomsg);
  }
  if (!c->seekable) return fail(ios_bad_access, "Unit cannot be positioned", iomsg);
  if (c->access == Access::sequential && c->after_endfile) return fail(ios_eof, "End of file", iomsg);
  if (int e = finish_piece(*c, iomsg)) return e;
  // The scan reads from the descriptor, past the stream's buffer, so data still held there must
  // reach the file first.
  if (c->last == Connection::Last::write) flush_noting(*c);
  std::int64_t pos = tell(*c);
  if (pos < 0) return fail_errno(errno, "Cannot position file", c->name, iomsg);
  c->mid = true;
  const int fd = fileno(c->fp);
  // One read per record: its leading length word and first bytes, then
  // with the next read its closing length word beside the next record's.
  std::vector<char> buf(8 + n);
  auto corrupt = [&] { return fail(ios_corrupt, "Damaged record framing in file '" + c->name + "'", iomsg); };
  auto read_full = [&](std::size_t want, std::int64_t at) -> ssize_t {
    std::size_t got = 0;
    while (got < want) {
      const ssize_t r = ::pread(fd, buf.data() + got, want - got, static_cast<off_t>(at + static_cast<std::int64_t>(got)));
      if (r < 0) {
        if (errno == EINTR) continue;
        return -1;
      }
      if (r == 0) break;
      got += static_cast<std::size_t>(r);
    }
    return static_cast<ssize_t>(got);
  };
  // Example with `n` = 4 and a 10-byte record at 0: the first read covers bytes 0 to 7 and `pos`
  // moves to 4 + 10 = 14. The second read starts at 14 with the closing word, which must be 10,
  // and finds the next record at 18.
  std::int64_t prev_len = -1;  // length word of the record before, whose closing word is still to be checked
  for (;;) {
    const std::size_t lead = prev_len >= 0 ? 4 : 0;
    const ssize_t got = read_full(lead + 4 + n, pos);
    if (got < 0) return fail_errno(errno, "Error reading file", c->name, iomsg);
    if (static_cast<std::size_t>(got) < lead) return corrupt();
    if (lead > 0 && get_le32(buf.data()) != static_cast<std::uint32_t>(prev_len)) {
      return fail(ios_corrupt, "Record length markers differ in file '" + c->name + "'", iomsg);
    }
    pos += static_cast<std::int64_t>(lead);
    // The closing word was there and nothing follows it, so the file ends cleanly between records.
    // The stream, which had not moved during the scan, is brought to that end.
    if (static_cast<std::size_t>(got) == lead) {
      seek_to(*c, pos, iomsg);
      c->mid = true;
      return fail(ios_eof, "End of file", iomsg);
    }
    if (static_cast<std::size_t>(got) < lead + 4) return corrupt();
    const std::uint32_t len = get_le32(buf.data() + lead);
    if (len > 0x7fffffffu) return corrupt();
    const std::size_t have = std::min<std::size_t>(static_cast<std::size_t>(got) - lead - 4, n);
    const std::size_t take = std::min<std::size_t>(len, n);
    // A head shorter than both the record and `n` means that the file ends inside the data.
    if (have < take) return corrupt();
    pos += 4 + static_cast<std::int64_t>(len);
    prev_len = len;
    // The text points into `buf`, which the next read overwrites, so `visit` must copy what it
    // wants to keep.
    if (visit(std::string_view(buf.data() + lead + 4, take))) {
      // No further round will check this record's closing word, so it is done here before the
      // match is accepted.
      const ssize_t r = read_full(4, pos);
      if (r < 0) return fail_errno(errno, "Error reading file", c->name, iomsg);
      if (r < 4) return corrupt();
      if (get_le32(buf.data()) != len) {
        return fail(ios_corrupt, "Record length markers differ in file '" + c->name + "'", iomsg);
      }
      if (int e = seek_to(*c, pos + 4, iomsg)) return e;
      c->mid = true;
      return 0;
    }
  }
}

int rewind(int unit, std::string* iomsg) {
  Connection* c = find(unit);
  if (int f = injected(Op::rewind, unit, c ? c->name : std::string(), iomsg)) return f;
  if (!c) return 0;  // rewinding a unit with no file does nothing
  if (c->access == Access::direct) return fail(ios_bad_access, "Cannot rewind a direct-access file", iomsg);
  c->after_endfile = false;
  // A stream that cannot be positioned, such as the terminal, accepts a rewind without effect
  // instead of failing.
  if (!c->seekable) return 0;
  if (int e = seek_to(*c, 0, iomsg)) return e;
  // The whole file now lies ahead, so a write that follows replaces it from the start.
  c->mid = true;
  return 0;
}

int backspace(int unit, std::string* iomsg) {
  Connection* c = find(unit);
  if (int f = injected(Op::backspace, unit, c ? c->name : std::string(), iomsg)) return f;
  if (!c) return not_connected(unit, iomsg);
  if (int e = check_access(*c, Access::sequential, iomsg)) return e;
  if (!c->seekable) return fail(ios_bad_access, "Unit cannot be positioned", iomsg);
  if (int e = finish_piece(*c, iomsg)) return e;
  c->mid = true;
  // The end mark counts as a record of its own: the first backspace after `endfile` steps back
  // over the mark only and leaves the position alone.
  if (c->after_endfile) {
    c->after_endfile = false;
    return 0;
  }
  if (c->last == Connection::Last::write) flush_noting(*c);
  std::int64_t pos = tell(*c);
  if (pos <= 0) return 0;
  int fd = fileno(c->fp);
  if (c->form == Form::unformatted) {
    char m[4];
    // Even an empty record takes 8 bytes, its two length words, so a smaller position cannot
    // follow a whole record.
    if (pos < 8 || pread(fd, m, 4, static_cast<off_t>(pos - 4)) != 4) {
      return fail(ios_corrupt, "Damaged record framing in file '" + c->name + "'", iomsg);
    }
    // With `pos` at 30 and a closing word of 10, the record starts at 30 - 8 - 10 = 12. The word
    // found there must also be 10, or the framing is damaged.
    std::int64_t start = pos - 8 - static_cast<std::int64_t>(get_le32(m));
    char lead[4];
    if (start < 0 || pread(fd, lead, 4, static_cast<off_t>(start)) != 4 || get_le32(lead) != get_le32(m)) {
      return fail(ios_corrupt, "Damaged record framing in file '" + c->name + "'", iomsg);
    }
    return seek_to(*c, start, iomsg);
  }
  // Formatted: the record before `pos` starts after the line end before it.
  std::int64_t i = pos - 1;
  std::vector<char> buf(4096);
  // The line end just before `pos` belongs to the record being stepped over and must not stop the
  // search. In "ab\ncd\n" at position 6, the one at 5 is passed, the one at 2 is found, and the
  // unit goes to 3.
  bool skip_own_end = true;
  while (i >= 0) {
    // Blocks of up to 4096 bytes are read from back to front, each ending at `i`, so a line longer
    // than one block is followed across as many as it needs.
    std::int64_t lo = i + 1 >= static_cast<std::int64_t>(buf.size()) ? i + 1 - static_cast<std::int64_t>(buf.size()) : 0;
    std::size_t n = static_cast<std::size_t>(i + 1 - lo);
    if (pread(fd, buf.data(), n, static_cast<off_t>(lo)) != static_cast<ssize_t>(n)) {
      return fail_errno(errno, "Error reading file", c->name, iomsg);
    }
    bool found = false;
    for (std::int64_t k = i; k >= lo; --k) {
      char ch = buf[static_cast<std::size_t>(k - lo)];
      if (skip_own_end) {
        skip_own_end = false;
        if (ch == '\n') continue;
      }
      if (ch == '\n') {
        i = k;
        found = true;
        break;
      }
    }
    if (found) break;
    i = lo - 1;
  }
  // When no line end was found, `i` has run down to -1 and the unit goes to the start of the file.
  // `mid` is still set, so a write now replaces the record stepped over and all after it.
  return seek_to(*c, i + 1, iomsg);
}

int endfile(int unit, std::string* iomsg) {
  Connection* c = find(unit);
  if (int f = injected(Op::endfile, unit, c ? c->name : std::string(), iomsg)) return f;
  if (!c) return not_connected(unit, iomsg);
  if (c->access == Access::direct) return fail(ios_bad_access, "Cannot end a direct-access file", iomsg);
  if (c->read_only) return fail(ios_read_only, "Cannot write to a file opened for reading", iomsg);
  if (!c->seekable) return 0;
  // The cut below works on the descriptor. Held bytes must be in the file by then, or they would
  // be written after it and lengthen the file again.
  flush_noting(*c);
  std::int64_t pos = tell(*c);
  if (pos >= 0 && ftruncate(fileno(c->fp), static_cast<off_t>(pos)) != 0) {
    return fail_errno(errno, "Cannot shorten file", c->name, iomsg);
  }
  c->mid = false;
  // Later reads report the end of the file until a rewind, a backspace or a sequential write.
  // Stream units have no such mark.
  if (c->access == Access::sequential) c->after_endfile = true;
  return 0;
}

int write_bytes(int unit, std::string_view data, std::optional<std::int64_t> offset, std::string* iomsg) {
  Connection* c = find(unit);
  if (int f = injected(Op::write, unit, c ? std::string_view(c->name) : std::string_view(), iomsg)) return f;
  if (!c) return not_connected(unit, iomsg);
  if (int e = check_access(*c, Access::stream, iomsg)) return e;
  if (c->read_only) return fail(ios_read_only, "Cannot write to a file opened for reading", iomsg);
  // Without an offset the bytes go where the unit stands. Unlike a sequential write, this one
  // never shortens the file, so data after the written part stays.
  if (offset) {
    if (int e = seek_to(*c, *offset, iomsg)) return e;
  }
  set_last(*c, Connection::Last::write);
  if (std::fwrite(data.data(), 1, data.size(), c->fp) != data.size()) return write_error(*c, iomsg);
  return 0;
}

// Sends several writes out with few system calls. `ends[k]` is the number of pieces up to the end
// of write `k`, so `ends` of {2, 5} means pieces 0 and 1, then 2 to 4. `done` tells the caller how
// many leading writes went out whole when an error stops the rest.
int write_gathered(int unit, std::span<const std::string_view> pieces, std::span<const std::size_t> ends,
                   std::size_t& done, std::string* iomsg) {
  done = 0;
  Connection* c = find(unit);
  // The planned failures, one check per write as for single writes: the
  // writes before the first failing one still go out.
  std::size_t nwrites = ends.size();
  int planned = 0;
  std::string planned_msg;
  for (std::size_t k = 0; k < ends.size(); ++k) {
    // The message goes to a local text, because a real failure of the earlier writes is reported
    // ahead of this one.
    if (int f = injected(Op::write, unit, c ? std::string_view(c->name) : std::string_view(), &planned_msg)) {
      planned = f;
      nwrites = k;
      break;
    }
  }
  if (nwrites > 0) {
    if (!c) return not_connected(unit, iomsg);
    if (int e = check_access(*c, Access::stream, iomsg)) return e;
    if (c->read_only) return fail(ios_read_only, "Cannot write to a file opened for reading", iomsg);
    set_last(*c, Connection::Last::write);
    // The pieces go straight to the descriptor at an explicit offset, so what the stream still
    // holds has to be written first to keep the order.
    if (std::fflush(c->fp) != 0) return write_error(*c, iomsg);
    const off_t start = ftello(c->fp);
    if (start < 0) return write_error(*c, iomsg);
    const int fd = fileno(c->fp);
    const std::size_t npieces = ends[nwrites - 1];
    std::vector<iovec> iov;
    iov.reserve(std::min<std::size_t>(npieces, IOV_MAX));
    std::size_t piece = 0, skip = 0;  // first piece not fully written, bytes of it written
    std::int64_t written = 0;
    int err = 0;
    while (piece < npieces && err == 0) {
      iov.clear();
      // One call takes at most IOV_MAX buffers; longer lists go out in several rounds.
      for (std::size_t k = piece; k < npieces && iov.size() < IOV_MAX; ++k) {
        const std::size_t from = k == piece ? skip : 0;
        if (pieces[k].size() > from) {
          iov.push_back({const_cast<char*>(pieces[k].data()) + from, pieces[k].size() - from});
        }
      }
      if (iov.empty()) break;
      const ssize_t got = pwritev(fd, iov.data(), static_cast<int>(iov.size()), start + written);
      if (got < 0) {
        if (errno == EINTR) continue;
        err = errno;
        break;
      }
      // No progress without an error would repeat for ever, so it is treated as a device error.
      if (got == 0) {
        err = EIO;
        break;
      }
      written += got;
      auto left = static_cast<std::size_t>(got);
      // A call may stop inside a piece. With pieces of 4, 10 and 4 bytes and 9 written, the first
      // piece is finished, 5 bytes are left over, and the next round starts at byte 5 of the
      // second.
      while (piece < npieces && left >= pieces[piece].size() - skip) {
        left -= pieces[piece].size() - skip;
        skip = 0;
        ++piece;
      }
      skip += left;
    }
    while (done < nwrites && ends[done] <= piece) ++done;
    // `pwritev` does not move the file position, so the stream is placed after the bytes that
    // really went out, also when only part of them did.
    if (fseeko(c->fp, start + written, SEEK_SET) != 0 && err == 0) err = errno;
    if (err != 0) {
      // `write_error` takes its reason from `errno`, which the seek above may have changed.
      errno = err;
      return write_error(*c, iomsg);
    }
  }
  if (planned != 0) {
    if (iomsg != nullptr) *iomsg = planned_msg;
    return planned;
  }
  return 0;
}

int read_bytes(int unit, void* buf, std::size_t n, std::optional<std::int64_t> offset, std::string* iomsg) {
  Connection* c = find(unit);
  if (int f = injected(Op::read, unit, c ? std::string_view(c->name) : std::string_view(), iomsg)) return f;
  if (!c) return not_connected(unit, iomsg);
  if (int e = check_access(*c, Access::stream, iomsg)) return e;
  if (offset) {
    if (int e = seek_to(*c, *offset, iomsg)) return e;
  }
  set_last(*c, Connection::Last::read);
  std::size_t got = std::fread(buf, 1, n, c->fp);
  // A short read at the end of the file is reported as `ios_eof`; the count read is not returned,
  // so callers that need it use `read_pieces_at`.
  if (got != n) {
    if (std::ferror(c->fp)) return read_error(*c, iomsg);
    std::clearerr(c->fp);
    return fail(ios_eof, "End of file", iomsg);
  }
  return 0;
}

bool plain_reads(int unit) {
  const Connection* c = find(unit);
  if (c == nullptr || c->access != Access::stream || c->form != Form::unformatted || !c->seekable) return false;
  const auto& st = state();
  // A fault hook or a planned read failure has to see each read. While one is set this answers
  // false, so that reads do not go past `injected`.
  if (st.fault || is_standard_unit(unit)) return false;
  const auto it = st.planned.find(Op::read);
  return it == st.planned.end() || it->second.first <= 0;
}

// Hands the reads to the ring on the unit's descriptor and leaves the stream's position alone.
// False comes back for a unit that is not plain, for a failed flush or from the ring itself, and
// no message is set.
bool read_scattered_at(int unit, std::span<ring::RingRead> reads) {
  if (!plain_reads(unit)) return false;
  Connection* c = find(unit);
  if (c->last == Connection::Last::write && std::fflush(c->fp) != 0) return false;
  return ring::ring_pread(fileno(c->fp), reads);
}

// Fills the pieces in order from one stretch of the file and leaves the unit's position where it
// was. Reaching the end of the file is not an error here: the status is 0 and `got` is less than
// the sum of the sizes.
int read_pieces_at(int unit, std::span<const ReadPiece> pieces, std::int64_t offset, std::size_t& got,
                   std::string* iomsg) {
  got = 0;
  Connection* c = find(unit);
  if (!c) return not_connected(unit, iomsg);
  if (int e = check_access(*c, Access::stream, iomsg)) return e;
  if (!c->seekable) return fail(ios_bad_access, "Unit cannot be positioned", iomsg);
  if (c->last == Connection::Last::write && std::fflush(c->fp) != 0) return write_error(*c, iomsg);
  const int fd = fileno(c->fp);
  std::vector<iovec> iov;
  std::size_t piece = 0, skip = 0;  // first piece not filled, bytes of it filled
  while (piece < pieces.size()) {
    iov.clear();
    for (std::size_t k = piece; k < pieces.size() && iov.size() < IOV_MAX; ++k) {
      const std::size_t from = k == piece ? skip : 0;
      if (pieces[k].size > from) iov.push_back({static_cast<char*>(pieces[k].data) + from, pieces[k].size - from});
    }
    if (iov.empty()) break;
    const ssize_t r = ::preadv(fd, iov.data(), static_cast<int>(iov.size()),
                               static_cast<off_t>(offset + static_cast<std::int64_t>(got)));
    if (r < 0) {
      if (errno == EINTR) continue;
      return fail_errno(errno, "Error reading file", c->name, iomsg);
    }
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
    auto left = static_cast<std::size_t>(r);
    // Steps over the pieces filled by this call; a rest smaller than the next piece becomes
    // `skip`, from which the following round goes on.
    while (piece < pieces.size() && left >= pieces[piece].size - skip) {
      left -= pieces[piece].size - skip;
      skip = 0;
      ++piece;
    }
    skip += left;
  }
  return 0;
}

int write_direct(int unit, std::int64_t rec, std::string_view data, std::string* iomsg) {
  Connection* c = find(unit);
  if (int f = injected(Op::write, unit, c ? std::string_view(c->name) : std::string_view(), iomsg)) return f;
  if (!c) return not_connected(unit, iomsg);
  if (int e = check_access(*c, Access::direct, iomsg)) return e;
  if (c->read_only) return fail(ios_read_only, "Cannot write to a file opened for reading", iomsg);
  if (rec < 1) return fail(ios_no_record, "Record number must be positive", iomsg);
  if (static_cast<std::int64_t>(data.size()) > c->recl) {
    return fail(ios_record_too_long, "Record longer than the record length of the unit", iomsg);
  }
  std::string full(data);
  // Each record takes its full length on file, so a short one is filled up with blanks on a
  // formatted unit and with zero bytes on an unformatted one.
  full.resize(static_cast<std::size_t>(c->recl), c->form == Form::formatted ? ' ' : '\0');
  // Records are counted from 1: record 3 of length 80 starts at byte 160.
  if (int e = seek_to(*c, (rec - 1) * c->recl, iomsg)) return e;
  set_last(*c, Connection::Last::write);
  if (std::fwrite(full.data(), 1, full.size(), c->fp) != full.size()) return write_error(*c, iomsg);
  return 0;
}

int read_direct(int unit, std::int64_t rec, std::string& data, std::string* iomsg) {
  Connection* c = find(unit);
  if (int f = injected(Op::read, unit, c ? std::string_view(c->name) : std::string_view(), iomsg)) return f;
  if (!c) return not_connected(unit, iomsg);
  if (int e = check_access(*c, Access::direct, iomsg)) return e;
  data.clear();
  // `file_size` also flushes what was written last, so a record just written is found here.
  std::int64_t size = file_size(*c);
  // The record must lie wholly within the file. With a length of 80 and 200 bytes on file, record
  // 3 would need 240 and is reported as missing, and no part of it is returned.
  if (rec < 1 || rec * c->recl > size) {
    return fail(ios_no_record, "Record " + std::to_string(rec) + " is not on file '" + c->name + "'", iomsg);
  }
  if (int e = seek_to(*c, (rec - 1) * c->recl, iomsg)) return e;
  set_last(*c, Connection::Last::read);
  data.resize(static_cast<std::size_t>(c->recl));
  if (std::fread(data.data(), 1, data.size(), c->fp) != data.size()) return read_error(*c, iomsg);
  return 0;
}

int flush(int unit, std::string* iomsg) {
  Connection* c = find(unit);
  if (!c) return not_connected(unit, iomsg);
  if (std::fflush(c->fp) != 0) return write_error(*c, iomsg);
  return 0;
}

int flush_outputs(std::string* iomsg) {
  int first = 0;
  for (auto& [u, c] : state().units) {
    // Standard streams and units opened for reading hold no output of the run's files.
    if (c.preconnected || c.read_only || c.fp == nullptr) continue;
    int ios = 0;
    if (std::fflush(c.fp) != 0) {
      ios = write_error(c, iomsg);
    } else if (c.write_errno != 0) {
      ios = fail_errno(c.write_errno, "Error writing file", c.name, iomsg);
    }
    // The loop goes on after a failure so that the other files are still written; the first status
    // found is returned.
    if (first == 0) first = ios;
  }
  return first;
}

int replaced_mode(std::string_view name) {
  const std::string n = trim_right(name);
  struct stat sb;
  // `lstat` keeps a link from lending its target's permissions; for a link or a missing file the
  // mode of a new file is worked out below.
  if (!n.empty() && ::lstat(n.c_str(), &sb) == 0 && S_ISREG(sb.st_mode)) return static_cast<int>(sb.st_mode & 07777);
  // The mask can only be read by setting it, so it is changed and put back at once. A mask of 022
  // gives 0666 less 022, which is 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<int>(0666 & ~mask);
}

std::string beside_name(std::string_view name, int attempt) {
  const std::string n = trim_right(name);
  const std::size_t slash = n.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : n.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? n : n.substr(slash + 1);
  // The process number keeps runs apart and `attempt` lets the caller try again with another name.
  // The file stays in the same folder, as a rename works only within one file system.
  const std::string lead = ".hv" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + "-";
  long most = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  if (most <= 0) most = 255;
  // The end of the base name is cut when the prefix would push it past the folder's limit. With a
  // limit of 255 and a 10-character prefix, 245 characters of it remain.
  const std::size_t room = static_cast<std::size_t>(most) > lead.size() ? static_cast<std::size_t>(most) - lead.size() : 0;
  return folder + lead + base.substr(0, std::min(room, base.size()));
}

int rename_file(std::string_view from, std::string_view to) {
  const std::string f = trim_right(from), t = trim_right(to);
  // An existing file at the target name is replaced in a single step by the system. Returns 0 or
  // the `errno` value.
  return ::rename(f.c_str(), t.c_str()) == 0 ? 0 : errno;
}

bool is_link(std::string_view name) {
  const std::string n = trim_right(name);
  struct stat sb;
  return !n.empty() && ::lstat(n.c_str(), &sb) == 0 && S_ISLNK(sb.st_mode);
}

bool shares_file(std::string_view name) {
  const std::string n = trim_right(name);
  struct stat sb;
  if (n.empty() || ::lstat(n.c_str(), &sb) != 0) return false;
  // True for a symbolic link and for a file with more than one hard link. Renaming a new file over
  // such a name would replace only that name and leave the old contents under the others.
  return S_ISLNK(sb.st_mode) || (S_ISREG(sb.st_mode) && sb.st_nlink > 1);
}

int remove_name(std::string_view name) {
  const std::string n = trim_right(name);
  // A name that is not there gives ENOENT, unlike in `close`, where it counts as success.
  return ::unlink(n.c_str()) == 0 ? 0 : errno;
}

int unit_holding(std::string_view name, int except) {
  const std::string n = trim_right(name);
  struct stat sb;
  // A file that does not exist has no identity to compare, so the answer is -1 even if a unit was
  // opened under that name.
  if (n.empty() || ::stat(n.c_str(), &sb) != 0) return -1;
  return unit_by_identity(sb, except);
}

PathKind path_kind(std::string_view name) {
  const std::string n = trim_right(name);
  struct stat sb;
  // As `stat` follows links, a link that leads nowhere is reported as missing.
  if (n.empty() || ::stat(n.c_str(), &sb) != 0) return PathKind::missing;
  if (S_ISREG(sb.st_mode)) return PathKind::regular;
  if (S_ISCHR(sb.st_mode)) return PathKind::char_device;
  if (S_ISDIR(sb.st_mode)) return PathKind::folder;
  return PathKind::other;
}

// Returns the word for the kind of file that output is refused on, or an empty text when nothing
// speaks against it; regular files, character devices and names not yet on disk pass.
std::string output_kind_refusal(std::string_view name) {
  const std::string n = trim_right(name);
  struct stat sb;
  if (n.empty() || ::stat(n.c_str(), &sb) != 0) return {};
  if (S_ISDIR(sb.st_mode)) return "folder";
  if (S_ISFIFO(sb.st_mode)) return "pipe";
  if (S_ISSOCK(sb.st_mode)) return "socket";
  if (S_ISBLK(sb.st_mode)) return "block device";
  return {};
}

int inquire_name(std::string_view name_in, NameInquiry& out, std::string* iomsg) {
  std::string name = trim_right(name_in);
  out = NameInquiry{};
  if (int f = injected(Op::inquire_name, -1, name, iomsg)) return f;
  if (name.empty()) return 0;
  struct stat sb;
  out.exists = ::stat(name.c_str(), &sb) == 0;
  std::string full = full_name(name);
  // Identity comes first, so a connected file is found through any of its names.
  int unit = out.exists ? unit_by_identity(sb, -1) : -1;
  for (auto it = state().units.begin(); unit < 0 && it != state().units.end(); ++it) {
    // A file not there by its name, or written beside it, answers to its name.
    const Connection& c = it->second;
    // The comparison by name serves two cases: the file is no longer on disk, or the output is
    // being written beside it under another path. If the name exists and the unit has no such
    // path, the name now leads to a different file and must not match.
    if (!c.preconnected && c.name == full && (!out.exists || !c.path.empty())) unit = it->first;
  }
  out.opened = unit >= 0;
  out.unit = unit;
  return 0;
}

int inquire_unit(int unit, UnitInquiry& out, std::string* iomsg) {
  // Reset first, so a unit with no file and an injected failure both leave the defaults in `out`.
  out = UnitInquiry{};
  Connection* c = find(unit);
  if (int f = injected(Op::inquire_unit, unit, c ? c->name : std::string(), iomsg)) return f;
  if (!c) return 0;
  out.opened = true;
  out.name = c->name;
  out.access = c->access;
  out.form = c->form;
  out.recl = c->recl;
  out.read_only = c->read_only;
  // Only here do size and position mean anything; otherwise both keep their defaults.
  if (c->seekable) {
    out.size = file_size(*c);
    out.position = tell(*c);
  }
  return 0;
}

void attach_stream(int unit, std::FILE* fp, bool owned, std::string_view name) {
  auto& units = state().units;
  if (Connection* old = find(unit)) {
    release_stream(*old);
    units.erase(unit);
  }
  Connection c;
  c.fp = fp;
  c.attached = true;
  // When false, the stream is only flushed at the end and the caller has to close it; when true,
  // `release_stream` closes it.
  c.owned = owned;
  // No seek or truncation is tried on a borrowed stream, whatever it is connected to.
  c.seekable = false;
  c.name = std::string(name);
  units[unit] = c;
}

void detach_stream(int unit) {
  Connection* c = find(unit);
  // Units connected by `open` are left alone, so a detach cannot close a file by mistake.
  if (!c || !c->attached) return;
  release_stream(*c);
  state().units.erase(unit);
  if (is_standard_unit(unit)) state().units.emplace(unit, standard_connection(unit));
}

std::string access_word(int unit) {
  Connection* c = find(unit);
  if (!c) return "UNDEFINED";
  switch (c->access) {
    case Access::sequential: return "SEQUENTIAL";
    case Access::stream: return "STREAM";
    case Access::direct: return "DIRECT";
  }
  return "UNDEFINED";
}

bool is_open(int unit) { return find(unit) != nullptr; }

// Picks out the errors that come from the storage, a full disk, a file size limit, a quota or a
// device error, from those caused by the request itself.
bool device_condition(int ios) { return ios == ENOSPC || ios == EFBIG || ios == EIO || ios == EDQUOT; }

std::string error_text(int ios) {
  switch (ios) {
    case ios_ok: return "";
    case ios_eof: return "end-of-file condition occurred";
    case ios_eor: return "end-of-record condition occurred";
    case ios_wrong_form: return "Tried formatted or unformatted read from opposite file type";
    case ios_no_record: return "Record number not on file";
    case ios_not_connected: return "No file is connected to the unit";
    case ios_bad_access: return "Operation not allowed for the access of the unit";
    case ios_after_endfile: return "Tried to read past end-of-file record";
    case ios_record_short: return "Attempted to read more data than exists in a record";
    case ios_record_too_long: return "Record longer than the record length";
    case ios_read_only: return "Write to a file opened for reading";
    case ios_corrupt: return "Damaged record framing";
    case ios_already_open: return "File is connected to another unit";
    case ios_blank_name: return "File name is blank";
    case ios_injected: return "Injected failure of the file layer";
    default: break;
  }
  // The layer's own codes were dealt with in the switch, so a positive value below 5000 that is
  // left is taken as an `errno` value.
  if (ios > 0 && ios < 5000) return std::strerror(ios);
  return "Unknown I/O status " + std::to_string(ios);
}

int may_write(std::string_view name, std::string* iomsg) {
  const std::string n = trim_right(name);
  // An injected refusal of the system reads as the system's own.
  std::string injected_text;
  if (int f = injected(Op::may_write, -1, n, &injected_text)) {
    // Values in the range of system errors get the same wording as a real refusal; others keep the
    // injected text.
    if (f > 0 && f < 5000) return fail_errno(f, "Cannot open file", full_name(n), iomsg);
    if (iomsg != nullptr) *iomsg = injected_text;
    return f;
  }
  // A blank name passes, as `open` is the one that refuses it. A missing file does not pass:
  // `access` fails for it with ENOENT.
  if (n.empty() || ::access(n.c_str(), W_OK) == 0) return 0;
  return fail_errno(errno, "Cannot open file", full_name(n), iomsg);
}

int name_part_fits(std::string_view name, std::string* iomsg) {
  const std::string n = trim_right(name);
  const std::size_t slash = n.rfind('/');
  const std::string part = slash == std::string::npos ? n : n.substr(slash + 1);
  // The folder whose limit counts: "x" asks for ".", "/x" for "/" and "/a/b/x" for "/a/b".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : n.substr(0, slash);
  // A folder still to be made has the limit of the system's file names.
  long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  if (longest <= 0) longest = NAME_MAX;
  if (part.size() <= static_cast<std::size_t>(longest)) return 0;
  return fail_errno(ENAMETOOLONG, "Cannot open file", full_name(n), iomsg);
}

bool regular_identity(std::string_view name, std::uint64_t& dev, std::uint64_t& ino) {
  const std::string n = trim_right(name);
  struct stat sb {};
  // A symbolic link is not followed and gives false, even when it leads to a regular file. `dev`
  // and `ino` are then left unchanged.
  if (::lstat(n.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode)) return false;
  dev = static_cast<std::uint64_t>(sb.st_dev);
  ino = static_cast<std::uint64_t>(sb.st_ino);
  return true;
}

int set_mode(std::string_view name, int mode) {
  const std::string n = trim_right(name);
  return ::chmod(n.c_str(), static_cast<mode_t>(mode)) == 0 ? 0 : errno;
}

}  // namespace hv::fio
