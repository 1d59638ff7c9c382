/*
 * Loads one run's reference tables into memory: schedule rows keyed by codrephorario, parameter
 * sets keyed by codrepparametros, plus a per-set utilizardatainicialbh flag and the holiday list.
 * Carregar fills these hashes and the list from three queries, and Horario and Parametros then
 * look entries up by code. Parameter rows are read through a single column-getter function, and
 * the DataSet and QSqlRecord overloads wrap it with a check that the column exists.
 */
#include "timekeeping/apuracao/cadastrosapuracao.h"
#include "core/base/erros.h"
#include "core/dados/consultasql.h"
#include "timekeeping/ponto/diaponto.h"

#include <QSqlQuery>

// Reads a schedule row with no column checks. A column missing from the record reads as an invalid
// QVariant, so it becomes 0, false or an empty string. Times stay as text.
THorario LerHorario(const QSqlRecord &r)
{
    THorario h;
    h.codrephorario = r.value(QStringLiteral("codrephorario")).toInt();
    h.identificacao = r.value(QStringLiteral("identificacao")).toString();
    h.iniciohoranoturna = r.value(QStringLiteral("iniciohoranoturna")).toString();
    h.fimhoranoturna = r.value(QStringLiteral("fimhoranoturna")).toString();
    h.valorhoranoturna = r.value(QStringLiteral("valorhoranoturna")).toString();
    // Covers eight day kinds. Each kind's columns carry the NomeTipoDia prefix: with prefix P, k =
    // 0 reads P + "ent1" and P + "sai1", and k = 3 reads P + "ent4" and P + "sai4".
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
    // Clears the three tables so that reloading does not mix in rows from an earlier call.
    horarios.clear();
    parametros.clear();
    feriados.clear();
    QSqlQuery h = ExecutarConsulta(db, QStringLiteral("select * from rephorario"));
    while (h.next()) {
        const THorario horario = LerHorario(h.record());
        // QHash::insert replaces an existing key, so if two rows share a code, the later row wins.
        horarios.insert(horario.codrephorario, horario);
    }
    QSqlQuery p = ExecutarConsulta(db, QStringLiteral("select * from repparametros"));
    while (p.next()) {
        const QSqlRecord r = p.record();
        // Goes through the QSqlRecord overload, so a repparametros table that lacks any column the
        // engine reads makes Falhar run instead of yielding defaults.
        const TParametros par = LerParametros(r);
        // Kept in its own hash keyed by the same code, because TParametros does not hold this
        // column.
        utilizardatainicialbh.insert(par.codrepparametros, r.value(QStringLiteral("utilizardatainicialbh")).toBool());
        parametros.insert(par.codrepparametros, par);
    }
    // Values are read by position in the select list (dia, mes, ano, descricao), so that order
    // must match the order of TFeriadoCadastro's fields.
    QSqlQuery f = ExecutarConsulta(db, QStringLiteral("select dia, mes, ano, descricao from repferiado order by codrepferiado"));
    while (f.next())
        feriados.append({f.value(0).toInt(), f.value(1).toInt(), f.value(2).toInt(), f.value(3).toString()});
}

const THorario *TCadastrosApuracao::Horario(int codigo) const
{
    auto it = horarios.constFind(codigo);
    // Returns a pointer into the hash, or nullptr for an unknown code. The pointer stays valid
    // only until the hash is modified, for example by another Carregar.
    return it == horarios.cend() ? nullptr : &*it;
}

const TParametros *TCadastrosApuracao::Parametros(int codigo) const
{
    auto it = parametros.constFind(codigo);
    return it == parametros.cend() ? nullptr : &*it;
}

