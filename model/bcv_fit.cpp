// The fit of an existing BCV file to the model's sets and subsets.
#include "model/bcv_fit.h"

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "har/header_lists.h"

namespace hv {

// Checks that an existing BCV file is large enough for the model, judging by how many values its
// headers hold and not by the values themselves. The three counts are handed back before the
// comparison. Equal or larger numbers of sets and subsets pass, and the count of map entries is
// not compared. When both fall short, both lines are printed before the single stop.
void mgntb1(std::int32_t bcvun, std::int32_t numst, std::int32_t numss, std::int32_t& numstf, std::int32_t& numssf,
            std::int32_t& nssmpf, std::string& errmes) {
  CallName cn("MGNTB1");
  hahmd1(bcvun, str("SSZ "), numstf, errmes);
  hahmd1(bcvun, str("SSMP"), nssmpf, errmes);
  hahmd1(bcvun, str("SSIO"), numssf, errmes);
  if (numstf >= numst && numssf >= numss) return;
  hv_to_out('t', 0, "\\\\n The BCV file you are reading is not compatible the model Auxiliary files.");
  if (numstf < numst)
    hv_to_out('t', 0, " The BCV file has ", std::to_string(numstf), " sets but the model has ", std::to_string(numst),
              ".");
  if (numssf < numss)
    hv_to_out('t', 0, " The BCV file has ", std::to_string(numssf), " subsets but the model has ",
              std::to_string(numss), ".");
  hv_to_out('t', 0, "\\\\n Rerun this, creating the Equations and BCV files from scratch.\\\\n'//");
  tf_set_message(errmes, "E-Incompatible BCV file");
  error_stop("MGNTB1", errmes, user_err_id);
}

}  // namespace hv
