#include "core/relatorio/texto.h"

#include "core/relatorio/dathread.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <algorithm>
#include <memory>

namespace rel {

namespace {

// Text is measured at the PDF's resolution, unhinted, so that a line measured here has the
// same width on paper, in the PDF and in the preview.
constexpr double ResolucaoMedida = 1200.0;
constexpr double Escala = ResolucaoMedida / UnidadesPorPolegada;

const QImage &dispositivoMedida()
{
    static const QImage img = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        const int pontosPorMetro = qRound(ResolucaoMedida / 0.0254);
        i.setDotsPerMeterX(pontosPorMetro);
        i.setDotsPerMeterY(pontosPorMetro);
        return i;
    }();
    return img;
}

struct Medidas {
    QFontMetricsF metricas;
    QHash<QString, double> larguras; // words repeat (times, names): measured once
};

// A font as it is measured: family, size and the style bits (underline changes no width, but
// it is kept apart as before).
struct ChaveFonte {
    QString familia;
    double tamanho;
    int estilo;
    bool operator==(const ChaveFonte &) const = default;
};

size_t qHash(const ChaveFonte &k, size_t semente = 0)
{
    return qHashMulti(semente, k.familia, k.tamanho, k.estilo);
}

Medidas &medidas(const Fonte &f, quint8 estilo)
{
    // Every word of a layout asks for its font: the key is built without text or allocation.
    // Each thread measures with fonts of its own (reports are laid out side by side).
    QHash<ChaveFonte, std::shared_ptr<Medidas>> &cache = DaThread<QHash<ChaveFonte, std::shared_ptr<Medidas>>>();
    const ChaveFonte k{f.familia, f.tamanho, estilo | (f.negrito ? EstiloNegrito : 0) | (f.italico ? EstiloItalico : 0)};
    auto it = cache.find(k);
    if (it == cache.end())
        it = cache.insert(k, std::make_shared<Medidas>(
                                 Medidas{QFontMetricsF(FonteQt(f, estilo), &dispositivoMedida()), {}}));
    return **it;
}

double largura(const Fonte &f, quint8 estilo, const QString &texto)
{
    if (texto.isEmpty())
        return 0;
    Medidas &m = medidas(f, estilo);
    if (texto.size() > 40)
        return m.metricas.horizontalAdvance(texto) / Escala;
    auto it = m.larguras.constFind(texto);
    if (it != m.larguras.constEnd())
        return *it;
    if (m.larguras.size() > 4000)
        m.larguras.clear();
    const double l = m.metricas.horizontalAdvance(texto) / Escala;
    m.larguras.insert(texto, l);
    return l;
}

// One piece of a word or of the blanks before it.
struct Pedaco {
    QString texto;
    quint8 estilo;
    double largura;
};

// A word (possibly in several styles) with the blanks before it.
struct Palavra {
    QVector<Pedaco> espacos;
    QVector<Pedaco> partes;
    double larguraEspacos = 0;
    double larguraPartes = 0;
    bool quebraAntes = false; // a "\n" comes before it
};

void acrescentar(QVector<TrechoPosicionado> &linha, const QString &texto, quint8 estilo, double x)
{
    if (texto.isEmpty())
        return;
    if (!linha.isEmpty() && linha.last().estilo == estilo)
        linha.last().texto += texto;
    else
        linha.append({texto, estilo, x});
}

} // namespace

