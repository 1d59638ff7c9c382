// Writes a workbook with libxlsxwriter from lines read on standard input, one cell or setting a
// line, fields separated by tabs (rows and columns from 0):
//   sheet <name>                 adds a worksheet (the cells go to the last one added)
//   format <id> <code>           a number format by its code ("dd/mm/yyyy")
//   formatindex <id> <index>     a built-in number format (14)
//   s <row> <col> <text>
//   n <row> <col> <number> [format id]
//   b <row> <col> <0|1>
//   d <row> <col> <yyyy-mm-dd | hh:mm | yyyy-mm-dd hh:mm> <format id>
//   fn <row> <col> <formula> <number>
//   fs <row> <col> <formula> <text>
// A program of its own: libxlsxwriter and QuaZip both export the minizip functions, so the two
// cannot share one process.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include <xlsxwriter.h>

namespace {

std::vector<std::string> Campos(const std::string &linha)
{
    std::vector<std::string> c;
    std::string atual;
    std::istringstream in(linha);
    while (std::getline(in, atual, '\t'))
        c.push_back(atual);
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

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s arquivo.xlsx < celulas\n", argv[0]);
        return 2;
    }
    lxw_workbook *wb = workbook_new(argv[1]);
    if (!wb)
        return 1;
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
            continue;
        }
        if (k == "format" || k == "formatindex") {
            lxw_format *f = workbook_add_format(wb);
            if (k == "format")
                format_set_num_format(f, c.at(2).c_str());
            else
                format_set_num_format_index(f, static_cast<uint8_t>(std::atoi(c.at(2).c_str())));
            formatos[c.at(1)] = f;
            continue;
        }
        if (!ws)
            ws = workbook_add_worksheet(wb, nullptr);
        const lxw_row_t r = static_cast<lxw_row_t>(std::atoi(c.at(1).c_str()));
        const lxw_col_t col = static_cast<lxw_col_t>(std::atoi(c.at(2).c_str()));
        if (k == "s") {
            worksheet_write_string(ws, r, col, c.size() > 3 ? c[3].c_str() : "", nullptr);
        } else if (k == "n") {
            worksheet_write_number(ws, r, col, std::strtod(c.at(3).c_str(), nullptr), formato(c, 4));
        } else if (k == "b") {
            worksheet_write_boolean(ws, r, col, std::atoi(c.at(3).c_str()), nullptr);
        } else if (k == "d") {
            lxw_datetime d = Momento(c.at(3));
            worksheet_write_datetime(ws, r, col, &d, formato(c, 4));
        } else if (k == "fn") {
            worksheet_write_formula_num(ws, r, col, c.at(3).c_str(), nullptr, std::strtod(c.at(4).c_str(), nullptr));
        } else if (k == "fs") {
            worksheet_write_formula_str(ws, r, col, c.at(3).c_str(), nullptr, c.at(4).c_str());
        } else {
            std::fprintf(stderr, "linha desconhecida: %s\n", linha.c_str());
            return 2;
        }
    }
    return workbook_close(wb) == LXW_NO_ERROR ? 0 : 1;
}
