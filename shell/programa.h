#pragma once
#include "core/vx/mapa.h"

#include <QString>

// The update server's description of one published program (JSON keys are the lower-case
// column names). Sha256 is the digest of the archive at Url that the server vouches for.
class TPrograma : public vx::TvxEntidade
{
    VX_ENTIDADE(TPrograma)
public:
    qint32 Codprogramas = 0;
    QString Nomeprograma;
    QString Obs;
    qint32 Versao = 0;
    QString Projeto;
    QString Url;
    QString Nomeexe;
    QString Sha256;
};
