#pragma once
// The summary mirror ("Imprimir Espelho Resumido" of the punch window): per employee a page
// header with the company, the employee and the weekly schedule, one line per day record of the
// period (punches, justification, weekly rest, normal time, absence, overtime), the period
// totals, the signature lines and the hour-bank strip; every employee in one document on Letter
// paper. Built from the day records (repgerenciamentodeponto) after the punch window has shown
// each employee, read for all the employees at once.
#include "core/base/progresso.h"
#include "core/relatorio/relatorio.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <array>
#include <functional>
#include <optional>

// The settings row's columns the print reads (repconfiguracao).
struct TOpcoesEspelhoResumido
{
    bool exibirbancodehoraponto = false;
    bool naoexibirabonadogerenciamentodeponto = false;
    bool exibirjustificativanoponto = false;
};

// One day record as the mirror prints it.
struct TDiaEspelhoResumido
{
    QDate data;
    QString dia;
    std::array<QString, 10> ponto, tipo;
    std::array<bool, 10> repetido{};
    bool abonar = false;
    bool trabalha = false;
    bool ferias = false; // a vacation day (repferias)
    QString justificativaabono, dsr, normal, faltas, extras;
    // The period totals, held by the record of the period's last day.
    QString totaldsr, totalnormal, totalfalta, totalextra, total;
};

// The text in the punch column and its colour.
struct TTextoPontos
{
    QString texto;
    QColor cor = Qt::black;
};

// The punches in order, those disregarded ("D") left out, one blank apart. A working day
// without any: "A B O N A D O" (green) when excused, unless the settings hide it (then the
// justification in green when they ask for it, else nothing); not excused, "F A L T A" (red)
// unless its absence is "00:00". An absence left empty (not computed) counts as one on a day
// that nothing explains: a holiday or a day before the admission (their text in
// justificativaabono) and a vacation day print nothing.
TTextoPontos TextoPontos(const TDiaEspelhoResumido &dia, const TOpcoesEspelhoResumido &opcoes);

// The employee's schedule table: rows Sunday (0) to Saturday (6).
struct THorarioEspelhoResumido
{
    std::array<bool, 7> trabalha{};
    std::array<std::array<QString, 6>, 7> horas; // ent1, sai1, ent2, sai2, ent3, sai3
    bool horista = false;
};

// The time sheet's hour-bank figures of the period (reprelapuracaoponto).
struct TBancoEspelhoResumido
{
    QString bhperiodo, bhtotal, dsrtotal, totalmaisdsr;
};

struct TFuncionarioEspelhoResumido
{
    int codrepfuncionario = 0;
    QString nome, matricula, pis, cargo, departamento;
    QString cpf; // named by it when he has no PIS
    QDate dataadmissao;
    // The schedule and the parameter set in force on the period's last day.
    THorarioEspelhoResumido horario;
    bool naoexibirjustificativasespelhoresumido = false;
    // The employee's own figures of the period; none when no time-sheet row carries them.
    std::optional<TBancoEspelhoResumido> banco;
    QVector<TDiaEspelhoResumido> dias;
};

struct TEspelhoResumido
{
    QDate inicial, final;
    QString razaosocial;
    TOpcoesEspelhoResumido opcoes;
    QVector<TFuncionarioEspelhoResumido> funcionarios; // in the order asked for
};

// The employees (codes in the order to print; unknown codes are left out) with their schedule
// and parameter set in force on the period's last day: one statement.
QVector<TFuncionarioEspelhoResumido> LerFuncionariosEspelhoResumido(const QSqlDatabase &db, const QList<int> &codigos,
                                                                    const QDate &final);
// Their day records and time-sheet figures of the period, the settings and the employer: one
// statement each, whatever the number of employees.
TEspelhoResumido LerEspelhoResumido(const QSqlDatabase &db, QVector<TFuncionarioEspelhoResumido> funcionarios,
                                    const QDate &inicial, const QDate &final);

// One employee's pages (frxImpressao) and every employee into one document, numbered through.
rel::Relatorio MontarEspelhoResumido(const TEspelhoResumido &espelho, const TFuncionarioEspelhoResumido &funcionario);
rel::Documento PrepararEspelhoResumido(const TEspelhoResumido &espelho);

// The print loop: for each employee, in order, the progress line ("Funcionário 2 De 5 Nome:
// ...") and then exibir (the punch window shows the employee's days, rebuilding them when
// needed); then one read of everything and the document.
struct TImpressaoEspelhoResumido
{
    QList<int> funcionarios;
    QDate inicial, final;
    std::function<void(int codrepfuncionario)> exibir;
    TProgresso progresso;
};
rel::Documento ImprimirEspelhoResumido(const QSqlDatabase &db, const TImpressaoEspelhoResumido &pedido);

// The department list of the employee choice (QListaDepartamento): row 0 with an empty text
// stands for every department.
QString SqlListaDepartamento();
