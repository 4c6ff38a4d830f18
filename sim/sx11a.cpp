// Bipartite matching for the transversal: graph, Karp-Sipser start and
// MS-BFS-Graft completion.
#include "sim/sx11a.h"

#include <algorithm>
#include <utility>

namespace hv {

namespace {

constexpr char kRoutine[] = "SX11A_INTERFACE";
constexpr char kOverflow[] = "Integer overflow when calculating the amount of memory to allocate";
constexpr std::int32_t kFrontAhead = 4;  // search: prefetch distance in the front, per stage

using lu::allocate_kept_or_stop;
using lu::allocate_or_stop;
using lu::allocate_unset_or_stop;
using lu::LuArray;
using lu::LuMemory;

}  // namespace

void build_bipartite_graph(std::int32_t n, const std::int32_t* icn, std::int32_t licn, const std::int32_t* ip,
                           BipartiteGraph& g) {
  const std::int64_t nv = 2 * static_cast<std::int64_t>(n);
  const std::int64_t m = 2 * static_cast<std::int64_t>(std::max(licn, 0));
  if (nv + 1 > lu::kMaxEntries || m > lu::kMaxEntries) lu::stop_on_overflow(kRoutine, kOverflow);
  g.n = static_cast<std::int32_t>(nv);
  g.nrows = n;
  g.m = static_cast<std::int32_t>(m);
  allocate_or_stop(g.vtx_pointer, nv + 1, kRoutine, kOverflow);
  allocate_or_stop(g.endv, m, kRoutine, kOverflow);
  std::int32_t* const VP = g.vtx_pointer.data() - 1;  // VP[v], v = 1..n+1
  std::int32_t* const EV = g.endv.data() - 1;
  const std::int32_t* const ICN = licn > 0 ? icn - 1 : icn;  // no entries: never read
  const std::int32_t* const IP = ip - 1;
  // Group g's entries; the last group runs to licn.
  auto group_end = [&](std::int32_t grp) { return grp < n ? IP[grp + 1] - 1 : licn; };

  // Counts into VP[v+1], then prefix sums from 1.
  for (std::int64_t v = 1; v <= nv + 1; ++v) VP[v] = 0;
  for (std::int32_t grp = 1; grp <= n; ++grp) {
    const std::int32_t end = group_end(grp);
    VP[grp + 1] = std::max(end - IP[grp] + 1, 0);
    for (std::int32_t k = IP[grp]; k <= end; ++k) ++VP[ICN[k] + n + 1];
  }
  VP[1] = 1;
  for (std::int64_t v = 2; v <= nv + 1; ++v) VP[v] += VP[v - 1];
  // Fill in entry order; VP[v] serves as v's fill position meanwhile, and
  // is moved back afterwards.
  for (std::int32_t grp = 1; grp <= n; ++grp) {
    const std::int32_t end = group_end(grp);
    for (std::int32_t k = IP[grp]; k <= end; ++k) {
      const std::int32_t member = ICN[k] + n;
      EV[VP[grp]++] = member;
      EV[VP[member]++] = grp;
    }
  }
  for (std::int64_t v = nv + 1; v >= 2; --v) VP[v] = VP[v - 1];
  VP[1] = 1;
}

std::int32_t karpsipserinits(const BipartiteGraph& g, LuArray<std::int32_t>& unmatchedu, LuArray<std::int32_t>& mate) {
  const std::int32_t nrows = g.nrows;
  const std::int32_t* const VP = g.vtx_pointer.data() - 1;
  const std::int32_t* const EV = g.endv.data() - 1;
  std::int32_t* const MATE = mate.data() - 1;
  std::fill_n(mate.data(), g.n, 0);

  // A group vertex's degree and flag share one entry (a flagged group is
  // kGone; its degree is read no more); members have a flag byte.
  constexpr std::int32_t kGone = -1;
  LuArray<std::int32_t> degree_a, deg1_a, stack_v_a, stack_k_a;
  LuArray<std::uint8_t> flag_a;
  allocate_or_stop(degree_a, nrows, kRoutine);
  allocate_or_stop(flag_a, nrows, kRoutine);
  allocate_or_stop(deg1_a, nrows, kRoutine);
  allocate_or_stop(stack_v_a, nrows, kRoutine);
  allocate_or_stop(stack_k_a, nrows, kRoutine);
  std::int32_t* const DEG = degree_a.data() - 1;
  std::uint8_t* const MFLAG = flag_a.data() - 1 - nrows;  // indexed by member vertex
  std::int32_t* const SV = stack_v_a.data() - 1;
  std::int32_t* const SK = stack_k_a.data() - 1;

  for (std::int32_t u = 1; u <= nrows; ++u) DEG[u] = VP[u + 1] - VP[u];

  // findmates(u), its recursion kept on an explicit stack of the members
  // whose neighbours are being walked: (member, next adjacency position).
  std::int32_t top = 0;
  auto match_first_free = [&](std::int32_t u) {
    if (DEG[u] == kGone) return;
    DEG[u] = kGone;
    for (std::int32_t k = VP[u]; k < VP[u + 1]; ++k) {
      const std::int32_t v = EV[k];
      if (MFLAG[v] == 0) {
        MFLAG[v] = 1;
        MATE[u] = v;
        MATE[v] = u;
        ++top;
        SV[top] = v;
        SK[top] = VP[v];
        return;
      }
    }
  };
  auto findmates = [&](std::int32_t u) {
    match_first_free(u);
    while (top > 0) {
      const std::int32_t v = SV[top];
      const std::int32_t end = VP[v + 1];
      std::int32_t k = SK[top];
      // Lower the degrees of v's neighbours; one that drops from 2 to 1 is
      // matched at once, deeper on the stack, and v's walk resumes after.
      while (k < end) {
        const std::int32_t w = EV[k++];
        if (DEG[w] != kGone && --DEG[w] == 1) {
          SK[top] = k;
          match_first_free(w);
          break;
        }
      }
      if (k >= end && SV[top] == v) --top;
    }
  };

  std::int32_t ndeg1 = 0;
  std::int32_t* const D1 = deg1_a.data() - 1;
  for (std::int32_t u = 1; u <= nrows; ++u) {
    if (DEG[u] == 1) D1[++ndeg1] = u;
  }
  for (std::int32_t i = 1; i <= ndeg1; ++i) findmates(D1[i]);
  for (std::int32_t u = 1; u <= nrows; ++u) {
    if (DEG[u] > 0) findmates(u);
  }

  std::int32_t* const UM = unmatchedu.data() - 1;
  std::int32_t count = 0;
  for (std::int32_t u = 1; u <= nrows; ++u) {
    if (MATE[u] == 0 && VP[u + 1] > VP[u]) UM[++count] = u;
  }
  return count;
}

namespace {

// The adjacency of the graph as the search reads it: a group vertex's
// members and a member's group vertices, each list by its positions.
struct GraphLists {
  const std::int32_t* VP;
  const std::int32_t* EV;
  std::int32_t gbegin(std::int32_t u) const { return VP[u]; }
  std::int32_t gend(std::int32_t u) const { return VP[u + 1]; }
  std::int32_t gat(std::int32_t k) const { return EV[k]; }
  std::int32_t mbegin(std::int32_t v) const { return VP[v]; }
  std::int32_t mend(std::int32_t v) const { return VP[v + 1]; }
  std::int32_t mat(std::int32_t k) const { return EV[k]; }
  const std::int32_t* group_start(std::int32_t u) const { return &VP[u]; }
  const std::int32_t* entry(std::int32_t k) const { return &EV[k]; }
};

// The search on the matching in MATE (1-based, 2*nrows vertices), lists
// read through `a`.
template <class Lists>
void graft_search(const Lists& a, std::int32_t nrows, std::int32_t* const MATE) {
  const std::int32_t nv = 2 * nrows;

  // root(v): the tree of v (0: none; a member with a root is visited);
  // parent(member): its group vertex in the tree; leaf(root): the free
  // member the tree found (0: the tree is still active).
  LuArray<std::int32_t> root_a, parent_a, leaf_a, roots_a, front_a, next_a, released_a, unv_a;
  allocate_kept_or_stop(root_a, nv, kRoutine);
  allocate_kept_or_stop(unv_a, nrows, kRoutine);
  allocate_kept_or_stop(released_a, nrows, kRoutine);
  allocate_kept_or_stop(parent_a, nrows, kRoutine);
  allocate_kept_or_stop(leaf_a, nrows, kRoutine);
  allocate_kept_or_stop(roots_a, nrows, kRoutine);
  allocate_kept_or_stop(front_a, nrows, kRoutine);
  allocate_kept_or_stop(next_a, nrows, kRoutine);
  std::int32_t* const ROOT = root_a.data() - 1;
  std::int32_t* const PARENT = parent_a.data() - 1 - nrows;  // indexed by member vertex
  std::int32_t* const LEAF = leaf_a.data() - 1;
  std::int32_t* const ROOTS = roots_a.data() - 1;
  std::int32_t* const RELEASED = released_a.data() - 1;
  // The unvisited members in increasing order, for the bottom-up search: a
  // member visited meanwhile is dropped when met; after members were
  // released the list is made anew.
  std::int32_t* const UNV = unv_a.data() - 1;
  std::int32_t nunv = 0;
  bool unv_stale = true;
  std::int32_t* front = front_a.data() - 1;
  std::int32_t* next = next_a.data() - 1;

  std::int32_t nroots = 0;
  for (std::int32_t u = 1; u <= nrows; ++u) {
    if (MATE[u] == 0 && a.gend(u) > a.gbegin(u)) ROOTS[++nroots] = u;
  }
  std::int32_t nfront = 0;
  std::int32_t unvisited = nrows;  // members not in any tree
  auto start_afresh = [&] {
    std::fill_n(root_a.data(), nv, 0);
    unvisited = nrows;
    unv_stale = true;
    nfront = 0;
    for (std::int32_t i = 1; i <= nroots; ++i) {
      const std::int32_t r = ROOTS[i];
      ROOT[r] = r;
      LEAF[r] = 0;
      front[++nfront] = r;
    }
  };
  // Member v joins the tree of group vertex u.
  std::int32_t nnext = 0;
  auto visit = [&](std::int32_t v, std::int32_t u, std::int32_t r) {
    ROOT[v] = r;
    PARENT[v] = u;
    --unvisited;
    const std::int32_t w = MATE[v];
    if (w == 0) {
      LEAF[r] = v;
    } else {
      ROOT[w] = r;
      next[++nnext] = w;
    }
  };

  start_afresh();
  while (nroots > 0) {
    // Grow all trees level by level.
    while (nfront > 0) {
      nnext = 0;
      if (5 * static_cast<std::int64_t>(nfront) > unvisited) {
        if (unv_stale) {
          nunv = 0;
          for (std::int32_t v = nrows + 1; v <= nv; ++v) {
            if (ROOT[v] == 0) UNV[++nunv] = v;
          }
          unv_stale = false;
        }
        std::int32_t kept = 0;
        for (std::int32_t t = 1; t <= nunv; ++t) {
          const std::int32_t v = UNV[t];
          if (ROOT[v] != 0) continue;
          for (std::int32_t k = a.mend(v) - 1; k >= a.mbegin(v); --k) {
            const std::int32_t u = a.mat(k);
            const std::int32_t r = ROOT[u];
            if (r != 0 && LEAF[r] == 0) {
              visit(v, u, r);
              break;
            }
          }
          if (ROOT[v] == 0) UNV[++kept] = v;
        }
        nunv = kept;
      } else {
        for (std::int32_t i = 1; i <= nfront; ++i) {
          // Fetched ahead, stage by stage: where a group's list starts, the
          // list, then the state of its members.
          if (i + 3 * kFrontAhead <= nfront) {
            __builtin_prefetch(a.group_start(front[i + 3 * kFrontAhead]));
            const std::int32_t x = front[i + 2 * kFrontAhead];
            __builtin_prefetch(a.entry(a.gbegin(x)));
            const std::int32_t y = front[i + kFrontAhead];
            __builtin_prefetch(&ROOT[y]);
            for (std::int32_t k = a.gbegin(y), end = std::min(a.gend(y), a.gbegin(y) + 8); k < end; ++k) {
              const std::int32_t v = a.gat(k);
              __builtin_prefetch(&ROOT[v]);
              __builtin_prefetch(&MATE[v]);
            }
          }
          const std::int32_t u = front[i];
          const std::int32_t r = ROOT[u];
          if (LEAF[r] != 0) continue;
          for (std::int32_t k = a.gbegin(u), end = a.gend(u); k < end; ++k) {
            const std::int32_t v = a.gat(k);
            if (ROOT[v] != 0) continue;
            visit(v, u, r);
            if (LEAF[r] != 0) break;
          }
        }
      }
      std::swap(front, next);
      nfront = nnext;
    }

    // Augment every tree that found a free member.
    std::int32_t augmented = 0;
    std::int32_t kept = 0;
    for (std::int32_t i = 1; i <= nroots; ++i) {
      const std::int32_t r = ROOTS[i];
      if (LEAF[r] == 0) {
        ROOTS[++kept] = r;
        continue;
      }
      std::int32_t v = LEAF[r];
      while (true) {
        const std::int32_t u = PARENT[v];
        const std::int32_t w = MATE[u];
        MATE[u] = v;
        MATE[v] = u;
        if (w == 0) break;
        v = w;
      }
      ++augmented;
    }
    nroots = kept;
    if (augmented == 0 || nroots == 0) break;

    // Sampled sizes: group vertices in active trees, members in renewable
    // trees (those that found a path).
    std::int64_t active = 0, renewable = 0;
    for (std::int32_t u = 1; u <= nrows; u += 100) {
      if (ROOT[u] != 0 && LEAF[ROOT[u]] == 0) ++active;
    }
    for (std::int32_t v = nrows + 1; v <= nv; v += 100) {
      if (ROOT[v] != 0 && LEAF[ROOT[v]] != 0) ++renewable;
    }
    if (5 * active < renewable) {
      start_afresh();
      continue;
    }
    // Graft: release the members of renewable trees, then let each join an
    // active tree through its neighbours, last to first.
    std::int32_t nrel = 0;
    for (std::int32_t v = nrows + 1; v <= nv; ++v) {
      if (ROOT[v] != 0 && LEAF[ROOT[v]] != 0) {
        ROOT[v] = 0;
        ++unvisited;
        RELEASED[++nrel] = v;
      }
    }
    unv_stale = true;
    nnext = 0;
    for (std::int32_t i = 1; i <= nrel; ++i) {
      const std::int32_t v = RELEASED[i];
      for (std::int32_t k = a.mend(v) - 1; k >= a.mbegin(v); --k) {
        const std::int32_t u = a.mat(k);
        const std::int32_t r = ROOT[u];
        if (r != 0 && LEAF[r] == 0) {
          visit(v, u, r);
          break;
        }
      }
    }
    std::swap(front, next);
    nfront = nnext;
  }

}

}  // namespace

void ms_bfs_graft(const BipartiteGraph& g, const LuArray<std::int32_t>& matei, LuArray<std::int32_t>& mate,
                  std::int32_t& matched_rows) {
  std::copy_n(matei.data(), g.n, mate.data());
  std::int32_t* const MATE = mate.data() - 1;
  graft_search(GraphLists{g.vtx_pointer.data() - 1, g.endv.data() - 1}, g.nrows, MATE);
  matched_rows = 0;
  for (std::int32_t u = 1; u <= g.nrows; ++u) {
    if (MATE[u] != 0) ++matched_rows;
  }
}

namespace {

// The Karp-Sipser start of the interface, worked on the caller's lists
// directly: a group's neighbours are its entries, so only the members'
// lists (the transpose, in group order as in the graph) are built. Each
// group keeps its degree and its mate side by side, so that one visit
// touches one place; a member has its list start and a flag byte (set
// exactly when it is matched; its mate is not needed), the flags small
// enough to stay in cache while a long group is scanned for a free
// member. The steps, their order and the matching are those of
// `karpsipserinits`. Returns the number of group vertices left unmatched
// with a neighbour.
class PatternKarpSipser {
 public:
  static constexpr std::int32_t kGone = -1;
  static constexpr std::int32_t kAhead = 32;  // prefetch distance
  static constexpr std::int32_t kShortList = 8;  // list entries whose degrees are fetched ahead
  static constexpr std::int32_t kFirstStack = 1024;  // walk stack entries at first

