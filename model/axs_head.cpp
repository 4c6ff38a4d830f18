// The head reader of the Auxiliary Statement file.
#include "model/axs_head.h"

#include <cstdlib>
#include <cstring>

#include "cmf/data_files.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/sequential_headers.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "sys/inquire.h"
#include "sys/fileio.h"

namespace hv {

namespace {

// Reads the head of the Statement file marker by marker, spreading the counts over the shared
// model tables and the caller's `AxsHead`. Building a `Fields` object takes the next record from
// the unit, and its calls then hand out the values from left to right, so the order of both must
// follow the file. The version is settled before a count is stored, and a mismatch ends in
// `stop_incompatible_axs`. The first-read copies come last, when their sources are in place.
constexpr char kName[] = "MGRAXS";

// The fields of one record, taken in order after its 4 leading characters.
class Fields {
 public:
  // `need` counts the bytes wanted after the 4 leading ones and must cover the reads that follow,
  // because `i4` checks no bounds itself. With `need` 16 a record of 20 bytes passes and one of 19
  // stops; a longer one is accepted and its tail ignored.
  Fields(std::int32_t unit, std::string& errmes, std::size_t need) : unit_(unit), errmes_(errmes) {
    ios_ = fio::read_record(unit, data_);
    // The end of the file is only noted here, so that the caller can choose between `at_end`,
    // which lets it go on, and `require`, which stops.
    if (ios_ < 0) return;
    if (ios_ > 0) error_stop(kName, errmes_, read_err_id, ios_, unit_);
    if (data_.size() < 4 + need) error_stop(kName, errmes_, read_err_id, fio::ios_record_short, unit_);
  }
  bool at_end() const { return ios_ < 0; }
  // The end of the file stops with the end-of-file class.
  void require() const {
    if (ios_ < 0) error_stop(kName, errmes_, end_in_read_err_id, std::nullopt, unit_);
  }
  std::int32_t i4() {
    std::uint32_t u = 0;
    // The low byte comes first whatever the machine's own order: bytes 44 1 0 0 give 44 + 256 =
    // 300. The cast through unsigned char keeps bytes above 127 from being sign-extended.
    for (int k = 0; k < 4; ++k) u |= static_cast<std::uint32_t>(static_cast<unsigned char>(data_[at_ + k])) << (8 * k);
    at_ += 4;
    return static_cast<std::int32_t>(u);
  }
  bool lg() { return i4() != 0; }
  std::string ch(std::size_t n) {
    std::string s = data_.substr(at_, n);
    at_ += n;
    return s;
  }

