#pragma once
#include "core/base/progresso.h"

#include <QString>

#include <atomic>
#include <functional>

struct TOpcoesHttp;

// A download into a file of the program's folder. Baixar runs the transfer to its end on the
// calling thread (the update check calls it from its own thread) and tells the events as it
// goes; Stop, from any thread, cancels it.
class TCDownload
{
public:
    TCDownload();

    // The folder the files go to (created when missing).
    QString Pasta;
    // A folder below Pasta; empty: Pasta itself.
    QString PastaDownload;
    // Connection settings for the transfers (time-outs, trusted certificates).
    std::function<void(TOpcoesHttp &)> ConfigurarHttp;

    std::function<void(const QString &NomeArquivo, qint64 TamanhoTotal)> OnIniciaDownload;
    // While the file arrives: the bytes received, the size announced (0 when unknown) and the
    // file's name as the text; a false answer stops the download as Stop does.
    TProgresso OnRecebeDados;
    std::function<void(bool Cancelado, bool Sucesso, const QString &ArquivoBaixado)> OnTerminarDownload;

    // The file name an address is saved under: the text after its last "/", or after a "?"
    // that stands before that "/"; empty when that is no plain file name.
    static QString NomeArquivo(const QString &Url);
    // The host of an address, in lower case, without scheme, user and port.
    static QString HostDownload(const QString &Url);

    // Downloads Url (an existing file of the same name is replaced). The file is there, whole,
    // only when OnTerminarDownload says Sucesso. Returns that file, empty on failure.
    QString Baixar(const QString &Url);
    void Stop() { m_parar = true; }

    // Why the last download failed (empty when it did not).
    QString Erro;

private:
    std::atomic<bool> m_parar{false};
};
