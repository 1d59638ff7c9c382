// Stand-in for Control iD's iDBio fingerprint-reader library (libcidbio), for tests on
// machines without the maker's library. It simulates a reader with a finger always on it:
// captures give a fresh template and a small grey picture, two templates match when their
// texts are equal, templates saved by identifier live in memory.
//
// PRX_CIDBIO_ROTEIRO  path of a script. Read at the next call when the file exists, then
//                     deleted; its lines replace every queued reply.
// PRX_CIDBIO_REGISTRO path of the call log; one line appended per call.
//
// Script: "Function|result|name=value|..." (Function without the CIDBIO_ prefix), one line
// per call, taken in order by the calls of that function; '#' starts a comment line. A
// function with no scripted reply left behaves as the simulated reader. Names:
//   template, mensagem, valor, info1..info3  text handed out; "(nulo)" leaves the pointer empty
//   largura, altura, qualidade, score, id    the integers handed back
//   imagem=(nulo)                            no image buffer
//   bytes=N                                  size of the image buffer (default width × height);
//                                            pixel i holds i mod 256
//   ids=5,3,9 or ids=(nulo)                  the identifier list
//
// Log: "Function|name=value|...". Every buffer handed out is named "#n" in the line of the
// call ("template=#3"); its release is logged as "FreeString|#3" (or FreeByteArray,
// FreeIDArray), with "|tipo-errado" when freed by the wrong function and "desconhecido" for a
// pointer the library never handed out.

#include "../comum/roteiro.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The entry points keep their C names and default visibility, so the shared library exports them
// under those names even when the build hides symbols by default.
#define EXPORTA extern "C" __attribute__((visibility("default")))

