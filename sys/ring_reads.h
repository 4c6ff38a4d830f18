// Batched positioned reads: many small reads at scattered places of one
// open file handed to the kernel in a few calls (through a submission
// ring), for readers that step over a file record by record. `ring_pread`
// fills each read's bytes and its count (the bytes that arrived, fewer at
// the end of the file; -1 on an error) and returns true; false when the
// kernel offers no ring here (or it was switched off), in which case
// nothing was read and the caller reads as it would without it.
// `allow_ring_reads` switches the ring off and on (tests take the path
// without it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace hv::ring {

struct RingRead {
  void* data = nullptr;
  std::size_t size = 0;
  std::int64_t offset = 0;  // 0-based
  std::int64_t got = 0;
};

bool ring_pread(int fd, std::span<RingRead> reads);
void allow_ring_reads(bool allowed);

}  // namespace hv::ring
