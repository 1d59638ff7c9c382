/*
 * Builds the summarized time-sheet print, one report per employee, all gathered in one document.
 * ImprimirEspelhoResumido first reads each employee's identity, the weekly schedule and the
 * parameter flag in force on the final date, and reports progress for each. LerEspelhoResumido
 * then attaches the day rows, the period's latest hour-bank figures, the print settings and the
 * issuer's name. MontarEspelhoResumido registers single-row data sources plus the day rows and
 * lays out the title band with the schedule table, the day band and the closing footer.
 * PrepararEspelhoResumido adds each report with page numbering restarting per employee.
 */
#include "timekeeping/ponto/espelhoresumido.h"

#include "core/base/documentos.h"
#include "core/dados/consultasql.h"
#include "core/dados/registroemitente.h"
#include "timekeeping/ponto/diaponto.h"
#include "timekeeping/engine/somahoras.h"

#include <QHash>
#include <QSqlQuery>

#include <memory>

using namespace rel;

namespace {

const QString kContexto = QStringLiteral("Espelho Resumido");

// Sunday first, as the schedule table prints its rows.
const char *const kDiasColuna[7] = {"domingo", "segunda", "terca", "quarta", "quinta", "sexta", "sabado"};
// Short labels of the schedule rows, in the same Sunday-first order as kDiasColuna.
const char *const kDiasRotulo[7] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab"};
// Names of MontarTitulo's overlay boxes, one per weekday, in the same order.
const char *const kLimpa[7] = {"LimpaDomingo", "LimpaSegunda", "LimpaTerca", "LimpaQuarta",
                               "LimpaQuinta",  "LimpaSexta",   "LimpaSabado"};
// Suffixes that follow a weekday prefix to name the schedule columns, e.g. segunda plus ent1 gives
// segundaent1.
const char *const kHoras[6] = {"ent1", "sai1", "ent2", "sai2", "ent3", "sai3"};

// Light grey of the odd lines and of the schedule's Sunday, Tuesday, Thursday and Saturday.
const QColor kCinza(216, 216, 216);
// Colour of the abono text chosen in TextoPontos.
const QColor kVerde(0, 128, 0);

bool Branco(const QString &t)
{
    // A punch counts as blank when it is only spaces or when HoraEmBranco accepts it.
    return t.trimmed().isEmpty() || HoraEmBranco(t);
}


QString Texto(const QSqlQuery &q, int i)
{
    // A null column reads as an empty text.
    return q.isNull(i) ? QString() : q.value(i).toString();
}

} // namespace

TTextoPontos TextoPontos(const TDiaEspelhoResumido &dia, const TOpcoesEspelhoResumido &opcoes)
{
    QStringList pontos;
    // Keeps, in slot order and trimmed, the non-blank punches of the ten slots that PontoConta
    // accepts for their type and repeat mark.
    for (int i = 0; i < 10; ++i)
        if (!Branco(dia.ponto[i]) && PontoConta(dia.tipo[i], dia.repetido[i]))
            pontos << dia.ponto[i].trimmed();
    TTextoPontos t;
    // Punches, or a day that is not a work day, decide the text alone: the joined punches,
    // possibly empty, with the default colour.
    if (!pontos.isEmpty() || !dia.trabalha) {
        t.texto = pontos.join(u' ');
        return t;
    }
    // A work day without punches and with an abono shows the word in green. When the settings hide
    // that word but show justifications, it shows the justification in green; otherwise it shows
    // nothing.
    if (dia.abonar) {
        if (!opcoes.naoexibirabonadogerenciamentodeponto)
            t = {QStringLiteral("A B O N A D O"), kVerde};
        else if (opcoes.exibirjustificativanoponto)
            t = {dia.justificativaabono, kVerde};
    } else {
        // An absence the day computation left empty (settings that do not manage absences) is
        // one, unless the day is a holiday, before the admission (the day's text says which)
        // or a vacation day.
        const QString faltas = dia.faltas.trimmed();
        const bool explicado = !dia.justificativaabono.trimmed().isEmpty() || dia.ferias;
        // Examples: faltas 08:00 gives F A L T A and 00:00 gives nothing. Empty gives F A L T A
        // unless the day has a justification or is a vacation day.
        if (faltas.isEmpty() ? !explicado : faltas != QLatin1String("00:00"))
            t = {QStringLiteral("F A L T A"), Qt::red};
    }
    return t;
}

