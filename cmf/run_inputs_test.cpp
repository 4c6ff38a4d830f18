// Tests of the files the stored statements of a Command file name, as the
// record of the run's files gets them from the one reader, and of the
// refusal of an empty file name.
#include "cmf/run_inputs.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cmf/cmf_test_support.h"
#include "sys/output_check.h"

namespace hv {
namespace {

std::vector<std::pair<std::string, char>> named_after(const std::vector<std::string>& lines) {
  forget_all_run_files();
  cmftest::store_lines(lines);
  std::vector<std::pair<std::string, char>> out;
  for (const NamedFile& f : named_files()) out.emplace_back(f.name, f.role);
  return out;
}

// Every spelling the reader takes gives the name as the file's reader
// takes it: no blanks around "=", tabs, quotes, case, lines split, the
// Command file's root.
TEST(CommandFileNames, EverySpellingTheReaderTakesNamesTheFile) {
  using Named = std::vector<std::pair<std::string, char>>;
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    Named named;
  };
  const Case cases[] = {
      {"blanks", {"file INFILE = in.har ;"}, {{"in.har", '?'}}},
      {"no_blanks", {"file INFILE=in.har;"}, {{"in.har", '?'}}},
      {"one_blank", {"file INFILE =in.har ;", "file OUTFILE= out.har;"}, {{"in.har", '?'}, {"out.har", '?'}}},
      {"tabs", {"file\tINFILE\t=\tin.har\t;"}, {{"in.har", '?'}}},
      {"quoted", {"file INFILE=\"a b.har\";"}, {{"a b.har", '?'}}},
      {"case", {"FILE infile = In.HAR ;"}, {{"In.HAR", '?'}}},
      {"split", {"file INFILE", "  = in.har", " ;"}, {{"in.har", '?'}}},
      {"comment", {"file INFILE = in.har ; ! file OUTFILE = x.har ;"}, {{"in.har", '?'}}},
      {"updated", {"updated file INFILE=up.har;"}, {{"up.har", 'u'}}},
      {"display", {"display file=shown.dis;"}, {{"shown.dis", 'o'}}},
      {"auxiliary", {"auxiliary files=model;"}, {{"model.axs", 'i'}, {"model.axt", 'i'}}},
      {"extra_new", {"xfile (new) XOUT \"x.har\" ;"}, {{"x.har", 'o'}}},
      {"extra_old", {"xfile (old) XIN xin.har;"}, {{"xin.har", 'i'}}},
      // An extra file's origin from its qualifiers, OLD when none is given;
      // its name after its logical name, before or after the information.
      {"extra_old_named_new", {"xfile (old) xnew x.har ;"}, {{"x.har", 'i'}}},
      {"extra_default", {"xfile XNEW \"x.har\" ;"}, {{"x.har", 'i'}}},
      {"extra_form_then_new", {"xfile (TEXT,NEW) XOLD #old# \"x.txt\" ;"}, {{"x.txt", 'o'}}},
      {"extra_information_after", {"xfile ( header , new ) XO \"o.har\" #a b# ;"}, {{"o.har", 'o'}}},
      {"extra_no_name", {"xfile (new) XOUT ;"}, {}},
      {"other_statements", {"method = euler ;", "steps = 2 4 6 ;"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(named_after(c.lines), c.named);
  }
  forget_all_run_files();
}

// The logs of "log file" and "log only" as the log's opening takes the
// name: spellings, quotes, the Command file's root for "<cmf>" and "yes";
// without a root those are left to the opening, which reports them.
TEST(CommandFileNames, LogStatementsNameTheLog) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    bool rooted;
    std::vector<std::string> logs;
  };
  const Case cases[] = {
      {"blanks", {"log file = a.log ;"}, true, {"a.log"}},
      {"no_blanks", {"log only=a.log;"}, true, {"a.log"}},
      {"quoted", {"LOG FILE = \"a b.log\" ;"}, true, {"a b.log"}},
      {"root", {"log file = <cmf>.txt ;"}, true, {"run.txt"}},
      {"yes", {"log only = yes ;"}, true, {"run.log"}},
      {"yes_without_root", {"log file = yes ;"}, false, {}},
      {"root_missing", {"log file = <cmf>.txt ;"}, false, {}},
      {"other_statements", {"file OUTFILE = a.log ;", "display file = b.log ;"}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    named_after(c.lines);
    std::string errmes(70, ' ');
    EXPECT_EQ(command_file_log_names(hvcm(), c.rooted, c.rooted ? "run" : "", errmes), c.logs);
  }
  forget_all_run_files();
}

// An empty name stops the run as a user error (its lines are shown by the
// program-level tests); a name that is there is noted.
TEST(CommandFileNames, AnEmptyFileNameStopsTheRun) {
  const std::vector<std::string> refused[] = {
      {"file OUTFILE = ;"}, {"file OUTFILE=;"}, {"file OUTFILE = \"\" ;"}, {"log only = \"\" ;"},
      {"display file=\"\";"}, {"updated file X = \"\" ;"}, {"xfile (new) XOUT \"\" ;"},
  };
  int n = 0;
  for (const std::vector<std::string>& lines : refused) {
    const std::string tag = "empty" + std::to_string(++n);
    SCOPED_TRACE(lines.front());
    HV_EXPECT_EXIT_CAPTURED(named_after(lines), 1, tag.c_str());
  }
  EXPECT_TRUE(named_after({"xfile (new) XOUT x.har ;", "display file = d.dis ;"}).size() == 2);
  forget_all_run_files();
}

}  // namespace
}  // namespace hv
