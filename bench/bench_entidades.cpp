// A month of day records of 1,000 employees read for the AEJ: GetForAEJ (the entity layer:
// SELECT built from the mapping, pooled prepared query, one entity per row, copies handed to
// the caller) next to a hand-written query prepared once that reads the same 72 columns into
// plain structs. Prints both times and their ratio.
//
// It needs a PostgreSQL database: run it under the cluster ./test.sh starts, or point
// PRX_TEST_PGHOST, PRX_TEST_PGPORT and PRX_TEST_PGUSER at one.
#include "bench/comum.h"
#include "bancoprogramateste.h"
#include "common/testdb.h"
#include "entities/controllers.h"
#include "shell/atualizacao.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Not const because main replaces it with a positive first argument before Preencher or the timed
// loops read it.
int kFuncionarios = 1000; // or the first argument
const QDate kInicio(2025, 3, 1);
const QDate kFim(2025, 3, 31);

// Four punches every weekday from one clock (the last one from the app), a day record for
// every day of the month with the punches in its first four slots.
void Preencher(const QSqlDatabase &db)
{
    Exec(db, "insert into rep (codrep, descricao) values (1, 'ENTRADA')");
    // The PIS is 10000000000 + g, already 11 digits, so lpad does not pad (g=1 gives
    // "10000000001"). The punches below store it with a leading '0'.
    Exec(db, QStringLiteral("insert into repfuncionario (codrepfuncionario, nome, pis) select g, 'FUNCIONARIO ' || g, "
                            "lpad((10000000000 + g)::text, 11, '0') from generate_series(1, %1) g")
                 .arg(kFuncionarios));
    // One series of days from kInicio to kFim, shared by both inserts.
    const QString periodo = QStringLiteral("generate_series(date '%1', date '%2', interval '1 day')")
                                .arg(kInicio.toString(Qt::ISODate), kFim.toString(Qt::ISODate));
    // `isodow < 6` drops Saturdays and Sundays, leaving 21 weekdays in March 2025 and so 84
    // punches per employee. The 17:00 punch gets tipomobile 'API', the others '1'.
    Exec(db, QStringLiteral("insert into repafdregistro3 (codrep, codrepfuncionario, pis, datamarcacao, horamarcacao, "
                            "tipomobile) select 1, f.codrepfuncionario, '0' || f.pis, d::date, h.hora, "
                            "case when h.k = 4 then 'API' else '1' end from repfuncionario f cross join %1 d "
                            "cross join (values (1, '08:00'), (2, '12:00'), (3, '13:00'), (4, '17:00')) h(k, hora) "
                            "where extract(isodow from d) < 6")
                 .arg(periodo));
    // The left join gives every employee a record for all 31 days. Weekend days get null punches
    // and types, codponto 0, and trabalha and trabalhada false. Each filter picks the one punch at
    // that hour.
    Exec(db, QStringLiteral(
                 "insert into repgerenciamentodeponto (codrepfuncionario, data, dia, ponto1, ponto2, ponto3, ponto4, "
                 "tipo1, tipo2, tipo3, tipo4, codponto1, codponto2, codponto3, codponto4, faltas, extras, normal, dsr, "
                 "total, trabalha, trabalhada) "
                 "select f.codrepfuncionario, d::date, (array['dom','seg','ter','qua','qui','sex','sab'])"
                 "[extract(dow from d)::int + 1], p.p1, p.p2, p.p3, p.p4, "
                 "case when p.c1 is null then null else 'O' end, case when p.c2 is null then null else 'O' end, "
                 "case when p.c3 is null then null else 'O' end, case when p.c4 is null then null else 'O' end, "
                 "coalesce(p.c1, 0), coalesce(p.c2, 0), coalesce(p.c3, 0), coalesce(p.c4, 0), "
                 "'00:00', '00:00', '08:00', '00:00', '08:00', p.c1 is not null, p.c1 is not null "
                 "from repfuncionario f cross join %1 d left join ("
                 "select codrepfuncionario, datamarcacao, "
                 "min(horamarcacao) filter (where horamarcacao = '08:00') p1, "
                 "min(horamarcacao) filter (where horamarcacao = '12:00') p2, "
                 "min(horamarcacao) filter (where horamarcacao = '13:00') p3, "
                 "min(horamarcacao) filter (where horamarcacao = '17:00') p4, "
                 "min(codrepafdregistro3) filter (where horamarcacao = '08:00') c1, "
                 "min(codrepafdregistro3) filter (where horamarcacao = '12:00') c2, "
                 "min(codrepafdregistro3) filter (where horamarcacao = '13:00') c3, "
                 "min(codrepafdregistro3) filter (where horamarcacao = '17:00') c4 "
                 "from repafdregistro3 group by 1, 2) p on p.codrepfuncionario = f.codrepfuncionario "
                 "and p.datamarcacao = d::date")
                 .arg(periodo));
    // Gathers planner statistics after the bulk inserts, so both readers run against the same
    // query plans.
    Exec(db, "analyze");
}

