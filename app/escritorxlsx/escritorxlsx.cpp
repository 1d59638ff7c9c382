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
// A malformed line stops the workbook with its reason: a field missing; a row, column or number
// that does not read (not a number, infinite or "nan"); a date that is not on the calendar or
// before 1900, where the workbook's dates begin; a control character in a sheet name or a
// formula; a sheet name the workbook refuses (empty, over 31 characters, one of [ ] : * ? / \,
// an apostrophe at either end, the name of another sheet); a text over 32,767 characters; a
// line too long for the memory there is. A reason quotes at most 80 bytes of the line.
// The workbook is written beside the file named and put in its place only when complete: a
// failure leaves an earlier file as it was. Exit status 0 on success; otherwise the reason, in
// Portuguese, on standard error (the program shows it to the user). The library's own
// messages, in English, never reach it.
//
// A program of its own: libxlsxwriter and QuaZip (which the program reads .xlsx with) both
// export the minizip functions, so the two cannot share one process.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <xlsxwriter.h>

namespace {

// Where this program's reason goes: standard error as it was given (see main).
FILE *g_saida = stderr;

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

// The fields of a line. A field that memory cannot hold raises std::bad_alloc: a stream would
// end the line there without a word.
std::vector<std::string> Campos(const std::string &linha)
{
    std::vector<std::string> c;
    for (size_t i = 0; i < linha.size();) {
        const size_t fim = std::min(linha.find('\t', i), linha.size());
        c.push_back(SemEscapes(linha.substr(i, fim - i)));
        i = fim + 1;
    }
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

int DiasDoMes(int ano, int mes)
{
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bissexto = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
    return mes == 2 && bissexto ? 29 : dias[mes - 1];
}

// "yyyy-mm-dd", "hh:mm" or "yyyy-mm-dd hh:mm" of a day on the calendar from 1900 on (the
// library would move any other to a day of its own); false for anything else.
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
        || d.year < 1900 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DiasDoMes(d.year, d.month))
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
    return fim && *fim == '\0' && std::isfinite(valor);
}

bool TemControle(const std::string &t)
{
    for (const char c : t)
        if (static_cast<unsigned char>(c) < 0x20)
            return true;
    return false;
}

// A text for a reason: control characters shown as \t, \n, \r or \xHH; at most limite bytes,
// cut between characters ("..." marks the cut). A reason quotes no more of a line than that,
// however long the line.
constexpr size_t kCitacao = 80;
std::string Visivel(const std::string &t, size_t limite = kCitacao)
{
    std::string r;
    size_t fim = std::min(limite, t.size());
    while (fim < t.size() && (static_cast<unsigned char>(t[fim]) & 0xC0) == 0x80)
        --fim;
    for (const char c : t.substr(0, fim)) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '\t')
            r += "\\t";
        else if (c == '\n')
            r += "\\n";
        else if (c == '\r')
            r += "\\r";
        else if (u < 0x20) {
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02X", u);
            r += b;
        } else
            r += c;
    }
    return fim < t.size() ? r + "..." : r;
}

// Why the workbook refuses a sheet name, or empty.
std::string MotivoNomePlanilha(lxw_workbook *wb, const std::string &nome)
{
    if (nome.empty())
        return "Nome de planilha vazio";
    if (TemControle(nome))
        return "Caractere de controle no nome de planilha \"" + Visivel(nome) + "\"";
    switch (workbook_validate_sheet_name(wb, nome.c_str())) {
    case LXW_NO_ERROR:
        return {};
    case LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED:
        return "Nome de planilha com mais de 31 caracteres: " + Visivel(nome);
    case LXW_ERROR_INVALID_SHEETNAME_CHARACTER:
        return "Nome de planilha com um dos caracteres [ ] : * ? / \\: " + Visivel(nome);
    case LXW_ERROR_SHEETNAME_START_END_APOSTROPHE:
        return "Nome de planilha que começa ou termina com apóstrofo: " + Visivel(nome);
    case LXW_ERROR_SHEETNAME_ALREADY_USED:
        return "Nome de planilha repetido: " + Visivel(nome);
    default:
        return "Nome de planilha inválido: " + Visivel(nome);
    }
}

