// Aids of the file-safety tests of trevo12: a run folder per case with the
// program, the model's auxiliary files and its input; a run of the built
// program with an argument vector (no shell), standard input closed, its
// output through a pipe, an optional file-size limit and a guard that ends
// a run that waits for ever; a snapshot of everything under the folder
// (type, inode, mode, bytes, link target) and the names that differ
// between two snapshots; the stop line "E-..." of a run's texts and the
// lines just before it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hv::safety {

// What a child ./trevo12 in `dir` needs (TEMP its "temp" folder), made
// before the fork: after it the child makes only system calls.
struct Launch {
  std::string folder;
  int uid = -1;  // the user the run runs as (-1: this process's)
  std::vector<std::string> words;
  std::vector<std::string> env;
  std::vector<char*> argv;
  std::vector<char*> envp;
  Launch(const std::filesystem::path& dir, const std::vector<std::string>& args);
  Launch(const Launch&) = delete;
  Launch& operator=(const Launch&) = delete;
};

// What one name under the folder is.
struct Entry {
  char type = '?';  // f regular, l link, d folder, p pipe, c/b device, s socket
  ino_t inode = 0;
  mode_t mode = 0;
  dev_t rdev = 0;
  std::string bytes;  // a regular file's content, a link's target
  bool operator==(const Entry&) const = default;
};
using Snapshot = std::map<std::string, Entry>;  // by path relative to the folder

// Every name under `dir`, folders walked, links not followed; the names in
// `skip` (first level) left out.
Snapshot snapshot(const std::filesystem::path& dir, const std::vector<std::string>& skip = {"trevo12"});

// The names that are new, changed or gone between the snapshots, with a
// word on each ("made", "changed", "gone").
std::map<std::string, std::string> differences(const Snapshot& before, const Snapshot& after);

// A folder of the test's own under the build folder, emptied, holding the
// program, trevo12.axs, trevo12.axt, the input trevo12in.har and a TEMP
// folder "temp"; the model allows extra statements and displays of every
// coefficient, and its data files are named by the Command file.
std::filesystem::path run_folder(const std::string& group, const std::string& name);

struct Ended {
  int status = -1;  // exit status; -2 when the guard ended a waiting run
  std::string out;  // standard output and error
};

// Runs ./trevo12 with `args` in `dir` (TEMP = dir/temp). `fsize`: a limit
// on the size of every file the run writes (set in the child, with the
// signal of an exceeded limit ignored so that the write fails). The run is
// ended after `guard_seconds` when it has not ended.
Ended run_program(const std::filesystem::path& dir, const std::vector<std::string>& args,
                std::optional<std::uint64_t> fsize = std::nullopt, int guard_seconds = 120);

// The same run as the user `uid` (its group the same number), with no
// supplementary groups; status 126 when the child cannot become that user.
Ended run_program_as(int uid, const std::filesystem::path& dir, const std::vector<std::string>& args);

// Starts the runs together (each child waits at a shared gate before it
// runs the program) and returns when all have ended.
std::vector<Ended> run_together(const std::filesystem::path& dir, const std::vector<std::vector<std::string>>& runs);

// The first stop line of `text` (a line holding "E-" at its start or after
// "(") with the `before` lines ahead of it, or empty when there is none.
std::string stop_context(const std::string& text, std::size_t before = 6);

void write_file(const std::filesystem::path& p, const std::string& bytes);
std::string read_file(const std::filesystem::path& p);

// A Header Array file of one character header `name` holding `value`.
std::string one_header_file(const std::string& name, const std::string& value);
// The records of a file in four-byte-marker framing written in the
// compact-marker framing (lead byte 253, markers of 1 to 4 bytes).
std::string compact_framing(const std::string& four_byte);

}  // namespace hv::safety
