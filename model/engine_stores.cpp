// Engine table stores obtained at set-up.
#include "model/engine_stores.h"

#include <algorithm>

#include "core/callstack.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "model/table_alloc.h"

namespace hv {

// As in the allocators after it that make a single obtain_table call, the size variable and the
// held flag go in together with the column. The flag belongs to this store alone, so obtaining one
// store does not mark another as held.
void allcmv(std::int32_t n, std::string& errmes) {
  CallName cn("ALLCMV");
  Mqmgcom1& m = mqmgcom1();
  obtain_table("ALLCMV", n, m.dcsmvc, m.csmvc_held, errmes, m.csmvc);
}

void allin(std::int32_t n, std::string& errmes) {
  CallName cn("ALLIN");
  Dxinc5& d = dxinc5();
  // The index names get blanks up to 12 characters after the table has been obtained, because
  // pad_columns works on the entries that exist at that point.
  obtain_table("ALLIN ", n, d.mmnin, d.in_held, errmes, d.innam);
  pad_columns(12, d.innam);
}

void allcss(std::int32_t n, std::string& errmes) {
  CallName cn("ALLCSS");
  Mqmgcom1& m = mqmgcom1();
  obtain_table("ALLCSS", n, m.dcsstn, m.csstn_held, errmes, m.csstn);
}

void alcsvr(std::int32_t n, std::string& errmes) {
  CallName cn("ALCSVR");
  Mqmgcom1& m = mqmgcom1();
  obtain_table("ALCSVR", n, m.dcsvrst, m.csvrst_held, errmes, m.csvrst);
}

void allvcs(std::int32_t n, std::string& errmes) {
  CallName cn("ALLVCS");
  Mqmgcom1& m = mqmgcom1();
  obtain_table("ALLVCS", n, m.dvcstn, m.vcstn_held, errmes, m.vcstn);
}

// Equation and variable occurrence lists have separate held flags and sizes. The size fields are
// set here after raising the request to 1, so neqocc = 0 gives dimeqoccinfo = 1; cap merely
// receives the size that obtain_table records and is then dropped.
void alloccinfo(std::int32_t neqocc, std::int32_t nvcocc, std::string& errmes) {
  CallName cn("ALLOCCINFO");
  Mqmgcom1& m = mqmgcom1();
  m.dimeqoccinfo = std::max(neqocc, 1);
  std::int32_t cap = 0;
  obtain_table("AllOccInfo", m.dimeqoccinfo, cap, m.eqocc_held, errmes, m.eqoccinfo);
  m.dimvcoccinfo = std::max(nvcocc, 1);
  obtain_table("AllOccInfo", m.dimvcoccinfo, cap, m.vcocc_held, errmes, m.vcoccinfo, m.vcoccsinfo);
}

void allbvs(std::int32_t n, std::string& errmes) {
  CallName cn("ALLBVS");
  Dxinc1& d = dxinc1();
  obtain_table("ALLBVS", n, d.dbvcsn, d.bvs_held, errmes, d.bvcstn);
}

void allcvs(std::int32_t n, std::string& errmes) {
  CallName cn("ALLCVS");
  Dxinc1& d = dxinc1();
  obtain_table("ALLCVS", n, d.dcvcsn, d.cvs_held, errmes, d.cvcstn);
}

namespace {
// Fills the letters present now, so it has to follow obtain_table. A value-initialised char is a
// zero byte, which would not compare equal to a blank type letter.
void blank_letters(std::vector<char>& col) { std::fill(col.begin(), col.end(), ' '); }
}  // namespace

void allbvc(std::int32_t n, std::string& errmes) {
  CallName cn("ALLBVC");
  Dxinc1& d = dxinc1();
  // Seven parallel columns share one size and one held flag, so they are obtained in one call and
  // stay equal in length. A new column of this table belongs in this call, with its padding or
  // blanking below.
  obtain_table("ALLBVC", n, d.mmnbvc, d.bvc_held, errmes, d.bvcncp, d.bvcnin, d.sbcomp, d.bvcnam, d.bvctp, d.vclvc1,
               d.bvclvn);
  pad_columns(15, d.bvcnam);
  pad_columns(12, d.bvclvn);
  blank_letters(d.bvctp);
  blank_letters(d.vclvc1);
}

void allcvc(std::int32_t n, std::string& errmes) {
  CallName cn("ALLCVC");
  Dxinc1& d = dxinc1();
  // Twelve parallel columns under one size and one flag. The widths used below follow the field
  // declarations: 15 for variable and ovname entries, 12 for cvclvn.
  obtain_table("ALLCVC", n, d.mmncvc, d.cvc_held, errmes, d.cvcncp, d.cvcnin, d.excmp, d.endcmp,
               d.shcomp, d.oncomp, d.colbfc, d.cvcnam, d.ovname, d.cvctp, d.cvcvpqtype, d.cvclvn);
  pad_columns(15, d.cvcnam);
  pad_columns(15, d.ovname);
  pad_columns(12, d.cvclvn);
  blank_letters(d.cvctp);
  blank_letters(d.cvcvpqtype);
}

}  // namespace hv