QFont FonteQt(const Fonte &fonte, quint8 estilo)
{
    QFont f(fonte.familia);
    f.setPointSizeF(fonte.tamanho);
    f.setBold(fonte.negrito || (estilo & EstiloNegrito));
    f.setItalic(fonte.italico || (estilo & EstiloItalico));
    f.setUnderline(fonte.sublinhado || (estilo & EstiloSublinhado));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

double AlturaLinha(const Fonte &fonte)
{
    return medidas(fonte, 0).metricas.lineSpacing() / Escala;
}

double LarguraTexto(const Fonte &fonte, quint8 estilo, const QString &texto)
{
    return largura(fonte, estilo, texto);
}

double AlturaNecessaria(int linhas, const Fonte &fonte)
{
    return linhas * AlturaLinha(fonte) + 2 * MargemTextoY;
}

QString TextoSimples(const QVector<Trecho> &trechos)
{
    QString s;
    for (const Trecho &t : trechos)
        s += t.texto;
    return s;
}

QVector<LinhaTexto> QuebrarTexto(const QVector<Trecho> &trechos, const Fonte &fonte, double larguraMax, bool quebrar,
                                 bool *palavraPartida)
{
    if (palavraPartida)
        *palavraPartida = false;
    // Most boxes of a report hold one word that fits (a time, a date, a total): one line of
    // one piece, without taking the text apart.
    if (trechos.size() == 1) {
        const Trecho &t = trechos.first();
        if (t.texto.isEmpty())
            return {};
        const bool umaPalavra = std::none_of(t.texto.cbegin(), t.texto.cend(), [](QChar c) {
            return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
        });
        const double l = umaPalavra ? largura(fonte, t.estilo, t.texto) : 0;
        if (umaPalavra && (!quebrar || l <= larguraMax)) {
            LinhaTexto linha;
            linha.largura = l;
            linha.base = medidas(fonte, 0).metricas.ascent() / Escala;
            linha.trechos.append({t.texto, t.estilo, 0});
            return {linha};
        }
    }

    // Words with the blanks before them; "\n" marks the next word.
    QVector<Palavra> palavras;
    palavras.append(Palavra());
    bool emEspaco = true;
    for (const Trecho &t : trechos) {
        int i = 0;
        const int n = t.texto.size();
        while (i < n) {
            const QChar c = t.texto.at(i);
            if (c == QLatin1Char('\r')) {
                ++i;
                continue;
            }
            if (c == QLatin1Char('\n')) {
                palavras.append(Palavra());
                palavras.last().quebraAntes = true;
                emEspaco = true;
                ++i;
                continue;
            }
            const bool espaco = c == QLatin1Char(' ') || c == QLatin1Char('\t');
            int j = i;
            while (j < n && t.texto.at(j) != QLatin1Char('\n') && t.texto.at(j) != QLatin1Char('\r')
                   && (t.texto.at(j) == QLatin1Char(' ') || t.texto.at(j) == QLatin1Char('\t')) == espaco)
                ++j;
            QString pedaco = t.texto.mid(i, j - i);
            if (espaco) {
                pedaco.replace(QLatin1Char('\t'), QLatin1Char(' '));
                if (!emEspaco) {
                    palavras.append(Palavra());
                    emEspaco = true;
                }
                const double l = largura(fonte, t.estilo, pedaco);
                palavras.last().espacos.append({pedaco, t.estilo, l});
                palavras.last().larguraEspacos += l;
            } else {
                const double l = largura(fonte, t.estilo, pedaco);
                palavras.last().partes.append({pedaco, t.estilo, l});
                palavras.last().larguraPartes += l;
                emEspaco = false;
            }
            i = j;
        }
    }

    QVector<LinhaTexto> linhas;
    LinhaTexto atual;
    double x = 0;
    bool vazia = true; // no word yet on the current line
    const auto fechar = [&] {
        atual.largura = x;
        linhas.append(atual);
        atual = LinhaTexto();
        x = 0;
        vazia = true;
    };

    for (int p = 0; p < palavras.size(); ++p) {
        const Palavra &w = palavras.at(p);
        if (w.quebraAntes)
            fechar();
        // Blanks that end a line or the text are not drawn; blanks that open a paragraph are.
        bool comEspacos = !w.partes.isEmpty() && (!vazia || linhas.isEmpty() || w.quebraAntes);
        if (quebrar && !vazia && x + w.larguraEspacos + w.larguraPartes > larguraMax) {
            fechar();
            comEspacos = false;
        }
        if (comEspacos) {
            for (const Pedaco &e : w.espacos) {
                acrescentar(atual.trechos, e.texto, e.estilo, x);
                x += e.largura;
            }
        }
        for (const Pedaco &parte : w.partes) {
            if (quebrar && x + parte.largura > larguraMax && parte.largura > 0) {
                // A word wider than the line: as many characters as fit, the rest below.
                if (palavraPartida)
                    *palavraPartida = true;
                QString resto = parte.texto;
                while (!resto.isEmpty()) {
                    int cabe = 0;
                    double usado = 0;
                    while (cabe < resto.size()) {
                        const double l = largura(fonte, parte.estilo, resto.left(cabe + 1));
                        if (x + l > larguraMax)
                            break;
                        usado = l;
                        ++cabe;
                    }
                    if (cabe == 0) {
                        if (!vazia || x > 0) {
                            fechar();
                            continue;
                        }
                        cabe = 1; // not even one character fits: one per line
                        usado = largura(fonte, parte.estilo, resto.left(1));
                    }
                    acrescentar(atual.trechos, resto.left(cabe), parte.estilo, x);
                    x += usado;
                    vazia = false;
                    resto = resto.mid(cabe);
                    if (!resto.isEmpty())
                        fechar();
                }
                continue;
            }
            acrescentar(atual.trechos, parte.texto, parte.estilo, x);
            x += parte.largura;
            vazia = false;
        }
        if (!w.partes.isEmpty())
            vazia = false;
    }
    if (!vazia || !atual.trechos.isEmpty() || !linhas.isEmpty())
        fechar();

    const double altura = AlturaLinha(fonte);
    const double ascendente = medidas(fonte, 0).metricas.ascent() / Escala;
    for (int i = 0; i < linhas.size(); ++i) {
        linhas[i].topo = i * altura;
        linhas[i].base = ascendente;
    }
    return linhas;
}

bool PosicionarLinhas(QVector<LinhaTexto> &linhas, const Fonte &fonte, double largura, double altura,
                      Alinhamento h, AlinhamentoVertical v)
{
    const double util = largura - 2 * MargemTextoX;
    const double alturaLinha = AlturaLinha(fonte);
    const double total = linhas.size() * alturaLinha;
    const double livre = altura - 2 * MargemTextoY - total;
    double dy = MargemTextoY;
    if (livre > 0)
        dy += v == AlinhamentoVertical::Centro ? livre / 2 : (v == AlinhamentoVertical::Base ? livre : 0);
    else if (v != AlinhamentoVertical::Topo && linhas.size() == 1)
        dy += livre / 2; // one line in a low box stays centred on it
    // A line must show at least most of its height to be kept.
    const double limite = altura + alturaLinha * 0.35;
    int manter = 0;
    while (manter < linhas.size() && dy + linhas.at(manter).topo + alturaLinha <= limite)
        ++manter;
    if (manter == 0 && !linhas.isEmpty())
        manter = 1;
    linhas.resize(manter);

    bool sai = false;
    for (LinhaTexto &l : linhas) {
        double dx = MargemTextoX;
        if (l.largura < util)
            dx += h == Alinhamento::Centro ? (util - l.largura) / 2 : (h == Alinhamento::Direita ? util - l.largura : 0);
        else if (l.largura > util + 0.01)
            sai = true;
        for (TrechoPosicionado &t : l.trechos)
            t.x += dx;
        l.topo += dy;
    }
    return sai;
}

} // namespace rel
