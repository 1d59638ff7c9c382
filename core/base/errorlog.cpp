/*
 * Appends one block per error to the log file in the data folder, rotating the file once it
 * reaches the size limit. Optionally it saves a screenshot and shows the error to the user. Each
 * block is built whole in memory and written in one append, so a failed write can fall back to
 * standard error with the same text.
 */
#include "core/base/errorlog.h"

#include "core/base/datafolder.h"
#include "core/base/interacao.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

// 20 MiB. RotacionarLog compares with >=, so a file of exactly this size is moved.
constexpr qint64 kLimiteLog = 20LL * 1024 * 1024;
const QString kTraco = QString(70, QLatin1Char('-'));

QByteArray linha(const QString &texto)
{
    // UTF-8, with CR-LF at the end of every line.
    return texto.toUtf8() + "\r\n";
}

}

QString TextoDataHoraLog(const QDateTime &momento)
{
    return momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString ArquivoLogErro()
{
    return CaminhoDados(NomeExecutavel() + QStringLiteral(".log"));
}

void RotacionarLog(const QString &FileName)
{
    QFileInfo info(FileName);
    if (!info.exists())
        return;
    if (info.size() < kLimiteLog)
        return;
    const QString antigo = FileName + QStringLiteral(".1");
    // The older copy is removed first because QFile::rename does not overwrite an existing target.
    if (QFile::exists(antigo))
        QFile::remove(antigo);
    QFile::rename(FileName, antigo);
}

void GravarLogErro(const QString &Modulo, const QString &Tabela, const QString &Funcao,
                   const QString &Erro, bool MostrarMensagem, bool capturarTela)
{
    QByteArray bloco;
    try {
        const QString arquivo = ArquivoLogErro();
        RotacionarLog(arquivo);
        // A rotated log left by an older version may still be readable by others.
        if (QFile::exists(arquivo + QStringLiteral(".1")))
            QFile::setPermissions(arquivo + QStringLiteral(".1"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        const QString pastaFotos = CriarPastaPrivada(QStringLiteral("LOG"));

        // The log's date-time text with '/', ' ' and ':' replaced, giving a stamp of the form
        // dd-MM-yyyy_HH-mm-ss that can be used in a file name.
        const QString carimbo = TextoDataHoraLog(QDateTime::currentDateTime())
                                    .replace(QLatin1Char('/'), QLatin1Char('-'))
                                    .replace(QLatin1Char(' '), QLatin1Char('_'))
                                    .replace(QLatin1Char(':'), QLatin1Char('-'));

        bloco += linha(kTraco);
        bloco += linha(QStringLiteral("Data / Hora : ") + TextoDataHoraLog(QDateTime::currentDateTime()));
        // Blank module, table or function lines are left out of the block.
        if (!Modulo.trimmed().isEmpty())
            bloco += linha(QStringLiteral("Modulo      : ") + Modulo);
        if (!Tabela.trimmed().isEmpty())
            bloco += linha(QStringLiteral("Tabela      : ") + Tabela);
        if (!Funcao.trimmed().isEmpty())
            bloco += linha(QStringLiteral("Função      : ") + Funcao);
        if (capturarTela && !pastaFotos.isEmpty()) {
            // The screenshot name starts with Modulo, so a call without a module gives a name
            // beginning with '_'. No screenshot is tried when the LOG folder could not be created.
            const QString foto = pastaFotos + QLatin1Char('/') + Modulo + QLatin1Char('_') + carimbo + QStringLiteral(".bmp");
            try {
                if (CapturarTela(foto))
                    bloco += linha(QStringLiteral("Foto        : ") + foto);
            } catch (...) {
                // A failed screenshot must not cost the block.
            }
        }
        bloco += linha(QStringLiteral("Erro        : ") + Erro);
        bloco += linha(kTraco);

        QFile f(arquivo);
        bool gravado = AbrirArquivoPrivado(f, QIODevice::WriteOnly | QIODevice::Append);
        // A failed open, a short write or a failed flush each count as failure, and any of them
        // sends the block to standard error.
        if (gravado)
            gravado = f.write(bloco) == bloco.size();
        if (gravado)
            gravado = f.flush();
        f.close();
        if (!gravado) {
            std::fprintf(stderr, "Não foi possível gravar o log de erros %s: %s\n%s",
                         qPrintable(arquivo), qPrintable(f.errorString()), bloco.constData());
            std::fflush(stderr);
        }
    } catch (...) {
        // Logging must never take the program down.
        std::fprintf(stderr, "%s", bloco.constData());
    }

    // This is outside the logging try, so the message is still shown when the file could not be
    // written.
    if (MostrarMensagem) {
        try {
            MostrarAlerta(Erro, TAPressioneESC);
        } catch (...) {
        }
    }
}

void GravarLogErroFuncao(const QString &Funcao, const QString &Erro, bool capturarTela)
{
    // Logs without module and table, and never shows the error to the user.
    GravarLogErro(QString(), QString(), Funcao, Erro, false, capturarTela);
}

void GravarLogErroMostrar(const QString &Funcao, const QString &Erro, bool MostrarMensagem, bool capturarTela)
{
    GravarLogErro(QString(), QString(), Funcao, Erro, MostrarMensagem, capturarTela);
}
