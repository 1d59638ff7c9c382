#pragma once
#include "core/base/planilhaxlsx.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QVector>

// The employee totals export: the period totals the time-sheet run leaves on each employee's
// row of the final date, one workbook line per employee.

// The ten columns of the sheet "Exportacao": header and width (0: the sheet's default).
struct TColunaDadosFuncionario {
    QString cabecalho;
    double largura;
};
const QList<TColunaDadosFuncionario> &ColunasDadosFuncionario();

// The employees' rows of the date, in the order of codigos, each as the ten column texts
// (the date as dd/MM/yyyy, the hours as stored). An employee without a row on that date has
// no line. One statement for all of them.
QVector<QStringList> LerDadosFuncionario(const QSqlDatabase &db, const QDate &data, const QList<int> &codigos);

// The workbook: the headers in the first row, then the lines.
TPlanilhaXlsx PlanilhaDadosFuncionario(const QVector<QStringList> &linhas);