QString SqlListaDepartamento()
{
    // The union adds a row with code 0 and an empty description to the real departments, and it
    // also drops duplicate rows.
    return QStringLiteral("select codrepdepartamento, cast(descricao as varchar) as descricao from repdepartamento "
                          "union select 0 as codrepdepartamento, cast('' as varchar) as descricao "
                          "order by descricao");
}

QVector<TFuncionarioEspelhoResumido> LerFuncionariosEspelhoResumido(const QSqlDatabase &db, const QList<int> &codigos,
                                                                    const QDate &final)
{
    // Seven columns per weekday: the works flag, with null read as false, then its six times.
    QStringList horario;
    for (const char *d : kDiasColuna) {
        horario << QStringLiteral("coalesce(h.%1, false)").arg(QLatin1String(d));
        for (const char *h : kHoras)
            horario << QStringLiteral("h.%1%2").arg(QLatin1String(d), QLatin1String(h));
    }
    // The schedule and parameter set in force on the last day.
    QSqlQuery q = ExecutarConsulta(
        db,
        QStringLiteral("select f.codrepfuncionario, f.nome, f.matricula, f.pis, f.dataadmissao, c.descricao, d.descricao, "
                       "coalesce(p.naoexibirjustificativasespelhoresumido, false), coalesce(h.horista, false), f.cpf, ")
            + horario.join(u',')
            + QStringLiteral(
                " from unnest(cast(? as integer[])) with ordinality as e(codigo, ordem) "
                "join repfuncionario f on f.codrepfuncionario = e.codigo "
                "left join repcargo c on c.codrepcargo = f.codrepcargo "
                "left join repdepartamento d on d.codrepdepartamento = f.codrepdepartamento "
                "left join rephorario h on h.codrephorario = horario_vigente(f.codrepfuncionario, cast(? as date)) "
                "left join repparametros p on p.codrepparametros = parametros_vigentes(f.codrepfuncionario, "
                "cast(? as date)) order by e.ordem"),
        {ArrayCodigos(codigos), final, final}, kContexto);
    // unnest with ordinality keeps the caller's order. A code without an employee row drops out,
    // so the result can be shorter than codigos. Without a schedule, the left join leaves every
    // day off with empty times.
    QVector<TFuncionarioEspelhoResumido> r;
    while (q.next()) {
        TFuncionarioEspelhoResumido f;
        f.codrepfuncionario = q.value(0).toInt();
        f.nome = Texto(q, 1);
        f.matricula = Texto(q, 2);
        f.pis = Texto(q, 3);
        f.dataadmissao = q.value(4).toDate();
        f.cargo = Texto(q, 5);
        f.departamento = Texto(q, 6);
        f.naoexibirjustificativasespelhoresumido = q.value(7).toBool();
        f.horario.horista = q.value(8).toBool();
        f.cpf = Texto(q, 9);
        // Columns 0 to 9 are fixed and the schedule starts at 10, seven per weekday: Monday's
        // works flag is column 17 and its ent1 is column 18.
        int i = 10;
        for (int d = 0; d < 7; ++d) {
            f.horario.trabalha[d] = q.value(i++).toBool();
            for (int h = 0; h < 6; ++h)
                f.horario.horas[d][h] = Texto(q, i++);
        }
        r.append(f);
    }
    return r;
}

