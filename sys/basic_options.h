// The basic options: run-wide choices that every program of the suite
// offers before its own questions (batch, brief prompts, a Stored-input
// file to take or complete, a file to store the answers on, a log file, a
// report file, keeping the temporary log, files to delete at the end, and
// the writing of Header Array files). `hvcbop` runs the options menu, or
// applies the -log/-lon/-los and -sti keys of the command line; `hvpbop`
// switches one option on or off with its prompts and files; `hvdbop` shows
// the menu; `hvsbop`/`hvsbop2` apply the choices when the menu ends; `hvbop`
// knows the sixteen codes; `hvdbsl` reads a list of debug numbers.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// The state of one call of the menu loop, handed to `hvpbop` and `hvdbop`.
struct BasicOptionsMenu {
  bool tbat = false;   // batch run
  bool tbpr = false;   // brief prompts
  char tsti = 'n';     // n none, u use a Stored-input file, a add to one
  bool tsif = false;   // storing the answers on a file
  bool tlog = false;   // a log file was opened in this call
  bool trpt = false;   // a report file was opened in this call
  bool tlogop = true;  // the temporary log is still open
  bool kptlog = false; // keep the temporary log at the end
  std::string mes = std::string(70, ' ');  // result of the last option
};

// Units of the files opened by `hvpbop`, kept between calls.
struct BasicOptionsUnits {
  std::int32_t stiun = 0;
  std::int32_t sifun = 0;
  std::int32_t logun = 0;
};
BasicOptionsUnits& basic_options_units();

// The menu loop. With `docommandline` and a -sti, -cmf, -log, -lon or -los
// key on the command line the keys are applied first; `jstcml` then ends
// the call without the menu.
void hvcbop(std::string_view prognv, bool docommandline, bool jstcml, std::string& errmes);

// Switches the option `curopt` (three letters) on ("+") or off ("-").
void hvpbop(std::string_view onoff, std::string_view curopt, BasicOptionsMenu& menu, std::string_view prognv,
            std::string& errmes);

// Part "top" (heading and the six options with their marks) or "bot" (how
// to select, deselect, ask for help, redisplay and finish).
void hvdbop(std::string_view prname, std::string_view part, const BasicOptionsMenu& menu, std::string& errmes);

// Applies batch and brief prompts, clears the debug switches (hvsbop2 only
// when `initialisedebg`), and writes the status lines of the report file.
void hvsbop(bool tbat, bool tbpr, std::string& errmes);
void hvsbop2(bool tbat, bool tbpr, bool initialisedebg, std::string& errmes);

// Is `curopt` one of the sixteen codes (compared in lower case).
void hvbop(std::string_view curopt, bool& isbop);

// Reads how many debug options and their numbers; each valid number sets
// its switch in `debug` (mmdeb elements) to 1.
void hvdbsl(std::int32_t mmdeb, std::span<std::int32_t> debug, std::string& errmes);

}  // namespace hv