namespace {

using Campos = std::map<std::string, std::string>;

// One scripted reply. The result is 0 when the script line gives none or a non-number. Because the
// fields are a map, a name repeated on one line keeps its last value.
struct Resposta {
    int resultado = 0;
    Campos campos;
};

// One queue of replies per function name, without the CIDBIO_ prefix. Each call takes at most one
// reply from the front of its queue.
std::map<std::string, std::deque<Resposta>> g_filas;
// Saved templates in save order. The front entry is the default answer of CaptureAndIdentify.
// Identifiers stay unique because SaveTemplate and CaptureAndEnroll both look an identifier up
// before appending.
std::vector<std::pair<int64_t, std::string>> g_templates; // in the order they were saved
// Values stored by SetParameter. GetParameter reads them back, and an unset one reads as an empty
// text.
std::map<int, std::string> g_parametros;
// Counts every CaptureImageAndTemplate call, scripted or not, so the default template names keep
// increasing.
int g_capturas = 0;
// Last buffer number handed out. Numbers start at 1 and are never reused within a process.
int g_buffers = 0;

// Which release function matches a buffer: FreeString, FreeByteArray or FreeIDArray.
enum class Tipo { Texto, Bytes, Ids };
// Buffers handed out and not yet released, keyed by address. An entry is erased on release, so an
// address that malloc reuses later gets a fresh number.
std::map<void *, std::pair<int, Tipo>> g_entregues;

// Runs at the start of every scripted lookup. When the script file exists, every queue is
// discarded, including replies not yet used, and rebuilt from the file. When no file waits, the
// queues stay as they are.
void carregarRoteiro()
{
    const std::optional<std::vector<std::string>> linhas = roteiros::Ler("PRX_CIDBIO_ROTEIRO");
    if (!linhas)
        return;
    g_filas.clear();
    for (const std::string &linha : *linhas) {
        // The first part is the function name, the second the result, and the rest are name=value
        // fields. A field without '=' is ignored.
        const std::vector<std::string> partes = roteiros::Dividir(linha, '|');
        Resposta r;
        if (partes.size() > 1)
            r.resultado = std::atoi(partes[1].c_str());
        for (size_t i = 2; i < partes.size(); ++i) {
            const size_t igual = partes[i].find('=');
            if (igual != std::string::npos)
                r.campos[partes[i].substr(0, igual)] = partes[i].substr(igual + 1);
        }
        g_filas[partes[0]].push_back(r);
    }
}

// Takes the next reply for funcao. When it returns false, r is left as a default reply with an
// empty field map. Callers then read only defaults through campo and inteiro.
bool roteiro(const char *funcao, Resposta &r)
{
    carregarRoteiro();
    auto it = g_filas.find(funcao);
    if (it == g_filas.end() || it->second.empty())
        return false;
    r = it->second.front();
    it->second.pop_front();
    return true;
}

// Each line is opened, appended and closed on every call, so the log is complete even if the test
// process stops abruptly. No variable, or an empty one, means no log.
void registrar(const std::string &linha)
{
    const char *caminho = std::getenv("PRX_CIDBIO_REGISTRO");
    if (!caminho || !*caminho)
        return;
    if (FILE *f = std::fopen(caminho, "ab")) {
        std::fwrite(linha.data(), 1, linha.size(), f);
        std::fputc('\n', f);
        std::fclose(f);
    }
}

// Registers p with the next number and returns the name the log uses for it, such as "#3" for the
// third buffer handed out.
std::string entregar(void *p, Tipo tipo)
{
    const int n = ++g_buffers;
    g_entregues[p] = {n, tipo};
    return "#" + std::to_string(n);
}

// Hands out a text (NUL-terminated); "(nulo)" leaves the pointer empty. The log part.
std::string darTexto(char **destino, const std::string &valor)
{
    // The pointer is left as the caller passed it, and the log shows "(nulo)" instead of a buffer
    // number.
    if (valor == "(nulo)")
        return "(nulo)";
    char *p = static_cast<char *>(std::malloc(valor.size() + 1));
    std::memcpy(p, valor.c_str(), valor.size() + 1);
    *destino = p;
    return entregar(p, Tipo::Texto);
}

// Hands out a picture whose pixel i holds i mod 256. With the default 4 × 3 size the 12 bytes are
// 0 through 11. With bytes=300, pixel 299 holds 43.
std::string darImagem(unsigned char **destino, int largura, int altura, const Campos &c)
{
    auto it = c.find("imagem");
    if (it != c.end() && it->second == "(nulo)")
        return "(nulo)";
    // The size is computed in long, and the "bytes" field overrides it whatever the width and
    // height are.
    long bytes = long(largura) * altura;
    if (auto b = c.find("bytes"); b != c.end())
        bytes = std::atol(b->second.c_str());
    // At least one byte is allocated, so a zero or negative size still gives a pointer that can be
    // numbered and released.
    auto *p = static_cast<unsigned char *>(std::malloc(size_t(bytes > 0 ? bytes : 1)));
    for (long i = 0; i < bytes; ++i)
        p[i] = static_cast<unsigned char>(i % 256);
    *destino = p;
    return entregar(p, Tipo::Bytes);
}

// Scripted text for nome, or padrao when the reply has no such field.
std::string campo(const Campos &c, const char *nome, const std::string &padrao)
{
    auto it = c.find(nome);
    return it == c.end() ? padrao : it->second;
}

// Scripted integer for nome, or padrao when absent. A non-numeric value reads as 0 through atoi.
int inteiro(const Campos &c, const char *nome, int padrao)
{
    auto it = c.find(nome);
    return it == c.end() ? padrao : std::atoi(it->second.c_str());
}

// Linear search by identifier. The returned pointer points into g_templates, so it is valid only
// until the next append or erase.
std::string *templateDe(int64_t id)
{
    for (auto &[i, t] : g_templates)
        if (i == id)
            return &t;
    return nullptr;
}

// An address never handed out, or already released, is only logged and not freed. A known address
// is freed even when released by the wrong function, and the mismatch is marked in the log.
void liberar(void *p, Tipo tipo, const char *funcao)
{
    auto it = g_entregues.find(p);
    if (it == g_entregues.end()) {
        registrar(std::string(funcao) + "|desconhecido");
        return;
    }
    registrar(std::string(funcao) + "|#" + std::to_string(it->second.first)
              + (it->second.second == tipo ? "" : "|tipo-errado"));
    g_entregues.erase(it);
    std::free(p);
}

// For functions whose only output is the result: a scripted result wins, otherwise padrao. The
// caller's argument text goes between the name and the result in the log.
int simples(const char *funcao, int padrao, const std::string &argumentos = std::string())
{
    Resposta r;
    const int resultado = roteiro(funcao, r) ? r.resultado : padrao;
    registrar(std::string(funcao) + argumentos + "|resultado=" + std::to_string(resultado));
    return resultado;
}

// Shared by CaptureImage and CheckFingerprint. Without a script the field map is empty, so the
// picture is 4 × 3 and the result is 0.
int imagem(const char *funcao, unsigned char **img, int *largura, int *altura)
{
    Resposta r;
    const bool roteirizada = roteiro(funcao, r);
    *largura = inteiro(r.campos, "largura", 4);
    *altura = inteiro(r.campos, "altura", 3);
    const std::string i = darImagem(img, *largura, *altura, r.campos);
    registrar(std::string(funcao) + "|resultado=" + std::to_string(roteirizada ? r.resultado : 0) + "|imagem=" + i
              + "|largura=" + std::to_string(*largura) + "|altura=" + std::to_string(*altura));
    return roteirizada ? r.resultado : 0;
}

}

