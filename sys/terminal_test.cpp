// Tests of the line reader: answers from a Stored-input file and from
// standard input, comments, tabs and control characters, over-long lines,
// the completion of an incomplete Stored-input file from the terminal, text
// units, and the ends of input.
#include "sys/terminal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/output.h"
#include "core/testing_child.h"
#include "sys/fileio.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"
#include "sys/terminal_test_support.h"
#include "sys/unit_io.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing_child::read_file;
using testing_child::split_lines;

// Feeds hvinc2 from real files, opened as a Stored-input or data unit or attached as standard
// input, and checks the answers, the terminal file and what was stored or logged. Runs that have
// to stop are played in a child process by HV_EXPECT_EXIT_CAPTURED; the parent then looks up the
// child's output by its tag. Within a test the order of the answers matters, because line counts,
// the remembered Control-Z and the current source carry over from one call to the next.
constexpr std::int32_t kStiUnit = 81;
// Holds the inputs-storing file in one test and the log in others.
constexpr std::int32_t kSifUnit = 82;
constexpr std::int32_t kDataUnit = 83;

class LineReader : public systest::TypedInput {
 protected:
  LineReader() : TypedInput("test-terminal") {}
  void TearDown() override {
    TypedInput::TearDown();
    // Closes all three units whether or not the test opened them or has closed them already, so
    // that the numbers are free for the next test.
    for (std::int32_t u : {kStiUnit, kSifUnit, kDataUnit}) fio::close(u, fio::Disposal::keep);
    // The fault hook is state of the whole program; left set, it would make reads fail in later
    // tests.
    fio::state().fault = nullptr;
  }
  void open_unit(std::int32_t unit, const fs::path& path, fio::Status status = fio::Status::old) {
    fio::OpenSpec spec;
    spec.unit = unit;
    spec.name = path.string();
    spec.status = status;
    // A failed ASSERT leaves just this helper, not the test that called it, so the test goes on
    // and may fail again further down.
    ASSERT_EQ(fio::open(spec), 0);
  }
  // A Stored-input file with the given lines, in state `state`.
  void stored_input(const std::string& content, const char* state = "u") {
    open_unit(kStiUnit, write("answers.sti", content));
    // State "u" makes the end of the file stop the run, while "a" makes the reader go on from the
    // terminal.
    hvssti(state, kStiUnit, errmes);
  }
  std::string answer(std::size_t len = 20) {
    // The question marks would show up in a comparison if the reader left part of the answer
    // unwritten, for example when padding a short one.
    std::string chstr(len, '?');
    bool doneok = false;
    hvinc2(0, chstr, doneok, errmes);
    EXPECT_TRUE(doneok);
    return chstr;
  }
};

TEST_F(LineReader, CommentsTabsAndBlankAnswersFromAStoredInputFile) {
  // Six lines give five answers: the second line is a mere comment, so the second call passes over
  // it and takes the third. That is why the line count at the end is 6.
  stored_input("\n! a comment only\n   ! note\na!!b ! c\nx\ty\nlast\n");
  open_unit(kSifUnit, dir_ / "stored.txt", fio::Status::replace);
  hvssif(true, kSifUnit, errmes);
  EXPECT_EQ(answer(), std::string(20, ' ')) << "an empty line is a blank answer";
  EXPECT_EQ(answer(), std::string(20, ' ')) << "comment-only line skipped, blanks before ! a blank answer";
  EXPECT_EQ(answer(4), "a!b ");
  EXPECT_EQ(answer(), tf_fit("x y", 20)) << "a tab arrives as a blank";
  EXPECT_EQ(answer(2), "la") << "cut to the answer's length";
  // The echo (and the stored copy) keep the comments and show every line.
  const std::vector<std::string> echoed = {"", "! a comment only", "   ! note", "a!!b ! c", "x y", "last"};
  std::vector<std::string> with_blank;
  for (const std::string& s : echoed) with_blank.push_back(" " + s);
  // The terminal puts a blank before each line; the stored file compared below has the bare text.
  EXPECT_EQ(terminal(), with_blank);
  // Closed before it is read back, so that nothing written is still waiting in a buffer.
  fio::close(kSifUnit, fio::Disposal::keep);
  EXPECT_EQ(split_lines(read_file((dir_ / "stored.txt").string())), echoed);
  std::string e(1, ' ');
  std::int32_t lno = 0, cno = 0, count = 0;
  hvstil("L", "u", e, lno, cno, count, errmes);
  EXPECT_EQ(count, 6);
  hvstil("L", "n", e, lno, cno, count, errmes);
  EXPECT_EQ(count, 0);
}

