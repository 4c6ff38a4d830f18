// The factorise driver: values loaded into the permuted positions, each
// diagonal block factorised with in-place growth of the workspace,
// statistics and CPU reports per block.
//
// The published listings on the units ICNTL(1) and ICNTL(2) are not
// written (the controls of this system switch both units off). The space
// taken by a block's factors is its packed part plus max(MF x NF, MF + NF)
// with MF the rows its dense part really has (irnf(2)), so a block whose
// packed part lacks pivots does not lend its dense rows to the next block.
// A block that `su25bg` refuses with a status no branch below names ends
// the factorisation with that status.
#include "sim/su24b.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sim/lu_alloc.h"
#include "sim/mgmnz.h"
#include "sim/mgsvramnz.h"
#include "sim/su25b.h"
#include "sys/clock.h"

namespace hv {

namespace {

// Drives a sparse LU factorisation over the diagonal blocks of a permuted matrix. Entries sit at
// the front of the mgmnz arrays and factors pile up behind them, with kk counting the factor space
// already used. For each general block, su24bg shifts pointers and row indices to local numbering,
// calls su25bg until it stops asking for space, then shifts them back before acting on the status.
// Block structure and factor positions live in keep, which is read and rewritten along the way.
// Statistics go to the one shared mgsu24b1 record, so a later call overwrites those of an earlier
// one.
constexpr char kRoutine[] = "SU24BG";

[[noreturn]] void stop(std::string& errmes, std::string_view text, std::int32_t cls,
                       std::optional<std::int32_t> status = std::nullopt) {
  tf_set_message(errmes, text);
  error_stop(kRoutine, errmes, cls, status);
  std::abort();
}

// Values and row indices are addressed by the same positions, so the shorter array sets the usable
// length.
std::int32_t workspace_length() {
  const Mgmnz& z = mgmnz();
  return std::min(z.eqrow.size(), z.eqcoef.size());
}

// Sizes are summed in 64 bits and pass through the check here before they are narrowed to 32 bits.
std::int32_t checked(std::int64_t v) {
  lu::check_workspace_entries(v, kRoutine);
  return static_cast<std::int32_t>(v);
}

float cpu_now(std::string& errmes) {
  float t = 0.0f;
  hvcpu(t, errmes);
  return t;
}

str seconds(float t) { return str_from_re(t, "F12.2"); }

constexpr char kKind[] = "non-triangular";

// One of the two largest block times of switch 127.
struct Timed {
  float time = 0.0f;
  std::int32_t block = 0;
  std::int32_t size = 0;
};

void cpu_line(std::string_view head, const Timed& t) {
  hv_to_out('t', 0, std::string(head), str_from_int(t.block), ", size ", str_from_int(t.size), " (", kKind,
            "). CPU=", seconds(t.time), " seconds");
}

}  // namespace

Mgsu24b1& mgsu24b1() {
  static Mgsu24b1 s;
  return s;
}

void su24bg(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t& job, const std::int32_t* jcn,
            std::span<std::int32_t> keep, const Su24Cntl& cntl, const Su24Icntl& icntl, float* w, std::int32_t* iw,
            Su24Info& info, float& rinfo, std::int32_t mmdebg_loc, const std::int32_t* debg_loc,
            std::string& errmes) {
  // Switch numbers count from 1, and a number beyond mmdebg_loc reads as off instead of indexing
  // past the array.
  auto on = [&](int k) { return k >= 1 && k <= mmdebg_loc && debg_loc[k - 1] != 0; };
  auto K = [&keep](std::int64_t pos) -> std::int32_t& { return keep[static_cast<std::size_t>(pos - 1)]; };
  Mgmnz& z = mgmnz();

  // 1. Entry.
  callinfo_push(kRoutine);
  // The caller's job is overwritten with 1, so this flag is the only record that 81 was asked for.
  const bool reuse_job1 = job == 81;
  if (reuse_job1) job = 1;
  // The column order of the blocks: only its first entry is read (0: none).
  lu::LuArray<std::int32_t> work;
  // Allocated before the arguments are checked, hence the floor of 1 for n.
  if (work.allocate(std::max(n, 1), false) != 0) error_stop(kRoutine, errmes, alloc_err_id, lu::kAllocFailStatus);
  std::int32_t la = workspace_length();

  // 2. Arguments.
  if (m < 1 || n < 1) stop(errmes, "E-Expect M and N > 0", prog_err_id);
  if (ne < 1) stop(errmes, "E-Expect NE > 0", prog_err_id);
  // The loading step keeps a second copy of the ne values behind the first. The product is formed
  // in 64 bits so that a large ne cannot wrap past this test.
  if (2 * static_cast<std::int64_t>(ne) > la) {
    hv_to_out('t', 0, "LA=", str_from_int(la), ", NE=", str_from_int(ne));
    stop(errmes, "E-Expect LA >= 2*NE", prog_err_id);
  }
  if (job < 1 || job > 3) {
    hv_to_out('t', 0, "JOB=", str_from_int(job));
    stop(errmes, "E-Unexpected JOB", prog_err_id);
  }

  // 3. Controls of the blocks.
  info[0] = 0;
  const Su25Cntl cntl5 = {cntl[0], cntl[1], cntl[2], cntl[3]};
  Su25Icntl icntl5 = {icntl[0], icntl[1], 0, icntl[3], icntl[4], 0, 0};

  // 4. Values into the permuted positions.
  info[3] = ne;
  info[4] = 0;
  info[5] = 0;
  rinfo = 0.0f;
  float* a = z.eqcoef.data();
  // The originals are saved in positions ne+1 to 2*ne, because scattering in place would overwrite
  // values not yet read.
  std::copy(a, a + ne, a + ne);
  if (jcn[0] > 0) {
    // Entry k's value to its place JCN(k) (the places are distinct).
    for (std::int32_t k = 1; k <= ne; ++k) a[jcn[k - 1] - 1] = a[ne + k - 1];
  } else {
    // A first map entry that is not positive marks a map with repeated places, so values are
    // summed into zeroed positions. With jcn = -2, 1, 2 and values 5, 7, 1, place 2 receives 5,
    // place 1 receives 7, then place 2 becomes 6.
    std::fill(a, a + ne, 0.0f);
    a[-jcn[0] - 1] = a[ne];
    for (std::int32_t k = 2; k <= ne; ++k) a[jcn[k - 1] - 1] += a[ne + k - 1];
  }

  std::int32_t growths = 0;
  float growth_cpu = 0.0f;
  // Offsets into keep, to be used with 1-based indices. For m = n = 4 they are iptrl 8, iptru 12,
  // iptrd 16, nblock 24, mblock 25 and kblock 26, and the last three step by 3 per block.
  const std::int64_t iptrl = static_cast<std::int64_t>(m) + n, iptru = iptrl + n, iptrd = iptru + n,
                     nblock = static_cast<std::int64_t>(m) + 5 * static_cast<std::int64_t>(n), mblock = nblock + 1,
                     kblock = nblock + 2;
  // This slot is also the factor start of block 1, which the loop clears, so the block count must
  // be read before the loop begins.
  const std::int32_t nb = K(kblock + 3);
  const std::int64_t lblock = kblock + 3 * static_cast<std::int64_t>(nb);
  // Number of entries ahead of the factors; the first factor position is newne + 1.
  const std::int64_t newne = K(kblock) - 1;

  // Each return after this point calls this first, so that the call stack is popped, the growth
  // time is booked and work is released.
  auto finish = [&]() {
    // 10. Exit.
    callinfo_pop(kRoutine);
    hvbas1().totalcpuforreallocatessu24 += growth_cpu;
    if (on(178) && growths > 0) {
      hv_to_out('t', 0, " There were ", str_from_int(growths),
                " reallocations of MMNZ etc in SU24BG via routine MGSVRAMNZ.");
      hv_to_out('t', 0, "  CPU time for these reallocations was ", seconds(growth_cpu), " seconds.");
    }
    if (work.release() != 0) error_stop(kRoutine, errmes, dealloc_err_id, 1);
  };

  // 5. Simulated failures.
  if (on(31) && job == 2) {
    info[0] = -7;
    hv_to_out('t', 0, "debg_loc(31). Pretending SU24BG failed (JOB=2)");
    finish();
    return;
  }
  if (on(33) && reuse_job1) {
    info[0] = -7;
    hv_to_out('t', 0, "debg_loc(33). Pretending SU24BG failed (ReuseJob1)");
    finish();
    return;
  }

  // 6. Statistics of this factorisation.
  Mgsu24b1& st = mgsu24b1();
  st.totnzludiag = 0;
  st.maxnzludiag = 0;
  st.maxnzludiagblocknumber = -1;
  work(1) = 0;
  std::int64_t kk = 0;
  std::int64_t totnz = 0;
  Timed largest, second;
  const bool timing = on(127) || on(117);
  Su25HoldInt holdint{};
  Su25HoldReal holdreal{};

  // 7. The blocks.
  std::int32_t j2 = 0;
  for (std::int32_t jb = 1; jb <= nb; ++jb) {
    // Blocks cover consecutive columns: sizes 2 and 3 give columns 1 to 2, then 3 to 5.
    const std::int32_t j1 = j2 + 1;
    const std::int32_t nc = K(nblock + 3 * static_cast<std::int64_t>(jb));
    j2 = j1 + nc - 1;
    std::int32_t& np = K(mblock + 3 * static_cast<std::int64_t>(jb));
    K(kblock + 3 * static_cast<std::int64_t>(jb)) = 0;

    // 7.2 Triangular block: only its diagonal is looked at.
    if (np < 0) {
      bool small = false;
      // The floor of 0 makes an exact zero on the diagonal count as small even when the control is
      // negative.
      const float tol = std::max(cntl[3], 0.0f);
      for (std::int32_t j = j1; j <= j2; ++j) {
        K(iptrl + j) = 0;
        K(iptru + j) = 0;
        if (std::fabs(z.eqcoef(K(iptrd + j))) <= tol) small = true;
      }
      if (!small) {
        info[4] += nc;
        continue;
      }
      if (job == 2) {
        info[0] = -7;
        finish();
        return;
      }
      // A small diagonal entry turns the block into a general one: the negative mark is replaced
      // and control falls through to su25bg.
      np = nc;
    }

    // 7.3 General block, in its own numbering.
    const std::int32_t nr = nb == 1 ? m : nc;
    // Entries stored before this block. If its first column is 3 and starts at entry 6, base is 5:
    // pointers drop by 5 and row indices by 2.
    const std::int64_t base = K(iptrd + j1) - 1;
    const std::int32_t nzb = K(iptrd + j2 + 1) - K(iptrd + j1);
    // Calls must come in pairs, +1 then -1. The range includes pointer j2 + 1, which is also the
    // next block's first pointer, so an unrestored shift would corrupt that block too.
    auto to_local = [&](std::int32_t sign) {
      if (base == 0 && j1 == 1) return;  // the first block is in its own numbering
      for (std::int32_t j = j1; j <= j2 + 1; ++j) K(iptrd + j) -= sign * static_cast<std::int32_t>(base);
      for (std::int64_t p = base + 1; p <= base + nzb; ++p) z.eqrow(p) -= sign * (j1 - 1);
    };
    to_local(1);
    for (std::int32_t i = 1; i <= nc; ++i) iw[j1 - 1 + i - 1] = i;
    if (on(114)) hv_to_out('t', 0, " [SU24BG. Calling SU25BG, JB=", str_from_int(jb), ", NR=", str_from_int(nr), ".]");
    // Cleared once per block and not per pass, so a repeated call still sees the state su25bg left
    // behind.
    holdint[0] = 0;
    icntl5[5] = 0;
    if (icntl[7] != 0 && lblock + jb <= static_cast<std::int64_t>(keep.size())) icntl5[5] = K(lblock + jb);

    // 7.4 Factorisation, repeated after each growth.
    Su25Info info5{};
    float rinfo5 = 0.0f;
    float start = 0.0f;
    bool reallocnotdone = false;
    for (;;) {
      if (timing) start = cpu_now(errmes);
      // With la 100, newne 60 and kk 20 the room is 20; nzb 25 and nr 6 need 27, so a length of
      // 107 is requested.
      const std::int64_t need = std::max<std::int64_t>(static_cast<std::int64_t>(nzb) + 2, nr);
      std::int64_t room = la - newne - kk;
      if (need > room) {
        mgsvramnz("su24bg", "fr", true, checked(newne + kk + need), reallocnotdone, errmes);
        la = workspace_length();
        room = la - newne - kk;
      }
      // The array addresses are formed anew on each pass, after any growth, because growing may
      // move the storage.
      su25bg(nr, nc, nzb, job, &z.eqcoef(base + 1), &z.eqrow(base + 1), &K(iptrd + j1), cntl5, icntl5,
             iw + (j1 - 1), work.data(), np, static_cast<std::int32_t>(room), &z.eqcoef(newne + kk + 1),
             &z.eqrow(newne + kk + 1), &K(iptrl + j1), &K(iptru + j1), w, iw + m, info5, rinfo5, mmdebg_loc,
             debg_loc, holdint, holdreal, errmes, jb);
      // Status 11 is the request for more space; any other status ends the loop.
      if (info5[0] != 11) break;
      const float t1 = cpu_now(errmes);
      // A job given as 81 gives up here unless switch 36 is on. Numbering is restored first, since
      // this exit bypasses the common restore below.
      if (reuse_job1 && !on(36)) {
        info[0] = -7;
        hv_to_out('t', 0, "\\\\n Since JOB=1, will redo LU from scratch rather than increasing MMNZ.\\\\n");
        to_local(-1);
        finish();
        return;
      }
      // The length held in holdint(33) counts from this block's factor start, so the entries and
      // earlier factors are added to it.
      mgsvramnz("su24bg", "fr", !on(128), checked(holdint[32] + newne + kk), reallocnotdone, errmes);
      la = workspace_length();
      const float t2 = cpu_now(errmes);
      ++growths;
      growth_cpu += t2 - t1;
    }

    // 7.5 Statistics of the block's factors.
    const std::int32_t mf = z.eqrow(newne + kk + 2);
    if (info5[0] >= 0) {
      // A packed end of 40 with 5 dense rows gives 40 + 25 - 2 = 63.
      const std::int64_t lunz = static_cast<std::int64_t>(K(iptrl + j1 + nr - 1)) +
                                static_cast<std::int64_t>(mf) * mf - 2;
      checked(lunz);
      totnz += lunz;
      st.totnzludiag = checked(totnz);
      if (on(137)) {
        const float square = static_cast<float>(nr) * static_cast<float>(nr);
        hv_to_out('t', 0, "SU24B. Number of nonzeros in LU decomp of block ", str_from_int(jb), " is ",
                  str_from_int8(lunz), ".");
        hv_to_out('t', 0, "SU24B. Number of rows for block is ", str_from_int(nr), ". Number of full rows is ",
                  str_from_int(mf), ".");
        hv_to_out('t', 0, "SU24B. Original block is ", str_from_re(static_cast<float>(nzb) * 100.0f / square),
                  "% full, LU is ", str_from_re(static_cast<float>(lunz) * 100.0f / square), "% full.");
      }
      // The strict comparison keeps the earlier block on a tie.
      if (lunz > st.maxnzludiag) {
        st.maxnzludiag = static_cast<std::int32_t>(lunz);
        st.nzbeforelargestnzlu = nzb;
        st.maxnzludiagblocknumber = jb;
        if (on(137))
          hv_to_out('t', 0, "SU24B. New largest. [Block number ", str_from_int(jb), ", LuNz this block is ",
                    str_from_int8(lunz), ".]");
      }
    }

    // 7.6 CPU of the block.
    if (timing) {
      // The start time is reset on each pass, so a block that needed growth reports its last pass
      // only.
      const Timed t{cpu_now(errmes) - start, jb, nr};
      if (on(117)) cpu_line("SU24BG. Block ", t);
      if (on(127)) {
        // Times 3, 5, 4 end as largest 5 and second 4: the 3 moves down when 5 arrives and is then
        // replaced.
        if (t.time > largest.time) {
          second = largest;
          largest = t;
        } else if (t.time > second.time) {
          second = t;
        }
      }
    }

    // 7.7-7.8 Global numbering again; the block's status.
    to_local(-1);
    const std::int32_t r5 = info5[0];
    if (r5 == -6) {
      info[0] = -6;
      finish();
      return;
    }
    if (r5 < -7) {
      info[0] = -7;
      finish();
      return;
    }
    // Once set, -3 persists and later blocks also come here. They are still tried, each from the
    // start of the factor area, so that their space needs add up in info(4).
    if (r5 == -3 || info[0] == -3) {
      info[0] = -3;
      kk = 0;
      info[3] = checked(static_cast<std::int64_t>(info[3]) + info5[3]);
    } else if (r5 < 0) {
      info[0] = r5;
      finish();
      return;
    } else {
      // Must precede the advance of kk. With newne 60, kk 20 and a block need of 50, the length is
      // 130 and the recorded start is 21, relative to newne.
      info[3] = checked(std::max<std::int64_t>(info[3], newne + kk + info5[3]));
      K(kblock + 3 * static_cast<std::int64_t>(jb)) = checked(kk + 1);
      const std::int64_t nf = nc - np;
      // The sum wins when a dense dimension is 0 or 1: mf 1 and nf 3 take 4 places, while mf 2 and
      // nf 3 take 6.
      kk += K(iptrl + j2) + std::max(static_cast<std::int64_t>(mf) * nf, static_cast<std::int64_t>(mf) + nf);
      checked(newne + kk);
      // Later blocks of full rank do not clear this; only a failure replaces it.
      if (r5 == 1) info[0] = 2;
    }
    info[4] += info5[4];
    info[5] += info5[5];
    rinfo += rinfo5;
  }

  // 8. The largest block times.
  if (on(127)) {
    if (largest.time > 0.0f) cpu_line("Largest CPU is block ", largest);
    if (second.time > 0.0f) cpu_line("2nd largest CPU is block ", second);
  }

  // 9. Totals.
  info[3] = std::max(info[3], checked(2 * static_cast<std::int64_t>(ne)));
  // Puts the block count back over block 1's factor start; the solve reads it from this slot.
  K(kblock + 3) = nb;
  finish();
}

}  // namespace hv