TEspelhoResumido LerEspelhoResumido(const QSqlDatabase &db, QVector<TFuncionarioEspelhoResumido> funcionarios,
                                    const QDate &inicial, const QDate &final)
{
    TEspelhoResumido e;
    e.inicial = inicial;
    e.final = final;
    QList<int> codigos;
    // Maps an employee code to its position in funcionarios. A code listed twice keeps its last
    // position, so only that copy receives rows.
    QHash<int, int> indice;
    for (int i = 0; i < funcionarios.size(); ++i) {
        codigos << funcionarios.at(i).codrepfuncionario;
        indice.insert(funcionarios.at(i).codrepfuncionario, i);
    }
    // The same array text is bound in all three per-employee queries.
    const QString ids = ArrayCodigos(codigos);

    QStringList pontos;
    // Ten punch slots of three columns each; they start at column 16, after the six fixed and ten
    // text columns that the reading loop below walks with c.
    for (int i = 1; i <= 10; ++i)
        pontos << QStringLiteral("g.ponto%1, g.tipo%1, coalesce(g.repetido%1, false)").arg(i);
    QSqlQuery dias = ExecutarConsulta(
        db,
        QStringLiteral("select g.codrepfuncionario, g.data, g.dia, coalesce(g.abonar, false), coalesce(g.trabalha, false), "
                       "exists (select 1 from repferias rf where rf.codrepfuncionario = g.codrepfuncionario "
                       "and rf.data = g.data), "
                       "g.justificativaabono, g.dsr, g.normal, g.faltas, g.extras, g.totaldsr, g.totalnormal, "
                       "g.totalfalta, g.totalextra, g.total, ")
            + pontos.join(u',')
            + QStringLiteral(" from repgerenciamentodeponto g where g.codrepfuncionario = any(cast(? as integer[])) "
                             "and g.data between ? and ? order by g.codrepfuncionario, g.data, g.codrepgerenciamentodeponto"),
        {ids, inicial, final}, kContexto);
    // Rows arrive ordered by employee, date and row code, so each employee's days are appended in
    // date order. Several rows of one date all become separate lines.
    while (dias.next()) {
        const auto i = indice.constFind(dias.value(0).toInt());
        if (i == indice.cend())
            continue;
        TDiaEspelhoResumido d;
        d.data = dias.value(1).toDate();
        d.dia = Texto(dias, 2);
        d.abonar = dias.value(3).toBool();
        d.trabalha = dias.value(4).toBool();
        d.ferias = dias.value(5).toBool();
        QString *textos[] = {&d.justificativaabono, &d.dsr, &d.normal, &d.faltas, &d.extras, &d.totaldsr,
                             &d.totalnormal, &d.totalfalta, &d.totalextra, &d.total};
        int c = 6;
        for (QString *t : textos)
            *t = Texto(dias, c++);
        for (int p = 0; p < 10; ++p) {
            d.ponto[p] = Texto(dias, c++);
            d.tipo[p] = Texto(dias, c++);
            d.repetido[p] = dias.value(c++).toBool();
        }
        funcionarios[*i].dias.append(d);
    }

    // The latest time-sheet row of the period that carries the figures, per employee.
    QSqlQuery banco = ExecutarConsulta(
        db,
        QStringLiteral("select distinct on (codrepfuncionario) codrepfuncionario, bhperiodo, bhtotal, dsrtotal, totalmaisdsr "
                       "from reprelapuracaoponto where codrepfuncionario = any(cast(? as integer[])) "
                       "and data between ? and ? and (coalesce(trim(bhperiodo), '') <> '' "
                       "or coalesce(trim(bhtotal), '') <> '' or coalesce(trim(dsrtotal), '') <> '' "
                       "or coalesce(trim(totalmaisdsr), '') <> '') "
                       "order by codrepfuncionario, data desc, codreprelapuracaoponto desc"),
        {ids, inicial, final}, kContexto);
    // An employee whose period has no row with any figure keeps banco empty, which hides the
    // hour-bank strip.
    while (banco.next()) {
        const auto i = indice.constFind(banco.value(0).toInt());
        if (i != indice.cend())
            funcionarios[*i].banco = TBancoEspelhoResumido{Texto(banco, 1), Texto(banco, 2), Texto(banco, 3), Texto(banco, 4)};
    }

    QSqlQuery config = ExecutarConsulta(
        db,
        QStringLiteral("select coalesce(exibirbancodehoraponto, false), coalesce(naoexibirabonadogerenciamentodeponto, false), "
                       "coalesce(exibirjustificativanoponto, false) from repconfiguracao order by codrepconfiguracao limit 1"),
        {}, kContexto);
    // Only the lowest-coded configuration row is read; without one, opcoes keep their defaults.
    if (config.next())
        e.opcoes = {config.value(0).toBool(), config.value(1).toBool(), config.value(2).toBool()};
    e.razaosocial = LerEmitente(db).value(QStringLiteral("razaosocial")).toString().trimmed();
    // funcionarios was taken by value, so it is moved into the result.
    e.funcionarios = std::move(funcionarios);
    return e;
}