TEST_F(LineReader, EchoFollowsTheLogMode) {
  stored_input("to the log\n");
  open_unit(kSifUnit, dir_ / "run.log", fio::Status::replace);
  // Mode 'l' sends the echo to the log alone, hence the empty terminal below.
  hvslog(true, kSifUnit, 'l', errmes);
  answer();
  // The log is switched off before its unit is closed, so that no later output is sent to a closed
  // unit.
  hvslog(false, kSifUnit, 'b', errmes);
  fio::close(kSifUnit, fio::Disposal::keep);
  EXPECT_TRUE(terminal().empty());
  EXPECT_THAT(split_lines(read_file((dir_ / "run.log").string())), ElementsAre(" to the log"));
}

TEST_F(LineReader, ControlZAtTheEndOfALineIsRememberedPerSource) {
  // The length of 8 leaves out the final newline, so the third line ends with the file; it is
  // still read as a line and counted.
  stored_input(std::string("ans\x1a\n\n  \n", 8));
  EXPECT_EQ(answer(4), "ans ");
  EXPECT_EQ(answer(4), "    ") << "blank lines after a Control-Z are fine";
  EXPECT_EQ(answer(4), "    ");
  std::string e(1, ' ');
  std::int32_t lno = 0, cno = 0, count = 0;
  hvstil("?", "u", e, lno, cno, count, errmes);
  EXPECT_EQ(e[0], '\x1a');
  EXPECT_EQ(lno, 1);
  EXPECT_EQ(cno, 4);
  EXPECT_EQ(count, 3);
  hvstil("?", "n", e, lno, cno, count, errmes);
  EXPECT_EQ(e[0], ' ') << "the terminal's slot is untouched";

  // A line of only Control-Z, here from the terminal, is a blank answer.
  hvssti("n", 0, errmes);
  typed(std::string("\x1a\n", 2));
  EXPECT_EQ(answer(4), "    ");
  hvstil("?", "n", e, lno, cno, count, errmes);
  EXPECT_EQ(e[0], '\x1a');
  EXPECT_EQ(cno, 1);
}

TEST_F(LineReader, LongAnswers) {
  // The second line has 526 characters and is cut to 512 first. The comment mark at position 511
  // survives the cut, so the comment is still recognised and 510 characters are reported.
  stored_input(std::string(500, 'a') + "\n" + std::string(510, 'b') + "! a long comment\n");
  EXPECT_EQ(answer(500), std::string(500, 'a'));
  HV_EXPECT_EXIT_CAPTURED(
      {
        to_stdout();
        answer(500);
      },
      1, "501");
  const std::string out = testing_child::read_captured("501").out;
  EXPECT_THAT(out, HasSubstr("%% Problem reading input from terminal (or STI file)."));
  EXPECT_THAT(out, HasSubstr("Maximum number of characters accepted is 500 but"));
  EXPECT_THAT(out, HasSubstr("input line has at least 510 non-comment characters."));
  EXPECT_THAT(out, HasSubstr("(E-Terminal input too long)"));
}

TEST_F(LineReader, OverlongLinesAreCutTo512BeforeTheCheck) {
  // The answer has room for 600, which shows that the limit of 500 does not depend on the caller's
  // size.
  stored_input(std::string(700, 'c') + "\n");
  HV_EXPECT_EXIT_CAPTURED(
      {
        to_stdout();
        answer(600);
      },
      1, "700");
  EXPECT_THAT(testing_child::read_captured("700").out, HasSubstr("input line has at least 512 non-comment"));
}

