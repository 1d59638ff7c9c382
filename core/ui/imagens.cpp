/*
 * Loads images chosen by file extension, turns them into BMP bytes for a byte field, and draws a
 * check-box indicator picture. LocalizaImagem asks for a file through EscolherArquivo with an
 * image filter. GravarImagemCampo then loads the file with CarregarImagemArquivo and encodes it
 * with ImagemParaBmp. A file that cannot be read is logged and answered with false.
 */
#include "core/ui/imagens.h"

#include "core/base/errorlog.h"
#include "core/ui/arquivos.h"
#include "core/base/funcoesuteis.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

QImage CarregarImagemArquivo(const QString &Arquivo)
{
    const QString extensao = QFileInfo(Arquivo).suffix().toLower();
    QByteArray formato;
    // The format comes from the extension, not the content, so only jpg, jpeg, png and bmp are
    // read; "Foto.JPG" reads as jpeg and "a.gif" gives a null image.
    if (extensao == u"jpg" || extensao == u"jpeg")
        formato = "jpeg";
    else if (extensao == u"png")
        formato = "png";
    else if (extensao == u"bmp")
        formato = "bmp";
    else
        return QImage();
    QImageReader leitor(Arquivo, formato);
    QImage imagem = leitor.read();
    return imagem;
}

QByteArray ImagemParaBmp(const QImage &Imagem)
{
    QByteArray dados;
    if (Imagem.isNull())
        return dados;
    // The buffer writes straight into dados; a failed save leaves it empty, which
    // GravarImagemCampo treats as failure.
    QBuffer buffer(&dados);
    buffer.open(QIODevice::WriteOnly);
    Imagem.save(&buffer, "BMP");
    return dados;
}

bool GravarImagemCampo(QByteArray &Campo, const QString &Arquivo)
{
    const QImage imagem = CarregarImagemArquivo(Arquivo);
    // Campo keeps its old contents when the file cannot be read.
    if (imagem.isNull())
        return false;
    Campo = ImagemParaBmp(imagem);
    return !Campo.isEmpty();
}

bool LocalizaImagem(QByteArray &Campo)
{
    try {
        // The pipe form is converted first, e.g. its first pair becomes "All (*.png *.jpg *.jpeg
        // *.bmp)".
        const QString filtro = FiltroParaQt(QStringLiteral(
            "All (*.png;*.jpg;*.jpeg;*.bmp)|*.png;*.jpg;*.jpeg;*.bmp|Portable Network Graphics (*.png)|*.png"
            "|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp"));
        const std::optional<QString> nome = EscolherArquivo(TDialogoArquivo::Imagem, filtro);
        // A cancel returns false without logging anything.
        if (!nome)
            return false;
        if (!GravarImagemCampo(Campo, *nome)) {
            GravarLogErro(QStringLiteral("FuncoesUteis"), QStringLiteral("Geral"), QStringLiteral("LocalizaImagem"),
                          QStringLiteral("Não foi possível ler a imagem: ") + *nome, true);
            return false;
        }
        return true;
    } catch (const std::exception &e) {
        GravarLogErro(QStringLiteral("FuncoesUteis"), QStringLiteral("Geral"), QStringLiteral("LocalizaImagem"),
                      QString::fromUtf8(e.what()), true);
        return false;
    }
}

void LimpaImagem(QByteArray &Campo)
{
    Campo.clear();
}

QPixmap ImagemMarcador(bool marcado, int lado, const QWidget *w)
{
    QPixmap p(lado, lado);
    // The transparent fill means only the drawn indicator shows.
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    QStyleOptionButton o;
    o.rect = QRect(0, 0, lado, lado);
    o.state = QStyle::State_Enabled | (marcado ? QStyle::State_On : QStyle::State_Off);
    (w ? w->style() : QApplication::style())->drawPrimitive(QStyle::PE_IndicatorCheckBox, &o, &pintor, w);
    return p;
}
