// A master's watch over its servants, through the files in their work
// folders: `mgmsse` looks for master stop files before each pass and stops
// the run, or hands the run loop a jump, when a servant has stopped;
// `mgmwsf` waits, polling once a second, until every running servant has
// finished, stopping the run when a servant never ran or ended without
// finishing; `isslavejobrunning` and `hvisslavejobfinished` look for the
// Running and Finished files.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

// What a master's stop test hands back to the run loop.
struct MasterStopOutputs {
  bool mastermuststop = false;                  // a servant wrote its master stop file
  std::string stopreason = std::string(70, ' ');    // "fatal" or "outrange"
  std::string masterjumpsto = std::string(10, ' ');  // "8260": the pass ends at once
  bool contsi = true, rtsiok = true;            // set false with the jump
};

// `nmstsl` is not used; `autac0` is the saved automatic-accuracy flag.
void mgmsse(std::int32_t nmstsl, bool autac0, MasterStopOutputs& out, std::string& errmes);
// Waits for the servant of each calculation 1 to `nmstsl` still running;
// `repmastservelapsed` asks for the elapsed time of each wait.
void mgmwsf(std::int32_t nmstsl, bool autac0, bool repmastservelapsed, MasterStopOutputs& out,
            std::string& errmes);
void isslavejobrunning(std::int32_t k, bool& running, std::string& errmes);
// With debug switch 143: whether the servant's process has ended instead.
void hvisslavejobfinished(std::int32_t k, bool& finished, std::string& errmes);

}  // namespace hv
