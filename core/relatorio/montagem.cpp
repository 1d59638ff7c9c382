// The layout: walks the rows once, prints the bands into pages and leaves the page numbers to
// the document, which fills them in when its pages are read (the second pass, once).
#include "core/relatorio/relatorio.h"

#include "core/base/erros.h"
#include "core/dados/formatacao.h"
#include "core/relatorio/expressao.h"

#include <QHash>

#include <cmath>
#include <optional>

namespace rel {

namespace {

// Whether broken lines fit a box: none wider, none dropped (as PosicionarLinhas keeps them).
bool Cabe(const QVector<LinhaTexto> &linhas, const Fonte &fonte, double largura, double altura)
{
    // The usable width is the box width less both text margins, plus 0.01 to absorb rounding. One
    // line fits any height. More lines may overrun the height by 35% of one line. With a line
    // height of 10 and MargemTextoY of 2, three lines need 32, so they fit a box 28.5 or taller.
    const double util = largura - 2 * MargemTextoX + 0.01;
    for (const LinhaTexto &l : linhas)
        if (l.largura > util)
            return false;
    return linhas.size() <= 1 || MargemTextoY + linhas.size() * AlturaLinha(fonte) <= altura + AlturaLinha(fonte) * 0.35;
}

// Aggregate scopes: these two negative values, or a group level 0, 1, … for a SUM or COUNT in that
// level's footer, which abrirGrupo resets.
constexpr int EscopoRelatorio = -2;
constexpr int EscopoPagina = -1;

// A box with its compiled text model, or, for a figure taken from an expression, that expression.
// Both stay empty when compilation failed on a box that ignores errors.
struct CaixaCompilada {
    const Caixa *caixa = nullptr;
    Modelo modelo;
    std::shared_ptr<No> figura;
};

// mestre marks the master row band, the only band the zebra colour applies to. Child bands are
// compiled with the same scope as their parent.
struct BandaCompilada {
    const Banda *banda = nullptr;
    bool mestre = false;
    QVector<CaixaCompilada> caixas;
    QVector<BandaCompilada> filhas;
};

// A band laid out at its own origin, with items relative to the band and the height its boxes
// reached. colocar later moves the items onto the page.
struct BandaPreparada {
    double altura = 0;
    QVector<ItemPagina> itens;
};

// The running sum and count of one SUM or COUNT. acumular feeds it after each printed master row,
// and zerarAgregados resets it when its scope starts again.
struct Agregado {
    std::shared_ptr<No> argumento; // null: COUNT
    int escopo = EscopoRelatorio;
    double soma = 0;
    int contagem = 0;
};

// Runs one preparation. While compiling the bands it resolves names and registers aggregates
// (Nomes). While bands are prepared it answers values (Valores, and Contexto for the print
// handlers). It also holds the position on the current page. executar is its only entry point;
// compiled bands and aggregates build up in the members, so each object runs once.
class Montagem final : public Nomes, public Valores, public Contexto
{
public:
    Montagem(const Relatorio &r, Documento &doc, Numeracao numeracao)
        : m_r(r), m_doc(doc), m_numeracao(numeracao)
    {
    }

    void executar();

    // Nomes
    bool Resolver(const QString &fonte, const QString &nome, No &no) override;
    int Agregado(std::shared_ptr<No> argumento) override;
    // Valores
    QVariant Valor(const No &no, const Field **campo) const override;
    // Contexto
    QVariant Valor(const QString &campo) const override;
    QString Texto(const QString &campo) const override;
    QVariant Variavel(const QString &nome) const override;
    // Master fields read as null without a master source or with the context row out of range.
    bool TemLinha() const override { return m_dados && m_linhaCtx >= 0 && m_linhaCtx < m_total; }
    int Linha() const override { return m_linhaAtual; }
    int LinhaNoGrupo() const override { return m_linhaNoGrupoAtual; }
    // The group number of the innermost level, or 0 without groups.
    int NumeroDoGrupo() const override { return m_numeroGrupo.isEmpty() ? 0 : m_numeroGrupo.last(); }

private:
    BandaCompilada compilar(const Banda &b, int escopo, bool mestre = false);
    QString expressaoDaCondicao(const QString &condicao) const;
    bool preparar(const BandaCompilada &b, BandaPreparada &out);
    void prepararCaixa(const CaixaCompilada &cc, BandaPreparada &out, QVector<QPair<int, AjusteAltura>> &ateBase);
    void colocar(BandaPreparada &bp);
    bool imprimir(const BandaCompilada &b, bool corpo = true);
    void colocarNaPagina(const BandaCompilada &bc, BandaPreparada &bp, bool corpo);
    double medir(const BandaCompilada &b);
    void novaPagina(bool novaSequencia = false);
    void fecharPagina();
    QVariant chave(int nivel, int linha);
    bool mesmaChave(int nivel, int a, int b);
    void abrirGrupo(int nivel, int linha);
    void fecharGrupos(int deNivel, int linha);
    bool imprimirLinha(int linha);
    double medirRodapes(int deNivel);
    double medirGrupo(int nivel, int inicio);
    void acumular();
    void zerarAgregados(int escopo);

