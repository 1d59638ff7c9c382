#pragma once
// Small builders for the time-engine tests: schedules whose loads come from the schedule
// arithmetic (as the schedule register stores them) and a day runner.
#include "timekeeping/engine/apuracao.h"
#include "timekeeping/engine/cargahoraria.h"
#include <QList>
#include <functional>

// The slotted punches of a day as "hh:mm" texts, in order.
inline QStringList Distribuidos(const TApuracaoDia &dia)
{
    QStringList r;
    for (int m : dia.distribuidos)
        if (m >= 0)
            r << QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
    return r;
}

// A schedule whose weekdays in `dias` (0 = Sunday .. 6 = Saturday) work `pares`
// ("08:00", "12:00", "13:00", "17:00", ...); chcan/chn from the load arithmetic.
// `noturno`: the schedule's night window and reduced hour.
inline THorario HorarioTeste(const QStringList &pares, const QList<int> &dias = {1, 2, 3, 4, 5},
                             int codigo = 1, const NoturnoHorario &noturno = {})
{
    THorario h;
    h.codrephorario = codigo;
    h.iniciohoranoturna = noturno.iniciohoranoturna;
    h.fimhoranoturna = noturno.fimhoranoturna;
    h.valorhoranoturna = noturno.valorhoranoturna;
    std::array<ParHorario, 4> p;
    for (int i = 0; i + 1 < pares.size() && i / 2 < 4; i += 2)
        p[i / 2] = {pares[i], pares[i + 1]};
    const CargaDia carga = CalculaCargaHoraria(p, noturno);
    for (int d : dias) {
        THorarioTipoDia &t = h.dias[d];
        t.trabalha = true;
        for (int k = 0; k < 4; ++k) {
            t.ent[k] = p[k].entrada;
            t.sai[k] = p[k].saida;
        }
        t.chcan = carga.chcan;
        t.chn = carga.chn;
        t.horabasedia = QStringLiteral("23:59");
    }
    for (int d = 0; d < 8; ++d)
        if (!dias.contains(d))
            h.dias[d].chcan = h.dias[d].chn = QStringLiteral("00:00");
    return h;
}

inline THorario HorarioComercial()
{
    return HorarioTeste({"08:00", "12:00", "13:00", "17:00"});
}

// 22:00-02:00 and 03:00-06:00: crosses midnight, mostly night time.
inline THorario HorarioNoturno()
{
    return HorarioTeste({"22:00", "02:00", "03:00", "06:00"});
}

// 14:00-18:00 and 19:00-23:30: a day load with a night tail.
inline THorario HorarioMisto()
{
    return HorarioTeste({"14:00", "18:00", "19:00", "23:30"});
}

// A day ready to run: Monday 03/03/2025 on the commercial schedule unless changed.
struct DiaTeste
{
    THorario horario = HorarioComercial();
    TParametros parametros;
    TEntradaDia entrada;
    TAcumuladores acc;
    bool vigenteDoHorario = true; // horarioVigenteTrabalha follows the day's schedule

    DiaTeste()
    {
        entrada.fatos.data = QDate(2025, 3, 3);
        entrada.fatos.horarioVigenteTrabalha = true;
    }
    TResultadoDia Rodar(const QStringList &pontos)
    {
        entrada.fatos.pontos = pontos;
        entrada.horario = &horario;
        entrada.parametros = &parametros;
        if (vigenteDoHorario)
            entrada.fatos.horarioVigenteTrabalha = horario.Dia(entrada.fatos.data).trabalha;
        return ApurarDia(entrada, acc);
    }
};

using AjusteDia = std::function<void(DiaTeste &)>;
Q_DECLARE_METATYPE(AjusteDia)
Q_DECLARE_METATYPE(THorario)
