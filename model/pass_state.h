// Which VoduRar pass the statement pass is in, as the main program sets
// it before each pass, and the run's VoduRar decisions (`psimmod1`). The
// first pass of the run (`fstpas`) is kept with the pass counters in
// `mgrun1` (cmf/data_files.h).
#pragma once

namespace hv {

struct Psimmod1 {
  bool vodurarpass1 = false, vodurarpass2 = false, vodurarpass3 = false;
  bool vodurarjob = false;  // the run is a VoduRar job
  // Set-up's VoduRar decisions: the model has VoduRar statements the run
  // takes, VoduRar processing is on, and which VoduRar passes are due.
  bool pgdovodurar = false, dovodurar = false;
  bool dovodurarpass1 = false, dovodurarpass2 = false, dovodurarpass3 = false;
  bool novodurarprocessing = false;  // suppressed from the command line or Command file
};
Psimmod1& psimmod1();

}  // namespace hv