  PatternKarpSipser(std::int32_t n, const std::int32_t* icn, std::int32_t licn, const std::int32_t* ip)
      : n_(n), licn_(std::max(licn, 0)), ICN(licn > 0 ? icn - 1 : icn), IP(ip - 1) {
    // Every array is written before it is read: the starts and flags are
    // set when the lists are built, a group's entries at the start of the
    // walk, a list and a stack entry as they are filled.
    allocate_unset_or_stop(starts_a_, static_cast<std::int64_t>(n) + 2, kRoutine, LuMemory::kept);
    allocate_unset_or_stop(flags_a_, n, kRoutine, LuMemory::kept);
    allocate_unset_or_stop(lists_a_, licn_, kRoutine, LuMemory::kept);
    allocate_unset_or_stop(degrees_a_, n, kRoutine, LuMemory::kept);
    allocate_unset_or_stop(mates_a_, n, kRoutine, LuMemory::kept);
    cap_ = std::min<std::int32_t>(n, kFirstStack);
    allocate_unset_or_stop(stack_a_, 2 * static_cast<std::int64_t>(cap_), kRoutine, LuMemory::kept);
    ST = stack_a_.data();
    S = starts_a_.data() - 1;  // member i's list: T[S[i]] .. T[S[i+1]-1]
    F = flags_a_.data() - 1;
    D = degrees_a_.data() - 1;  // group u's degree, or kGone
    M = mates_a_.data() - 1;    // group u's mate (member), 0: none
    T = lists_a_.data();
  }

