// The command line and main flow of the compare utility: parameter, file and
// option checks, progress lines, usage text, the run of the comparison, the
// history lines, writing the output and the closing report lines.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace vx {

// What the main flow needs of the comparison and of the Header Array writer.
// The object owns the output file object for the whole run.
class TCompareBackend {
public:
    virtual ~TCompareBackend() = default;
    // The writer's unit setting FormFromUnitSetting.
    virtual void SetFormFromUnitSetting(bool value) = 0;
    // Replaces the output file object by a new empty one with creation and
    // history headers (program name, date text, SortHeads false).
    virtual bool NewHarFile(const std::string& programName, const std::string& dateText, std::string& errorText) = 0;
    virtual void SetOldLahey(bool value) = 0;
    virtual bool OldLahey() const = 0;
    // Reads both inputs, fills the output object, appends the compare's
    // history lines, releases the inputs.
    virtual bool GetHARSL4Diffs(const std::string& input1, const std::string& input2, bool O, bool D, bool A, bool P,
                                bool M, bool solutionMode, int32_t& identicalCount, int32_t& differentCount,
                                std::string& report, std::string& errorText) = 0;
    virtual bool AddHistoryLines(const std::vector<std::string>& lines, std::string& errorText) = 0;
    virtual bool WriteHarFile(const std::string& fileName, const std::string& programName,
                              const std::string& dateText, std::string& labelsLost, std::string& errorText) = 0;
    // Number of headers in the output object's header list.
    virtual int64_t HeaderCount() const = 0;
};

// The backend the program runs with; null while the comparison and the
// writer are not part of the build (see compareseam.cpp).
std::unique_ptr<TCompareBackend> MakeCompareBackend();

// Current date as dd/mm/yyyy.
std::string ShortDateText();
// Milliseconds of a monotonic clock.
uint64_t TickCount64();
// Reads the clock into `clock`; with a caption writes the elapsed
// milliseconds right-aligned in 8 characters, " milliseconds " and the caption.
void ShowTime(uint64_t& clock, const std::string& caption, std::ostream& out);
// "<n> headers transferred to new file <name>     flavour: <form>".
void HarOutReport(int64_t headerCount, bool oldLahey, const std::string& name, std::ostream& out);
// Extension with its dot from the last dot of the file name ("" when none).
std::string ExtractFileExt(const std::string& fileName);

// Runs the program's main block on the parameters (program name excluded):
// the checks, the comparison through the backend (null: "comparison not
// built yet"), the pause at exit; returns the exit code.
int RunVendrix(const std::vector<std::string>& params, TCompareBackend* backend, std::ostream& out,
               std::ostream& err);

}  // namespace vx
