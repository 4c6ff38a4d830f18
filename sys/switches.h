// Run-control switches: the switch string HVRCON (128 characters) and the
// run-control integers HVRCNI (50), read and set through their getters and
// setters. Start-up fills every position with "?" and every slot with -1.
//
// This file holds the stores, the log mode (19), the prompt style (5), the
// Command-file switch (7), the test (10) and conversion (12) of binary files
// of other compilers, the header-array echo (13), the program name (31-38)
// and the program version (slot 15). The switches read at the end of a run
// are in sys/switch_getters.h, the echo switches of the file openers in
// sys/echo_switches.h, the duplicate-header and delete-at-end pairs in
// sys/end_policies.h.
//
// A getter that "repairs" writes n into a bad position, gives false (or the
// letter n) and, unless `errmes` already begins with "E", stops the run with
// its message (internal-error class). A getter that "stops" does not repair.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

struct RunControl {
  std::array<char, 128> hvrcon;   // position p is hvrcon[p-1]
  std::array<std::int32_t, 50> hvrcni;  // slot s is hvrcni[s-1]
  // Before start-up the log mode is "n", so that early messages reach the
  // terminal.
  RunControl() {
    reset();
    pos(19) = 'n';
  }
  // All positions "?", all slots -1.
  void reset() {
    hvrcon.fill('?');
    hvrcni.fill(-1);
  }
  char& pos(int p) { return hvrcon[static_cast<std::size_t>(p - 1)]; }
  std::int32_t& slot(int s) { return hvrcni[static_cast<std::size_t>(s - 1)]; }
};

// The run's switch stores (`hvrun`, `hvruni`).
RunControl& hvrun();

// Log mode (position 19) and log unit (slot 3). "b" or "l": logun = slot 3;
// "n": logun untouched; another letter is repaired to "n" and, unless errmes
// begins with "E", reported as "E-Unexpected LOG info in HVRCON(19:19)"
// through the error stop (routine "HVLOG", internal-error class).
void hvlog(char& logch, std::int32_t& logun, std::string& errmes);

// on: slot 3 = logun, then the mode must be 'l' or 'b' (else the error stop
// with "E-Unexpected OUTCH"); off: position 19 = 'n', slot 3 unchanged.
void hvslog(bool on, std::int32_t logun, char mode, std::string& errmes);

// Position 5: f (full prompts, true) or b (brief).
void hvsfpr(bool full, std::string& errmes);
// f gives true, b false; another letter stops with
// "E-UNEXPECTED VALUE OF HVRCON(5:5)" (user-error class).
void hvfprt(bool& full, std::string& errmes);

// Position 7: y (inputs from a Command file) or n.
void hvscmf(bool iscmf, std::string& errmes);
// Another letter stops with "E-UNEXPECTED VALUE OF HVRCON(7:7)".
void hvcmdf(bool& iscmf, std::string& errmes);

// Position 10: test binary files for another compiler's record format.
void hvstlf(bool testlf, std::string& errmes);
// Repairs with "E-Unexpected Report info in HVRCON(10:10)".
void hvtlf(bool& testlf, std::string& errmes);

// Position 12: n when `convert` is false, else Y (echo) or y (silent).
void hvsclf(bool convert, bool echo, std::string& errmes);
// echo = false first; y convert; Y convert and echo; n neither. Repairs with
// "E-Unexpected Report info in HVRCON(12:12)".
void hvclf(bool& convert, bool& echo, std::string& errmes);

// Position 13 from "on" (y), "off" (n) or "local" (l), compared exactly as
// if blank-padded. A text longer than 5 characters stops with
// "E-LEN(EHA) problem", any other text with "E-Unexpected EHA".
void hvseha(std::string_view eha, std::string& errmes);
// `eha` must be a field of exactly 5 characters (else "E-LLEHA problem"):
// "on   ", "off  " or "local"; another letter stops with
// "E-UNEXPECTED VALUE OF HVRCON(13:13)".
void hveha(std::string& eha, std::string& errmes);

// Positions 31-38: the name blank-padded or cut to 8 characters, in upper
// case. `errmes` is only handed to the case conversion.
void hvsprn(std::string_view name, std::string& errmes);
// Positions 31-38 into `prname`, blank-padded or cut to its size.
void hvprn(std::string& prname);

// Slot 15: the program version integer.
void hvspvi(std::int32_t version);
// Slot 15, or 1 while it is negative.
std::int32_t hvpvi();

}  // namespace hv
