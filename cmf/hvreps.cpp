// Replacement of "<key>" references.
#include "cmf/hvreps.h"

#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "sys/run_files.h"

namespace hv {

namespace {
// Copies a field character by character into a new buffer, putting the replacement wherever the
// bracketed key stands, and assigns the buffer back at the end. hvreps does this for a given key,
// and mgecmf calls it with the root of the current Command file name. A field without "<" returns
// before the length check.
constexpr char kHvreps[] = "HVREPS";
constexpr std::int32_t kNewCapacity = 1024;

void stop(std::string& errmes, std::string_view text, std::int32_t cls) {
  tf_set_message(errmes, text);
  error_stop(kHvreps, errmes, cls);
}
}  // namespace

void hvreps(std::string_view repkey, bool repok, std::string_view repstr, std::string& string, std::string& errmes) {
  CallName cn(kHvreps);
  hvomq(string, errmes);
  if (string.find('<') == std::string::npos) return;
  const std::int32_t n = std::max<std::int32_t>(1, static_cast<std::int32_t>(tf_len_trim(string)));
  if (n > kNewCapacity) {
    stop(errmes, "E-NEWSTR not long enough", prog_err_id);
    return;
  }
  const std::int32_t declared = static_cast<std::int32_t>(string.size());
  const std::int32_t lkey = static_cast<std::int32_t>(repkey.size());
  std::string_view rep = tf_trim(repstr);
  // An all-blank replacement counts as one blank, while an empty one removes the reference.
  if (rep.empty() && !repstr.empty()) rep = repstr.substr(0, 1);
  std::string out;
  auto add = [&](char c) {
    incpar(static_cast<std::int32_t>(out.size()) + 1, kNewCapacity, "SIZE OF NEWSTR IN HVREPS", errmes);
    out.push_back(c);
  };
  std::int32_t p = 1;
  while (p <= n) {
    const char c = string[static_cast<std::size_t>(p - 1)];
    // p is 1-based, so it is also the 0-based index just after "<". For "<cmf>" at p = 1 the key
    // is read at 1 to 3 and ">" at 4, which must lie inside the field.
    if (c == '<' && p + lkey < declared &&
        eq_ic(std::string_view(string).substr(static_cast<std::size_t>(p), static_cast<std::size_t>(lkey)), repkey) &&
        string[static_cast<std::size_t>(p + lkey)] == '>') {
      if (!repok) {
        if (tf_trim(repkey) == "cmf") {
          hv_to_out('t', 0, "\\\\n %% You are not allowed to use ", "\"<cmf>\"",
                    " as a replacement string in your\\\\n  Command file since its name does not end with ",
                    "\".cmf\"", "\\\\n");
          stop(errmes, "E-<cmf> replacement not allowed here", user_err_id);
        } else {
          stop(errmes, "E-REPOK is false", user_err_id);
        }
        return;
      }
      for (const char r : rep) add(r);
      // Stepping over the key and both brackets means inserted text is not itself searched for
      // references.
      p += lkey + 2;
      continue;
    }
    add(c);
    ++p;
  }
  tf_assign(string, out);
}

}  // namespace hv

namespace hv {

void mgecmf(std::string& thisfilename, std::string& errmes) {
  CallName cn("MGECMF");
  bool ok = false;
  std::string root(512, ' ');
  std::int32_t lroot = 0;
  mgcmrt(ok, root, lroot, errmes);
  // ok goes in as repok, so a name without the suffix matters only when the text really holds
  // "<cmf>".
  hvreps("cmf", ok, root, thisfilename, errmes);
}

}  // namespace hv
