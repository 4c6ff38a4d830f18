// Help pages of the basic options, the request reader, the page heading and
// the paging prompt.
#include "sys/basic_help.h"

#include <vector>

#include "core/output.h"
#include "core/textfield.h"
#include "core/words.h"
#include "help/manual_refs.h"
#include "sys/basic_options.h"
#include "sys/prompts.h"

namespace hv {
namespace {

struct HelpTopic {
  const char* code;   // as typed, lower case
  const char* title;
  std::int32_t nmes;  // lines printed
  std::vector<const char*> text;
  const char* help_id;  // manual reference, or nullptr
  const char* old_citation;
};

const std::vector<HelpTopic>& topics() {
  static const std::vector<HelpTopic> t = {
      {"bat", "Run in batch", 15,
       {" Choose BAT when you are running the program in batch, that is, when any",
        " invalid input cannot be corrected as the program runs.",
        " In batch the program gives an error message and stops as soon as it meets",
        " input that it does not expect, instead of asking you to enter it again.",
        " Choosing STI, SIF or ASI selects BAT as well."},
       "hvd1.5.3", "[See Section 5.3 of HVD-1]"},
      {"bpr", "Brief Prompts", 12,
       {" With brief prompts the program writes less to the screen in some places,",
        " for example where sets of variables are chosen.", " Choose BPR once you know the program well."},
       "hvd1.5.4", "[See Section 5.4 in HVD-1]"},
      {"log", "Output to a log file", 18,
       {" The program asks for the name of a new file, the log file.",
        " All output that goes to the screen is also recorded in the log file.",
        " In an interactive run output goes both to the screen and to the log file.",
        " When the inputs come from a Stored-input file you may choose whether the",
        " output also goes to the screen or only to the log file."},
       "hvd1.5.3.3", "[See section 5.3.3 of HVD-1.]"},
      {"sti", "Take inputs from a Stored-input file", 14,
       {" All inputs are taken from a Stored-input file: a text file holding your",
        " answers, one to a line, in the order and form in which you would type",
        " them at the terminal.", " If the file is correct, the run completes without returning to the terminal."},
       "hvd1.5.3", "[See section 5.3 of HVD-1.]"},
      {"sif", "Store inputs on a file", 15,
       {" All the inputs you type at the terminal are stored on a new file, a",
        " Stored-input file whose name the program asks for.",
        " Rerun the program with STI and this file to repeat the run, or edit the",
        " file to change some of the inputs.",
        " Text after \"!\" on a line is a comment: comments make the file easier to",
        " read later."},
       "hvd1.5.3", " [See section 5.3 of HVD-1.]"},
      {"asi", "Add to a Stored-Input file", 17,
       {" Inputs are taken from an incomplete Stored-input file whose name the",
        " program asks for.",
        " When the end of that file is reached you continue interactively at the",
        " terminal, and your answers are added to the end of the file, which is",
        " then complete and can be used with STI."},
       "hvd1.5.3", "[See section 5.3 of HVD-1.]"},
      {"whs", "Write Header arrays in Sparse format", 14,
       {" Header Arrays may be written in sparse storage, which saves space when",
        " many of the values are zero.",
        " Only the programs of the suite written after about September 2005 can",
        " read Header Arrays stored this way.", " Select -WHS to prevent sparse storage."},
       nullptr, nullptr},
      {"sh2", "Set when to write Version 2 header arrays", 12,
       {" The program asks when version-2 Header Arrays are to be written: never,",
        " always, or only when they are needed.",
        " Older programs of the suite (the Windows viewers of release 11) cannot",
        " read version-2 Header Arrays."},
       nullptr, nullptr},
      {"rh2", "Report when this program writes Version 2 header arrays", 12,
       {" The program reports when it will write version-2 Header Arrays.",
        " Older programs of the suite (the Windows viewers of release 11) cannot",
        " read version-2 Header Arrays."},
       nullptr, nullptr},
  };
  return t;
}

}  // namespace

void hvbhm(std::string_view option, std::string_view messge, std::int32_t lmes, std::span<std::string> m,
           std::string& /*errmes*/) {
  const std::size_t width = static_cast<std::size_t>(lmes);
  m[0].assign(width, ' ');
  m[2].assign(width, ' ');
  m[1] = " " + std::string(width > 0 ? width - 1 : 0, '=');
  const std::string code(tf_trim(option)), title(tf_trim(messge));
  const std::string over = " " + code + "  " + title + " ";
  const std::size_t start = static_cast<std::int64_t>(lmes) - static_cast<std::int64_t>(code.size() + title.size()) > 19
                                ? 15
                                : 5;
  for (std::size_t k = 0; k < over.size() && start - 1 + k < width; ++k) m[1][start - 1 + k] = over[k];
}

void hvbbm(bool& done, std::string& errmes) {
  hv_to_out('t', 0, " ");
  hv_to_out('t', 0, " " + std::string(77, '='));
  hv_to_out('t', 0, " ");
  hv_to_out('t', 0, " Enter <Carriage Return> to continue HELP information, or");
  hv_to_out('t', 0, " any other key to stop HELP information.");
  std::string c(1, ' ');
  hvincs(c, errmes);
  done = c[0] != ' ';
}

void hvbhop(std::string_view option, bool all, std::string& errmes) {
  const std::string wanted = lower_ascii(tf_trim(option));
  for (const HelpTopic& t : topics()) {
    if (!all && wanted != t.code) continue;
    std::vector<std::string> m(kHelpPageLines, std::string(kHelpLineWidth, ' '));
    hvbhm(upper_ascii(t.code), t.title, kHelpLineWidth, m, errmes);
    std::size_t line = 3;
    for (const char* text : t.text) tf_assign(m[line++], text);
    if (t.help_id != nullptr) {
      ++line;  // an empty line before the reference
      std::string l1(kHelpLineWidth, ' '), l2(kHelpLineWidth, ' ');
      std::int32_t len1 = 0, len2 = 0;
      manrefr2l(t.help_id, t.old_citation, 67, 11, l1, len1, 12, l2, len2, errmes);
      tf_assign(m[line++], l1);
      tf_assign(m[line++], l2);
    }
    std::vector<std::string> page(m.begin(), m.begin() + t.nmes);
    hvtoac('t', 0, kHelpPageLines, page, 1, t.nmes, errmes);
    if (!all) break;
    bool done = false;
    hvbbm(done, errmes);
    if (done) break;
  }
  hv_to_out('t', 0, "\\\\n End of help - Returned to main menu\\\\n");
}

void hvibop(std::string& lineop, std::int32_t lop, std::string& option, bool& isbop, bool& all,
            std::string& errmes) {
  all = false;
  bool found = false;
  std::int32_t ts = 0, te = 0;
  hvgnwl(lineop, 1, found, ts, te, errmes);
  while (!found) {
    hv_to_out('t', 0, "Please enter help option");
    if (lineop.size() < 70) lineop.assign(70, ' ');
    hvincs(lineop, errmes);
    hvgnwl(lineop, 1, found, ts, te, errmes);
  }
  const std::string word = lineop.substr(static_cast<std::size_t>(ts - 1), static_cast<std::size_t>(te - ts + 1));
  if (word == "?") {
    all = true;
    tf_assign(option, "");
  } else {
    tf_assign(option, word.substr(0, static_cast<std::size_t>(std::max(lop, 0))));
  }
  hvbop(option, isbop);
}

void hvhop(std::string& lineop, std::int32_t lop, std::string& option, std::string& errmes) {
  bool isbop = false, all = false;
  hvibop(lineop, lop, option, isbop, all, errmes);
  if (all || isbop) {
    hvbhop(option, all, errmes);
  } else {
    hv_to_out('t', 0, " Either '", std::string(tf_trim(option)), "' is not an option or no help is available yet.");
  }
}

}  // namespace hv
