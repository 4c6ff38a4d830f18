// The read dispatch by pair of types.
#include "har/typed_reader.h"

#include <cstdlib>

#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/typed_table.h"

namespace hv {

// Picks the routine that reads a header's data records. The type on file selects the memory
// letters allowed, the container's letter is checked against them, and the pair is then looked up
// in typed_block_table(). A pair outside the allowed letters stops as a user error with both types
// spelled out, while an allowed pair without a table entry stops in typed_block_missing. Both
// dispatchers use hinfo at once, so it must not be null.
void char_to_data_str(char letter, std::string& text) {
  const char* d = nullptr;
  switch (letter) {
    case 'c': d = "Character"; break;
    case 'd': d = "8byte Real"; break;
    case 'i': d = "4byte Integer"; break;
    case 'l': d = "Logical"; break;
    case 'q': d = "8byte Integer"; break;
    case 'r': d = "4byte Real"; break;
    case 's': d = "String"; break;
    default:
      error_stop("ichar_to_data_str", "Unknwon data type" + std::string(1, letter), user_err_id);
      std::abort();
  }
  text = tf_fit(d, 16);
}

void print_appropriate_error(std::string_view caller, char memory_type, char file_type, std::string_view v1_code) {
  // A version-1 code, when given, replaces the file letter; read_data_v1 therefore passes ' ' for
  // it. "RE" with memory 'c' is reported as "4byte Real" into "Character".
  char f = file_type;
  if (!v1_code.empty()) {
    if (v1_code == "1C") {
      f = 'c';
    } else if (v1_code == "2I") {
      f = 'i';
    } else if (v1_code == "2R" || v1_code == "RE" || v1_code == "RL") {
      f = 'r';
    } else {
      error_stop("print_appropriate_error", "Unknwon data type" + std::string(v1_code), user_err_id);
      std::abort();
    }
  }
  std::string ftext, mtext;
  char_to_data_str(f, ftext);
  // A memory letter without a description, such as ' ', stops inside this call, so the message
  // below is not reached.
  char_to_data_str(memory_type, mtext);
  hv_to_out('t', 0, "   Can not read ", std::string(tf_trim(ftext)), " into array of type ", mtext, "\\\\n");
  error_stop(caller, "incompatible data types on file and demanded by user", user_err_id);
  std::abort();
}

namespace {

bool listed(std::string_view allowed, char m) { return allowed.find(m) != std::string_view::npos; }

}  // namespace

void read_data_v1(std::int32_t unitnr, header_info* hinfo, std::int64_t& max_rec_len) {
  const std::string code = hinfo->onfile_dtype;
  const char mem = hinfo->in_data.thisdata;
  std::string_view allowed;
  if (code == "1C") {
    allowed = "cs";
  } else if (code == "2I") {
    allowed = "i";
  } else if (code == "2R") {
    allowed = "dr";
  } else if (code == "RE" || code == "RL") {
    allowed = "dir";
  } else {
    return;  // another type code reads nothing
  }
  if (!listed(allowed, mem) || mem == ' ') print_appropriate_error("read_data_v1", mem, ' ', code);
  const auto& t = typed_block_table().v1_readers;
  const auto it = t.find({code, mem});
  // The letter passed the format's check, so this is a gap in the table and not a wrong request by
  // the user.
  if (it == t.end()) typed_block_missing("read_data_v1", code, mem);
  it->second(unitnr, hinfo, max_rec_len);
}

void read_data_v3(std::int32_t unitnr, header_info* hinfo) {
  const char file = hinfo->data_type;
  const char mem = hinfo->in_data.thisdata;
  // Type 'v' returns before the memory letter is checked, with nothing read from the unit.
  if (file == 'v') return;
  std::string_view allowed;
  switch (file) {
    case 'c': allowed = "cs"; break;
    case 'd':
    case 'i':
    case 'r': allowed = "dir"; break;
    default: allowed = ""; break;
  }
  if (allowed.empty() || !listed(allowed, mem) || mem == ' ') print_appropriate_error("read_data_v3", mem, file);
  const auto& t = typed_block_table().v3_readers;
  const auto it = t.find({file, mem});
  if (it == t.end()) typed_block_missing("read_data_v3", std::string(1, file), mem);
  it->second(unitnr, hinfo);
}

}  // namespace hv
