#include "timekeeping/apuracao/dadosperiodo.h"
#include "core/dados/consultasql.h"
#include "timekeeping/cadastros/rep_parametro.h"
#include "timekeeping/engine/somahoras.h"

#include <QSqlError>
#include <QSqlRecord>
#include <algorithm>

namespace {

std::unique_ptr<QSqlQuery> Preparar(const QSqlDatabase &db, const QString &sql)
{
    auto q = std::make_unique<QSqlQuery>(db);
    q->setForwardOnly(true);
    if (!q->prepare(sql))
        throw ErroPrx(q->lastError().text());
    return q;
}

const QDate DataSemFim(5000, 1, 1);

} // namespace

QString PisDigitos(const QString &pis)
{
    QString d;
    for (QChar c : pis)
        if (c >= u'0' && c <= u'9')
            d += c;
    qsizetype i = 0;
    while (i < d.size() && d[i] == u'0')
        ++i;
    return d.mid(i);
}

THorario LerHorario(const QSqlRecord &r)
{
    THorario h;
    h.codrephorario = r.value(QStringLiteral("codrephorario")).toInt();
    h.iniciohoranoturna = r.value(QStringLiteral("iniciohoranoturna")).toString();
    h.fimhoranoturna = r.value(QStringLiteral("fimhoranoturna")).toString();
    h.valorhoranoturna = r.value(QStringLiteral("valorhoranoturna")).toString();
    for (int d = 0; d < 8; ++d) {
        const QString p = NomeTipoDia(d);
        THorarioTipoDia &t = h.dias[d];
        t.trabalha = r.value(p).toBool();
        for (int k = 0; k < 4; ++k) {
            t.ent[k] = r.value(p + QStringLiteral("ent%1").arg(k + 1)).toString();
            t.sai[k] = r.value(p + QStringLiteral("sai%1").arg(k + 1)).toString();
        }
        t.chcan = r.value(p + QStringLiteral("chcan")).toString();
        t.chn = r.value(p + QStringLiteral("chn")).toString();
        t.horabasedia = r.value(p + QStringLiteral("horabasedia")).toString();
    }
    return h;
}

void TCadastrosApuracao::Carregar(const QSqlDatabase &db)
{
    horarios.clear();
    parametros.clear();
    feriados.clear();
    QSqlQuery h = ExecutarConsulta(db, QStringLiteral("select * from rephorario"));
    while (h.next()) {
        const THorario horario = LerHorario(h.record());
        horarios.insert(horario.codrephorario, horario);
    }
    QSqlQuery p = ExecutarConsulta(db, QStringLiteral("select * from repparametros"));
    while (p.next()) {
        const QSqlRecord r = p.record();
        const TParametros par = LerParametros(r);
        utilizardatainicialbh.insert(par.codrepparametros, r.value(QStringLiteral("utilizardatainicialbh")).toBool());
        naoexibirdesconsiderados.insert(par.codrepparametros,
                                        r.value(QStringLiteral("naoexibirdesconsiderados")).toBool());
        parametros.insert(par.codrepparametros, par);
    }
    QSqlQuery f = ExecutarConsulta(db, QStringLiteral("select dia, mes, ano, descricao from repferiado order by codrepferiado"));
    while (f.next())
        feriados.append({f.value(0).toInt(), f.value(1).toInt(), f.value(2).toInt(), f.value(3).toString()});
}

const THorario *TCadastrosApuracao::Horario(int codigo) const
{
    auto it = horarios.constFind(codigo);
    return it == horarios.cend() ? nullptr : &*it;
}

const TParametros *TCadastrosApuracao::Parametros(int codigo) const
{
    auto it = parametros.constFind(codigo);
    return it == parametros.cend() ? nullptr : &*it;
}

int TDadosPeriodo::Vigente(const QDate &data, int padrao, bool horario) const
{
    return VigenteEm(vigencias, data, padrao, horario ? TCampoVigencia::Horario : TCampoVigencia::Parametros);
}

