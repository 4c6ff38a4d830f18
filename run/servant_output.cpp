// The servant's output file, written by the servant and read by the master.
#include "run/servant_output.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <span>
#include <system_error>

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "har/data_put.h"
#include "model/engine_counts.h"
#include "model/mgbas1.h"
#include "model/ucx_names.h"
#include "run/mslave.h"
#include "run/servant_names.h"
#include "sys/close.h"
#include "sys/open.h"
#include "sys/oscmd.h"
#include "sys/units.h"

namespace hv {

namespace {

namespace fs = std::filesystem;

// The columns of calculation `k` in the solution array.
std::span<float> calculation(std::int32_t k) {
  // The calculations lie one after another, each `n1` times `n2` values long. With `n1` 100 and
  // `n2` 4, calculation 3 is the 400 values from index 800. The span is a view, so reading into it
  // changes the solution array itself.
  Dxinc5& d = dxinc5();
  const std::size_t per = static_cast<std::size_t>(d.mstsol.n1 * d.mstsol.n2);
  return d.mstsol.all().subspan(per * static_cast<std::size_t>(k - 1), per);
}

void cannot_open(std::string& errmes) {
  tf_set_message(errmes, "E-Unable to open Slave Output file");
  error_stop("MGRSLO", errmes, user_err_id);
}

}  // namespace

// Builds the whole file under the temporary name, closes it and only then renames it. `mgrslo`
// reads the two arrays back by header and with the same dimensions, so a change to either has to
// be made on both sides.
void mgwslo(std::int32_t numcp, std::int32_t nsol, std::string& errmes) {
  (void)numcp;
  CallName cn("MGWSLO");
  const MslaveState& sl = mslave();
  const std::string name(tf_trim(sl.thisslaveoutputfile));
  const std::string temp = name + ".tmp";
  std::int32_t un = 0;
  std::string desc = "SLVOUT";
  hvuni2("new", un, desc, errmes);
  bool openok = false;
  opflpn(un, temp, "new", "header", openok, errmes);
  if (!openok) {
    tf_set_message(errmes, "E-Unable to open Slave Output file");
    error_stop("MGWSLO", errmes, user_err_id);
    return;
  }
  Dxinc5& d = dxinc5();
  // `n1` and `n2` are the dimensions of the array in memory, while `nsol` and `nsubto` + 1 give
  // the part in use; 3 subtotals, for example, make 4 columns.
  putrm(un, "MSTS", calculation(sl.thisslavekmstsl), static_cast<std::int32_t>(d.mstsol.n1),
        static_cast<std::int32_t>(d.mstsol.n2), nsol, d.nsubto + 1, "MSTSOL results from servant", errmes);
  const Mgbas1& a = mgbas1();
  const std::array<float, 3> mxrr{a.maxresidrat1wholesim, a.maxresidrat2wholesim, a.maxresidrat3wholesim};
  putrm(un, "MXRR", mxrr, 3, 1, 3, 1, "MaxResidRatxWholeSim results (x=1,2,3) from servant", errmes);
  // The close has to come before the rename, or the final name could appear while data is still
  // waiting to be written.
  clseq(un, "keep", errmes);
  hvunit("end", un, errmes);
  // The master finds the file only once it is complete.
  std::error_code ec;
  // An output file already there under the final name is replaced in the same step, so a reader
  // meets either the old file or the new one.
  fs::rename(temp, name, ec);
  if (ec) {
    tf_set_message(errmes, "E-Unable to open Slave Output file");
    error_stop("MGWSLO", errmes, user_err_id);
  }
}

// Touches only the columns of calculation `k`, so the servants' results can be taken in any order.
// The servant must have finished, since a missing output file is a fatal error here.
void mgrslo(std::int32_t k, std::int32_t ksint, std::int32_t numcp, std::int32_t nsol, std::string& errmes) {
  (void)numcp;
  CallName cn("MGRSLO");
  const MslaveState& sl = mslave();
  std::int32_t un = 0;
  std::string desc = "SLVOUT";
  hvuni2("new", un, desc, errmes);
  bool openok = false;
  opflpn(un, sl.slaveoutputfile[static_cast<std::size_t>(k - 1)], "old", "header", openok, errmes);
  if (!openok) return cannot_open(errmes);
  Dxinc5& d = dxinc5();
  std::string lname(70, ' ');
  getrmc(un, "MSTS", calculation(k), static_cast<std::int32_t>(d.mstsol.n1), static_cast<std::int32_t>(d.mstsol.n2),
         nsol, d.nsubto + 1, lname, errmes);
  std::array<float, 3> mxrr{};
  getrmc(un, "MXRR", mxrr, 3, 1, 3, 1, lname, errmes);
  Mgbas1& a = mgbas1();
  // Ratios cover the whole simulation, so they only ever grow: with 0.02 held here, a servant's
  // 0.05 replaces it and a servant's 0.01 does not.
  a.maxresidrat1wholesim = std::max(a.maxresidrat1wholesim, mxrr[0]);
  a.maxresidrat2wholesim = std::max(a.maxresidrat2wholesim, mxrr[1]);
  a.maxresidrat3wholesim = std::max(a.maxresidrat3wholesim, mxrr[2]);
  clseq(un, "keep", errmes);
  hvunit("end", un, errmes);

  // The servant's UCX file becomes the master's, checked.
  std::string from(512, ' '), to(512, ' ');
  getservantucxfilename(k, ksint, from, errmes);
  getucxfilename(k, ksint, to, errmes);
  // The file system calls below would take the padding blanks as part of the names.
  const std::string f(tf_trim(from)), t(tf_trim(to));
  hvcpfl(f, t, errmes);
  std::error_code e1, e2;
  const auto fsize = fs::file_size(f, e1);
  const auto tsize = fs::file_size(t, e2);
  // The copy is judged by its result: both sizes must be readable and equal. Contents are not
  // compared.
  if (e1 || e2 || fsize != tsize) {
    tf_set_message(errmes, "E-Unable to copy servant UCX file");
    error_stop("MGRSLO", errmes, user_err_id);
  }
}

}  // namespace hv
