/*
 * Builds a report's declaration and answers look-ups on it. The band helpers append boxes and
 * child bands and return references to them for further setting. Because caixas, filhas and grupos
 * are deques and only ever appended to, those references stay valid as more items are added. The
 * report stores its master data, side sources and variables, and converts paper and margins to
 * report units. Names of sources, variables, boxes and bands are matched ignoring case.
 */
#include "core/relatorio/relatorio.h"

#include "core/base/erros.h"
#include "core/dados/dataset.h"
#include "core/dados/datasetmodel.h"
#include "core/dados/datasource.h"

namespace rel {

Caixa &Banda::Texto(double x, double y, double largura, double altura, const QString &texto)
{
    Caixa &c = caixas.emplace_back();
    c.x = x;
    c.y = y;
    c.largura = largura;
    c.altura = altura;
    c.texto = texto;
    return c;
}

// largura and altura hold the offset to the end point and may be negative: Linha(0, 17, 100, 17)
// stores largura 100 and altura 0.
Caixa &Banda::Linha(double x1, double y1, double x2, double y2, double espessura)
{
    Caixa &c = caixas.emplace_back();
    c.tipo = Caixa::Linha;
    c.x = x1;
    c.y = y1;
    c.largura = x2 - x1;
    c.altura = y2 - y1;
    c.espessuraBorda = espessura;
    return c;
}

Caixa &Banda::Figura(double x, double y, double largura, double altura, const QImage &figura)
{
    Caixa &c = caixas.emplace_back();
    c.tipo = Caixa::Figura;
    c.x = x;
    c.y = y;
    c.largura = largura;
    c.altura = altura;
    c.figura = figura;
    return c;
}

Banda &Banda::Filha(double altura, const QString &nome)
{
    Banda &b = filhas.emplace_back();
    b.altura = altura;
    b.nome = nome;
    return b;
}

Grupo &Relatorio::AdicionarGrupo(const QString &condicao)
{
    Grupo &g = grupos.emplace_back();
    g.condicao = condicao;
    return g;
}

void Relatorio::DefinirDados(const DataSet &ds)
{
    m_dados = std::make_shared<FonteDataSet>(ds);
}

// A model with no data set is passed to Falhar, with the report's name, before the pointer is
// dereferenced.
void Relatorio::DefinirDados(const DataSetModel &modelo)
{
    if (!modelo.dataSet())
        Falhar(QStringLiteral("O relatório \"%1\" não tem dados.").arg(nome));
    DefinirDados(*modelo.dataSet());
}

void Relatorio::DefinirDados(std::shared_ptr<const FonteDados> fonte)
{
    m_dados = std::move(fonte);
}

void Relatorio::AdicionarFonte(const QString &nomeFonte, const DataSet &ds)
{
    AdicionarFonte(nomeFonte, std::make_shared<FonteDataSet>(ds));
}

void Relatorio::AdicionarFonte(const QString &nomeFonte, std::shared_ptr<const FonteDados> fonte)
{
    // A source whose name matches ignoring case is replaced, so "emitente" and "Emitente" are one
    // source; new names are appended in call order.
    for (auto &f : m_fontes) {
        if (f.first.compare(nomeFonte, Qt::CaseInsensitive) == 0) {
            f.second = std::move(fonte);
            return;
        }
    }
    m_fontes.append({nomeFonte, std::move(fonte)});
}

void Relatorio::DefinirVariavel(const QString &nomeVariavel, const QVariant &valor)
{
    for (auto &v : m_variaveis) {
        if (v.first.compare(nomeVariavel, Qt::CaseInsensitive) == 0) {
            v.second = valor;
            return;
        }
    }
    m_variaveis.append({nomeVariavel, valor});
}

// An unknown name gives an invalid QVariant.
QVariant Relatorio::Variavel(const QString &nomeVariavel) const
{
    for (const auto &v : m_variaveis)
        if (v.first.compare(nomeVariavel, Qt::CaseInsensitive) == 0)
            return v.second;
    return {};
}

QSizeF Relatorio::TamanhoPagina() const
{
    // Landscape swaps the sides, so A4 (210 × 297 mm) becomes 297 × 210 mm.
    const QSizeF p(Mm(papelMm.width()), Mm(papelMm.height()));
    return orientacao == Orientacao::Paisagem ? p.transposed() : p;
}

double Relatorio::LarguraUtil() const
{
    // With the default 10 mm margins, this is the page width less Mm(20).
    return TamanhoPagina().width() - Mm(margensMm.left() + margensMm.right());
}

double Relatorio::AlturaUtil() const
{
    return TamanhoPagina().height() - Mm(margensMm.top() + margensMm.bottom());
}

namespace {

// Walks depth-first, each band before its children: title, page header, data header, master, data
// footer, summary, page footer, then each group's header and footer. The walk stops at the first
// band for which f returns true. visitar is a std::function so that the lambda can call itself.
template<typename F>
bool visitarBandas(Relatorio &r, F &&f)
{
    std::function<bool(Banda &)> visitar = [&](Banda &b) -> bool {
        if (f(b))
            return true;
        for (Banda &filha : b.filhas)
            if (visitar(filha))
                return true;
        return false;
    };
    for (Banda *b : {&r.bandaTitulo, &r.cabecalhoPagina, &r.cabecalhoDados, &r.dados, &r.rodapeDados,
                     &r.sumario, &r.rodapePagina})
        if (visitar(*b))
            return true;
    for (Grupo &g : r.grupos)
        if (visitar(g.cabecalho) || visitar(g.rodape))
            return true;
    return false;
}

} // namespace

Caixa &Relatorio::Objeto(const QString &nomeObjeto)
{
    Caixa *achou = nullptr;
    // The first match in visiting order wins, so a repeated name resolves to the earliest band.
    visitarBandas(*this, [&](Banda &b) {
        for (Caixa &c : b.caixas) {
            if (c.nome.compare(nomeObjeto, Qt::CaseInsensitive) == 0) {
                achou = &c;
                return true;
            }
        }
        return false;
    });
    if (!achou)
        Falhar(QStringLiteral("O relatório \"%1\" não tem o objeto \"%2\".").arg(nome, nomeObjeto));
    return *achou;
}

Banda &Relatorio::BandaNomeada(const QString &nomeBanda)
{
    Banda *achou = nullptr;
    visitarBandas(*this, [&](Banda &b) {
        if (b.nome.compare(nomeBanda, Qt::CaseInsensitive) == 0) {
            achou = &b;
            return true;
        }
        return false;
    });
    if (!achou)
        Falhar(QStringLiteral("O relatório \"%1\" não tem a banda \"%2\".").arg(nome, nomeBanda));
    return *achou;
}

} // namespace rel
