// Reading and parsing one how-much-data statement of a text data file.
#include "har/text_howmuch.h"

#include <algorithm>
#include <vector>

#include "cmf/hvisex.h"
#include "core/callstack.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "har/clas.h"
#include "har/file_checks.h"
#include "help/manual_refs.h"
#include "sys/fileio.h"
#include "sys/platform_params.h"
#include "sys/switch_getters.h"

namespace hv {
namespace {

// Parses one free-format statement word by word, across as many records as it takes, and reports
// the array's sizes, type, order and names. An outer loop reads and tidies a record, an inner loop
// takes its words, and flags in Parse say what the next word must be. The outcome variable ends
// both loops: a semicolon leads to the end checks, a fault to the shared error ending. Defaults
// for type and order are filled in only after the semicolon, when it is known that none was given.
constexpr std::string_view kBreak = "\\\\n";
constexpr std::size_t kBufferLength = 512;
// Records are held in 512 characters, but a line may use only 500 of them once trailing blanks are
// dropped.
constexpr std::size_t kLineUse = 500;

// With pending the loops go on reading. The end checks can still turn done into one of the faults.
// A syntax fault prints the format help first, while for error a message has already been printed.
enum class Outcome { pending, done, syntax, error };

// The parse of one statement: the flags survive line ends.
struct Parse {
  bool type_given = false;
  bool order_given = false;
  bool header_next = false;
  bool lname_next = false;
  bool coef_next = false;
  bool coef_keyword = false;
  bool strings_mode = false;
  bool length_read = false;
  std::string fault;  // the syntax error text
};

// A field of length zero has no room for text and is left as it is.
void put_text(std::string& field, std::string_view text) {
  if (field.empty()) return;
  tf_assign(field, text);
}

// The format help printed before the error line.
void format_help(char dattp, std::string_view fault, std::string& errmes) {
  // A type that is still blank gets both descriptions, because the fault came before the type was
  // known. With 'c' only the string format is shown, with 'r' or 'i' only the numeric one.
  const bool real_lines = dattp != 'c';
  const bool char_lines = dattp != 'r' && dattp != 'i';
  if (real_lines) {
    hv_to_out('t', 0, " For real or integer data, the expected format is", kBreak,
              "   <sizes>  <type>  <order>  <header>  <longname> ; ", kBreak,
              "  where <sizes> is a list of 1 to 7 positive integers,");
    hv_to_out('t', 0, "        <type> is either 'real' or 'integer', and", kBreak,
              "        <order> is either 'row_order', 'col_order' or 'spreadsheet'.");
  }
  if (char_lines) {
    hv_to_out('t', 0, " For character string data, the expected format is", kBreak,
              "   <n1>  strings length <n2>  <header> <longname> ; ", kBreak,
              "       where <n1> and <n2> are positive integers specifying respectively");
    hv_to_out('t', 0, "     the number of strings and the length of each string.");
  }
  hv_to_out('t', 0, "  <header> and <longname> are optional.", kBreak,
            " They take the form HEADER \"....\" and LONGNAME \".....\" respectively.");
  hv_to_out('t', 0, " In all cases a semicolon ';' is required at the end.");
  hv_to_out('t', 0, " The documentation has syntax details and examples.");
  manreftt("hvd4.6", "See chapter 6 of HOLVARD document HVD-4.", errmes);
  const std::string text(tf_trim(fault.substr(0, std::min<std::size_t>(fault.size(), 128))));
  hv_to_out('t', 0, kBreak, "  When reading \"amount of data\" information from a text file,", kBreak, "  ", text,
            ".");
}

bool word_is(std::string_view w, std::string_view keyword) { return eq_ic(w, keyword); }

}  // namespace

void txhmdf2(std::int32_t actun, std::span<std::int32_t> dimsz, std::int32_t& numdim, bool knowtp, char& dattp,
             std::string& dftopt, bool& imeof, bool& isok, std::int32_t& lengthstrings, bool& hdfnd,
             std::string& header, bool& lnfnd, std::string& lname, bool cfchk, bool& cffnd, std::int32_t mdstnm,
             std::int32_t ndstnm, std::span<const std::string> dsstnm, std::span<const std::int64_t> dssetsize,
             std::string& csname, bool& argfound, bool& argok, std::int32_t& narg, std::span<std::int32_t> arg,
             std::span<std::string> arge, std::string& argstring, std::string& errmes) {
  static constexpr char kName[] = "TXHMDF2";
  // 1.
  if (actun == 0) {
    tf_set_message(errmes, "E-Unexpected ACTUN");
    error_stop(kName, errmes, prog_err_id);
    return;
  }
  // 2.
  lengthstrings = 0;
  // Sizes not given stay 1, so "2 3 real ;" comes back as 2, 3, 1, 1 and so on.
  for (std::size_t k = 0; k < 15 && k < dimsz.size(); ++k) dimsz[k] = 1;
  for (std::size_t k = 0; k < 15 && k < arg.size(); ++k) arg[k] = 0;
  // The element names are blanked and widened to at least 12 characters; longer ones keep their
  // length.
  for (std::size_t k = 0; k < 15 && k < arge.size(); ++k) arge[k].assign(std::max<std::size_t>(arge[k].size(), 12), ' ');
  numdim = 0;
  argfound = false;
  argok = true;
  put_text(argstring, "");
  narg = 0;
  // This holds until the first word is found. End of file before that returns with imeof and isok
  // both true; after it, end of file is an error.
  imeof = true;
  isok = true;
  put_text(header, "");
  put_text(lname, "");
  put_text(csname, "");
  hdfnd = lnfnd = cffnd = false;
  // With knowtp, dattp comes in as the type the caller wants and is needed for the checks below,
  // so it must not be cleared.
  if (!knowtp) dattp = ' ';
  Parse ps;
  // The separators come back from hvgnw2 as words of their own, which is how ";" and "," are seen
  // below. The set changes once a coefficient is announced.
  std::string_view seps = ";,";

  std::int32_t tabcode = 9;
  hvbnf1("tab", tabcode, errmes);
  std::string line;  // the current line, tabs and comment removed
  Outcome outcome = Outcome::pending;

  // Checks a requested type against the one on the file; false goes to the
  // error ending (hvcdt has said why).
  auto type_suits = [&](char found) {
    bool dtok = false;
    hvcdt(std::string(1, dattp), std::string(1, found), dtok, errmes);
    return dtok;
  };
  // Only records the fault. The caller must still break, or the rest of the word's handling would
  // run on.
  auto syntax = [&](std::string text) {
    ps.fault = std::move(text);
    outcome = Outcome::syntax;
  };

  while (outcome == Outcome::pending) {
    // 3.
    std::string raw;
    // A positive status is a read error, a negative one the end of the file, and zero a record.
    const int ios = fio::read_record(actun, raw);
    if (ios > 0) {
      hv_to_out('t', 0, kBreak, "  There was an error reading data from a text file.");
      outcome = Outcome::error;
      break;
    }
    if (ios < 0) {
      if (imeof) return;
      hv_to_out('t', 0, kBreak, "  End of file reached unexpectedly while reading data from a text file.");
      outcome = Outcome::error;
      break;
    }
    // 4.
    if (raw.size() > kBufferLength) raw.resize(kBufferLength);
    // Every record is brought to exactly 512 characters, cut or padded with blanks, before tabs
    // and comments are dealt with.
    raw.resize(kBufferLength, ' ');
    for (char& c : raw) {
      if (c == static_cast<char>(tabcode)) c = ' ';
    }
    std::int32_t newlen = 0;
    hvisex(raw, newlen, errmes);
    // The length is measured after hvisex has dealt with the comment, so a line holding nothing
    // else counts as empty.
    const std::size_t len = tf_len_trim(raw);
    line = raw.substr(0, len);
    {
      bool anycc = false;
      std::int32_t fstpos = 0, numcc = 0;
      std::string unused;
      hvrmcc2(line, "", "", " ", false, unused, anycc, fstpos, numcc, errmes);
      // Control characters only cause a warning; the line is still parsed.
      if (numcc > 0) {
        hv_to_out('t', 0, kBreak, " ?? The \"how much data\" line contains ", std::to_string(numcc),
                  " control characters.", kBreak, " %%WARNING. Is this really a text file (or perhaps a binary file)?",
                  kBreak);
        hvwrn("in", 1);
        tf_set_message(errmes, "W-Is this really a text file?");
      }
    }
    // 5.
    if (len == 0) continue;
    if (len > kLineUse) {
      hv_to_out('t', 0, kBreak, " ", line);
      hv_to_out('t', 0, kBreak, " %% Unable to read the file since the ", kBreak,
                " above line from the file has more than 500 characters.", kBreak,
                "  Please modify the file to break this line into shorter lines.");
      outcome = Outcome::error;
      break;
    }
    // 6.
    std::int32_t startp = 1;
    while (outcome == Outcome::pending) {
      bool found = false;
      std::int32_t ts = 0, te = 0;
      hvgnw2(line, startp, true, seps, found, ts, te, errmes);
      // No word is left on this line, so the outer loop reads the next record with the flags as
      // they stand.
      if (!found) break;
      startp = te + 1;
      imeof = false;
      const std::string w = line.substr(static_cast<std::size_t>(ts - 1), static_cast<std::size_t>(te - ts + 1));
      if (w == ",") continue;
      // 6.1 a quoted header or long name.
      if (ps.header_next || ps.lname_next) {
        if (line[static_cast<std::size_t>(ts - 1)] != '"') {
          syntax("was expecting \"");
          break;
        }
        const std::size_t open = static_cast<std::size_t>(ts - 1);
        // The closing quote is looked for on the same line only, so a quoted text cannot run over
        // a line end.
        const std::size_t close = open + 1 < line.size() ? line.find('"', open + 1) : std::string::npos;
        if (close == std::string::npos) {
          syntax("was expecting closing \"");
          break;
        }
        if (close == open + 1) {
          syntax("did not expect two adjacent \"");
          break;
        }
        const std::string_view text = std::string_view(line).substr(open + 1, close - open - 1);
        if (ps.header_next) {
          // The size of the field is the limit. For a header every character between the quotes
          // counts, trailing blanks too; for a long name trailing blanks do not count.
          if (text.size() > header.size()) {
            syntax("found header name with more than " + std::to_string(header.size()) + " characters");
            break;
          }
          tf_assign(header, text);
          hdfnd = true;
          ps.header_next = false;
        } else {
          if (std::max<std::size_t>(tf_len_trim(text), 1) > lname.size()) {
            syntax("found a long name with more than " + std::to_string(lname.size()) + " characters");
            break;
          }
          tf_assign(lname, text);
          lnfnd = true;
          ps.lname_next = false;
        }
        // The index close counts from 0 and startp from 1, so adding 2 steps just past the quote.
        // With the quote at index 12, column 13, the search resumes at column 14.
        startp = static_cast<std::int32_t>(close + 2);
        continue;
      }
      // 6.2 the length of strings.
      if (ps.strings_mode) {
        // Two words are due after "strings": first the keyword "length", then the number. The flag
        // length_read says that the keyword has been seen, not the number.
        if (!ps.length_read) {
          if (!word_is(w, "length")) {
            syntax("expecting 'length'");
            break;
          }
          ps.length_read = true;
          continue;
        }
        bool isint = false;
        std::int32_t v = 0;
        hvctip(w, isint, v, errmes);
        if (!isint) {
          syntax("expecting integer to indicate length of each string");
          break;
        }
        lengthstrings = v;
        ps.strings_mode = false;
        continue;
      }
      // 6.3 the end.
      if (w == ";") {
        outcome = Outcome::done;
        break;
      }
      // 6.4 strings.
      if (word_is(w, "strings") || word_is(w, "string")) {
        if (ps.type_given) {
          syntax("Type already specified in character case");
          break;
        }
        if (knowtp) {
          if (!type_suits('c')) {
            outcome = Outcome::error;
            break;
          }
        }
        // Set before the test for sizes, so that the format help for that fault shows the string
        // format alone.
        dattp = 'c';
        if (numdim == 0) {
          syntax("no sizes were specified");
          break;
        }
        ps.strings_mode = true;
        ps.length_read = false;
        ps.type_given = true;
        continue;
      }
      // 6.5 a size.
      {
        bool isint = false;
        std::int32_t v = 0;
        hvctip(w, isint, v, errmes);
        if (isint) {
          // Sizes have to come first: "2 real 3" is a fault. The length of strings does not get
          // here, as step 6.2 has already taken it.
          if (ps.type_given || ps.order_given || hdfnd || lnfnd) {
            syntax("found an integer after one of order, type etc was specified");
            break;
          }
          if (numdim >= maxdimtextfile) {
            syntax("found more than " + std::to_string(maxdimtextfile) + " sizes");
            break;
          }
          ++numdim;
          dimsz[static_cast<std::size_t>(numdim - 1)] = v;
          continue;
        }
      }
      // 6.6 the type.
      if (word_is(w, "real") || word_is(w, "integer")) {
        if (ps.type_given) {
          syntax("type was specified twice");
          break;
        }
        const char t = word_is(w, "real") ? 'r' : 'i';
        if (knowtp && !type_suits(t)) {
          outcome = Outcome::error;
          break;
        }
        dattp = t;
        ps.type_given = true;
        continue;
      }
      // 6.7 the order.
      if (word_is(w, "col_order") || word_is(w, "row_order") || word_is(w, "spreadsheet")) {
        if (ps.order_given) {
          syntax("order found specified twice");
          break;
        }
        const std::string style = word_is(w, "col_order") ? "col" : word_is(w, "row_order") ? "row" : "sso";
        // Only the first three characters are replaced; the caller's remaining characters are
        // kept.
        if (dftopt.size() >= 3) dftopt.replace(0, 3, style);
        ps.order_given = true;
        continue;
      }
      // 6.8 header and long name.
      if (word_is(w, "header")) {
        ps.header_next = true;
        continue;
      }
      if (word_is(w, "longname")) {
        ps.lname_next = true;
        continue;
      }
      // 6.9 the coefficient.
      if (word_is(w, "coefficient")) {
        ps.coef_keyword = true;
        ps.coef_next = true;
        // A bracket now ends a word, so FLOWS(REG,COM) yields the name FLOWS and then "(". The
        // comma is no longer a separator, and it does not become one again within this statement.
        seps = "(;";
        continue;
      }
      if (ps.coef_next) {
        tf_assign(csname, w);
        cffnd = true;
        ps.coef_next = false;
        seps = "(;)";
        continue;
      }
      // 6.10 an unexpected word.
      if (!cffnd) {
        syntax("encountered unexpected word '" + w + "'");
        break;
      }
      // 6.11 the argument text.
      if (w != "(") continue;
      const std::size_t open = static_cast<std::size_t>(ts - 1);
      const std::size_t close = line.find(')', open + 1);
      if (open + 1 >= line.size() || close == std::string::npos) {
        hv_to_out('t', 0, " Expecting closing )");
        outcome = Outcome::error;
        break;
      }
      if (close == open + 1) {
        hv_to_out('t', 0, " Did not expect adjacent brackets ()");
        outcome = Outcome::error;
        break;
      }
      // The text keeps both brackets. It is passed to clas in full, whatever the length of the
      // argstring field.
      const std::string text = line.substr(open, close - open + 1);
      tf_assign(argstring, text);
      argfound = true;
      startp = static_cast<std::int32_t>(close + 2);
      hv_to_out('t', 0, kBreak, " Coefficient = ", std::string(tf_trim(csname)), " ", text, ". ");
      // 6.12 the argument check.
      if (cfchk) {
        bool syntok = false, clas_argok = false, fndend = false;
        std::int32_t endpos = 0;
        clas("w", text, mdstnm, ndstnm, dsstnm, true, 15, narg, arg, arge, syntok, clas_argok, fndend, endpos, true,
             errmes);
        // Wrong set names do not end the parse. The caller learns of them through argok, and the
        // comparison of sizes below is then skipped.
        argok = clas_argok;
        if (clas_argok && !fndend) {
          hv_to_out('t', 0, syntok ? " Error in finding closing bracket" : " Error in syntax for coefficient information");
          outcome = Outcome::error;
          break;
        }
        if (clas_argok && ndstnm == 0) {
          hv_to_out('t', 0, " No sets defined for coefficients.");
          // The coefficient is reported as not found. Since coef_next is already false, the end
          // check does not take this for a missing name.
          cffnd = false;
        }
        if (!clas_argok) hv_to_out('t', 0, " Error in set names for coefficient information");
      }
    }
  }

  // 7. End checks.
  if (outcome == Outcome::done) {
    // Without a type the data are real, so "2 3 ;" is a real array in row order. A caller who
    // asked for another type has it checked against real.
    if (!ps.type_given) {
      if (knowtp) {
        if (!type_suits('r')) outcome = Outcome::error;
      } else {
        dattp = 'r';
      }
    }
  }
  if (outcome == Outcome::done) {
    if (!ps.order_given && dftopt.size() >= 3) dftopt.replace(0, 3, "row");
    if (numdim == 0) {
      syntax("no sizes were specified");
    } else if (ps.coef_keyword && !cffnd && ps.coef_next) {
      syntax("no coefficient name was specified");
    }
  }
  if (outcome == Outcome::done && cfchk && argfound) {
    // Each argument must pair with one size. For "3 4 spreadsheet coefficient FLOWS(REG,COM) ;"
    // both counts are 2, and the sets REG and COM must then have 3 and 4 elements.
    if (narg != numdim) {
      hv_to_out('t', 0, "Error. Found ", std::to_string(narg), " arguments and ", std::to_string(numdim),
                " dimensions. Number of dimensions and of arguments should be the same.");
      outcome = Outcome::error;
    } else if (argok) {
      for (std::int32_t i = 1; i <= numdim; ++i) {
        const std::int32_t a = arg[static_cast<std::size_t>(i - 1)];
        const std::int32_t size = dimsz[static_cast<std::size_t>(i - 1)];
        // A negative entry stands for a single element, a positive one is a set number counting
        // from 1. A mismatch in either goes straight to error_stop, without asking for recovery
        // mode.
        if (a < 0 && size != 1) {
          hv_to_out('t', 0, kBreak, " %% Argument number ", std::to_string(i), ". Size given as ",
                    std::to_string(size), " but", kBreak, "    this argument is shown as an element (so size 1).");
          tf_set_message(errmes, "E-set size mismatch for element argument");
          error_stop(kName, errmes, user_err_id);
          return;
        }
        if (a > 0 && static_cast<std::int64_t>(size) != dssetsize[static_cast<std::size_t>(a - 1)]) {
          hv_to_out('t', 0, kBreak, " %% Argument number ", std::to_string(i), ". Size given as ",
                    std::to_string(size), " but", "  set for this argument ", "\"",
                    std::string(tf_trim(dsstnm[static_cast<std::size_t>(a - 1)])), "\"", " has different size ",
                    std::to_string(dssetsize[static_cast<std::size_t>(a - 1)]), ".");
          tf_set_message(errmes, "E-Dimension and set size mismatch");
          error_stop(kName, errmes, user_err_id);
          return;
        }
      }
    }
  }
  if (outcome == Outcome::done) {
    isok = true;
    return;
  }
  // 8. Syntax errors.
  if (outcome == Outcome::syntax) format_help(dattp, ps.fault, errmes);
  // 9. Error ending.
  hv_to_out('t', 0, "Line: ", line, " ", kBreak);
  isok = false;
  // With knowtp the letter is the caller's own request and is left in place.
  if (!knowtp) dattp = 'x';
  if (dftopt.size() >= 3) dftopt.replace(0, 3, "xxx");
  bool isrec = false;
  // Only recovery mode lets the caller go on with isok false; otherwise the run is stopped.
  hvrec(isrec, errmes);
  if (isrec) return;
  tf_set_message(errmes, "E-Unexpected input in non-recovery mode");
  error_stop(kName, errmes, user_err_id);
}

void txhmdf(std::int32_t actun, std::span<std::int32_t> dimsz, std::int32_t& numdim, bool knowtp, char& dattp,
            std::string& dftopt, bool& imeof, bool& isok, std::int32_t& lengthstrings, bool& hdfnd,
            std::string& header, bool& lnfnd, std::string& lname, bool cfchk, bool& cffnd, std::int32_t mdstnm,
            std::int32_t ndstnm, std::span<const std::string> dsstnm, std::string& csname,
            std::span<std::int32_t> arg, std::span<std::string> arge, std::string& errmes) {
  static constexpr char kName[] = "TXHMDF";
  CallName cn(kName);
  if (cfchk) {
    tf_set_message(errmes, "E-Expect to call TXHMDF2 directly when CFCHK is true");
    error_stop(kName, errmes, prog_err_id);
    return;
  }
  // These only fill the longer argument list. The sizes are read under cfchk alone, which is false
  // here, and the argument text, its flags and its count are dropped on return.
  std::vector<std::int64_t> setsizes(static_cast<std::size_t>(std::max(mdstnm, 1)), 0);
  std::string argstring(256, ' ');
  bool argfound = false, argok = false;
  std::int32_t narg = 0;
  txhmdf2(actun, dimsz, numdim, knowtp, dattp, dftopt, imeof, isok, lengthstrings, hdfnd, header, lnfnd, lname,
          cfchk, cffnd, mdstnm, ndstnm, dsstnm, setsizes, csname, argfound, argok, narg, arg, arge, argstring, errmes);
}

}  // namespace hv
