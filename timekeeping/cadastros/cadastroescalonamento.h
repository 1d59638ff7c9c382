#pragma once
#include "core/ui/janelabase.h"
#include "timekeeping/cadastros/rep_escalonamento.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class TDBLookupComboBoxC;

// The chosen schedule's three periods ("1º Período" .. "3º Período"), read-only, in a group "Período".
struct TGrupoPeriodos
{
    QWidget *Grupo = nullptr;
    QList<QLineEdit *> Horas; // ent1, sai1, ent2, sai2, ent3, sai3
    void Mostrar(const QStringList &horas);
};
TGrupoPeriodos CriarGrupoPeriodos(QWidget *pai);

// "Escala de Horário": one day of the rotation. A day off takes no "Trabalhar Feriado" and keeps
// the schedule lookup disabled; a day worked on holidays is never a day off.
class TFCadastroEscalonamento : public TJanelaBase
{
    Q_OBJECT
public:
    TFCadastroEscalonamento(TModuloEscalonamento &modulo, const TDiaEscalaJanela &dia, QWidget *parent = nullptr);

    QLineEdit *edtData = nullptr;
    TDBLookupComboBoxC *DBLCHorario = nullptr;
    TDBLookupComboBoxC *DBLCFuncionario = nullptr;
    TGrupoPeriodos Periodos;
    QCheckBox *chkFolga = nullptr;
    QCheckBox *chkTrabalharFeriado = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnCancelar = nullptr;
    QPushButton *BtnSair = nullptr;

    void FormShow() override;
    void BtnConfirmarClick();
    void chkFolgaClick();
    void chkTrabalharFeriadoClick();

private:
    TModuloEscalonamento &m_modulo;
    TDiaEscalaJanela m_dia;
};
