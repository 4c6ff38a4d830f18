// The main program of the model program trevo12: the constants the model
// compiler fills in (model name, identification text, generation date),
// the record of the main program's own variables (`MainProgram`, reached
// through `main_program()`), and its routines:
//   - `mgipfl` clears the run-file status block (open, keep and save flags);
//   - `set_main_defaults` gives every run-wide setting that the option
//     readers may change its default;
//   - `mg_program_start` is the start of the run, up to the program's own
//     command-line options: run kind, auxiliary-file names, call-name
//     stack, defaults, start-up (`hvstrt`);
//   - `mg_program` is the whole run; it never returns.
#pragma once

#include <cstdint>
#include <string>

#include "cmf/mgondf.h"
#include "cmf/options_menu.h"
#include "cmf/run_settings.h"

namespace hv {

namespace mgprog {
inline constexpr char kModelName[] = "trevo12";
inline constexpr char kProgNv[] = "<trevo12 28-SEP-2018 (a MERQO-generated program)>";
inline constexpr char kProgramKind[] = "MGPROG";  // also the caller of every stop of the main program
inline constexpr std::int32_t kProgramVersion = 41000;
inline constexpr char kGenerationDate[] = "at 12:13:51 on 28-SEP-2018";
inline constexpr char kCaller[] = "mg";
inline constexpr char kCallName[] = "MG_PROGRAM";
// Extra command-line words the main program keeps room for.
inline constexpr std::int32_t kMaxOtherWords = 15;
}  // namespace mgprog

// Flags of the command-line options that act only once the Command file
// has been read.
struct CommandLineFlags {
  bool norupiv = false;  // "-nrp": do not reuse pivots
  bool usesu12 = false;  // "-m28": solve with SU12
  bool lutrans = false;  // "-tr": LU decompose the transpose
  bool nosim = false;    // "-nosim": no simulation
  bool novodurar = false;  // "-nps": no VoduRar processing
};

struct MainProgram {
  std::string prognv = std::string(70, ' ');
  std::string datepg = std::string(40, ' ');
  std::string errmes = std::string(70, ' ');  // the message buffer of every call

  // Settings handed to the option selection and the Command-file option
  // reader, with the main program's defaults.
  OptionSettings opt;
  CmfRunArgs cmfargs;
  // What the solution-method reader is handed and returns; its `cl`
  // member holds the solution values given on the command line.
  MgondfArgs ondf;
  CommandLineFlags clflags;

  // The main program's own switches.
  bool contsi = true;
  bool isfnlv = false;
  char cpch2 = ' ';  // the approximate run as a subtotal
};

MainProgram& main_program();
// Test aid: the record as at the start of the process.
void reset_main_program();

void mgipfl();
void set_main_defaults();
void mg_program_start();
[[noreturn]] void mg_program();

}  // namespace hv
