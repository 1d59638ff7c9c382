#pragma once
#include "core/dados/conexao.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// Per-user window layouts (configuracaoformulario and configuracaoformulariolistas): for
// each user and window the user sort order in force, and for each grid its columns, font
// size, bold mark and the sort text of its data set.

struct TColunaLayout {
    QString campo;
    QString titulo;
    int largura = 0; // pixels; 0: the grid's own width
    bool visivel = true;
    bool operator==(const TColunaLayout &) const = default;
};

struct TLayoutGrade {
    QString nomeLista; // the grid's object name ("DGLista")
    // The columns in order; none when the stored bytes are not ours (a layout another program
    // wrote), and then the grid keeps its design.
    std::optional<QList<TColunaLayout>> colunas;
    int tamanhoFonte = 0;
    bool negrito = false;
    QString ordenacao;
};

struct TLayoutFormulario {
    int codigoUltimaOrdenacao = 0;
    QList<TLayoutGrade> grades;
    const TLayoutGrade *grade(const QString &nomeLista) const;
};

// The columns in our own format: JSON with a marker and a version.
QByteArray ColunasParaBytes(const QList<TColunaLayout> &colunas);
// None for bytes that are not that format (or of a later version).
std::optional<QList<TColunaLayout>> ColunasDeBytes(const QByteArray &bytes);

// What the user stored for the window; none when nothing was stored yet.
std::optional<TLayoutFormulario> LerConfiguracaoFormulario(int codfuncionario, const QString &formulario,
                                                           const QSqlDatabase &db = DefaultConnection());

// Stores the window's row and one row per grid (created the first time), in one transaction.
// A grid whose columns are none keeps the columns it has stored. Raises.
void GravarConfiguracaoFormulario(int codfuncionario, const QString &formulario, const TLayoutFormulario &layout,
                                  const QSqlDatabase &db = DefaultConnection());
