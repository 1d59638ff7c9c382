// prontivexrep-xlsx: writes a workbook with libxlsxwriter from lines read on standard input, one
// cell or setting a line, fields separated by tabs (rows and columns from 0). In every field a
// backslash escapes: "\\" is a backslash, "\t" a tab, "\n" a line break, "\r" a carriage return.
//   sheet <name>                 adds a worksheet (the cells go to the last one added)
//   width <col> <width>          the column's width, in characters
//   format <id> <code>           a number format by its code ("dd/mm/yyyy")
//   formatindex <id> <index>     a built-in number format (14)
//   s <row> <col> <text>
//   n <row> <col> <number> [format id]
//   b <row> <col> <0|1>
//   d <row> <col> <yyyy-mm-dd | hh:mm | yyyy-mm-dd hh:mm> <format id>
//   fn <row> <col> <formula> <number>
//   fs <row> <col> <formula> <text>
// Texts keep what XML can hold: U+FFFE and U+FFFF are dropped, bytes that are not UTF-8 become
// U+FFFD, other control characters and a literal "_xHHHH_" are written in the format's escape
// (_xHHHH_, and _x005F_ for the underscore), so that a spreadsheet program reads them as typed.
// A malformed line (a field missing, a row, column, number or date that does not read) stops
// the workbook with its reason.
// The workbook is written beside the file named and put in its place only when complete: a
// failure leaves an earlier file as it was. Exit status 0 on success; otherwise the reason, in
// Portuguese, on standard error (the program shows it to the user).
//
// A program of its own: libxlsxwriter and QuaZip (which the program reads .xlsx with) both
// export the minizip functions, so the two cannot share one process.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <xlsxwriter.h>

namespace {

std::string SemEscapes(const std::string &t)
{
    std::string r;
    r.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '\\' || i + 1 == t.size()) {
            r += t[i];
            continue;
        }
        switch (t[++i]) {
        case 't': r += '\t'; break;
        case 'n': r += '\n'; break;
        case 'r': r += '\r'; break;
        default: r += t[i]; break;
        }
    }
    return r;
}

std::vector<std::string> Campos(const std::string &linha)
{
    std::vector<std::string> c;
    std::string atual;
    std::istringstream in(linha);
    while (std::getline(in, atual, '\t'))
        c.push_back(SemEscapes(atual));
    return c;
}

// The digits of t from i, n of them, as a number; false when one is not a digit.
bool Digitos(const std::string &t, size_t i, size_t n, int &valor)
{
    if (i + n > t.size())
        return false;
    valor = 0;
    for (size_t k = i; k < i + n; ++k) {
        if (t[k] < '0' || t[k] > '9')
            return false;
        valor = valor * 10 + (t[k] - '0');
    }
    return true;
}

// "yyyy-mm-dd", "hh:mm" or "yyyy-mm-dd hh:mm"; false for anything else.
bool Momento(const std::string &t, lxw_datetime &d)
{
    d = lxw_datetime{};
    const auto hora = [&d, &t](size_t i) {
        return t.size() == i + 5 && t[i + 2] == ':' && Digitos(t, i, 2, d.hour) && Digitos(t, i + 3, 2, d.min)
               && d.hour < 24 && d.min < 60;
    };
    if (t.size() == 5)
        return hora(0);
    if (t.size() != 10 && t.size() != 16)
        return false;
    if (t[4] != '-' || t[7] != '-' || !Digitos(t, 0, 4, d.year) || !Digitos(t, 5, 2, d.month) || !Digitos(t, 8, 2, d.day)
        || d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31)
        return false;
    return t.size() == 10 || (t[10] == ' ' && hora(11));
}

// A row or column number: digits only, within the sheet.
bool Indice(const std::string &t, unsigned long limite, unsigned long &valor)
{
    if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos)
        return false;
    valor = std::stoul(t);
    return valor < limite;
}

bool Numero(const std::string &t, double &valor)
{
    if (t.empty())
        return false;
    char *fim = nullptr;
    valor = std::strtod(t.c_str(), &fim);
    return fim && *fim == '\0';
}

// The text as XML can hold it (see the top of this file).
std::string TextoXml(const std::string &t, bool escapar)
{
    std::string r;
    r.reserve(t.size());
    const auto hex = [&r](unsigned c) {
        char b[8];
        std::snprintf(b, sizeof b, "_x%04X_", c);
        r += b;
    };
    for (size_t i = 0; i < t.size();) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        // One character: its length and value, 0 for a malformed sequence.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        unsigned v = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        for (size_t k = 1; k < n; ++k) {
            const unsigned char d = i + k < t.size() ? static_cast<unsigned char>(t[i + k]) : 0;
            if ((d & 0xC0) != 0x80) {
                n = 0;
                break;
            }
            v = (v << 6) | (d & 0x3F);
        }
        static const unsigned menor[] = {0, 0, 0x80, 0x800, 0x10000};
        if (n == 0 || v < menor[n] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
            r += "\xEF\xBF\xBD"; // U+FFFD
            ++i;
            continue;
        }
        if (v == 0xFFFE || v == 0xFFFF) {
            i += n;
            continue;
        }
        if (escapar && v < 0x20 && v != '\t' && v != '\n') {
            hex(v);
            ++i;
            continue;
        }
        if (escapar && c == '_' && i + 6 < t.size() && t[i + 1] == 'x' && t[i + 6] == '_'
            && t.substr(i + 2, 4).find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
            r += "_x005F_";
            ++i;
            continue;
        }
        r.append(t, i, n);
        i += n;
    }
    return r;
}

