#pragma once
#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>

// The picture of a file, read by its extension (case ignored): ".jpg"/".jpeg" as JPEG,
// ".png" as PNG, ".bmp" as bitmap. Any other extension, a missing or unreadable file:
// a null image.
QImage CarregarImagemArquivo(const QString &Arquivo);

// The picture as a Windows bitmap (BMP) stream, the form stored in picture columns.
QByteArray ImagemParaBmp(const QImage &Imagem);

// Loads the file's picture and stores it in Campo as BMP; false (Campo untouched) when
// the file gives no picture.
bool GravarImagemCampo(QByteArray &Campo, const QString &Arquivo);

// Asks for a picture file and stores it in Campo; false when cancelled or on error
// (logged and shown).
bool LocalizaImagem(QByteArray &Campo);

// Empties the picture.
void LimpaImagem(QByteArray &Campo);

class QWidget;

// A check box as the style draws it (lado × lado pixels), checked or not: the pictures of a
// grid's marker column. The style is the widget's when one is given, else the application's.
QPixmap ImagemMarcador(bool marcado, int lado = 16, const QWidget *w = nullptr);