TParametros LerParametros(const std::function<QVariant(const QString &)> &valor)
{
    // Each helper converts one column's QVariant. Numbered columns are built with arg, so for
    // example i = 0 gives extra_antesperiodo1 and porcextra1.
    auto inteiro = [&](const char *c) { return valor(QString::fromLatin1(c)).toInt(); };
    auto logico = [&](const QString &c) { return valor(c).toBool(); };
    auto texto = [&](const char *c) { return valor(QString::fromLatin1(c)).toString(); };
    auto flag = [&](const char *c) { return logico(QString::fromLatin1(c)); };

    TParametros p;
    p.codrepparametros = inteiro("codrepparametros");
    p.extra_minutosparacontar = inteiro("extra_minutosparacontar");
    p.faltas_contarfaltasapartir = inteiro("faltas_contarfaltasapartir");
    for (int i = 0; i < 4; ++i) {
        p.extra_antesperiodo[i] = logico(QStringLiteral("extra_antesperiodo%1").arg(i + 1));
        p.extra_aposperiodo[i] = logico(QStringLiteral("extra_aposperiodo%1").arg(i + 1));
    }
    p.extra_contarextraapartirde = texto("extra_contarextraapartirde");
    p.falta_contarfaltaapartirde = texto("falta_contarfaltaapartirde");

    p.folgatrabalhadacomobh = flag("folgatrabalhadacomobh");
    p.computarpontosmesmoemferiados = flag("computarpontosmesmoemferiados");
    p.espelhometodo2pontos = flag("espelhometodo2pontos");
    p.compensacao_compensarfaltaeextramesmodia = flag("compensacao_compensarfaltaeextramesmodia");
    p.feriado_exibirsomenteponto = flag("feriado_exibirsomenteponto");
    p.feriado_usarcargahorariasemfalta = flag("feriado_usarcargahorariasemfalta");
    p.espelho_exibirapenashorastotais = flag("espelho_exibirapenashorastotais");
    p.exibirtotaltrabalhadocomextra = flag("exibirtotaltrabalhadocomextra");

    p.usarporcextra = flag("usarporcextra");
    // In the order of the engine's day kinds: domingo .. sabado, feriado.
    for (int i = 0; i < 8; ++i)
        p.tipoextra[i] = valor(QStringLiteral("tipoextra_") + NomeTipoDia(i)).toInt();
    for (int i = 0; i < 3; ++i)
        p.porcextra[i] = valor(QStringLiteral("porcextra%1").arg(i + 1)).toDouble();

    p.usarextraacumulado = flag("usarextraacumulado");
    p.extraacumuladoapartirde = texto("extraacumuladoapartirde");
    p.extraacumuladocomotrabalhada = flag("extraacumuladocomotrabalhada");

    p.bancohoras_utilizabancodehoras = flag("bancohoras_utilizabancodehoras");
    p.bancohoras_jogarnobancodehorasapos = texto("bancohoras_jogarnobancodehorasapos");
    p.bancohoras_descontarapartir = texto("bancohoras_descontarapartir");
    // Trimmed of surrounding whitespace, unlike the other text fields, so padded values reach the
    // engine without the padding.
    p.bancohoras_tipooperacaoextra = texto("bancohoras_tipooperacaoextra").trimmed();
    p.naoenviarfaltabancohoras = flag("naoenviarfaltabancohoras");
    p.utilizarsaldobancodehorasfinal = flag("utilizarsaldobancodehorasfinal");

    p.dsr_ultimodiadasemana = texto("dsr_ultimodiadasemana");
    p.dsr_somarhoras = texto("dsr_somarhoras");
    p.dsr_descontaraofaltarnasemana = texto("dsr_descontaraofaltarnasemana");
    p.naosomardsremdiasdeferias = flag("naosomardsremdiasdeferias");
    p.dsr_contarnosferiados = flag("dsr_contarnosferiados");
    p.espelho_mostrardsrdescontar = flag("espelho_mostrardsrdescontar");
    return p;
}

TParametros LerParametros(const DataSet &linha)
{
    return LerParametros([&](const QString &c) {
        // Checks the column first because a missing field would otherwise look like a NULL and
        // silently read as a default.
        if (!linha.findField(c))
            Falhar(QStringLiteral("Coluna %1 ausente do conjunto de parâmetros.").arg(c));
        return linha.value(c);
    });
}

TParametros LerParametros(const QSqlRecord &linha)
{
    return LerParametros([&](const QString &c) {
        // indexOf returns -1 for an absent name, and QSqlRecord::value would then give an invalid
        // QVariant that reads as 0, false or empty.
        if (linha.indexOf(c) < 0)
            Falhar(QStringLiteral("Coluna %1 ausente do conjunto de parâmetros.").arg(c));
        return linha.value(c);
    });
}
