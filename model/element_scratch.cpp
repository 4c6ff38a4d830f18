// Writing and reading back the element scratch file.
#include "model/element_scratch.h"

#include <filesystem>
#include <new>
#include <vector>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/termination.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "sys/close.h"
#include "sys/direct.h"
#include "sys/interruption.h"
#include "sys/echo_switches.h"
#include "sys/open.h"
#include "sys/output_check.h"
#include "sys/token_records.h"
#include "sys/units.h"

namespace hv {

namespace {

// Made up of 12 characters of short name and 40 of long name. The same figure is the record length
// given to `opdpfn`, so the offsets used in `mgrfe` and `mgtem` have to change with it.
constexpr std::size_t kRecord = 52;
// Names tried for the scratch file before the run gives up.
constexpr int kScratchAttempts = 20;

// Position 1 becomes index 0. An `n` of 0 would wrap round to the largest size_t, so callers have
// to keep positions at 1 or above.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// Works on a copy of `errmes`, so the caller's string is not altered by the text put in for the
// stop.
void stop_with(std::string_view routine, std::string& errmes, std::string_view text, std::int32_t type) {
  std::string msg = errmes;
  tf_set_message(msg, text);
  error_stop(routine, msg, type);
}

}  // namespace

void mgrfe(std::int32_t axtun, std::int32_t mmnst, std::int32_t numst, std::span<const char> stelst,
           std::span<std::int32_t> elad, std::span<const std::int32_t> szub, std::int32_t& el2un,
           std::string& errmes) {
  CallName cn("MGRFE");
  std::string desc = "EL2UN";
  hvuni2("new", el2un, desc, errmes);
  // A numbered name that no file of the run has; a file the run did not
  // make is never taken over. The file is made exclusively: a name that a
  // concurrent run takes first is passed over for the next free one.
  std::string fname;
  bool openok = false;
  // Made and recorded with no interruption between.
  {
    const InterruptionHold hold;
    for (int attempt = 1; attempt <= kScratchAttempts && !openok; ++attempt) {
      fname = own_file_name({}, ".el2");
      // An empty result ends the run at once; only a failed open leads to another attempt.
      if (fname.empty()) {
        hv_to_out('t', 0, "\\\\n %% No temporary name ending in '.el2' is free for the element scratch file.");
        return stop_with("MGRFE", errmes, "E-EL2UN not open", user_err_id);
      }
      hvsefo(false, errmes);
      {
        // The inner braces end `own` straight after the open, so it covers this one call only.
        const OwnFileOpening own;
        opdpfn(el2un, fname, "new", "unformatted", static_cast<std::int32_t>(kRecord), 0, 0, openok, errmes);
      }
      hvsefo(true, errmes);
    }
    if (!openok) return stop_with("MGRFE", errmes, "E-EL2UN not open", user_err_id);
    // Reached only after a successful open, so a name that another run took first is never
    // recorded here as a file to delete.
    set_file_handle(el2un, "Element scratch file", "delete");
    add_made_file(fname);
  }

  std::string lname(70, ' ');
  getimc(axtun, "ELAD", elad, mmnst, 1, numst, 1, lname, errmes);
  std::int32_t count = 0;
  // Only the sizes of sets with status 'f' count: sizes 3, 5 and 2, where the first and last are
  // 'f', give 5.
  for (std::int32_t i = 1; i <= numst; ++i)
    if (stelst[at(i)] == 'f') count += szub[at(i)];
  std::vector<std::string> records, longs;
  try {
    // At least one entry is made even when `count` is 0, so the arrays handed to `getcvc` are
    // never empty.
    records.assign(static_cast<std::size_t>(std::max(count, 1)), std::string(kRecord, ' '));
    longs.assign(static_cast<std::size_t>(std::max(count, 1)), std::string(40, ' '));
  } catch (const std::bad_alloc&) {
    error_stop("MGRFE", errmes, alloc_err_id, 5014);
    return;
  }
  std::vector<std::string> shorts(records.size(), std::string(12, ' '));
  getcvc(axtun, "STEL", shorts, static_cast<std::int32_t>(shorts.size()), 1, count, 12, lname, errmes);
  getcvc(axtun, "LSTL", longs, static_cast<std::int32_t>(longs.size()), 1, count, 40, lname, errmes);
  for (std::size_t k = 0; k < records.size(); ++k) {
    records[k].replace(0, 12, shorts[k], 0, 12);
    records[k].replace(12, 40, longs[k], 0, 40);
  }
  // The names now stand in `records`, so both source tables are emptied before the writing starts.
  longs = {};
  shorts = {};
  // `mgtem` sizes the element table by this number, so it has to be set before that routine runs.
  dxinc1().tpstel = count;

  for (std::int32_t i = 1; i <= numst; ++i) {
    const std::int32_t first = elad[at(i)], size = szub[at(i)];
    // Such a set has nothing to write. The test also keeps `p` at 1 or above in the loop below.
    if (first <= 0 || size <= 0) continue;
    // With 5 names read, a set of size 3 that starts at 4 would end at 4 + 3 - 1 = 6 and stops the
    // run before `records` is indexed past its end.
    if (first + size - 1 > count) {
      hv_to_out('t', 0, "\\\\n %% Set '", tf_trim(mqmgcom1().stnam[at(i)]), "' (number ", std::to_string(i),
                ") has its elements at positions ", std::to_string(first), " to ", std::to_string(first + size - 1),
                ", beyond the ", std::to_string(count), " names read.");
      return stop_with("MGRFE", errmes, "E-Set elements beyond the names read", prog_err_id);
    }
    // The record number equals the element-table position, which is what lets `mgtem` fetch a name
    // by position alone.
    for (std::int32_t p = first; p <= first + size - 1; ++p) mqptrc(el2un, p, records[at(p)], errmes);
  }
}

void mgtem(std::int32_t mmnst, std::int32_t numst, std::span<const char> stelst, std::span<const std::int32_t> elad,
           std::span<const std::int32_t> szub, std::int32_t el2un, std::string& errmes) {
  CallName cn("MGTEM");
  (void)mmnst;
  const Dxinc1& d = dxinc1();
  // Has to come before the first `load`, which writes into the table by position.
  allel("p", d.tpstel, errmes);
  Dxinc3& el = dxinc3();
  std::string record(kRecord, ' ');
  const auto load = [&](std::int32_t p) {
    mqgtrc(el2un, p, record, errmes);
    el.stel[at(p)] = record.substr(0, 12);
    el.longstel[at(p)] = record.substr(12, 40);
  };
  // With both flags set the whole table is read by position, whatever the sets say; otherwise only
  // the positions of sets with status 'f' are.
  if (d.dopre && d.runtel) {
    for (std::int32_t p = 1; p <= d.tpstel; ++p) load(p);
  } else {
    for (std::int32_t i = 1; i <= numst; ++i) {
      if (stelst[at(i)] != 'f') continue;
      // The set's last position, 6 for a start of 4 and a size of 3, goes to `incpar` with MMEL
      // before any name of the set is loaded.
      incpar(elad[at(i)] + szub[at(i)] - 1, el.mmel, "MMEL", errmes);
      for (std::int32_t j = 1; j <= szub[at(i)]; ++j) load(elad[at(i)] + j - 1);
    }
  }
  // The names can be loaded once only; another load needs a new `mgrfe`.
  clfile(el2un, "delete", errmes);
}

}  // namespace hv