  std::int32_t group_end(std::int32_t u) const { return u < n_ ? IP[u + 1] - 1 : licn_; }
  std::int32_t group_mate(std::int32_t u) const { return M[u]; }

  std::int32_t run() {
    build_member_lists();
    for (std::int32_t u = 1; u <= n_; ++u) {
      D[u] = std::max(group_end(u) - IP[u] + 1, 0);
      M[u] = 0;
    }
    // Degree-1 groups first, in increasing order, then every group still
    // unflagged with a neighbour left.
    // (Which groups start with degree 1 is known from their sizes alone;
    // one that lost its degree meanwhile is flagged and passed over.)
    for (std::int32_t u = 1; u <= n_; ++u) {
      if (group_end(u) == IP[u]) findmates(u);
    }
    for (std::int32_t u = 1; u <= n_; ++u) {
      if (u + 2 * kAhead <= n_) {
        // (A group matched already is visited no more.)
        if (D[u + 2 * kAhead] > 0) prefetch_members(u + 2 * kAhead);
        prefetch_list(u + kAhead);
        prefetch_degrees(u + kAhead / 2);
      }
      if (D[u] > 0) findmates(u);
    }
    std::int32_t unmatched = 0;
    for (std::int32_t u = 1; u <= n_; ++u) {
      if (M[u] == 0 && group_end(u) >= IP[u]) ++unmatched;
    }
    return unmatched;
  }