namespace {

// x and width of the day table's columns: Data, Dia, Pontos, Justificativa, DSR, Normais,
// Faltas, Extras (740 units: Letter paper's width between 10 mm margins).
struct Coluna {
    const char *titulo;
    double x, largura;
};
// Each x is the previous column's x plus its width: Pontos starts at 64+32=96, and Extras ends at
// 690+50=740.
const Coluna kColunas[8] = {{"Data", 0, 64},          {"Dia", 64, 32},     {"Pontos", 96, 272},
                            {"Justificativa", 368, 164}, {"DSR", 532, 46}, {"Normais", 578, 60},
                            {"Faltas", 638, 52},      {"Extras", 690, 50}};

// Adds a one-line text box with the given size and alignment to the band and returns it, so
// callers can set further properties on it.
Caixa &Celula(Banda &b, double x, double y, double largura, double altura, const QString &texto, double tamanho,
              Alinhamento alinhamento = Alinhamento::Esquerda)
{
    Caixa &c = b.Texto(x, y, largura, altura, texto);
    c.fonte.tamanho = tamanho;
    c.alinhamento = alinhamento;
    c.quebraLinha = false;
    c.reduzirAte = 5.5; // long names shrink rather than lose their end
    return c;
}

void MontarTitulo(Relatorio &r, const TFuncionarioEspelhoResumido &f)
{
    Banda &t = r.bandaTitulo;
    // 156 leaves room for the schedule table, whose rows end at 34 + 7 × 16 = 146.
    t.altura = 156;
    Caixa &titulo = t.Texto(0, 0, 400, 26, QStringLiteral("Horário Geral"));
    titulo.fonte.tamanho = 16;
    titulo.fonte.negrito = true;
    // One line each, in one box beside the schedule: a name as long as the register takes goes
    // on to a second line and the lines under it follow (the band grows when it must).
    const QStringList linhas = {QStringLiteral("Empresa: [Emitente.razaosocial]"),
                                QStringLiteral("Funcionário: [Funcionario.nome]"),
                                QStringLiteral("Cargo: [Funcionario.cargo]"),
                                QStringLiteral("Setor: [Funcionario.departamento]"),
                                QStringLiteral("Matrícula: [Funcionario.matricula]"),
                                QStringLiteral("Data de Admissão: [Funcionario.dataadmissao]"),
                                QStringLiteral("Período: [INICIAL] até [FINAL]"),
                                QStringLiteral("[Funcionario.documento] : [Funcionario.pis]")};
    // The bracketed names are filled from the sources and variables that MontarEspelhoResumido
    // registers: Emitente, Funcionario, INICIAL and FINAL.
    Caixa &dados = t.Texto(0, 30, 400, 120, linhas.join(u'\n'));
    dados.nome = QStringLiteral("dadosfuncionario");
    dados.fonte.tamanho = 8.5;
    dados.alinhamentoVertical = AlinhamentoVertical::Topo;
    dados.ajuste = AjusteAltura::Crescer;

    // "Horário de Trabalho": a caption, the column heads and one row per weekday.
    const double x0 = 410, largura = 330, wDia = 36, wHora = (largura - wDia) / 6, yCab = 18, yLinhas = 34, h = 16;
    // With x0 at 410 and a width of 330, each time column is (330 − 36) / 6 = 49 wide. The head
    // row sits at 18 to 34, and the seven weekday rows of 16 follow.
    Caixa &legenda = Celula(t, x0, 0, largura, yCab, QStringLiteral("Horário de Trabalho"), 9, Alinhamento::Centro);
    legenda.fonte.negrito = true;
    legenda.bordas = BordaTodas;
    const QStringList cabecalhos = {QStringLiteral("Dia"),     QStringLiteral("Entrada"), QStringLiteral("Saída"),
                                    QStringLiteral("Entrada"), QStringLiteral("Saída"),   QStringLiteral("Entrada"),
                                    QStringLiteral("Saída")};
    for (int c = 0; c < 7; ++c) {
        // Column 0 is Dia; column c from 1 on starts at x0 + 36 + (c − 1) × 49, so the third
        // Entrada (c = 5) starts at 642.
        Caixa &k = Celula(t, c == 0 ? x0 : x0 + wDia + (c - 1) * wHora, yCab, c == 0 ? wDia : wHora, h, cabecalhos.at(c),
                          7.5, Alinhamento::Centro);
        k.fonte.negrito = true;
    }
    for (int d = 0; d < 7; ++d) {
        const double y = yLinhas + d * h;
        // Even rows (Sunday, Tuesday, Thursday, Saturday) are grey, the same colour the overlay of
        // that row uses below.
        const QColor fundo = d % 2 == 0 ? kCinza : QColor(Qt::white);
        // An empty box that only carries the row's background, laid down before the row's cells.
        Caixa &linha = t.Texto(x0, y, largura, h, QString());
        linha.fundo = fundo;
        // The time placeholders below name Horario columns as weekday plus suffix, the names
        // MontarEspelhoResumido gives the Horario source.
        Celula(t, x0, y, wDia, h, QString::fromLatin1(kDiasRotulo[d]), 7.5, Alinhamento::Centro);
        // A row its overlay covers keeps no times underneath (they would still be read from the PDF).
        if (f.horario.trabalha[d] && !f.horario.horista)
            for (int c = 0; c < 6; ++c)
                Celula(t, x0 + wDia + c * wHora, y, wHora, h,
                       QStringLiteral("[Horario.%1%2]").arg(QLatin1String(kDiasColuna[d]), QLatin1String(kHoras[c])), 7.5,
                       Alinhamento::Centro);
    }
    // The table's frame and rules.
    const double base = yLinhas + 7 * h;
    // The frame spans the head row and the weekday rows, from 18 down to base 146.
    Caixa &quadro = t.Texto(x0, yCab, largura, base - yCab, QString());
    quadro.bordas = BordaTodas;
    t.Linha(x0, yLinhas, x0 + largura, yLinhas, 0.6);
    Caixa &regraDia = t.Linha(x0 + wDia, yCab, x0 + wDia, base, 0.6);
    regraDia.nome = QStringLiteral("Line70");
    for (int c = 1; c < 6; ++c)
        t.Linha(x0 + wDia + c * wHora, yCab, x0 + wDia + c * wHora, base, 0.4).corBorda = QColor(0x90, 0x90, 0x90);

    // A weekday off is blanked; an hourly worker's days say "Horista". Drawn over the rules.
    for (int d = 0; d < 7; ++d) {
        const bool apagar = !f.horario.trabalha[d];
        // Inset 0.6 past the Dia rule and 1.2 narrower, the overlay covers the inner time rules
        // but leaves the frame edges showing.
        Caixa &limpa = Celula(t, x0 + wDia + 0.6, yLinhas + d * h, largura - wDia - 1.2, h,
                              !apagar && f.horario.horista ? QStringLiteral("Horista") : QString(), 8, Alinhamento::Centro);
        limpa.nome = QString::fromLatin1(kLimpa[d]);
        limpa.fundo = d % 2 == 0 ? kCinza : QColor(Qt::white);
        // Visible exactly in the rows where no times were placed: a day off, or any day of an
        // hourly worker. An hourly worker's day off shows an empty row.
        limpa.visivel = apagar || f.horario.horista;
    }
    // Hourly workers also lose the vertical rule after the Dia column.
    regraDia.visivel = !f.horario.horista;
}

void MontarDias(Relatorio &r, const TFuncionarioEspelhoResumido &f)
{
    Banda &cd = r.cabecalhoDados;
    cd.altura = 18;
    for (const Coluna &c : kColunas) {
        Caixa &k = Celula(cd, c.x, 0, c.largura, 18, QString::fromLatin1(c.titulo), 8,
                          c.x == kColunas[2].x || c.x == kColunas[3].x ? Alinhamento::Esquerda : Alinhamento::Centro);
        k.fonte.negrito = true;
    }
    // A rule under the heads across the full usable width.
    cd.Linha(0, 17.5, r.LarguraUtil(), 17.5, 0.8);

    Banda &d = r.dados;
    d.altura = 15;
    // Alternate day lines get the same grey as the schedule table.
    d.corZebra = kCinza;
    // The bracketed names are fields of the main data source; PONTOS is the text that TextoPontos
    // built.
    const QStringList campos = {QStringLiteral("[data]"), QStringLiteral("[dia]"), QStringLiteral("[PONTOS]"),
                                QStringLiteral("[justificativaabono]"), QStringLiteral("[dsr]"), QStringLiteral("[normal]"),
                                QStringLiteral("[faltas]"), QStringLiteral("[extras]")};
    for (int i = 0; i < 8; ++i) {
        const Coluna &c = kColunas[i];
        Caixa &v = Celula(d, c.x, 0, c.largura, 15, campos.at(i), 8,
                          i == 2 || i == 3 ? Alinhamento::Esquerda : Alinhamento::Centro);
        if (i == 2 || i == 3) {
            // Ten punches, or a justification or holiday as long as the register takes: a
            // little smaller, then on more lines, the row growing.
            v.quebraLinha = true;
            v.reduzirAte = 7;
            v.ajuste = AjusteAltura::Crescer;
        }
        if (i == 3) {
            // The parameter set may leave the justification out of this print.
            v.nome = QStringLiteral("frxDBImpressaojustificativaabono");
            v.fonte.tamanho = 7;
            // Only the text is cleared; the box stays, so the column keeps its place.
            if (f.naoexibirjustificativasespelhoresumido)
                v.texto.clear();
        }
        if (i == 2) {
            v.nome = QStringLiteral("PONTOS");
            // Runs for each printed row. A non-empty corpontos, the colour name that
            // MontarEspelhoResumido stored, becomes the text colour; an empty one keeps the box's
            // colour.
            v.aoImprimir = [](const Contexto &c, EstadoCaixa &s) {
                // The colour the row's rule chose travels with the row.
                const QString cor = c.Texto(QStringLiteral("corpontos"));
                if (!cor.isEmpty())
                    s.corTexto = QColor(cor);
            };
        }
    }
}

// The totals and signatures close a group that holds every day: when they do not fit after the
// last day, that day goes with them to the next page, so the employee never signs a page
// without days.
void MontarRodape(Relatorio &r, const TEspelhoResumido &e, const TFuncionarioEspelhoResumido &f)
{
    const double w = r.LarguraUtil();
    Banda &s = r.AdicionarGrupo(QStringLiteral("1")).rodape;
    s.altura = 96;
    s.Linha(0, 1, w, 1, 0.8);
    // Each total sits under its day column: DSR, Normais, Faltas and Extras, which are kColunas 4
    // to 7.
    const QStringList totais = {QStringLiteral("[totaldsr]"), QStringLiteral("[totalnormal]"), QStringLiteral("[totalfalta]"),
                                QStringLiteral("[totalextra]")};
    for (int i = 0; i < 4; ++i) {
        const Coluna &c = kColunas[4 + i];
        Caixa &t = Celula(s, c.x, 3, c.largura, 16, totais.at(i), 8, Alinhamento::Centro);
        t.fonte.negrito = true;
    }
    // TOTAL starts at the Justificativa column (368), and with its 84-wide value it ends at 532,
    // where the DSR column begins.
    Caixa &rotulo = Celula(s, kColunas[3].x, 24, 80, 18, QStringLiteral("TOTAL"), 9, Alinhamento::Centro);
    rotulo.fonte.negrito = true;
    rotulo.bordas = BordaTodas;
    rotulo.fundo = kCinza;
    Caixa &total = Celula(s, kColunas[3].x + 80, 24, 84, 18, QStringLiteral("[total]"), 9, Alinhamento::Centro);
    total.nome = QStringLiteral("total");
    total.fonte.negrito = true;
    total.bordas = BordaTodas;

    // Two 300-wide signature lines at x 20 and 420, each with its caption right under it.
    for (const auto &[x, texto] : {std::pair{20.0, QStringLiteral("Assinatura do Funcionário")},
                                   std::pair{420.0, QStringLiteral("Assinatura do Responsável")}}) {
        s.Linha(x, 74, x + 300, 74, 0.6);
        Celula(s, x, 76, 300, 14, texto, 8, Alinhamento::Centro);
    }

    // The hour-bank strip, left out when the settings hide it or the period has no figures.
    Banda &bh = s.Filha(46, QStringLiteral("BancoHoras"));
    // Shown only when the settings ask for it and LerEspelhoResumido found a row with figures.
    bh.visivel = e.opcoes.exibirbancodehoraponto && f.banco.has_value();
    Caixa &quadro = bh.Texto(0, 4, w, 38, QString());
    quadro.bordas = BordaTodas;
    Caixa &titulo = Celula(bh, 4, 5, 200, 16, QStringLiteral("Banco de Hora"), 8.5);
    titulo.fonte.negrito = true;
    bh.Linha(0, 22, w, 22, 0.4);
    const QStringList rotulos = {QStringLiteral("BH Período:"), QStringLiteral("BH Acumulado:"),
                                 QStringLiteral("DSR a Pagar:"), QStringLiteral("Total Trabalhado + DSR:")};
    const QStringList valores = {QStringLiteral("[Apuracao.bhperiodo]"), QStringLiteral("[Apuracao.bhtotal]"),
                                 QStringLiteral("[Apuracao.dsrtotal]"), QStringLiteral("[Apuracao.totalmaisdsr]")};
    // Each label as wide as its text, its value beside it.
    const double larguraRotulo[4] = {78, 92, 84, 146};
    // Each label is followed by its 70-wide value and a 10-unit gap. The labels start at 4, 162,
    // 334 and 498, and the last value ends at 714, inside 740.
    double x = 4;
    for (int i = 0; i < 4; ++i) {
        Caixa &k = Celula(bh, x, 23, larguraRotulo[i], 17, rotulos.at(i), 8);
        k.fonte.negrito = true;
        Celula(bh, x + larguraRotulo[i], 23, 70, 17, valores.at(i), 8);
        x += larguraRotulo[i] + 80;
    }

    Banda &rp = r.rodapePagina;
    rp.altura = 16;
    // The page count restarts for each employee, because each report is prepared with
    // Numeracao::Reiniciar.
    Celula(rp, 0, 0, w, 16, QStringLiteral("Página [PAGE#] de [TOTALPAGES#]"), 8, Alinhamento::Direita);
}

std::shared_ptr<FonteLinhas> Linha(const QStringList &nomes, const QVariantList &valores)
{
    // A data source holding exactly one row, used for the header values.
    return std::make_shared<FonteLinhas>(nomes, QVector<QVariantList>{valores});
}

} // namespace

