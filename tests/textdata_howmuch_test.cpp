// The how-much-data statement of text data files: one table of statements
// with every result and message, the coefficient check against set sizes,
// the stops outside recovery mode, and the array-statement layer's prompt,
// size checks and written statements.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/stop.h"
#include "har/array_statements.h"
#include "har/har_test_support.h"
#include "har/text_howmuch.h"
#include "textdata_support.h"

namespace hv {
namespace {

using textdata::kUnit;

struct Parsed {
  bool isok = false, imeof = false, hdfnd = false, lnfnd = false, cffnd = false, argfound = false, argok = false;
  std::int32_t numdim = 0, lengthstrings = 0, narg = 0;
  std::array<std::int32_t, 15> dimsz{};
  std::array<std::int32_t, 15> arg{};
  char dattp = ' ';
  std::string dftopt = "   ", header = "    ", lname = "    ", csname = std::string(12, ' ');
  std::string errmes = std::string(70, ' ');
  std::string out;
  std::string next;  // the line after the statement
};

const std::vector<std::string> kSets{"REG         ", "COM         "};
const std::vector<std::int64_t> kSetSizes{2, 3};

Parsed parse(const std::vector<std::string>& lines, bool cfchk = false, bool knowtp = false, char want = ' ',
             bool capture = true) {
  const std::string path = textdata::scratch("stmt.txt");
  textdata::write_lines(path, lines);
  textdata::open_text(path);
  Parsed p;
  p.dattp = want;
  std::array<std::string, 15> arge;
  std::string argstring(256, ' ');
  auto call = [&] {
    txhmdf2(kUnit, p.dimsz, p.numdim, knowtp, p.dattp, p.dftopt, p.imeof, p.isok, p.lengthstrings, p.hdfnd, p.header,
            p.lnfnd, p.lname, cfchk, p.cffnd, 2, 2, kSets, kSetSizes, p.csname, p.argfound, p.argok, p.narg, p.arg,
            arge, argstring, p.errmes);
  };
  if (capture) {
    p.out = filetest::terminal_of(call);
  } else {
    call();  // a stop: the child's own streams are captured
  }
  std::string line;
  if (fio::read_record(kUnit, line) == 0) p.next = line;
  fio::close(kUnit, fio::Disposal::keep);
  return p;
}

// The same for a statement that stops the run.
void stop_parse(const std::vector<std::string>& lines, bool cfchk = false) { parse(lines, cfchk, false, ' ', false); }

std::string dims_of(const Parsed& p) {
  std::string s;
  for (std::int32_t k = 0; k < p.numdim; ++k) s += (k ? "," : "") + std::to_string(p.dimsz[static_cast<std::size_t>(k)]);
  return s;
}

const std::string kRealHelp =
    " For real or integer data, the expected format is\n"
    "   <sizes>  <type>  <order>  <header>  <longname> ; \n"
    "  where <sizes> is a list of 1 to 7 positive integers,\n"
    "        <type> is either 'real' or 'integer', and\n"
    "        <order> is either 'row_order', 'col_order' or 'spreadsheet'.\n";
const std::string kCharHelp =
    " For character string data, the expected format is\n"
    "   <n1>  strings length <n2>  <header> <longname> ; \n"
    "       where <n1> and <n2> are positive integers specifying respectively\n"
    "     the number of strings and the length of each string.\n";
const std::string kCommonHelp =
    "  <header> and <longname> are optional.\n"
    " They take the form HEADER \"....\" and LONGNAME \".....\" respectively.\n"
    " In all cases a semicolon ';' is required at the end.\n"
    " The documentation has syntax details and examples.\n";

// A statement that parses: sizes, type, style, string length, header and
// long name, and the line that follows it.
struct Good {
  std::vector<std::string> lines;
  std::string dims;
  char dattp;
  std::string style;
  std::int32_t length;
  std::string header, lname;
};

TEST(TextdataHowMuch, StatementsThatParse) {
  const std::string w500 = "4" + std::string(498, ' ') + ";";
  const std::string c505 = "4 ;" + std::string(480, ' ') + "! " + std::string(20, 'x');
  const std::vector<Good> cases{
      {{"2 3 real row_order ;", "next"}, "2,3", 'r', "row", 0, "", ""},
      {{"2,3 ;", "next"}, "2,3", 'r', "row", 0, "", ""},
      {{"3,4;next on the same line is not read", "next"}, "3,4", 'r', "row", 0, "", ""},
      {{"5 strings length 12 header \"NAME\" ;", "next"}, "5", 'c', "row", 12, "NAME", ""},
      {{"5 STRING Length 2 ;", "next"}, "5", 'c', "row", 2, "", ""},
      {{"5, strings, length, 2, header, \"AB\";", "next"}, "5", 'c', "row", 2, "AB", ""},
      {{"4 real header", "\"ABCD\" ;", "next"}, "4", 'r', "row", 0, "ABCD", ""},
      {{"! a comment", "", "   ", "2 ! sizes", "3 integer", "col_order ;", "next"}, "2,3", 'i', "col", 0, "", ""},
      {{"2\t3\tspreadsheet ;", "next"}, "2,3", 'r', "sso", 0, "", ""},
      {{"2 3 real ;\x07", "next"}, "2,3", 'r', "row", 0, "", ""},
      {{"4 longname \"ABCD  \" ;", "next"}, "4", 'r', "row", 0, "", "ABCD"},
      {{"4 real longname \"A b\" header \"HD\" ;", "next"}, "4", 'r', "row", 0, "HD", "A b"},
      {{"1 2 3 4 5 6 7 8 9 10 11 12 ;", "next"}, "1,2,3,4,5,6,7,8,9,10,11,12", 'r', "row", 0, "", ""},
      {{w500, "next"}, "4", 'r', "row", 0, "", ""},
      {{c505, "next"}, "4", 'r', "row", 0, "", ""},
      {{"2 3 real coefficient X(REG,COM) ;", "next"}, "2,3", 'r', "row", 0, "", ""},
  };
  for (const Good& c : cases) {
    SCOPED_TRACE(c.lines.front().substr(0, 40));
    textdata::plain_run(false);
    const Parsed p = parse(c.lines);
    EXPECT_TRUE(p.isok);
    EXPECT_FALSE(p.imeof);
    EXPECT_EQ(dims_of(p), c.dims);
    for (std::size_t k = static_cast<std::size_t>(p.numdim); k < 15; ++k) EXPECT_EQ(p.dimsz[k], 1);
    EXPECT_EQ(p.dattp, c.dattp);
    EXPECT_EQ(p.dftopt, c.style);
    EXPECT_EQ(p.lengthstrings, c.length);
    EXPECT_EQ(p.hdfnd, !c.header.empty());
    EXPECT_EQ(std::string(tf_trim(p.header)), c.header);
    EXPECT_EQ(p.lnfnd, !c.lname.empty());
    EXPECT_EQ(std::string(tf_trim(p.lname)), c.lname);
    EXPECT_EQ(p.next, "next");
  }
}

TEST(TextdataHowMuch, ControlCharactersWarn) {
  textdata::plain_run(false);
  const Parsed p = parse({"2 3 real ;\x07\x01", "next"});
  EXPECT_TRUE(p.isok);
  EXPECT_NE(p.out.find(textdata::channel("\n ?? The \"how much data\" line contains 2 control characters.\n"
                                         " %%WARNING. Is this really a text file (or perhaps a binary file)?\n")),
            std::string::npos)
      << p.out;
  EXPECT_EQ(p.errmes.substr(0, 29), "W-Is this really a text file?");
  // The same statement with CR LF ends reads without the warning.
  const std::string path = textdata::scratch("crlf.txt");
  textdata::write_lines(path, {"2 3 real ;", "next"}, true);
  textdata::open_text(path);
  Parsed q;
  std::array<std::string, 15> arge;
  std::string argstring(256, ' ');
  q.out = filetest::terminal_of([&] {
    txhmdf2(kUnit, q.dimsz, q.numdim, false, q.dattp, q.dftopt, q.imeof, q.isok, q.lengthstrings, q.hdfnd, q.header,
            q.lnfnd, q.lname, false, q.cffnd, 2, 2, kSets, kSetSizes, q.csname, q.argfound, q.argok, q.narg, q.arg,
            arge, argstring, q.errmes);
  });
  fio::close(kUnit, fio::Disposal::keep);
  EXPECT_TRUE(q.isok);
  EXPECT_EQ(q.out.find("control characters"), std::string::npos) << q.out;
}

TEST(TextdataHowMuch, EmptyFilesHaveNoStatement) {
  textdata::plain_run(false);
  for (const auto& lines : {std::vector<std::string>{}, std::vector<std::string>{"! only", "", "  ! comments"}}) {
    const Parsed p = parse(lines);
    EXPECT_TRUE(p.imeof);
    EXPECT_TRUE(p.isok);
    EXPECT_EQ(p.out, "");
  }
}

// A statement with a fault, in recovery mode: the call returns isok false
// after the format help (unless `help` is empty), the error text and the
// "Line: " line.
struct Bad {
  std::vector<std::string> lines;
  std::string fault;  // the text after the format help; empty: none
  std::string help;   // the format help expected
  std::string line;   // the text of the "Line: " line
  std::string before = "";  // a message printed without the help
};

const std::string kEof = "\n  End of file reached unexpectedly while reading data from a text file.";

TEST(TextdataHowMuch, FaultsInRecoveryMode) {
  const std::string l501 = "4" + std::string(499, ' ') + ";";
  std::string thirteen;
  for (int k = 1; k <= 13; ++k) thirteen += std::to_string(k) + " ";
  const std::string both = kRealHelp + kCharHelp;
  const std::vector<Bad> cases{
      {{"5 strings ;"}, "expecting 'length'", kCharHelp, "5 strings ;"},
      {{"5 strings length x ;"}, "expecting integer to indicate length of each string", kCharHelp,
       "5 strings length x ;"},
      {{"strings length 3 ;"}, "no sizes were specified", kCharHelp, "strings length 3 ;"},
      {{"real 4 ;"}, "found an integer after one of order, type etc was specified", kRealHelp, "real 4 ;"},
      {{"REAL 4 ;"}, "found an integer after one of order, type etc was specified", kRealHelp, "REAL 4 ;"},
      {{thirteen + ";"}, "found more than 12 sizes", both, thirteen + ";"},
      {{"4 header \"\" ;"}, "did not expect two adjacent \"", both, "4 header \"\" ;"},
      {{"4 header ABCD ;"}, "was expecting \"", both, "4 header ABCD ;"},
      {{"4 header \"ABCD ;"}, "was expecting closing \"", both, "4 header \"ABCD ;"},
      {{"4 header \"ABCD  \" ;"}, "found header name with more than 4 characters", both, "4 header \"ABCD  \" ;"},
      {{"4 longname \"ABCDE\" ;"}, "found a long name with more than 4 characters", both, "4 longname \"ABCDE\" ;"},
      {{"2 3 real", "1 2 3"}, "found an integer after one of order, type etc was specified", kRealHelp, "1 2 3"},
      {{"4 real real ;"}, "type was specified twice", kRealHelp, "4 real real ;"},
      {{"4 strings length 2 integer ;"}, "type was specified twice", kCharHelp, "4 strings length 2 integer ;"},
      {{"4 real strings ;"}, "Type already specified in character case", kRealHelp, "4 real strings ;"},
      {{"4 row_order col_order ;"}, "order found specified twice", both, "4 row_order col_order ;"},
      {{"4 real foo ;"}, "encountered unexpected word 'foo'", kRealHelp, "4 real foo ;"},
      {{"4 coefficient ;"}, "no coefficient name was specified", kRealHelp, "4 coefficient ;"},
      {{"real ;"}, "no sizes were specified", kRealHelp, "real ;"},
      {{"4 real"}, "", "", "4 real", textdata::channel(kEof)},
      {{"3,4"}, "", "", "3,4", textdata::channel(kEof)},
      {{l501}, "", "", l501,
       textdata::channel("\n " + l501) +
           textdata::channel("\n %% Unable to read the file since the \n above line from the file has more than 500 "
                             "characters.\n  Please modify the file to break this line into shorter lines.")},
      {{"2 coefficient X( ;"}, "", "", "2 coefficient X( ;", textdata::channel(" Expecting closing )")},
      {{"2 coefficient X() ;"}, "", "", "2 coefficient X() ;", textdata::channel(" Did not expect adjacent brackets ()")},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.lines.front().substr(0, 40));
    textdata::plain_run(true);
    const Parsed p = parse(c.lines);
    EXPECT_FALSE(p.isok);
    EXPECT_EQ(p.dattp, 'x');
    EXPECT_EQ(p.dftopt, "xxx");
    const std::string tail = textdata::channel("Line: " + c.line + " \n");
    if (c.fault.empty()) {
      EXPECT_EQ(p.out.find("expected format"), std::string::npos) << p.out;
      EXPECT_EQ(p.out, c.before + tail);
    } else {
      std::string expected = textdata::channel(c.help + kCommonHelp);
      expected.resize(expected.size() - 3);  // the empty line after the last "\n"
      EXPECT_EQ(p.out.substr(0, expected.size()), expected) << p.out;
      const std::string end =
          textdata::channel("\n  When reading \"amount of data\" information from a text file,\n  " + c.fault + ".") +
          tail;
      ASSERT_GE(p.out.size(), end.size());
      EXPECT_EQ(p.out.substr(p.out.size() - end.size()), end) << p.out;
    }
  }
}

TEST(TextdataHowMuch, TypeAgainstTheCallersType) {
  textdata::plain_run(true);
  Parsed p = parse({"4 integer ;"}, false, true, 'r');
  EXPECT_FALSE(p.isok);
  EXPECT_EQ(p.dattp, 'r');  // the caller's type is kept
  EXPECT_EQ(p.out.find("expected format"), std::string::npos) << p.out;
  EXPECT_NE(p.out.find(textdata::channel("Line: 4 integer ; \n")), std::string::npos) << p.out;
  p = parse({"4 ;"}, false, true, 'i');
  EXPECT_FALSE(p.isok);
  p = parse({"4 integer ;"}, false, true, 'i');
  EXPECT_TRUE(p.isok);
  EXPECT_EQ(p.dattp, 'i');
}

TEST(TextdataHowMuch, CoefficientArgumentsAgainstSetSizes) {
  textdata::plain_run(true);
  Parsed p = parse({"2 3 real coefficient X(REG,COM) ;"}, true);
  EXPECT_TRUE(p.isok);
  EXPECT_TRUE(p.cffnd && p.argfound && p.argok);
  EXPECT_EQ(std::string(tf_trim(p.csname)), "X");
  EXPECT_EQ(p.narg, 2);
  EXPECT_EQ(p.arg[0], 1);
  EXPECT_EQ(p.arg[1], 2);
  EXPECT_NE(p.out.find(textdata::channel("\n Coefficient = X (REG,COM).")), std::string::npos) << p.out;
  p = parse({"1 3 coefficient X(\"north\":REG,COM) ;"}, true);
  EXPECT_TRUE(p.isok);
  EXPECT_EQ(p.arg[0], -1);
  // Unknown set names are reported and the size check is skipped.
  p = parse({"7 3 coefficient X(ZZZ,COM) ;"}, true);
  EXPECT_TRUE(p.isok);
  EXPECT_FALSE(p.argok);
  EXPECT_NE(p.out.find(" Error in set names for coefficient information"), std::string::npos) << p.out;
  // Arguments and dimensions must agree in number.
  p = parse({"2 coefficient X(REG,COM) ;"}, true);
  EXPECT_FALSE(p.isok);
  EXPECT_NE(p.out.find("Error. Found 2 arguments and 1 dimensions. Number of dimensions and of arguments should be "
                       "the same.\n"),
            std::string::npos)
      << p.out;
  // A size against a set of another size, and an element of size 2, stop
  // the run in any mode.
  HAR_EXPECT_STOP(stop_parse({"3 3 coefficient X(REG,COM) ;"}, true), 1, "E-Dimension and set size mismatch");
  HAR_EXPECT_STOP(stop_parse({"3 3 coefficient X(REG,COM) ;"}, true), 1,
                  textdata::channel("\n %% Argument number 1. Size given as 3 but  set for this argument \"REG\" has "
                                    "different size 2."));
  HAR_EXPECT_STOP(stop_parse({"2 3 coefficient X(\"north\":REG,COM) ;"}, true), 1,
                  textdata::channel("\n %% Argument number 1. Size given as 2 but\n    this argument is shown as an "
                                    "element (so size 1)."));
  HAR_EXPECT_STOP(stop_parse({"2 3 coefficient X(\"north\":REG,COM) ;"}, true), 1,
                  "E-set size mismatch for element argument");
}

TEST(TextdataHowMuch, FaultsStopOutsideRecoveryMode) {
  textdata::plain_run(false);
  HAR_EXPECT_STOP(stop_parse({"4 header ABCD ;"}), 1, "E-Unexpected input in non-recovery mode");
  HAR_EXPECT_STOP(stop_parse({"4 header ABCD ;"}), 1, textdata::channel("Line: 4 header ABCD ; \n"));
  HAR_EXPECT_STOP(stop_parse({"4 real"}), 1, "E-Unexpected input in non-recovery mode");
  std::string e(70, ' ');
  std::array<std::int32_t, 15> d{}, arg{};
  std::array<std::string, 15> arge;
  std::int32_t n = 0, l = 0;
  char t = ' ';
  std::string opt(3, ' '), h(4, ' '), ln(4, ' '), cs(12, ' ');
  bool a = false, b = false, c = false, f = false, g = false;
  HAR_EXPECT_STOP(txhmdf(kUnit, d, n, false, t, opt, a, b, l, c, h, f, ln, true, g, 2, 2, kSets, cs, arg, arge, e), 4,
                  "E-Expect to call TXHMDF2 directly when CFCHK is true");
}

// ---- the array-statement layer --------------------------------------------

std::array<std::int32_t, 15> s4(std::initializer_list<std::int32_t> first) {
  std::array<std::int32_t, 15> s;
  s.fill(1);
  std::size_t k = 0;
  for (std::int32_t v : first) s[k++] = v;
  return s;
}

TEST(TextdataHowMuch, SizeChecks) {
  textdata::plain_run(false);
  std::string e(70, ' ');
  bool szok = false, perfm = true;
  const auto want = s4({3, 1, 4});
  auto file = s4({3, 4});
  std::string out = filetest::terminal_of([&] { hvchmd(want, 2, file, szok, perfm, e); });
  EXPECT_TRUE(szok);
  EXPECT_FALSE(perfm);
  EXPECT_EQ(out, "");
  file = s4({4, 3});
  out = filetest::terminal_of([&] { hvchmd2(want, 2, file, "slice", szok, perfm, e); });
  EXPECT_FALSE(szok);
  EXPECT_EQ(out, textdata::channel("\n Expecting slice of size 3x4 but found") +
                     textdata::channel("     slice of size 4x3 on the file."));
  const auto same = s4({3, 4});
  hvchmd(same, 2, s4({3, 4}), szok, perfm, e);
  EXPECT_TRUE(szok && perfm);
  std::array<std::int64_t, 15> w8, f8;
  w8.fill(1);
  f8.fill(7);
  w8[0] = 3000000000;
  f8[0] = 3000000000;
  hvchmdi8(w8, 1, f8, szok, perfm, e);
  EXPECT_TRUE(szok && perfm);
  EXPECT_EQ(f8[1], 1);  // entries after the file's count become 1
}

std::string write_statement(const std::string& style, std::initializer_list<std::int32_t> sz, char type, bool wrhdln,
                            bool wras = false, std::int32_t len = 0) {
  const std::string path = textdata::scratch("written.txt");
  EXPECT_TRUE(unit_io::attach_file(kUnit, path));
  std::string dftopt = style;
  bool isrd, iswr, isterm, perfm, doneok;
  std::array<std::int32_t, 15> rqsz{}, rqmap{};
  std::int32_t rqdim = 0;
  std::string e(70, ' ');
  txphmd2("w", kUnit, type, true, false, dftopt, ",", false, wras, s4(sz), isrd, iswr, isterm, rqsz, rqdim, rqmap, len,
          false, perfm, doneok, wrhdln, "ABCD", "Flows by region", e);
  unit_io::detach(kUnit);
  return filetest::slurp(path);
}

TEST(TextdataHowMuch, WrittenStatements) {
  textdata::plain_run(false);
  auto file = [](std::initializer_list<std::string> messages) {
    std::string out;
    for (const std::string& m : messages) out += textdata::channel(m, false);
    return out;
  };
  EXPECT_EQ(write_statement("row", {7}, 'r', false), file({"\n", " 7  real ;\n"}));
  EXPECT_EQ(write_statement("sso", {3, 4}, 'r', false), file({"\n", " 3,4, real spreadsheet;\n"}));
  EXPECT_EQ(write_statement("row", {3, 4}, 'r', true),
            file({"\n ! (Entries are written one \"row\" at a time - maximum of 5 per line.)",
                  "\n 3 4  real row_order header \"ABCD\" longname", " \"Flows by region\" ;\n"}));
  EXPECT_EQ(write_statement("col", {3, 1, 4}, 'i', false, true),
            file({"\n ! Showing this as an array of size 3x4",
                  "\n ! (Entries are written one \"column\" at a time - maximum of 5 per line.)", "\n",
                  " 3 4  integer col_order;\n"}));
  EXPECT_EQ(write_statement("sso", {2, 3, 4}, 'r', false),
            file({"\n! (The next array is shown as 4 matrices - each of size 2x3.)", "\n",
                  " 2,3,4, real spreadsheet;\n"}));
  EXPECT_EQ(write_statement("row", {5}, 'c', false, false, 8), file({"\n", " 5  strings length 8 ;"}));
}

TEST(TextdataHowMuch, ReadsThroughTheArrayStatement) {
  textdata::plain_run(true);
  const std::string path = textdata::scratch("r.txt");
  std::string e(70, ' ');
  bool isrd, iswr, isterm, perfm = true, doneok;
  std::array<std::int32_t, 15> rqsz{}, rqmap{};
  std::int32_t rqdim = 0, len = 0;
  std::string dftopt(3, ' ');
  // The file's sizes come back; dimensions of size 1 do not matter.
  textdata::write_lines(path, {"3 4 integer col_order ;"});
  textdata::open_text(path);
  std::string out = filetest::terminal_of([&] {
    txphmd2("r", kUnit, 'i', true, false, dftopt, "", false, false, s4({3, 1, 4}), isrd, iswr, isterm, rqsz, rqdim,
            rqmap, len, false, perfm, doneok, false, " ", " ", e);
  });
  EXPECT_TRUE(doneok && isrd && !iswr && !isterm);
  EXPECT_FALSE(perfm);
  EXPECT_EQ(rqdim, 2);
  EXPECT_EQ(rqsz[0], 3);
  EXPECT_EQ(rqsz[1], 4);
  EXPECT_EQ(rqmap[0], 1);
  EXPECT_EQ(rqmap[1], 3);
  EXPECT_EQ(dftopt, "col");
  // A file without a statement.
  textdata::write_lines(path, {"! nothing"});
  textdata::open_text(path);
  out = filetest::terminal_of([&] {
    txphmd2("r", kUnit, 'r', true, false, dftopt, "", false, false, s4({3}), isrd, iswr, isterm, rqsz, rqdim, rqmap,
            len, false, perfm, doneok, false, " ", " ", e);
  });
  EXPECT_FALSE(doneok);
  EXPECT_EQ(out, textdata::channel("\n There is no \"how much data\" information on the file."));
  // The terminal: only the prompt.
  out = filetest::terminal_of([&] {
    txphmd2("r", 0, 'r', true, false, dftopt, "", false, false, s4({3, 1, 4}), isrd, iswr, isterm, rqsz, rqdim, rqmap,
            len, false, perfm, doneok, false, " ", " ", e);
  });
  EXPECT_TRUE(doneok && isterm);
  EXPECT_EQ(out, textdata::channel("\n Expecting input of an array of size 3x4"));
  HAR_EXPECT_STOP(txphmd2("r", 0, 'r', false, false, dftopt, "", false, false, s4({3}), isrd, iswr, isterm, rqsz,
                          rqdim, rqmap, len, false, perfm, doneok, false, " ", " ", e),
                  4, "E-Unexpected KNOWSZ");
}

}  // namespace
}  // namespace hv
