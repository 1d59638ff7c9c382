#pragma once
#include "bancoprogramateste.h"
#include "timekeeping/ponto/faltajustificada.h"

#include <QDate>

// Test fixtures shared by the legal-file tests that run the time sheet.

// The employer and the clock (code 7, "ENTRADA", Portaria 1510) the legal-file tests punch on.
inline void CadastrarEmpregadorERelogio(const BancoProgramaTeste &banco)
{
    banco.exec("insert into emitente (razaosocial, nomefantasia, logradouro, numero, bairro, cep, codcidade, codregime, "
               "cnpjcpf) select 'PADARIA PÃO QUENTE LTDA', 'Pão Quente', 'Rua das Flores', '120', 'Centro', '78000-000', "
               "min(codcidade), 1, '12.345.678/0001-95' from cidade");
    banco.exec("insert into rep (codrep, descricao, portaria, numerofabricacao, codempresa) "
               "values (7, 'ENTRADA', '1510', '00004003650006789', 42)");
}

// A one-day "Descontar do Banco de Horas" absence of horas, saved as the register saves it
// (refusal check, row, bank debit): the refusal, empty when it was saved.
inline QString GravarFaltaDescontada(const BancoProgramaTeste &banco, int cod, int justificativa, const QDate &dia,
                                     const QString &horas)
{
    TFaltaJustificada f;
    f.codrepfuncionario = cod;
    f.codrepjustificativas = justificativa;
    f.duracao = 1;
    f.periodoinicial = f.periodofinal = dia;
    f.horaabonar = horas;
    f.descontarbancodehoras = true;
    if (const QString recusa = RecusaSemBancoDeHoras(banco.db(), f); !recusa.isEmpty())
        return recusa;
    f.codrepfaltajustificada =
        banco
            .scalar(QStringLiteral("insert into repfaltajustificada (codrepfuncionario, codrepjustificativas, duracao, "
                                   "periodoinicial, periodofinal, horaabonar, descontarbancodehoras) values "
                                   "(%1, %2, 1, '%3', '%3', '%4', true) returning codrepfaltajustificada")
                        .arg(cod)
                        .arg(justificativa)
                        .arg(dia.toString(Qt::ISODate), horas))
            .toInt();
    GravarMovimentosFalta(banco.db(), f, false);
    return {};
}
