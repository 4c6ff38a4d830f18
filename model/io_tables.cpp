// Allocators of the READ, WRITE, DISPLAY, TRANSFER and file tables.
#include "model/io_tables.h"

#include <algorithm>

#include "core/callstack.h"
#include "model/mqmgcom1.h"
#include "model/table_alloc.h"

namespace hv {

namespace {
// The 7-per-statement pattern arrays, obtained beside the flat ones.
bool obtain7(std::string_view routine, std::int32_t cap, std::string& errmes, std::vector<std::int32_t>& a,
             std::vector<std::int32_t>& b) {
  try {
    // A negative capacity counts as zero, and the product is formed in size_t, so a large capacity
    // does not overflow 32 bits. Three statements give 21 entries, all zero.
    const auto n = static_cast<std::size_t>(std::max(cap, 0)) * 7;
    a.assign(n, 0);
    b.assign(n, 0);
  } catch (const std::bad_alloc&) {
    error_stop(routine, errmes, alloc_err_id, kTableAllocStatus);
    // The false result makes the caller leave before it pads its text columns.
    return false;
  }
  return true;
}

// Character columns obtained afresh start blank.
template <class... V>
void blank_letters(V&... cols) {
  ((std::fill(cols.begin(), cols.end(), ' ')), ...);
}
}  // namespace

// The columns shared by the READ allocators. The pattern arrays are sized from `mmnrd` after
// `recreate_table` has run, not from `desval`, so this order must stay.
void mqmgalrd(std::string_view action, std::int32_t desval, std::string& errmes) {
  CallName cn("MQMGALRD");
  Mqmgcom1& m = mqmgcom1();
  recreate_table("MQMGALRD", action, desval, m.mmnrd, m.rd_held, errmes, m.rdcsn, m.rdfln, m.rdinit, m.rdud,
                 m.rdtp, m.rdifheaderexists, m.rdhd, m.rdlnm);
  if (!obtain7("MQMGALRD", m.mmnrd, errmes, m.rdarg, m.rdseteltisin)) return;
  pad_columns(4, m.rdhd);
  pad_columns(70, m.rdlnm);
}

// The shared columns come first because the extra ones are sized from `mmnrd`. The local `cap`
// takes the capacity reported for the extra columns, which have their own held mark `rdp_held`.
void mgalrd(std::int32_t n, std::string& errmes) {
  CallName cn("MGALRD");
  Mqmgcom1& m = mqmgcom1();
  mqmgalrd("p", n, errmes);
  std::int32_t cap = 0;
  obtain_table("MGALRD", m.mmnrd, cap, m.rdp_held, errmes, m.rddrls, m.rdtxor);
  std::fill(m.rdtxor.begin(), m.rdtxor.end(), ' ');
}

// Hands the action on to the shared allocator, then applies it to its own two columns under
// `rdc_held`, with `mmnrd` as the size wanted.
void mqalrd(std::string_view action, std::int32_t desval, std::string& errmes) {
  CallName cn("MQALRD");
  Mqmgcom1& m = mqmgcom1();
  mqmgalrd(action, desval, errmes);
  std::int32_t cap = 0;
  recreate_table("MQALRD", action, m.mmnrd, cap, m.rdc_held, errmes, m.rdastp, m.rdsm);
}

// Built like `mqmgalrd`: flat columns, then pattern arrays sized from `mmnwr`, then the text
// columns padded to widths 80, 4 and 70.
void mqmgalwr(std::string_view action, std::int32_t desval, std::string& errmes) {
  CallName cn("MQMGALWR");
  Mqmgcom1& m = mqmgcom1();
  recreate_table("MQMGALWR", action, desval, m.mmnwr, m.wr_held, errmes, m.wrlb, m.wrcsn, m.wrfln, m.wrhd, m.wrln,
                 m.wrvltp, m.wrvar, m.wrtp, m.wrmaptp, m.wrtabletype, m.numcvwritetable);
  if (!obtain7("MQMGALWR", m.mmnwr, errmes, m.wrarg, m.wrseteltisin)) return;
  pad_columns(80, m.wrlb);
  pad_columns(4, m.wrhd);
  pad_columns(70, m.wrln);
}

void mgalwr(std::int32_t n, std::string& errmes) {
  CallName cn("MGALWR");
  mqmgalwr("p", n, errmes);
}

// `mqmgalwr` must run first, since `wrastp` and `wrsm` are sized from the `mmnwr` it leaves.
void mqalwr(std::string_view action, std::int32_t desval, std::string& errmes) {
  CallName cn("MQALWR");
  Mqmgcom1& m = mqmgcom1();
  mqmgalwr(action, desval, errmes);
  std::int32_t cap = 0;
  recreate_table("MQALWR", action, m.mmnwr, cap, m.wrc_held, errmes, m.wrastp, m.wrsm);
}

// Shares `mmnds` and the mark `ds_held` with `mqalds`, but obtains two flat columns where that one
// handles four: `dsastp` and `dssm` are not touched here.
void mgalds(std::int32_t n, std::string& errmes) {
  CallName cn("MGALDS");
  Mqmgcom1& m = mqmgcom1();
  obtain_table("MGALDS", n, m.mmnds, m.ds_held, errmes, m.dslb, m.dscsn);
  if (!obtain7("MGALDS", m.mmnds, errmes, m.dsarg, m.dsseteltisin)) return;
  pad_columns(80, m.dslb);
}

// Has no shared helper as READ and WRITE do: all DISPLAY columns are handled in one call under one
// held mark.
void mqalds(std::string_view action, std::int32_t desval, std::string& errmes) {
  CallName cn("MQALDS");
  Mqmgcom1& m = mqmgcom1();
  recreate_table("MQALDS", action, desval, m.mmnds, m.ds_held, errmes, m.dslb, m.dscsn, m.dsastp, m.dssm);
  if (!obtain7("MQALDS", m.mmnds, errmes, m.dsarg, m.dsseteltisin)) return;
  pad_columns(80, m.dslb);
}

void mqaltr(std::string_view action, std::int32_t desval, std::string& errmes) {
  CallName cn("MQALTR");
  Mqmgcom1& m = mqmgcom1();
  recreate_table("MQALTR", action, desval, m.mmntr, m.tr_held, errmes, m.trhd, m.trfln1, m.trfln2,
                 m.trifheaderexists);
  pad_columns(4, m.trhd);
}

// The same columns as `mqaltr`, with the action fixed to "p".
void alltr(std::int32_t n, std::string& errmes) {
  CallName cn("ALLTR");
  mqaltr("p", n, errmes);
}

void mqalfl(std::string_view action, std::int32_t desval, std::string& errmes) {
  CallName cn("MQALFL");
  Mqmgcom1& m = mqmgcom1();
  recreate_table("MQALFL", action, desval, m.mmnfl, m.fl_held, errmes, m.fllnam, m.flstat, m.flanam, m.fltyp,
                 m.fltoo, m.flfm, m.flspsp, m.fludst, m.flsm, m.fllb);
  pad_columns(20, m.fllnam);
  pad_columns(40, m.flanam);
  pad_columns(3, m.fltyp);
  pad_columns(3, m.fltoo);
  pad_columns(80, m.fllb);
  // These four columns hold single letters, so they are filled with blanks and not padded to a
  // width like the text columns above.
  blank_letters(m.flstat, m.flfm, m.flspsp, m.fludst);
}

// Works in three steps: the shared columns, the extra columns under `flp_held`, and the version
// slots. The last two take their size from `mmnfl`, so `mqalfl` must come first.
void allfl(std::int32_t n, std::string& errmes) {
  CallName cn("ALLFL");
  Mqmgcom1& m = mqmgcom1();
  mqalfl("p", n, errmes);
  std::int32_t cap = 0;
  obtain_table("ALLFL ", m.mmnfl, cap, m.flp_held, errmes, m.flrls, m.fludh1, m.flntru, m.fltempcopy);
  pad_columns(4, m.fludh1);
  // Unlike the other letter columns, this one starts as "n" and not blank.
  std::fill(m.fltempcopy.begin(), m.fltempcopy.end(), 'n');
  // The version slots of every file: names blank, status letters blank.
  try {
    // The slots of all files lie in one flat array, `kFileSlots` for each file; a negative file
    // count gives none.
    const auto slots = static_cast<std::size_t>(std::max(m.mmnfl, 0)) * kFileSlots;
    // Each name is a full 512 blanks, so with many files this is the step that asks for the most
    // memory in the block; a failure is reported like that of any other table.
    m.afn_.assign(slots, std::string(512, ' '));
    m.afs_.assign(slots, ' ');
  } catch (const std::bad_alloc&) {
    error_stop("ALLFL ", errmes, alloc_err_id, kTableAllocStatus);
  }
}

}  // namespace hv