TEST_F(LineReader, ControlCharacterReports) {
  struct Case {
    const char* tag;
    std::string content;
    int answers_before;
    std::vector<std::string> texts;
  };
  // Case A fails at its third line but reports the first. Case B splits its literal because a "b"
  // right after \x1a would be read as one more hex digit. In case C the tab is position 1 and "b"
  // position 2, so the refused character is at 3.
  const Case cases[] = {
      {"A", std::string("ok\x1a\n\nnext\n", 10), 2,
       {" %% Found a Control-Z character in the Stored-input file", "   at character position 3 in line 1.",
        "   Please remove this character and try again.",
        "[Having such a character before the end of the file will  confuse some compilers and editors.]"}},
      {"B", std::string("a\x1a" "b\n", 4), 0,
       {" %% Found a Control-Z character in the Stored-input file", "   at character position 2 in line 1 ",
        " a b", "[Having such a character"}},
      {"C", std::string("x\n\tb\x01z\n", 7), 1,
       {" %% Found a Control Character in the Stored-input file", "   at character position 3 in line 2",
        "  b z", "   [The offending character has ICHAR value 1.]"}},
  };
  for (const Case& c : cases) {
    // The file is opened inside the child, so the line counts of a case start from zero and are
    // not touched by the case before.
    HV_EXPECT_EXIT_CAPTURED(
        {
          to_stdout();
          stored_input(c.content);
          for (int i = 0; i < c.answers_before; ++i) answer();
          answer();
        },
        1, c.tag);
    const std::string out = testing_child::read_captured(c.tag).out;
    for (const std::string& t : c.texts) EXPECT_THAT(out, HasSubstr(t)) << c.tag;
    EXPECT_THAT(out, HasSubstr("(E-Control character in Stored-input file/terminal input)")) << c.tag;
  }
}

TEST_F(LineReader, AnswersFromStandardInputUntilItEnds) {
  typed("first\n  \n");
  EXPECT_EQ(answer(5), "first");
  EXPECT_EQ(answer(5), "     ");
  HV_EXPECT_EXIT_CAPTURED(
      {
        to_stdout();
        answer();
      },
      1, "eof");
  const std::string out = testing_child::read_captured("eof").out;
  // The message has four blanks after the break and the output five, because a new output line
  // starts with a blank of its own.
  EXPECT_THAT(out, HasSubstr("  **STOP since end of file reached during\n     a read statement from default input unit *."));
  EXPECT_THAT(out, HasSubstr("(E--END OF FILE DURING READ)"));
}

TEST_F(LineReader, EndOfACompleteStoredInputFileStops) {
  stored_input("only\n");
  answer();
  HV_EXPECT_EXIT_CAPTURED(
      {
        to_stdout();
        answer();
      },
      1, "sti-eof");
  EXPECT_THAT(testing_child::read_captured("sti-eof").out, HasSubstr("E--END OF FILE DURING READ"));
}

TEST_F(LineReader, IncompleteStoredInputIsCompletedFromTheTerminal) {
  open_unit(kStiUnit, write("partial.sti", "one ! first\n"), fio::Status::old);
  // State "a" marks the file as incomplete, so its end leads to the terminal instead of a stop.
  hvssti("a", kStiUnit, errmes);
  open_unit(kSifUnit, dir_ / "run.log", fio::Status::replace);
  // The log starts in mode 'l', so that the change to 'b' made by the switch can be seen below.
  hvslog(true, kSifUnit, 'l', errmes);
  typed("two\n\nthree ! typed\n");
  EXPECT_EQ(answer(5), "one  ");
  // This call meets the end of the file, switches the source and still returns the first typed
  // line.
  EXPECT_EQ(answer(5), "two  ");
  EXPECT_EQ(answer(5), "     ");
  EXPECT_EQ(answer(5), "three");
  char sti = '?';
  std::int32_t unit = 0;
  hvsti(sti, unit, errmes);
  EXPECT_EQ(sti, 'n');
  bool issif = false;
  hvsif(issif, unit, errmes);
  EXPECT_TRUE(issif);
  EXPECT_EQ(unit, kStiUnit);
  EXPECT_EQ(hvrun().pos(19), 'b') << "the remaining prompts reach the terminal";
  const std::vector<std::string> term = terminal();
  // An ASSERT, since term[0] below must exist.
  ASSERT_GE(term.size(), 6u);
  EXPECT_THAT(term[0], HasSubstr("(Finished reading incomplete Stored-input file"));
  EXPECT_THAT(term, ::testing::Contains("   Please respond to the previous prompt and to all that follow."));
  EXPECT_THAT(term, ::testing::Contains("   Your answers will be added to this Stored-input file."));
  fio::close(kStiUnit, fio::Disposal::keep);
  // The first line appears once, because storing began after it was read; typed lines follow with
  // their comments, and the blank answer keeps its own line.
  EXPECT_THAT(split_lines(read_file((dir_ / "partial.sti").string())),
              ElementsAre("one ! first", "two", "", "three ! typed"));
}

