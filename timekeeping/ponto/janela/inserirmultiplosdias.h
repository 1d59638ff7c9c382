#pragma once
#include "core/ui/janelabase.h"

#include <QDate>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class TDBGridC;
class TDBLookupComboBoxC;

// "Inserir Múltiplos Dias": the same hours ("Normal") or each day's own ("Completo") inserted
// for the ticked employees and days, with a clock and a reason, all or nothing.
class TFInserirMultiplosDias : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFInserirMultiplosDias(QWidget *parent = nullptr);

    QDate inicial, final;

    QLineEdit *edtPesquisa = nullptr;
    TDBGridC *DGFuncionarios = nullptr;
    QTableWidget *DGDias = nullptr;
    std::array<QLineEdit *, 4> edtHoras{}; // Entrada 1, Saída 1, Entrada 2, Saída 2
    TDBLookupComboBoxC *DBLCRep = nullptr;
    TDBLookupComboBoxC *DBLCMotivo = nullptr;
    QProgressBar *pgBar = nullptr;
    QComboBox *cbTipo = nullptr;
    QPushButton *BtnInserir = nullptr;
    QPushButton *BtnCancelar = nullptr;
    QPushButton *BtnSuporte = nullptr;

    void FormShow() override;
    void BtnInserirClick();
    void TipoChange();
    // The punches the last "Inserir" wrote.
    int Inseridos = 0;

private:
    bool completo() const;
};
