#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>

// The demo company of a first local start: employer, position, department, a Mon-Fri
// schedule, a parameter set, five employees, a Control iD clock (1510) and the punches of
// one month put in through the clock's own AFD import; a few punch reasons and
// justifications, and the punch window's absence and extra totals shown. Needs the whole
// schema applied.
struct TEmpresaDemo
{
    QString RazaoSocial;
    QStringList Funcionarios; // names, in the order they were written
    QString Ausente;          // the employee with one absent workday
    QDate DiaAusente;
    QString Esquecido;        // the employee who forgot one punch
    QDate DiaEsquecido;
    int Marcacoes = 0;        // punches stored
};

// The month of `Referencia` before it gets the punches. Raises ErroPrx on any failure, having
// written nothing (one transaction).
TEmpresaDemo CriarEmpresaDemo(const QSqlDatabase &db, const QDate &Referencia, const QString &PastaTemporaria);

// PIS with its check digit from 10 digits.
QString CompletarPIS(const QString &Base10);
