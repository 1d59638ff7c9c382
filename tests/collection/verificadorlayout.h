#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// An independent reading of the legal files and the payroll export, from their record tables
// alone: line widths, record types and fixed values, numbering without gaps, trailer counts,
// CR LF after every line and Windows-1252 text. It shares nothing with the program's writers,
// so a writer fault cannot hide in both.
enum class LayoutArquivo {
    AFDBruto,   // AFD of the raw punches: header (232), punches (34), trailer (10)
    AFDT,       // header (215), treated punches (155), trailer (10)
    ACJEF,      // header (215), schedules (30), working days (91), trailer (10)
    AEJ,        // records 01-08, 99 and the signature line
    ExpProsoft, // six 24-digit event lines per employee
};

// The problems found, each naming its line (1-based); empty when the file follows its layout.
QStringList VerificarLayout(LayoutArquivo layout, const QByteArray &bytes);
QStringList VerificarLayoutArquivo(LayoutArquivo layout, const QString &arquivo);
