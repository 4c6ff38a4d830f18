// Run-control switches: the switch string HVRCON (128 characters) and the
// run-control integers HVRCNI (50), read and set through their getters and
// setters. Start-up fills every position with "?" and every slot with -1.
#pragma once

#include <array>
#include <cstdint>
#include <string>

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

}  // namespace hv