EXPORTA int CIDBIO_Init()
{
    return simples("Init", 0);
}

EXPORTA int CIDBIO_Terminate()
{
    return simples("Terminate", 0);
}

EXPORTA int CIDBIO_GetErrorMessage(int codigo, char **mensagem)
{
    Resposta r;
    const bool roteirizada = roteiro("GetErrorMessage", r);
    const std::string m = darTexto(mensagem, campo(r.campos, "mensagem", "Erro " + std::to_string(codigo) + " do leitor simulado"));
    const int resultado = roteirizada ? r.resultado : 0;
    registrar("GetErrorMessage|codigo=" + std::to_string(codigo) + "|mensagem=" + m + "|resultado="
              + std::to_string(resultado));
    return resultado;
}

EXPORTA int CIDBIO_CaptureImageAndTemplate(char **tpl, unsigned char **img, int *largura, int *altura, int *qualidade)
{
    Resposta r;
    const bool roteirizada = roteiro("CaptureImageAndTemplate", r);
    // The counter advances before the name is built, so the first unscripted capture gives
    // "TPL-SIMULADO-1", the next "TPL-SIMULADO-2", and so on.
    ++g_capturas;
    const std::string t = darTexto(tpl, campo(r.campos, "template", "TPL-SIMULADO-" + std::to_string(g_capturas)));
    *largura = inteiro(r.campos, "largura", 4);
    *altura = inteiro(r.campos, "altura", 3);
    *qualidade = inteiro(r.campos, "qualidade", 80);
    const std::string i = darImagem(img, *largura, *altura, r.campos);
    const int resultado = roteirizada ? r.resultado : 0;
    registrar("CaptureImageAndTemplate|resultado=" + std::to_string(resultado) + "|template=" + t + "|imagem=" + i
              + "|largura=" + std::to_string(*largura) + "|altura=" + std::to_string(*altura));
    return resultado;
}

EXPORTA int CIDBIO_MatchTemplates(const char *t1, const char *t2, int *score)
{
    Resposta r;
    const bool roteirizada = roteiro("MatchTemplates", r);
    // Templates match only when their texts are equal byte for byte. The default is result 0 and
    // score 100 for a match, and result 1 and score 0 otherwise. A scripted score or result
    // overrides either one independently.
    const bool iguais = std::strcmp(t1, t2) == 0;
    *score = inteiro(r.campos, "score", iguais ? 100 : 0);
    const int resultado = roteirizada ? r.resultado : (iguais ? 0 : 1);
    registrar(std::string("MatchTemplates|t1=") + t1 + "|t2=" + t2 + "|resultado=" + std::to_string(resultado));
    return resultado;
}

EXPORTA int CIDBIO_CaptureImage(unsigned char **img, int *largura, int *altura)
{
    return imagem("CaptureImage", img, largura, altura);
}

EXPORTA int CIDBIO_CheckFingerprint(unsigned char **img, int *largura, int *altura)
{
    return imagem("CheckFingerprint", img, largura, altura);
}

EXPORTA int CIDBIO_CaptureAndEnroll(int64_t id)
{
    // Enrolling an identifier already saved keeps its current template. A new one gets
    // "TPL-ID-<id>", for example "TPL-ID-7". The template is stored even when the scripted result
    // reports a failure.
    if (!templateDe(id))
        g_templates.emplace_back(id, "TPL-ID-" + std::to_string(id));
    return simples("CaptureAndEnroll", 0, "|id=" + std::to_string(id));
}

EXPORTA int CIDBIO_CaptureAndIdentify(int64_t *id, int *score, int *qualidade)
{
    Resposta r;
    const bool roteirizada = roteiro("CaptureAndIdentify", r);
    // Without a script, identification always "finds" the earliest saved template, with score 100.
    // With none saved it returns 1 and identifier 0. The identifier passes through int on its way
    // out.
    const bool algum = !g_templates.empty();
    *id = inteiro(r.campos, "id", algum ? int(g_templates.front().first) : 0);
    *score = inteiro(r.campos, "score", algum ? 100 : 0);
    *qualidade = inteiro(r.campos, "qualidade", 80);
    const int resultado = roteirizada ? r.resultado : (algum ? 0 : 1);
    registrar("CaptureAndIdentify|resultado=" + std::to_string(resultado));
    return resultado;
}

