#pragma once
// The stand-in vendor libraries answer from a script the test writes: a file named by an
// environment variable, one answer per line ("#" starts a comment). The file is consumed when
// it is read, so each test sets its own answers.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace roteiros {

inline std::vector<std::string> Dividir(const std::string &linha, char sep)
{
    std::vector<std::string> partes;
    size_t inicio = 0;
    for (;;) {
        const size_t p = linha.find(sep, inicio);
        partes.push_back(linha.substr(inicio, p == std::string::npos ? std::string::npos : p - inicio));
        if (p == std::string::npos)
            return partes;
        inicio = p + 1;
    }
}

// The script's answer lines (no line end, no blank or comment line); none when no script waits.
inline std::optional<std::vector<std::string>> Ler(const char *variavel)
{
    const char *caminho = std::getenv(variavel);
    if (!caminho || !*caminho)
        return std::nullopt;
    FILE *f = std::fopen(caminho, "rb");
    if (!f)
        return std::nullopt;
    std::string texto;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        texto.append(buf, n);
    std::fclose(f);
    std::remove(caminho);
    std::vector<std::string> linhas;
    for (std::string linha : Dividir(texto, '\n')) {
        if (!linha.empty() && linha.back() == '\r')
            linha.pop_back();
        if (!linha.empty() && linha[0] != '#')
            linhas.push_back(linha);
    }
    return linhas;
}

} // namespace roteiros