  // The graph's lists as the search reads them: a group's members are its
  // entries (numbered after the groups), a member's groups its list.
  struct Lists {
    const std::int32_t* ICN;
    const std::int32_t* IP;
    const std::int32_t* S;
    const std::int32_t* T;
    std::int32_t n, licn;
    std::int32_t gbegin(std::int32_t u) const { return IP[u]; }
    std::int32_t gend(std::int32_t u) const { return u < n ? IP[u + 1] : licn + 1; }
    std::int32_t gat(std::int32_t k) const { return ICN[k] + n; }
    std::int32_t mbegin(std::int32_t v) const { return S[v - n]; }
    std::int32_t mend(std::int32_t v) const { return S[v - n + 1]; }
    std::int32_t mat(std::int32_t k) const { return T[k]; }
    const std::int32_t* group_start(std::int32_t u) const { return &IP[u]; }
    const std::int32_t* entry(std::int32_t k) const { return &ICN[k]; }
  };
  Lists lists() const { return {ICN, IP, S, T, n_, licn_}; }

 private:
  // Counts per member (member i's in S[i+2]), sums from 0 so that S[i+1]
  // is i's start, then the groups in increasing order appended to the
  // lists of their members with S[i+1] as i's fill position: it ends at
  // i's end, the start of i+1. When the groups lie one after another
  // from the first entry (the usual case), the entries are one run: the
  // counts are taken over it in a single loop and the member records are
  // fetched ahead across group boundaries.
  void build_member_lists() {
    std::fill_n(S + 1, n_ + 2, 0);
    std::fill_n(F + 1, n_, 0);
    if (contiguous_groups()) {
      constexpr std::int32_t kFar = 4 * kAhead;
      const std::int32_t far_end = licn_ - kFar;
      std::int32_t k = 1;
      for (; k <= far_end; ++k) {
        __builtin_prefetch(&S[ICN[k + kFar] + 2], 1);
        ++S[ICN[k] + 2];
      }
      for (; k <= licn_; ++k) ++S[ICN[k] + 2];
      for (std::int32_t i = 3; i <= n_ + 2; ++i) S[i] += S[i - 1];
      for (std::int32_t u = 1; u <= n_; ++u) {
        const std::int32_t end = group_end(u);
        for (std::int32_t kk = IP[u]; kk <= end; ++kk) {
          if (kk <= far_end) {
            __builtin_prefetch(&S[ICN[kk + kFar] + 1], 1);
            __builtin_prefetch(&T[S[ICN[kk + kFar / 2] + 1]], 1);
          }
          T[S[ICN[kk] + 1]++] = u;
        }
      }
      return;
    }
    for (std::int32_t u = 1; u <= n_; ++u) {
      const std::int32_t end = group_end(u);
      for (std::int32_t k = IP[u]; k <= end; ++k) {
        if (k + 4 * kAhead <= end) __builtin_prefetch(&S[ICN[k + 4 * kAhead] + 2], 1);
        ++S[ICN[k] + 2];
      }
    }
    for (std::int32_t i = 3; i <= n_ + 2; ++i) S[i] += S[i - 1];
    for (std::int32_t u = 1; u <= n_; ++u) {
      const std::int32_t end = group_end(u);
      for (std::int32_t k = IP[u]; k <= end; ++k) {
        if (k + 4 * kAhead <= end) __builtin_prefetch(&S[ICN[k + 4 * kAhead] + 1], 1);
        T[S[ICN[k] + 1]++] = u;
      }
    }
  }

