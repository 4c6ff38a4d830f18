// Routines of the model-language compiler that the shared parsers and
// expression code (and the stop path) name but that a model program does
// not have: reading the model file, stepping through its tokens, the
// compiler's own files. Each stub reports that it was called where it must
// not be ("Subroutine '<NAME>' should not be called in this setting."),
// returns "E-Routine should not be called" in `errmes` with its error-return
// line, and leaves every other argument as it was.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

void mqcdfa(std::int32_t csno, std::int32_t igno, bool fstasl, std::string& errmes);
void mqcdsc(std::string& errmes);
void mqsaor(std::int32_t setno, std::int32_t exsetn, std::int32_t offset, std::int32_t indno, std::int32_t infun,
            std::int32_t rdlno, std::int32_t sttok, std::int32_t mmnst, std::span<const std::int32_t> stiscn,
            std::span<const std::int32_t> stiecn, std::span<const std::int32_t> stisin,
            std::span<const std::int32_t> stiein, std::span<const char> stelst, std::span<const std::int32_t> stadd,
            std::span<const std::int32_t> stszub, std::span<const std::string> stnam, std::int32_t eltun,
            std::int32_t mmstel, std::span<const std::string> setelt, std::int32_t mmnin,
            std::span<const std::string> innam, std::string& errmes);
void mqscvi(std::int32_t tstval, std::int32_t mmntp, std::int32_t tppos, std::span<const std::int32_t> tpcsip,
            std::span<const std::int32_t> tpncsi, std::int32_t dcsi, std::string_view dname,
            std::span<const std::int32_t> tpcsi, std::string& errmes);
void mqsel(std::int32_t lineno, std::string_view line, std::string& errmes);
void mqsesc(bool echo, bool& eof, std::string& errmes);
void mqsgnl(std::int32_t lstlno, bool echo, bool& eof, std::string& line, std::int32_t& length, std::string& errmes);
void mqsgnt(bool echo, std::string& type, std::int32_t& sttok, std::string& token, std::int32_t& ltoken,
            std::string& errmes);
void mqsgsc(std::string_view chstr, bool echo, bool mlkahd, bool& eof, bool& chfnd, std::string& errmes);
void mqsme(std::int32_t selno, std::int32_t secpos, std::string& errmes);
void mqsse(std::int32_t selno, std::int32_t secpos, std::string& errmes);
void mqssnm(std::int32_t selno, std::int32_t secpos, std::string& errmes);
void mqttk9(std::int32_t unit, std::int32_t dim, std::string_view dname, std::span<const std::int32_t> array,
            std::int32_t stpos, std::span<const std::int32_t> tktp, std::span<const std::int32_t> tkint,
            std::span<const std::string> tkchar, std::int32_t& nrec, std::string& errmes);
void mqcnsi(std::string& errmes);
void mqincp(std::int32_t testva, std::int32_t parval, std::string_view parnam, std::string& errmes);
void mqtmo(std::int32_t unit, std::int32_t dim, std::string_view dname, std::span<const std::int32_t> array,
           std::int32_t stpos, std::int32_t mapno, std::span<const std::int32_t> mapos, std::int32_t& nrec,
           std::string& errmes);

}  // namespace hv
