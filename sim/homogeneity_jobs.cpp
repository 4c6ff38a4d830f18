// The companion jobs of the automated homogeneity check: the programs are
// looked for in the suite folder (HVDIR) by their plain names and started
// with argument vectors, so that nothing in a file name has a meaning to a
// command interpreter. A job has worked when its output file exists.
#include "sim/homogeneity_jobs.h"

#include <array>

#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sys/filenames.h"
#include "sys/open.h"
#include "sys/oscmd.h"
#include "sys/switches.h"

namespace hv {

namespace {

constexpr char kName[] = "MGTHSIM";

std::string quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

struct Job {
  std::vector<std::string> argv;  // the program first
  std::string output;
  const char* named;    // the line naming the output file, before the name
  const char* sorry;    // the line saying the job has not worked
  const char* failure;  // the stop message
};

void run_job(const Job& job, std::string& errmes) {
  hvdflifex(job.output, false, errmes);
  hvsyst(job.argv, errmes);
  bool exists = false;
  hvflexst(job.output, exists, errmes);
  if (exists) return;
  hv_to_out('t', 0, job.named, quoted(job.output));
  hv_to_out('t', 0, job.sorry);
  stop_as(kName, errmes, job.failure, prog_err_id);
}

}  // namespace

void homogeneity_jobs(const HomogeneityNames& names, std::string& errmes) {
  std::string env(512, ' ');
  std::int32_t lenv = 0;
  gethvdir(env, lenv, errmes);
  const std::string folder(tf_trim(env));
  constexpr std::array<const char*, 3> kPrograms = {"dunave2b", "prunax", "kelmor"};
  std::array<std::string, 3> program;
  bool all = true;
  for (std::size_t k = 0; k < kPrograms.size(); ++k) {
    std::string full(512, ' ');
    hvflfn(folder, kPrograms[k], full, errmes);
    program[k] = std::string(tf_trim(full));
    bool exists = false;
    hvflexst(program[k], exists, errmes);
    if (!exists) {
      if (all) hv_to_out('t', 0, "\\\\n %% Sorry, the following program(s) are not present.");
      all = false;
      hv_to_out('t', 0, "    ", program[k]);
    }
  }
  if (!all) {
    hv_to_out('t', 0,
              "  These are needed to create the Solution file containing\\\\n   expected values and to compare "
              "those values\\\\n   with your results. So will skip that part here.\\\\n");
    return;
  }

  const std::string hexp = names.homo + "-expected";
  run_job({{program[0], "-sti", names.sti},
           names.expected,
           "DUNAVE2B job expected output file name is ",
           "Sorry, DUNAVE2B job has not worked",
           "E-Expected Solution file not produced by DUNAVE2B"},
          errmes);
  hv_to_out('t', 0, "Solution file containing expected homogeneity results is ", quoted(names.expected));
  run_job({{program[1], names.base, "-homo"},
           names.base + ".sol",
           "First PRUNAX job expected output file name is ",
           "Sorry, first PRUNAX job has not worked",
           "E-Expected first SOL file not produced by PRUNAX"},
          errmes);
  run_job({{program[1], hexp, "-homo"},
           hexp + ".sol",
           "Second PRUNAX job expected output file name is ",
           "Sorry, second PRUNAX job has not worked",
           "E-Expected second SOL file not produced by PRUNAX"},
          errmes);
  run_job({{program[2], names.base + names.suffix, names.expected, "-sol"},
           names.klr,
           "KELMOR expected output file name is ",
           "Sorry, KELMOR job has not worked",
           "E-Expected KELMOR output file not produced"},
          errmes);

  char logch = 'n';
  std::int32_t logun = 0;
  hvlog(logch, logun, errmes);
  if (logch == 'n') return;
  hv_to_out('t', 0, "Inserting KELMOR output file into LOG file");
  hv_to_out('t', 0, "\\\\n &&& Begin KELMOR output file.");
  hv_to_out('t', 0, "  This file is\\\\b   ", quoted(names.klr), "\\\\n");
  hvaptf(logun, names.klr, errmes);
  hv_to_out('t', 0, "\\\\n &&& End KELMOR output file.\\\\n");
}

}  // namespace hv