int Falha(const std::string &mensagem)
{
    std::fprintf(stderr, "%s\n", mensagem.c_str());
    return 1;
}

// Reads the cells into the workbook; an empty text when all went in, else the reason.
std::string Preencher(lxw_workbook *wb)
{
    lxw_worksheet *ws = nullptr;
    std::map<std::string, lxw_format *> formatos;
    const auto formato = [&](const std::vector<std::string> &c, size_t i) -> lxw_format * {
        return c.size() > i ? formatos[c[i]] : nullptr;
    };
    std::string linha;
    while (std::getline(std::cin, linha)) {
        const std::vector<std::string> c = Campos(linha);
        if (c.empty())
            continue;
        const std::string &k = c[0];
        if (k == "sheet") {
            const std::string nome = c.size() > 1 ? TextoXml(c[1], false) : std::string();
            ws = workbook_add_worksheet(wb, c.size() > 1 ? nome.c_str() : nullptr);
            if (!ws)
                return "Nome de planilha inválido: " + nome;
            continue;
        }
        if (k == "format" || k == "formatindex") {
            if (c.size() < 3)
                return "Linha incompleta: " + linha;
            lxw_format *f = workbook_add_format(wb);
            if (k == "format")
                format_set_num_format(f, c[2].c_str());
            else
                format_set_num_format_index(f, static_cast<uint8_t>(std::atoi(c[2].c_str())));
            formatos[c[1]] = f;
            continue;
        }
        if (!ws)
            ws = workbook_add_worksheet(wb, nullptr);
        if (c.size() < 3)
            return "Linha incompleta: " + linha;
        unsigned long coluna = 0, linhaPlanilha = 0;
        double numero = 0;
        if (k == "width") {
            if (!Indice(c[1], LXW_COL_MAX, coluna) || !Numero(c[2], numero))
                return "Coluna ou largura inválida: " + linha;
            worksheet_set_column(ws, static_cast<lxw_col_t>(coluna), static_cast<lxw_col_t>(coluna), numero, nullptr);
            continue;
        }
        if (!Indice(c[1], LXW_ROW_MAX, linhaPlanilha) || !Indice(c[2], LXW_COL_MAX, coluna))
            return "Linha ou coluna inválida: " + linha;
        const lxw_row_t r = static_cast<lxw_row_t>(linhaPlanilha);
        const lxw_col_t col = static_cast<lxw_col_t>(coluna);
        lxw_error e = LXW_NO_ERROR;
        if (k == "s") {
            e = worksheet_write_string(ws, r, col, c.size() > 3 ? TextoXml(c[3], true).c_str() : "", nullptr);
        } else if (c.size() < 4) {
            return "Linha incompleta: " + linha;
        } else if (k == "n") {
            if (!Numero(c[3], numero))
                return "Número inválido: " + linha;
            e = worksheet_write_number(ws, r, col, numero, formato(c, 4));
        } else if (k == "b") {
            if (c[3] != "0" && c[3] != "1")
                return "Valor lógico inválido: " + linha;
            e = worksheet_write_boolean(ws, r, col, c[3] == "1", nullptr);
        } else if (k == "d") {
            lxw_datetime d;
            if (!Momento(c[3], d))
                return "Data ou hora inválida: " + linha;
            e = worksheet_write_datetime(ws, r, col, &d, formato(c, 4));
        } else if (k == "fn" && c.size() > 4) {
            if (!Numero(c[4], numero))
                return "Número inválido: " + linha;
            e = worksheet_write_formula_num(ws, r, col, TextoXml(c[3], false).c_str(), nullptr, numero);
        } else if (k == "fs" && c.size() > 4) {
            e = worksheet_write_formula_str(ws, r, col, TextoXml(c[3], false).c_str(), nullptr,
                                            TextoXml(c[4], true).c_str());
        } else {
            return "Linha desconhecida: " + linha;
        }
        if (e != LXW_NO_ERROR)
            return std::string(lxw_strerror(e)) + ": " + linha;
    }
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s arquivo.xlsx < celulas\n", argv[0]);
        return 2;
    }
    const std::string destino = argv[1];
    std::string temporario = destino + ".XXXXXX";
    const int fd = mkstemp(temporario.data());
    if (fd < 0)
        return Falha("Não foi possível criar o arquivo " + destino + ": " + std::strerror(errno));
    close(fd);
    lxw_workbook *wb = workbook_new(temporario.c_str());
    if (!wb) {
        unlink(temporario.c_str());
        return Falha("Não foi possível criar a pasta de trabalho " + destino + ".");
    }
    std::string erro;
    try {
        erro = Preencher(wb);
    } catch (const std::exception &e) {
        // Whatever the input: a reason and no file left behind, never an abort.
        erro = std::string("entrada inválida (") + e.what() + ")";
    }
    const lxw_error fechado = workbook_close(wb);
    if (!erro.empty() || fechado != LXW_NO_ERROR) {
        unlink(temporario.c_str());
        return Falha("Não foi possível gravar o arquivo " + destino + ": "
                     + (erro.empty() ? std::string(lxw_strerror(fechado)) : erro));
    }
    // The file gets the mode a new file of the user gets, not the temporary file's 0600.
    const mode_t mascara = umask(0);
    umask(mascara);
    chmod(temporario.c_str(), 0666 & ~mascara);
    if (std::rename(temporario.c_str(), destino.c_str()) != 0) {
        const std::string motivo = std::strerror(errno);
        unlink(temporario.c_str());
        return Falha("Não foi possível gravar o arquivo " + destino + ": " + motivo);
    }
    return 0;
}
