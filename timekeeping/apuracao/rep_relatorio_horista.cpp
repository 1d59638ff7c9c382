#include "timekeeping/apuracao/dadosperiodo.h"
#include "core/dados/consultasql.h"
#include "timekeeping/apuracao/rep_relatorio.h"

#include "core/dados/transacao.h"
#include "timekeeping/engine/apuracao.h"
#include "timekeeping/engine/horanoturna.h"
#include "timekeeping/engine/somahoras.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

bool OperacaoValida(const QString &op)
{
    return !(op.isEmpty() || op == QLatin1String("  :  ") || op == QLatin1String(" : ") || op == QLatin1String(":"));
}

QVariant Nulo()
{
    return QVariant(QMetaType(QMetaType::QString));
}

} // namespace

// Hourly workers have no overtime, absence, weekly rest or bank movement of their own: each
// day lists the punches that count and the hours worked, with running totals. The period's
// rows are replaced, so running the same period twice lists each day once.
void TREP_Relatorio::GerarEspelhoHorista(const TPedidoEspelho &pedido, int codrepfuncionario)
{
    const QSqlDatabase banco = db();
    if (OrganizarPontos)
        OrganizarPontos(pedido.dtpInicial, pedido.dtpFinal, codrepfuncionario);

    TLeitorPeriodo leitor(banco);
    const std::optional<TFuncionarioApuracao> f = leitor.Funcionario(codrepfuncionario);
    if (!f)
        return;
    TCadastrosApuracao cadastros;
    cadastros.Carregar(banco);
    const TDadosPeriodo dados = leitor.Ler(*f, pedido.dtpInicial, pedido.dtpFinal);
    static const THorario semHorario;
    const THorario *h = cadastros.Horario(f->codrephorario);
    const THorario &horario = h ? *h : semHorario;

    QSqlQuery registros(banco);
    registros.prepare(QStringLiteral("select * from repgerenciamentodeponto where codrepfuncionario = ? "
                                     "and data between ? and ? order by data, codrepgerenciamentodeponto"));
    registros.addBindValue(codrepfuncionario);
    registros.addBindValue(pedido.dtpInicial);
    registros.addBindValue(pedido.dtpFinal);
    ExecutarConsulta(registros);

    Transacao transacao(banco);
    {
        QSqlQuery q(banco);
        q.prepare(QStringLiteral("delete from reprelapuracaoponto where codrepfuncionario = ? and data between ? and ?"));
        q.addBindValue(codrepfuncionario);
        q.addBindValue(pedido.dtpInicial);
        q.addBindValue(pedido.dtpFinal);
        ExecutarConsulta(q);
    }
    QSqlQuery inserir(banco);
    QStringList colunas{"codrepfuncionario", "data", "dia", "nome", "dataadmissao", "ctps", "cargo", "departamento",
                        "matricula", "ch", "feriasferiado"};
    for (int i = 1; i <= 10; ++i)
        colunas << QStringLiteral("ponto%1").arg(i);
    colunas << "ht" << "hn" << "bh" << "httotal" << "hntotal" << "hnmaisht" << "bhtotal" << "dsrtotal"
            << "totalmaisdsr" << "attotal" << "fatotal" << "extotal" << "entotal" << "exmaisen" << "chtotal" << "ex"
            << "en" << "fa" << "at";
    if (!inserir.prepare(QStringLiteral("insert into reprelapuracaoponto (%1) values (%2)")
                             .arg(colunas.join(u','), QStringList(colunas.size(), QStringLiteral("?")).join(u','))))
        throw ErroPrx(inserir.lastError().text());

    int totalNormal = 0, totalNoturno = 0, totalBanco = 0;
    const QString zero = QStringLiteral("00:00");
    while (registros.next()) {
        const QSqlRecord r = registros.record();
        const QDate data = r.value(QStringLiteral("data")).toDate();
        QHash<QString, QVariant> v;
        v.insert("codrepfuncionario", codrepfuncionario);
        v.insert("data", data);
        v.insert("dia", r.value(QStringLiteral("dia")));
        v.insert("nome", f->nome);
        v.insert("dataadmissao", f->dataadmissao.isValid() ? QVariant(f->dataadmissao) : QVariant(QMetaType(QMetaType::QDate)));
        v.insert("ctps", f->ctps);
        v.insert("cargo", f->cargo);
        v.insert("departamento", f->departamento);
        v.insert("matricula", f->matricula);
        v.insert("ch", zero);
        QString feriado;
        const bool ehFeriado = EhFeriado(cadastros.feriados, data, &feriado);
        v.insert("feriasferiado", feriado);

        const bool ferias = dados.ferias.contains(data);
        if (ferias)
            v.insert("feriasferiado", QStringLiteral("Férias"));
        if (!ferias && !ehFeriado) {
            // The punches that count: every one not disregarded, in order.
            QStringList pontos;
            for (int i = 1; i <= 10; ++i) {
                const QString p = r.value(QStringLiteral("ponto%1").arg(i)).toString();
                if (r.value(QStringLiteral("tipo%1").arg(i)).toString().trimmed() == QLatin1String("D"))
                    continue;
                if (!p.isNull() && !r.isNull(QStringLiteral("ponto%1").arg(i)))
                    pontos << p;
            }
            int normal = 0, relogioNoturno = 0;
            try {
                for (int k = 0; k + 1 < pontos.size(); k += 2) {
                    const QString &a = pontos[k];
                    const QString &b = pontos[k + 1];
                    if (a.trimmed().isEmpty() || HoraEmBranco(a) || b.trimmed().isEmpty() || HoraEmBranco(b))
                        continue;
                    const auto ini = MinutosDoDia(horario.iniciohoranoturna);
                    const auto fim = MinutosDoDia(horario.fimhoranoturna);
                    if (!ini || !fim)
                        throw ErroApuracao(QStringLiteral("O horário do funcionário não tem o período noturno preenchido."));
                    const DivisaoPar d = DividirPar(LerHoraDoDia(a), LerHoraDoDia(b), JanelaNoturna{*ini, *fim});
                    normal += d.normal;
                    relogioNoturno += d.noturno;
                }
            } catch (...) {
                throw ErroPrx(MensagemErroDia(data, TextoExcecaoAtual()));
            }
            for (int i = 0; i < 10; ++i)
                v.insert(QStringLiteral("ponto%1").arg(i + 1), i < pontos.size() ? QVariant(pontos[i]) : Nulo());
            const int noturno = ValorHoraNoturna(relogioNoturno, horario.valorhoranoturna);

            // The day's bank value: its rows as they stand, each by its operation.
            QVector<TLinhaBancoHoras> linhas;
            for (const TLinhaBancoHoras &b : dados.banco.value(data))
                if (OperacaoValida(b.operacao))
                    linhas.append(b);
            const int bh = SomaCreditosDebitos(linhas);

            totalNormal += normal;
            totalNoturno += noturno;
            totalBanco += bh;
            v.insert("ht", MinutosParaTexto(normal));
            v.insert("hn", MinutosParaTexto(noturno));
            v.insert("bh", MinutosParaTexto(bh));
            v.insert("httotal", MinutosParaTexto(totalNormal));
            v.insert("hntotal", MinutosParaTexto(totalNoturno));
            v.insert("hnmaisht", MinutosParaTexto(totalNoturno + totalNormal));
            v.insert("bhtotal", MinutosParaTexto(totalBanco));
            v.insert("dsrtotal", zero);
            v.insert("totalmaisdsr", MinutosParaTexto(totalNoturno + totalNormal));
            if (pedido.tipo == QLatin1String("Extrato"))
                for (const QString &c : pedido.colunasOcultasExtrato)
                    v.insert(c, QStringLiteral("nao"));
            for (const char *c : {"attotal", "fatotal", "extotal", "entotal", "exmaisen", "chtotal", "ex", "en", "fa", "at"})
                v.insert(QString::fromLatin1(c), zero);
        }
        for (const QString &c : colunas)
            inserir.addBindValue(v.contains(c) ? v.value(c) : Nulo());
        ExecutarConsulta(inserir);
    }
    transacao.confirmar();
}
