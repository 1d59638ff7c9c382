/*
 * Seeds a database with an employer, a commercial schedule and one employee, then writes a month
 * of rows into reprelapuracaoponto and reopens them through the report module's query. Cadastrar
 * must run first: Mes and Gravar take the employee code it returns, and Gravar copies the name
 * from that employee's register. Mes builds one Dia per date and passes it to Gravar, which turns
 * it into a single insert. The last date of the range also gets the TotaisMarco columns, and
 * AbrirApuracao reads the rows back by employee and period.
 */
#pragma once
// A month of stored time-sheet rows for the printed sheets: employer, schedule, employee and
// the rows the time-sheet driver writes, read back the way it reads them (QApuracao).
#include "bancoprogramateste.h"
#include "common/sqlteste.h"
#include "core/dados/consultasql.h"
#include "core/dados/dataset.h"
#include "timekeeping/relatorios/dmrep_relatorios.h"

#include <QDate>
#include <QStringList>
#include <QtTest>

#include <memory>

namespace apuracaofixture {

// Doubles every single quote and wraps the text in quotes, so D'ÁGUA becomes 'D''ÁGUA'; a null
// QString becomes the bare keyword null, while an empty one becomes ''.
inline QString Q(const QString &t)
{
    return t.isNull() ? QStringLiteral("null") : QLatin1Char('\'') + QString(t).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

inline void Exec(const QSqlDatabase &db, const QString &sql)
{
    ExecutarTeste(db, sql);
}

// -1 when the statement gives no row.
inline int Scalar(const QSqlDatabase &db, const QString &sql)
{
    // An invalid variant, when no row comes back, maps to -1; anything else goes through toInt.
    const QVariant v = EscalarTeste(db, sql);
    return v.isValid() ? v.toInt() : -1;
}

// A text of n characters in words, as long as a register accepts (names, reasons, addresses).
inline QString TextoLongo(int n)
{
    // The word list repeats until it holds at least n characters, then is cut to n and trimmed, so
    // the result can be shorter than n: n = 6 gives "MARIA " and then "MARIA" (5).
    static const QString palavras = QStringLiteral("MARIA APARECIDA CONCEIÇÃO DOS SANTOS GUIMARÃES WANDERLEY MOREIRA BRAGANÇA ");
    QString t;
    while (t.size() < n)
        t += palavras;
    return t.left(n).trimmed();
}

// Employer, a Monday-to-Friday schedule 08:00-12:00 13:00-17:00 and one employee; returns the
// employee's code.
inline int Cadastrar(const QSqlDatabase &db, const QString &nome, const QString &pis)
{
    // The employer is inserted only while the table is empty, so repeated calls keep a single
    // employer, placed in the lowest-coded city.
    if (Scalar(db, QStringLiteral("select count(*) from emitente")) == 0)
        Exec(db, QStringLiteral("insert into emitente (razaosocial, nomefantasia, logradouro, numero, bairro, cep, codcidade, "
                                "codregime, cnpjcpf) select 'PADARIA PÃO QUENTE LTDA', 'Pão Quente', 'Rua das Flores', '120', "
                                "'Centro', '78000-000', min(codcidade), 1, '12.345.678/0001-95' from cidade"));
    int horario = Scalar(db, QStringLiteral("select min(codrephorario) from rephorario where identificacao = 'COMERCIAL'"));
    // A missing COMERCIAL schedule comes back from min() as 0 or -1, and both count as absent
    // here.
    if (horario <= 0) {
        QStringList cols, vals;
        // Each of the five weekdays adds eight columns with matching values; the weekend and
        // holiday columns keep their table defaults.
        for (const char *d : {"segunda", "terca", "quarta", "quinta", "sexta"}) {
            const QString dia = QString::fromLatin1(d);
            cols << dia << dia + "ent1" << dia + "sai1" << dia + "ent2" << dia + "sai2" << dia + "chcan" << dia + "chn"
                 << dia + "horabasedia";
            vals << "true" << "'08:00'" << "'12:00'" << "'13:00'" << "'17:00'" << "'08:00'" << "'00:00'" << "'23:59'";
        }
        Exec(db, QStringLiteral("insert into rephorario (identificacao, %1) values ('COMERCIAL', %2)")
                     .arg(cols.join(','), vals.join(',')));
        horario = Scalar(db, QStringLiteral("select max(codrephorario) from rephorario"));
    }
    // Every call adds a new job and department; the employee is linked to the newest of each
    // through max().
    Exec(db, QStringLiteral("insert into repcargo (descricao) values ('Padeiro')"));
    Exec(db, QStringLiteral("insert into repdepartamento (descricao) values ('Produção')"));
    Exec(db, QStringLiteral("insert into repfuncionario (nome, matricula, pis, ctps, codrepcargo, codrepdepartamento, "
                            "codrephorario, dataadmissao, logradouro, bairro, cep, codcidade) "
                            "select %1, '0042', %2, '1234567/0010', (select max(codrepcargo) from repcargo), "
                            "(select max(codrepdepartamento) from repdepartamento), %3, '2020-02-03', 'Rua B', 'Jardim', "
                            "'78000-100', min(codcidade) from cidade")
                 .arg(Q(nome), Q(pis))
                 .arg(horario));
    // The highest code is the employee just inserted.
    return Scalar(db, QStringLiteral("select max(codrepfuncionario) from repfuncionario"));
}

// The defaults describe an ordinary working day: an 8:00 load, 8:00 worked, no overtime, absence
// or bank. A null feriasferiado is written as '', and a null horastotais falls back to ht.
struct Dia {
    QStringList pontos;
    QString ch = QStringLiteral("08:00"), ht = QStringLiteral("08:00"), hn = QStringLiteral("00:00");
    QString ex = QStringLiteral("00:00"), fa = QStringLiteral("00:00"), bh = QStringLiteral("00:00");
    QString extraunico = QStringLiteral("00:00"), faltaunica = QStringLiteral("00:00");
    QString feriasferiado;
    QString horastotais;
};

inline void Gravar(const QSqlDatabase &db, int func, const QDate &data, const Dia &d, const QStringList &totais = {})
{
    // Qt numbers Monday 1 to Sunday 7, so dayOfWeek() - 1 indexes this table: 04/03/2024, a
    // Monday, gives "Seg".
    static const char *curtos[] = {"Seg", "Ter", "Qua", "Qui", "Sex", "Sáb", "Dom"};
    QStringList cols = {"codrepfuncionario", "data", "dia", "ch", "ht", "hn", "ex", "fa", "bh", "en", "at",
                        "extraunico", "faltaunica", "feriasferiado", "horastotais", "nome", "matricula", "dataadmissao",
                        "cargo", "departamento", "ctps"};
    // en and at are always 00:00, and nome is an unquoted subquery that copies the name from the
    // employee's register.
    QStringList vals = {QString::number(func), Q(data.toString(Qt::ISODate)), Q(QString::fromUtf8(curtos[data.dayOfWeek() - 1])),
                        Q(d.ch), Q(d.ht), Q(d.hn), Q(d.ex), Q(d.fa), Q(d.bh), Q("00:00"), Q("00:00"), Q(d.extraunico),
                        Q(d.faltaunica), Q(d.feriasferiado.isNull() ? QString("") : d.feriasferiado),
                        Q(d.horastotais.isNull() ? d.ht : d.horastotais),
                        QStringLiteral("(select nome from repfuncionario where codrepfuncionario = %1)").arg(func),
                        Q("0042"), Q("2020-02-03"), Q("Padeiro"), Q("Produção"), Q("1234567/0010")};
    // Punches go to ponto1, ponto2, … in the order given.
    for (int i = 0; i < d.pontos.size(); ++i) {
        cols << QStringLiteral("ponto%1").arg(i + 1);
        vals << Q(d.pontos.at(i));
    }
    // totais is read as column/value pairs, and each value is inserted as it stands, so it must
    // already be an SQL literal; an odd last element is ignored.
    for (int i = 0; i + 1 < totais.size(); i += 2) {
        cols << totais.at(i);
        vals << totais.at(i + 1);
    }
    Exec(db, QStringLiteral("insert into reprelapuracaoponto (%1) values (%2)").arg(cols.join(','), vals.join(',')));
}

inline const QStringList &TotaisMarco()
{
    // The values carry their own quotes because Gravar splices them into the SQL unchanged.
    static const QStringList t = {"httotal", "'160:00'", "hntotal", "'00:00'", "hnmaisht", "'160:00'", "extotal", "'02:00'",
                                  "fatotal", "'08:00'", "chtotal", "'168:00'", "dsrtotal", "'00:00'", "totalmaisdsr", "'160:00'",
                                  "bancodehoras", "'01:00'", "bhperiodo", "'00:30'", "bhtotal", "'01:30'",
                                  "acertofolhapagamento", "'00:00'", "extraexibir", "'02:30'", "faltaexibir", "'08:00'",
                                  "extramenosfalta", "'-06:00'", "horasabonadas", "'00:00'", "ajustebancodehoras", "'00:00'"};
    return t;
}

// March 2024: ordinary weekdays, overtime on 04/03, an absence on 05/03, six punches on
// 06/03, vacation 18-20/03, Good Friday on 29/03; totals on 31/03. From 'de' to 'ate' only.
inline void Mes(const QSqlDatabase &db, int func, const QDate &de = QDate(2024, 3, 1), const QDate &ate = QDate(2024, 3, 31))
{
    // Both ends of the range are included.
    for (QDate d = de; d <= ate; d = d.addDays(1)) {
        Dia dia;
        const int md = d.day();
        // Saturday (6) and Sunday (7) carry no load and no punches.
        if (d.dayOfWeek() >= 6) {
            dia.ch = dia.ht = QStringLiteral("00:00");
        } else if (d.month() == 3 && md == 4) {
            dia.pontos = {"08:00", "12:00", "13:00", "19:30"};
            dia.ex = "02:00";
            dia.extraunico = "02:30";
            dia.bh = "00:30";
            dia.horastotais = "10:30";
        } else if (d.month() == 3 && md == 5) {
            dia.ht = "00:00";
            dia.fa = dia.faltaunica = "08:00";
        } else if (d.month() == 3 && md == 6) {
            dia.pontos = {"08:00", "10:00", "10:15", "12:00", "13:00", "17:15"};
        } else if (d.month() == 3 && md >= 18 && md <= 20) {
            dia.ch = dia.ht = QStringLiteral("00:00");
            dia.feriasferiado = QStringLiteral("Férias");
        } else if (d.month() == 3 && md == 29) {
            dia.ht = "00:00";
            dia.feriasferiado = QStringLiteral("Sexta-feira Santa");
        } else {
            dia.pontos = {"08:00", "12:00", "13:00", "17:00"};
        }
        // Totals go only on the row for ate, so a shorter range carries them on its own last day.
        Gravar(db, func, d, dia, d == ate ? TotaisMarco() : QStringList());
    }
}

// The stored rows of one employee and period as the driver reads them back: the program's own
// query (the schedule each row is under comes with it).
inline std::unique_ptr<DataSet> AbrirApuracao(const QSqlDatabase &db, int func, const QDate &d1, const QDate &d2)
{
    // QApuracao is moved out of the module before dm is destroyed, so the returned data set lives
    // on its own.
    TDMREP_Relatorios dm(db);
    std::unique_ptr<DataSet> ds = std::move(dm.QApuracao);
    // The query takes an array of codes; here it holds just this employee.
    ds->setParam(QStringLiteral("codigos"), ArrayCodigos({func}));
    ds->setParam(QStringLiteral("d1"), d1);
    ds->setParam(QStringLiteral("d2"), d2);
    ds->open();
    return ds;
}

} // namespace apuracaofixture
