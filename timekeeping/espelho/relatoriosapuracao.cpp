/*
 * Builds the period reports over the stored rows of reprelapuracaoponto: absences, extras and
 * hour-bank figures per employee, the bank balance alone, and the absence days of a period in a
 * grouped and a plain form. Each Preparar function reads the rows through LerApuracao, starts a
 * page with NovoRelatorio, binds the rows, sets the period variables and lays out a framed table
 * with MontarColunas before calling Preparar. The Mostrar functions first decide whether there is
 * anything to show: an existence query, a scan of the prepared pages, or an empty document. They
 * then either raise an alert or call ExibirRelatorio.
 */
#include "timekeeping/espelho/relatoriosapuracao.h"

#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/base/relogio.h"
#include "core/dados/consultasql.h"
#include "core/relatorio/relatorio.h"
#include "timekeeping/engine/somahoras.h"
#include "timekeeping/espelho/exibirrelatorio.h"
#include "timekeeping/espelho/partesrelatorio.h"
#include "timekeeping/relatorios/dmrep_relatorios.h"

#include <QSqlQuery>

namespace espelho {

using namespace rel;

namespace {

// One table column: its header title, the band text with [field] placeholders, its width and
// alignment, and the name given to the data box so later code can find it with r.Objeto.
struct Coluna {
    QString titulo;
    QString texto;
    double largura = 0; // 0: what is left
    // An empty name leaves the data box unnamed, so nothing can reach it afterwards.
    QString nome;
    Alinhamento alinhamento = Alinhamento::Centro;
};

// A framed table: titles in the column header, one band per row, zebra stripes.
void MontarColunas(Relatorio &r, QVector<Coluna> colunas)
{
    // Fixed widths are summed first, and each column of width 0 takes what is left. For example,
    // if LarguraUtil were 780, the faltas/extras table's fixed columns (80+90+80+80+80+80+90+90 =
    // 670) would leave 110 for Funcionário.
    const double w = r.LarguraUtil();
    double usado = 0;
    for (const Coluna &c : std::as_const(colunas))
        usado += c.largura;
    for (Coluna &c : colunas)
        if (c.largura <= 0)
            c.largura = w - usado;
    Banda &cd = r.cabecalhoDados;
    cd.altura = 20;
    // The shaded, framed box spans the whole header and is added before the titles so they are
    // drawn over it.
    Caixa &fundo = cd.Texto(0, 0, w, 20, QString());
    fundo.fundo = QColor(0xE4, 0xE8, 0xEC);
    fundo.bordas = BordaTodas;
    Banda &d = r.dados;
    d.altura = 16;
    d.corZebra = QColor(0xF0, 0xF0, 0xF0);
    double x = 0;
    for (const Coluna &c : std::as_const(colunas)) {
        Caixa &t = cd.Texto(x, 0, c.largura, 20, c.titulo);
        t.fonte.negrito = true;
        t.fonte.tamanho = 8;
        t.alinhamento = c.alinhamento;
        t.quebraLinha = false;
        CaberNaLinha(t);
        // Separators go between header cells only; the outer frame already closes the first
        // column's left side.
        if (x > 0)
            cd.Linha(x, 0, x, 20, 0.5);
        Caixa &v = d.Texto(x, 0, c.largura, 16, c.texto);
        v.nome = c.nome;
        v.fonte.tamanho = 8;
        v.alinhamento = c.alinhamento;
        // Left-aligned columns (names, observations) may wrap and make the row taller; every other
        // column stays on one line.
        if (c.alinhamento == Alinhamento::Esquerda)
            v.ajuste = AjusteAltura::Crescer;
        else
            v.quebraLinha = false;
        // Each cell gets a rule at its left edge, stretched to the band's bottom, so a row made
        // taller by a wrapped name stays framed.
        Caixa &regra = d.Linha(x, 0, x, 16, 0.4);
        regra.ajuste = AjusteAltura::AteBaseDaBanda;
        regra.corBorda = QColor(0x90, 0x90, 0x90);
        x += c.largura;
    }
    // A closing rule at the right edge, also stretched with the row.
    d.Linha(w, 0, w, 16, 0.4).ajuste = AjusteAltura::AteBaseDaBanda;
    Caixa &base = d.Linha(0, 16, w, 16, 0.3);
    base.corBorda = QColor(0xB0, 0xB0, 0xB0);
    base.ajuste = AjusteAltura::NaBaseDaBanda; // under a row a long text made higher
    // A thin footer under the last row closes the table.
    r.rodapeDados.altura = 2;
    r.rodapeDados.Linha(0, 0, w, 0, 0.6);
}

// Orientation and margins are set before LarguraUtil is read, because the emitter block and the
// table widths both depend on them. The header band is 70 high, with the emitter block over the
// full usable width, and the standard footer is added last.
Relatorio NovoRelatorio(const QSqlDatabase &db, const QString &nome, const QString &titulo, const QString &subtitulo,
                        Orientacao orientacao = Orientacao::Retrato)
{
    Relatorio r;
    r.nome = nome;
    r.orientacao = orientacao;
    r.margensMm = QMarginsF(10, 8, 10, 8);
    r.AdicionarFonte(QStringLiteral("Emitente"), FonteEmitente(db));
    Banda &cp = r.cabecalhoPagina;
    cp.altura = 70;
    BlocoEmitente(cp, 0, r.LarguraUtil(), titulo, subtitulo);
    RodapePadrao(r);
    return r;
}

// The period's stored rows of the processed employees.
LinhasCopiadas LerApuracao(const QSqlDatabase &db, const QString &sql, const QDate &d1, const QDate &d2,
                           const QList<int> &funcionarios)
{
    // Binds d1 and d2 as dates and passes the employee codes as one array, which the SQL casts to
    // integer[] for "= any". A failing query reports the given message.
    QSqlQuery q = ExecutarConsultaNomeada(
        db, sql, {{QStringLiteral("d1"), d1}, {QStringLiteral("d2"), d2}, {QStringLiteral("ids"), ArrayCodigos(funcionarios)}},
        QStringLiteral("Não foi possível ler a apuração"));
    return LerConsulta(q);
}

// The ordering keeps each employee's rows together; TotaisPorFuncionario depends on that when it
// cuts the rows into runs by code.
const QString SqlFaltasExtras = QStringLiteral(
    "select r.codrepfuncionario, r.data, r.nome, f.matricula, r.fatotal, r.extotal, r.bhtotal, r.hntotal, r.httotal, "
    "r.extraexibir, r.faltaexibir, r.horasabonadas, r.ajustebancodehoras, r.horastotais "
    "from reprelapuracaoponto r left join repfuncionario f on f.codrepfuncionario = r.codrepfuncionario "
    "where r.data >= :d1 and r.data <= :d2 and r.codrepfuncionario = any(cast(:ids as integer[])) "
    "order by r.nome, r.codrepfuncionario, r.data, r.codreprelapuracaoponto"); // namesakes apart

// One line per employee: the figures of the row holding the totals, the day totals summed.
std::shared_ptr<FonteLinhas> TotaisPorFuncionario(const LinhasCopiadas &l)
{
    // Fixes the field names and their order for the rows that are produced.
    const QStringList nomes = {QStringLiteral("codrepfuncionario"), QStringLiteral("nome"), QStringLiteral("matricula"),
                               QStringLiteral("httotal"), QStringLiteral("hntotal"), QStringLiteral("horastotais"),
                               QStringLiteral("extotal"), QStringLiteral("fatotal"), QStringLiteral("extraexibir"),
                               QStringLiteral("faltaexibir"), QStringLiteral("horasabonadas"),
                               QStringLiteral("ajustebancodehoras"), QStringLiteral("bhtotal")};
    QVector<QVariantList> linhas;
    const int n = l.linhas.size();
    // Each pass takes one run of equal codrepfuncionario, rows r to fim, and emits a single line
    // for it.
    for (int r = 0; r < n;) {
        const QString cod = l.texto(r, QStringLiteral("codrepfuncionario"));
        int fim = r;
        while (fim + 1 < n && l.texto(fim + 1, QStringLiteral("codrepfuncionario")) == cod)
            ++fim;
        // Searching backward, the last row of the run with a non-blank httotal or bhtotal is taken
        // as the totals row; a run with none of them falls back to its last row.
        int t = fim;
        for (int k = fim; k >= r; --k)
            if (!l.texto(k, QStringLiteral("httotal")).trimmed().isEmpty() ||
                !l.texto(k, QStringLiteral("bhtotal")).trimmed().isEmpty()) {
                t = k;
                break;
            }
        // horastotais is folded over every row of the run with SomaHoras, starting from "00:00",
        // rather than taken from the totals row.
        QString total = QStringLiteral("00:00");
        for (int k = r; k <= fim; ++k)
            total = SomaHoras(total, l.texto(k, QStringLiteral("horastotais")));
        QVariantList linha;
        for (const QString &c : nomes)
            linha << (c == QLatin1String("horastotais") ? total : l.texto(t, c).trimmed());
        linhas << linha;
        r = fim + 1;
    }
    return std::make_shared<FonteLinhas>(nomes, linhas);
}

// The bank's period as the run used it: without "Calcular até" (or with one past the period's
// start) the balance before the period counts up to the day before it.
void VariaveisPeriodo(Relatorio &r, const QDate &d1, const QDate &d2, const OpcoesFaltaExtra &o)
{
    // INICIAL and FINAL carry the report period as printed.
    r.DefinirVariavel(QStringLiteral("INICIAL"), d1.toString(FormatoData));
    r.DefinirVariavel(QStringLiteral("FINAL"), d2.toString(FormatoData));
    // The bank's end is "Calcular até" only when it is valid and earlier than d1; otherwise it is
    // the day before d1. With d1 on 1 March, an edtAte of 15 February stays as it is, while an
    // invalid one or one of 10 March gives the last day of February.
    const QDate ate = o.edtAte.isValid() && o.edtAte < d1 ? o.edtAte : d1.addDays(-1);
    // chkVazio blanks both bank dates, which LinhaPeriodoBanco prints as a bank started at zero.
    // An invalid edtDe also gives an empty string, which leads to the "até" form.
    r.DefinirVariavel(QStringLiteral("INICIALA"), o.chkVazio ? QString() : o.edtDe.toString(FormatoData));
    r.DefinirVariavel(QStringLiteral("FINALA"), o.chkVazio ? QString() : ate.toString(FormatoData));
}

// The bank's own period under the report's period; a bank started at zero says so.
void LinhaPeriodoBanco(Relatorio &r)
{
    // The placeholder text is the default. At print time the handler replaces it only when a bank
    // date is empty; with both dates present the default stands.
    Caixa &s = r.Objeto(QStringLiteral("periodo"));
    s.texto = QStringLiteral("Período: [INICIAL] a [FINAL]\nBanco de horas: [INICIALA] a [FINALA]");
    s.fonte.tamanho = 8;
    s.aoImprimir = [](const Contexto &c, EstadoCaixa &e) {
        const QString de = c.Variavel(QStringLiteral("INICIALA")).toString();
        const QString ate = c.Variavel(QStringLiteral("FINALA")).toString();
        const QString periodo = QStringLiteral("Período: %1 a %2\n")
                                    .arg(c.Variavel(QStringLiteral("INICIAL")).toString(), c.Variavel(QStringLiteral("FINAL")).toString());
        // An empty end date is tested first, so a fully blank pair reads "iniciado zerado" rather
        // than "até".
        if (ate.isEmpty())
            e.texto = periodo + QStringLiteral("Banco de horas iniciado zerado");
        else if (de.isEmpty())
            e.texto = periodo + QStringLiteral("Banco de horas: até %1").arg(ate);
    };
}

// An SQL condition that is true when the column is null or holds nothing but spaces and colons. A
// blank value and " : " count as empty; "08:00" does not.
QString Branco(const QString &coluna)
{
    return QStringLiteral("coalesce(replace(replace(r.%1, ' ', ''), ':', ''), '') = ''").arg(coluna);
}

} // namespace

// True only when every matched employee's parameters ask for total hours only. A missing parameter
// row counts as false, and no matched employee gives false, because bool_and over nothing is null
// and is then coalesced.
bool ApenasHorasTotais(const QSqlDatabase &db, const QList<int> &funcionarios)
{
    QSqlQuery q = ExecutarConsulta(
        db,
        QStringLiteral("select coalesce(bool_and(coalesce(p.espelho_exibirapenashorastotais, false)), false) "
                       "from repfuncionario f left join repparametros p on p.codrepparametros = f.codrepparametros "
                       "where f.codrepfuncionario = any(cast(? as integer[]))"),
        {ArrayCodigos(funcionarios)}, QStringLiteral("Não foi possível ler os parâmetros dos funcionários"));
    return q.next() && q.value(0).toBool();
}

// The landscape report. MontarColunas must run before the overlays below, which look up the data
// boxes by the names given in the column list.
Documento PrepararFaltaExtra(const QSqlDatabase &db, const QDate &d1, const QDate &d2, const QList<int> &funcionarios,
                             const OpcoesFaltaExtra &opcoes)
{
    const LinhasCopiadas l = LerApuracao(db, SqlFaltasExtras, d1, d2, funcionarios);
    Relatorio r = NovoRelatorio(db, QStringLiteral("Faltas, Extras e Saldo Banco de Horas"),
                                QStringLiteral("FALTAS, EXTRAS E BANCO DE HORAS"), QString(), Orientacao::Paisagem);
    LinhaPeriodoBanco(r);
    r.DefinirDados(TotaisPorFuncionario(l));
    VariaveisPeriodo(r, d1, d2, opcoes);
    MontarColunas(r, {{QStringLiteral("Funcionário"), QStringLiteral("[nome]"), 0, QStringLiteral("nome"), Alinhamento::Esquerda},
                      {QStringLiteral("Matrícula"), QStringLiteral("[matricula]"), 80, QString()},
                      {QStringLiteral("Horas Normais"), QStringLiteral("[httotal]"), 90, QStringLiteral("HNormais")},
                      {QStringLiteral("Noturnas"), QStringLiteral("[hntotal]"), 80, QStringLiteral("hntotal")},
                      {QStringLiteral("Extras"), QStringLiteral("[extotal]"), 80, QStringLiteral("frxdbRelFaltasExtrasextotal")},
                      {QStringLiteral("Faltas"), QStringLiteral("[fatotal]"), 80, QStringLiteral("frxdbRelFaltasExtrasfatotal")},
                      {QStringLiteral("Abonadas"), QStringLiteral("[horasabonadas]"), 80, QStringLiteral("horasabonadas")},
                      {QStringLiteral("Ajuste B. Horas"), QStringLiteral("[ajustebancodehoras]"), 90, QStringLiteral("ajustebancodehoras")},
                      {QStringLiteral("Saldo B. Horas"), QStringLiteral("[bhtotal]"), 90, QStringLiteral("bhtotal")}});
    // The alternative figures sit over the same columns.
    const auto sobre = [&r](const QString &base, const QString &nome, const QString &texto) {
        // The overlay copies the base box's position, size, font and alignment, so both figures
        // sit in exactly the same cell.
        const Caixa b = r.Objeto(base);
        Caixa &c = r.dados.Texto(b.x, b.y, b.largura, b.altura, texto);
        c.nome = nome;
        c.fonte = b.fonte;
        c.alinhamento = b.alinhamento;
        c.quebraLinha = false;
        return &c;
    };
    // Each pair shares a cell, and the visibility settings below show one member of each pair.
    // CheckBox1 swaps the extotal/fatotal figures for their "exibir" counterparts.
    sobre(QStringLiteral("frxdbRelFaltasExtrasextotal"), QStringLiteral("frxdbRelFaltasExtrasExtraexibir"), QStringLiteral("[extraexibir]"));
    sobre(QStringLiteral("frxdbRelFaltasExtrasfatotal"), QStringLiteral("frxdbRelFaltasExtrasfaltaexibir"), QStringLiteral("[faltaexibir]"));
    sobre(QStringLiteral("HNormais"), QStringLiteral("frxdbRelFaltasExtrashorastotais"), QStringLiteral("[horastotais]"));
    r.Objeto(QStringLiteral("frxdbRelFaltasExtrasfaltaexibir")).visivel = opcoes.CheckBox1;
    r.Objeto(QStringLiteral("frxdbRelFaltasExtrasExtraexibir")).visivel = opcoes.CheckBox1;
    r.Objeto(QStringLiteral("frxdbRelFaltasExtrasextotal")).visivel = !opcoes.CheckBox1;
    r.Objeto(QStringLiteral("frxdbRelFaltasExtrasfatotal")).visivel = !opcoes.CheckBox1;
    // With total hours only, the summed horastotais replaces HNormais, and the column title is
    // renamed to match.
    r.Objeto(QStringLiteral("frxdbRelFaltasExtrashorastotais")).visivel = opcoes.espelho_exibirapenashorastotais;
    r.Objeto(QStringLiteral("HNormais")).visivel = !opcoes.espelho_exibirapenashorastotais;
    // Header titles are unnamed boxes, so the title is found by its text. The shaded background
    // box has empty text and is never matched.
    if (opcoes.espelho_exibirapenashorastotais)
        for (Caixa &c : r.cabecalhoDados.caixas)
            if (c.texto == QLatin1String("Horas Normais"))
                c.texto = QStringLiteral("Horas Totais");
    return r.Preparar();
}

// Portrait layout over the same rows, totals and period lines, showing only name, registration and
// bank balance.
Documento PrepararSomenteSaldo(const QSqlDatabase &db, const QDate &d1, const QDate &d2, const QList<int> &funcionarios,
                               const OpcoesFaltaExtra &opcoes)
{
    const LinhasCopiadas l = LerApuracao(db, SqlFaltasExtras, d1, d2, funcionarios);
    Relatorio r = NovoRelatorio(db, QStringLiteral("Saldo Banco de Horas"), QStringLiteral("SALDO DO BANCO DE HORAS"), QString());
    LinhaPeriodoBanco(r);
    r.DefinirDados(TotaisPorFuncionario(l));
    VariaveisPeriodo(r, d1, d2, opcoes);
    MontarColunas(r, {{QStringLiteral("Funcionário"), QStringLiteral("[nome]"), 0, QStringLiteral("nome"), Alinhamento::Esquerda},
                      {QStringLiteral("Matrícula"), QStringLiteral("[matricula]"), 100, QString()},
                      {QStringLiteral("Saldo B. Horas"), QStringLiteral("[bhtotal]"), 120, QStringLiteral("bhtotal")}});
    return r.Preparar();
}

Documento PrepararFaltasPeriodo(const QSqlDatabase &db, const QDate &d1, const QDate &d2, const QList<int> &funcionarios)
{
    // The days "Faltas Por Dia" and the sheet count as absences (a shift begun, whatever it still
    // lacks, is none), each empty punch shown as "Falta".
    QString sql = QStringLiteral("select r.codrepfuncionario, r.nome, f.matricula, r.data, r.dia");
    // For p = 1 this yields "case when <ponto1 blank> then 'Falta' else r.ponto1 end as ponto1",
    // so an absent punch shows as the word.
    for (int p = 1; p <= 4; ++p)
        sql += QStringLiteral(", case when %1 then 'Falta' else r.ponto%2 end as ponto%2").arg(Branco(QStringLiteral("ponto%1").arg(p))).arg(p);
    // SqlDiaDeFalta restricts the rows to the days counted as absences.
    sql += QStringLiteral(", r.feriasferiado from reprelapuracaoponto r left join repfuncionario f on f.codrepfuncionario = r.codrepfuncionario "
                          "where r.data >= :d1 and r.data <= :d2 and r.codrepfuncionario = any(cast(:ids as integer[])) "
                          "and %1 order by r.nome, r.codrepfuncionario, r.data, r.codreprelapuracaoponto")
               .arg(SqlDiaDeFalta(QStringLiteral("r")));
    // The upper bound is cut to UltimoDiaEncerrado(d2), while the header still shows d2 itself.
    const LinhasCopiadas l = LerApuracao(db, sql, d1, UltimoDiaEncerrado(d2), funcionarios);
    Relatorio r = NovoRelatorio(db, QStringLiteral("Faltas por Período"), QStringLiteral("FALTAS POR PERÍODO"),
                                QStringLiteral("Período: [INICIAL] a [FINAL]"));
    r.DefinirVariavel(QStringLiteral("INICIAL"), d1.toString(FormatoData));
    r.DefinirVariavel(QStringLiteral("FINAL"), d2.toString(FormatoData));
    r.DefinirDados(std::make_shared<FonteLinhas>(l.campos, l.linhas));
    // One group per employee. The ordering by name and then code keeps each employee's days
    // contiguous.
    Grupo &g = r.AdicionarGrupo(QStringLiteral("codrepfuncionario"));
    g.cabecalho.altura = 22;
    g.repetirCabecalho = true; // days that go on over a page say again whose they are
    Caixa &fun = g.cabecalho.Texto(0, 4, r.LarguraUtil(), 18, QStringLiteral("Funcionário: <b>[nome]</b>   Matrícula: [matricula]"));
    fun.bordas = BordaBase;
    fun.reduzirAte = 5.5;
    // MostrarFaltasPeriodo looks for boxes with this name to tell whether any group was printed.
    fun.nome = QStringLiteral("funcionario");
    g.rodape.altura = 18;
    // COUNT() in the group footer counts that employee's days only.
    Caixa &qtd = g.rodape.Texto(0, 0, r.LarguraUtil(), 16, QStringLiteral("Dias com falta: [COUNT()]"));
    qtd.alinhamento = Alinhamento::Direita;
    qtd.fonte.tamanho = 8;
    qtd.fonte.italico = true;
    QVector<Coluna> colunas = {{QStringLiteral("Data"), QStringLiteral("[data]"), 80, QStringLiteral("data")},
                               {QStringLiteral("Dia"), QStringLiteral("[dia]"), 40, QStringLiteral("dia")}};
    // Odd punches are titled Entrada and even ones Saída, giving Entrada, Saída, Entrada, Saída.
    for (int p = 1; p <= 4; ++p)
        colunas.append({p % 2 ? QStringLiteral("Entrada") : QStringLiteral("Saída"), QStringLiteral("[ponto%1]").arg(p), 70,
                        QStringLiteral("ponto%1").arg(p)});
    colunas.append({QStringLiteral("Observação"), QStringLiteral("[feriasferiado]"), 0, QStringLiteral("obs"), Alinhamento::Esquerda});
    MontarColunas(r, colunas);
    // The ponto boxes exist only after MontarColunas; at print time the word Falta is coloured
    // red.
    for (int p = 1; p <= 4; ++p)
        r.Objeto(QStringLiteral("ponto%1").arg(p)).aoImprimir = [](const Contexto &, EstadoCaixa &e) {
            if (e.texto == QLatin1String("Falta"))
                e.corTexto = QColor(0xB0, 0x00, 0x00);
        };
    return r.Preparar();
}

Documento PrepararFaltasPeriodoSimples(const QSqlDatabase &db, const QDate &d1, const QDate &d2,
                                       const QList<int> &funcionarios)
{
    const QString sql =
        QStringLiteral("select r.codrepfuncionario, r.nome, f.matricula, r.data, r.dia from reprelapuracaoponto r "
                       "left join repfuncionario f on f.codrepfuncionario = r.codrepfuncionario "
                       "where r.data >= :d1 and r.data <= :d2 and r.codrepfuncionario = any(cast(:ids as integer[])) "
                       "and %1 order by r.nome, r.codrepfuncionario, r.data, r.codreprelapuracaoponto")
            .arg(SqlDiaDeFalta(QStringLiteral("r")));
    const LinhasCopiadas l = LerApuracao(db, sql, d1, UltimoDiaEncerrado(d2), funcionarios);
    // With no row, nothing is laid out and an empty Documento is returned, which Mostrar turns
    // into the alert.
    if (l.linhas.isEmpty())
        return {};
    Relatorio r = NovoRelatorio(db, QStringLiteral("Faltas por Período"), QStringLiteral("FALTAS POR PERÍODO"),
                                QStringLiteral("Período: [dataInicial] a [dataFinal]"));
    r.DefinirVariavel(QStringLiteral("dataInicial"), d1.toString(FormatoData));
    r.DefinirVariavel(QStringLiteral("dataFinal"), d2.toString(FormatoData));
    r.DefinirDados(std::make_shared<FonteLinhas>(l.campos, l.linhas));
    MontarColunas(r, {{QStringLiteral("Funcionário"), QStringLiteral("[nome]"), 0, QStringLiteral("nome"), Alinhamento::Esquerda},
                      {QStringLiteral("Matrícula"), QStringLiteral("[matricula]"), 90, QString()},
                      {QStringLiteral("Data"), QStringLiteral("[data]"), 90, QStringLiteral("data")},
                      {QStringLiteral("Dia"), QStringLiteral("[dia]"), 50, QStringLiteral("dia")}});
    // Here COUNT() sits in the summary, so it counts the absence days of all employees together.
    r.sumario.altura = 20;
    Caixa &total = r.sumario.Texto(0, 2, r.LarguraUtil(), 16, QStringLiteral("Total de faltas: [COUNT()]"));
    total.alinhamento = Alinhamento::Direita;
    total.fonte.negrito = true;
    total.fonte.tamanho = 8;
    return r.Preparar();
}

namespace {
// An empty document, or one without pages, raises the alert with the given text; anything else is
// shown.
void Mostrar(const Documento &d, const QString &vazio)
{
    if (d.vazio() || d.todas().isEmpty())
        MostrarAlerta(vazio, TAPressioneESC);
    else
        ExibirRelatorio(d);
}

// A report over no line still lays out its page: the rows decide whether there is anything.
bool SemLinhas(const QSqlDatabase &db, const QString &sqlContagem, const QDate &d1, const QDate &d2,
               const QList<int> &funcionarios)
{
    // Only the row count matters here; the rows read are thrown away.
    return LerApuracao(db, sqlContagem, d1, d2, funcionarios).linhas.isEmpty();
}

// A plain existence check: any stored row in the period for these employees, with no absence
// filter.
const QString SqlAlgumaLinha = QStringLiteral(
    "select 1 from reprelapuracaoponto r where r.data >= :d1 and r.data <= :d2 "
    "and r.codrepfuncionario = any(cast(:ids as integer[])) limit 1");
} // namespace

void MostrarFaltaExtra(const QSqlDatabase &db, const QDate &d1, const QDate &d2, const QList<int> &funcionarios,
                       const OpcoesFaltaExtra &opcoes)
{
    // The check runs before preparing, since a report over no line would still produce its header
    // page.
    if (SemLinhas(db, SqlAlgumaLinha, d1, d2, funcionarios))
        return Mostrar({}, QStringLiteral("Nenhum Registro Encontrado!"));
    ExibirRelatorio(PrepararFaltaExtra(db, d1, d2, funcionarios, opcoes));
}

void MostrarSomenteSaldo(const QSqlDatabase &db, const QDate &d1, const QDate &d2, const QList<int> &funcionarios,
                         const OpcoesFaltaExtra &opcoes)
{
    if (SemLinhas(db, SqlAlgumaLinha, d1, d2, funcionarios))
        return Mostrar({}, QStringLiteral("Nenhum Registro Encontrado!"));
    ExibirRelatorio(PrepararSomenteSaldo(db, d1, d2, funcionarios, opcoes));
}

void MostrarFaltasPeriodo(const QSqlDatabase &db, const QDate &d1, const QDate &d2, const QList<int> &funcionarios)
{
    const Documento d = PrepararFaltasPeriodo(db, d1, d2, funcionarios);
    // Without absences the report still has its header page: say so instead.
    bool algum = false;
    // Pages are scanned for the employee header box; it appears only when at least one group was
    // printed.
    for (int p = 0; p < d.paginas() && !algum; ++p)
        algum = !d.itens(p, QStringLiteral("funcionario")).isEmpty();
    Mostrar(algum ? d : Documento(), QStringLiteral("Nenhum Registro Encontrado!"));
}

void MostrarFaltasPeriodoSimples(const QSqlDatabase &db, const QDate &d1, const QDate &d2, const QList<int> &funcionarios)
{
    // This relies on PrepararFaltasPeriodoSimples returning an empty document when there is no
    // row.
    Mostrar(PrepararFaltasPeriodoSimples(db, d1, d2, funcionarios), QStringLiteral("Não existem Registros a Serem Exibidos!"));
}

} // namespace espelho
