// Words, quotes and character utilities: the next word of a line (blank
// delimited, with single-character special words and double-quoted words),
// removing and adding double quotes, removing a file-name suffix, reading a
// comma-separated list of integers, case-insensitive equality and name
// search, case translation, the duplicate finder for lists of names,
// control-character removal, single-character replacement and filling, the
// compact printing of increasing integers as ranges, the printing of a slice
// of a text array, and the note of the log file's name in the report file.
//
// Text fields are std::string whose size is the field length; positions are
// counted from 1 (element k of an array is index k-1 of its span). The
// message argument `errmes` ends every routine.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// ---- next word -------------------------------------------------------------

// The next word of `line` from `startp`: with `isspch` a character of `spch`
// is a word of its own; with `quotsp` a double-quoted text is one word,
// quotes included (an unmatched quote is reported and gives found false).
void hvgnw3(std::string_view line, std::int32_t startp, bool isspch, std::string_view spch, bool quotsp, bool& found,
            std::int32_t& tstart, std::int32_t& tend, std::string& errmes);
void hvgnw2(std::string_view line, std::int32_t startp, bool isspch, std::string_view spch, bool& found,
            std::int32_t& tstart, std::int32_t& tend, std::string& errmes);
void hvgnwl(std::string_view line, std::int32_t startp, bool& found, std::int32_t& tstart, std::int32_t& tend,
            std::string& errmes);

// ---- quotes and suffixes ---------------------------------------------------

// Removes the enclosing double quotes of `string` (only blanks may follow
// the closing quote; empty quotes stay).
void hvomq(std::string& string, std::string& errmes);
// Adds double quotes unless the text is already quoted.
void hvadqn(std::string_view inputstring, std::string& outputstring, std::string& errmes);
// Removes quotes, then a trailing `suffix` compared ignoring case.
void hvomsf(std::string& str1, std::string_view suffix, std::string& errmes);

// ---- integer lists ---------------------------------------------------------

// Parses a comma-separated list of unsigned integers into values(1..);
// `doneok` when the whole list was read.
void hvpli(std::string_view inputstring, std::int32_t maxnumvalues, std::int32_t& numvalues,
           std::span<std::int32_t> values, bool& doneok, std::string& errmes);

// ---- case and equality -----------------------------------------------------

// Equal ignoring case and trailing blanks.
void icceq2(std::string_view name1, std::string_view name2, bool& answer, std::string& errmes);
// Equal ignoring case; fields of different lengths are unequal.
void iccheq(std::string_view name1, std::string_view name2, bool& answer, std::string& errmes);
// Case translation of the whole field: `type` "UPPER"/"upper" or
// "LOWER"/"lower".
void mqtrcs(std::string& string, std::string_view type, std::string& errmes);
// Swaps the case of every letter of `orig` into `final_text`.
void chcs(std::string_view orig, std::string& final_text, std::string& errmes);
void chcs1(char orig, char& final_char, std::string& errmes);
// Replaces every `inchar` within the trimmed length by `outchar` (each must
// be one character).
void hvrcst(std::string& chstring, std::string_view inchar, std::string_view outchar, std::string& errmes);
// Fills the field with the one character `ch`.
void initch(std::string& field, std::string_view ch, std::string& errmes);
// Is the character a digit 0-9 / one of the 52 letters.
void hvisdg(char ch, bool& answer, std::string& errmes);
void hvislt(char ch, bool& answer, std::string& errmes);

// ---- name search -----------------------------------------------------------

// Case-insensitive search of `name` in array(stpos .. stpos+number-1): an
// element matches when its first characters equal the name and the rest is
// blank.
void gicfd(std::string_view name, std::int32_t arrdim, std::span<const std::string> array, std::int32_t stpos,
           std::int32_t number, bool& found, std::int32_t& pos, std::string& errmes);
