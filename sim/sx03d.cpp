// Strongly connected components in the order in which they close, as the
// blocks of a block triangular form.
#include "sim/sx03d.h"

#include <algorithm>

namespace hv {

namespace {
constexpr std::int32_t kAhead = 16;  // prefetch distance in a list
constexpr std::int32_t kShort = 8;   // a list fetched whole when first met
}  // namespace

void sx03d(std::int32_t n, const std::int32_t* icn, std::int32_t licn, const std::int32_t* ip,
           const std::int32_t* lenr, std::int32_t* ior, std::int32_t* ib, std::int32_t& num, std::int32_t* iw) {
  if (n <= 0) {
    num = 0;
    return;
  }
  sx03e(n, icn, licn, ip, lenr, ior, ib, num, iw, iw + n, iw + 2 * static_cast<std::int64_t>(n));
}

void sx03e(std::int32_t n, const std::int32_t* icn, std::int32_t licn, const std::int32_t* ip,
           const std::int32_t* lenr, std::int32_t* arp, std::int32_t* ib, std::int32_t& num, std::int32_t* lowl,
           std::int32_t* numb, std::int32_t* prev) {
  // 1-based views
  const std::int32_t* const ICN = licn > 0 ? icn - 1 : icn;  // no entries: never read
  const std::int32_t* const IP = ip - 1;
  const std::int32_t* const LENR = lenr - 1;
  std::int32_t* const ARP = arp - 1;
  std::int32_t* const IB = ib - 1;
  std::int32_t* const LOWL = lowl - 1;
  std::int32_t* const NUMB = numb - 1;
  std::int32_t* const PREV = prev - 1;

  std::int32_t icnt = 0;  // vertices numbered so far
  num = 0;
  for (std::int32_t j = 1; j <= n; ++j) {
    NUMB[j] = 0;
    ARP[j] = LENR[j] - 1;
  }
  for (std::int32_t isn = 1; isn <= n && icnt < n; ++isn) {
    if (NUMB[isn] != 0) continue;
    std::int32_t iv = isn;
    std::int32_t ist = 1;  // stack height; the stack grows down from ib(n)
    LOWL[iv] = 1;
    NUMB[iv] = 1;
    IB[n] = iv;
    while (true) {
      // Scan the rest of iv's entries for an unvisited vertex.
      std::int32_t descend_to = 0;
      if (ARP[iv] >= 0) {
        const std::int32_t i2 = IP[iv] + LENR[iv] - 1;
        std::int32_t lv = LOWL[iv];
        // A short list (not the shortest, where it does not pay) met for
        // the first time: the state of all its vertices, and where the
        // lists of those not yet visited begin, is asked for at once
        // rather than one miss after another.
        if (ARP[iv] == LENR[iv] - 1 && ARP[iv] >= 3 && ARP[iv] < kShort) {
          for (std::int32_t ii = IP[iv]; ii <= i2; ++ii) {
            const std::int32_t x = ICN[ii];
            __builtin_prefetch(&NUMB[x]);
            __builtin_prefetch(&IP[x]);
            __builtin_prefetch(&LENR[x]);
            __builtin_prefetch(&ARP[x]);
          }
        }
        for (std::int32_t ii = i2 - ARP[iv]; ii <= i2; ++ii) {
          // A long list (a dense row) is met vertex after vertex, each
          // visit a descent and a return: fetch the state of the vertices
          // further on, then their lists, ahead of their turn.
          if (ii + kAhead <= i2) {
            const std::int32_t x = ICN[ii + kAhead];
            __builtin_prefetch(&NUMB[x]);
            __builtin_prefetch(&LOWL[x]);
            __builtin_prefetch(&ARP[x]);
            __builtin_prefetch(&IP[x]);
            __builtin_prefetch(&LENR[x]);
            __builtin_prefetch(&PREV[x], 1);
            const std::int32_t y = ICN[ii + kAhead / 2];
            __builtin_prefetch(&ICN[IP[y]]);
          }
          const std::int32_t iw = ICN[ii];
          if (NUMB[iw] == 0) {
            ARP[iv] = i2 - ii - 1;
            descend_to = iw;
            break;
          }
          lv = std::min(lv, LOWL[iw]);
        }
        LOWL[iv] = lv;
        if (descend_to == 0) ARP[iv] = -1;
      }
      if (descend_to != 0) {
        PREV[descend_to] = iv;
        iv = descend_to;
        ++ist;
        LOWL[iv] = ist;
        NUMB[iv] = ist;
        IB[n + 1 - ist] = iv;
        continue;
      }
      // iv fully scanned.
      if (LOWL[iv] >= NUMB[iv]) {
        // iv closes a block: pop down to and including iv.
        ++num;
        const std::int32_t first = icnt + 1;
        std::int32_t stp = n + 1 - ist;
        for (; stp <= n; ++stp) {
          const std::int32_t w = IB[stp];
          LOWL[w] = n + 1;
          NUMB[w] = ++icnt;
          if (w == iv) break;
        }
        ist = n - stp;
        IB[num] = first;
        if (ist == 0) break;
      }
      const std::int32_t child = iv;
      iv = PREV[iv];
      LOWL[iv] = std::min(LOWL[iv], LOWL[child]);
    }
  }
  for (std::int32_t i = 1; i <= n; ++i) ARP[NUMB[i]] = i;
}

}  // namespace hv
