// The comparison backend that the program runs with: the output file
// object, the comparison of the two inputs (Header Array or Solution
// files), its history lines and the Header Array writer.
#include <iostream>

#include "hardata.h"
#include "hardiff.h"
#include "harwrite.h"
#include "mainflow.h"
#include "sl4file.h"

namespace vx {

namespace {

class THarCompareBackend : public TCompareBackend {
public:
    THarCompareBackend() {
        // Start-up of the writer: the sparse threshold from the user setting.
        HarWriteUnit();
        HarDiffUnit().Out = &std::cout;
        HarDiffUnit().MakeCumSol = MakeCumSol;
    }

    void SetFormFromUnitSetting(bool value) override { HarFileUnit().FormFromUnitSetting = value; }

    bool NewHarFile(const std::string& programName, const std::string& dateText, std::string& errorText) override {
        return vx::NewHarFile(out_, programName, dateText, false, errorText);
    }

    void SetOldLahey(bool value) override {
        if (out_) out_->OldLahey = value;
    }

    bool OldLahey() const override { return out_ && out_->OldLahey; }

    bool GetHARSL4Diffs(const std::string& input1, const std::string& input2, bool O, bool D, bool A, bool P, bool M,
                        bool solutionMode, int32_t& identicalCount, int32_t& differentCount, std::string& report,
                        std::string& errorText) override {
        return vx::GetHARSL4Diffs(input1, input2, out_.get(), O, D, A, P, M, solutionMode, identicalCount,
                                  differentCount, report, errorText);
    }

    bool AddHistoryLines(const std::vector<std::string>& lines, std::string& errorText) override {
        if (!out_) {
            errorText = "Unexpected Nil Pointer [AddHistoryLines]";
            return false;
        }
        return out_->AddHistoryLines(lines, errorText);
    }

    bool WriteHarFile(const std::string& fileName, const std::string& programName, const std::string& dateText,
                      std::string& labelsLost, std::string& errorText) override {
        if (!out_) {
            errorText = "Unexpected Nil Pointer [WriteHarFile]";
            return false;
        }
        return out_->WriteHarFile(fileName, programName, dateText, labelsLost, errorText);
    }

    int64_t HeaderCount() const override { return out_ ? out_->GetHeadCount() : 0; }

private:
    PHarData out_;
};

}  // namespace

std::unique_ptr<TCompareBackend> MakeCompareBackend() { return std::make_unique<THarCompareBackend>(); }

}  // namespace vx
