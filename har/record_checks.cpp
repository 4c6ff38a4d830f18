// The record checks of the Header Array layers and their reports.
#include "har/record_checks.h"

#include <cstdlib>

#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/format.h"
#include "sys/fileio.h"

namespace hv {

RwErrorState& rw_error_state() {
  static RwErrorState st;
  return st;
}

void set_error_info(std::int32_t unitnr, std::string_view header) {
  std::string name = har::unit_file_name(unitnr);
  if (name.size() > 300) name.resize(300);
  RwErrorState& st = rw_error_state();
  st.filename = str("\"" + std::string(tf_trim(name)) + "\"");
  st.headname = str("\"" + std::string(tf_trim(header)) + "\"");
}

namespace {

// The file and header as the context holds them (empty before the first
// set_error_info).
str shown(const str& s) { return s.is_set() ? s : str(""); }

void report_lines(std::string_view action, std::string_view caller, std::int32_t line, bool with_line = true) {
  const RwErrorState& st = rw_error_state();
  hv_to_out('t', 0, str(" %%Error-Encountered error while ") + str(action) + str(" file \\\\b"), shown(st.filename),
            "\\\\b at header ", shown(st.headname));
  if (!with_line) return;
  hv_to_out('t', 0, "         This happened in routine ", std::string(tf_trim(caller)), " at line ",
            std::to_string(line));
}

}  // namespace

void check_read(std::string_view caller, std::int32_t line, int ios, std::int32_t rec_len, std::int32_t rec_len1,
                std::string_view blanks) {
  const char* msg = nullptr;
  if (ios > 0) {
    msg = "E-Error in read";
  } else if (ios < 0) {
    msg = "E-End of file during read";
  } else if (rec_len1 != rec_len) {
    msg = "E-Record length mismatch";
  } else if (blanks.find_first_not_of(' ') != std::string_view::npos) {
    msg = "E-Nonblank at start of record";
  }
  if (msg == nullptr) return;
  report_lines("reading", caller, line);
  error_stop(caller, msg, user_err_id);
  std::abort();  // error_stop does not return for this class
}

void check_write(std::string_view caller, std::int32_t line, int ios) {
  if (ios <= 0) return;
  report_lines("writing", caller, line);
  if (fio::device_condition(ios)) {
    // A full device, a file-size limit or a failing disk: the file could
    // not take the write, no fault of the program.
    hv_to_out('t', 0, "         The system's reason: ", fio::error_text(ios), ".");
    error_stop(caller, "E-Error in write", write_err_id);
  } else {
    error_stop(caller, "E-Error in write", prog_err_id);
  }
  std::abort();
}

void report_corrupt(std::string_view caller, std::int32_t line, std::string_view reason) {
  report_lines("reading", caller, line);
  error_stop(caller, "E-Corrupted data: " + std::string(reason), user_err_id);
  std::abort();
}

void report_damaged(std::string_view caller, std::string_view message, std::int32_t line) {
  report_lines("reading", caller, line, line > 0);
  error_stop(caller, message, user_err_id);
  std::abort();
}

bool dims_product_fits(std::span<const std::int64_t> dims) {
  std::int64_t n = 1;
  for (const std::int64_t d : dims) {
    if (d < 0 || __builtin_mul_overflow(n, d, &n)) return false;
  }
  return true;
}

}  // namespace hv