  // True when group 1 starts at the first entry and every group starts
  // where the one before ends, the last ending at licn: the groups then
  // hold entries 1 .. licn, each exactly once.
  bool contiguous_groups() const {
    if (IP[1] != 1) return false;
    for (std::int32_t u = 2; u <= n_; ++u) {
      if (IP[u] < IP[u - 1]) return false;
    }
    return IP[n_] <= licn_ + 1;
  }

  // Ahead of group u's visit: the records of its first members (far
  // ahead), then the list of the first one still free (nearer), which is
  // the one the visit takes unless matches in between change it, and last
  // the degrees of the groups on that list, which the walk lowers.
  void prefetch_members(std::int32_t u) const {
    const std::int32_t end = std::min(group_end(u), IP[u] + 3);
    for (std::int32_t k = IP[u]; k <= end; ++k) {
      __builtin_prefetch(&S[ICN[k]]);
      __builtin_prefetch(&F[ICN[k]]);
    }
  }
  void prefetch_list(std::int32_t u) const {
    if (D[u] <= 0) return;
    const std::int32_t end = std::min(group_end(u), IP[u] + 3);
    for (std::int32_t k = IP[u]; k <= end; ++k) {
      const std::int32_t i = ICN[k];
      if (F[i] == 0) {
        __builtin_prefetch(&T[S[i]]);
        return;
      }
    }
  }
  void prefetch_degrees(std::int32_t u) const {
    if (D[u] <= 0) return;
    const std::int32_t end = std::min(group_end(u), IP[u] + 3);
    for (std::int32_t k = IP[u]; k <= end; ++k) {
      const std::int32_t i = ICN[k];
      if (F[i] == 0) {
        const std::int32_t last = std::min(S[i + 1], S[i] + kShortList);
        for (std::int32_t t = S[i]; t < last; ++t) __builtin_prefetch(&D[T[t]]);
        return;
      }
    }
  }

