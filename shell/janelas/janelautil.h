#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class DataSource;
class QCloseEvent;
class QDialog;
class QFrame;
class QKeyEvent;
class QToolButton;
class QWidget;
class TDBGridC;
class TEnterTabC;

// A button of the windows' button bars: glyph above the caption, fixed size and place.
QToolButton *CriarBotaoJanela(QWidget *pai, const QString &nome, const QString &caption,
                              const QString &dica, int left, int top, int largura, int altura);

// The frame of the register windows: PainelSuperior for the controls over the 56-pixel
// PainelInferior for the buttons, Enter as Tab, and the DSTabela the form routines look for.
void MontarJanelaCadastro(QDialog *janela, QWidget *&PainelSuperior, QFrame *&PainelInferior,
                          TEnterTabC *&EnterTabC1, DataSource *&DSTabela);

// Keys a register window answers before its own: Alt+F4 and Esc are swallowed (true: only
// its buttons close it), any other key with Alt or Ctrl is not the window's (false).
// Empty for the keys the window decides.
std::optional<bool> TeclaReservadaCadastro(const QKeyEvent *Key);

// A register window's close: the window manager's (border, Alt+F4) is refused, the
// program's own closes it as rejected.
void FecharJanelaCadastro(QDialog *janela, QCloseEvent *e);

// The form's active control to none: the focused control writes its text into its field.
void LimparControleAtivo(QWidget *form);

// Focus to the first control of the window in tab order (inside dentro first, when given).
void FocarPrimeiroControle(QWidget *form, QWidget *dentro = nullptr);

// Field names of the grid's visible columns, in order.
QStringList ColunasVisiveis(TDBGridC *Grade);
