#pragma once
#include <QString>
#include <functional>
#include <optional>

// Asks where to save a text file, proposing Sugerido (the file's own name, as its writer makes
// it); Arquivo is the chosen name, or empty when cancelled. With Pasta the dialog opens there
// and proposes the name in it.
void SalvarComoTexto(const QString &Sugerido, QString &Arquivo, const QString &Pasta = QString());

// Asks for a file to open (Filtro in the "Descrição|*.ext|..." form, may be empty);
// Arquivo is left as it was when cancelled. Errors are logged and shown.
void AbrirArquivo(const QString &Filtro, QString &Arquivo);

enum class TDialogoArquivo { Abrir, Salvar, Imagem };
// While installed, the file dialogs ask it instead of opening a window;
// std::nullopt answers "cancel". Arguments: kind, filter (Qt form), proposed name.
using RespondedorArquivo = std::function<std::optional<QString>(
    TDialogoArquivo tipo, const QString &filtro, const QString &sugestao)>;
void DefinirRespondedorArquivo(RespondedorArquivo respondedor);

// Shows the file dialog of the kind (or asks the seam); std::nullopt when cancelled. An empty
// titulo keeps the kind's own caption; extensao is added to a name saved without one ("txt"
// when empty).
std::optional<QString> EscolherArquivo(TDialogoArquivo tipo, const QString &filtro,
                                       const QString &sugestao = QString(), const QString &pasta = QString(),
                                       const QString &titulo = QString(), const QString &extensao = QString());

// Turns a "Descrição|*.a;*.b|Outra|*.c" filter into Qt's "Descrição (*.a *.b);;Outra (*.c)".
QString FiltroParaQt(const QString &Filtro);
