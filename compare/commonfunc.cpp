// Start-up tables of the support library.
#include "commonfunc.h"

#include <filesystem>
#include <system_error>

namespace vx {

namespace {

void UpdateBase64Domains(CommonFuncState& s) {
    if (s.Base64Std.empty())
        s.Base64Std = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    if (s.Base64Own.empty()) {
        // digits first, then lower- and upper-case letters, then '-' and '_'
        for (char c = '0'; c <= '9'; ++c) s.Base64Own += c;
        for (char c = 'a'; c <= 'z'; ++c) s.Base64Own += c;
        for (char c = 'A'; c <= 'Z'; ++c) s.Base64Own += c;
        s.Base64Own += "-_";
    }
}

CommonFuncState Build() {
    CommonFuncState s;
    UpdateBase64Domains(s);
    // The braces take 0 as an ordinary element, whereas a literal assigned here would end at it.
    // The 8 entries here, 11 from the range, 2 from the literal and 30 control characters make 51;
    // 0x0A comes in twice.
    s.BlankChars = {0, 0x20, 0x0A, 0x1680, 0x180E, 0x202F, 0x205F, 0x3000};
    for (char32_t c = 0x2000; c <= 0x200A; ++c) s.BlankChars += c;
    s.BlankChars += U"\u200B\uFEFF";
    for (char32_t c = 1; c <= 31; ++c)
        if (c != 16) s.BlankChars += c;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, both names stay empty.
    if (!ec) {
        // The stem must be taken first, because replace_extension changes exe itself:
        // "/opt/hv/Vendrix" gives "Vendrix", then "/opt/hv/Vendrix.gcg".
        s.ProgramName = exe.stem().string();
        s.GcgPath = exe.replace_extension(".gcg").string();
    }
    return s;
}

}  // namespace

const CommonFuncState& CommonFunc() {
    static const CommonFuncState state = Build();
    return state;
}

}  // namespace vx