TEST_F(LineReader, TextUnitsEndQuietlyUnderRecovery) {
  open_unit(kDataUnit, write("data.txt", "1 2 ! values\n" + std::string(600, 'd') + "\n"));
  std::string chstr(10, '?');
  bool doneok = false;
  hvinc2(kDataUnit, chstr, doneok, errmes);
  EXPECT_TRUE(doneok);
  EXPECT_EQ(chstr, "1 2       ");
  std::string big(600, '?');
  hvinc2(kDataUnit, big, doneok, errmes);
  EXPECT_TRUE(doneok);
  EXPECT_EQ(big, std::string(512, 'd') + std::string(88, ' ')) << "cut at the maximum read length";
  hvinc2(kDataUnit, chstr, doneok, errmes);
  EXPECT_FALSE(doneok);
  // The blank first entry comes from the line break that opens the message.
  EXPECT_THAT(terminal(), ElementsAre(" ", "  Error reading from file.")) << "no echo of data lines";

  // The same end of file, now with recovery switched off in the child, stops the run instead of
  // returning doneok false.
  HV_EXPECT_EXIT_CAPTURED(
      {
        to_stdout();
        hvrun().pos(1) = 'n';
        hvinc2(kDataUnit, chstr, doneok, errmes);
      },
      1, "data-eof");
  EXPECT_THAT(testing_child::read_captured("data-eof").out, HasSubstr("E-Unexpected input in non-recovery mode"));
}

TEST_F(LineReader, ReadErrorsAreRetriedUnderRecoveryButNotForever) {
  // The content is never reached: the hook answers reads of this unit with status 5, which the
  // reader takes as an error because it is positive.
  stored_input("never read\n");
  HV_EXPECT_EXIT_CAPTURED(
      {
        to_stdout();
        fio::state().fault = [](fio::Op op, int unit, std::string_view) {
          return op == fio::Op::read && unit == kStiUnit ? 5 : 0;
        };
        answer();
      },
      1, "retries");
  const std::string out = testing_child::read_captured("retries").out;
  std::size_t count = 0;
  for (std::size_t p = out.find("Please input it again."); p != std::string::npos;
       p = out.find("Please input it again.", p + 1))
    ++count;
  // The tenth error stops the run without asking again, so the request appears nine times.
  EXPECT_EQ(count, static_cast<std::size_t>(kMaxReadRetries - 1));
  EXPECT_THAT(out, HasSubstr("STOP since error during read from unit number 81."));
  EXPECT_THAT(out, HasSubstr("(E-Read error)"));

  // Without recovery the first error already ends the run, with no request to repeat the input.
  HV_EXPECT_EXIT_CAPTURED(
      {
        to_stdout();
        hvrun().pos(1) = 'n';
        fio::state().fault = [](fio::Op op, int unit, std::string_view) {
          return op == fio::Op::read && unit == kStiUnit ? 5 : 0;
        };
        answer();
      },
      1, "no-recovery");
  const std::string out2 = testing_child::read_captured("no-recovery").out;
  EXPECT_THAT(out2, HasSubstr("Error reading your input."));
  EXPECT_THAT(out2, HasSubstr("E-Unexpected input in non-recovery mode"));
}

TEST_F(LineReader, UnknownPositionMemoryActionIsAnInternalError) {
  // The exit status is 4 here, against 1 for the stops in the other tests, which sets a program
  // error apart from bad input.
  HV_EXPECT_EXIT_CAPTURED(
      {
        to_stdout();
        std::string e(1, ' ');
        std::int32_t i = 0;
        hvstil("x", "n", e, i, i, i, errmes);
      },
      4, "action");
  EXPECT_THAT(testing_child::read_captured("action").out, HasSubstr("E-Unexpected ACTION=x"));
}

}  // namespace
}  // namespace hv
