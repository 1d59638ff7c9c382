#pragma once
#include "core/vx/mapa.h"

// One hour-bank movement of an employee: Saldohora the size ("hh:mm", maybe with "-"),
// Operacao its direction ("+" adds to the bank, "-" takes from it).
class TRepBancoDeHoras : public vx::TvxEntidade
{
    VX_ENTIDADE(TRepBancoDeHoras)
public:
    qint32 Codrepbancodehoras = 0;
    qint32 Codrepfuncionario = 0;
    QDate Data;
    QString Dia;
    QString Saldohora;
    QString Operacao;
    QString Motivo;
    bool Justificado = false;
    bool Geradoautomaticamente = false;
    bool Acertofolhapagamento = false;
    qint32 Codrepfaltajustificada = 0;
    bool Calcularcomoht = false;
    bool Naoexibircalculobh = false;

    // The movement's size in minutes, never negative.
    int MinutosMovimentados() const;
    // "1" for "+", "2" for "-", empty otherwise.
    QString tipoMovBH() const;
};
