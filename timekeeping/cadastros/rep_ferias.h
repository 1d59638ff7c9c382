#pragma once
#include "shell/framework/cadastro.h"
#include "timekeeping/ponto/ferias.h"

#include <functional>

// The vacation register (repferias): one row per vacation day.
const TDescricaoCadastro &DescricaoFerias();

// cFuncoesModuloREP_Ferias: the pattern's routines; the save stores every free day of the
// period as a row of its own, under the employee's lock in one transaction.
class TModuloFerias : public TModuloCadastro
{
public:
    explicit TModuloFerias(TJanelasCadastro janelas, const QSqlDatabase &db = QSqlDatabase());

    // "Confirmar" of the register window: the checks, then the period's free days; the window
    // closes and the list shows the employee's days of the period.
    void Gravar(bool FecharCadastro) override;
    // Deletes every row the list shows, with their history, in one transaction.
    void ExcluirFiltradas(DataSource *ListaChamada);
    // "Coletiva": the collective-vacation window.
    void FeriasColetivas(DataSource *ListaChamada);
    void ChamaFeriasColetiva(DataSource *ListaChamada);
    // One employee's period without a window (raises).
    TDiasFerias GravarFeriasColetivas(int CodFuncionario, const QDate &DataInicial, const QDate &DataFinal);

    // The collective window's "Confirmar": each employee's period in its own transaction (an
    // error for one is shown and the others go on), then the list shows the last one's days.
    // False when the period is refused.
    bool GravarColetivas(DataSource *ListaChamada, const QList<int> &Funcionarios, const QDate &DataInicial,
                         const QDate &DataFinal);

    // The list: the employee's vacation days between the two dates.
    void Filtrar(int CodFuncionario, const QDate &d1, const QDate &d2);

    // After a save: the list shows these days and this row.
    void MostrarGravados(DataSource *ListaChamada, int CodFuncionario, const QDate &d1, const QDate &d2, int Codigo);
    // The list window's filter follows what MostrarGravados shows.
    std::function<void(int CodFuncionario, const QDate &d1, const QDate &d2)> AoMostrarGravados;
};

// The program's vacation module (main connection), made on first use.
TModuloFerias &REP_Ferias();
