#pragma once
#include "core/ui/janelabase.h"

class QLabel;
class QLineEdit;
class QToolButton;
class TDBGridC;
class TVigenciaHorario;

// "Vigências de Horário e Parâmetros": every employee's validity periods, filtered by name,
// with "Alterar" (F2) for the dates of a period and "Excluir" (F3).
class TFRepFuncionarioHorarioVigencia : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFRepFuncionarioHorarioVigencia(QWidget *parent = nullptr);
    ~TFRepFuncionarioHorarioVigencia() override;

    TVigenciaHorario *Vigencia = nullptr;
    QLabel *lblFiltro = nullptr;
    QLineEdit *edtFiltro = nullptr;
    QToolButton *BtnAlterar = nullptr;
    QToolButton *BtnApagar = nullptr;
    TDBGridC *DBGrid1 = nullptr;
    QToolButton *BtnPrimeiro = nullptr;
    QToolButton *BtnAnterior = nullptr;
    QToolButton *BtnProximo = nullptr;
    QToolButton *BtnUltimo = nullptr;

    void FormShow() override;
    void FormClose() override;
};

// Opens the window modally over dono and frees it.
void AbrirVigenciaHorario(QWidget *dono);