Relatorio MontarEspelhoResumido(const TEspelhoResumido &e, const TFuncionarioEspelhoResumido &f)
{
    Relatorio r;
    r.nome = QStringLiteral("Espelho Resumido");
    // Letter paper; with the 10 mm margins, the usable width is what kColunas spans.
    r.papelMm = {215.9, 279.4}; // Letter
    r.margensMm = {10, 10, 10, 10};

    QVector<QVariantList> linhas;
    for (const TDiaEspelhoResumido &d : f.dias) {
        const TTextoPontos p = TextoPontos(d, e.opcoes);
        // The values follow the order of nomes below. A black colour goes in as an empty
        // corpontos, so the print keeps the box's own colour.
        linhas.append({d.data, d.dia, p.texto, p.cor == QColor(Qt::black) ? QString() : p.cor.name(), d.justificativaabono,
                       d.dsr, d.normal, d.faltas, d.extras, d.totaldsr, d.totalnormal, d.totalfalta, d.totalextra, d.total});
    }
    QList<Field> campos;
    const QStringList nomes = {QStringLiteral("data"),       QStringLiteral("dia"),         QStringLiteral("PONTOS"),
                               QStringLiteral("corpontos"),  QStringLiteral("justificativaabono"), QStringLiteral("dsr"),
                               QStringLiteral("normal"),     QStringLiteral("faltas"),      QStringLiteral("extras"),
                               QStringLiteral("totaldsr"),   QStringLiteral("totalnormal"), QStringLiteral("totalfalta"),
                               QStringLiteral("totalextra"), QStringLiteral("total")};
    for (const QString &n : nomes) {
        Field c;
        c.name = n;
        // Only data is typed as a date; every other field, the times included, is text.
        c.kind = n == QLatin1String("data") ? FieldKind::Date : FieldKind::String;
        campos.append(c);
    }
    r.DefinirDados(std::make_shared<FonteLinhas>(campos, linhas));
    r.AdicionarFonte(QStringLiteral("Emitente"), Linha({QStringLiteral("razaosocial")}, {e.razaosocial}));
    // The label and the number come from IdentificacaoCabecalho. The number goes into the field
    // named pis, which the title prints after the label.
    const TIdentificacaoCabecalho id = IdentificacaoCabecalho(f.pis, f.cpf);
    r.AdicionarFonte(QStringLiteral("Funcionario"),
                     Linha({QStringLiteral("nome"), QStringLiteral("cargo"), QStringLiteral("departamento"),
                            QStringLiteral("matricula"), QStringLiteral("dataadmissao"), QStringLiteral("documento"),
                            QStringLiteral("pis")},
                           {f.nome, f.cargo, f.departamento, f.matricula,
                            f.dataadmissao.isValid() ? f.dataadmissao.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                            id.rotulo, id.numero}));
    QStringList colunasHorario;
    QVariantList horas;
    // 42 columns named weekday plus suffix (segundaent1 and so on), matching the placeholders of
    // MontarTitulo.
    for (int d = 0; d < 7; ++d)
        for (int h = 0; h < 6; ++h) {
            colunasHorario << QLatin1String(kDiasColuna[d]) + QLatin1String(kHoras[h]);
            horas << f.horario.horas[d][h];
        }
    r.AdicionarFonte(QStringLiteral("Horario"), Linha(colunasHorario, horas));
    // Without figures an empty set is passed; the strip is hidden in that case anyway.
    const TBancoEspelhoResumido b = f.banco.value_or(TBancoEspelhoResumido{});
    r.AdicionarFonte(QStringLiteral("Apuracao"),
                     Linha({QStringLiteral("bhperiodo"), QStringLiteral("bhtotal"), QStringLiteral("dsrtotal"),
                            QStringLiteral("totalmaisdsr")},
                           {b.bhperiodo, b.bhtotal, b.dsrtotal, b.totalmaisdsr}));
    // Both dates print as dd/MM/yyyy in the title's Período line.
    r.DefinirVariavel(QStringLiteral("INICIAL"), e.inicial.toString(QStringLiteral("dd/MM/yyyy")));
    r.DefinirVariavel(QStringLiteral("FINAL"), e.final.toString(QStringLiteral("dd/MM/yyyy")));

    MontarTitulo(r, f);
    MontarDias(r, f);
    MontarRodape(r, e, f);
    return r;
}

