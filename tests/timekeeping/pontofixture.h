#pragma once
// Schedules, employees and punches for the tests of the punch grid's day records, and what
// those tests read back, on any connection to the program's schema.
#include "common/sqlteste.h"
#include "core/dados/consultasql.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QtTest>

class PontoFixture
{
public:
    QSqlDatabase db;

    void exec(const QString &sql) const { ExecutarTeste(db, sql); }
    QVariant scalar(const QString &sql) const { return EscalarTeste(db, sql); }

    // A schedule working Monday to Friday (or every day) with the given pairs and boundary.
    int horario(const QString &nome, const QString &ent1, const QString &sai1, const QString &base, bool todos = false)
    {
        QStringList cols{"identificacao"}, vals{"'" + nome + "'"};
        const QStringList dias{"domingo", "segunda", "terca", "quarta", "quinta", "sexta", "sabado", "feriado"};
        for (int i = 0; i < dias.size(); ++i) {
            const bool trabalha = todos || (i >= 1 && i <= 5);
            cols << dias[i] << dias[i] + "horabasedia";
            vals << (trabalha ? "true" : "false") << "'" + base + "'";
            if (trabalha)
                cols << dias[i] + "ent1" << dias[i] + "sai1" << dias[i] + "chcan",
                    vals << "'" + ent1 + "'" << "'" + sai1 + "'" << "'08:00'";
        }
        exec("insert into rephorario (" + cols.join(',') + ") values (" + vals.join(',') + ")");
        return scalar("select max(codrephorario) from rephorario").toInt();
    }

    int funcionario(const QString &nome, const QString &pis, int horario)
    {
        exec(QStringLiteral("insert into repfuncionario (nome, pis, codrephorario, dataadmissao) values "
                            "('%1', '%2', %3, '2020-01-01')")
                 .arg(nome, pis, horario > 0 ? QString::number(horario) : QStringLiteral("null")));
        return scalar("select max(codrepfuncionario) from repfuncionario").toInt();
    }

    // A rotation from de to ate: the dates where trabalha (an SQL condition on the date d) holds
    // work the schedule horario, the others are days off.
    void escala(int funcionario, int horario, const QDate &de, const QDate &ate, const QString &trabalha) const
    {
        exec(QStringLiteral("insert into repescalonamento (codrepfuncionario, codrephorario, data, folga) "
                            "select %1, case when t then %2 end, d, not t from generate_series(date '%3', date '%4', "
                            "interval '1 day') d cross join lateral (select %5 as t) x")
                 .arg(funcionario)
                 .arg(horario)
                 .arg(de.toString(Qt::ISODate), ate.toString(Qt::ISODate))
                 .arg(trabalha));
    }

    // The PIS stored in the punch table's form, as every writer stores it.
    void ponto(const QString &pis, const QDate &d, const QString &hora, const QString &tipo = "O", int cod = 0)
    {
        exec(QStringLiteral("insert into repafdregistro3 (codrepfuncionario, datamarcacao, horamarcacao, pis, tipo) "
                            "values (%1, '%2', '%3', pis_armazenado('%4'), '%5')")
                 .arg(cod > 0 ? QString::number(cod) : QStringLiteral("null"), d.toString(Qt::ISODate), hora, pis, tipo));
    }

    // "hh:mm/T hh:mm/T ..." of the employee's record of a day; "-" when there is none.
    QString pontos(int cod, const QDate &d)
    {
        QSqlQuery q =
            ExecutarConsulta(db, "select * from repgerenciamentodeponto where codrepfuncionario = ? and data = ?", {cod, d});
        if (!q.next())
            return "-";
        QStringList r;
        for (int i = 1; i <= 10; ++i)
            if (!q.value(QStringLiteral("ponto%1").arg(i)).isNull())
                r << q.value(QStringLiteral("ponto%1").arg(i)).toString() + "/"
                         + q.value(QStringLiteral("tipo%1").arg(i)).toString().trimmed();
        return r.join(' ');
    }

    int registros(int cod)
    {
        return scalar(QStringLiteral("select count(*) from repgerenciamentodeponto where codrepfuncionario = %1").arg(cod))
            .toInt();
    }

    void naoExibirDesconsiderados(bool v)
    {
        exec(QStringLiteral("update repparametros set naoexibirdesconsiderados = %1").arg(v ? "true" : "false"));
    }
};
