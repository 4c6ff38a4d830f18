// The model identification header "MODL" of result files.
#include "run/model_header.h"

#include <cstring>
#include <vector>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/data_put.h"
#include "run/result_records.h"
#include "sys/fileio.h"

namespace hv {

// Writes one model identification in either of two layouts, chosen by the first two characters of
// writetype. The header form turns the version into text, while the record form keeps it as a
// binary integer. A failed record write is reported and then stops the run.
void wmodel(std::int32_t thisunit, std::string_view writetype, std::string_view model, std::int32_t modelversion,
            std::string_view modelidentifier, std::string& errmes) {
  static constexpr char kName[] = "WMODEL";
  CallName cn(kName);
  const std::string_view wt = writetype.substr(0, std::min<std::size_t>(2, writetype.size()));
  if (wt == "ha") {
    std::string digits(60, ' ');
    std::int32_t len = 0;
    hvpitc(modelversion, digits, len, errmes);
    // The three strings must share the width of 60 given to putcv, so digits starts as 60 blanks:
    // version 12 becomes "12" and 58 blanks.
    const std::vector<std::string> s = {tf_fit(model, 60), digits, tf_fit(modelidentifier, 60)};
    putcv(thisunit, "MODL", s, 3, 1, 3, 60, tf_fit("Model name, version number and model identifier", 70), errmes);
  } else if (wt == "4b") {
    write_name_record(kName, thisunit, "MODL", errmes);
    char v[4];
    // The four bytes are copied as they lie in memory, so the version is stored in the machine's
    // byte order.
    std::memcpy(v, &modelversion, 4);
    const std::string name = tf_fit(model, 8);
    const std::string id = tf_fit(modelidentifier, 60);
    const int ios = fio::write_record_parts(thisunit, {kChainFill, name, std::string_view(v, 4), id});
    if (ios != 0) {
      hvwerr(thisunit, ios, errmes);
      error_stop(kName, errmes, write_err_id, ios, thisunit);
    }
  }
}

}  // namespace hv
