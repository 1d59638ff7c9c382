// Stand-in for the RWTech vendor library (authotelcom), for tests on machines without the
// maker's library. It talks to no clock: every reply comes from a script, and every call is
// written to a call log.
//
// PRX_AUTHOTELCOM_ROTEIRO  path of the script. Read at the next call when the file exists,
//                          then deleted; its lines replace every queued reply.
// PRX_AUTHOTELCOM_REGISTRO path of the call log; one line appended per call.
//
// Script: one reply per line, taken in order by the calls of that entry point; '#' starts a
// comment line. A call with no reply left returns false and fills nothing.
//   configura|<reply text>
//   leEmpregadorTCP|<32-bit result, e.g. 1, 0 or 0x100>|Situacao=0|Texto3=12345678000199|Texto5=Name ...
//   leTrabalhadorTCP|1|Situacao=0|RegistrosTotal=3|RegistroAtual=0|Texto8=...
//   enviaTrabalhadorTCP|1|Situacao=0
//   recebeMarcacoesTCP|1|Situacao=0|marcacao0=NSR;PIS;day;month;year;hour;minute|...
// Fields named Situacao, RegistrosTotal and RegistroAtual go into the parameters, TextoN
// into the record, marcacaoK into slot K of the punch buffer (other slots are left as
// the caller passed them). Texts are copied byte for byte (write the script in Windows-1252).
//
// Log lines: the entry point, then name=value pairs separated by '|': the parameters as the
// caller passed them, the record's non-empty texts, and for recebeMarcacoesTCP the highest
// index, the NSR argument and the NSR of each slot ("slots=a,b,...").
//
// The records are read at the byte offsets of the library's layout, independently of the
// program's own declarations.

#include "../comum/roteiro.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#define EXPORTA extern "C" __attribute__((visibility("default")))

