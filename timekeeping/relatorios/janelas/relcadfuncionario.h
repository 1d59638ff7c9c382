#pragma once
#include "core/ui/janelabase.h"

#include <QPointer>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDMREP_Relatorios;

// "Relatório Cadastro de Funcionário": the employee register (all, active or dismissed, or
// one employee) and the birthdays of a month.
class TFRelCadFuncionario : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFRelCadFuncionario(QWidget *parent = nullptr);
    static inline QPointer<TFRelCadFuncionario> Instancia;

    QRadioButton *rbTodos = nullptr, *rbAtivos = nullptr, *rbDemitidos = nullptr; // RadioGroup1 "Filtrar"
    QLineEdit *Edit1 = nullptr;          // "Cód. Funcionário"
    QComboBox *DBLookupComboBox1 = nullptr; // "Funcionário"
    QLineEdit *Edit2 = nullptr;          // "Mês Desejado"
    QPushButton *PngBitBtn1 = nullptr;   // "Aniversários"
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnCancelar = nullptr;

    void BtnConfirmarClick();
    void PngBitBtn1Click();
    // "Cód. Funcionário" left: its number chooses the employee in the lookup.
    void Edit1Exit();

protected:
    void FormShow() override;

private:
    TDMREP_Relatorios &DM() const;
};
