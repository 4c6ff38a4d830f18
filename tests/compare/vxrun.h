// Runs the built Vendrix with an argument vector and captures its output.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct VxRun {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs HV_BINARY_DIR/Vendrix with the arguments, standard input closed,
// in the given folder (empty: the current one). env: "NAME=value" entries
// that replace or add to the environment ("NAME" alone removes it).
// program: another copy of the program to run (empty: the built one).
VxRun RunVendrixProgram(const std::vector<std::string>& args, const std::string& cwd = "",
                        const std::vector<std::string>& env = {}, const std::string& program = "");

// How a run is started: standard descriptors left closed, another user.
struct VxLaunch {
    std::vector<int> closed;  // of 0, 1 and 2; the others as RunVendrixProgram sets them
    int uid = -1;             // run as this user and group (-1: as the test)
    int gid = -1;
    std::vector<std::string> env;  // as RunVendrixProgram's env
};

// Starts the built Vendrix as RunVendrixProgram does, with standard output
// and standard error into the files named, and returns at once: the
// process id, or -1 when it could not be started.
pid_t StartVendrixProgram(const std::vector<std::string>& args, const std::string& cwd, const std::string& outFile,
                          const std::string& errFile, const VxLaunch& launch = {});
// StartVendrixProgram, waited for: the exit code (128 + the signal after a
// signal), the output and the errors.
VxRun RunVendrixProgramAs(const std::vector<std::string>& args, const std::string& cwd, const VxLaunch& launch);
