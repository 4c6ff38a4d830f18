// The models of the damage sweep: the bundled example, the fixture models
// and models of the generator (tests/model_gen.h), named "gen-<seed>",
// each with the built program that runs it, the name the program takes
// beside the model's files (the program finds its auxiliary pair by its own
// name) and its command line. `write_model_folder` fills a folder with a
// model's files and its Command file; the program is placed by the runner.
#pragma once

#include <string>
#include <vector>

namespace hv::sweep {

struct SweepModel {
  std::string name;     // the sweep's name of the model
  std::string program;  // the built program, in the build folder
  std::string as;       // its name beside the model's files
  std::vector<std::string> args;  // command line after the program
  std::string axs, axt;           // the auxiliary pair, names in the folder
};

// Every model of the sweep, the bundled example first.
const std::vector<SweepModel>& sweep_models();

// Writes the files of model `m` into `folder` (made if missing): the
// example's are copied from `examples` (the checkout's examples/ folder),
// the fixture models' and generated models' are written by the fixture
// writer.
void write_model_folder(const SweepModel& m, const std::string& examples, const std::string& folder);

}  // namespace hv::sweep