Documento PrepararEspelhoResumido(const TEspelhoResumido &e)
{
    Documento doc;
    // Each employee signs his own pages: they are numbered on their own.
    for (const TFuncionarioEspelhoResumido &f : e.funcionarios)
        MontarEspelhoResumido(e, f).Preparar(doc, Numeracao::Reiniciar);
    doc.titulo = QStringLiteral("Espelho Resumido");
    return doc;
}

Documento ImprimirEspelhoResumido(const QSqlDatabase &db, const TImpressaoEspelhoResumido &p)
{
    QVector<TFuncionarioEspelhoResumido> funcionarios = LerFuncionariosEspelhoResumido(db, p.funcionarios, p.final);
    // total counts the employees actually found, which can be fewer than the codes asked for.
    const qint64 total = funcionarios.size();
    for (qint64 i = 0; i < total; ++i) {
        const TFuncionarioEspelhoResumido &f = funcionarios.at(i);
        // Progress is reported one-based for each employee before any day is read; exibir is
        // optional and is called only when set.
        p.progresso(i + 1, total,
                    QStringLiteral("Funcionário %1 De %2 Nome: %3").arg(i + 1).arg(total).arg(f.nome));
        if (p.exibir)
            p.exibir(f.codrepfuncionario);
    }
    // Days, hour bank and settings are read in one pass for all employees, and then the document
    // is built.
    return PrepararEspelhoResumido(LerEspelhoResumido(db, std::move(funcionarios), p.inicial, p.final));
}
