#pragma once
#include "bancoprogramateste.h"
#include "empregadorteste.h"
#include "legal_apoio.h"

#include <QDate>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>

// The registers of the tests that follow a small company's month through every document: a
// schedule, an employee on the clock 7 of CadastrarEmpregadorERelogio, a punch on it.

// The program's data folder in home, dates in English whatever the machine's language, a test
// database with the program's schema, the employer and its clock 7, the position and the
// department 1. False without a test cluster.
inline bool PrepararEmpresaDoMes(const QTemporaryDir &home, BancoProgramaTeste &banco)
{
    qputenv("PRONTIVEX_HOME", home.path().toUtf8());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    banco.preparar("(1, 'ANA', 'ana', '1', true, false)");
    if (!banco.ativo())
        return false;
    CadastrarEmpregadorERelogio(banco);
    banco.exec("insert into repcargo (codrepcargo, descricao) values (1, 'PADEIRO')");
    banco.exec("insert into repdepartamento (codrepdepartamento, descricao) values (1, 'PRODUÇÃO')");
    return true;
}

// A schedule of the weekdays given (0 Sunday .. 6 Saturday, 7 the holiday row), each on the same
// times (one or two pairs), the night 22:00-05:00 of 52:30.
inline void CadastrarHorarioSemana(const BancoProgramaTeste &banco, int cod, const QString &nome,
                                   const QStringList &tempos, const QString &fechamento, const QString &chcan,
                                   const QString &chn, const QList<int> &dias)
{
    const QStringList prefixos{"domingo", "segunda", "terca", "quarta", "quinta", "sexta", "sabado", "feriado"};
    QStringList cols{"codrephorario", "identificacao", "p1entrada", "p1saida", "iniciohoranoturna", "fimhoranoturna",
                     "valorhoranoturna"};
    QStringList vals{QString::number(cod), "'" + nome + "'", "'" + tempos[0] + "'", "'" + tempos[1] + "'", "'22:00'",
                     "'05:00'", "'52:30'"};
    if (tempos.size() > 2)
        cols << "p2entrada" << "p2saida", vals << "'" + tempos[2] + "'" << "'" + tempos[3] + "'";
    for (int d = 0; d < 8; ++d) {
        const bool trabalha = dias.contains(d);
        cols << prefixos[d] << prefixos[d] + "horabasedia" << prefixos[d] + "chcan" << prefixos[d] + "chn";
        vals << (trabalha ? "true" : "false") << "'" + fechamento + "'" << (trabalha ? "'" + chcan + "'" : "'00:00'")
             << (trabalha ? "'" + chn + "'" : "'00:00'");
        if (trabalha)
            for (int i = 0; i < tempos.size(); ++i)
                cols << prefixos[d] + (i % 2 ? "sai" : "ent") + QString::number(i / 2 + 1), vals << "'" + tempos[i] + "'";
    }
    banco.exec(QStringLiteral("insert into rephorario (%1) values (%2)").arg(cols.join(','), vals.join(',')));
}

// An employee admitted in 2020, registration his code, position and department 1, on the clock
// 7; horario 0: none registered.
inline void CadastrarFuncionarioMes(const BancoProgramaTeste &banco, int cod, const QString &nome, const QString &pis,
                                    int horario, int parametros, bool horista = false)
{
    banco.exec(QStringLiteral("insert into repfuncionario (codrepfuncionario, nome, matricula, pis, codrepcargo, "
                              "codrepdepartamento, codrephorario, codrepparametros, dataadmissao, horista) values "
                              "(%1, '%2', '%1', '%3', 1, 1, %4, %5, '2020-01-01', %6)")
                   .arg(cod)
                   .arg(nome, pis)
                   .arg(horario > 0 ? QString::number(horario) : QStringLiteral("null"))
                   .arg(parametros)
                   .arg(horista ? "true" : "false"));
    banco.exec(QStringLiteral("insert into vinculorepfuncionario (codrep, codrepfuncionario) values (7, %1)").arg(cod));
}

// A punch of the employee on the clock 7, stored under identificador.
inline void MarcarNoRelogio(const BancoProgramaTeste &banco, int cod, const QString &identificador, const QDate &data,
                            const QString &hora)
{
    banco.exec(QStringLiteral("insert into repafdregistro3 (codrep, codrepfuncionario, nsr, pis, datamarcacao, "
                              "horamarcacao, tipo) values (7, %1, nextval('repafdregistro3_codrepafdregistro3_seq'), "
                              "'%2', '%3', '%4', 'B')")
                   .arg(cod)
                   .arg(identificador, data.toString(Qt::ISODate), hora));
}

// A file's lines (each ending in CR LF), Windows-1252 read as Latin-1.
inline QStringList LinhasArquivo(const QString &arquivo)
{
    QStringList r;
    for (const QByteArray &l : LinhasCrLf(LerBytes(arquivo)))
        r << QString::fromLatin1(l);
    return r;
}

// "hhmm" or "hh:mm", with its sign, as minutes; empty is 0.
inline int MinutosHhmm(const QString &t)
{
    const QString s = QString(t).remove(u':').trimmed();
    if (s.isEmpty())
        return 0;
    const bool negativo = s.startsWith(u'-');
    const QString n = negativo ? s.mid(1) : s;
    const int m = n.left(n.size() - 2).toInt() * 60 + n.right(2).toInt();
    return negativo ? -m : m;
}

// A person's marks in the AFDT's lines (kind 2), "yyyy-MM-ddThh:mm" each, in file order.
inline QStringList MarcasAFDT(const QStringList &afdt, const QString &identificador)
{
    QStringList r;
    for (const QString &l : afdt)
        if (l.mid(9, 1) == u"2" && l.mid(22, 12) == identificador)
            r << QDate::fromString(l.mid(10, 8), "ddMMyyyy").toString(Qt::ISODate) + u'T' + l.mid(18, 2) + u':'
                     + l.mid(20, 2);
    return r;
}

// The minutes of an employee's event in the payroll export of the company 42 (-1: not once).
inline int EventoExportacao(const QStringList &exp, int matricula, const QString &evento)
{
    const QString prefixo = QStringLiteral("0042%1%2").arg(matricula, 5, 10, QLatin1Char('0')).arg(evento);
    QStringList l;
    for (const QString &x : exp)
        if (x.startsWith(prefixo))
            l << x;
    return l.size() == 1 ? MinutosHhmm(l.first().mid(12)) : -1;
}
