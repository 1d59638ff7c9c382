#pragma once
#include "timekeeping/relatorios/janelas/janelarelatorio.h"

#include <QList>
#include <QPointer>

// "Extrato de Horas": a period, the ticked employees and the totals to list, asked of the
// time-sheet run as the "Extrato" report.
class TFRelExtratodeHoras : public TFRelatorioPonto
{
    Q_OBJECT
public:
    explicit TFRelExtratodeHoras(QWidget *parent = nullptr);
    static inline QPointer<TFRelExtratodeHoras> Instancia;

    // The nine totals, in the list's order.
    QList<QCheckBox *> Opcoes;
    QLabel *lbStatus = nullptr;

    static QStringList TextosOpcoes();

protected:
    void FormShow() override;
    void Confirmar() override;
};
