// The verbal description of a simulation: from the Command file, typed at
// the terminal, and the automatic lines that follow the user's text.
#include "run/verbal_description.h"

#include <algorithm>
#include <cstdlib>

#include "cmf/lookup.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "core/words.h"
#include "model/mgbas1.h"
#include "sys/platform_params.h"
#include "sys/prompts.h"
#include "sys/switches.h"

namespace hv {

namespace {

// Two builders fill the one process-wide description: each allocates it once, sized to the user's
// lines plus a fixed allowance, copies the lines in and hands the same storage to vbdsce, which
// appends while room lasts. wkvdcf allows three more lines and prints the result; vbdsc allows one
// and does not echo it. A description already held stops the next allocation, so only one can be
// built until reset_verbal_description runs.
constexpr char kWkvdcf[] = "WKVDCF";
constexpr char kVbdsc[] = "VBDSC";
constexpr char kVbdsce[] = "VBDSCE";
constexpr std::size_t kLine = static_cast<std::size_t>(kVerbalLineLength);
constexpr std::size_t kField = 100;  // width in which an automatic line is composed

[[noreturn]] void stop(const char* caller, std::string& errmes, std::string_view text, std::int32_t cls) {
  stop_as(caller, errmes, text, cls);
}

// `desc` takes n lines of blanks; a description already built stops.
void allocate(const char* caller, std::int32_t n, std::string& errmes) {
  VerbalDescription& v = verbal_description();
  if (v.held) {
    // The abort ends the process should error_stop return, so a held description is not
    // overwritten.
    error_stop(caller, errmes, alloc_err_id, 5014);
    std::abort();
  }
  v.desc.assign(static_cast<std::size_t>(n), std::string(kLine, ' '));
  v.mmdesc = n;
  v.held = true;
}

// The text up to its last non-blank, at least its first character.
std::string trimmed_at_least_one(std::string_view s) {
  // A blank text gives one blank rather than nothing, and vbdsce relies on this for its closing
  // bracket. An empty view gives an empty string, because the length is also held to s.size().
  const std::size_t n = std::max<std::size_t>(tf_len_trim(s), 1);
  return std::string(s.substr(0, std::min(n, s.size())));
}

// Needs numdes below mmdesc on entry, which vbdsce tests before its calls. A text over 79
// characters loses its tail.
void store(std::int32_t& numdes, std::vector<std::string>& desc, std::string_view field) {
  ++numdes;
  desc[static_cast<std::size_t>(numdes - 1)] = tf_fit(tf_fit(field, kField), kLine);
}

}  // namespace

VerbalDescription& verbal_description() {
  static VerbalDescription v;
  return v;
}

void reset_verbal_description() { verbal_description() = VerbalDescription{}; }

void vbdsce(std::int32_t mmdesc, std::int32_t& numdes, std::vector<std::string>& desc, const VerbalSettings& s,
            std::string& errmes) {
  CallName cn(kVbdsce);
  // Solution line.
  if (numdes < mmdesc) {
    std::string line = "[Solution method is " + trimmed_at_least_one(s.method) + ". Steps = ";
    for (std::int32_t k = 1; k <= s.nmstsl; ++k) {
      if (k > 1) line += ",";
      // The clamp keeps the index within the three step counts, so an nmstsl above 3 would repeat
      // the third.
      line += std::to_string(s.mstsl[static_cast<std::size_t>(std::clamp(k, 1, 3) - 1)]);
    }
    // Automatic accuracy takes precedence: with it set, a subinterval count of 3 is not mentioned.
    if (s.autacc) {
      line += ". Automatic accuracy.]";
    } else if (s.nsint == 1) {
      line += ".]";
    } else {
      line += ". " + std::to_string(s.nsint) + " subintervals.]";
    }
    store(numdes, desc, line);
  }
  // Homogeneity line.
  const char homo = mgbas1().autohomosimtodo;
  if (homo != ' ' && numdes < mmdesc) {
    if (homo == 'r') {
      store(numdes, desc, "[Automated real homogeneity simulation.]");
    } else if (homo == 'n') {
      store(numdes, desc, "[Automated nominal homogeneity simulation.]");
    }
  }
  // Command-file lines.
  bool iscmf = false;
  hvcmdf(iscmf, errmes);
  if (!iscmf) return;
  const std::string name = tf_fit(hvbas1().cmdfil, 512);
  const std::int32_t len = std::max<std::int32_t>(static_cast<std::int32_t>(tf_len_trim(name)), 1);
  // The opening "[CMF file: " takes 11 characters and the bracket one. A name of 67 gives 1 + 78 /
  // 79 = 1 line, filled exactly by 11 + 67 + 1; a name of 68 gives 1 + 79 / 79 = 2, the second for
  // the bracket alone.
  const std::int32_t k_lines = 1 + (len + 11) / kVerbalLineLength;
  // The name goes in whole or not at all. From wkvdcf with two user lines mmdesc is 5, so after
  // the solution and homogeneity lines a two-line name would need 6 and is left out.
  if (numdes + k_lines > mmdesc) return;
  store(numdes, desc, "[CMF file: " + name);
  for (std::int32_t k = 2; k <= k_lines; ++k) {
    const std::size_t from = static_cast<std::size_t>(68 + kVerbalLineLength * (k - 2));
    store(numdes, desc, from < name.size() ? std::string_view(name).substr(from, kLine) : std::string_view());
  }
  std::string& last = desc[static_cast<std::size_t>(numdes - 1)];
  last = tf_fit(tf_fit(trimmed_at_least_one(last) + "]", kField), kLine);
}

void wkvdcf(Hvcm& cm, const VerbalSettings& s, std::string& errmes) {
  CallName cn(kWkvdcf);
  std::string npch(1, ' ');
  std::int32_t nlen = 0;
  hvbnfc("npch", npch, nlen, errmes);
  const char brk = npch[0];

  std::int32_t number = 0;
  cmgnck(cm, "verbal", number, errmes);
  if (number == 0) {
    hv_to_out('t', 0, "\\\\n Verbal description missing.");
    stop(kWkvdcf, errmes, "E-no verbal description", user_err_id);
  }
  // The "=" follows the statement's second word; the text runs to the ";".
  std::string word(512, ' ');
  std::int32_t nextp = 0;
  cmgnwc(cm, word, number, 1, nextp, 1, errmes);
  const std::string_view text = cm.text(number);
  // nextp counts from 1 and eq from 0.
  std::size_t eq = static_cast<std::size_t>(nextp - 1);
  while (eq < text.size() && text[eq] == ' ') ++eq;
  if (eq >= text.size() || text[eq] != '=') stop(kWkvdcf, errmes, "E-expected =", prog_err_id);
  if (text.empty() || text.back() != ';') stop(kWkvdcf, errmes, "E-expected ;", prog_err_id);
  const std::string_view body = eq + 1 < text.size() ? text.substr(eq + 1, text.size() - 1 - (eq + 1))
                                                      : std::string_view();

  const std::int32_t numlines = static_cast<std::int32_t>(std::count(body.begin(), body.end(), brk)) + 1;
  // The three extra lines suffice for the solution line, a homogeneity line and a file name that
  // fits on one line.
  allocate(kWkvdcf, numlines + 3, errmes);
  VerbalDescription& v = verbal_description();
  v.numdes = numlines;
  std::int32_t curnum = 1;
  std::size_t pos = 0;  // characters placed on the current line
  for (const char c : body) {
    if (c == brk) {
      ++curnum;
      if (curnum > v.mmdesc) stop(kWkvdcf, errmes, "E-CURNUM,MMDES error", prog_err_id);
      pos = 0;
      continue;
    }
    // Characters past the 79th are counted but dropped until the next line break.
    if (pos < kLine) v.desc[static_cast<std::size_t>(curnum - 1)][pos] = c;
    ++pos;
  }
  v.numdes = curnum;

  std::int32_t second = 0;
  // The same search is made again once the first statement has been used; a hit means the
  // statement is repeated.
  cmgnck(cm, "verbal", second, errmes);
  if (second != 0) {
    hv_to_out('t', 0, "\\\\n %% Found at least two verbal descriptions in the Command file.",
              "\\\\n    This is not allowed.");
    stop(kWkvdcf, errmes, "E-Repeated verbal description", user_err_id);
  }
  vbdsce(v.mmdesc, v.numdes, v.desc, s, errmes);
  hv_to_out('t', 0, "\\\\n VERBAL DESCRIPTION IS AS FOLLOWS:\\\\n");
  hvtoac('t', 0, v.mmdesc, v.desc, 1, v.numdes, errmes);
}

void vbdsc(const VerbalSettings& s, std::string& errmes) {
  CallName cn(kVbdsc);
  hv_to_out('t', 0, "\\\\n VERBAL DESCRIPTION");
  bool full = false;
  hvfprt(full, errmes);
  if (full) {
    hv_to_out('t', 0, " Type in the description, one line at a time, and\\\\n     press RETURN after each line.");
    hv_to_out('t', 0, "  Each line can have at most ", str_from_int(kVerbalLineLength), " characters.");
    hv_to_out('t', 0, " After the last line is typed, press RETURN and then type");
    hv_to_out('t', 0, "**end               (followed by RETURN)");
    hv_to_out('t', 0, " at the beginning of the next line.");
  } else {
    hv_to_out('t', 0, " (Type '**end' to end it.)");
  }
  hv_to_out('t', 0, " ");

  const std::string end_line = tf_fit("**end", kLine);
  std::vector<std::string> typed;  // the chain of typed lines
  for (;;) {
    std::string line(kLine, ' ');
    hvincs(line, errmes);
    bool is_end = false;
    // Both sides are padded to 79 characters, so whole lines are compared and not just their
    // beginnings.
    iccheq(tf_fit(line, kLine), end_line, is_end, errmes);
    if (is_end) break;
    typed.push_back(tf_fit(line, kLine));
  }
  const std::int32_t numdes = static_cast<std::int32_t>(typed.size());
  // The one extra line is taken by the solution line, so typed text never gets a homogeneity or
  // file name line.
  allocate(kVbdsc, numdes + 1, errmes);
  VerbalDescription& v = verbal_description();
  std::int32_t copied = 0;
  for (std::string& line : typed) v.desc[static_cast<std::size_t>(copied++)] = std::move(line);
  typed.clear();
  if (copied != v.mmdesc - 1) stop(kVbdsc, errmes, "E-NUMDES error", prog_err_id);
  v.numdes = copied;
  vbdsce(v.mmdesc, v.numdes, v.desc, s, errmes);
}

}  // namespace hv
