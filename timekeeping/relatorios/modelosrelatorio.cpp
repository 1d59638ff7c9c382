/*
 * Builds the page layouts (rel::Relatorio) of the timekeeping reports, each bound to a data set of
 * TDMREP_Relatorios. Every public builder calls Moldura before binding its data, which opens the
 * issuer and adds it as the "Emitente" source. Moldura also lays out the page header and the
 * page-number footer. The builder then adds groups keyed on a field, column titles and the data
 * band's cells. Cells hold [field] or [VARIABLE] placeholders that are filled at print time.
 * aoImprimir callbacks change a row's text, shade or visibility as it prints.
 */
#include "timekeeping/relatorios/modelosrelatorio.h"

#include "core/dados/dataset.h"
#include "timekeeping/relatorios/dmrep_relatorios.h"
#include "timekeeping/relatorios/relatoriosponto.h"

namespace modelos {

namespace {

using namespace rel;

// kZebra shades alternate data rows, through corZebra or a band callback; kTitulo, a lighter grey,
// fills the column-title strips and the department heading.
const QColor kZebra(0xD8, 0xD8, 0xD8);
const QColor kTitulo(0xEB, 0xEB, 0xEB);

// One column: its left edge x and width in the report's units. The same values place the title in
// Titulos and the matching cell in the data band. Alignment defaults to left.
struct Coluna {
    double x, largura;
    QString titulo;
    Alinhamento alinhamento = Alinhamento::Esquerda;
};

// The page footer: issue date and "Página n de m" under a rule, from y.
void RodapePaginas(Banda &p, double w, double y)
{
    // The band's height follows y. It is 18 when Moldura passes 0. In the hour-bank report y is
    // 46, so the band becomes 64, with the rule at 47 and the texts at 49.
    p.altura = y + 18;
    p.Linha(0, y + 1, w, y + 1, 0.5);
    Caixa &d = p.Texto(0, y + 3, w / 2, 14, QStringLiteral("Emitido em [DATE] [TIME]"));
    d.fonte.tamanho = 7;
    Caixa &n = p.Texto(w / 2, y + 3, w / 2, 14, QStringLiteral("Página [PAGE#] de [TOTALPAGES#]"));
    n.nome = QStringLiteral("paginas");
    n.alinhamento = Alinhamento::Direita;
    n.fonte.tamanho = 7;
}

// Header of every page: the title, the employer and a line of context; the page footer with
// the page numbers.
void Moldura(Relatorio &r, TDMREP_Relatorios &dm, const QString &titulo, const QString &subtitulo,
             bool comDocumentos = true)
{
    // The issuer is opened before it is added as the "Emitente" source; the [Emitente.…] fields
    // here and in LinhasPontos read from it.
    dm.AbrirEmitente();
    r.nome = titulo;
    r.AdicionarFonte(QStringLiteral("Emitente"), *dm.frxdbEmitente);
    const double w = r.LarguraUtil();
    Banda &c = r.cabecalhoPagina;
    c.altura = 40;
    Caixa &t = c.Texto(0, 0, w, 24, titulo);
    t.nome = QStringLiteral("titulo");
    t.fonte.tamanho = 14;
    t.fonte.negrito = true;
    t.alinhamento = Alinhamento::Centro;
    Caixa &e = c.Texto(0, 24, w, 14,
                       comDocumentos ? QStringLiteral("Razão Social: [Emitente.razaosocial]     CNPJ/CPF: "
                                                      "[Emitente.cnpjcpf]     IE/RG: [Emitente.inscricaoestadualrg]")
                                     : QStringLiteral("[Emitente.razaosocial]"));
    e.nome = QStringLiteral("empresa");
    e.alinhamento = Alinhamento::Centro;
    e.fonte.tamanho = 8;
    // A long company name and documents go on to a second line; the rest follows it.
    e.reduzirAte = 7;
    e.ajuste = AjusteAltura::Crescer;
    // The child is 10 high without a subtitle and 24 with one, so the rule at height minus 3 lands
    // at 7 or 21.
    Banda &resto = c.Filha(subtitulo.isEmpty() ? 10 : 24);
    if (!subtitulo.isEmpty()) {
        Caixa &s = resto.Texto(0, 0, w, 16, subtitulo);
        s.nome = QStringLiteral("subtitulo");
        s.alinhamento = Alinhamento::Centro;
        s.fonte.negrito = true;
    }
    resto.Linha(0, resto.altura - 3, w, resto.altura - 3);

    // The footer is built from y 0, so it is 18 high; frxrprRelBancoHoras discards it and builds
    // its own.
    RodapePaginas(r.rodapePagina, w, 0);
}

// A row of column titles on a grey strip.
void Titulos(Banda &b, double y, const QList<Coluna> &colunas)
{
    // The grey strip runs from 0 to the furthest column end; for the scale report's columns that
    // is 620 + 98 = 718.
    double fim = 0;
    for (const Coluna &c : colunas)
        fim = std::max(fim, c.x + c.largura);
    // The empty grey box is added before the titles, at the same y and with height 16, so each
    // title lies over it.
    Caixa &fundo = b.Texto(0, y, fim, 16, QString());
    fundo.fundo = kTitulo;
    for (const Coluna &c : colunas) {
        Caixa &t = b.Texto(c.x, y, c.largura, 16, c.titulo);
        t.fonte.negrito = true;
        t.alinhamento = c.alinhamento;
    }
}

// Names and reasons as long as the registers take: a little smaller, then on more lines, the
// row growing; never cut, never below a size one reads on paper.
Caixa &Celula(Banda &b, double x, double largura, const QString &texto, Alinhamento a = Alinhamento::Esquerda)
{
    // The cell takes the band's whole height from y 0, so callers set b.altura before adding
    // cells.
    Caixa &c = b.Texto(x, 0, largura, b.altura, texto);
    c.alinhamento = a;
    c.reduzirAte = 7;
    c.ajuste = AjusteAltura::Crescer;
    return c;
}

// A heading line that may carry long names: a little smaller, then on more lines at 7 pt or
// more, its band growing. What comes under it goes in a band of its own, which follows it down.
Caixa &Cabecalho(Banda &b, double x, double y, double largura, double altura, const QString &texto)
{
    Caixa &c = b.Texto(x, y, largura, altura, texto);
    c.reduzirAte = 7;
    c.ajuste = AjusteAltura::Crescer;
    return c;
}

// A group per employee: "Funcionário : " + name, with the column titles under it.
Grupo &GrupoFuncionario(Relatorio &r, const QString &campoNome, const QList<Coluna> &colunas,
                        const QString &extra = QString())
{
    Grupo &g = r.AdicionarGrupo(QStringLiteral("codrepfuncionario"));
    g.repetirCabecalho = true;
    // The header is 22 high alone, or 20 when an extra line follows. After that come child bands
    // of 18 for the extra line and 18 for the titles. With the PIS line of frxrprPontoManual this
    // gives 20 + 18 + 18.
    g.cabecalho.altura = extra.isEmpty() ? 22 : 20;
    Caixa &n = Cabecalho(g.cabecalho, 0, 4, r.LarguraUtil(), 16, QStringLiteral("Funcionário : [%1]").arg(campoNome));
    n.nome = QStringLiteral("funcionario");
    n.fonte.negrito = true;
    if (!extra.isEmpty())
        Cabecalho(g.cabecalho.Filha(18), 0, 0, r.LarguraUtil(), 14, extra).nome = QStringLiteral("extra");
    // The titles get their own child after the extra one, giving the order name, extra line,
    // titles.
    Titulos(g.cabecalho.Filha(18), 0, colunas);
    return g;
}

// The punches of the row, joined (see TextoPontos).
void CaixaPontos(Caixa &c)
{
    c.nome = QStringLiteral("pontos");
    // The text is made at print time from the row. Fields ponto1 to ponto10 and tipo1 to tipo10
    // form two parallel ten-item lists for TextoPontos, so the cell needs no placeholder.
    c.aoImprimir = [](const Contexto &ctx, EstadoCaixa &e) {
        QStringList p, t;
        for (int i = 1; i <= 10; ++i) {
            p << ctx.Texto(QStringLiteral("ponto%1").arg(i));
            t << ctx.Texto(QStringLiteral("tipo%1").arg(i));
        }
        e.texto = TextoPontos(p, t);
    };
}

void Assinatura(Banda &b, double w, const QString &texto)
{
    // Placement is measured from the band's current height: the rule 18 above the bottom and 300
    // wide around the centre, the text 16 above the bottom. With the 60-high footer of
    // frxFaltasJustificadas, the rule sits at 42 and the text at 44. The caller therefore sets the
    // height before calling.
    b.Linha(w / 2 - 150, b.altura - 18, w / 2 + 150, b.altura - 18, 0.7);
    Caixa &t = b.Texto(0, b.altura - 16, w, 14, texto);
    t.alinhamento = Alinhamento::Centro;
    t.nome = QStringLiteral("reconheco");
}

} // namespace

Relatorio frxEscaladeRevezamento(TDMREP_Relatorios &dm)
{
    Relatorio r;
    Moldura(r, dm, QStringLiteral("Escalada de Revezamento"), QStringLiteral("Período: [INICIAL] até [FINAL]"));
    r.DefinirDados(*dm.QEscaladeRevezamento);
    // The columns are the date (80), the schedule code (90), then six punch columns of 75 from x
    // 170. An untitled 98-wide day-off column follows, ending at 718.
    const QList<Coluna> cols = {{0, 80, "Data"},         {80, 90, "Cód. Horário", Alinhamento::Centro},
                                {170, 75, "Entrada 1"},  {245, 75, "Saída 1"},
                                {320, 75, "Entrada 2"},  {395, 75, "Saída 2"},
                                {470, 75, "Entrada 3"},  {545, 75, "Saída 3"},
                                {620, 98, ""}};
    GrupoFuncionario(r, QStringLiteral("funcionario"), cols);
    r.dados.altura = 16;
    r.dados.corZebra = kZebra;
    Celula(r.dados, 0, 80, QStringLiteral("[data]")).nome = QStringLiteral("data");
    Celula(r.dados, 80, 90, QStringLiteral("[codrephorario]"), Alinhamento::Centro);
    const char *campos[] = {"p1entrada", "p1saida", "p2entrada", "p2saida", "p3entrada", "p3saida"};
    // Cell i sits at 170 + 75·i, so i 0 is at 170 and i 5 at 545, in line with the titles.
    for (int i = 0; i < 6; ++i)
        Celula(r.dados, 170 + 75 * i, 75, QStringLiteral("[%1]").arg(QLatin1String(campos[i])));
    Caixa &folga = Celula(r.dados, 620, 98, QString(), Alinhamento::Centro);
    folga.nome = QStringLiteral("folga");
    folga.fonte.negrito = true;
    // Prints "Folga" when the row's folga value converts to true, and nothing otherwise.
    folga.aoImprimir = [](const Contexto &c, EstadoCaixa &e) {
        e.texto = c.Valor(QStringLiteral("folga")).toBool() ? QStringLiteral("Folga") : QString();
    };
    return r;
}

Relatorio frxFaltasJustificadas(TDMREP_Relatorios &dm)
{
    Relatorio r;
    Moldura(r, dm, QStringLiteral("Faltas Justificadas"), QStringLiteral("Período: [INICIAL] até [FINAL]"));
    r.DefinirDados(*dm.QFaltasJustificadas);
    const double w = r.LarguraUtil();
    Grupo &g = GrupoFuncionario(r, QStringLiteral("funcionario"),
                                {{0, 180, "Data"},
                                 {180, 260, "Motivo"},
                                 {440, 80, "Diurno", Alinhamento::Centro},
                                 {520, 80, "Noturno", Alinhamento::Centro},
                                 {600, 118, "Período", Alinhamento::Centro}});
    r.dados.altura = 16;
    r.dados.corZebra = kZebra;
    Celula(r.dados, 0, 180, QStringLiteral("[periodoinicial] a [periodofinal]")).nome = QStringLiteral("data");
    Celula(r.dados, 180, 260, QStringLiteral("[justificativa]")).nome = QStringLiteral("motivo");
    Celula(r.dados, 440, 80, QStringLiteral("[horaabonar]"), Alinhamento::Centro);
    Celula(r.dados, 520, 80, QStringLiteral("[horanoturnaabonar]"), Alinhamento::Centro);
    Caixa &p = Celula(r.dados, 600, 118, QString(), Alinhamento::Centro);
    p.aoImprimir = [](const Contexto &c, EstadoCaixa &e) {
        const QDate i = c.Valor(QStringLiteral("periodoinicial")).toDate();
        const QDate f = c.Valor(QStringLiteral("periodofinal")).toDate();
        // The count is inclusive. Ends two days apart give daysTo 2 + 1, printed as "3 dias"; the
        // same day on both ends gives "1 dia". A null or invalid date on either end gives "0
        // dias".
        const qint64 dias = i.isValid() && f.isValid() ? i.daysTo(f) + 1 : 0;
        e.texto = dias == 1 ? QStringLiteral("1 dia") : QStringLiteral("%1 dias").arg(dias);
    };
    // The per-employee footer is set tall enough for the signature, which Assinatura places
    // against this height.
    g.rodape.altura = 60;
    Assinatura(g.rodape, w, QStringLiteral("Reconheço as Faltas Contidas Neste Relatório"));
    return r;
}

Relatorio frxFerias(TDMREP_Relatorios &dm)
{
    Relatorio r;
    Moldura(r, dm, QStringLiteral("Férias por Período"), QStringLiteral("Período: [INICIAL] até [FINAL]"));
    r.DefinirDados(*dm.QRelFerias);
    // There is no per-employee group here: one title strip in the data header, and each holiday is
    // a row of date and name.
    Titulos(r.cabecalhoDados, 0, {{0, 100, "Data"}, {100, 618, "Funcionário"}});
    r.cabecalhoDados.altura = 18;
    r.dados.altura = 16;
    r.dados.corZebra = kZebra;
    Celula(r.dados, 0, 100, QStringLiteral("[data]")).nome = QStringLiteral("data");
    Celula(r.dados, 100, 618, QStringLiteral("[funcionario]")).nome = QStringLiteral("funcionario");
    return r;
}

Relatorio frxFeriasSimplificada(TDMREP_Relatorios &dm)
{
    Relatorio r;
    Moldura(r, dm, QStringLiteral("Férias Simples"), QStringLiteral("Período: [INICIAL] até [FINAL]"));
    r.DefinirDados(*dm.QFeriasSimplificada);
    Titulos(r.cabecalhoDados, 0,
            {{0, 400, "Funcionário"},
             {400, 110, "Período Inicial", Alinhamento::Centro},
             {510, 110, "Período Final", Alinhamento::Centro},
             {620, 98, "Intervalor", Alinhamento::Centro}});
    r.cabecalhoDados.altura = 18;
    // The shade changes with the employee, and the name shows on his first row only.
    r.AdicionarGrupo(QStringLiteral("codrepfuncionario"));
    r.dados.altura = 16;
    // The shade follows the group number rather than the row, so all rows of one employee share a
    // colour and the next employee alternates.
    r.dados.aoImprimir = [](const Contexto &c, EstadoBanda &e) {
        e.fundo = c.NumeroDoGrupo() % 2 == 1 ? kZebra : QColor();
    };
    Caixa &n = Celula(r.dados, 0, 400, QStringLiteral("[nome]"));
    n.nome = QStringLiteral("nome");
    // From the second row of a group on, the name box prints empty.
    n.aoImprimir = [](const Contexto &c, EstadoCaixa &e) {
        if (c.LinhaNoGrupo() > 1)
            e.texto.clear();
    };
    Celula(r.dados, 400, 110, QStringLiteral("[periodoinicial]"), Alinhamento::Centro);
    Celula(r.dados, 510, 110, QStringLiteral("[periodofinal]"), Alinhamento::Centro);
    Celula(r.dados, 620, 98, QStringLiteral("[dias]"), Alinhamento::Centro).nome = QStringLiteral("dias");
    return r;
}

Relatorio frxrprtRelHorario(TDMREP_Relatorios &dm)
{
    Relatorio r;
    Moldura(r, dm, QStringLiteral("Horários de Funcionário"), QString());
    r.DefinirDados(*dm.QRelHorario);
    Grupo &g = r.AdicionarGrupo(QStringLiteral("codrepfuncionario"));
    g.manterJunto = true;
    g.cabecalho.altura = 22;
    Caixa &n = Cabecalho(g.cabecalho, 0, 4, r.LarguraUtil(), 16, QStringLiteral("Funcionário : [funcionario]     "
                                                                            "Horário : [identificacao]"));
    n.nome = QStringLiteral("funcionario");
    n.fonte.negrito = true;
    // One row per employee, drawn as a grid of the seven weekdays.
    static const char *const dias[] = {"domingo", "segunda", "terca", "quarta", "quinta", "sexta", "sabado"};
    static const char *const rotulos[] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab"};
    static const char *const sufixos[] = {"ent1", "sai1", "ent2", "sai2", "ent3", "sai3"};
    const double lin = 15;
    // The height is 15·8 + 10 = 130: one title line and seven weekday lines of 15 each, plus
    // margin.
    r.dados.altura = lin * 8 + 10;
    QList<Coluna> cols = {{0, 60, "Dia"}};
    for (int j = 0; j < 6; ++j)
        cols.append({60.0 + 80 * j, 80, j % 2 == 0 ? "Entrada" : "Saída", Alinhamento::Centro});
    // The column titles are drawn inside the data band at y 0, so every employee's grid carries
    // its own.
    Titulos(r.dados, 0, cols);
    for (int d = 0; d < 7; ++d) {
        // Weekday d starts at 15·(d+1) + 2: Sunday at 17 and Saturday at 107, which ends at 122.
        const double y = lin * (d + 1) + 2;
        // Odd d (Seg, Qua, Sex) get a 540-wide grey box: 60 for the day label plus 6 × 80 for the
        // times.
        if (d % 2 == 1)
            r.dados.Texto(0, y, 540, lin, QString()).fundo = kZebra;
        Caixa &dia = r.dados.Texto(4, y, 56, lin, QString::fromLatin1(rotulos[d]));
        dia.nome = QStringLiteral("dia");
        dia.fonte.negrito = true;
        for (int j = 0; j < 6; ++j) {
            // The field and the box name join weekday and suffix; for d 3 and j 2 this gives
            // "[quartaent2]".
            Caixa &c = r.dados.Texto(60 + 80 * j, y, 80, lin,
                                     QStringLiteral("[%1%2]").arg(QLatin1String(dias[d]), QLatin1String(sufixos[j])));
            c.alinhamento = Alinhamento::Centro;
            c.nome = QStringLiteral("%1%2").arg(QLatin1String(dias[d]), QLatin1String(sufixos[j]));
        }
    }
    // A bordered box from y 15, 109 high and ending at 124, encloses the seven day lines (17 to
    // 122) but not the titles.
    r.dados.Texto(0, lin, 540, lin * 7 + 4, QString()).bordas = BordaTodas;
    return r;
}

namespace {

// The punch reports share their columns: name, department, company, schedule, punches.
void LinhasPontos(Relatorio &r, bool comData, const QString &campoEmpresa)
{
    const double w = r.LarguraUtil();
    QList<Coluna> cols;
    double x = 0;
    // With a date, every column shifts 80 to the right. Pontos takes what remains, w − x − 660:
    // that is w − 740 with a date and w − 660 without.
    if (comData) {
        cols.append({x, 80, "Data"});
        x += 80;
    }
    cols.append({x, 220, "Nome"});
    cols.append({x + 220, 140, "Departamento"});
    cols.append({x + 360, 170, "Empresa"});
    cols.append({x + 530, 130, "Horário"});
    cols.append({x + 660, w - x - 660, "Pontos"});
    Titulos(r.cabecalhoDados, 0, cols);
    r.cabecalhoDados.altura = 18;
    r.dados.altura = 16;
    r.dados.corZebra = kZebra;
    // i walks cols in step with the cells, starting past slot 0 when the date column took it.
    int i = 0;
    if (comData)
        Celula(r.dados, cols[i++].x, 80, QStringLiteral("[data]")).nome = QStringLiteral("data");
    // Four names side by side: a long one wraps and the row grows.
    const auto cresce = [](Caixa &c) -> Caixa & {
        // Top alignment keeps the four text cells level when one of them wraps and the row grows.
        c.ajuste = AjusteAltura::Crescer;
        c.alinhamentoVertical = AlinhamentoVertical::Topo;
        return c;
    };
    cresce(Celula(r.dados, cols[i].x, cols[i].largura, QStringLiteral("[funcionario]"))).nome = QStringLiteral("nome");
    ++i;
    cresce(Celula(r.dados, cols[i].x, cols[i].largura, QStringLiteral("[departamento]")));
    ++i;
    // The company is read from the Emitente source that Moldura added, by the field the caller
    // names: razaosocial for one day, nomefantasia for a period.
    cresce(Celula(r.dados, cols[i].x, cols[i].largura, QStringLiteral("[Emitente.%1]").arg(campoEmpresa)));
    ++i;
    cresce(Celula(r.dados, cols[i].x, cols[i].largura, QStringLiteral("[horario]")));
    ++i;
    // The punch column gets its text from CaixaPontos, not from a placeholder.
    CaixaPontos(Celula(r.dados, cols[i].x, cols[i].largura, QString()));
}

} // namespace

Relatorio frxrprPontoPorDia(TDMREP_Relatorios &dm)
{
    Relatorio r;
    // Orientation is set first because Moldura and LinhasPontos take their widths from
    // r.LarguraUtil(), which they read after this line.
    r.orientacao = Orientacao::Paisagem;
    Moldura(r, dm, QStringLiteral("Pontos Por Dia"), QStringLiteral("Pontos do dia :  [DIA]"));
    r.DefinirDados(*dm.QPontoPorDia);
    // There is no date column, since the whole report is the one day named by the DIA variable.
    LinhasPontos(r, false, QStringLiteral("razaosocial"));
    return r;
}

Relatorio frxPontoPorPeriodo(TDMREP_Relatorios &dm)
{
    Relatorio r;
    r.orientacao = Orientacao::Paisagem;
    Moldura(r, dm, QStringLiteral("Pontos Por Dia"), QStringLiteral("Pontos do Período: [Data1] até [Data2]"));
    r.DefinirDados(*dm.qPontoPorPeriodo);
    // The date column is on, because the rows run from Data1 to Data2.
    LinhasPontos(r, true, QStringLiteral("nomefantasia"));
    return r;
}

Relatorio frxrprPontoManual(TDMREP_Relatorios &dm)
{
    Relatorio r;
    Moldura(r, dm, QStringLiteral("Pontos Manuais"), QStringLiteral("Período: [INICIAL] até [FINAL]"));
    r.DefinirDados(*dm.QRelPontoManual);
    GrupoFuncionario(r, QStringLiteral("funcionario"),
                     {{0, 100, "Data"}, {100, 518, "Motivo"}, {618, 100, "Hora Inserida", Alinhamento::Centro}},
                     QStringLiteral("PIS : [pis]          Matrícula : [matricula]"));
    r.dados.altura = 16;
    r.dados.corZebra = kZebra;
    Celula(r.dados, 0, 100, QStringLiteral("[datamarcacao]")).nome = QStringLiteral("data");
    Celula(r.dados, 100, 518, QStringLiteral("[motivo]")).nome = QStringLiteral("motivo");
    Celula(r.dados, 618, 100, QStringLiteral("[horamarcacao]"), Alinhamento::Centro).nome = QStringLiteral("hora");
    return r;
}

Relatorio frxrprRelBancoHoras(TDMREP_Relatorios &dm)
{
    Relatorio r;
    Moldura(r, dm, QStringLiteral("Extrato de Banco de Horas"), QString());
    r.DefinirDados(*dm.QSaldoBancoHoras);
    const double w = r.LarguraUtil();
    Grupo &g = r.AdicionarGrupo(QStringLiteral("codrepfuncionario"));
    g.repetirCabecalho = true;
    // Under the "Banco de Horas" line come child bands for the name (16), the two periods (20) and
    // the titles (20). Each band follows the one above it down.
    g.cabecalho.altura = 20;
    Caixa &t = g.cabecalho.Texto(0, 2, w, 18, QStringLiteral("Banco de Horas"));
    t.fonte.negrito = true;
    t.fonte.tamanho = 11;
    Caixa &n = Cabecalho(g.cabecalho.Filha(16), 0, 0, w, 14, QStringLiteral("Funcionário : [nome]"));
    n.nome = QStringLiteral("funcionario");
    n.fonte.negrito = true;
    // The current period and the previous one (the INICIALA and FINALA variables) each take half
    // the width.
    Banda &periodos = g.cabecalho.Filha(20);
    Cabecalho(periodos, 0, 0, w / 2, 14, QStringLiteral("Período : [INICIAL] a [FINAL]")).nome = QStringLiteral("periodo");
    Cabecalho(periodos, w / 2, 0, w / 2, 14, QStringLiteral("Anterior : [INICIALA] a [FINALA]")).nome =
        QStringLiteral("anteriorperiodo");
    Titulos(g.cabecalho.Filha(20), 0,
            {{0, 160, "Data"}, {160, 90, "Valor", Alinhamento::Centro}, {250, 90, "Operação", Alinhamento::Centro},
             {340, w - 340, "Motivo"}});
    r.dados.altura = 16;
    r.dados.corZebra = kZebra;
    Celula(r.dados, 0, 160, QStringLiteral("[data] [dia]")).nome = QStringLiteral("data");
    Celula(r.dados, 160, 90, QStringLiteral("[saldohora]"), Alinhamento::Centro).nome = QStringLiteral("valor");
    Celula(r.dados, 250, 90, QStringLiteral("[operacao]"), Alinhamento::Centro).nome = QStringLiteral("operacao");
    Celula(r.dados, 340, w - 340, QStringLiteral("[motivo]")).nome = QStringLiteral("motivo");
    g.rodape.altura = 58;
    g.rodape.Linha(0, 2, w, 2, 0.5);
    const QList<QPair<QString, QString>> totais = {
        {"Soma Total", "SOMA"}, {"Saldo Anterior", "ANTERIOR"}, {"Extrato de Horas", "TOTAL"}};
    // The three totals sit at y 6, 22 and 38, each 16 high, ending at 54 in the 58-high footer.
    // Labels are right-aligned from w − 260 to w − 110, and values fill w − 100 to w.
    for (int i = 0; i < totais.size(); ++i) {
        Caixa &rot = g.rodape.Texto(w - 260, 6 + 16 * i, 150, 16, totais[i].first + QStringLiteral(" :"));
        rot.alinhamento = Alinhamento::Direita;
        rot.fonte.negrito = true;
        Caixa &v = g.rodape.Texto(w - 100, 6 + 16 * i, 100, 16, QStringLiteral("[%1]").arg(totais[i].second));
        // Each value box is named after its variable in lower case: soma, anterior, total.
        v.nome = totais[i].second.toLower();
        v.alinhamento = Alinhamento::Direita;
    }
    // The signature above the page numbers on every page.
    r.rodapePagina = Banda();
    // The footer starts empty, replacing Moldura's. Set to 46 high, it lets Assinatura put the
    // rule at 28 and the text at 30. Only then does RodapePaginas add its rule at 47 and raise the
    // band to 64; reversing the two calls would put the signature below the page numbers.
    r.rodapePagina.altura = 46;
    Assinatura(r.rodapePagina, w, QStringLiteral("Reconheço as Horas Contidas Neste Relatório"));
    RodapePaginas(r.rodapePagina, w, 46);
    return r;
}

Relatorio frxrprPontoPorDepartamento(TDMREP_Relatorios &dm)
{
    Relatorio r;
    Moldura(r, dm, QStringLiteral("Pontos Por Departamento"), QStringLiteral("Período: [INICIAL] até [FINAL]"));
    r.DefinirDados(*dm.QPontoPorDepartamento);
    const double w = r.LarguraUtil();
    // Two nested groups: departments on the outside, and inside them groups keyed on
    // funcionariohorario.
    Grupo &d = r.AdicionarGrupo(QStringLiteral("codrepdepartamento"));
    d.cabecalho.altura = 22;
    Caixa &dt = Cabecalho(d.cabecalho, 0, 4, w, 16, QStringLiteral("Departamento : [departamento]"));
    dt.nome = QStringLiteral("departamento");
    dt.fonte.negrito = true;
    dt.fonte.tamanho = 10;
    // The department heading gets a grey fill at 10 pt and, unlike the employee header, is not
    // marked to repeat.
    dt.fundo = kTitulo;
    // Each employee's days under one schedule: the header names the schedule of the days below it.
    Grupo &f = r.AdicionarGrupo(QStringLiteral("funcionariohorario"));
    f.repetirCabecalho = true;
    f.cabecalho.altura = 20;
    Caixa &ft = Cabecalho(f.cabecalho, 10, 2, w - 10, 16, QStringLiteral("Funcionário : [funcionario]     Horário : [horario]"));
    ft.nome = QStringLiteral("funcionario");
    ft.fonte.negrito = true;
    // The employee header, titles and cells are indented 10 under the department, and the punches
    // take w − 120.
    Titulos(f.cabecalho.Filha(18), 0, {{10, 110, "Data"}, {120, w - 120, "Pontos"}});
    r.dados.altura = 16;
    r.dados.corZebra = kZebra;
    Celula(r.dados, 10, 110, QStringLiteral("[data] [dia]")).nome = QStringLiteral("data");
    CaixaPontos(Celula(r.dados, 120, w - 120, QString()));
    // An empty 6-high footer leaves a gap between employees.
    f.rodape.altura = 6;
    return r;
}

Relatorio frxFaltasPorDepartamento(TDMREP_Relatorios &dm)
{
    Relatorio r;
    Moldura(r, dm, QStringLiteral("Faltas Por Departamentos"), QStringLiteral("Período: [INICIAL] até [FINAL]"));
    r.DefinirDados(*dm.qFaltasPorDepartamento);
    const double w = r.LarguraUtil();
    Grupo &g = r.AdicionarGrupo(QStringLiteral("codrepdepartamento"));
    g.repetirCabecalho = true;
    g.cabecalho.altura = 22;
    Caixa &d = Cabecalho(g.cabecalho, 0, 4, w, 16, QStringLiteral("Departamento: [descricao]"));
    d.nome = QStringLiteral("departamento");
    d.fonte.negrito = true;
    Titulos(g.cabecalho.Filha(18), 0,
            {{0, 250, "Nome Funcionario:"},
             {250, 90, "P. Inicial", Alinhamento::Centro},
             {340, 90, "P. Final", Alinhamento::Centro},
             {430, 70, "Duração", Alinhamento::Centro},
             {500, w - 500, "Justificativa"}});
    r.dados.altura = 16;
    Celula(r.dados, 0, 250, QStringLiteral("[nome]")).nome = QStringLiteral("nome");
    Celula(r.dados, 250, 90, QStringLiteral("[periodoinicial]"), Alinhamento::Centro);
    Celula(r.dados, 340, 90, QStringLiteral("[periodofinal]"), Alinhamento::Centro);
    Celula(r.dados, 430, 70, QStringLiteral("[duracao]"), Alinhamento::Centro);
    Celula(r.dados, 500, w - 500, QStringLiteral("[descricaojustificativa]")).nome = QStringLiteral("justificativa");
    // There is no zebra here. A 0.3 rule sits at y 16, the row's base, and its ajuste
    // NaBaseDaBanda keeps it at the base when a long justification grows the row.
    r.dados.Linha(0, 16, w, 16, 0.3).ajuste = AjusteAltura::NaBaseDaBanda;
    g.rodape.altura = 8;
    return r;
}

Relatorio frxFaltasPorPeriodoNovo(TDMREP_Relatorios &dm)
{
    Relatorio r;
    Moldura(r, dm, QStringLiteral("Relatório de Faltas "), QStringLiteral("Período: [INICIAL] até [FINAL]"));
    r.DefinirDados(*dm.qFaltasPorPeriodoNovo);
    const double w = r.LarguraUtil();
    // The name takes all but the last 120, which hold the date.
    Titulos(r.cabecalhoDados, 0, {{0, w - 120, "Nome"}, {w - 120, 120, "Data", Alinhamento::Centro}});
    r.cabecalhoDados.altura = 18;
    r.dados.altura = 16;
    Celula(r.dados, 0, w - 120, QStringLiteral("[nome]")).nome = QStringLiteral("nome");
    Celula(r.dados, w - 120, 120, QStringLiteral("[data]"), Alinhamento::Centro).nome = QStringLiteral("data");
    r.dados.Linha(0, 16, w, 16, 0.3).ajuste = AjusteAltura::NaBaseDaBanda;
    return r;
}

Relatorio frxCadCliente(TDMREP_Relatorios &dm)
{
    Relatorio r;
    Moldura(r, dm, QStringLiteral("Cadastro de Funcionários"), QStringLiteral("Data Geração: [DATE]"));
    r.DefinirDados(*dm.qDadosCliente);
    const double w = r.LarguraUtil();
    const double lin = 16;
    // One block per employee, kept on one page: a line of labelled values under another, each
    // line its own band, so that a value as long as the register takes (a street of 100
    // characters) goes on to a second line and the lines under it follow.
    r.AdicionarGrupo(QStringLiteral("codrepfuncionario")).manterJunto = true;
    // The shade follows the record number c.Linha(), so all seven bands of one employee share it,
    // and the next employee alternates.
    const auto fundo = [](const Contexto &c, EstadoBanda &e) {
        e.fundo = c.Linha() % 2 == 1 ? QColor(0xEB, 0xEB, 0xEB) : QColor();
    };
    QVector<Banda *> linhas{&r.dados};
    r.dados.altura = lin + 4;
    for (int i = 1; i < 7; ++i)
        linhas << &r.dados.Filha(i == 6 ? lin + 4 : lin);
    // std::as_const keeps the range-for from detaching the QVector.
    for (Banda *b : std::as_const(linhas))
        b->aoImprimir = fundo;
    auto campo = [&](double x, int linha, double largura, const QString &rotulo, const QString &valor) -> Caixa & {
        Caixa &c = linhas.at(linha)->Texto(x, linha == 0 ? 4 : 0, largura, lin, QStringLiteral("<b>%1</b> %2").arg(rotulo, valor));
        c.reduzirAte = 7;
        c.ajuste = AjusteAltura::Crescer;
        c.alinhamentoVertical = AlinhamentoVertical::Topo;
        return c;
    };
    campo(0, 0, w * 0.6, "Nome:", "[nome]").nome = QStringLiteral("nome");
    campo(w * 0.6, 0, w * 0.4, "Situação:", "[situacao]").nome = QStringLiteral("situacao");
    campo(0, 1, w * 0.3, "CPF:", "[cpf]");
    campo(w * 0.3, 1, w * 0.3, "Matrícula:", "[matricula]");
    campo(w * 0.6, 1, w * 0.4, "PIS:", "[pis]");
    campo(0, 2, w * 0.3, "Nascimento:", "[datanascimento]");
    campo(w * 0.3, 2, w * 0.3, "Admissão:", "[dataadmissao]");
    Caixa &dem = campo(w * 0.6, 2, w * 0.4, "Data Demissão:", "[datademissao]");
    dem.nome = QStringLiteral("demissao");
    // The dismissal date prints only when the row's demitido converts to true.
    dem.aoImprimir = [](const Contexto &c, EstadoCaixa &e) { e.visivel = c.Valor(QStringLiteral("demitido")).toBool(); };
    campo(0, 3, w * 0.6, "Endereço:", "[logradouro]").nome = QStringLiteral("endereco");
    campo(w * 0.6, 3, w * 0.4, "Bairro:", "[bairro]").nome = QStringLiteral("bairro");
    campo(0, 4, w * 0.3, "CEP:", "[cep]");
    campo(w * 0.3, 4, w * 0.3, "Cidade:", "[nomecidade]").nome = QStringLiteral("cidade");
    campo(w * 0.6, 4, w * 0.4, "Telefone:", "[telefone1]");
    campo(0, 5, w * 0.5, "Cargo:", "[cargo]").nome = QStringLiteral("cargo");
    campo(w * 0.5, 5, w * 0.5, "Departamento:", "[departamento]").nome = QStringLiteral("departamento");
    campo(0, 6, w, "Horário:", "[horario]").nome = QStringLiteral("horario");
    // The closing rule sits at 19 in the last, 20-high band, with ajuste NaBaseDaBanda like the
    // other row rules.
    Caixa &base = linhas.last()->Linha(0, lin + 3, w, lin + 3, 0.5);
    base.ajuste = AjusteAltura::NaBaseDaBanda;
    return r;
}

namespace {

Relatorio Aniversariantes(TDMREP_Relatorios &dm, DataSet &dados, const QString &titulo, const QString &subtitulo)
{
    Relatorio r;
    // Passing false leaves only the company name in the header, without CNPJ/CPF and IE/RG.
    Moldura(r, dm, titulo, subtitulo, false);
    r.DefinirDados(dados);
    const double w = r.LarguraUtil();
    Titulos(r.cabecalhoDados, 0, {{0, w - 140, "Funcionário"}, {w - 140, 140, "Dia Aniversário", Alinhamento::Centro}});
    r.cabecalhoDados.altura = 18;
    r.dados.altura = 16;
    r.dados.corZebra = kZebra;
    Celula(r.dados, 0, w - 140, QStringLiteral("[nome]")).nome = QStringLiteral("nome");
    Celula(r.dados, w - 140, 140, QStringLiteral("[diames]"), Alinhamento::Centro).nome = QStringLiteral("dia");
    return r;
}

} // namespace

Relatorio frxANIVERSARIANTES(TDMREP_Relatorios &dm)
{
    // Both birthday reports share one layout and differ only in data set, title and subtitle; MES
    // is a report variable.
    return Aniversariantes(dm, *dm.qAniversariantes, QStringLiteral("Aniversariantes do Mês [MES]"),
                           QStringLiteral("Gerado [DATE]"));
}

Relatorio frxFiltraAniversariante(TDMREP_Relatorios &dm)
{
    return Aniversariantes(dm, *dm.qFiltraAniversariante, QStringLiteral("Aniversariantes do Mês : [MES]"),
                           QStringLiteral("[DATE]"));
}

} // namespace modelos
