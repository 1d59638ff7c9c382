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

lxw_datetime Momento(const std::string &t)
{
    lxw_datetime d{};
    if (t.size() >= 10 && t[4] == '-') {
        d.year = std::atoi(t.substr(0, 4).c_str());
        d.month = std::atoi(t.substr(5, 2).c_str());
        d.day = std::atoi(t.substr(8, 2).c_str());
        if (t.size() >= 16) {
            d.hour = std::atoi(t.substr(11, 2).c_str());
            d.min = std::atoi(t.substr(14, 2).c_str());
        }
    } else {
        d.hour = std::atoi(t.substr(0, 2).c_str());
        d.min = std::atoi(t.substr(3, 2).c_str());
    }
    return d;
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
            ws = workbook_add_worksheet(wb, c.size() > 1 ? c[1].c_str() : nullptr);
            if (!ws)
                return "Nome de planilha inválido: " + (c.size() > 1 ? c[1] : std::string());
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
        if (k == "width") {
            const lxw_col_t col = static_cast<lxw_col_t>(std::atoi(c[1].c_str()));
            worksheet_set_column(ws, col, col, std::strtod(c[2].c_str(), nullptr), nullptr);
            continue;
        }
        const lxw_row_t r = static_cast<lxw_row_t>(std::atoi(c[1].c_str()));
        const lxw_col_t col = static_cast<lxw_col_t>(std::atoi(c[2].c_str()));
        lxw_error e = LXW_NO_ERROR;
        if (k == "s") {
            e = worksheet_write_string(ws, r, col, c.size() > 3 ? c[3].c_str() : "", nullptr);
        } else if (c.size() < 4) {
            return "Linha incompleta: " + linha;
        } else if (k == "n") {
            e = worksheet_write_number(ws, r, col, std::strtod(c[3].c_str(), nullptr), formato(c, 4));
        } else if (k == "b") {
            e = worksheet_write_boolean(ws, r, col, std::atoi(c[3].c_str()), nullptr);
        } else if (k == "d") {
            lxw_datetime d = Momento(c[3]);
            e = worksheet_write_datetime(ws, r, col, &d, formato(c, 4));
        } else if (k == "fn" && c.size() > 4) {
            e = worksheet_write_formula_num(ws, r, col, c[3].c_str(), nullptr, std::strtod(c[4].c_str(), nullptr));
        } else if (k == "fs" && c.size() > 4) {
            e = worksheet_write_formula_str(ws, r, col, c[3].c_str(), nullptr, c[4].c_str());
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
    const std::string erro = Preencher(wb);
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
