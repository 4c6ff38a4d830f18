// Tests of the FILE, VODURAR and TRANSFER statements and of the clash check
// of headers on files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/textfield.h"
#include "extra/extra_test_support.h"
#include "extra/file_statement.h"
#include "extra/transfer_statement.h"
#include "extra/vodurar_statement.h"

namespace hv {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Turns the one-based numbers of the tables into vector indexes: at(6) is 5. The number must be at
// least 1, as 0 would wrap round to a huge index.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// Statement 1 is `keyword` and `text`; the reader stands after the keyword.
void statement(const std::string& keyword, const std::string& text) {
  // Stored as statement 1, the number that the parser calls below pass on and that the expected
  // error text names.
  extratest::store({keyword + " " + text});
  // The position is one past the keyword's length: 6 for "xfile", 9 for "xvodurar", 10 for
  // "xtransfer". The parser under test therefore meets the text first and never sees its own
  // keyword.
  extratest::read_from(1, static_cast<std::int32_t>(keyword.size()) + 1);
}

struct Parsed {
  bool eof = false;
  std::int32_t tbn = 0;
  std::string info, terminal;
};

// Rebuilds the parser state and the small tables on each call, because both are global. Every case
// thus starts from the same five files, and neither an added file nor an error flag reaches the
// next case. The information text goes back through `label` only when the caller asks for it.
Parsed parse_file(const std::string& text, std::string* label = nullptr) {
  extratest::fresh_parser();
  extratest::small_tables();
  rendertest::Destinations out;
  statement("xfile", text);
  Parsed p;
  // A blank-padded field of 80 characters, which is why the label is trimmed before it is handed
  // out.
  std::string fllab(80, ' ');
  std::string e(70, ' ');
  Hvcm& cm = hvcm();
  mqsfl(p.eof, p.tbn, fllab, cm, 1, cm.en(1), true, e);
  if (label != nullptr) *label = std::string(tf_trim(fllab));
  p.info = out.info();
  p.terminal = out.terminal();
  return p;
}

TEST(FileStatement, AcceptedFilesFillTheirEntry) {
  struct Case {
    const char* text;
    const char* typ;
    char fm;
    const char* too;
    char spsp;
    const char* anam;
    char stat;
  };
  // The rows pin the defaults as well as the qualifiers. Without any qualifier a file is "old"
  // with form 'h'; a new text file without an order gets "row"; SSE without a separator gets ','.
  // "TAB" in quotes becomes the one character '\t', and a quoted ";" is a separator, not the end
  // of the statement. The last column is 'a' where an actual name was given and 'u' where not. The
  // name in the X40 row has exactly 40 characters, the longest that is accepted.
  const Case cases[] = {
      {"XIN ;", "old", 'h', "", ' ', "", 'u'},
      {"(new) XOUT \"xout.har\" ;", "new", 'h', "", ' ', "xout.har", 'a'},
      {"(text, new) T1 ;", "new", 't', "row", ' ', "", 'u'},
      {"(TEXT,NEW,SSE) T2 ;", "new", 't', "sse", ',', "", 'u'},
      {"(new,text,spreadsheet,separator=\"TAB\") T3 ;", "new", 't', "sso", '\t', "", 'u'},
      {"(new,text,spreadsheet,separator=\";\") T4 ;", "new", 't', "sso", ';', "", 'u'},
      {"(new, text, col_order) T5 #info# \"t5.txt\" ;", "new", 't', "col", ' ', "t5.txt", 'a'},
      {"(new,gams) G1 ;", "new", 'g', "", ' ', "", 'u'},
      {"X40 \"aaaaaaaaaabbbbbbbbbbccccccccccdddddddddd\" ;", "old", 'h', "", ' ',
       "aaaaaaaaaabbbbbbbbbbccccccccccdddddddddd", 'a'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Parsed p = parse_file(c.text);
    EXPECT_EQ(p.info, "");
    EXPECT_FALSE(p.eof);
    const Mqmgcom1& m = mqmgcom1();
    // Five files come from the small tables, so the new one is number 6. This is an ASSERT because
    // the checks below read entry 6, which means nothing if no file was added.
    ASSERT_EQ(m.numfl, 6);
    EXPECT_EQ(p.tbn, 6);
    EXPECT_EQ(tf_trim(m.fltyp[at(6)]), c.typ);
    EXPECT_EQ(m.flfm[at(6)], c.fm);
    EXPECT_EQ(tf_trim(m.fltoo[at(6)]), c.too);
    EXPECT_EQ(m.flspsp[at(6)], c.spsp);
    EXPECT_EQ(tf_trim(m.flanam[at(6)]), c.anam);
    EXPECT_EQ(m.flstat[at(6)], c.stat);
  }
  // The text between the # signs comes back through the parser's label argument, so it is checked
  // apart from the table entry.
  std::string label;
  parse_file("(new) XL #first# ;", &label);
  EXPECT_EQ(label, "first");
}

TEST(FileStatement, ErrorsAreReportedAndTheFileIsNotCounted) {
  struct Case {
    const char* text;
    const char* report;
    bool more;  // parsing went on to the ";" (a later error is reported too)
  };
  // Qualifiers are judged in the order written: "(SSE,TEXT,NEW)" fails because SSE comes before
  // TEXT and NEW, although "(TEXT,NEW,SSE)" is accepted above, and "(gams,new)" fails where
  // "(new,gams)" passes. The row "in" shows that logical names clash whatever their case. The X
  // name with a final "e" has 41 characters, one over the limit. Even the reports that say "All
  // but the first are ignored" leave the file uncounted.
  const Case cases[] = {
      {"in ;", " This has already been used as a logical file name.", false},
      {"(SSE,TEXT,NEW) T ;", " This is only valid for a NEW, TEXT file.", false},
      {"(old,new) T ;", " File origin [OLD/NEW] has already been specified.", false},
      {"(for_updates) T ;", " File qualifier FOR_UPDATES is not allowed in \"extra\" statements.", false},
      {"(text,header) T ;", " File form [HEADER/TEXT/GAMS] has already been specified.", false},
      {"(gams,new) T ;", " This is only valid for a NEW file.", false},
      {"(new,text,sse,row_order) T ;",
       " Text file output order [COL_ORDER/ROW_ORDER/SPREADSHEET/SSE] has already been specified.", false},
      {"(new,text,separator=\",\") T ;",
       " This is only valid for a NEW, TEXT file with SPREADSHEET or SSE order.", false},
      {"(new,text,sse,separator=\";\",separator=\";\") T ;",
       "Spreadsheet output separator character has already been specified.", false},
      {"(new,text,sse,separator=\"ab\") T ;", " The separator must be one character or TAB.", false},
      {"X \"a\" \"b\" ;", " More than one actual file name given. All but the first are ignored.", false},
      {"X #a# #b# ;", " More than one lot of information given.  All but the first are ignored.", false},
      {"X \"aaaaaaaaaabbbbbbbbbbccccccccccdddddddddde\" ;", " Actual file names are restricted to 40 characters.",
       false},
      {"1X ;", " Logical file names must begin with a letter", false},
      {"(new,text,col_order q", " Expected ',' or ')'.", false},
      {"(new,text,sse,separator=\";\" q", " Expected ')'.", false},
      {"(new q", " Expected ',' or ')'.", false},
      {"(new) (", " ( is reserved as an operator. It cannot be used as the name of a FILE.", false},
      {"= X ;", " = is reserved as an operator. It cannot be used as the name of a FILE.", false},
      {"\"x\" ;", " Expected logical file name or '('.", false},
      {"(new) \"x\" ;", " Expected logical file name.", false},
      {"(frob) X ;",
       " Expected file qualifier [OLD/NEW], [HEADER/TEXT/GAMS],\n  [COL_ORDER/ROW_ORDER/SPREADSHEET/SSE] or "
       "'SEPARATOR'.",
       false},
      {"(new,text,sse,separator \";\") X ;", " Expected '=' following 'SEPARATOR'.", false},
      {"(new,text,sse,separator=x) X ;", " Expecting \"<ch>\" - SEPARATOR character.", false},
      {"X \"a\" #b# x", " Expected ';'.", false},
      {"X \"a\" x", " Expected information or ';'.", false},
      {"X #b# x", " Expected actual file name or ';'.", false},
      {"X x", " Expected actual file name, information or ';'.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Parsed p = parse_file(c.text);
    // The leading blank of a report is cut off before the search, so " Expected ')'." is looked
    // for as "Expected ')'.". The row whose text starts without a blank is searched for whole.
    EXPECT_THAT(p.info, HasSubstr(std::string(c.report).substr(c.report[0] == ' ' ? 1 : 0)));
    EXPECT_THAT(p.terminal, HasSubstr("%% Semantic error in Command file statement number 1 near"));
    // A refused statement must leave the count at the five files of the small tables, return table
    // number 0 and clear the semok flag. Together these show that nothing after the parser can
    // take the file as declared.
    EXPECT_EQ(mqmgcom1().numfl, 5);
    EXPECT_EQ(p.tbn, 0);
    EXPECT_FALSE(mqpflags().semok);
  }
  // The reference of an operator used as a name.
  EXPECT_THAT(parse_file("+ ;").terminal, HasSubstr("[See "));
}

TEST(VodurarStatement, BeginAndEndSwitchTheMark) {
  struct Case {
    char before;
    const char* text;
    char after;
    const char* report;
  };
  // The mark changes as soon as BEGIN or END has been read, before the rest of the statement is
  // checked. That is why "(begin ;" and "(begin) x" report an error and still leave 'y', while
  // "begin ;" and "(later) ;" fail earlier and keep the starting 'n'. Repeating the state already
  // in force, as with 'y' and "(BEGIN)", is no error.
  const Case cases[] = {
      {'n', "(Begin) ;", 'y', ""},        {'y', "(BEGIN) ;", 'y', ""},
      {'y', "(end) ;", 'n', ""},          {'n', "(END) ;", 'n', ""},
      {'n', "begin ;", 'n', "Expected '('."},
      {'n', "(later) ;", 'n', "Expected \"BEGIN\" or \"END\"."},
      {'n', "(begin ;", 'y', "Expected ')'."},
      {'n', "(begin) x", 'y', "Expected ';'."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    extratest::fresh_parser();
    rendertest::Destinations out;
    // Set after fresh_parser, so that the reset cannot replace the starting mark of the case.
    mqsdec().dfvodurar = c.before;
    statement("xvodurar", c.text);
    bool eof = false;
    std::string e(70, ' ');
    mqsps(eof, hvcm(), 1, hvcm().en(1), true, e);
    EXPECT_EQ(mqsdec().dfvodurar, c.after);
    EXPECT_FALSE(eof);
    const std::string info = out.info();
    if (*c.report == '\0') {
      EXPECT_EQ(info, "");
      EXPECT_TRUE(mqpflags().semok);
    } else {
      EXPECT_THAT(info, HasSubstr(c.report));
      EXPECT_FALSE(mqsdec().hvok);
    }
  }
}

struct Transfer {
  std::int32_t tbn = 0;
  std::string info;
};

// Parses `text` as a TRANSFER statement after the transfers `earlier`.
Transfer parse_transfer(const std::string& text, const std::vector<std::string>& earlier = {}) {
  // The reset happens once, before the earlier transfers and not between them, so that their
  // entries are still in the tables when `text` is parsed and can clash with it.
  extratest::fresh_parser();
  extratest::small_tables();
  rendertest::Destinations out;
  Transfer t;
  std::string e(70, ' ');
  for (const std::string& s : earlier) {
    statement("xtransfer", s);
    bool eof = false;
    mqstr(eof, t.tbn, hvcm(), 1, hvcm().en(1), true, e);
    // An earlier transfer that was itself refused would leave nothing to clash with and make the
    // case meaningless, so each must return a table number. The message shows the statement and
    // its report.
    EXPECT_NE(t.tbn, 0) << s << out.info();
  }
  statement("xtransfer", text);
  bool eof = false;
  // t.tbn still holds the number of the last earlier transfer here. A caller that then finds 0
  // knows that the parser reset it for the refused statement.
  mqstr(eof, t.tbn, hvcm(), 1, hvcm().en(1), true, e);
  EXPECT_FALSE(eof);
  t.info = out.info();
  return t;
}

TEST(TransferStatement, AcceptedTransfersFillTheirEntry) {
  struct Case {
    const char* text;
    const char* head;
    std::int32_t from, to;
    char ifexists;
  };
  // UNREAD and UNWRITTEN are stored as the special headers " % r" and " % w", and a quoted header
  // is padded to four characters, so "SL" becomes "SL  ". The numbers are those of the files in
  // the small tables: IN is 1, OUT 2 and NEW2 4. A transfer to the updated file has no second file
  // and stores -1.
  const Case cases[] = {
      {"unread from file IN to file OUT ;", " % r", 1, 2, 'n'},
      {"UNWRITTEN FROM FILE in TO FILE new2 ;", " % w", 1, 4, 'n'},
      {"\"ABCD\" from file IN to file OUT ;", "ABCD", 1, 2, 'n'},
      {"unread from file IN to updated file ;", " % r", 1, -1, 'n'},
      {"(ifheaderexists) \"SL\" from file IN to file NEW2 ;", "SL  ", 1, 4, 'y'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Transfer t = parse_transfer(c.text);
    EXPECT_EQ(t.info, "");
    const Mqmgcom1& m = mqmgcom1();
    ASSERT_EQ(m.numtr, 1);
    EXPECT_EQ(t.tbn, 1);
    EXPECT_EQ(m.trhd[0], c.head);
    EXPECT_EQ(m.trfln1[0], c.from);
    EXPECT_EQ(m.trfln2[0], c.to);
    EXPECT_EQ(m.trifheaderexists[0], c.ifexists);
  }
}

TEST(TransferStatement, ErrorsAndClashes) {
  struct Case {
    std::vector<std::string> earlier;
    const char* text;
    const char* report;
  };
  // Rows with an empty first list fail on the statement alone or clash with what the small tables
  // already hold, such as the WRITE of "io4d" to OUT and the READ of "flow" from IN. Headers clash
  // whatever their case and source: "AB" from ORIG and "ab" from IN collide because both go to
  // NEW2. A transfer to the updated file writes back to its source, so there the clash is looked
  // for on IN.
  const Case cases[] = {
      {{}, "\"ABCDE\" from file IN to file OUT ;", "Headers are limited to 4 characters."},
      {{}, "\"\" from file IN to file OUT ;", "Expecting header."},
      {{}, "(ifheaderexists) \"  \" from file IN to file OUT ;", "Expecting header."},
      {{}, "unwritten from file IN to updated file ;",
       "\"Transfer Unwritten from File xx to Updated File\" is not allowed.\n  Use \"Transfer Unread (etc)\" "
       "instead."},
      {{}, "unread from file OUT to file NEW2 ;", "Old file required here."},
      {{}, "unread from file IN to file ORIG ;", "New file required here."},
      {{}, "unread from file TXT to file NEW2 ;",
       "Transfer statements only apply to Header Array files.\n  Logical file \"TXT\" is not a Header Array "
       "file."},
      {{}, "unread from file NONE to file OUT ;", "Unknown logical file."},
      {{}, "(ifheaderexists) unread from file IN to file OUT ;",
       "Expecting header after qualifier (IFHEADEREXISTS)."},
      {{"unwritten from file IN to file OUT ;"}, "unread from file IN to file OUT ;",
       "This transfers all unread from file \"IN\" to file \"OUT\".\n A previous TRANSFER statement transfers all "
       "unwritten\n  between the same files. \n Together these will produce duplicate headers on the new file."},
      {{"unread from file IN to file OUT ;"}, "unwritten from file IN to file OUT ;",
       "This transfers all unwritten from file \"IN\" to file \"OUT\".\n A previous TRANSFER statement transfers "
       "all unread\n  between the same files. \n Together these will produce duplicate headers on the new file."},
      {{"unread from file IN to file OUT ;"}, "unread from file IN to file OUT ;",
       "A previous TRANSFER statement already does this."},
      {{"unread from file IN to updated file ;"}, "unread from file IN to updated file ;",
       "A previous TRANSFER statement already does this."},
      {{}, "\"io4d\" from file IN to file OUT ;",
       "A previous WRITE statement writes to the\n  same header \"io4d\" on this file 'OUT'."},
      {{"\"AB\" from file ORIG to file NEW2 ;"}, "\"ab\" from file IN to file NEW2 ;",
       "A previous TRANSFER statement writes to the\n  same header ab on this file 'NEW2'."},
      {{}, "\"flow\" from file IN to updated file ;",
       "A previous READ statement means is a write to the\n  same header \"flow\" on updated file 'IN'."},
      {{"\"XY\" from file IN to updated file ;"}, "\"xy\" from file IN to updated file ;",
       "A previous TRANSFER statement writes to the\n  same header xy on updated file 'IN'."},
      {{}, "unread from IN to file OUT ;", "Expecting 'FILE'."},
      {{}, "unread to file IN to file OUT ;", "Expecting 'FROM'."},
      {{}, "unread from file IN into file OUT ;", "Expecting 'TO'."},
      {{}, "unread from file IN to updated OUT ;", "Expecting 'FILE'."},
      {{}, "( unread ) from file IN to file OUT ;", "Expecting 'IFHEADEREXISTS'."},
      {{}, "(ifheaderexists ; ", "Expecting ')'."},
      {{}, "from file IN to file OUT ;",
       "Expecting header or \"UNREAD\" or \"UNWRITTEN\" or \"(IFHEADEREXISTS)\"."},
      {{}, "unread from file \"IN\" to file OUT ;", "Expecting logical name of file original data is on."},
      {{}, "unread from file IN to file \"OUT\" ;", "Expecting logical name of file data is to be transferred to."},
      {{}, "unread from file IN to file OUT x", "Expecting ';'."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Transfer t = parse_transfer(c.text, c.earlier);
    EXPECT_THAT(t.info, HasSubstr(c.report));
    EXPECT_EQ(t.tbn, 0);
    // Only the earlier transfers may be counted: 0 for an empty list, 1 where one came before. The
    // refused one must not add to them.
    EXPECT_EQ(mqmgcom1().numtr, static_cast<std::int32_t>(c.earlier.size()));
    EXPECT_FALSE(mqpflags().semok);
  }
  // The header is kept cut to 4 characters, an UNREAD after the qualifier
  // as UNREAD.
  parse_transfer("\"ABCDE\" from file IN to file OUT ;");
  // Entry 0 is read although numtr is still 0, because the parser fills the next free entry before
  // it knows whether the statement will be accepted.
  EXPECT_EQ(mqmgcom1().trhd[0], "ABCD");
  parse_transfer("(ifheaderexists) unread from file IN to file OUT ;");
  EXPECT_EQ(mqmgcom1().trhd[0], " % r");
  // After TO only FILE or UPDATED: a report with no text of its own.
  EXPECT_THAT(parse_transfer("unread from file IN to OUT ;").info, Not(HasSubstr("Expect")));
  // The flag is what proves the refusal here, as the report has no "Expect" text to look for.
  EXPECT_FALSE(mqpflags().semok);
}

TEST(TransferStatement, ClashCheckRefusesBadArguments) {
  extratest::fresh_parser();
  extratest::small_tables();
  extratest::store({"xwrite x ;"});
  std::string e(70, ' ');
  bool notok = false;
  // Each of the three calls has one bad argument: file number 0, a blank header, then the type
  // 'x'. All are expected to end the program with 4, so they run under the exit macro, and the
  // output is read back by the same tag.
  HV_EXPECT_EXIT_CAPTURED(mqswtr(0, "AB", 'w', 1, hvcm(), 1, true, notok, e), 4, "flno");
  EXPECT_THAT(testing_child::read_captured("flno").out, HasSubstr("E-Unexpected WRFLNO/WRHEAD"));
  HV_EXPECT_EXIT_CAPTURED(mqswtr(2, "    ", 'w', 1, hvcm(), 1, true, notok, e), 4, "head");
  EXPECT_THAT(testing_child::read_captured("head").out, HasSubstr("E-Unexpected WRFLNO/WRHEAD"));
  HV_EXPECT_EXIT_CAPTURED(mqswtr(2, "AB", 'x', 1, hvcm(), 1, true, notok, e), 4, "tp");
  EXPECT_THAT(testing_child::read_captured("tp").out, HasSubstr("E-Unexpected WRFLTP"));
  // Unwritten headers to an updated file are not checked; other headers to
  // a new file clash only with the same file.
  rendertest::Destinations out;
  // File 1 is the one that UPDATED FILE writes to in the transfers above, and 'u' marks that kind
  // of write.
  mqswtr(1, " % w", 'u', 1, hvcm(), 1, true, notok, e);
  EXPECT_FALSE(notok);
  mqswtr(4, "IO4D", 'w', 1, hvcm(), 1, true, notok, e);
  EXPECT_FALSE(notok);
  // The same header as in the call before, now on file 2, where the tables have a WRITE of it.
  // This clash comes last, so the two checks before it cannot see a notok left over from it.
  mqswtr(2, "IO4D", 'w', 1, hvcm(), 1, true, notok, e);
  EXPECT_TRUE(notok);
}

}  // namespace
}  // namespace hv
