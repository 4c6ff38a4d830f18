// Set tables from a BCV file.
#include "model/bcv_sets.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "har/header_index.h"
#include "har/header_lists.h"
#include "har/record_checks.h"
#include "har/sequential_headers.h"
#include "model/model_description.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "model/subset_map_store.h"
#include "sys/switches.h"

namespace hv {

namespace {

// Brings the set, subset and element tables of a BCV file into the shared model tables. mgrtb1
// checks the release and the counts, stores the set columns, then reads the subset columns into
// scratch and lets check_subsets test them before copying them on. The order matters, because
// those tests use the set sizes and types stored just before. mgszub and mgrtb2 work on tables the
// caller passes in. Set and subset numbers start at 1, and this helper turns them into vector
// positions.
std::size_t at(std::int64_t n) { return static_cast<std::size_t>(n - 1); }

// The abort keeps the noreturn promise even if error_stop comes back, so callers need no return
// after it.
[[noreturn]] void stop_prog(std::string_view routine, std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(routine, errmes, prog_err_id);
  std::abort();
}

// Counts of the file's own headers that disagree: a damaged file, stopped
// as a data error naming the file and the header.
[[noreturn]] void stop_damaged(std::int32_t unit, std::string_view header, std::string& errmes,
                               std::string_view text) {
  tf_set_message(errmes, text);
  set_error_info(unit, header);
  report_damaged("MGRTB1", errmes);
}

void echo_back(bool echo1, std::string& errmes) { hvseha(echo1 ? "on" : "off", errmes); }

template <class T>
void obtain(std::vector<T>& v, std::int64_t n, const T& fill, std::string& errmes) {
  try {
    // Asks for at least one entry, so a count of 0 still gives a vector with an element in it.
    // Earlier contents are replaced by the fill value.
    v.assign(static_cast<std::size_t>(std::max<std::int64_t>(n, 1)), fill);
  } catch (const std::bad_alloc&) {
    error_stop("MGRTB1", errmes, alloc_err_id, 5014);
  }
}

void get_ints(std::int32_t unit, std::string_view header, std::vector<std::int32_t>& v, std::int32_t rows,
              std::string& errmes) {
  std::string lname(70, ' ');
  // The vector's own length is passed as its room and rows as the number wanted, so v must be
  // sized before the call and may be longer than rows.
  getimc(unit, header, v, static_cast<std::int32_t>(v.size()), 1, rows, 1, lname, errmes);
}

// The subset tables of the file, checked against its own counts.
struct SubsetScratch {
  // All but ssmp are indexed by subset number: ssls and ssbs hold the numbers of the small and big
  // set, ssio the offset and ssms the start of the map. ssms has one entry more than there are
  // subsets. ssmp holds the maps themselves, one entry for each element of the small set.
  std::vector<std::int32_t> ssmp, ssio, ssms, ssls, ssbs;
};

// Needs the set sizes and types already stored in mqmgcom1. The set numbers are tested first
// because the later loops use them to look up sizes, and the starts before the map entries because
// they index ssmp.
void check_subsets(const SubsetScratch& f, std::int32_t numstf, std::int32_t numss, std::int64_t nssmp) {
  const Mqmgcom1& m = mqmgcom1();
  for (std::int32_t s = 1; s <= numss; ++s) {
    if (f.ssls[at(s)] < 1 || f.ssls[at(s)] > numstf) bad_bcv_entry("MGRTB1", "SSLS", s, f.ssls[at(s)], 1, numstf);
    if (f.ssbs[at(s)] < 1 || f.ssbs[at(s)] > numstf) bad_bcv_entry("MGRTB1", "SSBS", s, f.ssbs[at(s)], 1, numstf);
  }
  // A negative size counts as 0, so it cannot widen the ranges worked out below.
  auto size = [&](std::int32_t set) { return std::max<std::int64_t>(m.ssz[at(set)], 0); };
  for (std::int32_t s = 1; s <= numss + 1; ++s) {
    const std::int64_t v = f.ssms[at(s)];
    if (v == kUnsetSubsetMap && s <= numss) continue;  // no room in the maps
    // The whole map must fit behind its start. With nssmp 10 and a small set of 4, the highest
    // start is 10 + 1 - 4 = 7, which uses entries 7 to 10. The closing entry numss + 1 has no map,
    // so it may reach 11, and it may not be unset.
    const std::int64_t high = nssmp + 1 - (s <= numss ? size(f.ssls[at(s)]) : 0);
    if (v < 1 || v > high) bad_bcv_entry("MGRTB1", "SSMS", s, v, 1, high);
  }
  for (std::int32_t s = 1; s <= numss; ++s) {
    const std::int32_t small = f.ssls[at(s)];
    const std::int32_t big = f.ssbs[at(s)];
    const std::int64_t io = f.ssio[at(s)];
    // The small set, shifted by the offset, must stay inside the big one: sizes 10 and 4 allow
    // offsets 0 to 6. If the small set is the larger, the upper limit is negative and any offset
    // that is set is refused.
    if (io != kUnsetSubsetMap && (io < 0 || io > size(big) - size(small))) {
      bad_bcv_entry("MGRTB1", "SSIO", s, io, 0, size(big) - size(small));
    }
    // The map of a subset whose small set is intertemporal is not used.
    const std::int64_t st = f.ssms[at(s)];
    if (st == kUnsetSubsetMap || m.sttp[at(small)] == 'i') continue;
    // The start test above keeps k within ssmp. Each entry is a position in the big set, hence the
    // range from 1 to its size.
    for (std::int64_t k = st; k < st + size(small); ++k) {
      const std::int64_t v = f.ssmp[at(k)];
      if (v < 1 || v > size(big)) bad_bcv_entry("MGRTB1", "SSMP", k, v, 1, size(big));
    }
  }
}

}  // namespace

void mgrtb1(std::int32_t bcvun, std::int32_t numstf, std::span<std::int32_t> tempszub, bool echo1,
            std::int32_t& neltf, std::string& errmes) {
  CallName cn("MGRTB1");
  hvseha("off", errmes);
  Mqmgcom1& m = mqmgcom1();
  Dxinc6& d6 = dxinc6();
  // Release of the file layout.
  std::vector<std::int32_t> vrno(1, 0);
  // Asking for the header first lets a file without VRNO reach the same message as one with
  // another release number.
  const bool has_vrno = file_has_header(bcvun, str("VRNO"));
  if (has_vrno) get_ints(bcvun, "VRNO", vrno, 1, errmes);
  if (!has_vrno || vrno[0] != 6) {
    hv_to_out('t', 0,
              "\\\\n %% This BCV file cannot be used. It must have been\\\\n  written by a different release of "
              "HOLVARD.");
    hv_to_out('t', 0, " Rerun this program and create new Equations/BCV files.\\\\n");
    tf_set_message(errmes, "E-Not current BCV file");
    error_stop("MGRTB1", errmes, user_err_id);
    return;
  }
  std::int32_t n1 = 0, n2 = 0;
  // The header lengths are compared with the caller's numstf and the stored numss before any table
  // is read, since these counts give the number of rows for the reads that follow.
  hahmd1(bcvun, str("SSZ "), n1, errmes);
  hahmd1(bcvun, str("SSIO"), n2, errmes);
  if (n1 != numstf || n2 != m.numss)
    stop_damaged(bcvun, n1 != numstf ? "SSZ " : "SSIO", errmes, "E-NMSTF/NUMSSF problem");
  if (numstf > 0) {
    std::string lname(70, ' ');
    getimc(bcvun, "SZUB", tempszub, m.mmnst, 1, numstf, 1, lname, errmes);
    getimc(bcvun, "SSZ ", m.ssz, m.mmnst, 1, numstf, 1, lname, errmes);
    getimc(bcvun, "SIST", m.stist, m.mmnst, 1, numstf, 1, lname, errmes);
    getcvc(bcvun, "STNM", m.stnam, m.mmnst, 1, numstf, 12, lname, errmes);
    // The types arrive as one-character strings, while the shared table keeps a plain char for
    // each set, so they pass through a temporary column.
    std::vector<std::string> tp(static_cast<std::size_t>(m.mmnst), std::string(1, ' '));
    getcvc(bcvun, "STTP", tp, m.mmnst, 1, numstf, 1, lname, errmes);
    for (std::int32_t i = 1; i <= numstf; ++i) m.sttp[at(i)] = tp[at(i)][0];
    // A set larger than its own bound on the file: the file is damaged.
    for (std::int32_t i = 1; i <= numstf; ++i)
      if (m.ssz[at(i)] > tempszub[at(i)]) bad_bcv_entry("MGRTB1", "SSZ ", i, m.ssz[at(i)], 0, tempszub[at(i)]);
  }
  // Subset maps, offsets, starts and sets: read into scratch, checked,
  // then stored.
  if (d6.nssmp > INT32_MAX) stop_prog("MGRTB1", errmes, "E-NSSMP too large");
  // The test above makes this narrowing lossless; the header reads take 32-bit counts.
  const auto nssmpi4 = static_cast<std::int32_t>(d6.nssmp);
  SubsetScratch f;
  obtain(f.ssmp, nssmpi4, 0, errmes);
  obtain(f.ssio, m.mmnss, 0, errmes);
  obtain(f.ssms, static_cast<std::int64_t>(m.mmnss) + 1, 0, errmes);
  obtain(f.ssls, m.mmnss, 0, errmes);
  obtain(f.ssbs, m.mmnss, 0, errmes);
  get_ints(bcvun, "SSMP", f.ssmp, nssmpi4, errmes);
  get_ints(bcvun, "SSIO", f.ssio, m.numss, errmes);
  get_ints(bcvun, "SSMS", f.ssms, m.numss + 1, errmes);
  get_ints(bcvun, "SSLS", f.ssls, m.numss, errmes);
  get_ints(bcvun, "SSBS", f.ssbs, m.numss, errmes);
  // Nothing from the subset headers has reached the shared tables yet, so a bad entry is caught
  // before it can be used as an index there.
  check_subsets(f, numstf, m.numss, nssmpi4);
  if (d6.ssmp.size() < static_cast<std::size_t>(nssmpi4)) d6.ssmp.resize(static_cast<std::size_t>(nssmpi4), 0);
  // The capacity is raised if needed but not lowered: with 120 entries on the file, 500 stays 500
  // and 80 becomes 120. The used count, in contrast, is set to exactly the file's.
  d6.dssmp = std::max<std::int64_t>(d6.dssmp, nssmpi4);
  d6.nssmp = nssmpi4;
  for (std::int32_t i = 1; i <= nssmpi4; ++i) d6.ssmp[at(i)] = f.ssmp[at(i)];
  for (std::int32_t i = 1; i <= m.numss; ++i) {
    m.ssios[at(i)] = f.ssio[at(i)];
    m.ssltsn[at(i)] = f.ssls[at(i)];
    m.ssbgsn[at(i)] = f.ssbs[at(i)];
  }
  // One entry more than there are subsets, to take the closing start along.
  for (std::int32_t i = 1; i <= m.numss + 1; ++i) m.ssmpst[at(i)] = f.ssms[at(i)];
  // Element statuses.
  std::int32_t nel = 0;
  // The length is tested before the read and again after it, because the loop below takes one
  // status for each of the numstf sets.
  rhmd1h(bcvun, "ELST", nel, errmes);
  if (nel != numstf) stop_damaged(bcvun, "ELST", errmes, "E-N1/NUMSTF problem");
  std::vector<std::string> st(static_cast<std::size_t>(std::max(m.mmnst, 1)), std::string(1, ' '));
  std::int32_t chl = 0;
  std::string lname(70, ' ');
  getcvn(bcvun, "ELST", st, m.mmnst, 1, nel, chl, lname, errmes);
  if (nel != numstf) stop_damaged(bcvun, "ELST", errmes, "E-N1/NUMSTF problem");
  neltf = 0;
  for (std::int32_t i = 1; i <= numstf; ++i) {
    m.stelst[at(i)] = st[at(i)][0];
    // With sizes 3, 5 and 4 and statuses k, another letter and k, neltf becomes 3 + 4 = 7.
    if (m.stelst[at(i)] == 'k') neltf += m.ssz[at(i)];
  }
  echo_back(echo1, errmes);
}

void mgszub(std::string_view action, std::int32_t /*mmnst*/, std::int32_t& numst, std::int32_t numstf,
            std::span<const std::int32_t> ssz, std::span<std::int32_t> szub, std::span<const std::int32_t> szubf,
            std::string& errmes) {
  CallName cn("MGSZUB");
  if (numstf < numst) stop_prog("MGSZUB", errmes, "E-NUMST,NUMSTF problem");
  // Every set on the file is tested, even under action "o", and before any bound is written.
  for (std::int32_t i = 1; i <= numstf; ++i) {
    if (ssz[at(i)] > szubf[at(i)]) {
      hv_to_out('t', 0, "SZUBF(" + std::to_string(i) + ")=" + std::to_string(szubf[at(i)]));
      hv_to_out('t', 0, "SSZ(" + std::to_string(i) + ")=" + std::to_string(ssz[at(i)]));
      stop_prog("MGSZUB", errmes, "E-SZUBF/SSZ problem");
    }
  }
  std::int32_t from = 1;
  if (action == "o") {
    // numst still holds the old count here. With numst 3 and numstf 5 only sets 4 and 5 get a new
    // bound, so numst must not be updated before the loop.
    from = numst + 1;
  } else if (action != "e") {
    stop_prog("MGSZUB", errmes, "E-Unexpected ACTION " + std::string(action));
  }
  for (std::int32_t i = from; i <= numstf; ++i) szub[at(i)] = ssz[at(i)];
  numst = numstf;
}

void mgrtb2(std::int32_t bcvun, std::int32_t mmnst, std::int32_t numst, std::span<const std::int32_t> ssz,
            std::span<const std::int32_t> /*szub*/, std::span<std::int32_t> elad, std::span<char> stelst,
            std::int32_t mmel, std::span<std::string> stel, bool echo1, std::string& errmes) {
  CallName cn("MGRTB2");
  hvseha("off", errmes);
  bool eladfound = false;
  bool avail = false;
  std::int32_t n = numst;
  std::int32_t sizestel = 0;
  rdste2(bcvun, false, "  ", mmnst, "MMNST", n, ssz, elad, eladfound, avail, stelst, mmel, "MMEL", stel, sizestel,
         errmes);
  // Missing elements are turned into an error text, so they leave through the same stop as an
  // error reported by rdste2 itself.
  if (!avail) tf_set_message(errmes, "E-RDSTE2:Elements not on BCV file");
  if (starts_with(errmes, "E")) error_stop("MGRTB2", errmes, user_err_id);
  echo_back(echo1, errmes);
}

}  // namespace hv
