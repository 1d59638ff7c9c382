/*
 * Wraps the file dialogs behind one entry point, EscolherArquivo, which either asks an installed
 * responder or opens a Qt dialog, and answers std::nullopt on cancel. SalvarComoTexto and
 * AbrirArquivo build on it, first converting their pipe-separated filters with FiltroParaQt. The
 * responder lives in a file-level std::function shared by every call and is set or cleared through
 * DefinirRespondedorArquivo.
 */
#include "core/ui/arquivos.h"

#include "core/base/datafolder.h"
#include "core/base/errorlog.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>

namespace {
// Empty by default, so the real dialogs run; while it holds a function, every EscolherArquivo call
// goes to it instead.
RespondedorArquivo g_respondedorArquivo;
}

void SalvarComoTexto(const QString &Sugerido, QString &Arquivo, const QString &Pasta)
{
    // Cleared first so a cancelled dialog leaves Arquivo empty, unlike AbrirArquivo, which keeps
    // the old value.
    Arquivo.clear();
    // With a folder the proposed name is joined to it, e.g. Pasta "/tmp" and Sugerido "a.txt"
    // propose "/tmp/a.txt"; without one only the bare name is proposed.
    const std::optional<QString> nome =
        EscolherArquivo(TDialogoArquivo::Salvar, FiltroParaQt(QStringLiteral("Arquivos Texto|*.txt")),
                         Pasta.isEmpty() ? Sugerido : QDir(Pasta).filePath(Sugerido), Pasta);
    if (nome)
        Arquivo = *nome;
}

void AbrirArquivo(const QString &Filtro, QString &Arquivo)
{
    // Any std::exception raised while choosing is logged and swallowed, so the caller only sees
    // Arquivo unchanged.
    try {
        const std::optional<QString> nome =
            EscolherArquivo(TDialogoArquivo::Abrir, FiltroParaQt(Filtro), QString(), PastaDados());
        if (nome)
            Arquivo = *nome;
    } catch (const std::exception &e) {
        GravarLogErro(QStringLiteral("FuncoesUteis"), QStringLiteral("Geral"), QStringLiteral("AbrirArquivo"),
                      QString::fromUtf8(e.what()), true);
    }
}

std::optional<QString> EscolherArquivo(TDialogoArquivo tipo, const QString &filtro, const QString &sugestao,
                                       const QString &pasta, const QString &titulo, const QString &extensao)
{
    // The responder answers before any dialog and gets only kind, filter and suggestion; pasta,
    // titulo and extensao never reach it.
    if (g_respondedorArquivo)
        return g_respondedorArquivo(tipo, filtro, sugestao);
    QString nome;
    if (tipo == TDialogoArquivo::Salvar) {
        QFileDialog d(nullptr, titulo.isEmpty() ? QStringLiteral("Salvar Como") : titulo, pasta, filtro);
        d.setAcceptMode(QFileDialog::AcceptSave);
        // With a default suffix, a name typed without an extension gets "txt" (or extensao)
        // appended by the dialog.
        d.setDefaultSuffix(extensao.isEmpty() ? QStringLiteral("txt") : extensao);
        d.selectFile(sugestao);
        // Accepted with no selected file counts as cancel, so constFirst below never runs on an
        // empty list.
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
            return std::nullopt;
        nome = d.selectedFiles().constFirst();
    } else {
        // Abrir and Imagem both use the open dialog; Imagem differs only in its default caption.
        const QString caption = !titulo.isEmpty()                 ? titulo
                                : tipo == TDialogoArquivo::Imagem ? QStringLiteral("Carregar Imagem")
                                                                  : QStringLiteral("Abrir");
        nome = QFileDialog::getOpenFileName(nullptr, caption, pasta, filtro);
        // getOpenFileName returns an empty string on cancel, so empty means cancelled.
        if (nome.isEmpty())
            return std::nullopt;
    }
    return nome;
}

void DefinirRespondedorArquivo(RespondedorArquivo respondedor)
{
    g_respondedorArquivo = std::move(respondedor);
}

QString FiltroParaQt(const QString &Filtro)
{
    if (Filtro.isEmpty())
        return QString();
    const QStringList partes = Filtro.split(u'|');
    QStringList itens;
    // Parts are read in pairs, description then patterns, and a trailing description with no
    // patterns is dropped; e.g. "Textos|*.txt;*.csv" gives the item "Textos (*.txt *.csv)".
    for (int i = 0; i + 1 < partes.size(); i += 2) {
        QString padroes = partes[i + 1];
        padroes.replace(u';', u' ');
        QString descricao = partes[i];
        // "All (*.png;*.jpg)" already names its patterns: keep only the words.
        const qsizetype p = descricao.indexOf(u'(');
        // p > 0 keeps a description that starts with '(' whole; "All (*.png;*.jpg)" becomes "All".
        if (p > 0)
            descricao = descricao.left(p).trimmed();
        itens << descricao + QStringLiteral(" (") + padroes + u')';
    }
    // An odd count with no pairs means a single part with no '|', such as a filter already in Qt
    // form, and it is returned unchanged.
    if (partes.size() % 2 == 1 && itens.isEmpty())
        return Filtro;
    return itens.join(QStringLiteral(";;"));
}