  // Matches u with its first unflagged member and returns that member (0:
  // u is flagged already, or has no member left free).
  std::int32_t match_first_free(std::int32_t u) {
    if (D[u] == kGone) return 0;
    D[u] = kGone;
    const std::int32_t end = group_end(u);
    for (std::int32_t k = IP[u]; k <= end; ++k) {
      // Long groups (a dense column late in the start has few members
      // left free) are scanned with their members' records fetched ahead.
      if (k + 2 * kAhead <= end) __builtin_prefetch(&F[ICN[k + 2 * kAhead]]);
      const std::int32_t i = ICN[k];
      if (F[i] == 0) {
        F[i] = 1;
        M[u] = i;
        return i;
      }
    }
    return 0;
  }

  // The walk of member i's list is held in (i, k, end); the stack keeps
  // the walks it went deeper from, each with its next position.
  void findmates(std::int32_t u) {
    std::int32_t i = match_first_free(u);
    if (i == 0) return;
    std::int32_t k = S[i];
    std::int32_t end = S[i + 1];
    while (true) {
      while (k < end) {
        if (k + 2 * kAhead < end) {
          __builtin_prefetch(&D[T[k + 2 * kAhead]]);
          prefetch_members(T[k + 2 * kAhead]);
          prefetch_list(T[k + kAhead]);
        }
        const std::int32_t w = T[k++];
        std::int32_t& deg = D[w];
        // A neighbour whose degree drops from 2 to 1 is matched at once,
        // and its member's walk goes first; i's walk resumes after.
        if (deg != kGone && --deg == 1) {
          const std::int32_t j = match_first_free(w);
          if (j != 0) {
            push(i, k);
            i = j;
            k = S[j];
            end = S[j + 1];
          }
        }
      }
      if (top_ == 0) return;
      --top_;
      i = ST[2 * top_];
      k = ST[2 * top_ + 1];
      end = S[i + 1];
    }
  }

