// Runs the built Vendrix with an argument vector and captures its output.
#pragma once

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
