/*
 * Builds printable layouts on the report layer for two cases and shows them in its preview: a
 * saved user report read by its code, and whatever a grid shows. Both builders start from
 * montarPagina, which sets the margins, the framed title band with title, employer name and
 * date/time, the page-number foot and the framed column-title band. Each column then gets one cell
 * per band, placed left to right with kEspaco between them. ImprimirRelatorio reads the
 * definition, asks for filter values when the report has any, prepares the print statement from
 * the module grid's list and previews; ImprimirGrade asks for the orientation first. Both run
 * their work inside guarded, named by kModulo, kTabela and the routine.
 */
#include "shell/relatorios/imprimirrelatorio.h"

#include "core/dados/registroemitente.h"
#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/dados/consultapaginada.h"
#include "core/dados/dataset.h"
#include "core/relatorio/janela/visualizacao.h"
#include "shell/conexao.h"
#include "shell/framework/dbgridc.h"
#include <QLabel> // before paginacao.h, whose inline setters need the whole class
#include "shell/framework/paginacao.h"
#include "shell/relatorios/dmrelatorio.h"
#include "shell/relatorios/filtrorelatorio.h"
#include "shell/relatorios/formularelatorio.h"
#include "shell/relatorios/funcoesmodulorelatorio.h"
#include "shell/relatorios/selecionaorientacao.h"

#include <QApplication>
#include <QHash>
#include <QSqlRecord>

namespace {

const QString kModulo = QStringLiteral("Relatório");
const QString kTabela = QStringLiteral("relatorio");
const QColor kCorZebra(0xE4, 0xE4, 0xE4); // the light grey of the shaded rows
constexpr double kEspaco = 2;             // between columns
constexpr double kAlturaTitulo = 62;

// Names the user's texts are put in by: a value put into a box is printed as it is, so a
// caption with "[" or "<b>" stays text.
QString variavelRotulo(int i) { return QStringLiteral("ROTULO_COLUNA_%1").arg(i); }
const QString kVarTitulo = QStringLiteral("TITULO_RELATORIO");
const QString kVarEmpresa = QStringLiteral("RAZAO_SOCIAL_EMITENTE");
const QString kVarFiltro = QStringLiteral("FILTRO_APLICADO");

double larguraBanda(const rel::Relatorio &r) { return r.LarguraUtil(); }

void montarPagina(rel::Relatorio &r, const QString &titulo, const QString &razaoSocial, double h)
{
    // A4 with the narrow margins the printed lists were designed for (200 mm of band upright).
    r.margensMm = QMarginsF(5, 8, 5, 8);
    // Taken after the margins are set, so every full-width box below spans exactly the band
    // between them.
    const double w = larguraBanda(r);
    // Title and employer enter as variables, so the "[...]" boxes below print them as they are.
    r.DefinirVariavel(kVarTitulo, titulo);
    r.DefinirVariavel(kVarEmpresa, razaoSocial);

    r.bandaTitulo.altura = kAlturaTitulo;
    // An empty framed box 56 tall (62 - 6) draws the title area's border, leaving 6 free below it.
    r.bandaTitulo.Texto(0, 0, w, kAlturaTitulo - 6, QString()).bordas = rel::BordaTodas;
    // Inset 8 on each side (w - 16) so the text stays inside the frame; tags off keeps a title
    // with markup as plain text.
    rel::Caixa &t = r.bandaTitulo.Texto(8, 4, w - 16, 26, QStringLiteral("[%1]").arg(kVarTitulo));
    t.nome = QStringLiteral("TITULO");
    t.fonte.tamanho = 14;
    t.fonte.negrito = true;
    t.alinhamento = rel::Alinhamento::Centro;
    t.tags = false;
    // The employer takes the left 65% and the date the right 35%, each inset 8; with w = 600 the
    // employer sits at 8, 390 wide, and the date at 398, 194 wide.
    rel::Caixa &e = r.bandaTitulo.Texto(8, 32, w * 0.65, 18, QStringLiteral("[%1]").arg(kVarEmpresa));
    e.nome = QStringLiteral("EMITENTE");
    e.tags = false;
    rel::Caixa &d = r.bandaTitulo.Texto(w * 0.65 + 8, 32, w * 0.35 - 16, 18, QStringLiteral("[DATE] [TIME]"));
    d.nome = QStringLiteral("DATAHORA");
    d.alinhamento = rel::Alinhamento::Direita;

    r.rodapePagina.altura = h;
    // Reads as "Página k de N" at each page's foot.
    rel::Caixa &p = r.rodapePagina.Texto(0, 0, w, h, QStringLiteral("Página [PAGE#] de [TOTALPAGES#]"));
    p.nome = QStringLiteral("PAGINA");
    p.alinhamento = rel::Alinhamento::Direita;

    // The column titles on every page of rows, framed; the rows' foot under a rule.
    r.cabecalhoDados.altura = h + 4;
    r.cabecalhoDados.Texto(0, 0, w, h + 5, QString()).bordas = rel::BordaTodas;
    // One row and the totals line are each one line height h; the foot's empty box draws only its
    // top border, the rule over the totals.
    r.dados.altura = h;
    r.rodapeDados.altura = h;
    r.rodapeDados.Texto(0, 0, w, h, QString()).bordas = rel::BordaTopo;
}

// Any other saved text, including empty, prints left-aligned.
rel::Alinhamento alinhamento(const QString &texto)
{
    if (texto == QLatin1String("Centralizado"))
        return rel::Alinhamento::Centro;
    if (texto == QLatin1String("Direita"))
        return rel::Alinhamento::Direita;
    return rel::Alinhamento::Esquerda;
}

// Maps the saved format names to the layer's format strings; an unknown or empty name gives an
// empty format through QHash::value.
QString formato(const QString &texto)
{
    static const QHash<QString, QString> formatos{
        {QStringLiteral("2 Casas Decimais"), QStringLiteral("%2.2f")},
        {QStringLiteral("4 Casas Decimais"), QStringLiteral("%2.4f")},
        {QStringLiteral("R$ 2 Casas Decimais"), QStringLiteral("%2.2m")},
        {QStringLiteral("R$ 4 Casas Decimais"), QStringLiteral("%2.4m")},
    };
    return formatos.value(texto);
}

// A cell or total: one line, clipped to its column; a name the rows lack prints empty.
rel::Caixa &celula(rel::Banda &banda, double x, double largura, double altura, const QString &texto, double tamanho,
                   const QString &nome)
{
    rel::Caixa &c = banda.Texto(x, 0, largura, altura, texto);
    c.nome = nome;
    c.fonte.tamanho = tamanho;
    // A long value stays on one line rather than growing the row.
    c.quebraLinha = false;
    c.tags = false;
    c.ignorarErros = true;
    return c;
}

QString razaoSocial(const QSqlDatabase &db)
{
    // Uses the emitente record already loaded by the connection module when it exists, otherwise
    // reads it from db; an empty record gives an empty name.
    const TDMConexao *dm = TDMConexao::instancia();
    const QSqlRecord emitente = dm ? dm->TabEmitente : LerEmitente(db);
    return emitente.isEmpty() ? QString() : emitente.value(QStringLiteral("razaosocial")).toString();
}

// The dialogs and the preview are parented to whichever window is active at that moment.
QWidget *janelaAtiva() { return QApplication::activeWindow(); }

} // namespace