    const Relatorio &m_r;
    Documento &m_doc;
    Numeracao m_numeracao;

    const FonteDados *m_dados = nullptr;
    int m_total = 0;
    QVector<QPair<QString, QVariant>> m_variaveis;
    QDateTime m_momento;
    QVector<struct Agregado> m_agregados;
    // The scope that Agregado gives to new aggregates. compilar sets it for each band before
    // compiling its boxes.
    int m_escopo = EscopoRelatorio;

    BandaCompilada m_titulo, m_cabPagina, m_cabDados, m_dadosBanda, m_rodDados, m_sumario, m_rodPagina;
    QVector<BandaCompilada> m_cabGrupo, m_rodGrupo;
    QVector<std::shared_ptr<No>> m_condicoes;
    QVector<QVariant> m_chaves;
    // Master rows printed so far in the current group of each level. A level's count is reset when
    // that level opens.
    QVector<int> m_contagemGrupo;
    QVector<int> m_numeroGrupo;  // groups begun so far, per level
    int m_gruposAbertos = 0;     // levels whose header is printed and footer is not

    // Where the layout stands.
    QSizeF m_tamanho;
    double m_esquerda = 0, m_topo = 0, m_base = 0;
    double m_y = 0;
    // The bottom of the body area: the page height less the bottom margin and, when visible, the
    // page footer's design height.
    double m_limite = 0;
    bool m_temPagina = false;
    bool m_primeiraPagina = true;
    // Until a body band is on the page, no band breaks it. A band taller than the page is
    // therefore placed rather than opening new pages endlessly.
    bool m_corpoNaPagina = false;
    bool m_emDados = false;
    bool m_linhaPorUltimo = false; // the last band on the page is a master row
    int m_fecha = 0;             // the first group level that ends after the row being printed
    int m_linhaCtx = -1;         // the row bands see
    int m_linhasImpressas = 0;   // master rows printed
    int m_ultimaImpressa = -1;   // index of the last one
    int m_linhaAtual = 0;        // LINE# seen by the band being prepared
    int m_linhaNoGrupoAtual = 0;
};

// ------------------------------------------------------------------ names and values

bool Montagem::Resolver(const QString &fonte, const QString &nome, No &no)
{
    // The order of lookup settles clashes: first the special names (case ignored), then the
    // report's variables, then the master fields. A variable named like a field hides that field
    // here.
    if (fonte.isEmpty()) {
        static const QHash<QString, No::Tipo> especiais = {
            {QStringLiteral("PAGE#"), No::Pagina},      {QStringLiteral("TOTALPAGES#"), No::TotalPaginas},
            {QStringLiteral("LINE#"), No::NumeroLinha}, {QStringLiteral("DATE"), No::Data},
            {QStringLiteral("TIME"), No::Hora}};
        const auto e = especiais.constFind(nome.toUpper());
        if (e != especiais.constEnd()) {
            no.tipo = *e;
            return true;
        }
        for (int i = 0; i < m_variaveis.size(); ++i) {
            if (m_variaveis.at(i).first.compare(nome, Qt::CaseInsensitive) == 0) {
                no.tipo = No::Variavel;
                no.indice = i;
                return true;
            }
        }
        const int c = m_dados ? m_dados->indiceCampo(nome) : -1;
        if (c < 0)
            return false;
        no.tipo = No::Campo;
        no.fonte = -1;
        no.indice = c;
        return true;
    }
    // With a prefix, the first source of that name that has a non-null FonteDados decides. An
    // unknown field there fails without trying later sources of the same name.
    const auto &fontes = m_r.Fontes();
    for (int f = 0; f < fontes.size(); ++f) {
        if (fontes.at(f).first.compare(fonte, Qt::CaseInsensitive) != 0 || !fontes.at(f).second)
            continue;
        const int c = fontes.at(f).second->indiceCampo(nome);
        if (c < 0)
            return false;
        no.tipo = No::Campo;
        no.fonte = f;
        no.indice = c;
        return true;
    }
    return false;
}

int Montagem::Agregado(std::shared_ptr<No> argumento)
{
    struct Agregado a;
    a.argumento = std::move(argumento);
    // The scope in force while the current band compiles. A group footer's SUM restarts with its
    // group, and the page footer's with each page.
    a.escopo = m_escopo;
    m_agregados.append(a);
    return m_agregados.size() - 1;
}

QVariant Montagem::Valor(const No &no, const Field **campo) const
{
    switch (no.tipo) {
    case No::Campo: {
        // A side source gives its linhaAtual row, held inside its rows, whatever master row is
        // printing. A side source with no rows gives null.
        const FonteDados *f = no.fonte < 0 ? m_dados : m_r.Fontes().at(no.fonte).second.get();
        if (campo)
            *campo = &f->campo(no.indice);
        if (no.fonte < 0)
            return TemLinha() ? f->valor(m_linhaCtx, no.indice) : QVariant();
        return f->linhas() > 0 ? f->valor(qBound(0, f->linhaAtual(), f->linhas() - 1), no.indice) : QVariant();
    }
    case No::Variavel:
        return m_variaveis.at(no.indice).second;
    case No::NumeroLinha:
        return m_linhaAtual;
    case No::Data:
        return m_momento.date();
    case No::Hora:
        return m_momento.time();
    case No::Soma:
        return m_agregados.at(no.indice).soma;
    case No::Contagem:
        return m_agregados.at(no.indice).contagem;
    // Pagina and TotalPaginas read as null here. In box texts they are separate Modelo segments,
    // and the document numbers them later.
    default:
        return {};
    }
}

// Unlike the expression path, a name without a prefix reaches only master fields, not variables or
// special names. An unknown name goes to Falhar with the report and field names.
QVariant Montagem::Valor(const QString &campo) const
{
    No no;
    const int ponto = campo.indexOf(QLatin1Char('.'));
    const QString fonte = ponto < 0 ? QString() : campo.left(ponto);
    const QString nome = ponto < 0 ? campo : campo.mid(ponto + 1);
    bool achou = false;
    if (fonte.isEmpty()) {
        const int c = m_dados ? m_dados->indiceCampo(nome) : -1;
        achou = c >= 0;
        no.tipo = No::Campo;
        no.indice = c;
    } else {
        // Given a prefix, Resolver only reads members, so the const_cast just reuses its source
        // search.
        achou = const_cast<Montagem *>(this)->Resolver(fonte, nome, no);
    }
    if (!achou)
        Falhar(QStringLiteral("O relatório \"%1\" não tem o campo \"%2\".").arg(m_r.nome, campo));
    return Valor(no, nullptr);
}

QString Montagem::Texto(const QString &campo) const
{
    const int ponto = campo.indexOf(QLatin1Char('.'));
    const FonteDados *f = m_dados;
    QString nome = campo;
    if (ponto >= 0) {
        f = nullptr;
        for (const auto &fonte : m_r.Fontes())
            if (fonte.first.compare(campo.left(ponto), Qt::CaseInsensitive) == 0)
                f = fonte.second.get();
        nome = campo.mid(ponto + 1);
    }
    const int c = f ? f->indiceCampo(nome) : -1;
    // The value comes from Valor. The Field found above only gives Formatar the field's display
    // form; without a field, the value is shown as it is.
    const QVariant v = Valor(campo);
    return Formatar(v, QString(), c >= 0 ? &f->campo(c) : nullptr);
}

QVariant Montagem::Variavel(const QString &nome) const
{
    for (const auto &v : m_variaveis)
        if (v.first.compare(nome, Qt::CaseInsensitive) == 0)
            return v.second;
    return {};
}

// ------------------------------------------------------------------ compilation

BandaCompilada Montagem::compilar(const Banda &b, int escopo, bool mestre)
{
    BandaCompilada bc;
    bc.banda = &b;
    bc.mestre = mestre;
    // Set before the boxes compile, so that any SUM or COUNT they hold gets this band's scope.
    // Child bands receive the same scope. The member keeps the last value, which executar sets
    // back before compiling group conditions.
    m_escopo = escopo;
    for (const Caixa &c : b.caixas) {
        CaixaCompilada cc;
        cc.caixa = &c;
        try {
            if (c.tipo == Caixa::Texto)
                cc.modelo = CompilarModelo(c.texto, c.tags, *this);
            else if (c.tipo == Caixa::Figura && !c.campoFigura.isEmpty())
                cc.figura = CompilarExpressao(c.campoFigura, *this);
        } catch (const ErroPrx &e) {
            // A box that ignores errors keeps an empty model or figure expression and prints
            // blank, instead of stopping the preparation.
            if (c.ignorarErros) {
                bc.caixas.append(std::move(cc));
                continue;
            }
            const QString onde = c.nome.isEmpty() ? QString() : QStringLiteral(" (objeto %1)").arg(c.nome);
            Falhar(QStringLiteral("Relatório \"%1\"%2: %3").arg(m_r.nome, onde, e.mensagem()));
        }
        bc.caixas.append(std::move(cc));
    }
    for (const Banda &f : b.filhas)
        bc.filhas.append(compilar(f, escopo));
    return bc;
}

QString Montagem::expressaoDaCondicao(const QString &condicao) const
{
    const QString t = condicao.trimmed();
    // A condition written in brackets, "[cidade]", compiles as the expression cidade. Without
    // brackets it is taken as written.
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2);
    return t;
}

// ------------------------------------------------------------------ bands

void Montagem::prepararCaixa(const CaixaCompilada &cc, BandaPreparada &out, QVector<QPair<int, AjusteAltura>> &ateBase)
{
    const Caixa &c = *cc.caixa;
    // An invisible box adds no item and does not count toward the band height.
    if (!c.visivel)
        return;
    QVector<Trecho> trechos;
    if (c.tipo == Caixa::Texto)
        trechos = ResolverModelo(cc.modelo, c.formato, *this);

    EstadoCaixa e;
    e.corTexto = c.fonte.cor;
    e.fundo = c.fundo;
    e.negrito = c.fonte.negrito;
    if (c.aoImprimir) {
        // The handler sees plain text. Only when it changes the text do the styled runs give way
        // to a single unstyled one, so a handler that only recolours keeps the bold, italic and
        // underline parts.
        e.texto = TextoSimples(trechos);
        const QString antes = e.texto;
        c.aoImprimir(*this, e);
        if (!e.visivel)
            return;
        if (e.texto != antes)
            trechos = {Trecho{e.texto, 0}};
    }

    ItemPagina it;
    it.nome = c.nome;
    it.fonte = c.fonte;
    it.fonte.cor = e.corTexto;
    it.fonte.negrito = e.negrito;
    it.alinhamento = c.alinhamento;
    it.alinhamentoVertical = c.alinhamentoVertical;
    it.quebraLinha = c.quebraLinha;
    it.fundo = e.fundo;
    it.bordas = c.bordas;
    it.espessuraBorda = c.espessuraBorda;
    it.corBorda = c.corBorda;

    switch (c.tipo) {
    case Caixa::Linha:
        it.tipo = ItemPagina::Linha;
        it.ret = QRectF(QPointF(c.x, c.y), QPointF(c.x + c.largura, c.y + c.altura));
        // A line may be drawn upward with a negative height, so the band grows to whichever end is
        // lower.
        out.altura = qMax(out.altura, qMax(c.y, c.y + c.altura));
        break;
    case Caixa::Figura: {
        it.tipo = ItemPagina::Figura;
        it.ret = QRectF(c.x, c.y, c.largura, c.altura);
        if (cc.figura) {
            const QVariant v = Avaliar(*cc.figura, *this);
            // An image value is used directly. Any other non-null value is decoded from its bytes,
            // and bytes that are no image give a null QImage.
            if (v.metaType().id() == QMetaType::QImage)
                it.figura = v.value<QImage>();
            else if (!v.isNull())
                it.figura = QImage::fromData(v.toByteArray());
        } else {
            it.figura = c.figura;
        }
        out.altura = qMax(out.altura, it.ret.bottom());
        break;
    }
    case Caixa::Texto: {
        it.tipo = ItemPagina::Texto;
        it.ret = QRectF(c.x, c.y, c.largura, c.altura);
        it.texto = TextoSimples(trechos);
        const double util = c.largura - 2 * MargemTextoX;
        it.linhas = QuebrarTexto(trechos, it.fonte, util, c.quebraLinha, &it.palavraPartida);
        // Lines break between words: a word wider than the box is printed smaller first, and cut
        // only when it does not fit at the smallest size either.
        const double minimaPalavra = c.reduzirAte > 0 ? c.reduzirAte : FonteMinimaPalavra;
        // The font shrinks in half-point steps while some word still had to be cut. At 10 pt with
        // a minimum of 7, it tries 9.5, 9, … down to 7 at most.
        while (it.palavraPartida && it.fonte.tamanho - 0.5 >= minimaPalavra) {
            it.fonte.tamanho -= 0.5;
            it.linhas = QuebrarTexto(trechos, it.fonte, util, c.quebraLinha, &it.palavraPartida);
        }
        // A growing box first tries its own height at a smaller font, then grows.
        if (c.reduzirAte > 0)
            while (!Cabe(it.linhas, it.fonte, c.largura, c.altura) && it.fonte.tamanho - 0.5 >= c.reduzirAte) {
                it.fonte.tamanho -= 0.5;
                it.linhas = QuebrarTexto(trechos, it.fonte, util, c.quebraLinha, &it.palavraPartida);
            }
        // The box grows only now, at its final font size. Through out.altura below, the band grows
        // with it.
        if (c.ajuste == AjusteAltura::Crescer) {
            const double necessaria = AlturaNecessaria(it.linhas.size(), it.fonte);
            if (necessaria > it.ret.height())
                it.ret.setHeight(necessaria);
        }
        // The resolved runs are kept so the document can fill in the page number and page total
        // once they are known.
        if (cc.modelo.usaNumeracao)
            it.trechosNumeracao = trechos;
        out.altura = qMax(out.altura, it.ret.bottom());
        break;
    }
    }
    // Kept by index for preparar, which stretches or moves these items once every box has set the
    // band's height.
    if (c.ajuste == AjusteAltura::AteBaseDaBanda || c.ajuste == AjusteAltura::NaBaseDaBanda)
        ateBase.append({int(out.itens.size()), c.ajuste});
    out.itens.append(std::move(it));
}

bool Montagem::preparar(const BandaCompilada &bc, BandaPreparada &out)
{
    const Banda &b = *bc.banda;
    if (!b.visivel)
        return false;
    EstadoBanda eb;
    eb.fundo = b.fundo;
    // The zebra colour applies to odd row numbers: LINE# 1, 3 and 5 take it, and 2 and 4 keep the
    // plain background. The band's handler may still change it.
    if (bc.mestre && b.corZebra.isValid() && m_linhaAtual % 2 == 1)
        eb.fundo = b.corZebra;
    if (b.aoImprimir) {
        b.aoImprimir(*this, eb);
        if (!eb.visivel)
            return false;
    }
    // The band's design height is a minimum: boxes can extend it but never shrink it.
    out.altura = b.altura;
    out.itens.clear();
    out.itens.reserve(bc.caixas.size() + 1);
    // The background first (drawn under the boxes); its height once the band's is known.
    if (eb.fundo.isValid()) {
        ItemPagina f;
        f.tipo = ItemPagina::Fundo;
        f.nome = b.nome;
        f.fundo = eb.fundo;
        out.itens.append(std::move(f));
    }
    QVector<QPair<int, AjusteAltura>> ateBase;
    for (const CaixaCompilada &cc : bc.caixas)
        prepararCaixa(cc, out, ateBase);
    for (const auto &[i, ajuste] : std::as_const(ateBase)) {
        ItemPagina &it = out.itens[i];
        // NaBaseDaBanda moves the item down by however much the band grew, so a band of 20 grown
        // to 35 moves it 15. AteBaseDaBanda stretches the item's bottom to the band's bottom,
        // except for a line drawn upward, which keeps its bottom.
        if (ajuste == AjusteAltura::NaBaseDaBanda)
            it.ret.translate(0, out.altura - b.altura);
        else if (it.tipo == ItemPagina::Linha)
            it.ret.setBottom(it.ret.bottom() >= it.ret.top() ? out.altura : it.ret.bottom());
        else
            it.ret.setBottom(out.altura);
    }
    for (ItemPagina &it : out.itens) {
        if (it.tipo == ItemPagina::Texto) {
            // Lines are positioned only now, once heights are final. Lines that no longer fit are
            // dropped, and their count goes to linhasPerdidas.
            const int linhas = it.linhas.size();
            it.recortar = PosicionarLinhas(it.linhas, it.fonte, it.ret.width(), it.ret.height(), it.alinhamento,
                                           it.alinhamentoVertical);
            it.linhasPerdidas = linhas - it.linhas.size();
        }
    }
    // When there is a background item it is first, and it is sized to the full usable width and
    // the final band height.
    if (eb.fundo.isValid())
        out.itens.first().ret = QRectF(0, 0, m_r.LarguraUtil(), out.altura);
    return true;
}

void Montagem::colocar(BandaPreparada &bp)
{
    // Items move from band coordinates to page coordinates and are moved out of bp, so bp is spent
    // afterwards. m_y then advances by the band's height.
    rel::Pagina &p = m_doc.ultima();
    for (ItemPagina &it : bp.itens) {
        it.ret.translate(m_esquerda, m_y);
        p.itens.append(std::move(it));
    }
    m_y += bp.altura;
}

bool Montagem::imprimir(const BandaCompilada &bc, bool corpo)
{
    BandaPreparada bp;
    if (!preparar(bc, bp))
        return false;
    colocarNaPagina(bc, bp, corpo);
    return true;
}

void Montagem::colocarNaPagina(const BandaCompilada &bc, BandaPreparada &bp, bool corpo)
{
    // Only body bands break the page, and only when the page already holds one. Page titles,
    // headers and footers never cause a break, and a first body band taller than the space left is
    // placed anyway.
    if (corpo && m_corpoNaPagina && m_y + bp.altura > m_limite + 0.01)
        novaPagina();
    colocar(bp);
    if (corpo) {
        m_corpoNaPagina = true;
        m_linhaPorUltimo = false;
    }
    // Each child band checks the page break for itself, so a child may start a new page below its
    // parent.
    for (const BandaCompilada &f : bc.filhas)
        imprimir(f, corpo);
}

double Montagem::medir(const BandaCompilada &bc)
{
    BandaPreparada bp;
    if (!preparar(bc, bp))
        return 0;
    double h = bp.altura;
    for (const BandaCompilada &f : bc.filhas)
        h += medir(f);
    return h;
}

void Montagem::novaPagina(bool novaSequencia)
{
    if (m_temPagina)
        fecharPagina();
    // The title prints only on the first page, and the page header prints there only when asked.
    // Numbering restarts on the first page of a Reiniciar preparation, or when a group asks for
    // it.
    const bool primeira = m_primeiraPagina;
    rel::Pagina &p = m_doc.novaPagina(novaSequencia || (primeira && m_numeracao == Numeracao::Reiniciar));
    p.tamanho = m_tamanho;
    p.papelMm = m_r.papelMm;
    p.paisagem = m_r.orientacao == Orientacao::Paisagem;
    m_temPagina = true;
    m_primeiraPagina = false;
    m_corpoNaPagina = false;
    m_linhaPorUltimo = false;
    m_y = m_topo;
    m_limite = m_tamanho.height() - m_base - (m_r.rodapePagina.visivel ? m_r.rodapePagina.altura : 0);
    // Page-scope aggregates, those of the page footer, restart here.
    zerarAgregados(EscopoPagina);
    if (primeira)
        imprimir(m_titulo, false);
    if (!primeira || m_r.cabecalhoPaginaNaPrimeira)
        imprimir(m_cabPagina, false);
    // Inside the data, the data header and the headers of open groups that ask to repeat print
    // again under the page header.
    if (m_emDados) {
        imprimir(m_cabDados, false);
        for (int k = 0; k < m_gruposAbertos; ++k)
            if (m_r.grupos.at(k).repetirCabecalho)
                imprimir(m_cabGrupo.at(k), false);
    }
}

void Montagem::fecharPagina()
{
    // The page footer and its child bands, from the bottom margin up.
    QVector<BandaPreparada> partes;
    std::function<void(const BandaCompilada &)> juntar = [&](const BandaCompilada &bc) {
        BandaPreparada bp;
        if (!preparar(bc, bp))
            return;
        partes.append(std::move(bp));
        for (const BandaCompilada &f : bc.filhas)
            juntar(f);
    };
    // The footer sees the last printed master row rather than the row about to open a new group.
    // The context is restored afterwards.
    const int ctx = m_linhaCtx;
    if (m_ultimaImpressa >= 0)
        m_linhaCtx = m_ultimaImpressa;
    juntar(m_rodPagina);
    m_linhaCtx = ctx;
    double altura = 0;
    for (const BandaPreparada &bp : std::as_const(partes))
        altura += bp.altura;
    // Footer parts stack upward from the bottom margin, whatever space the body left.
    m_y = m_tamanho.height() - m_base - altura;
    for (BandaPreparada &bp : partes)
        colocar(bp);
    m_temPagina = false;
}

// ------------------------------------------------------------------ rows and groups

QVariant Montagem::chave(int nivel, int linha)
{
    // Evaluates the level's condition on any row without changing the row that bands see.
    const int ctx = m_linhaCtx;
    m_linhaCtx = linha;
    const Field *campo = nullptr;
    const QVariant v = Avaliar(*m_condicoes.at(nivel), *this, &campo);
    m_linhaCtx = ctx;
    return v;
}

bool Montagem::mesmaChave(int nivel, int a, int b)
{
    // Two rows belong to the same group at a level when their condition values compare equal.
    return CompararValores(chave(nivel, a), chave(nivel, b), false) == 0;
}

void Montagem::zerarAgregados(int escopo)
{
    for (struct Agregado &a : m_agregados) {
        if (a.escopo == escopo) {
            a.soma = 0;
            a.contagem = 0;
        }
    }
}

void Montagem::acumular()
{
    for (struct Agregado &a : m_agregados) {
        // COUNT counts every printed master row. SUM adds only values that convert to a finite
        // number, so text, nulls and divisions by zero add nothing.
        ++a.contagem;
        if (!a.argumento)
            continue;
        bool ok = false;
        const double d = ParaNumero(Avaliar(*a.argumento, *this), &ok);
        if (ok && std::isfinite(d))
            a.soma += d;
    }
}

void Montagem::abrirGrupo(int nivel, int linha)
{
    const Grupo &g = m_r.grupos.at(nivel);
    m_linhaCtx = linha;
    // This level and the inner ones count as closed while the header is measured and a new page
    // may start. A break here therefore repeats only outer group headers.
    m_gruposAbertos = nivel;
    zerarAgregados(nivel);
    m_contagemGrupo[nivel] = 0;
    ++m_numeroGrupo[nivel];
    // Inner levels restart their numbering: after a new level-0 group, the next level-1 group is
    // number 1.
    for (int k = nivel + 1; k < m_numeroGrupo.size(); ++k)
        m_numeroGrupo[k] = 0;
    m_linhaAtual = m_linhasImpressas;
    m_linhaNoGrupoAtual = 0;
    // A forced break happens only when the page already has body content, so the first group does
    // not leave an empty page.
    if ((g.novaPagina || g.reiniciarNumeracao) && m_corpoNaPagina) {
        novaPagina(g.reiniciarNumeracao);
    } else {
        if (g.reiniciarNumeracao)
            m_doc.reiniciarNumeracao();
        if (m_corpoNaPagina) {
            // The whole group when it is to be kept together, else at least its header with
            // the first row: a header alone at the foot of a page says nothing.
            double h = 0;
            if (g.manterJunto) {
                h = medirGrupo(nivel, linha);
            } else {
                for (int k = nivel; k < m_cabGrupo.size(); ++k)
                    h += medir(m_cabGrupo.at(k));
                // LINE# is set, for the measurement only, to the row about to print.
                m_linhaAtual = m_linhasImpressas + 1;
                h += medir(m_dadosBanda);
                m_linhaAtual = m_linhasImpressas;
                // A group of one row: its footers too, or they would start a page whose header
                // has no row under it.
                h += medirRodapes(m_fecha);
            }
            // Breaks only when the block does not fit here but would fit on an empty page. A block
            // taller than a page starts where it stands.
            if (m_y + h > m_limite + 0.01 && h <= m_limite - m_topo)
                novaPagina();
        }
    }
    imprimir(m_cabGrupo.at(nivel));
    m_gruposAbertos = nivel + 1;
}

void Montagem::fecharGrupos(int deNivel, int linha)
{
    m_linhaCtx = linha;
    m_linhaAtual = m_linhasImpressas;
    // Inner levels close first: with levels 0 and 1 and deNivel 0, footer 1 prints and then footer
    // 0.
    for (int k = m_condicoes.size() - 1; k >= deNivel; --k) {
        m_linhaNoGrupoAtual = m_contagemGrupo.at(k);
        imprimir(m_rodGrupo.at(k));
        m_gruposAbertos = k;
    }
}

double Montagem::medirRodapes(int deNivel)
{
    const int noGrupo = m_linhaNoGrupoAtual;
    double h = 0;
    for (int k = m_condicoes.size() - 1; k >= deNivel; --k) {
        // Measured before the group's last row prints, so each count is one ahead of the rows
        // printed.
        m_linhaNoGrupoAtual = m_contagemGrupo.at(k) + 1;
        h += medir(m_rodGrupo.at(k));
    }
    m_linhaNoGrupoAtual = noGrupo;
    return h;
}

bool Montagem::imprimirLinha(int linha)
{
    m_linhaCtx = linha;
    m_linhaAtual = m_linhasImpressas + 1;
    // Without groups, the row number within the group equals the running row number.
    m_linhaNoGrupoAtual = m_contagemGrupo.isEmpty() ? m_linhaAtual : m_contagemGrupo.last() + 1;
    BandaPreparada bp;
    // A row hidden by its handler does not count: LINE#, aggregates and group counts stay as they
    // were.
    if (!preparar(m_dadosBanda, bp)) {
        m_linhaAtual = m_linhasImpressas;
        return false;
    }
    // The last row of a group goes with its footers when they would not fit after it: the
    // header repeated on the next page then has a row under it.
    if (m_fecha < m_condicoes.size() && m_corpoNaPagina && m_linhaPorUltimo) {
        double h = bp.altura;
        for (const BandaCompilada &f : m_dadosBanda.filhas)
            h += medir(f);
        h += medirRodapes(m_fecha);
        if (m_y + h > m_limite + 0.01 && h <= m_limite - m_topo)
            novaPagina();
    }
    colocarNaPagina(m_dadosBanda, bp, true);
    m_linhaPorUltimo = true;
    ++m_linhasImpressas;
    m_ultimaImpressa = linha;
    for (int &n : m_contagemGrupo)
        ++n;
    acumular();
    return true;
}

double Montagem::medirGrupo(int nivel, int inicio)
{
    const int ctx = m_linhaCtx;
    const int linhaAtual = m_linhaAtual;
    const int noGrupo = m_linhaNoGrupoAtual;
    const int niveis = m_condicoes.size();
    double h = 0;
    m_linhaCtx = inicio;
    // All row state is saved. The walk then goes forward from inicio as the real pass would: the
    // headers of this level and inner levels, each row with inner footer and header pairs wherever
    // inner keys change, and finally the footers down to this level.
    for (int k = nivel; k < niveis; ++k)
        h += medir(m_cabGrupo.at(k));
    int linhas = m_linhasImpressas;
    int j = inicio;
    for (; j < m_total; ++j) {
        bool mesmo = true;
        // The group ends at the first row whose key differs at this level or at any outer level.
        for (int k = 0; k <= nivel && mesmo; ++k)
            mesmo = mesmaChave(k, j, inicio);
        if (!mesmo)
            break;
        if (j > inicio) {
            int mudou = niveis;
            for (int k = nivel + 1; k < niveis; ++k) {
                if (!mesmaChave(k, j, j - 1)) {
                    mudou = k;
                    break;
                }
            }
            m_linhaCtx = j - 1;
            for (int k = niveis - 1; k >= mudou; --k)
                h += medir(m_rodGrupo.at(k));
            m_linhaCtx = j;
            for (int k = mudou; k < niveis; ++k)
                h += medir(m_cabGrupo.at(k));
        }
        m_linhaCtx = j;
        m_linhaAtual = linhas + 1;
        const double l = medir(m_dadosBanda);
        // Rows that a handler hides add no height and no LINE#.
        if (l > 0)
            ++linhas;
        h += l;
    }
    // The footers are measured on the group's last row.
    m_linhaCtx = j - 1;
    for (int k = niveis - 1; k >= nivel; --k)
        h += medir(m_rodGrupo.at(k));
    m_linhaCtx = ctx;
    m_linhaAtual = linhaAtual;
    m_linhaNoGrupoAtual = noGrupo;
    return h;
}

void Montagem::executar()
{
    m_dados = m_r.Dados();
    m_total = m_dados ? m_dados->linhas() : 0;
    m_variaveis = m_r.Variaveis();
    // One fixed moment keeps DATE and TIME the same on every page.
    m_momento = m_r.momento.isValid() ? m_r.momento : QDateTime::currentDateTime();
    m_tamanho = m_r.TamanhoPagina();
    m_esquerda = Mm(m_r.margensMm.left());
    m_topo = Mm(m_r.margensMm.top());
    m_base = Mm(m_r.margensMm.bottom());

    m_titulo = compilar(m_r.bandaTitulo, EscopoRelatorio);
    m_cabPagina = compilar(m_r.cabecalhoPagina, EscopoRelatorio);
    m_cabDados = compilar(m_r.cabecalhoDados, EscopoRelatorio);
    m_dadosBanda = compilar(m_r.dados, EscopoRelatorio, true);
    m_rodDados = compilar(m_r.rodapeDados, EscopoRelatorio);
    m_sumario = compilar(m_r.sumario, EscopoRelatorio);
    // Page footer aggregates restart on each page and a group footer's with its level; every other
    // band's run over the whole report.
    m_rodPagina = compilar(m_r.rodapePagina, EscopoPagina);
    for (int k = 0; k < int(m_r.grupos.size()); ++k) {
        const Grupo &g = m_r.grupos.at(k);
        m_cabGrupo.append(compilar(g.cabecalho, EscopoRelatorio));
        m_rodGrupo.append(compilar(g.rodape, k));
        // Group conditions compile in report scope, before any row is walked.
        m_escopo = EscopoRelatorio;
        try {
            m_condicoes.append(CompilarExpressao(expressaoDaCondicao(g.condicao), *this));
        } catch (const ErroPrx &e) {
            Falhar(QStringLiteral("Relatório \"%1\", grupo \"%2\": %3").arg(m_r.nome, g.condicao, e.mensagem()));
        }
    }
    m_contagemGrupo.fill(0, m_condicoes.size());
    m_numeroGrupo.fill(0, m_condicoes.size());
    // The caption and the PDF's name read the name as printed ("Aniversariantes do Mês [MES]").
    if (m_doc.titulo.isEmpty()) {
        m_doc.titulo = m_r.nome;
        if (m_r.nome.contains(QLatin1Char('['))) {
            try {
                const Modelo titulo = CompilarModelo(m_r.nome, false, *this);
                // A name that uses page numbers stays as written, because the pages are not known
                // yet.
                if (!titulo.usaNumeracao) {
                    // No row is visible, so master fields in the name read as null.
                    m_linhaCtx = -1;
                    m_doc.titulo = TextoSimples(ResolverModelo(titulo, QString(), *this)).simplified();
                }
            } catch (const ErroPrx &) {
                // A name that is not a valid text model stays as written.
            }
        }
    }

    // When there are rows, the title and page header on the first page see row 0.
    m_linhaCtx = m_total > 0 ? 0 : -1;
    novaPagina();
    if (m_total > 0) {
        m_emDados = true;
        imprimir(m_cabDados, false);
        const int niveis = m_condicoes.size();
        int mudou = 0; // the first level whose group changes before row i
        for (int i = 0; i < m_total; ++i) {
            // The first level whose group changes after row i: all of them after the last row.
            m_fecha = i + 1 < m_total ? niveis : 0;
            for (int k = 0; k < niveis && i + 1 < m_total; ++k) {
                if (!mesmaChave(k, i + 1, i)) {
                    m_fecha = k;
                    break;
                }
            }
            // The levels that changed before row i close on row i-1 and then open on row i. On the
            // first row, mudou is 0, so every level opens.
            if (i > 0 && mudou < niveis)
                fecharGrupos(mudou, i - 1);
            for (int k = mudou; k < niveis; ++k)
                abrirGrupo(k, i);
            imprimirLinha(i);
            mudou = m_fecha;
        }
        // After the last row, every group closes on that row.
        fecharGrupos(0, m_total - 1);
        m_emDados = false;
        m_linhaCtx = m_total - 1;
        m_linhaAtual = m_linhasImpressas;
        imprimir(m_rodDados);
    }
    imprimir(m_sumario);
    // The summary is a body band and may open a new page, so the last page's footer is placed only
    // after it.
    fecharPagina();
    m_doc.preparacaoConcluida();
}

} // namespace

Documento Relatorio::Preparar() const
{
    Documento doc;
    // A single preparation restarts page numbering on its first page.
    Preparar(doc, Numeracao::Reiniciar);
    return doc;
}

void Relatorio::Preparar(Documento &doc, Numeracao numeracao) const
{
    // Several reports can be prepared into one document in turn. numeracao decides whether this
    // one starts its page numbering again.
    Montagem m(*this, doc, numeracao);
    m.executar();
}

} // namespace rel
