#include "core/relatorio/renderizador.h"

#include "core/base/erros.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace rel {

namespace {

void desenharTexto(QPainter &p, const ItemPagina &it, double e)
{
    if (it.linhas.isEmpty())
        return;
    if (it.recortar) {
        p.save();
        // Sideways only: descenders of the last line may reach a little below the box.
        p.setClipRect(QRectF(it.ret.left() * e, (it.ret.top() - 2) * e, it.ret.width() * e, (it.ret.height() + 4) * e));
    }
    p.setPen(it.fonte.cor);
    int estiloAtual = -1;
    for (const LinhaTexto &l : it.linhas) {
        const double base = (it.ret.top() + l.topo + l.base) * e;
        for (const TrechoPosicionado &t : l.trechos) {
            if (t.estilo != estiloAtual) {
                p.setFont(FonteQt(it.fonte, t.estilo));
                estiloAtual = t.estilo;
            }
            p.drawText(QPointF((it.ret.left() + t.x) * e, base), t.texto);
        }
    }
    if (it.recortar)
        p.restore();
}

void desenharBordas(QPainter &p, const ItemPagina &it, double e)
{
    if (!it.bordas)
        return;
    QPen caneta(it.corBorda, it.espessuraBorda * e);
    caneta.setCapStyle(Qt::SquareCap);
    p.setPen(caneta);
    const QRectF r(it.ret.left() * e, it.ret.top() * e, it.ret.width() * e, it.ret.height() * e);
    if (it.bordas & BordaTopo)
        p.drawLine(r.topLeft(), r.topRight());
    if (it.bordas & BordaBase)
        p.drawLine(r.bottomLeft(), r.bottomRight());
    if (it.bordas & BordaEsquerda)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (it.bordas & BordaDireita)
        p.drawLine(r.topRight(), r.bottomRight());
}

} // namespace

void DesenharPagina(QPainter &p, const Pagina &pagina)
{
    // Report units to the device's pixels; fonts are sized in points against the device.
    const double e = p.device()->logicalDpiX() / UnidadesPorPolegada;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const ItemPagina &it : pagina.itens) {
        const QRectF r(it.ret.left() * e, it.ret.top() * e, it.ret.width() * e, it.ret.height() * e);
        switch (it.tipo) {
        case ItemPagina::Fundo:
            p.fillRect(r, it.fundo);
            break;
        case ItemPagina::Linha: {
            QPen caneta(it.corBorda, it.espessuraBorda * e);
            caneta.setCapStyle(Qt::FlatCap);
            p.setPen(caneta);
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
        case ItemPagina::Figura: {
            if (it.fundo.isValid())
                p.fillRect(r, it.fundo);
            if (!it.figura.isNull()) {
                QSizeF s = it.figura.size();
                s.scale(r.size(), Qt::KeepAspectRatio);
                const QRectF alvo(r.left() + (r.width() - s.width()) / 2, r.top() + (r.height() - s.height()) / 2,
                                  s.width(), s.height());
                p.drawImage(alvo, it.figura);
            }
            desenharBordas(p, it, e);
            break;
        }
        case ItemPagina::Texto:
            if (it.fundo.isValid())
                p.fillRect(r, it.fundo);
            desenharTexto(p, it, e);
            desenharBordas(p, it, e);
            break;
        }
    }
    p.restore();
}

QPageLayout LayoutPagina(const Pagina &pagina)
{
    return QPageLayout(QPageSize(pagina.papelMm, QPageSize::Millimeter),
                       pagina.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

void GravarPdf(const Documento &doc, const QString &arquivo)
{
    if (doc.vazio())
        Falhar(QStringLiteral("O relatório não tem páginas para gravar."));
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly))
        Falhar(QStringLiteral("Não foi possível gravar o arquivo PDF \"%1\": %2").arg(arquivo, saida.errorString()));
    {
        QPdfWriter pdf(&saida);
        pdf.setResolution(1200);
        pdf.setCreator(QStringLiteral("ProntivexREP"));
        pdf.setTitle(doc.titulo);
        pdf.setPageLayout(LayoutPagina(doc.pagina(0)));
        QPainter p;
        if (!p.begin(&pdf))
            Falhar(QStringLiteral("Não foi possível gravar o arquivo PDF \"%1\".").arg(arquivo));
        for (int i = 0; i < doc.paginas(); ++i) {
            if (i > 0) {
                pdf.setPageLayout(LayoutPagina(doc.pagina(i)));
                pdf.newPage();
            }
            DesenharPagina(p, doc.pagina(i));
        }
        p.end();
    }
    if (!saida.commit())
        Falhar(QStringLiteral("Não foi possível gravar o arquivo PDF \"%1\": %2").arg(arquivo, saida.errorString()));
}

QImage ImagemPagina(const Pagina &pagina, double dpi)
{
    const double e = dpi / UnidadesPorPolegada;
    QImage img(qRound(pagina.tamanho.width() * e), qRound(pagina.tamanho.height() * e), QImage::Format_RGB32);
    const int pontosPorMetro = qRound(dpi / 0.0254);
    img.setDotsPerMeterX(pontosPorMetro);
    img.setDotsPerMeterY(pontosPorMetro);
    img.fill(Qt::white);
    QPainter p(&img);
    DesenharPagina(p, pagina);
    p.end();
    return img;
}

} // namespace rel