namespace Usuario {

double AlturaLinhaRelatorio(int tamanhoFonte)
{
    constexpr double base = 17.00787402; // 4.5 mm, the row of a 10-point font
    // Size 10 returns the base as it is; otherwise it scales, e.g. 12 gives 20.41 and 8 gives
    // 13.61.
    return tamanhoFonte == 10 ? base : tamanhoFonte * base / 10;
}

rel::Relatorio MontarRelatorioUsuario(const TDefinicaoRelatorio &def, const DataSet &Dados, const QString &RazaoSocial)
{
    rel::Relatorio r;
    r.nome = def.nome;
    // Any value other than "Retrato", including empty, prints landscape.
    r.orientacao = def.orientacao == QLatin1String("Retrato") ? rel::Orientacao::Retrato : rel::Orientacao::Paisagem;
    // A size of zero or less falls back to 10.
    const int tamanho = def.tamanhoFonte > 0 ? def.tamanhoFonte : 10;
    const double h = AlturaLinhaRelatorio(tamanho);
    r.DefinirDados(Dados);
    montarPagina(r, def.nome, RazaoSocial, h);
    if (def.zebrado)
        r.dados.corZebra = kCorZebra;

    // Formulas name the report's number columns by caption.
    QHash<QString, QString> numeros;
    // Only non-calculated float and integer columns enter, caption to field; with two equal
    // captions the later column wins, as QHash::insert replaces.
    for (const TColunaRelatorio &c : def.colunas)
        if (!c.calculada() && (c.tipocampo == QLatin1String("TFloatField") || c.tipocampo == QLatin1String("TIntegerField")))
            numeros.insert(c.caption, c.campo);

    // The first column starts kEspaco in from the band's left edge.
    double x = kEspaco;
    int i = 0;
    for (const TColunaRelatorio &c : def.colunas) {
        // Columns are numbered from 1, giving COLUNA1 and ROTULO_COLUNA_1 for the first.
        ++i;
        const QString nome = QStringLiteral("COLUNA%1").arg(i);
        r.DefinirVariavel(variavelRotulo(i), c.caption);
        rel::Caixa &titulo = celula(r.cabecalhoDados, x, c.largura, h + 4, QStringLiteral("[%1]").arg(variavelRotulo(i)),
                                    tamanho, QStringLiteral("TITULO") + nome);
        // Unlike the value and total cells, a title box reports errors; its variable was defined
        // on the line before.
        titulo.ignorarErros = false;

        QString valor;
        QString total;
        if (c.calculada()) {
            // Calculated columns are always totalled.
            const QString expressao = TFormulaRelatorio(c.formula, numeros).Expressao();
            // A formula that gives no expression leaves both the value and the total empty, but
            // the column keeps its width.
            if (!expressao.isEmpty()) {
                valor = QStringLiteral("[%1]").arg(expressao);
                total = QStringLiteral("[SUM(%1)]").arg(expressao);
            }
        } else if (Dados.findField(c.campo)) {
            valor = QStringLiteral("[%1]").arg(c.campo);
            if (c.totalizar)
                total = QStringLiteral("[SUM(%1)]").arg(c.campo);
        }
        // Value and total share position, width, alignment and format, named VALORCOLUNAi and
        // TOTALCOLUNAi.
        for (auto [banda, texto, prefixo] : {std::tuple{&r.dados, valor, QStringLiteral("VALOR")},
                                             std::tuple{&r.rodapeDados, total, QStringLiteral("TOTAL")}}) {
            rel::Caixa &cx = celula(*banda, x, c.largura, h, texto, tamanho, prefixo + nome);
            cx.alinhamento = alinhamento(c.alinhamento);
            cx.formato = formato(c.formato);
        }
        // With widths 100 and 80, the first column sits at 2, the second at 104 and a third would
        // start at 186.
        x += c.largura + kEspaco;
    }
    return r;
}

rel::Relatorio MontarRelatorioGrade(TDBGridC &Grade, const QString &Titulo, const QString &TextoFiltro,
                                    rel::Orientacao Orientacao, const QString &RazaoSocial)
{
    const DataSet *ds = Grade.dataSet();
    // A grid without a dataset, or with a closed one, is refused before anything is built.
    if (!ds || !ds->isActive())
        Falhar(QStringLiteral("A lista não está aberta para ser impressa."));
    rel::Relatorio r;
    const QString titulo = QStringLiteral("Relatório de ") + Titulo;
    r.nome = titulo;
    r.orientacao = Orientacao;
    const QFont fonte = Grade.font();
    // QFont::pointSizeF is -1 for a pixel-sized font, so that case falls back to 9.
    const double tamanho = fonte.pointSizeF() > 0 ? fonte.pointSizeF() : 9;
    // The size is rounded for the row height; 9 gives 15.31.
    const double h = AlturaLinhaRelatorio(qRound(tamanho));
    r.DefinirDados(*ds);
    montarPagina(r, titulo, RazaoSocial, h);

    double x = kEspaco;
    // The index v drives both the on-screen width and the numbering, so a null column leaves a gap
    // in the names.
    for (int v = 0; v < Grade.visibleColumnCount(); ++v) {
        const TColumn *c = Grade.visibleColumn(v);
        if (!c)
            continue;
        const double largura = Grade.columnWidth(v);
        const QString nome = QStringLiteral("COLUNA%1").arg(v + 1);
        r.DefinirVariavel(variavelRotulo(v + 1), SemMarcasOrdenacao(c->Caption)); // the title sort's arrow is the screen's
        for (auto [banda, texto, prefixo] :
             {std::tuple{&r.cabecalhoDados, QStringLiteral("[%1]").arg(variavelRotulo(v + 1)), QStringLiteral("TITULO")},
              std::tuple{&r.dados, QStringLiteral("[%1]").arg(c->FieldName), QStringLiteral("VALOR")}}) {
            // banda->altura gives the title cells the header's h + 4 and the value cells the row's
            // h.
            rel::Caixa &cx = celula(*banda, x, largura, banda->altura, texto, tamanho, prefixo + nome);
            cx.fonte.negrito = fonte.bold();
            cx.fonte.italico = fonte.italic();
        }
        const Field *f = ds->findField(c->FieldName);
        // Currency fields get the money format, found afterwards by the value cell's name.
        if (f && f->kind == FieldKind::Currency)
            r.Objeto(QStringLiteral("VALOR") + nome).formato = QStringLiteral("%2.2m");
        x += largura + kEspaco;
    }
    // A blank or whitespace-only filter adds nothing; otherwise the foot grows to at least 19 and
    // the framed text spans the whole band on one line.
    if (!TextoFiltro.trimmed().isEmpty()) {
        r.DefinirVariavel(kVarFiltro, TextoFiltro);
        r.rodapeDados.altura = std::max(r.rodapeDados.altura, 19.0);
        rel::Caixa &f = r.rodapeDados.Texto(0, 0, larguraBanda(r), 19, QStringLiteral("[%1]").arg(kVarFiltro));
        f.nome = QStringLiteral("FILTRO");
        f.bordas = rel::BordaTodas;
        f.tags = false;
        f.quebraLinha = false;
    }
    return r;
}

void ImprimirRelatorio(int CodigoRelatorio)
{
    TModuloRelatorio &m = ModuloRelatorio();
    // The data module is made first, because DMRelatorio, used for the print statement below, is
    // created with it.
    m.CriarDM();
    guarded(kModulo, kTabela, QStringLiteral("ImprimirRelatorio"), [&] {
        const std::optional<TDefinicaoRelatorio> def =
            CodigoRelatorio > 0 ? LerDefinicaoRelatorio(CodigoRelatorio, m.database()) : std::nullopt;
        if (!def) {
            MostrarAlerta(QStringLiteral("Não Existe Relatório Para Ser Impresso!"), TAPressioneESC);
            return;
        }
        const DataSet *lista = m.DGListaModulo ? m.DGListaModulo->dataSet() : nullptr;
        // The module grid must exist and hold a non-empty statement, since the print statement is
        // built from that list.
        if (!lista || lista->sql().trimmed().isEmpty())
            Falhar(QStringLiteral("A lista do relatório não está aberta."));
        // A paged list holds one page: the report prints the whole list.
        QString sqlLista;
        // sqlLista stays empty when the grid is not paged.
        if (const auto *p = dynamic_cast<const TPaginacao *>(m.DGListaModulo->_Paginacao))
            sqlLista = p->SqlOriginal;

        QList<TCondicaoFiltro> condicoes;
        // The filter window opens only for reports that have filters; cancelling it ends the
        // routine without printing.
        if (!def->filtros.isEmpty()) {
            TFFiltroRelatorio janela(janelaAtiva());
            janela.MontarFiltros(def->filtros);
            janela.exec();
            if (!janela.Confirmou)
                return;
            condicoes = janela.Condicoes();
        }
        DataSet *q = m.DMRelatorio->QImprimeRelatorio;
        // QImprimeRelatorio is prepared from the list, the chosen conditions and the report's sort
        // entries, then laid out and prepared into the document that is previewed.
        PrepararConsultaRelatorio(q, *lista, condicoes, def->ordenacao, sqlLista);
        const rel::Documento doc = MontarRelatorioUsuario(*def, *q, razaoSocial(m.database())).Preparar();
        rel::Visualizar(doc, janelaAtiva());
    });
}

void ImprimirGrade(TDBGridC *Grade, const QString &Titulo, const QString &TextoPesquisa, const QString &TextoFiltro)
{
    guarded(kModulo, kTabela, QStringLiteral("ImprimirGrade"), [&] {
        if (!Grade)
            return;
        // The window lives in its own scope, so it is gone before the preview opens; closing it
        // without a choice leaves 0, printed upright.
        int orientacao = 0;
        {
            TFSelecionaOrientacao janela(janelaAtiva());
            janela.exec();
            orientacao = janela.orientacao;
        }
        // The applied-filter memo's lines on one printed line.
        QString filtro = (TextoPesquisa.trimmed() + QLatin1Char(' ') + TextoFiltro.trimmed()).trimmed();
        filtro.replace(QLatin1Char('\n'), QLatin1Char(' '));
        const rel::Documento doc =
            MontarRelatorioGrade(*Grade, Titulo, filtro.isEmpty() ? QString() : QStringLiteral("Filtro Aplicado: ") + filtro,
                                 orientacao == 1 ? rel::Orientacao::Paisagem : rel::Orientacao::Retrato,
                                 razaoSocial(Grade->dataSet() ? Grade->dataSet()->database() : QSqlDatabase()))
                .Preparar();
        rel::Visualizar(doc, janelaAtiva());
    });
}

} // namespace Usuario