EXPORTA int CIDBIO_CaptureAndMatch(int64_t id, int *score, int *qualidade)
{
    Resposta r;
    const bool roteirizada = roteiro("CaptureAndMatch", r);
    // Default result 0 and score 100 when the identifier is saved, and 1 and 0 when it is not. The
    // stored text itself is not compared.
    const bool existe = templateDe(id) != nullptr;
    *score = inteiro(r.campos, "score", existe ? 100 : 0);
    *qualidade = inteiro(r.campos, "qualidade", 80);
    const int resultado = roteirizada ? r.resultado : (existe ? 0 : 1);
    registrar("CaptureAndMatch|id=" + std::to_string(id) + "|resultado=" + std::to_string(resultado));
    return resultado;
}

EXPORTA int CIDBIO_CancelCapture()
{
    return simples("CancelCapture", 0);
}

EXPORTA int CIDBIO_ExtractTemplateFromImage(int largura, int altura, const unsigned char *img, char **tpl, int qualidade)
{
    Resposta r;
    const bool roteirizada = roteiro("ExtractTemplateFromImage", r);
    // The default template name is built from the sum of the pixel bytes. The 4 × 3 picture handed
    // out by the capture calls sums to 0 + 1 + ... + 11 = 66, giving "TPL-IMG-66". A null image
    // sums to 0.
    unsigned soma = 0;
    for (long i = 0; img && i < long(largura) * altura; ++i)
        soma += img[i];
    const std::string t = darTexto(tpl, campo(r.campos, "template", "TPL-IMG-" + std::to_string(soma)));
    const int resultado = roteirizada ? r.resultado : 0;
    registrar("ExtractTemplateFromImage|largura=" + std::to_string(largura) + "|altura=" + std::to_string(altura)
              + "|soma=" + std::to_string(soma) + "|qualidade=" + std::to_string(qualidade) + "|template=" + t
              + "|resultado=" + std::to_string(resultado));
    return resultado;
}

EXPORTA int CIDBIO_MergeTemplates(const char *t1, const char *t2, const char *t3, char **resultadoTpl)
{
    Resposta r;
    const bool roteirizada = roteiro("MergeTemplates", r);
    // The default merged template is the three texts joined with '+', for example "A+B+C".
    const std::string t = darTexto(resultadoTpl, campo(r.campos, "template", std::string(t1) + "+" + t2 + "+" + t3));
    const int resultado = roteirizada ? r.resultado : 0;
    registrar(std::string("MergeTemplates|t1=") + t1 + "|t2=" + t2 + "|t3=" + t3 + "|template=" + t
              + "|resultado=" + std::to_string(resultado));
    return resultado;
}

EXPORTA int CIDBIO_MatchTemplateByID(int64_t id, const char *tpl, int *score)
{
    // The score is decided here from the stored text and is not scriptable. Only the result can be
    // scripted, through simples.
    const std::string *guardado = templateDe(id);
    const bool iguais = guardado && *guardado == tpl;
    *score = iguais ? 100 : 0;
    return simples("MatchTemplateByID", iguais ? 0 : 1, "|id=" + std::to_string(id) + "|t=" + tpl);
}

EXPORTA int CIDBIO_GetTemplateIDs(int64_t **ids, int *quantos)
{
    Resposta r;
    const bool roteirizada = roteiro("GetTemplateIDs", r);
    std::vector<int64_t> lista;
    // There are three cases. "ids=(nulo)" hands out nothing and leaves *ids as passed. A scripted
    // list is parsed, skipping empty items, so "5,,3" gives 5 and 3. With no ids field, the saved
    // identifiers are returned in save order.
    const std::string dados = campo(r.campos, "ids", "");
    std::string parte = "(nulo)";
    if (dados != "(nulo)") {
        if (r.campos.count("ids")) {
            for (const std::string &s : roteiros::Dividir(dados, ','))
                if (!s.empty())
                    lista.push_back(std::strtoll(s.c_str(), nullptr, 10));
        } else {
            for (const auto &[id, t] : g_templates)
                lista.push_back(id);
        }
        // At least one element is allocated, so an empty list still hands out a numbered buffer,
        // with *quantos set to 0.
        auto *p = static_cast<int64_t *>(std::malloc(sizeof(int64_t) * (lista.empty() ? 1 : lista.size())));
        if (!lista.empty())
            std::memcpy(p, lista.data(), sizeof(int64_t) * lista.size());
        *ids = p;
        parte = entregar(p, Tipo::Ids);
    }
    *quantos = int(lista.size());
    const int resultado = roteirizada ? r.resultado : 0;
    registrar("GetTemplateIDs|ids=" + parte + "|quantos=" + std::to_string(*quantos) + "|resultado="
              + std::to_string(resultado));
    return resultado;
}

