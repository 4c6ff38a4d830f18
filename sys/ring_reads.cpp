// Batched positioned reads through the kernel's submission ring: one ring
// per process, set up at the first batch, shared under a lock. Where the
// ring cannot be set up (an old kernel, a sandbox that forbids it) every
// batch answers false and the callers read as before.
#include "sys/ring_reads.h"

#include <linux/io_uring.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace hv::ring {

namespace {

// The ring of the process and whether it may be used.
struct RingState {
  std::mutex lock;
  bool tried = false;    // set-up attempted
  bool usable = false;   // set up and working
  bool allowed = true;   // not switched off
  int fd = -1;
  unsigned entries = 0;
  // Submission ring.
  unsigned* sq_head = nullptr;
  unsigned* sq_tail = nullptr;
  unsigned* sq_mask = nullptr;
  unsigned* sq_array = nullptr;
  io_uring_sqe* sqes = nullptr;
  // Completion ring.
  unsigned* cq_head = nullptr;
  unsigned* cq_tail = nullptr;
  unsigned* cq_mask = nullptr;
  io_uring_cqe* cqes = nullptr;
};

RingState& ring_state() {
  static RingState* st = new RingState;  // never destroyed: reads may run during exit
  return *st;
}

constexpr unsigned kEntries = 256;

unsigned load_acquire(unsigned* p) { return std::atomic_ref<unsigned>(*p).load(std::memory_order_acquire); }
void store_release(unsigned* p, unsigned v) { std::atomic_ref<unsigned>(*p).store(v, std::memory_order_release); }

int enter(int fd, unsigned to_submit, unsigned min_complete) {
  return static_cast<int>(syscall(__NR_io_uring_enter, fd, to_submit, min_complete, IORING_ENTER_GETEVENTS,
                                  nullptr, 0));
}

bool set_up(RingState& st) {
  io_uring_params p;
  std::memset(&p, 0, sizeof p);
  const long fd = syscall(__NR_io_uring_setup, kEntries, &p);
  if (fd < 0) return false;
  const std::size_t sq_bytes = p.sq_off.array + p.sq_entries * sizeof(unsigned);
  const std::size_t cq_bytes = p.cq_off.cqes + p.cq_entries * sizeof(io_uring_cqe);
  const bool single = (p.features & IORING_FEAT_SINGLE_MMAP) != 0;
  const std::size_t sq_map = single ? std::max(sq_bytes, cq_bytes) : sq_bytes;
  void* sq = mmap(nullptr, sq_map, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, static_cast<int>(fd),
                  IORING_OFF_SQ_RING);
  void* cq = sq;
  if (sq != MAP_FAILED && !single) {
    cq = mmap(nullptr, cq_bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, static_cast<int>(fd),
              IORING_OFF_CQ_RING);
  }
  void* sqes = MAP_FAILED;
  if (sq != MAP_FAILED && cq != MAP_FAILED) {
    sqes = mmap(nullptr, p.sq_entries * sizeof(io_uring_sqe), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE,
                static_cast<int>(fd), IORING_OFF_SQES);
  }
  if (sqes == MAP_FAILED) {
    if (cq != MAP_FAILED && cq != sq) munmap(cq, cq_bytes);
    if (sq != MAP_FAILED) munmap(sq, sq_map);
    close(static_cast<int>(fd));
    return false;
  }
  auto* s = static_cast<char*>(sq);
  auto* c = static_cast<char*>(cq);
  st.fd = static_cast<int>(fd);
  st.entries = p.sq_entries;
  st.sq_head = reinterpret_cast<unsigned*>(s + p.sq_off.head);
  st.sq_tail = reinterpret_cast<unsigned*>(s + p.sq_off.tail);
  st.sq_mask = reinterpret_cast<unsigned*>(s + p.sq_off.ring_mask);
  st.sq_array = reinterpret_cast<unsigned*>(s + p.sq_off.array);
  st.sqes = static_cast<io_uring_sqe*>(sqes);
  st.cq_head = reinterpret_cast<unsigned*>(c + p.cq_off.head);
  st.cq_tail = reinterpret_cast<unsigned*>(c + p.cq_off.tail);
  st.cq_mask = reinterpret_cast<unsigned*>(c + p.cq_off.ring_mask);
  st.cqes = reinterpret_cast<io_uring_cqe*>(c + p.cq_off.cqes);
  return true;
}

// Takes the completions that have arrived; returns how many.
unsigned reap(RingState& st, std::span<RingRead> reads, unsigned& refused) {
  unsigned head = *st.cq_head;
  const unsigned tail = load_acquire(st.cq_tail);
  unsigned n = 0;
  for (; head != tail; ++head, ++n) {
    const io_uring_cqe& e = st.cqes[head & *st.cq_mask];
    RingRead& r = reads[static_cast<std::size_t>(e.user_data)];
    r.got = e.res >= 0 ? e.res : -1;
    if (e.res == -EINVAL || e.res == -EOPNOTSUPP) ++refused;
  }
  store_release(st.cq_head, head);
  return n;
}

// One batch of at most `entries` reads. False: the ring failed before any
// read of the batch was with the kernel.
bool run_batch(RingState& st, int fd, std::span<RingRead> reads, unsigned& refused) {
  unsigned n = static_cast<unsigned>(reads.size());
  const unsigned tail = *st.sq_tail;
  for (unsigned k = 0; k < n; ++k) {
    const unsigned idx = (tail + k) & *st.sq_mask;
    io_uring_sqe& s = st.sqes[idx];
    std::memset(&s, 0, sizeof s);
    s.opcode = IORING_OP_READ;
    s.fd = fd;
    s.off = static_cast<std::uint64_t>(reads[k].offset);
    s.addr = reinterpret_cast<std::uintptr_t>(reads[k].data);
    s.len = static_cast<unsigned>(std::min<std::size_t>(reads[k].size, std::size_t{1} << 30));
    s.user_data = k;
    st.sq_array[idx] = idx;
  }
  store_release(st.sq_tail, tail + n);
  unsigned done = 0;
  while (done < n) {
    const unsigned taken = load_acquire(st.sq_head) - tail;
    if (enter(st.fd, n - taken, n - done) < 0 && errno != EINTR && errno != EAGAIN && errno != EBUSY) {
      // Entries the kernel has not taken are taken back (their reads stay
      // failed); reads it has taken write into the callers' buffers and
      // must end before the batch does.
      const unsigned now_taken = load_acquire(st.sq_head) - tail;
      store_release(st.sq_tail, tail + now_taken);
      n = now_taken;
      if (n == 0) return false;
      if (errno == EBADF || errno == EFAULT) std::abort();
    }
    done += reap(st, reads, refused);
  }
  return true;
}

}  // namespace

bool ring_pread(int fd, std::span<RingRead> reads) {
  RingState& st = ring_state();
  std::lock_guard<std::mutex> guard(st.lock);
  if (!st.allowed) return false;
  if (!st.tried) {
    st.tried = true;
    st.usable = set_up(st);
  }
  if (!st.usable) return false;
  for (RingRead& r : reads) r.got = -1;
  unsigned refused = 0;
  for (std::size_t k = 0; k < reads.size(); k += st.entries) {
    const std::size_t m = std::min<std::size_t>(st.entries, reads.size() - k);
    if (!run_batch(st, fd, reads.subspan(k, m), refused)) {
      st.usable = false;
      return false;
    }
  }
  // A kernel whose ring knows no plain read refuses every one of them.
  if (!reads.empty() && refused == reads.size()) {
    st.usable = false;
    return false;
  }
  return true;
}

void allow_ring_reads(bool allowed) {
  RingState& st = ring_state();
  std::lock_guard<std::mutex> guard(st.lock);
  st.allowed = allowed;
}

}  // namespace hv::ring
