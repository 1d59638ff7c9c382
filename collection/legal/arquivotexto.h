#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

// File helpers shared by the legal-file writers and readers.

// Text of a file's bytes: a byte-order mark (UTF-8, UTF-16) selects the encoding; otherwise
// valid UTF-8 is read as UTF-8 and anything else as Windows-1252.
QString DecodificarTextoLegal(const QByteArray &bytes);

// Lines of a text: CR LF, LF and CR each end a line; a final line break adds no empty line.
QStringList DividirLinhas(const QString &texto);

// Reads and splits a whole file. Raises EKpErro when it cannot be opened.
QStringList LerLinhasArquivo(const QString &arquivo);

// Writes a whole file through a temporary file renamed into place only when every byte
// is on disk: a failure never leaves a truncated file nor replaces an older one.
// Raises EKpErro with the system's reason.
void GravarArquivoCompleto(const QString &arquivo, const QByteArray &conteudo);
// The same, the bytes written by escrever piece by piece (a file too large to hold whole), each
// with EscreverTudo. What escrever raises reaches the caller, and nothing is left under the name.
void GravarArquivoCompleto(const QString &arquivo, const std::function<void(QIODevice &destino)> &escrever);
// Writes bytes to destino whole, a file's to its disk. Raises EKpErro with the cause when it
// cannot (a disk that filled up).
void EscreverTudo(QIODevice &destino, const QByteArray &bytes);
// Why a system call on a file failed (errno): the causes a user can act on in his words (a full
// disk, a file past the size the system allows), the system's own text after them.
QString MotivoFalhaSistema(int erro);

// Folder and file name joined with exactly one separator.
QString JuntarCaminho(const QString &pasta, const QString &nome);
