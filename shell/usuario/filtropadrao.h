#pragma once
#include "core/dados/filtrosql.h"
#include "core/ui/janelabase.h"

#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

// Lets only the characters of aceitos be typed into edit (control keys and shortcuts pass;
// pasted text is not filtered here, the value is checked when it is used).
void SomenteTeclas(QLineEdit *edit, const QString &aceitos);
inline const QString DigitosFiltro = QStringLiteral("0123456789");

// The dialog of one column filter: an operator and a value of the column's kind. Confirmar
// builds the condition (Retorno) and its words for the applied-filter memo (LinhaFiltro);
// Cancelar, or no operator or value, leaves Retorno empty.
class TFFiltroPadrao : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFFiltroPadrao(QWidget *parent = nullptr);
    ~TFFiltroPadrao() override;

    QFrame *PainelSuperior = nullptr;
    QFrame *PainelInferior = nullptr;
    QLabel *lbOperador = nullptr;
    QComboBox *cbOperador = nullptr;
    QToolButton *BtnConfirmar = nullptr;
    QToolButton *BtnCancelar = nullptr;
    QToolButton *BtnSuporte = nullptr;

    QString Coluna;  // the column of the searched statement
    QString Caption; // its display label
    QString Tipo;
    std::optional<TCondicaoFiltro> Retorno;
    QString LinhaFiltro;

    virtual void BtnConfirmarClick();
    virtual void BtnCancelarClick();
    virtual void BtnSuporteClick();

protected:
    // The control of the value, placed in the walk between the operator and the buttons.
    void DefinirValor(QWidget *valor);
    // The operators offered, none chosen.
    void DefinirOperadores(const QStringList &operadores);
    // The operator chosen (Nenhum when none).
    TOperadorFiltro Operador() const;
    // The condition of the value typed; false keeps the dialog open (a value that is not of
    // the column's kind, said to the user).
    virtual bool MontarRetorno() { return true; }
    // Retorno and LinhaFiltro for the operator chosen and the value (in words: texto).
    void Definir(const QVariant &valor, const QString &texto, bool semCaixa = false);
};
