#pragma once
#include "core/vx/mapa.h"

// The reason recorded for an inserted or disregarded punch, with the reason's text.
// Codrepgerenciamentodeponto holds the key of the punch row (codrepafdregistro3) the reason
// concerns, as the punch windows store it; Tipo is the punch's one-letter type.
class TRepMotivoPonto : public vx::TvxEntidade
{
    VX_ENTIDADE(TRepMotivoPonto)
public:
    qint32 Codrepmotivoponto = 0;
    qint32 Codrepmotivo = 0;
    qint32 Codrepgerenciamentodeponto = 0;
    QString Tipo;
    QString Motivo;
};
