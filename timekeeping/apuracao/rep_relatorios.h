#pragma once
#include "core/dados/dataset.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

// The time-sheet driver's data: QApuracao, the rows of one employee and a date range joined
// with that employee's schedule times, the marks the report windows set, and the settings row.
class TDMREP_Relatorios
{
public:
    explicit TDMREP_Relatorios(const QSqlDatabase &db);

    std::unique_ptr<DataSet> QApuracao;
    // The absences-by-period window asks for the day records to be rebuilt.
    bool NaoRecalcularPontos = false;
    // Set by the window that started the run ("FRelFaltaExtra").
    QString NomeFormularioChamador;

    // repconfiguracao, reread at every run.
    void AbrirConfiguracoes();
    bool imprimiroitopontosespelho = false;
    bool utilizarespelhosemanal = false;
    bool naoexibirdescricaofaltanoespelho = false;
    bool utilizarcalculodebhcomoht = false;

private:
    QSqlDatabase m_db;
};
