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
    const auto n = static_cast<std::size_t>(std::max(cap, 0)) * 7;
    a.assign(n, 0);
    b.assign(n, 0);
  } catch (const std::bad_alloc&) {
    error_stop(routine, errmes, alloc_err_id, kTableAllocStatus);
    return false;
  }
  return true;
}
}  // namespace

void mqmgalrd(std::string_view action, std::int32_t desval, std::string& errmes) {
  CallName cn("MQMGALRD");
  Mqmgcom1& m = mqmgcom1();
  recreate_table("MQMGALRD", action, desval, m.mmnrd, m.rd_held, errmes, m.rdcsn, m.rdfln, m.rdinit, m.rdud,
                 m.rdtp, m.rdifheaderexists, m.rdhd, m.rdlnm);
  if (!obtain7("MQMGALRD", m.mmnrd, errmes, m.rdarg, m.rdseteltisin)) return;
  pad_columns(4, m.rdhd);
  pad_columns(70, m.rdlnm);
}

void mgalrd(std::int32_t n, std::string& errmes) {
  CallName cn("MGALRD");
  Mqmgcom1& m = mqmgcom1();
  mqmgalrd("p", n, errmes);
  std::int32_t cap = 0;
  obtain_table("MGALRD", m.mmnrd, cap, m.rdp_held, errmes, m.rddrls, m.rdtxor);
  std::fill(m.rdtxor.begin(), m.rdtxor.end(), ' ');
}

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

void mgalds(std::int32_t n, std::string& errmes) {
  CallName cn("MGALDS");
  Mqmgcom1& m = mqmgcom1();
  obtain_table("MGALDS", n, m.mmnds, m.ds_held, errmes, m.dslb, m.dscsn);
  if (!obtain7("MGALDS", m.mmnds, errmes, m.dsarg, m.dsseteltisin)) return;
  pad_columns(80, m.dslb);
}

void mqaltr(std::string_view action, std::int32_t desval, std::string& errmes) {
  CallName cn("MQALTR");
  Mqmgcom1& m = mqmgcom1();
  recreate_table("MQALTR", action, desval, m.mmntr, m.tr_held, errmes, m.trhd, m.trfln1, m.trfln2,
                 m.trifheaderexists);
  pad_columns(4, m.trhd);
}

void alltr(std::int32_t n, std::string& errmes) {
  CallName cn("ALLTR");
  mqaltr("p", n, errmes);
}

void allfl(std::int32_t n, std::string& errmes) {
  CallName cn("ALLFL");
  Mqmgcom1& m = mqmgcom1();
  if (m.fl_held) {
    error_stop("ALLFL ", errmes, alloc_err_id, kTableAllocStatus);
    return;
  }
  try {
    const std::int32_t numfl = m.numfl;
    m.size_to(n);  // the run's name table: names blank, FLRLS 0, FLTEMPCOPY "n"
    m.numfl = numfl;
    const auto k = static_cast<std::size_t>(std::max(n, 0));
    m.fltoo.assign(k, std::string(3, ' '));
    m.flspsp.assign(k, ' ');
    m.fllb.assign(k, std::string(80, ' '));
    m.fludh1.assign(k, std::string(4, ' '));
  } catch (const std::bad_alloc&) {
    error_stop("ALLFL ", errmes, alloc_err_id, kTableAllocStatus);
    return;
  }
  m.fl_held = true;
}

}  // namespace hv
