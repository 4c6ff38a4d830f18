// Program and model identification.
#include "run/program_identity.h"

#include <algorithm>
#include <array>

#include "core/callstack.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "core/words.h"
#include "har/data_get.h"
#include "har/header_index.h"
#include "model/mgbas1.h"
#include "sys/filenames.h"
#include "sys/inquire.h"
#include "sys/switches.h"

namespace hv {

namespace {

[[noreturn]] void stop(std::string_view caller, std::string& errmes, std::string_view text, std::int32_t cls) {
  tf_set_message(errmes, text);
  error_stop(caller, errmes, cls);
  hvstop(errmes);
}

void check_caller(std::string_view rname, std::string_view caller, std::string& errmes) {
  if (caller != "mg" && caller != "dx") stop(rname, errmes, "E-Unexpected CALLER: " + std::string(caller), prog_err_id);
}

// `text` placed left in a field of `width` characters, cut on its suffix.
std::string fitted(std::string_view text, std::int32_t width, std::string& errmes) {
  std::string field(static_cast<std::size_t>(width), ' ');
  hvptcs2('l', text, field, 'd', errmes);
  if (starts_with(errmes, "E")) stop("MGIPNV", errmes, tf_trim(errmes), user_err_id);
  return field;
}

}  // namespace

void ssmnth(std::string_view month, bool& found, std::string& abbrev, std::string& /*errmes*/) {
  static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::string first = tf_fit(month, 3);
  abbrev = first;
  found = false;
  const std::string lower = lower_ascii(first);
  for (const char* m : kMonths) {
    if (lower == lower_ascii(m)) {
      found = true;
      abbrev = m;
      return;
    }
  }
}

void abtpnv(std::string_view caller, std::string_view prognv, std::string& abbreviatedprognv, std::string& errmes) {
  static constexpr char kName[] = "ABTPNV";
  CallName cn(kName);
  // 1.
  check_caller(kName, caller, errmes);
  tf_assign(abbreviatedprognv, prognv);
  if (starts_with(errmes, "E")) stop(kName, errmes, errmes, user_err_id);
  const std::string_view used = tf_trim(prognv);
  // 2.
  if (caller == "mg") {
    static constexpr std::string_view kPhrase = "(a MERQO-generated program)";
    const std::size_t p = used.find(kPhrase);
    if (p == std::string_view::npos) return;
    const std::string head(used.substr(0, p == 0 ? 0 : p - 1));
    tf_assign(abbreviatedprognv, head + std::string(used.substr(p + kPhrase.size())));
    return;
  }
  // 3. "<name Version v month year>" becomes "<name vv Mon-year>".
  std::string name, version, month, year;
  bool ok = true;
  std::int32_t pos = 1, wordno = 0;
  while (ok && pos <= static_cast<std::int32_t>(used.size())) {
    bool found = false;
    std::int32_t ts = 0, te = 0;
    hvgnw3(used, pos, true, "<>", false, found, ts, te, errmes);
    if (!found) {
      if (tf_len_trim(used.substr(static_cast<std::size_t>(pos - 1))) > 0)
        stop(kName, errmes, "E-no word found in PROGNV", prog_err_id);
      break;
    }
    const std::string w(used.substr(static_cast<std::size_t>(ts - 1), static_cast<std::size_t>(te - ts + 1)));
    pos = te + 1;
    ++wordno;
    bool isnum = false;
    float value = 0.0f;
    hvchtr(w, isnum, value, errmes);
    switch (wordno) {
      case 2:
        ok = !isnum && w != "Version";
        name = w;
        break;
      case 3:
        ok = w == "Version";
        break;
      case 4:
        ok = isnum;
        version = w;
        break;
      case 5: {
        std::string abbrev(3, ' ');
        ssmnth(w, ok, abbrev, errmes);
        month = abbrev;
        break;
      }
      case 6:
        ok = isnum && w.size() == 4;
        year = w;
        break;
      default:
        break;
    }
    if (wordno == 6) break;
  }
  if (ok && wordno >= 6) tf_assign(abbreviatedprognv, "<" + name + " v" + version + " " + month + "-" + year + ">");
}

void mgipnv(std::string_view caller, std::string_view prognv, std::int32_t axtun, std::string& informativeprognv,
            std::string& errmes) {
  static constexpr char kName[] = "MGIPNV";
  CallName cn(kName);
  // 1.
  std::string eha(5, ' ');
  hveha(eha, errmes);
  hvseha("off", errmes);
  check_caller(kName, caller, errmes);
  // 2.
  std::string abbrev(70, ' ');
  abtpnv(caller, prognv, abbrev, errmes);
  // 3.
  // A Table file without it is damaged or not one MERQO wrote: a data error
  // naming the file.
  if (!file_has_header(axtun, str("TSFN"))) {
    hvtun(axtun);
    stop(kName, errmes, "Did not find TSFN on file", user_err_id);
  }
  std::array<std::string, 2> tsfn = {std::string(256, ' '), std::string(256, ' ')};
  std::string lname(70, ' ');
  getcvc(axtun, "TSFN", tsfn, 2, 1, 2, 256, lname, errmes);
  Mgbas1& b = mgbas1();
  tf_assign(b.kdlfilename, tsfn[0]);
  tf_assign(b.merqostifilename, tsfn[1]);
  // 4.
  hv_to_out('t', 0, "[MERQO file used here is \\\\b\"", std::string(tf_trim(b.kdlfilename)), "\".]");
  if (tf_len_trim(b.merqostifilename) > 0) {
    hv_to_out('t', 0, "[MERQO STI file used here is \\\\b\"", std::string(tf_trim(b.merqostifilename)), "\".]");
  } else {
    hv_to_out('t', 0, "[No MERQO STI file used when MERQO was run.]");
  }
  // 5.
  std::string kshort(512, ' '), sshort(512, ' ');
  hvshfn(tf_trim(b.kdlfilename), kshort, errmes);
  hvshfn(tf_trim(b.merqostifilename), sshort, errmes);
  const std::string k_name(tf_trim(kshort)), s_name(tf_trim(sshort));
  const std::int32_t L = std::max<std::int32_t>(1, static_cast<std::int32_t>(tf_len_trim(abbrev)));
  const std::int32_t k = std::max<std::int32_t>(1, static_cast<std::int32_t>(k_name.size()));
  const std::int32_t s = static_cast<std::int32_t>(s_name.size());
  const std::int32_t w = L + k;
  const std::string A = abbrev.substr(0, static_cast<std::size_t>(L));
  const bool mg = caller == "mg";
  std::string result = A;
  if (s == 0) {
    // 6.
    if (w <= 67) {
      result = A + " [" + k_name + "]";
    } else if (!((mg && L > 60) || L > 65)) {
      result = A + " [" + fitted(k_name, 67 - L, errmes) + "]";
    }
  } else if (w + s < 67) {
    // 7.
    result = A + " [" + k_name + "," + s_name + "]";
  } else if (!(mg && L > 60)) {
    if (w + 9 <= 70 && 66 - w > 9) {
      result = A + " [" + k_name + "," + fitted(s_name, 66 - w, errmes) + "]";
    } else if (w + 9 <= 70) {
      hv_to_out('t', 0, " MGIPNV: index #4");
      result = A + " [" + k_name + "," + "<sti>]";
    } else if (L < 60) {
      result = A + " [" + fitted(k_name, 61 - L, errmes) + "," + "<sti>]";
    }
  }
  // 8.
  hvseha(eha, errmes);
  tf_assign(informativeprognv, result);
}

void mgmels(std::int32_t /*mmnst*/, std::int32_t numst, std::span<char> stelst, std::string& /*errmes*/) {
  static constexpr char kName[] = "MGMELS";
  CallName cn(kName);
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(numst, 0)), stelst.size());
  for (std::size_t i = 0; i < n; ++i)
    if (stelst[i] != 'u') stelst[i] = 'k';
}

}  // namespace hv
