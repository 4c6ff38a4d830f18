// The sweep's models: which program runs each, and the writing of their
// folders (the example copied, the fixture models from their descriptions).
#include "sweep_models.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "fixture_model.h"
#include "model_gen.h"
#include "writer_state_support.h"

namespace hv::sweep {

namespace {

namespace fs = std::filesystem;

// The run state the fixture writer needs, set once.
void writer_run_state() {
  static bool done = false;
  if (done) return;
  done = true;
  writer_state::writer_run_state();
}

struct Source {
  std::function<fixture::Model()> model;
  std::string cmf;  // the Command file "run.cmf", or empty: none
};

const std::string kTrevo12Cmf = "auxiliary files = trevo12 ;\n" + fixture::trevo12_file_statements() +
                                "log file = trevo12.log ;\n";

const Source* source_of(const std::string& name) {
  static const std::vector<std::pair<std::string, Source>> sources = {
      {"fixed-names", {fixture::trevo12_fixed_names, "auxiliary files = trevo12 ;\nlog file = trevo12.log ;\n"}},
      {"scaled-3", {[] { return fixture::trevo12_scaled(3); }, kTrevo12Cmf}},
      {"formula-streams", {fixture::trevo12_with_formula_streams, kTrevo12Cmf}},
      {"display", {fixture::trevo12_display_run, kTrevo12Cmf + "display file = t.dis ;\n"}},
      {"second", {fixture::second_model, ""}},
      {"sets", {fixture::sets_model, ""}},
  };
  for (const auto& [n, s] : sources)
    if (n == name) return &s;
  return nullptr;
}

// The generated models of the sweep: seeds 1 to kGenerated, sets of at
// most 20 elements.
constexpr std::uint64_t kGenerated = 50;
const std::string kGeneratedPrefix = "gen-";

modelgen::Limits generated_limits() {
  modelgen::Limits l;
  l.max_set = 20;
  return l;
}

}  // namespace

const std::vector<SweepModel>& sweep_models() {
  static const std::vector<std::string> cmf = {"-cmf", "run.cmf"};
  static const std::vector<SweepModel> models = [] {
    std::vector<SweepModel> v = {
      {"example", "trevo12", "trevo12", {"-cmf", "trevo12.cmf"}, "trevo12.axs", "trevo12.axt"},
      {"fixed-names", "trevo12", "trevo12", cmf, "trevo12.axs", "trevo12.axt"},
      {"scaled-3", "trevo12", "trevo12", cmf, "trevo12.axs", "trevo12.axt"},
      {"formula-streams", "trevo12", "trevo12", cmf, "trevo12.axs", "trevo12.axt"},
      {"display", "hv_display_driver", "trevo12", cmf, "trevo12.axs", "trevo12.axt"},
      {"second", "hv_auxfiles_driver", "second", {}, "second.axs", "second.axt"},
      {"sets", "hv_auxfiles_driver", "setsrc", {}, "setsrc.axs", "setsrc.axt"},
    };
    for (std::uint64_t seed = 1; seed <= kGenerated; ++seed)
      v.push_back({kGeneratedPrefix + std::to_string(seed), "trevo12", "trevo12", cmf, "trevo12.axs", "trevo12.axt"});
    return v;
  }();
  return models;
}

void write_model_folder(const SweepModel& m, const std::string& examples, const std::string& folder) {
  fs::create_directories(folder);
  if (m.name == "example") {
    for (const char* f : {"trevo12.axs", "trevo12.axt", "trevo12in.har", "trevo12.cmf"})
      fs::copy_file(fs::path(examples) / f, fs::path(folder) / f, fs::copy_options::overwrite_existing);
    return;
  }
  if (m.name.rfind(kGeneratedPrefix, 0) == 0) {
    writer_run_state();
    modelgen::write_generated(modelgen::generate(std::stoull(m.name.substr(kGeneratedPrefix.size())), generated_limits()),
                              folder);
    return;
  }
  const Source* s = source_of(m.name);
  if (s == nullptr) throw std::logic_error("sweep: no description of model " + m.name);
  writer_run_state();
  fixture::write_model(folder, s->model());
  if (!s->cmf.empty()) {
    std::ofstream out(fs::path(folder) / "run.cmf", std::ios::binary);
    out << s->cmf;
    if (!out.flush()) throw std::runtime_error("sweep: cannot write " + folder + "/run.cmf");
  }
}

}  // namespace hv::sweep
