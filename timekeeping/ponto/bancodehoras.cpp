/*
 * Sums an employee's hour-bank movements into credit, debit and net texts, and builds the refusal
 * message for a day whose parameter set keeps no bank.
 */
#include "timekeeping/ponto/bancodehoras.h"

#include "core/dados/consultasql.h"
#include "timekeeping/engine/somahoras.h"

#include <QSqlQuery>

TSaldoBancoHoras SomarMovimentosBanco(const QList<TMovimentoBanco> &movimentos)
{
    TSaldoBancoHoras s;
    for (const TMovimentoBanco &m : movimentos) {
        if (m.saldohora == QLatin1String("00:00"))
            continue;
        if (m.operacao == QLatin1String("+"))
            s.positivo = SomaHoras(s.positivo, m.saldohora, QStringLiteral("+"));
        else
            s.negativo = SomaHoras(s.negativo, QString(m.saldohora).remove(QLatin1Char('-')), QStringLiteral("+"));
    }
    // Net is credits minus debits: credits 05:00 and debits 07:30 give a negative 02:30.
    s.total = SomaHoras(s.positivo, s.negativo, QStringLiteral("-"));
    return s;
}

QString MensagemSemBancoDeHoras(const QString &acao, const QString &nome, const QDate &data)
{
    return QStringLiteral("Não é possível %1: o parâmetro em vigor para %2 em %3 não utiliza Banco de Horas.")
        .arg(acao, nome, data.toString(QStringLiteral("dd/MM/yyyy")));
}

QString RecusaMovimentoSemBanco(const QSqlDatabase &db, int funcionario, const QDate &data)
{
    QSqlQuery q = ExecutarConsulta(db,
                                   QStringLiteral("select f.nome from repfuncionario f where f.codrepfuncionario = ? "
                                                  "and not banco_de_horas_no_dia(f.codrepfuncionario, ?)"),
                                   {funcionario, data}, QStringLiteral("Banco de horas do dia"));
    // A row comes back only when banco_de_horas_no_dia is false for that date, so no row (a bank
    // is kept, or there is no such employee) gives the empty text, meaning no refusal.
    return q.next() ? MensagemSemBancoDeHoras(QStringLiteral("lançar no Banco de Horas"), q.value(0).toString().trimmed(), data)
                    : QString();
}