 private:
  std::int32_t unit_;
  std::string& errmes_;
  std::string data_;
  int ios_ = 0;
  std::size_t at_ = 4;
};

void find(std::int32_t axsun, const char* marker, std::string& errmes) {
  std::string tempch(4, ' ');
  posfil(axsun, marker, tempch, errmes);
}

}  // namespace

void stop_incompatible_axs(std::string_view caller, std::int32_t axsun, std::int32_t rqvno, std::int32_t version,
                           std::string& errmes) {
  hv_to_out('t', 0, " [RQVNO=", std::to_string(rqvno), " but version number on AXS/DXS file is ",
            std::to_string(version), ".]");
  hv_to_out('t', 0,
            "\\\\n %% This AXS/DXS file must have been written by a different version of MERQO.\\\\n   It is not "
            "compatible with the program you are running.");
  hv_to_out('t', 0, "\\\\n You need to rerun the current version of MERQO first.");
  hvtun(axsun);
  tf_set_message(errmes, "E-Incompatible Auxiliary files");
  error_stop(caller, errmes, user_err_id);
  // A [[noreturn]] function must not come back to its caller, so this closes the path behind
  // `error_stop`.
  std::abort();
}

void mgraxs(std::int32_t axsun, std::int32_t rqvno, AxsHead& head, std::string& errmes) {
  CallName cn(kName);
  Mqmgcom1& m = mqmgcom1();
  Dxinc1& d1 = dxinc1();

  // 1-3. The version.
  std::string tempch(4, ' ');
  bool found = false;
  // `psfils` answers through `found`, so a file without the marker reaches the same stop as one
  // with a wrong version, with `version` still 0.
  psfils(axsun, "XSVN", tempch, found, errmes);
  std::int32_t version = 0;
  if (found) {
    Fields f(axsun, errmes, 4);
    f.require();
    version = f.i4();
  }
  if (!found || version != rqvno) stop_incompatible_axs(kName, axsun, rqvno, version, errmes);

  // 4. "BENF": records after the first end quietly at the end of the file,
  // so that the search for "DXEN" reports it.
  find(axsun, "BENF", errmes);
  {
    Fields f(axsun, errmes, 16);
    f.require();
    d1.numcvc = f.i4();
    head.xcvcsn = f.i4();
    d1.numbvc = f.i4();
    head.xbvcsn = f.i4();
  }
  // The body runs once; the loop form lets `break` skip the remaining records. Counts not reached
  // by then keep the values they had before.
  do {
    Fields f2(axsun, errmes, 12);
    if (f2.at_end()) break;
    m.numig = f2.i4();
    m.tcsrig = f2.i4();
    m.tcsmvc = f2.i4();
    Fields f3(axsun, errmes, 4);
    if (f3.at_end()) break;
    dxinc5().numin = f3.i4();
    Fields f4(axsun, errmes, 4);
    if (f4.at_end()) break;
    m.numfm = f4.i4();
    Fields f5(axsun, errmes, 8);
    if (f5.at_end()) break;
    m.topeqoccinfo = f5.i4();
    m.topvcoccinfo = f5.i4();
  } while (false);

  // 5. "DXEN" and "BPNF".
  find(axsun, "DXEN", errmes);
  {
    Fields f(axsun, errmes, 36);
    f.require();
    d1.mxdxrs = f.i4();
    d1.mxdxis = f.i4();
    d1.mxdxlg = f.i4();
    d1.mxdxop = f.i4();
    d1.mxdxin = f.i4();
    d1.mxdxrc = f.i4();
    d1.mxdxic = f.i4();
    d1.mxdxns = f.i4();
    m.mxdxstr = f.i4();
  }
  find(axsun, "BPNF", errmes);
  {
    Fields f(axsun, errmes, 17 * 4);
    f.require();
    // The order of this table is the order of the words in the record: the third word, bytes 12 to
    // 15, goes to `pgdoud`. A new switch needs its place here and a larger count in the size check
    // above.
    bool* flags[] = {&head.pgdods, &head.pgdoeq, &head.pgdoud, &head.skpsmd, &head.pgdsim, &head.pgdost,
                     &head.lowmem, &head.pgdowr, &head.ndewk,  &head.extuf,  &head.extif,  &head.anyinu,
                     &head.ucshm,  &head.pcshm,  &head.oldtx,  &head.pgdoas, &head.allexs};
    for (bool* b : flags) *b = f.lg();
    d1.pgdsim = head.pgdsim;
    mgrun1().pgdowr = head.pgdowr;
  }
  {
    Fields f(axsun, errmes, 15 * 4);
    f.require();
    m.numcs = f.i4();
    m.numvc = f.i4();
    m.numeq = f.i4();
    m.numfl = f.i4();
    m.numst = f.i4();
    m.numss = f.i4();
    m.numrd = f.i4();
    m.numwr = f.i4();
    m.numds = f.i4();
    m.nvcstn = f.i4();
    m.neqstn = f.i4();
    m.ncsstn = f.i4();
    head.numas = f.i4();
    m.numtr = f.i4();
    dxcomp().numcp = f.i4();
  }
  {
    Fields f(axsun, errmes, 5 * 4);
    f.require();
    head.neqpg = f.i4();
    head.ndspg = f.i4();
    head.nwrpg = f.i4();
    head.tnumce = f.i4();
    head.neqstp = f.i4();
  }
  {
    Fields f(axsun, errmes, 512);
    f.require();
    head.inffil = f.ch(512);
  }
  {
    Fields f(axsun, errmes, 40);
    f.require();
    head.datexs = f.ch(40);
  }

  // 6, 7.
  if (dxcomp().numcp == 0) head.pgdocp = false;
  head.numdso = m.numds;
  head.numwro = m.numwr;
  head.numtro = m.numtr;
  head.numaso = head.numas;
  head.numigo = m.numig;
  head.numflo = m.numfl;
  head.naspg = head.numas;
  head.dodso = head.pgdods;
  head.dowro = head.pgdowr;
  head.doaso = head.pgdoas;
}

}  // namespace hv
