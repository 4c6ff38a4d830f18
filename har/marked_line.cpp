// The echo, marker and message of a fault in a typed list.
#include "har/marked_line.h"

#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sys/platform_params.h"

namespace hv {

// Echoes the line first, so that it is seen even when the column check then stops the run, and
// after that writes the marker and the message.
void report_marked(const char* caller, std::string_view line, std::int32_t col, std::int32_t maxcol,
                   std::string_view message, std::string& errmes) {
  hv_to_out('t', 0, std::string(tf_trim(line)));
  if (col > maxcol) {
    std::string msg = errmes;
    tf_set_message(msg, "E 1 410");
    error_stop(caller, msg, user_err_id);
    return;
  }
  std::int32_t tabcode = 9;
  hvbnf1("tab", tabcode, errmes);
  std::string marker;
  for (std::int32_t p = 1; p < col; ++p) {
    // Columns past the end of the line count as blanks. For a tab followed by "ab" and col 3 the
    // marker is tab, blank, "?".
    const char c = static_cast<std::size_t>(p - 1) < line.size() ? line[static_cast<std::size_t>(p - 1)] : ' ';
    marker += c == static_cast<char>(tabcode) ? c : ' ';
  }
  marker += '?';
  hv_to_out('t', 0, marker);
  hv_to_out('t', 0, std::string(message));
}

}  // namespace hv
