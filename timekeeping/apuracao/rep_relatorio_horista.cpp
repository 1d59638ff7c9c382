/*
 * Builds the daily time-sheet rows for an hourly employee over one date range and stores them in
 * reprelapuracaoponto. It gathers the stored day records plus any dates whose hour-bank rows move,
 * sorted by date, and turns each into one JSON row. For each day not on vacation it keeps the
 * punches that count and splits each entry/exit pair into normal and night minutes against the
 * schedule's night window. It then adds the day's bank value and keeps running totals that each
 * row carries. The old rows of the range are deleted and the new ones inserted inside one
 * transaction, and the night total is returned as text.
 */
#include "timekeeping/apuracao/dadosperiodo.h"
#include "core/dados/consultasql.h"
#include "timekeeping/apuracao/rep_relatorio.h"

#include "core/dados/transacao.h"
#include "timekeeping/engine/apuracao.h"
#include "timekeeping/engine/horanoturna.h"
#include "timekeeping/engine/somahoras.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

// Hourly workers have no overtime, absence, weekly rest or bank movement of their own: each
// day lists the punches that count and the hours worked, with running totals. The period's
// rows are replaced, so running the same period twice lists each day once.
QString TREP_Relatorio::GerarEspelhoHorista(const TPedidoEspelho &pedido, const TFuncionarioApuracao &f,
                                         const TCadastrosApuracao &cadastros, TLeitorPeriodo &leitor)
{
    const QSqlDatabase banco = db();
    const int codrepfuncionario = f.codrepfuncionario;
    // The hook is optional; it runs before the day records are read, so the query sees the punches
    // as it leaves them.
    if (OrganizarPontos)
        OrganizarPontos(pedido.dtpInicial, pedido.dtpFinal, codrepfuncionario);

    const TDadosPeriodo dados = leitor.Ler(f, pedido.dtpInicial, pedido.dtpFinal);
    // A shared default schedule for days under no schedule, so `horario` can always be a
    // reference.
    static const THorario semHorario;

    QSqlQuery registros = ExecutarConsulta(banco,
                                           QStringLiteral("select * from repgerenciamentodeponto where codrepfuncionario = ? "
                                                          "and data between ? and ? order by data, codrepgerenciamentodeponto"),
                                           {codrepfuncionario, pedido.dtpInicial, pedido.dtpFinal});
    // The columns written for each row, in order: the identity fields, then ponto1..ponto10, then
    // the day values and totals.
    QStringList colunas{"codrepfuncionario", "data", "dia", "nome", "dataadmissao", "ctps", "cargo", "departamento",
                        "matricula", "ch", "feriasferiado"};
    for (int i = 1; i <= 10; ++i)
        colunas << QStringLiteral("ponto%1").arg(i);
    colunas << "ht" << "hn" << "bh" << "httotal" << "hntotal" << "hnmaisht" << "bhtotal" << "dsrtotal"
            << "totalmaisdsr" << "attotal" << "fatotal" << "extotal" << "entotal" << "exmaisen" << "chtotal" << "ex"
            << "en" << "fa" << "at";

    // Each day record, and each date without one (no schedule, no punch) whose bank rows move its
    // value, as the statement counts them: a row each, in date order.
    QVector<std::pair<QDate, QSqlRecord>> dias;
    QSet<QDate> comRegistro;
    while (registros.next()) {
        const QDate data = registros.value(QStringLiteral("data")).toDate();
        dias.append({data, registros.record()});
        comRegistro.insert(data);
    }
    // dados.banco is keyed by date. Only dates inside the range that have no day record and whose
    // rows move the value are added, with an empty record.
    for (auto it = dados.banco.cbegin(); it != dados.banco.cend(); ++it)
        if (it.key() >= pedido.dtpInicial && it.key() <= pedido.dtpFinal && !comRegistro.contains(it.key())
            && MovimentaDia(*it))
            dias.append({it.key(), QSqlRecord()});
    // The sort is stable, so several records of one date keep the query's
    // codrepgerenciamentodeponto order. Bank-only dates appended at the end move into their date's
    // place: records for 03 and 05 plus a bank-only 04 give 03, 04, 05.
    std::stable_sort(dias.begin(), dias.end(), [](const auto &a, const auto &b) { return a.first < b.first; });

    QJsonArray linhas;
    // Running totals in minutes. They only grow on days that are not vacation.
    int totalNormal = 0, totalNoturno = 0, totalBanco = 0;
    const QString zero = QStringLiteral("00:00");
    for (const auto &[data, r] : std::as_const(dias)) {
        QJsonObject v{{"codrepfuncionario", codrepfuncionario},
                      {"data", data.toString(Qt::ISODate)},
                      {"dia", r.isEmpty() ? NomeCurtoDia(data) : r.value(QStringLiteral("dia")).toString()},
                      {"nome", f.nome},
                      {"ctps", f.ctps},
                      {"cargo", f.cargo},
                      {"departamento", f.departamento},
                      {"matricula", f.matricula},
                      {"ch", zero}};
        // Without a valid admission date the row simply has no dataadmissao key.
        if (f.dataadmissao.isValid())
            v.insert(QStringLiteral("dataadmissao"), f.dataadmissao.toString(Qt::ISODate));
        QString feriado;
        // ehFeriado is kept for the parameter check below. The holiday's name only goes into
        // feriasferiado when EhFeriado returned one.
        const bool ehFeriado = EhFeriado(cadastros.feriados, data, &feriado);
        if (!feriado.isNull())
            v.insert(QStringLiteral("feriasferiado"), feriado);

        const bool ferias = dados.ferias.contains(data);
        // Inserted after the holiday name, so a vacation day shows "Férias" even on a holiday. A
        // vacation row gets no punches, hours or totals.
        if (ferias)
            v.insert(QStringLiteral("feriasferiado"), QStringLiteral("Férias"));
        if (!ferias) {
            // The punches that count: every one neither disregarded nor read twice, in order.
            QStringList pontos;
            for (int i = 1; i <= 10; ++i) {
                const QString p = r.value(QStringLiteral("ponto%1").arg(i)).toString();
                // A punch the slot's type or repeat flag excludes is skipped. Later punches close
                // the gap: if ponto2 is skipped, ponto3 is listed second.
                if (!PontoConta(r.value(QStringLiteral("tipo%1").arg(i)).toString(),
                                r.value(QStringLiteral("repetido%1").arg(i)).toBool()))
                    continue;
                if (!p.isNull() && !r.isNull(QStringLiteral("ponto%1").arg(i)))
                    pontos << p;
            }
            // The night of the schedule the day is under; without one, the legal night.
            const THorario *h = dados.HorarioDoDia(data, cadastros);
            const THorario &horario = h ? *h : semHorario;
            // Written after the holiday name, so this label replaces it.
            if (!h)
                v.insert(QStringLiteral("feriasferiado"), kSemHorarioEmVigor);
            int normal = 0, relogioNoturno = 0;
            try {
                // Punches are taken in pairs (0,1), (2,3), ... With five punches the fifth has no
                // partner and adds nothing.
                for (int k = 0; k + 1 < pontos.size(); k += 2) {
                    const QString &a = pontos[k];
                    const QString &b = pontos[k + 1];
                    // A pair with a blank side is dropped whole and adds no minutes.
                    if (a.trimmed().isEmpty() || HoraEmBranco(a) || b.trimmed().isEmpty() || HoraEmBranco(b))
                        continue;
                    const auto ini = MinutosDoDia(horario.iniciohoranoturna);
                    const auto fim = MinutosDoDia(horario.fimhoranoturna);
                    // The window is only read once a pair can be counted. A schedule whose night
                    // start or end does not parse fails the day only when it has punches.
                    if (!ini || !fim)
                        throw ErroApuracao(QStringLiteral("O horário do funcionário não tem o período noturno preenchido."));
                    // Splits the interval from a to b into the minutes inside the night window
                    // (noturno) and the rest (normal).
                    const DivisaoPar d = DividirPar(LerHoraDoDia(a), LerHoraDoDia(b), JanelaNoturna{*ini, *fim});
                    normal += d.normal;
                    relogioNoturno += d.noturno;
                }
            } catch (...) {
                // Any failure, including the missing-night error above, is rethrown with the day's
                // date in the message. This stops the whole run before anything is written.
                throw ErroPrx(MensagemErroDia(data, TextoExcecaoAtual()));
            }
            // At most ten punches are written to ponto1.., in their compacted order.
            for (int i = 0; i < 10 && i < pontos.size(); ++i)
                v.insert(QStringLiteral("ponto%1").arg(i + 1), pontos[i]);
            // Turns the clock minutes of night work into their counted value using the schedule's
            // valorhoranoturna.
            int noturno = ValorHoraNoturna(relogioNoturno, horario.valorhoranoturna);
            // A worked holiday counts as the parameter set says: with "Exibir Somente Pontos em
            // Feriados" its punches are only shown.
            const TParametros *par = cadastros.Parametros(dados.Vigente(data, f.codrepparametros, false));
            // If no parameter set is found for the date, par is null and the holiday counts as a
            // normal day. With the flag, only the hours are zeroed: the punches and the bank value
            // stay.
            if (ehFeriado && par && par->feriado_exibirsomenteponto)
                normal = noturno = 0;

            // The day's bank value: its rows as they stand, each by its operation; a row that
            // only informs moves nothing.
            QVector<TLinhaBancoHoras> doDia;
            for (const TLinhaBancoHoras &b : dados.banco.value(data))
                if (OperacaoBancoValida(b.operacao) && !SoInforma(b))
                    doDia.append(b);
            // Sums the kept rows by their operation. A day with no kept rows gives 0.
            const int bh = SomaCreditosDebitos(doDia);

            totalNormal += normal;
            totalNoturno += noturno;
            totalBanco += bh;
            v.insert(QStringLiteral("ht"), MinutosParaTexto(normal));
            v.insert(QStringLiteral("hn"), MinutosParaTexto(noturno));
            v.insert(QStringLiteral("bh"), MinutosParaTexto(bh));
            v.insert(QStringLiteral("httotal"), MinutosParaTexto(totalNormal));
            v.insert(QStringLiteral("hntotal"), MinutosParaTexto(totalNoturno));
            v.insert(QStringLiteral("hnmaisht"), MinutosParaTexto(totalNoturno + totalNormal));
            v.insert(QStringLiteral("bhtotal"), MinutosParaTexto(totalBanco));
            v.insert(QStringLiteral("dsrtotal"), zero);
            // With dsrtotal fixed at zero, the total plus weekly rest is the night total plus the
            // normal total.
            v.insert(QStringLiteral("totalmaisdsr"), MinutosParaTexto(totalNoturno + totalNormal));
            // For an "Extrato" request, each column the request hides gets the text "nao" in this
            // row.
            if (pedido.tipo == QLatin1String("Extrato"))
                for (const QString &c : pedido.colunasOcultasExtrato)
                    v.insert(c, QStringLiteral("nao"));
            // Absence, overtime and schedule columns have no meaning here and are written as zero.
            for (const char *c : {"attotal", "fatotal", "extotal", "entotal", "exmaisen", "chtotal", "ex", "en", "fa", "at"})
                v.insert(QString::fromLatin1(c), zero);
        }
        linhas.append(v);
    }

    // The delete and the insert share one transaction, which is confirmed only after both have
    // returned. Rows of the range that were written earlier are replaced, not duplicated.
    Transacao transacao(banco);
    ExecutarConsulta(banco,
                     QStringLiteral("delete from reprelapuracaoponto where codrepfuncionario = ? and data between ? and ?"),
                     {codrepfuncionario, pedido.dtpInicial, pedido.dtpFinal});
    InserirLinhasJson(banco, QStringLiteral("reprelapuracaoponto"), colunas, linhas);
    transacao.confirmar();
    // The caller receives the period's night total, e.g. 90 minutes as MinutosParaTexto(90).
    return MinutosParaTexto(totalNoturno);
}
