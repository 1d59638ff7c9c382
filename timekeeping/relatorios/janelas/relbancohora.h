#pragma once
#include "timekeeping/relatorios/janelas/janelarelatorio.h"
#include "timekeeping/relatorios/relatoriosponto.h"

#include <QPointer>

// The "Banco de Horas" group shared by the hour-bank windows: "Calcular de", "Calcular até"
// and "Iniciar Com Banco de Horas Zerado".
struct TGrupoBancoHoras {
    QGroupBox *grupo = nullptr;
    QLineEdit *edtDe = nullptr;
    QLineEdit *edtAte = nullptr;
    QLabel *lblAte = nullptr;
    QCheckBox *chkVazio = nullptr;
};
TGrupoBancoHoras CriarGrupoBancoHoras(QWidget *pai);
// The parameter set's bank start: "Calcular de" := its date, "Calcular até" := the day before
// the period; nothing when the set does not start the bank at a date or has no date.
void AplicarPadraoBH(const TPadraoBH &p, const QDate &inicial, TGrupoBancoHoras &g);

// "Relatório Banco de Horas": the hour-bank statement of each chosen employee.
class TFRelBancoHoras : public TFRelatorioPonto
{
    Q_OBJECT
public:
    explicit TFRelBancoHoras(QWidget *parent = nullptr);
    static inline QPointer<TFRelBancoHoras> Instancia;

    QGroupBox *GroupBox2 = nullptr; // "Período"
    TGrupoBancoHoras bh;

    // Leaving the "Período" group applies the parameter set's bank start.
    void GroupBox2Exit();

protected:
    void FormShow() override;
    void Confirmar() override;

private:
    TPadraoBH m_padrao;
};
