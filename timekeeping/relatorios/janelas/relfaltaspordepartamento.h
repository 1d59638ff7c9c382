#pragma once
#include "timekeeping/relatorios/janelas/janelarelatorio.h"

#include <QPointer>

class QComboBox;
class QListWidget;

// "Relatório Faltas Por Departamento": justified absences that overlap a period, by reason,
// department, employee and group.
class TFRelFaltasPorDepartamento : public TFRelatorioPonto
{
    Q_OBJECT
public:
    explicit TFRelFaltasPorDepartamento(QWidget *parent = nullptr);
    static inline QPointer<TFRelFaltasPorDepartamento> Instancia;

    QLineEdit *DateEdit1 = nullptr;
    QLineEdit *DateEdit2 = nullptr;
    QListWidget *cbJustificativas = nullptr;
    QCheckBox *CheckBox1 = nullptr; // "Marcar Todos"
    QComboBox *lcbIdentificacao = nullptr;
    QComboBox *lcbDepartamento = nullptr;
    QComboBox *lcbListaFuncionario = nullptr;

    // Choosing a department (or group) blanks and locks the employee, and the other way round.
    void lcbDepartamentoExit();
    void lcbListaFuncionarioExit();

protected:
    void FormShow() override;
    void Confirmar() override;
};