QStringList TDadosPeriodo::PontosDoDia(const QDate &data, const THorario &horario, bool semDesconsiderados,
                                       QString *aviso) const
{
    const THorarioTipoDia &dia = horario.Dia(data);
    const QDate amanha = data.addDays(1);
    const THorarioTipoDia &proximo = horario.Dia(amanha);
    auto limpo = [](QString t) { return t.remove(u' '); };
    const QString fechamento = limpo(dia.horabasedia);
    const QString fechamentoProximo = limpo(proximo.horabasedia);
    const QString entrada1 = limpo(dia.ent[0]);
    const std::optional<int> H = fechamento.size() == 5 ? MinutosDoDia(fechamento) : std::nullopt;
    const std::optional<int> Hp = fechamentoProximo.size() == 5 ? MinutosDoDia(fechamentoProximo) : std::nullopt;
    if (!Hp || !H) {
        if (aviso)
            *aviso = QStringLiteral("%1 sem Hora de Fechamento Cadastrada!").arg(NomeTipoDia(IndiceDiaSemana(Hp ? data : amanha)));
        return {};
    }
    // A day off keeps no entry time: its punches belong to the usual calendar-day window,
    // or a worked day off could never be seen.
    const std::optional<int> E1 = entrada1.size() == 5 ? MinutosDoDia(entrada1) : std::nullopt;

    const int base = static_cast<int>(inicio.daysTo(data)) * 1440;
    const int C = *H + 5;
    int de = 0, ate = 0;
    if (!E1 || *H > *E1) {
        if (C < 1440)
            return {}; // the boundary leaves no window
        de = base + (*Hp + 5) % 1440;
        ate = base + C;
    } else {
        de = base + C;
        ate = base + 1440 + *H;
    }
    QStringList r;
    auto it = std::lower_bound(pontos.cbegin(), pontos.cend(), de,
                               [](const TPontoLido &p, int v) { return p.instante < v; });
    int ultimo = -1;
    for (; it != pontos.cend() && it->instante <= ate; ++it) {
        if (semDesconsiderados && it->desconsiderado)
            continue;
        if (it->instante == ultimo)
            continue; // one punch per date and time
        ultimo = it->instante;
        r << it->hora;
    }
    return r;
}

TLeitorPeriodo::TLeitorPeriodo(const QSqlDatabase &db)
    : m_db(db)
{
    qFuncionario = Preparar(db, QStringLiteral(
        "select f.codrepfuncionario, f.nome, f.matricula, f.pis, f.ctps, f.dataadmissao, "
        "coalesce(f.codrephorario, 0), coalesce(f.codrepparametros, 0), coalesce(f.horista, false), "
        "c.descricao, d.descricao from repfuncionario f "
        "left join repcargo c on c.codrepcargo = f.codrepcargo "
        "left join repdepartamento d on d.codrepdepartamento = f.codrepdepartamento "
        "where f.codrepfuncionario = ?"));
    qVigencia = Preparar(db, QStringLiteral(
        "select datainicio, coalesce(datafim, date '5000-01-01'), coalesce(codrephorario, 0), "
        "coalesce(codrepparametros, 0) from repfuncionariohorariovigencia "
        "where codrepfuncionario = ? and datainicio <= ? and coalesce(datafim, date '5000-01-01') >= ? "
        "order by datainicio desc, codrepfuncionariohorariovigencia desc"));
    // By code, or by the PIS digits without leading zeros (the expression the index serves);
    // two branches so that each finds its rows through its own index.
    qPontos = Preparar(db, QStringLiteral(
        "select datamarcacao, horamarcacao, tipo from repafdregistro3 "
        "where datamarcacao between ? and ? and codrepfuncionario = ? "
        "union select datamarcacao, horamarcacao, tipo from repafdregistro3 "
        "where ltrim(regexp_replace(pis, '[^0-9]', '', 'g'), '0') = ? and datamarcacao between ? and ? "
        "order by 1, 2"));
    qJustificativa = Preparar(db, QStringLiteral(
        "select f.periodoinicial, f.periodofinal, j.descricao, coalesce(f.abonardiatodo, false), "
        "coalesce(f.marcarcomotrabalhada, false), coalesce(f.naoabonarnoturna, false), "
        "coalesce(f.descontarbancodehoras, false), f.horaabonar, f.horanoturnaabonar "
        "from repfaltajustificada f left join repjustificativas j on j.codrepjustificativas = f.codrepjustificativas "
        "where f.codrepfuncionario = ? and f.periodoinicial <= ? and f.periodofinal >= ? "
        "order by f.codrepfaltajustificada"));
    qFerias = Preparar(db, QStringLiteral(
        "select distinct data from repferias where codrepfuncionario = ? and data between ? and ?"));
    qEscala = Preparar(db, QStringLiteral(
        "select data, coalesce(codrephorario, 0), coalesce(folga, false), coalesce(trabalharferiado, false) "
        "from repescalonamento where codrepfuncionario = ? and data between ? and ? "
        "order by data, codrepescalonamento"));
    qBanco = Preparar(db, QStringLiteral(
        "select data, codrepbancodehoras, saldohora, operacao, motivo, coalesce(justificado, false), "
        "coalesce(geradoautomaticamente, false), coalesce(acertofolhapagamento, false), "
        "coalesce(calcularcomoht, false), coalesce(naoexibircalculobh, false) "
        "from repbancodehoras where codrepfuncionario = ? and data between ? and ? "
        "order by data, codrepbancodehoras"));
    qDiaFalta = Preparar(db, QStringLiteral(
        "select distinct data from repdiafalta where codrepfuncionario = ? and data between ? and ? and falta"));
    qGravadas = Preparar(db, QStringLiteral(
        "select codreprelapuracaoponto, data, ht, hn, fa, ex, ch, bh, faltaexibir, extraexibir, horasabonadas, "
        "ajustebancodehoras from reprelapuracaoponto where codrepfuncionario = ? and data between ? and ? "
        "order by data, codreprelapuracaoponto"));
}

