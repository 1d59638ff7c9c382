#pragma once
#include "core/vx/mapa.h"

// The weekday of a day record, which picks the schedule's day.
enum TcDiaHorario { cdhDomingo, cdhSegunda, cdhTerca, cdhQuarta, cdhQuinta, cdhSexta, cdhSabado };

// Twelve columns per day kind: the day's check box, "PA Saída 1", "PA Entrada 2", three
// periods, the workload as "CH/AN" and its night part "CHN", and the closing hour.
#define PRX_HORARIO_DIA(D)                                                                         \
    bool D = false;                                                                                \
    bool D##pasai1 = false;                                                                        \
    bool D##paent2 = false;                                                                        \
    QString D##ent1, D##sai1, D##ent2, D##sai2, D##ent3, D##sai3;                                  \
    QString D##chcan, D##chn, D##horabasedia;                                                      \
    QString D##ent4, D##sai4;

// A work schedule (table rephorario): 133 columns, unqualified.
class TRepHorario : public vx::TvxEntidade
{
    VX_ENTIDADE(TRepHorario)
public:
    qint32 Codrephorario = 0;
    QString Identificacao;
    QString P1entrada, P1saida, P2entrada, P2saida, P3entrada, P3saida;
    QString Cargahorariadiariadiurna, Cargahorariadiarianoturna, Valorhoranoturna, Iniciohoranoturna,
        Fimhoranoturna, Cabecalhoan, Cabecalhoch, Cabecalhochan;
    bool Horabaseaf = false;
    QString Horabase;
    PRX_HORARIO_DIA(Domingo)
    PRX_HORARIO_DIA(Segunda)
    PRX_HORARIO_DIA(Terca)
    PRX_HORARIO_DIA(Quarta)
    PRX_HORARIO_DIA(Quinta)
    PRX_HORARIO_DIA(Sexta)
    PRX_HORARIO_DIA(Sabado)
    PRX_HORARIO_DIA(Feriado)
    bool Horista = false;
    QString P4entrada, P4saida;

    // The day's workload in minutes: its "CH/AN" text alone. The register writes CH/AN as
    // normal plus night time, so adding "CHN" (the night part) would count the night twice.
    int ChTotalByDia(TcDiaHorario Dia) const;
    // The day's "CHN" text as stored.
    QString GetChn(TcDiaHorario Dia) const;
    // The day's first entry and closing hour without blanks.
    QString GetEnt1(TcDiaHorario Dia) const;
    QString GetHoraBaseDia(TcDiaHorario Dia) const;
};

#undef PRX_HORARIO_DIA