// The library's refusals, in Portuguese.
std::string MotivoBiblioteca(lxw_error e)
{
    switch (e) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return "memória insuficiente";
    case LXW_ERROR_CREATING_XLSX_FILE:
        return "não foi possível criar o arquivo";
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
        return "não foi possível usar um arquivo temporário";
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return "falha ao compactar a pasta de trabalho";
    case LXW_ERROR_32_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_128_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_255_STRING_LENGTH_EXCEEDED:
        return "texto longo demais";
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return "texto com mais de 32.767 caracteres";
    default:
        return "a biblioteca de planilhas recusou a operação (código " + std::to_string(static_cast<int>(e)) + ")";
    }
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
    std::fprintf(g_saida, "%s\n", mensagem.c_str());
    std::fflush(g_saida);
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
            if (c.size() > 1) {
                const std::string motivo = MotivoNomePlanilha(wb, nome);
                if (!motivo.empty())
                    return motivo;
            }
            ws = workbook_add_worksheet(wb, c.size() > 1 ? nome.c_str() : nullptr);
            if (!ws)
                return "Nome de planilha inválido: " + Visivel(nome);
            continue;
        }
        if (k == "format" || k == "formatindex") {
            if (c.size() < 3)
                return "Linha incompleta: " + Visivel(linha);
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
            return "Linha incompleta: " + Visivel(linha);
        unsigned long coluna = 0, linhaPlanilha = 0;
        double numero = 0;
        if (k == "width") {
            if (!Indice(c[1], LXW_COL_MAX, coluna) || !Numero(c[2], numero))
                return "Coluna ou largura inválida: " + Visivel(linha);
            worksheet_set_column(ws, static_cast<lxw_col_t>(coluna), static_cast<lxw_col_t>(coluna), numero, nullptr);
            continue;
        }
        if (!Indice(c[1], LXW_ROW_MAX, linhaPlanilha) || !Indice(c[2], LXW_COL_MAX, coluna))
            return "Linha ou coluna inválida: " + Visivel(linha);
        const lxw_row_t r = static_cast<lxw_row_t>(linhaPlanilha);
        const lxw_col_t col = static_cast<lxw_col_t>(coluna);
        lxw_error e = LXW_NO_ERROR;
        if (k == "s") {
            e = worksheet_write_string(ws, r, col, c.size() > 3 ? TextoXml(c[3], true).c_str() : "", nullptr);
        } else if (c.size() < 4) {
            return "Linha incompleta: " + Visivel(linha);
        } else if (k == "n") {
            if (!Numero(c[3], numero))
                return "Número inválido: " + Visivel(linha);
            e = worksheet_write_number(ws, r, col, numero, formato(c, 4));
        } else if (k == "b") {
            if (c[3] != "0" && c[3] != "1")
                return "Valor lógico inválido: " + Visivel(linha);
            e = worksheet_write_boolean(ws, r, col, c[3] == "1", nullptr);
        } else if (k == "d") {
            lxw_datetime d;
            if (!Momento(c[3], d))
                return "Data ou hora inválida: " + Visivel(linha);
            e = worksheet_write_datetime(ws, r, col, &d, formato(c, 4));
        } else if ((k == "fn" || k == "fs") && c.size() > 4) {
            if (TemControle(c[3]))
                return "Caractere de controle na fórmula \"" + Visivel(c[3]) + "\"";
            if (k == "fn" && !Numero(c[4], numero))
                return "Número inválido: " + Visivel(linha);
            const std::string formula = TextoXml(c[3], false);
            e = k == "fn" ? worksheet_write_formula_num(ws, r, col, formula.c_str(), nullptr, numero)
                          : worksheet_write_formula_str(ws, r, col, formula.c_str(), nullptr, TextoXml(c[4], true).c_str());
        } else {
            return "Linha desconhecida: " + Visivel(linha);
        }
        if (e != LXW_NO_ERROR)
            return "Não foi possível escrever a célula (" + MotivoBiblioteca(e) + "): " + Visivel(linha);
    }
    // getline keeps its failures to itself: a line longer than memory can hold, or a failed
    // read, ends the loop as the end of the input would.
    if (std::cin.bad())
        return "Não foi possível ler a entrada: uma linha longa demais para a memória disponível ou uma falha de leitura";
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
    // The library writes its own refusals, in English, on standard error: the user reads this
    // program's reason alone.
    const int saida = dup(STDERR_FILENO), nulo = open("/dev/null", O_WRONLY);
    if (saida >= 0 && nulo >= 0) {
        if (FILE *f = fdopen(saida, "w"); f && dup2(nulo, STDERR_FILENO) >= 0)
            g_saida = f;
    }
    if (nulo >= 0)
        close(nulo);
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
    } catch (const std::bad_alloc &) {
        erro = MotivoBiblioteca(LXW_ERROR_MEMORY_MALLOC_FAILED);
    } catch (const std::exception &e) {
        // Whatever the input: a reason and no file left behind, never an abort.
        erro = std::string("entrada inválida (") + e.what() + ")";
    }
    const lxw_error fechado = workbook_close(wb);
    if (!erro.empty() || fechado != LXW_NO_ERROR) {
        unlink(temporario.c_str());
        return Falha("Não foi possível gravar o arquivo " + destino + ": " + (erro.empty() ? MotivoBiblioteca(fechado) : erro));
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
