/*
 * Declares the multiple-justified-absences dialog: widget pointers filled by the constructor, the
 * confirm and cancel handlers, and a reference to the absence module that stores the result. The
 * module is held by reference, so it must outlive the dialog.
 */
#pragma once
#include "core/ui/janelabase.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class TDBGridC;
class TDBLookupComboBoxC;
class TModuloFaltaJustificada;

// "Múltiplas Faltas Justificadas": one absence for each ticked employee.
class TFMultFaltasJustificadas : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFMultFaltasJustificadas(TModuloFaltaJustificada &modulo, QWidget *parent = nullptr);

    QLineEdit *edtPesquisa = nullptr;
    QCheckBox *chkSelecionarTodos = nullptr;
    // Employee grid bound to the employee module's lookup list. Its marked rows are the employees
    // that receive the absence.
    TDBGridC *DGListaFuncionario = nullptr;
    TDBLookupComboBoxC *DBLCJustificativa = nullptr;
    QLineEdit *edtDuracao = nullptr;
    QLineEdit *dtpInicial = nullptr;
    QLineEdit *dtpFinal = nullptr;
    QLineEdit *edtHoraAbonar = nullptr;
    QLineEdit *edtHoraNoturnaAbonar = nullptr;
    QCheckBox *chkMarcarComoTrabalhada = nullptr;
    QCheckBox *chkAbonarDiaTodo = nullptr;
    QCheckBox *chkDescontarBancoDeHoras = nullptr;
    QLineEdit *dtpDiaDescontarBH = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnCancelar = nullptr;

    void FormShow() override;
    void BtnConfirmarClick();
    void BtnCancelarClick();

private:
    // Clears the employee lookup filter. Both buttons call it before closing the dialog.
    void tirarFiltro();
    TModuloFaltaJustificada &m_modulo;
};
