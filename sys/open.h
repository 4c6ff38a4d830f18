// Opening sequential files. `opseq` opens one file on a unit with a status
// ("old", "new", "wro", "nwk"), a form ("formatted", "unformatted",
// "stream") and an optional record length, proving each opening by inquiry
// and a trial write or rewind, with up to four tries. `opsfpn` opens a file
// of a type ("header", "formatted", "unformatted", "print") by its full
// name: conversion of binary files of other compilers, recognition and
// indexing of Header Array files, temporary-copy marks, the echo and the
// creation information, and the report of a failure. `opsfl` gets the name
// (given or asked for) and opens it; `opfile` and `opflps` are its fronts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hv {

// Outcome of the latest `opseq` (`oseq`).
struct Oseq {
  std::int32_t omess = 0;       // reason code of the last failed try
  std::int32_t openiostat = 0;  // I/O status of the last failed file statement
  bool openiostatset = false;   // openiostat is worth reporting
  bool inqerr = false;          // the failure was an inquiry by file name
};

// The latest opening by `opsfpn` (`hvcvnm`).
struct Hvcvnm {
  char convch = 'n';   // 'y': the file opened is a converted copy
  std::string convnm;  // 512: the name actually opened
  std::string convor;  // 512: the name given
  Hvcvnm();
};

// Services of other subsystems that the openers and closers call. Empty
// hooks do nothing (the defaults of the file layer alone).
struct FileHooks {
  // Builds / drops the header index of the Header Array file on a unit.
  std::function<void(std::int32_t unit)> create_har_file_index;
  std::function<void(std::int32_t unit)> remove_har_file_index;
  // Conversion of a binary file of another compiler: sets `convnm` (the
  // name to open) and `isconv`. Empty: no conversion.
  std::function<void(std::string_view filnam, bool& isconv, std::string& convnm, std::string& errmes)> hvcvbf;
  // Test for the compact-marker framing: may set omess to 22.
  std::function<void(std::string_view filnam, std::int32_t& omess, std::string& errmes)> hvlahtbf;
  // Reads (and echoes when `write`) the creation record of an old file.
  std::function<void(std::int32_t inun, std::string_view ftype, bool write, std::int32_t outun, std::string& errmes)>
      rcrepw;
  // One answer line from the terminal or the stored-input file.
  std::function<void(std::string& chstr, std::string& errmes)> hvincs;
  // Asked after a failed opening: enter a different name?
  std::function<void(bool& tryag, std::string& errmes)> hvdfnm;
};

struct OpenState {
  Oseq oseq;
  // Set by `WriteBeside` for the openings in its scope: the name of an
  // opening for writing becomes an output written beside (0 none, 1 one put
  // in place at the normal end, 2 one kept at every end).
  int beside_scope = 0;
  // Set by `OwnFileOpening` for the openers of the run's own files (the
  // temporary log, scratch and work files): an opening for writing creates
  // the file exclusively, never through a link, with no trial record and no
  // second try; a name already taken fails the opening (EEXIST) so that the
  // caller takes another.
  bool own_file = false;
  // Set by `LogFileOpening` for the openers of a log: an opening for
  // writing writes the file in place, locked before it is emptied, with no
  // trial record (a link at the name is replaced); a file another run
  // holds fails the opening (EWOULDBLOCK) and stays as it was.
  bool log_file = false;
  Hvcvnm hvcvnm;
  // The converted copies made in the run, each with the user's file it
  // stands for (full names): an opening of a copy names the user's file.
  std::vector<std::pair<std::string, std::string>> converted_copies;
  FileHooks hooks;
  // Set by a caller that has other names to try (the temporary log): a
  // refusal that another try cannot cure (permission, read-only file
  // system) ends `opseq`'s tries at once, without the waits.
  bool end_on_lasting_refusal = false;
  // Set by the openers of the Command and Stored-input files: the longest
  // line a formatted file opened by `opseq` gives (0: any), so that an
  // endless line is never read whole.
  std::size_t line_limit = 0;
  // Set by a caller whose file is named at the terminal (the options
  // menu's files): called with the name formed before `opsfl` opens it,
  // so that a name the run may not write stops the run first.
  std::function<void(std::string_view name)> check_name;
};

OpenState& open_state();

// Sets one of the opening flags above for the openings in its scope.
template <bool OpenState::*Flag>
class OpeningScope {
 public:
  OpeningScope() : saved_(open_state().*Flag) { open_state().*Flag = true; }
  ~OpeningScope() { open_state().*Flag = saved_; }
  OpeningScope(const OpeningScope&) = delete;
  OpeningScope& operator=(const OpeningScope&) = delete;

 private:
  bool saved_;
};

// The openings for writing in its scope make files of the run's own.
using OwnFileOpening = OpeningScope<&OpenState::own_file>;
// The openings for writing in its scope open a log.
using LogFileOpening = OpeningScope<&OpenState::log_file>;

// The longest line of a Command or Stored-input file.
inline constexpr std::size_t kInputLineLimit = std::size_t{1} << 20;

// Opens like `opflpn` ("old", "formatted") with the lines of the file held
// to `kInputLineLimit`.
void open_input_lines(std::int32_t unit, std::string_view fname, bool& openok, std::string& errmes);

// The stop for line `lineno` of the file `name` (`what` says which file)
// that is longer than `kInputLineLimit`: the line naming both, then
// "E-Input line longer than 1 MiB" (user error).
[[noreturn]] void stop_long_input_line(std::string_view caller, std::string_view what, std::string_view name,
                                       std::int32_t lineno, std::string& errmes);

void opseq(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view form,
           std::int32_t dsrecl, std::int32_t& acrecl, bool& openok, std::string& errmes);
void opsfpn(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view ftype,
            std::int32_t dsrecl, std::int32_t& acrecl, bool& openok, std::string& errmes);
void opflpn(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view ftype,
            bool& openok, std::string& errmes);
// `usnam` is a field whose size is its capacity (LU).
void opsfl(std::int32_t unit, bool knownm, std::string_view name, std::string_view status, std::string_view ftype,
           bool appsuf, std::string_view suffix, bool offdef, std::string_view defnm, std::int32_t dsrecl,
           std::int32_t& acrecl, std::string& usnam, std::int32_t& lusnam, bool ftfail, bool& openok,
           std::string& errmes);
void opfile(std::int32_t unit, std::string_view status, std::string_view ftype, std::string& fname, bool& openok,
            std::string& errmes);
void opflps(std::int32_t unit, std::string_view status, std::string_view ftype, std::string_view namexs,
            std::string_view suffix, std::string& fname, bool& openok, std::string& errmes);
void setishaifmaybe(std::int32_t thisunit, std::string_view thisfilename, std::string& errmes);
// Copies the lines of an existing text file onto an open text unit.
void hvaptf(std::int32_t appendtounit, std::string_view appendfilename, std::string& errmes);
// Advice on a failed opening; produces nothing in this program.
void opnofh(std::string_view fname, std::int32_t lfname, std::string_view status);

}  // namespace hv
