#pragma once
#include "timekeeping/relatorios/janelas/janelarelatorio.h"

#include <QPointer>

class QTabWidget;

// "Rel. Ponto Por Dia": the punches of one day ("Diário") or of a period ("Semanal"), after
// the chosen employees' day records are brought up to date.
class TFRelPontoPorDia : public TFRelatorioPonto
{
    Q_OBJECT
public:
    explicit TFRelPontoPorDia(QWidget *parent = nullptr);
    static inline QPointer<TFRelPontoPorDia> Instancia;

    QTabWidget *PageControl1 = nullptr;
    QLineEdit *DateEdit1 = nullptr;
    QLineEdit *DateEdit2 = nullptr;
    QLabel *lblstatus = nullptr;

    void ConfirmarDiario();
    void ConfirmarSemanal();

protected:
    void FormShow() override;
    void Confirmar() override;
};