std::optional<TFuncionarioApuracao> TLeitorPeriodo::Funcionario(int codigo)
{
    qFuncionario->bindValue(0, codigo);
    ExecutarConsulta(*qFuncionario);
    if (!qFuncionario->next())
        return std::nullopt;
    const QSqlQuery &q = *qFuncionario;
    TFuncionarioApuracao f;
    f.codrepfuncionario = q.value(0).toInt();
    f.nome = q.value(1).toString();
    f.matricula = q.value(2).toString();
    f.pis = q.value(3).toString();
    f.ctps = q.value(4).toString();
    f.dataadmissao = q.value(5).toDate();
    f.codrephorario = q.value(6).toInt();
    f.codrepparametros = q.value(7).toInt();
    f.horista = q.value(8).toBool();
    f.cargo = q.value(9).toString();
    f.departamento = q.value(10).toString();
    qFuncionario->finish();
    return f;
}

TDadosPeriodo TLeitorPeriodo::Ler(const TFuncionarioApuracao &f, const QDate &inicio, const QDate &fim)
{
    TDadosPeriodo d;
    d.funcionario = f;
    d.inicio = inicio;
    d.fim = fim;
    const int cod = f.codrepfuncionario;
    // The weekly rest looks six days back; the day boundary one day ahead.
    const QDate antes = inicio.addDays(-7);
    auto periodo = [&](QSqlQuery &q, const QDate &a, const QDate &b) {
        q.bindValue(0, cod);
        q.bindValue(1, a);
        q.bindValue(2, b);
        ExecutarConsulta(q);
    };

    qVigencia->bindValue(0, cod);
    qVigencia->bindValue(1, fim);
    qVigencia->bindValue(2, antes);
    ExecutarConsulta(*qVigencia);
    while (qVigencia->next())
        d.vigencias.append({qVigencia->value(0).toDate(), qVigencia->value(1).toDate(), qVigencia->value(2).toInt(),
                            qVigencia->value(3).toInt()});

    const QString pis = PisDigitos(f.pis);
    qPontos->bindValue(0, inicio);
    qPontos->bindValue(1, fim.addDays(1));
    qPontos->bindValue(2, cod);
    // An empty or all-zero PIS matches nothing.
    qPontos->bindValue(3, pis.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(pis));
    qPontos->bindValue(4, inicio);
    qPontos->bindValue(5, fim.addDays(1));
    ExecutarConsulta(*qPontos);
    while (qPontos->next()) {
        const QDate dm = qPontos->value(0).toDate();
        const QString hora = qPontos->value(1).toString().trimmed();
        const std::optional<int> m = MinutosDoDia(hora);
        // An unreadable time still reaches the day so that the day stops the run.
        const int instante = static_cast<int>(inicio.daysTo(dm)) * 1440 + m.value_or(0);
        d.pontos.append({instante, hora, qPontos->value(2).toString().trimmed() == QLatin1String("D")});
    }
    std::stable_sort(d.pontos.begin(), d.pontos.end(),
                     [](const TPontoLido &a, const TPontoLido &b) { return a.instante < b.instante; });

    qJustificativa->bindValue(0, cod);
    qJustificativa->bindValue(1, fim);
    qJustificativa->bindValue(2, inicio);
    ExecutarConsulta(*qJustificativa);
    while (qJustificativa->next()) {
        const QSqlQuery &q = *qJustificativa;
        TJustificativa j;
        j.descricao = q.value(2).toString();
        j.abonardiatodo = q.value(3).toBool();
        j.marcarcomotrabalhada = q.value(4).toBool();
        j.naoabonarnoturna = q.value(5).toBool();
        j.descontarbancodehoras = q.value(6).toBool();
        j.horaabonar = q.value(7).toString();
        j.horanoturnaabonar = q.value(8).toString();
        for (QDate x = std::max(q.value(0).toDate(), inicio); x <= std::min(q.value(1).toDate(), fim); x = x.addDays(1))
            if (!d.justificativas.contains(x))
                d.justificativas.insert(x, j);
    }

    periodo(*qFerias, antes, fim);
    while (qFerias->next())
        d.ferias.insert(qFerias->value(0).toDate());

    periodo(*qEscala, inicio, fim);
    while (qEscala->next()) {
        const QDate x = qEscala->value(0).toDate();
        d.possuiEscalonamento = true;
        if (!d.escalas.contains(x))
            d.escalas.insert(x, {qEscala->value(1).toInt(), qEscala->value(2).toBool(), qEscala->value(3).toBool()});
    }

    periodo(*qBanco, inicio, fim);
    while (qBanco->next()) {
        const QSqlQuery &q = *qBanco;
        TLinhaBancoHoras b;
        b.codrepbancodehoras = q.value(1).toInt();
        b.saldohora = q.value(2).toString();
        b.operacao = q.value(3).toString().trimmed();
        b.motivo = q.value(4).toString();
        b.justificado = q.value(5).toBool();
        b.geradoautomaticamente = q.value(6).toBool(); // NULL: a row entered by hand
        b.acertofolhapagamento = q.value(7).toBool();
        b.calcularcomoht = q.value(8).toBool();
        b.naoexibircalculobh = q.value(9).toBool();
        d.banco[q.value(0).toDate()].append(b);
    }

    periodo(*qDiaFalta, inicio, fim);
    while (qDiaFalta->next())
        d.diasFalta.insert(qDiaFalta->value(0).toDate());

    periodo(*qGravadas, inicio.addDays(-6), fim);
    while (qGravadas->next()) {
        const QSqlQuery &q = *qGravadas;
        const QDate x = q.value(1).toDate();
        if (d.gravadas.contains(x))
            continue;
        TLinhaGravada g;
        g.codigo = q.value(0).toInt();
        g.data = x;
        g.ht = q.value(2).toString();
        g.hn = q.value(3).toString();
        g.fa = q.value(4).toString();
        g.ex = q.value(5).toString();
        g.ch = q.value(6).toString();
        g.bh = q.value(7).toString();
        g.faltaexibir = q.value(8).toString();
        g.extraexibir = q.value(9).toString();
        g.horasabonadas = q.value(10).toString();
        g.ajustebancodehoras = q.value(11).toString();
        d.gravadas.insert(x, g);
    }
    return d;
}