void gicfdi8(std::string_view name, std::int64_t arrdim, std::span<const std::string> array, std::int64_t stpos,
             std::int64_t number, bool& found, std::int64_t& pos, std::string& errmes);

// ---- duplicate finder ------------------------------------------------------

namespace hvcda_state {
// What the duplicate finder keeps between calls.
struct State {
  std::string previous_action = std::string(20, ' ');
  std::int32_t skips = 0;
  std::int32_t last_duppos2 = 0;
};
State& state();
}  // namespace hvcda_state

// The duplicate table that hvcda enters the strings in is the process-wide
// one of the model's tables (allhst, dallhst and hvhashpr on its slots);
// that folder hands them in here when the program starts.
struct DupTableHooks {
  std::function<void(std::string_view action, std::int32_t n1, std::string& errmes)> allhst;
  std::function<void(std::string& errmes)> dallhst;
  // Probes the table for `s` (hvhashpr on the table's slots).
  std::function<void(std::string_view s, std::span<const std::string> theset, std::int32_t sizset,
                     std::int32_t lenstring, std::int32_t lenstringstocheck, bool ignorecase, std::int32_t& pos,
                     std::int32_t& stat, std::int32_t& skips, std::string& errmes)>
      probe;
  // Stores `value` in slot `pos` (1-based).
  std::function<void(std::int32_t pos, std::int32_t value)> store;
};
DupTableHooks& dup_table_hooks();

// Finds duplicate strings through the duplicate table: "first" reports the
// first duplicate; "allfirst" then "allcontinue" report every further one
// (the table is kept until the caller releases it with dallhst).
void hvcda(std::string_view action, std::int32_t numstrings, std::span<const std::string> chararray,
           std::int32_t lenstringstocheck, bool ignorecase, bool& isdup, std::int32_t& duppos1,
           std::int32_t& duppos2, std::string& errmes);

// ---- control characters ----------------------------------------------------

// Characters of `spstr` become blanks; other codes 0-31 and 127 not in
// `igstr` become the first character of `repchar` and are counted.
void hvrmcc2(std::string_view instr, std::string_view spstr, std::string_view igstr, std::string_view repchar,
             bool makeoutputstring, std::string& outstr, bool& anycc, std::int32_t& fstpos, std::int32_t& numcc,
             std::string& errmes);
void hvrmcc(std::string_view instr, std::string_view spstr, std::string_view igstr, std::string& outstr, bool& anycc,
            std::int32_t& fstpos, std::string& errmes);

// ---- arrays of characters and texts ----------------------------------------

// array(skip+i) = character i of `string`, after the coded checks and the
// capacity report for `dimnam`.
void hvcsca(std::string_view string, std::int32_t dim, std::string_view dimnam, std::span<char> array,
            std::int32_t skip, std::string& errmes);
// Prints array(start .. start+number-1), one element a message, with mode
// `act` on `unit`.
void hvtoac(char act, std::int32_t unit, std::int32_t dim, std::span<const std::string> array, std::int32_t start,
            std::int32_t number, std::string& errmes);

// ---- compact range lists ---------------------------------------------------

// Feeds one increasing integer (`isnew`) or ends the list (not `isnew`);
// lines of ranges "1-3, 5, 7-9" are printed with mode "u" on `lunit`.
void hvlstc(std::int32_t lunit, std::int32_t llwid, std::string& line, bool isnew, std::int32_t newvalue,
            bool& islast, std::int32_t& last, std::int32_t& rngst, std::int32_t& curend, std::string& errmes);
// Appends the range rngst-rngend to the line, printing a full line first.
void hvlspr(std::int32_t lunit, std::string& line, std::int32_t actwid, std::int32_t& curend, std::int32_t rngst,
            std::int32_t rngend, bool mustpr, std::string& errmes);

// ---- log file in the report ------------------------------------------------

// Writes "Log file = <name>" into the report file when one is open and a
// log is kept.
void hvlfrp(std::string& errmes);

}  // namespace hv
