// The run-wide names and options record.
#include "model/mgbas1.h"

namespace hv {

namespace {
const std::string kBlank512(512, ' ');
}

// Gives the file names their full width of 512 blanks; the other members keep the defaults of the
// struct.
Mgbas1::Mgbas1() {
  cmfparam.fill(kBlank512);
  newcmfnamecommandline = origcmfname = kBlank512;
  for (std::string* s : {&axsfil, &axtfil, &eqsfil, &bcvfil, &slnfil, &dspfil, &iwkfil, &dwkfil, &ewkfil, &ensfil,
                         &pnsfil, &pwkfil, &swkfil, &uwfil, &kdlfilename, &merqostifilename, &progscratchdir,
                         &assertfailfilename})
    *s = kBlank512;
}

Mgbas1& mgbas1() {
  static Mgbas1 record;
  return record;
}

// Assigns into the existing record, so references obtained from mgbas1() stay valid.
void reset_mgbas1() { mgbas1() = Mgbas1(); }

}  // namespace hv
