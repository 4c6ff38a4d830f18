// The servant's set-file reader.
#include "run/mgrssl.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/callstack.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "har/header_lists.h"
#include "har/sequential_headers.h"
#include "model/capacity_growth.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "model/subset_map_store.h"
#include "run/mslave.h"
#include "sys/close.h"
#include "sys/open.h"
#include "sys/units.h"

namespace hv {

namespace {

// Fills a servant's set tables from the file its master wrote. mgrssl reads the headers in a fixed
// order: set sizes and starts, then element names, then the subset maps, which check_maps tests
// against the sizes just read. Each stage relies on the one before it, and a value out of range
// ends the run through does_not_fit. That function does not return, so the code after a check may
// index with the checked values. The results go into the shared records mqmgcom1, dxinc1, dxinc3
// and dxinc6.
[[noreturn]] void does_not_fit(std::string& errmes) {
  tf_set_message(errmes, "E-Servant set file does not fit this model");
  error_stop("MGRSSL", errmes, user_err_id);
  std::abort();
}

// The subset maps as sent: starts rising from 1 to the end of the store,
// each map as long as its small set and within its big set.
void check_maps(const std::vector<std::int32_t>& map, const std::vector<std::int32_t>& starts,
                std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  const std::int64_t n = static_cast<std::int64_t>(map.size());
  // Needs numss + 1 starts, since each map is closed by the start of the next. Starts 1 and 4 give
  // the first map positions 1 to 3, so its small set must have size 3.
  for (std::int32_t i = 0; i < m.numss; ++i) {
    const std::int64_t a = starts[static_cast<std::size_t>(i)], b = starts[static_cast<std::size_t>(i) + 1];
    // The end b may be n + 1, one past the store, because it is exclusive; an empty map has b
    // equal to a.
    if (a < 1 || b < a || b > n + 1) does_not_fit(errmes);
    const std::int32_t big = m.ssbgsn[static_cast<std::size_t>(i)];
    const std::int32_t small = m.ssltsn[static_cast<std::size_t>(i)];
    // Both set numbers must pass before they are used as indexes into ssz just below.
    if (big < 1 || big > m.numst || small < 1 || small > m.numst) does_not_fit(errmes);
    if (b - a != m.ssz[static_cast<std::size_t>(small - 1)]) does_not_fit(errmes);
    const std::int32_t bigsize = m.ssz[static_cast<std::size_t>(big - 1)];
    for (std::int64_t j = a; j < b; ++j) {
      const std::int32_t v = map[static_cast<std::size_t>(j - 1)];
      if (v < 1 || v > bigsize) does_not_fit(errmes);
    }
  }
}

}  // namespace

void mgrssl(std::string& errmes) {
  CallName cn("MGRSSL");
  std::int32_t un = 0;
  std::string desc = "SLVSET";
  hvuni2("new", un, desc, errmes);
  bool openok = false;
  opflpn(un, mslave().thisslavesetinfofile, "old", "header", openok, errmes);
  if (!openok) {
    tf_set_message(errmes, "E-Unable to open Slave Set file");
    error_stop("MGRSSL", errmes, user_err_id);
    return;
  }
  Mqmgcom1& m = mqmgcom1();
  std::string lname(70, ' ');

  // Sets: sizes and element starts.
  getimc(un, "SSZ ", m.ssz, m.mmnst, 1, m.numst, 1, lname, errmes);
  // Sizes and starts come first because the element and map checks further down compare against
  // them.
  getimc(un, "ELAD", m.stadd, m.mmnst, 1, m.numst, 1, lname, errmes);
  for (std::int32_t i = 0; i < m.numst; ++i) {
    if (m.ssz[static_cast<std::size_t>(i)] < 0) does_not_fit(errmes);
  }

  // Element names.
  std::int32_t nel = 0;
  hahmd1(un, str("STEL"), nel, errmes);
  if (nel < 0) does_not_fit(errmes);
  dxinc1().tpstel = nel;
  Dxinc3& d3 = dxinc3();
  // The name table must have room for nel names before getcvc fills it with mmel as its declared
  // size.
  mgincp(nel, d3.mmel, "MMEL", errmes);
  if (nel > 0) getcvc(un, "STEL", d3.stel, d3.mmel, 1, nel, 12, lname, errmes);
  for (std::int32_t i = 0; i < m.numst; ++i) {
    const std::int64_t s = m.stadd[static_cast<std::size_t>(i)], z = m.ssz[static_cast<std::size_t>(i)];
    // Positions are 1-based: start 4 with size 3 ends at 6, so nel = 5 is refused. An empty set
    // may have any start, as it owns no element.
    if (z > 0 && (s < 1 || s + z - 1 > nel)) does_not_fit(errmes);
  }

  // The subset-map store and the subset tables, through 4-byte work arrays.
  bool found = false;
  std::int32_t nmap = 0;
  rhmdv2(un, "ha", "SSMP", true, found, nmap, errmes);
  if (nmap < 0) does_not_fit(errmes);
  Dxinc6& d6 = dxinc6();
  d6.nssmpi4 = nmap;
  d6.nssmp = nmap;
  // The store is asked for with at least one entry even when no map values were sent; the mode
  // depends on whether a store is already held.
  allssm(d6.held ? "d" : "p", std::max<std::int64_t>(nmap, 1), errmes);
  std::vector<std::int32_t> mapi4, iosi4, msti4;
  try {
    mapi4.assign(static_cast<std::size_t>(std::max(nmap, 1)), 0);
    iosi4.assign(static_cast<std::size_t>(m.mmnss), 0);
    msti4.assign(static_cast<std::size_t>(m.mmnss) + 1, 0);
  } catch (const std::bad_alloc&) {
    error_stop("MGRSSL", errmes, alloc_err_id);
    return;
  }
  if (nmap > 0) getimc(un, "SSMP", mapi4, static_cast<std::int32_t>(mapi4.size()), 1, nmap, 1, lname, errmes);
  if (m.numss > 0) getimc(un, "SSIO", iosi4, m.mmnss, 1, m.numss, 1, lname, errmes);
  getimc(un, "SSMS", msti4, m.mmnss + 1, 1, m.numss + 1, 1, lname, errmes);
  // The work arrays are cut to the exact counts, since check_maps takes the vector's size as the
  // store length. With nmap = 0 the spare entry would otherwise let an end of 2 pass.
  mapi4.resize(static_cast<std::size_t>(nmap));
  msti4.resize(static_cast<std::size_t>(m.numss) + 1);
  check_maps(mapi4, msti4, errmes);
  // The subset tables are filled after the whole check has passed, so an unfit map does not reach
  // them.
  for (std::int32_t j = 0; j < nmap; ++j) d6.ssmp[static_cast<std::size_t>(j)] = mapi4[static_cast<std::size_t>(j)];
  for (std::int32_t i = 0; i < m.numss; ++i) m.ssios[static_cast<std::size_t>(i)] = iosi4[static_cast<std::size_t>(i)];
  for (std::int32_t i = 0; i <= m.numss; ++i) m.ssmpst[static_cast<std::size_t>(i)] = msti4[static_cast<std::size_t>(i)];

  // READ order flags.
  if (m.numrd > 0) {
    std::vector<std::string> rd(static_cast<std::size_t>(m.numrd), std::string(1, ' '));
    getcvc(un, "RDTX", rd, m.numrd, 1, m.numrd, 1, lname, errmes);
    // Each flag arrives as a one-character string and is stored as that single character.
    for (std::int32_t i = 0; i < m.numrd; ++i) m.rdtxor[static_cast<std::size_t>(i)] = rd[static_cast<std::size_t>(i)][0];
  }
  clseq(un, "keep", errmes);
  hvunit("end", un, errmes);
}

}  // namespace hv