namespace {

struct Resposta {
    std::string resultado;
    std::vector<std::pair<std::string, std::string>> campos;
};

std::map<std::string, std::deque<Resposta>> g_filas;
std::string g_configura; // keeps the last configura reply alive for the caller

void carregarRoteiro()
{
    const std::optional<std::vector<std::string>> linhas = roteiros::Ler("PRX_AUTHOTELCOM_ROTEIRO");
    if (!linhas)
        return;
    g_filas.clear();
    for (const std::string &linha : *linhas) {
        const size_t p = linha.find('|');
        const std::string entrada = linha.substr(0, p);
        Resposta r;
        if (p != std::string::npos) {
            if (entrada == "configura") {
                r.resultado = linha.substr(p + 1);
            } else {
                std::vector<std::string> partes = roteiros::Dividir(linha.substr(p + 1), '|');
                r.resultado = partes[0];
                for (size_t i = 1; i < partes.size(); ++i) {
                    const size_t igual = partes[i].find('=');
                    if (igual != std::string::npos)
                        r.campos.emplace_back(partes[i].substr(0, igual), partes[i].substr(igual + 1));
                }
            }
        }
        g_filas[entrada].push_back(r);
    }
}

bool proxima(const std::string &entrada, Resposta &r)
{
    carregarRoteiro();
    auto it = g_filas.find(entrada);
    if (it == g_filas.end() || it->second.empty())
        return false;
    r = it->second.front();
    it->second.pop_front();
    return true;
}

void registrar(const std::string &linha)
{
    const char *caminho = std::getenv("PRX_AUTHOTELCOM_REGISTRO");
    if (!caminho || !*caminho)
        return;
    if (FILE *f = std::fopen(caminho, "ab")) {
        std::fwrite(linha.data(), 1, linha.size(), f);
        std::fputc('\n', f);
        std::fclose(f);
    }
}

unsigned le16(const unsigned char *p)
{
    return unsigned(p[0]) | unsigned(p[1]) << 8;
}

uint32_t le32(const unsigned char *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void escreve16(unsigned char *p, unsigned v)
{
    p[0] = v & 0xFF;
    p[1] = (v >> 8) & 0xFF;
}

void escreve32(unsigned char *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = (v >> (8 * i)) & 0xFF;
}

// A text field of at most m characters: length byte, then the characters.
std::string texto(const unsigned char *p, int m)
{
    if (p[0] > m)
        return "#tamanho=" + std::to_string(p[0]);
    return std::string(reinterpret_cast<const char *>(p + 1), p[0]);
}

void escreveTexto(unsigned char *p, int m, const std::string &valor)
{
    const size_t n = valor.size() > size_t(m) ? size_t(m) : valor.size();
    std::memset(p + 1, 0, size_t(m));
    std::memcpy(p + 1, valor.data(), n);
    p[0] = static_cast<unsigned char>(n);
}

// TParametrosDLL, 288 bytes.
std::string parametros(const unsigned char *p)
{
    return "RegistrosTotal=" + std::to_string(le16(p)) + "|RegistroAtual=" + std::to_string(le16(p + 2))
        + "|PrimeiraChamada=" + std::to_string(p[4]) + "|Situacao=" + std::to_string(p[5])
        + "|PortaTCP=" + std::to_string(le16(p + 6)) + "|ByteFixo=" + std::to_string(p[8])
        + "|CodigoModelo=" + std::to_string(p[9]) + "|EnderecoIP=" + texto(p + 10, 15)
        + "|TextoFixo=" + texto(p + 26, 255) + "|VelocidadeDLL=" + std::to_string(int32_t(le32(p + 284)));
}

// TRegistroDLL: fourteen text fields of 255 characters, field N at 256 * N.
std::string registro(const unsigned char *r)
{
    std::string s;
    for (int i = 0; i < 14; ++i) {
        const unsigned char *campo = r + 256 * i;
        if (campo[0] != 0)
            s += "|Texto" + std::to_string(i) + "=" + texto(campo, 255);
    }
    return s;
}

void aplicarParametro(unsigned char *p, const std::string &nome, const std::string &valor)
{
    const unsigned v = unsigned(std::strtoul(valor.c_str(), nullptr, 10));
    if (nome == "Situacao")
        p[5] = v & 0xFF;
    else if (nome == "RegistrosTotal")
        escreve16(p, v);
    else if (nome == "RegistroAtual")
        escreve16(p + 2, v);
}

uint32_t trocaRegistro(const char *entrada, void *reg, void *par)
{
    auto *r = static_cast<unsigned char *>(reg);
    auto *p = static_cast<unsigned char *>(par);
    registrar(std::string(entrada) + "|" + parametros(p) + registro(r));
    Resposta resposta;
    if (!proxima(entrada, resposta))
        return 0;
    for (const auto &[nome, valor] : resposta.campos) {
        if (nome.rfind("Texto", 0) == 0) {
            const int n = std::atoi(nome.c_str() + 5);
            if (n >= 0 && n < 14)
                escreveTexto(r + 256 * n, 255, valor);
        } else {
            aplicarParametro(p, nome, valor);
        }
    }
    return uint32_t(std::strtoul(resposta.resultado.c_str(), nullptr, 0));
}

}

EXPORTA const char *configura(const char *a1, const char *a2, const char *a3, const char *a4, const char *a5,
                              const char *a6, const char *a7, const char *a8, const char *a9, const char *a10,
                              int32_t i11, int32_t i12, int32_t i13, int32_t i14, int32_t i15, int32_t i16,
                              int32_t i17, int32_t i18)
{
    std::string linha = "configura";
    for (const char *t : {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10})
        linha += std::string("|") + (t ? t : "(nulo)");
    for (int32_t i : {i11, i12, i13, i14, i15, i16, i17, i18})
        linha += "|" + std::to_string(i);
    registrar(linha);
    Resposta r;
    g_configura = proxima("configura", r) ? r.resultado : std::string();
    return g_configura.c_str();
}

EXPORTA void fecharComunicacao()
{
    registrar("fecharComunicacao");
}

EXPORTA uint32_t leEmpregadorTCP(void *registro, void *parametros)
{
    return trocaRegistro("leEmpregadorTCP", registro, parametros);
}

EXPORTA uint32_t leTrabalhadorTCP(void *registro, void *parametros)
{
    return trocaRegistro("leTrabalhadorTCP", registro, parametros);
}

EXPORTA uint32_t enviaTrabalhadorTCP(void *registro, void *parametros)
{
    return trocaRegistro("enviaTrabalhadorTCP", registro, parametros);
}

#ifndef PRX_SEM_LEDIGITAIS
EXPORTA uint32_t leDigitaisTCP(void *registro, void *parametros)
{
    return trocaRegistro("leDigitaisTCP", registro, parametros);
}
#endif

// TMarcacaoDLL, 28 bytes: NSR at 0, PIS (12 characters) at 8, day 21, month 22, year 24,
// hour 26, minute 27.
EXPORTA uint32_t recebeMarcacoesTCP(void *marcacoes, int32_t ultimo, void *par, int32_t nsr)
{
    auto *m = static_cast<unsigned char *>(marcacoes);
    auto *p = static_cast<unsigned char *>(par);
    std::string slots;
    for (int i = 0; i <= ultimo && i < 10; ++i)
        slots += (i ? "," : "") + std::to_string(le32(m + 28 * i));
    registrar("recebeMarcacoesTCP|ultimo=" + std::to_string(ultimo) + "|NSR=" + std::to_string(nsr) + "|"
              + parametros(p) + "|slots=" + slots);
    Resposta resposta;
    if (!proxima("recebeMarcacoesTCP", resposta))
        return 0;
    for (const auto &[nome, valor] : resposta.campos) {
        if (nome.rfind("marcacao", 0) == 0) {
            const int k = std::atoi(nome.c_str() + 8);
            if (k < 0 || k > ultimo || k >= 10)
                continue;
            const std::vector<std::string> v = roteiros::Dividir(valor, ';');
            if (v.size() != 7)
                continue;
            unsigned char *s = m + 28 * k;
            escreve32(s, uint32_t(std::strtoul(v[0].c_str(), nullptr, 10)));
            escreveTexto(s + 8, 12, v[1]);
            s[21] = static_cast<unsigned char>(std::atoi(v[2].c_str()));
            s[22] = static_cast<unsigned char>(std::atoi(v[3].c_str()));
            escreve16(s + 24, unsigned(std::atoi(v[4].c_str())));
            s[26] = static_cast<unsigned char>(std::atoi(v[5].c_str()));
            s[27] = static_cast<unsigned char>(std::atoi(v[6].c_str()));
        } else {
            aplicarParametro(p, nome, valor);
        }
    }
    return uint32_t(std::strtoul(resposta.resultado.c_str(), nullptr, 0));
}