EXPORTA int CIDBIO_GetTemplate(int64_t id, char **tpl)
{
    Resposta r;
    const bool roteirizada = roteiro("GetTemplate", r);
    const std::string *guardado = templateDe(id);
    // A text is handed out only when the identifier is saved or the script supplies a template.
    // Otherwise *tpl keeps what the caller passed and the log shows "(nulo)".
    const std::string t = guardado || r.campos.count("template")
        ? darTexto(tpl, campo(r.campos, "template", guardado ? *guardado : ""))
        : std::string("(nulo)");
    // Unscripted, the result is 0 for a saved identifier and 1 for an unknown one.
    const int resultado = roteirizada ? r.resultado : (guardado ? 0 : 1);
    registrar("GetTemplate|id=" + std::to_string(id) + "|template=" + t + "|resultado=" + std::to_string(resultado));
    return resultado;
}

EXPORTA int CIDBIO_SaveTemplate(int64_t id, const char *tpl)
{
    // Saving an existing identifier replaces its text in place, so it keeps its position in the
    // save order. A new identifier goes to the end.
    if (std::string *t = templateDe(id))
        *t = tpl;
    else
        g_templates.emplace_back(id, tpl);
    return simples("SaveTemplate", 0, "|id=" + std::to_string(id) + "|t=" + tpl);
}

EXPORTA int CIDBIO_DeleteTemplate(int64_t id)
{
    bool achou = false;
    // Identifiers are unique, so stopping at the first match removes the only one. The result is 1
    // when nothing was found.
    for (auto it = g_templates.begin(); it != g_templates.end(); ++it)
        if (it->first == id) {
            g_templates.erase(it);
            achou = true;
            break;
        }
    return simples("DeleteTemplate", achou ? 0 : 1, "|id=" + std::to_string(id));
}

EXPORTA int CIDBIO_DeleteAllTemplates()
{
    g_templates.clear();
    return simples("DeleteAllTemplates", 0);
}

EXPORTA int CIDBIO_SetParameter(int parametro, const char *valor)
{
    g_parametros[parametro] = valor;
    return simples("SetParameter", 0, "|parametro=" + std::to_string(parametro) + "|valor=" + valor);
}

EXPORTA int CIDBIO_GetParameter(int parametro, char **valor)
{
    Resposta r;
    const bool roteirizada = roteiro("GetParameter", r);
    // Indexing the map inserts an empty value for a parameter never set, so an unset parameter is
    // handed out as an empty text.
    const std::string v = darTexto(valor, campo(r.campos, "valor", g_parametros[parametro]));
    const int resultado = roteirizada ? r.resultado : 0;
    registrar("GetParameter|parametro=" + std::to_string(parametro) + "|valor=" + v + "|resultado="
              + std::to_string(resultado));
    return resultado;
}

EXPORTA int CIDBIO_GetDeviceInfo(char **info1, char **info2, char **info3)
{
    Resposta r;
    const bool roteirizada = roteiro("GetDeviceInfo", r);
    const std::string a = darTexto(info1, campo(r.campos, "info1", "1.0.0"));
    const std::string b = darTexto(info2, campo(r.campos, "info2", "SIMULADO-0001"));
    const std::string c = darTexto(info3, campo(r.campos, "info3", "iDBio simulado"));
    const int resultado = roteirizada ? r.resultado : 0;
    registrar("GetDeviceInfo|info1=" + a + "|info2=" + b + "|info3=" + c + "|resultado=" + std::to_string(resultado));
    return resultado;
}

EXPORTA int CIDBIO_UpdateFirmware(const char *caminho)
{
    // The file is only opened to check that it can be read, and nothing is sent. The result is 0
    // when it opens and 1 when it does not.
    FILE *f = std::fopen(caminho, "rb");
    if (f)
        std::fclose(f);
    return simples("UpdateFirmware", f ? 0 : 1, std::string("|caminho=") + caminho);
}

EXPORTA void CIDBIO_FreeString(char *p)
{
    liberar(p, Tipo::Texto, "FreeString");
}

EXPORTA void CIDBIO_FreeByteArray(unsigned char *p)
{
    liberar(p, Tipo::Bytes, "FreeByteArray");
}

#ifndef PRX_SEM_FREEIDARRAY
// Building with PRX_SEM_FREEIDARRAY leaves this entry point out of the library.
EXPORTA void CIDBIO_FreeIDArray(int64_t *p)
{
    liberar(p, Tipo::Ids, "FreeIDArray");
}
#endif
