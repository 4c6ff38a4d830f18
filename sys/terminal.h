// The one reader of answers (`hvinc2`): a line from the terminal, or from
// the Stored-input file when one is in use, echoed to the terminal and log
// and stored on the inputs-storing file; comments removed, tabs turned into
// blanks, control characters refused, and the end of an incomplete
// Stored-input file turned into a switch to the terminal whose answers are
// appended to that file. The same routine reads one line of any text unit
// (only the comments are removed then). `hvstil` keeps the line count of
// each source and a Control-Z seen at the end of a line; `hvcpmt`
// completes a prompt line before a read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

inline constexpr std::int32_t kLineBufferLength = 512;  // `mmline`
inline constexpr std::int32_t kMaxAnswerLength = 500;   // `mxtuse`
// Consecutive read errors of the terminal or the Stored-input file after
// which the reader stops even under input recovery.
inline constexpr int kMaxReadRetries = 10;

// One slot of `hvstil` per input source: 1 the terminal, 2 the Stored-input
// file.
struct LineSource {
  std::int32_t svecur = 0;  // lines read so far
  char svech = ' ';         // remembered character; blank none
  std::int32_t svelno = 0;  // its line
  std::int32_t svecno = 0;  // its position
};
struct TerminalState {
  std::array<LineSource, 2> sources;
};
TerminalState& terminal_state();

// `readun` 0: the user (terminal or Stored-input file); any other unit is a
// text unit open for reading. `chstr` receives the answer blank-padded or
// cut to its size; `doneok` is false only when a text unit ended or failed
// while input recovery is on. Every other failure stops the run.
void hvinc2(std::int32_t readun, std::string& chstr, bool& doneok, std::string& errmes);

// Actions "b" (reset both sources), "s" (save the first character of
// `errch` with its line and position), "i" (count a line; `curlno` the new
// count), "?" (the saved character, line, position and the count) and "L"
// (the count). `issti` "n" selects the terminal's slot, anything else the
// Stored-input file's. Another action stops with "E-Unexpected ACTION=".
void hvstil(std::string_view action, std::string_view issti, std::string& errch, std::int32_t& errlno,
            std::int32_t& errcno, std::int32_t& curlno, std::string& errmes);

// Completes the prompt line before a read: a line break and a blank on
// Windows, nothing elsewhere.
void hvcpmt(std::string& errmes);

}  // namespace hv
