#pragma once
#include "core/dados/dataset.h"
#include "timekeeping/engine/dsr.h"
#include "timekeeping/engine/tipos.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QVector>
#include <functional>

// What a run reads once: every schedule, parameter set and holiday (small tables).
struct TCadastrosApuracao
{
    QHash<int, THorario> horarios;
    QHash<int, TParametros> parametros;
    QHash<int, bool> utilizardatainicialbh;
    QVector<TFeriadoCadastro> feriados;

    void Carregar(const QSqlDatabase &db);
    const THorario *Horario(int codigo) const;
    const TParametros *Parametros(int codigo) const;
};

// A rephorario row as the engine reads it.
THorario LerHorario(const QSqlRecord &linha);

// The parameter set as the time-sheet engine takes it, from a repparametros row (every
// column the engine reads; a NULL integer reads 0, a NULL flag false, a NULL text empty).
TParametros LerParametros(const std::function<QVariant(const QString &coluna)> &valor);
TParametros LerParametros(const DataSet &linha); // its current row
TParametros LerParametros(const QSqlRecord &linha);
