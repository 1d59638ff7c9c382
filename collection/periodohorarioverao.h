#pragma once
#include "collection/dialogorep.h"

class QDateEdit;

// "Período do Horário de Verão": the start and end of the daylight-saving period sent to the
// clocks. Both dates start at today each time it is shown; nothing checks their order.
class TFPeriodoHorarioVerao : public TDialogoREP
{
    Q_OBJECT
public:
    explicit TFPeriodoHorarioVerao(QWidget *parent = nullptr);

    QDateEdit *edtDTInicial = nullptr;
    QDateEdit *edtDTFinal = nullptr;

    void FormShow() override;
};
