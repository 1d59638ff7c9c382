#pragma once
#include <QString>
#include <QStringList>

class QToolButton;
class QWidget;
class TDBGridC;

// A button of the windows' button bars: glyph above the caption, fixed size and place.
QToolButton *CriarBotaoJanela(QWidget *pai, const QString &nome, const QString &caption,
                              const QString &dica, int left, int top, int largura, int altura);

// The form's active control to none: the focused control writes its text into its field.
void LimparControleAtivo(QWidget *form);

// Focus to the first control of the window in tab order (inside dentro first, when given).
void FocarPrimeiroControle(QWidget *form, QWidget *dentro = nullptr);

// Field names of the grid's visible columns, in order.
QStringList ColunasVisiveis(TDBGridC *Grade);
