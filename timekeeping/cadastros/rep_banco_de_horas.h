#pragma once
#include "shell/framework/cadastro.h"
#include "timekeeping/ponto/bancodehoras.h"

#include <QDate>

// The hour-bank register (repbancodehoras): movements entered by hand.
const TDescricaoCadastro &DescricaoBancoDeHoras();

// cFuncoesModuloREP_Banco_de_Horas: the pattern's routines, and the period's sums.
class TModuloBancoDeHoras : public TModuloCadastro
{
public:
    explicit TModuloBancoDeHoras(TJanelasCadastro janelas, const QSqlDatabase &db = QSqlDatabase());

    // Loads the employee's movements of the period into the list and sums them ("Total de
    // Horas", "Positivo", "Negativo"); empty figures when there is no movement or the filter is
    // refused (with its message).
    TSaldoBancoHoras SaldoPeriodo(int CodFuncionario, const QDate &DataInicial, const QDate &DataFinal);

protected:
    // A "Saldo de Horas" with minutes above 59 is refused; the weekday always follows the day.
    bool VerificacoesProprias() override;
};
