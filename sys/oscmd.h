// Operating-system services and the process environment: copying and
// deleting files, making, emptying and removing folders (direct filesystem
// calls, never a command interpreter), starting a companion program with an
// argument vector, the job service (programs started without waiting, asked
// whether they have ended, stopped and reaped when this process ends),
// waiting, testing whether a file or a folder exists, environment variables
// (HVDIR among them), the command line as one text, and the start-banner
// lines naming the current folder, the running program, the BLAS library,
// the thread count, the source revision and the operating system. The
// platform services sit in the module's record so that tests can replace
// them and inject failures.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace hv {

// Filesystem operations at which a failure can be injected.
enum class FsOp { copy, remove_file, make_folder, remove_folder, list_folder };

struct OsState {
  // Sleeps whole seconds (std::this_thread::sleep_for unless replaced).
  std::function<void(std::int32_t seconds)> sleep_seconds;
  // Environment lookup (std::getenv unless replaced); nullopt when unset.
  std::function<std::optional<std::string>(const std::string& name)> getenv;
  // The program's command-line words, the program name excluded.
  std::vector<std::string> arguments;
  // The running program's full path (/proc/self/exe unless replaced).
  std::function<std::optional<std::string>()> program_path;
  // The current folder (getcwd unless replaced).
  std::function<std::optional<std::string>()> current_directory;
  // Where the operating-system caption is read from.
  std::string os_release_file = "/etc/os-release";
  // The caption when the release file gives none (uname unless replaced).
  std::function<std::optional<std::string>()> uname_caption;
  // Returns an error to make a filesystem operation fail, or none.
  std::function<std::error_code(FsOp op, const std::string& path)> fault;
  // The parallel runtime's thread count (OpenMP unless replaced).
  std::function<std::int32_t()> max_threads;
  // One slice of the job service's wait for a job to end, in milliseconds
  // (std::this_thread::sleep_for unless replaced).
  std::function<void(std::int32_t milliseconds)> job_wait_slice;

  // The processes the job service started, by process id: whether each has
  // ended (and been reaped).
  struct Job {
    bool ended = false;
  };
  std::map<std::int64_t, Job> jobs;
};

OsState& os_state();
// Test aid: the platform's own services again and no arguments; the jobs
// started stay known, so that they are still reaped.
void reset_os_state();

// Keeps the program's command-line words (argv[1] .. argv[argc-1]).
void set_program_arguments(int argc, const char* const* argv);
const std::vector<std::string>& program_arguments();

// Starts the program argv[0] (searched on PATH when it has no folder) with
// the argument vector and waits for it. Nothing is passed through a command
// interpreter. The exit status is given back when the program ran, nullopt
// when it could not be started.
std::optional<int> run_program(const std::vector<std::string>& argv);
// The same, ignoring the outcome (`hvsyst`).
void hvsyst(const std::vector<std::string>& argv, std::string& errmes);

// Copies a file (replacing the target). A failure prints a "%%WARNING" line
// and the run goes on.
void hvcpfl(std::string_view infile, std::string_view outfile, std::string& errmes);
// Makes a folder with its parents; an existing folder is fine; a failure
// prints a "%%WARNING" line.
void hvmkdir(std::string_view directoryname, std::string& errmes);
// Removes an empty folder; a failure prints a "%%WARNING" line.
void hvrmdir(std::string_view directoryname, std::string& errmes);
// Deletes one file with up to six attempts; stops the run when it is still
// there and `fataliffail`.
void hvd1fl(std::string_view thisfilename, bool fataliffail, std::string& errmes);
// Deletes the file when it exists.
void hvdflifex(std::string_view thisfilename, bool fataliffail, std::string& errmes);
// One deletion attempt: "opsys" (the filesystem) or "filelayer" (open the
// file and close it with status delete).
void hvtd1fl(std::string_view thisfilename, std::string_view methodtouse, std::string& errmes);
// Deletes every file (not the sub-folders) of a folder.
void hvdfld(std::string_view thisdirectory, std::string& errmes);
// Does a file exist (a folder does not count).
void hvflexst(std::string_view filename, bool& fileexists, std::string& errmes);