// What the AEJ writer needs of a day, as a hand-written reader keeps it.
struct DiaSimples
{
    // The fields follow SqlManual's column order, which LerManual reads by position.
    int cod = 0;
    QDateTime datahorainsercao;
    QDate data;
    QString dia;
    QString ponto[10];
    bool abonar = false;
    QString justificativaabono, horasnoturnas, horasnormais;
    int codrepfuncionario = 0;
    QString tipo[10];
    bool ferias = false;
    QString faltas, extras, totalfalta, totalextra, total;
    bool trabalhada = false;
    int codponto[10] = {};
    bool trabalha = false;
    QString normal, dsr, totalnormal, totaldsr;
    bool naoenviarfaltabancohoras = false;
    // These two arrays come from the ten joined punch rows, not from the day record itself.
    int codrep[10] = {};
    int tipomobile[10] = {};
};

QString SqlManual()
{
    // The column count adds up to 4 + 10 + 5 + 10 + 7 + 10 + 6 + 10 + 10 = 72. LerManual expects
    // exactly this order.
    QStringList c{"rg.codrepgerenciamentodeponto", "rg.datahorainsercao", "rg.data", "rg.dia"};
    for (int n = 1; n <= 10; ++n)
        c << QStringLiteral("rg.ponto%1").arg(n);
    c << "rg.abonar" << "rg.justificativaabono" << "rg.horasnoturnas" << "rg.horasnormais" << "rg.codrepfuncionario";
    for (int n = 1; n <= 10; ++n)
        c << QStringLiteral("rg.tipo%1").arg(n);
    c << "rg.ferias" << "rg.faltas" << "rg.extras" << "rg.totalfalta" << "rg.totalextra" << "rg.total"
      << "rg.trabalhada";
    for (int n = 1; n <= 10; ++n)
        c << QStringLiteral("rg.codponto%1").arg(n);
    c << "rg.trabalha" << "rg.normal" << "rg.dsr" << "rg.totalnormal" << "rg.totaldsr" << "rg.naoenviarfaltabancohoras";
    QString joins;
    // One left join per slot keeps days whose codponto is 0, with null codrep and tipomobile for
    // those slots.
    for (int n = 1; n <= 10; ++n) {
        c << QStringLiteral("ra%1.codrep").arg(n);
        joins += QStringLiteral(" left join repafdregistro3 ra%1 on ra%1.codrepafdregistro3 = rg.codponto%1").arg(n);
    }
    for (int n = 1; n <= 10; ++n)
        c << QStringLiteral("ra%1.tipomobile").arg(n);
    // Takes three positional parameters: employee, first day and last day, both days inclusive.
    return "select " + c.join(", ") + " from repgerenciamentodeponto rg" + joins
           + " where rg.codrepfuncionario = ? and rg.data >= ? and rg.data <= ? order by rg.data";
}

// Returns 0 whenever the value does not convert, so the 'API' tipomobile reads as 0 and '1' reads
// as 1.
int Inteiro(const QVariant &v)
{
    bool ok = false;
    const int i = v.toInt(&ok);
    return ok ? i : 0;
}

