// Runs the built Vendrix through posix_spawn and collects its output files.
#include "vxrun.h"

#include <fcntl.h>
#include <grp.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

// Runs a program as a child process and turns its end into an exit code and two captured texts.
// RunVendrixProgram spawns the child and waits; RunVendrixProgramAs goes through
// StartVendrixProgram, which forks so that descriptors can be closed and the user changed before
// the exec. Both waiting calls capture into a temporary folder, read it once the child has ended
// and then remove it. A direct caller of StartVendrixProgram has to wait for the process id
// itself.
extern char** environ;

namespace {
// The environment of the run: the test's, with the given entries.
std::vector<std::string> RunEnvironment(const std::vector<std::string>& env) {
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) envText.emplace_back(*e);
    for (const std::string& entry : env) {
        const std::string name = entry.substr(0, entry.find('='));
        // The name is matched together with its equals sign, so TEMP=/x drops an inherited
        // TEMP=/tmp but leaves TEMPDIR=/y. An entry without the sign is all name, and ends as a
        // pure removal.
        std::erase_if(envText, [&](const std::string& t) { return t.compare(0, name.size() + 1, name + "=") == 0; });
        if (entry.find('=') != std::string::npos) envText.push_back(entry);
    }
    return envText;
}

std::string Slurp(const std::string& name) {
    std::ifstream f(name, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}
}  // namespace

VxRun RunVendrixProgram(const std::vector<std::string>& args, const std::string& cwd,
                        const std::vector<std::string>& env, const std::string& program) {
    VxRun r;
    char tmpl[] = "/tmp/vxrunXXXXXX";
    std::string dir = mkdtemp(tmpl);
    const std::string outName = dir + "/out", errName = dir + "/err";
    const std::string exe = program.empty() ? std::string(HV_BINARY_DIR) + "/Vendrix" : program;

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&fa, 2, errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envText = RunEnvironment(env);
    std::vector<char*> envp;
    // The pointers are taken once envText is complete, because a growing vector moves its strings
    // and would leave earlier pointers dangling.
    for (std::string& t : envText) envp.push_back(t.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A run ended by SIGTERM, signal 15, gives 143. When the spawn itself fails this is
        // skipped and the code stays -1.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&fa);
    r.out = Slurp(outName);
    r.err = Slurp(errName);
    std::filesystem::remove_all(dir);
    return r;
}

pid_t StartVendrixProgram(const std::vector<std::string>& args, const std::string& cwd, const std::string& outFile,
                          const std::string& errFile, const VxLaunch& launch) {
    const std::string exe = std::string(HV_BINARY_DIR) + "/Vendrix";
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envText = RunEnvironment(launch.env);
    std::vector<char*> envp;
    for (std::string& t : envText) envp.push_back(t.data());
    envp.push_back(nullptr);
    auto closed = [&](int fd) { return std::find(launch.closed.begin(), launch.closed.end(), fd) != launch.closed.end(); };
    const bool c0 = closed(0), c1 = closed(1), c2 = closed(2);
    // Only calls that are safe after fork run in the child.
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    auto place = [](int fd, const char* name, int flags) {
        const int n = ::open(name, flags, 0600);
        if (n < 0) ::_exit(126);
        // open takes the lowest free descriptor, so when the test itself runs without fd the file
        // lands there directly, and closing n would lose it.
        if (n != fd) {
            ::dup2(n, fd);
            ::close(n);
        }
    };
    // The files are opened before the folder and the user change: relative names refer to the
    // test's folder, and the other user needs no right to create them.
    place(0, "/dev/null", O_RDONLY);
    place(1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    place(2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    if (c0) ::close(0);
    if (c1) ::close(1);
    if (c2) ::close(2);
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
    if (launch.uid >= 0) {
        const gid_t g = gid_t(launch.gid >= 0 ? launch.gid : launch.uid);
        // The groups go first, since a process that has given up root with setuid may no longer
        // change them.
        if (::setgroups(1, &g) != 0 || ::setgid(g) != 0 || ::setuid(uid_t(launch.uid)) != 0) ::_exit(125);
    }
    ::execve(exe.c_str(), argv.data(), envp.data());
    ::_exit(127);
}

VxRun RunVendrixProgramAs(const std::vector<std::string>& args, const std::string& cwd, const VxLaunch& launch) {
    VxRun r;
    char tmpl[] = "/tmp/vxrunXXXXXX";
    std::string dir = mkdtemp(tmpl);
    ::chmod(dir.c_str(), 0755);
    const std::string outName = dir + "/out", errName = dir + "/err";
    const pid_t pid = StartVendrixProgram(args, cwd, outName, errName, launch);
    if (pid > 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The child's own early exits arrive here as ordinary codes: 125 for a refused identity,
        // 126 for a stream or folder, 127 for a failed execve.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    r.out = Slurp(outName);
    r.err = Slurp(errName);
    std::filesystem::remove_all(dir);
    return r;
}