// The suite folder from HVDIR, read once per run; `env` must hold 512
// characters.
void gethvdir(std::string& env, std::int32_t& lenv, std::string& errmes);
// The buffer an environment variable's value is read into.
inline constexpr std::size_t kEnvValueBuffer = 5120;
// The value of an environment variable, blank-padded or cut to the length of
// `env` less 2; `lenv` its length, -1 for an unset or blank variable.
void hvgetenv(std::string_view envtoget, std::string& env, std::int32_t& lenv, std::string& errmes);
// The command-line words as one text (beginning with a blank; words holding
// a blank in double quotes; "--trace..." words left out), cut to `cmdlin`.
void hvcml(std::string& cmdlin, std::string& errmes);

// Banner lines: current folder and program path (kept in the run-wide
// record), operating system, BLAS and threads, source revision.
void hvpncd(std::string& errmes);
void hveopsys(std::string& errmes);
void hv_echo_omp_info(std::string& errmes);
void hv_echo_svn_rev();

// ---- job and platform services (`hvjobs`) ------------------------------------
// Waits the milliseconds rounded to whole seconds, at least 1 second.
void hvsleep(std::int32_t waitmilliseconds);
// The seconds that hvsleep waits for a number of milliseconds.
std::int32_t hvsleep_seconds(std::int32_t waitmilliseconds);
void hvfileexists(std::string_view thisfile, bool& knowresult, bool& fileexists, std::string& errmes);
void hvdirexists(std::string_view thisdir, bool& knowresult, bool& direxists, std::string& errmes);
// The program's full path and the current folder, blank-padded to the
// field given (512 characters when it is empty); a name the system forms
// longer than that is taken whole, the field made as long as the name.
void hvgetprogrampathname(std::string& thisprogrampathname, bool& fullnamefoundok, bool& relativenamefoundok);
void hvgetcurrentdirectory(std::string& currentdirectoryname, bool& foundok);
// The longest full name the system opens, in bytes (4096 on Linux, the
// terminating NUL included): a folder whose name reaches it cannot be
// named in full to the system.
std::size_t system_path_limit();
// The operating-system caption (128 characters): PRETTY_NAME of the release
// file, else the system's name and release, else "Unknwon/ Error retrieving
// info".
std::string hvosversionwmic();
// Hook on a file name before it is used; does nothing.
void ic_filename(std::string_view fname);
// Has a job that `hvlaunchjob` started ended? `exitcode` 1 when it has (it
// is then reaped), 0 while it runs or for a process the service did not
// start. A running job is waited for up to `waitms` milliseconds.
void hvisjobdone(std::int64_t threadhandle, std::int64_t processhandle, std::int32_t waitms, std::int32_t& exitcode,
                 std::string& errmes);
void winexecwait(std::string_view filename, std::string_view workdir, std::int32_t visibility);
// Where a job's standard input comes from and its standard error goes
// (a file created anew); empty: the program's own.
struct JobStreams {
  std::string input;
  std::string error;
};
// Starts a program with its argument vector without waiting, never through a
// command interpreter. `processhandle` is its process id (0 when it could
// not be started, after a "%%WARNING" line); `threadhandle` is 0. The job
// service keeps every job it started: when the process ends, every job still
// running is stopped and reaped (`hvendjobs`).
void hvlaunchjob(const std::vector<std::string>& argv, std::string_view workdir, std::int32_t visibility,
                 std::int64_t& threadhandle, std::int64_t& processhandle, const JobStreams& streams = {});
// Stops every job still running (a termination signal, then a kill after a
// grace of `gracems` milliseconds) and reaps it.
void hvendjobs(std::int32_t gracems = 2000);
void hvgetenvwin32(std::string_view envtoget, std::string& envvalue, std::int32_t& lenenvvalue, bool& foundok);
// Total physical memory in bytes, cut to its low 32 bits.
void hvgetphysicalram(std::int32_t& physicalramreported);
struct MemStatus {
  std::uint64_t total_physical = 0, available_physical = 0;
  std::uint64_t total_swap = 0, available_swap = 0;
  std::uint32_t memory_load = 0;  // percent in use
};
void mem_stat(MemStatus& mem);
std::int32_t getnumlogicalproc();

}  // namespace hv