// Reads every remaining row with a running column index, appending to `dias`. Any change to
// SqlManual's column order must be mirrored here.
void LerManual(QSqlQuery &q, std::vector<DiaSimples> &dias)
{
    while (q.next()) {
        DiaSimples d;
        int i = 0;
        d.cod = q.value(i++).toInt();
        d.datahorainsercao = q.value(i++).toDateTime();
        d.data = q.value(i++).toDate();
        d.dia = q.value(i++).toString();
        for (QString &p : d.ponto)
            p = q.value(i++).toString();
        d.abonar = q.value(i++).toBool();
        d.justificativaabono = q.value(i++).toString();
        d.horasnoturnas = q.value(i++).toString();
        d.horasnormais = q.value(i++).toString();
        d.codrepfuncionario = q.value(i++).toInt();
        for (QString &t : d.tipo)
            t = q.value(i++).toString();
        d.ferias = q.value(i++).toBool();
        d.faltas = q.value(i++).toString();
        d.extras = q.value(i++).toString();
        d.totalfalta = q.value(i++).toString();
        d.totalextra = q.value(i++).toString();
        d.total = q.value(i++).toString();
        d.trabalhada = q.value(i++).toBool();
        for (int &c : d.codponto)
            c = q.value(i++).toInt();
        d.trabalha = q.value(i++).toBool();
        d.normal = q.value(i++).toString();
        d.dsr = q.value(i++).toString();
        d.totalnormal = q.value(i++).toString();
        d.totaldsr = q.value(i++).toString();
        d.naoenviarfaltabancohoras = q.value(i++).toBool();
        // toInt gives 0 for the null codrep of slots without a punch.
        for (int &c : d.codrep)
            c = q.value(i++).toInt();
        for (int &t : d.tipomobile)
            t = Inteiro(q.value(i++));
        dias.push_back(std::move(d));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && std::atoi(argv[1]) > 0)
        kFuncionarios = std::atoi(argv[1]);
    if (!TestDatabase::disponivel()) {
        std::fprintf(stderr, "%s\n", qPrintable(TestDatabase::motivoIndisponivel()));
        return 1;
    }
    TestDatabase banco;
    TDMAtualizacao atualizacao;
    // The table fill runs after the schema upgrade, which creates its tables. The manual query
    // runs on DefaultConnection() once AbrirConexaoPrincipal has succeeded.
    if (!banco.ok() || !atualizacao.AtualizarBanco(banco.db()) || !AbrirConexaoPrincipal(banco))
        return 1;
    Preencher(banco.db());
    const QSqlDatabase db = DefaultConnection();

    // Five rounds of each, alternating; the best round of each counts (the first warms the
    // server's cache and the prepared statements).
    long linhasDao = 0, linhasManual = 0;
    double melhorDao = 1e9, melhorManual = 1e9;
    QSqlQuery q(db);
    // Each row is read once in order, so forward-only is enough.
    q.setForwardOnly(true);
    // Prepared once outside the rounds. Each employee only rebinds the three values and executes
    // it again.
    if (!q.prepare(SqlManual())) {
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        return 1;
    }
    for (int rodada = 0; rodada < 5; ++rodada) {
        // The counts are reset every round, so the final comparison uses the last round of each.
        linhasDao = 0;
        melhorDao = std::min(melhorDao, Segundos([&] {
            for (int f = 1; f <= kFuncionarios; ++f)
                linhasDao += TController_RepGerenciamentoDePonto::GetForAEJ(kInicio, kFim, f)->Count();
        }));
        linhasManual = 0;
        melhorManual = std::min(melhorManual, Segundos([&] {
            for (int f = 1; f <= kFuncionarios; ++f) {
                // A fresh vector per employee means the manual side also pays for building and
                // freeing each struct.
                std::vector<DiaSimples> dias;
                q.bindValue(0, f);
                q.bindValue(1, kInicio);
                q.bindValue(2, kFim);
                if (!q.exec()) {
                    std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
                    // Exits from inside the timed lambda, since a failed query would make the
                    // timing meaningless.
                    std::exit(1);
                }
                LerManual(q, dias);
                linhasManual += long(dias.size());
            }
        }));
    }
    // kInicio.daysTo(kFim) + 1 is 31, the days of March 2025.
    std::printf("%d funcionários × %lld dias: %ld linhas (entidades), %ld linhas (consulta manual)\n", kFuncionarios,
                kInicio.daysTo(kFim) + 1, linhasDao, linhasManual);
    std::printf("GetForAEJ (entidades):    %.3f s\n", melhorDao);
    std::printf("consulta manual (structs): %.3f s\n", melhorManual);
    std::printf("razão: %.2f×\n", melhorDao / melhorManual);
    // Both readers should return 31 rows per employee. The exit code is 1 if their counts differ.
    return linhasDao == linhasManual ? 0 : 1;
}