  // The walk stack holds (member, next position in its list) pairs; it
  // grows when a walk goes deeper than it has room for (a member is on it
  // at most once).
  void push(std::int32_t i, std::int32_t k) {
    if (top_ == cap_) {
      cap_ = static_cast<std::int32_t>(std::min<std::int64_t>(2 * static_cast<std::int64_t>(cap_), n_));
      LuArray<std::int32_t> bigger;
      allocate_unset_or_stop(bigger, 2 * static_cast<std::int64_t>(cap_), kRoutine, LuMemory::kept);
      std::copy_n(ST, 2 * static_cast<std::int64_t>(top_), bigger.data());
      stack_a_ = std::move(bigger);
      ST = stack_a_.data();
    }
    ST[2 * top_] = i;
    ST[2 * top_ + 1] = k;
    ++top_;
  }

  std::int32_t n_, licn_;
  const std::int32_t* ICN;
  const std::int32_t* IP;
  LuArray<std::int32_t> starts_a_, lists_a_, degrees_a_, mates_a_, stack_a_;
  LuArray<std::uint8_t> flags_a_;
  std::int32_t* S = nullptr;
  std::uint8_t* F = nullptr;
  std::int32_t* D = nullptr;
  std::int32_t* M = nullptr;
  std::int32_t* T = nullptr;
  std::int32_t* ST = nullptr;
  std::int32_t top_ = 0, cap_ = 0;
};

}  // namespace

void sx11a_interface(std::int32_t n, const std::int32_t* icn, std::int32_t licn, const std::int32_t* ip,
                     const std::int32_t* /*lenr*/, std::int32_t* iperm, std::int32_t& numnz) {
  numnz = 0;
  if (n <= 0) return;
  const std::int64_t nv = 2 * static_cast<std::int64_t>(n);
  if (nv + 1 > lu::kMaxEntries || 2 * static_cast<std::int64_t>(std::max(licn, 0)) > lu::kMaxEntries) {
    lu::stop_on_overflow(kRoutine, kOverflow);
  }
  std::int32_t* const IPERM = iperm - 1;
  PatternKarpSipser ks(n, icn, licn, ip);
  if (ks.run() == 0) {
    // Nothing for the search to augment: the start is the maximum
    // matching.
    for (std::int32_t grp = 1; grp <= n; ++grp) {
      const std::int32_t i = ks.group_mate(grp);
      if (i != 0) {
        IPERM[i] = grp;
        ++numnz;
      }
    }
    return;
  }
  // The start in vertex numbers; the search reads the graph's lists from
  // the groups' entries and the members' lists as they stand.
  LuArray<std::int32_t> mate;
  allocate_kept_or_stop(mate, nv, kRoutine);
  std::int32_t* const MATE = mate.data() - 1;
  for (std::int32_t grp = 1; grp <= n; ++grp) {
    const std::int32_t i = ks.group_mate(grp);
    if (i != 0) {
      MATE[grp] = i + n;
      MATE[i + n] = grp;
    }
  }
  graft_search(ks.lists(), n, MATE);
  for (std::int32_t grp = 1; grp <= n; ++grp) {
    if (MATE[grp] != 0) {
      IPERM[MATE[grp] - n] = grp;
      ++numnz;
    }
  }
}

}  // namespace hv
