// Writes the seed corpus of the auxiliary-file fuzz target with the model
// fixture writer: the Statement and Table files of trevo12 (as the build
// writes them, with DISPLAY statements, with its formulas' token streams,
// scaled to 3 elements a set), of the second model (loops, set
// expressions, variables, equations, a complementarity) and of the sets
// model, and of twenty generated models (tests/model_gen.h: seeds 1-20,
// every element source, subset pattern and file layout among them), each
// pair as one input (a 4-byte little-endian length, the
// Statement file, the Table file) into <corpus root>/aux_pair/.
// Usage: seeds_aux <corpus root>.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "fixture_model.h"
#include "model_gen.h"
#include "fuzz/hv_harness.h"

namespace {

using namespace hv;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seeds_aux <corpus root>\n");
    return 2;
  }
  const std::filesystem::path out = std::filesystem::path(argv[1]) / "aux_pair";
  std::filesystem::create_directories(out);
  const std::string scratch = fuzz::start_harness(".seeds");
  fuzz::fresh_run_state();
  {
    std::string e(70, ' ');
    hvseha("off", e);
    hvscmp(e);
  }
  std::filesystem::create_directories(scratch);
  std::vector<std::pair<std::string, fixture::Model>> models = {
      {"trevo12", fixture::trevo12()},
      {"trevo12_displays", fixture::trevo12_with_displays()},
      {"trevo12_streams", fixture::trevo12_with_formula_streams()},
      {"trevo12_scaled3", fixture::trevo12_scaled(3)},
      {"second", fixture::second_model()},
      {"sets", fixture::sets_model()},
  };
  for (std::uint64_t seed = 1; seed <= 20; ++seed)
    models.emplace_back("generated" + std::to_string(seed), modelgen::generate(seed).model);
  for (const auto& [name, m] : models) {
    const std::string base = scratch + "/" + m.name;
    fixture::write_axs(base + ".axs", fixture::axs_records(m));
    fixture::write_axt(base + ".axt", fixture::axt_headers(m));
    const std::string axs = slurp(base + ".axs"), axt = slurp(base + ".axt");
    std::string input(4, '\0');
    for (int k = 0; k < 4; ++k) input[static_cast<std::size_t>(k)] = static_cast<char>((axs.size() >> (8 * k)) & 0xff);
    std::ofstream((out / (name + ".pair")).string(), std::ios::binary) << input << axs << axt;
  }
  std::filesystem::remove_all(scratch);
  return 0;
}
