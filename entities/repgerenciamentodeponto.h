#pragma once
#include "entities/rephorario.h"

#define PRX_DEZ(X) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10)

// A day record of the punch management (table repgerenciamentodeponto), each of its ten punch
// slots with the punch's kind (TipoN) and whether its day reads it as the one before read twice
// (RepetidoN), and the clock (CodRepN), origin type (TipoMobileN), date (DataPontoN), time
// (HoraPontoN) and kind (TipoPontoN) of the punch row behind it; a slot without a punch row reads
// 0 in the first two and empty in the others. A night shift's punch after midnight has the next
// day's date there, the day record's Data being the work day.
class TRepGerenciamentoDePonto : public vx::TvxEntidade
{
    VX_ENTIDADE(TRepGerenciamentoDePonto)
public:
#define PRX_PONTO(N) QString Ponto##N;
#define PRX_TIPO(N) QString Tipo##N;
#define PRX_CODPONTO(N) qint32 Codponto##N = 0;
#define PRX_CODREP(N) qint32 CodRep##N = 0;
#define PRX_TIPOMOBILE(N) qint32 TipoMobile##N = 0;
#define PRX_DATAPONTO(N) QDate DataPonto##N;
#define PRX_HORAPONTO(N) QString HoraPonto##N;
#define PRX_TIPOPONTO(N) QString TipoPonto##N;
#define PRX_REPETIDO(N) bool Repetido##N = false;
    qint32 Codrepgerenciamentodeponto = 0;
    QDateTime Datahorainsercao;
    QDate Data;
    QString Dia;
    PRX_DEZ(PRX_PONTO)
    bool Abonar = false;
    QString Justificativaabono;
    QString Horasnoturnas;
    QString Horasnormais;
    qint32 Codrepfuncionario = 0;
    PRX_DEZ(PRX_TIPO)
    bool Ferias = false;
    QString Faltas, Extras, Totalfalta, Totalextra, Total;
    bool Trabalhada = false;
    PRX_DEZ(PRX_CODPONTO)
    bool Trabalha = false;
    QString Normal, Dsr, Totalnormal, Totaldsr;
    bool Naoenviarfaltabancohoras = false;
    PRX_DEZ(PRX_REPETIDO)
    PRX_DEZ(PRX_CODREP)
    PRX_DEZ(PRX_TIPOMOBILE)
    PRX_DEZ(PRX_DATAPONTO)
    PRX_DEZ(PRX_HORAPONTO)
    PRX_DEZ(PRX_TIPOPONTO)
#undef PRX_PONTO
#undef PRX_TIPO
#undef PRX_CODPONTO
#undef PRX_CODREP
#undef PRX_TIPOMOBILE
#undef PRX_DATAPONTO
#undef PRX_HORAPONTO
#undef PRX_TIPOPONTO
#undef PRX_REPETIDO
#undef PRX_DEZ

    // The weekday of Dia ("dom" … "sab", case as written); any other text gives Sunday.
    TcDiaHorario getDiaHorario() const;
    int MinutosDSR() const;
    int MinutosFalta() const;
};
