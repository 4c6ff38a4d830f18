// The model identification record of a file.
#include "har/model_identity.h"

#include <array>
#include <cstring>

#include "core/numtext.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "har/hvflwt.h"
#include "har/record_checks.h"
#include "har/sequential_headers.h"
#include "sys/close.h"
#include "sys/fileio.h"
#include "sys/int_text.h"

namespace hv {

namespace {
// Reads a model's name, version and identifier from a file and prints them. rmodel takes one of
// two paths by the first two characters of the read type, which it asks of the file when the
// caller does not know it: "4b" takes one binary record apart, and "ha" fetches three strings and
// turns the second into a number. The caller's string lengths set the widths on both paths. tmodel
// only formats values it is given.
constexpr char kRmodel[] = "RMODEL";

// With an empty text the message already in errmes is kept, so an error reported by a called
// routine is passed on in its own words.
void stop(std::string& errmes, std::string_view text, std::int32_t cls) {
  if (!text.empty()) tf_set_message(errmes, text);
  error_stop(kRmodel, errmes, cls);
}

// The present length of `field` is the width to keep: "TORVIK" put into 8 characters gets two
// blanks, and a longer value is cut.
void fit_into(std::string& field, std::string_view value) {
  const std::size_t n = field.size();
  field.assign(value.substr(0, std::min(n, value.size())));
  field.resize(n, ' ');
}
}  // namespace

void rmodel(std::int32_t unit, bool knowreadtype, std::string& readtype, std::string& model, std::int32_t& versio,
            std::string& modeli, std::string& errmes) {
  if (!knowreadtype) {
    readtype.resize(std::max<std::size_t>(readtype.size(), 2), ' ');
    hvflwt("rd", unit, readtype, errmes);
  }
  const std::string_view rt = std::string_view(readtype).substr(0, std::min<std::size_t>(2, readtype.size()));
  if (rt == "4b") {
    std::string tempch(4, ' ');
    posfil(unit, "MODL", tempch, errmes);
    hvbsp(unit, 1, errmes);
    std::string rec;
    std::string iomsg;
    const int ios = fio::read_record(unit, rec, &iomsg);
    // The layout depends on the caller's lengths: with 8 for the model and 20 for the identifier
    // the record needs 4 + 8 + 4 + 20 = 36 bytes. A wrong model length would also move the place
    // where the version is read.
    const std::size_t want = 4 + model.size() + 4 + modeli.size();
    // A record that is too short is reported like the end of the file, before any field is taken
    // from it.
    if (ios < 0 || (ios == 0 && rec.size() < want)) {
      tf_set_message(errmes, "E-End of file reading MODL");
      error_stop(kRmodel, errmes, end_in_read_err_id, std::nullopt, unit);
      return;
    }
    if (ios > 0) {
      tf_set_message(errmes, "E-Error reading MODL");
      error_stop(kRmodel, errmes, read_err_id, ios, unit);
      return;
    }
    // Skips the four characters of the header name at the start of the record.
    std::size_t p = 4;
    fit_into(model, std::string_view(rec).substr(p, model.size()));
    p += model.size();
    std::int32_t v = 0;
    std::memcpy(&v, rec.data() + p, 4);
    versio = v;
    p += 4;
    fit_into(modeli, std::string_view(rec).substr(p, modeli.size()));
    return;
  }
  if (rt != "ha") return;
  std::array<std::string, 3> s{std::string(60, ' '), std::string(60, ' '), std::string(60, ' ')};
  std::string lname(70, ' ');
  getcvc(unit, "MODL", s, 3, 1, 3, 60, lname, errmes);
  if (!errmes.empty() && errmes[0] == 'E') stop(errmes, "", user_err_id);
  fit_into(model, s[0]);
  fit_into(modeli, s[2]);
  bool isint = false;
  std::int32_t v = 0;
  // The version is stored as text here, so "12" becomes 12, while "v2" or a blank string leaves
  // isint false.
  hvctai(s[1], isint, v, errmes);
  if (!errmes.empty() && errmes[0] == 'E') stop(errmes, "", user_err_id);
  // A version that is not a number: the file is damaged.
  if (!isint) {
    tf_set_message(errmes, "E-Problem getting model version number");
    set_error_info(unit, "MODL");
    report_damaged(kRmodel, errmes);
  }
  versio = v;
}

void tmodel(std::int32_t unit, std::string_view model, std::int32_t versio, std::string_view modeli,
            std::string& errmes) {
  if (unit < 0) {
    dcdev("E 1 110", errmes);
    error_stop("TMODEL", errmes, user_err_id);
    return;
  }
  // Trailing blanks are trimmed so that the closing quote follows the last character directly.
  hv_to_out('u', unit, "\\\\n THE UNDERLYING MODEL IS '", std::string(tf_trim(model)), "'.\\\\n  VERSION NUMBER IS ",
            std::to_string(versio), "\\\\n   IDENTIFIER IS \\\\b'", std::string(tf_trim(modeli)), "'");
}

}  // namespace hv
