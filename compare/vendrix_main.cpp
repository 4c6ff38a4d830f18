// Program entry of the compare utility Vendrix.
#include <iostream>
#include <string>
#include <vector>

#include "mainflow.h"
#include "ownfiles.h"
#include "unitstartup.h"

// Sets up the standard streams and interrupt clean-up before the support units start; units is
// declared before backend, so it is destroyed after the backend and the run.
int main(int argc, char** argv) {
    vx::OpenStandardStreams();
    vx::InstallInterruptCleanup();
    vx::TSupportUnits units;
    std::vector<std::string> params;
    for (int i = 1; i < argc; ++i) params.emplace_back(argv[i]);
    std::unique_ptr<vx::TCompareBackend> backend = vx::MakeCompareBackend();
    return vx::RunVendrix(params, backend.get(), std::cout, std::cerr);
}
