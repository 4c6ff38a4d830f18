// The run's own files, their removal when the run is interrupted, and the
// standard streams at start-up.
#include "ownfiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace vx {

namespace {

// Keeps the names of up to four files in fixed slots that a signal handler can read and unlink
// before the signal ends the process. OwnFile writes the name first and the mark second, the
// handler reads only marked slots, and DisownFile just clears the mark. InstallInterruptCleanup
// sets the handler, TInterruptsHeld blocks the same four signals around a file step, and
// OpenStandardStreams separately fills closed descriptors 0 to 2.
constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

void InterruptSet(sigset_t& set) {
    sigemptyset(&set);
    for (int sig : kInterrupts) sigaddset(&set, sig);
}

// Only unlink, sigaction, sigprocmask and raise: the names were prepared
// before their slots were marked in use.
extern "C" void OnInterrupt(int sig) {
    const int saved = errno;
    OwnFilesState& S = OwnFiles();
    for (int k = 0; k < OwnFileSlots; ++k) {
        if (!S.InUse[k]) continue;
        S.InUse[k] = 0;
        ::unlink(S.Held[k].c_str());
    }
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);
    // The signal is blocked while its own handler runs, so the raise above stays pending;
    // unblocking it here delivers it with the default action, which ends the process.
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    ::sigprocmask(SIG_UNBLOCK, &one, nullptr);
    errno = saved;
}

}  // namespace

OwnFilesState& OwnFiles() {
    static OwnFilesState state;
    return state;
}

void InstallInterruptCleanup() {
    OwnFilesState& S = OwnFiles();
    if (S.Installed) return;
    S.Installed = true;
    struct sigaction act {};
    act.sa_handler = OnInterrupt;
    InterruptSet(act.sa_mask);
    for (int sig : kInterrupts) {
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        ::sigaction(sig, &act, nullptr);
    }
}

TInterruptsHeld::TInterruptsHeld() {
    sigset_t set;
    InterruptSet(set);
    ::pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

TInterruptsHeld::~TInterruptsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

int OwnFile(const std::string& name) {
    OwnFilesState& S = OwnFiles();
    for (int k = 0; k < OwnFileSlots; ++k) {
        if (S.InUse[k]) continue;
        S.Held[k] = name;
        std::atomic_signal_fence(std::memory_order_seq_cst);  // the name is whole before the mark
        S.InUse[k] = 1;
        return k;
    }
    return -1;
}

void DisownFile(int slot) {
    if (slot < 0 || slot >= OwnFileSlots) return;
    OwnFilesState& S = OwnFiles();
    S.InUse[slot] = 0;
}

void OpenStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int n = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        // open returns the lowest free number, normally fd itself because the lower ones are
        // already filled; the copy covers any other result.
        if (n >= 0 && n != fd) {
            ::dup2(n, fd);
            ::close(n);
        }
    }
}

}  // namespace vx
