// Platform parameters, the memory probe, the limits of file names and the
// advisory lock of a file. The operating-system word and
// the parameters by key are in sys/platform_params.h; this file adds the
// estimate of the memory that can still be allocated (`hvhmem`), whose
// allocator can be replaced so that the probe can be tested.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "sys/platform_params.h"

namespace hv {

struct PlatformState {
  // One block of the probe: nullptr when it cannot be allocated.
  std::function<void*(std::size_t bytes)> allocate;
  std::function<void(void* block, std::size_t bytes)> release;
  PlatformState();
};

PlatformState& platform_state();
// Test aid: the real allocator again.
void reset_platform_state();

// The longest part (between separators) of the file name `name`, and the
// longest part the system allows in the folder it names (255 when the
// system does not say).
std::size_t longest_name_part(std::string_view name);
std::size_t name_part_limit(std::string_view name);

// Advisory locks that keep two runs from writing one file (the log). Is
// the existing file `name` (links not followed) held by another process?
// A missing file, or one that cannot be looked at, is not held.
bool file_lock_held(std::string_view name);
// Takes the lock on the open stream `fp` without waiting; false when
// another process holds it. The lock ends when the stream is closed.
bool lock_stream(std::FILE* fp);
// The same on an open descriptor: 0, EWOULDBLOCK when another process
// holds the lock, or the system's error.
int lock_descriptor(int fd);

// The largest size (in reals) of which four quarter blocks can be
// allocated together, by doubling and bisection; the estimate in megabytes
// in `rmbyte`, also printed with the caller's `text`.
void hvhmem(std::string_view text, float& rmbyte, std::string& errmes);

// Makes the folder `name` afresh (nothing is made when anything, a link
// included, has the name): 0 or the system's error.
int make_own_folder(std::string_view name);

// Gives the file `from` the name `to` when nothing (a link included) has
// that name; 0 or the system's error (EEXIST when the name is taken).
int rename_unless_taken(std::string_view from, std::string_view to);

// A write beyond the file-size limit fails with EFBIG (reported as a
// failed write) instead of ending the process by its signal.
void ignore_file_size_signal();

// Each of the standard descriptors 0, 1 and 2 that is closed is opened on
// the null device (0 for reading, 1 and 2 for writing), so that no file the
// run opens takes its number and receives the terminal's lines.
void open_closed_standard_streams();

}  // namespace hv
