// The files a run makes for itself (the temporary output beside its
// target, the probe of a folder) and the ends that must not leave them:
// an interruption (INT, TERM, HUP, PIPE) removes every one still held, then
// ends the process by that signal as it would have ended without a
// handler. Also the standard streams a run starts without.
#pragma once

#include <csignal>
#include <string>

namespace vx {

// Most own files held at one time.
constexpr int OwnFileSlots = 4;

// State of the unit: the names the interruption handler removes (each a
// text prepared before it is published, so that the handler only reads
// it) and whether the handler is installed.
struct OwnFilesState {
    std::string Held[OwnFileSlots];
    volatile std::sig_atomic_t InUse[OwnFileSlots] = {};
    bool Installed = false;
};
OwnFilesState& OwnFiles();

// Installs the handler for INT, TERM, HUP and PIPE (a signal the process
// was started with ignored stays ignored). Called once at start-up.
void InstallInterruptCleanup();

// Holds off the four interruptions while it lives, so that making a file
// and recording it (or putting it in place and forgetting it) is one step.
class TInterruptsHeld {
public:
    TInterruptsHeld();
    ~TInterruptsHeld();
    TInterruptsHeld(const TInterruptsHeld&) = delete;
    TInterruptsHeld& operator=(const TInterruptsHeld&) = delete;

private:
    sigset_t previous_;
};

// Records a file the run has just made, to be removed by an interruption;
// returns its slot, or -1 when all slots are held.
int OwnFile(const std::string& name);
// The file is no longer the run's to remove (put in place, or removed).
void DisownFile(int slot);

// Opens each of descriptors 0, 1 and 2 that is closed on the null device,
// so that no file the run opens takes the place of a standard stream.
void OpenStandardStreams();

}  // namespace vx
