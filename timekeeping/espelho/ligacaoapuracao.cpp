#include "timekeeping/espelho/ligacaoapuracao.h"

#include "timekeeping/apuracao/rep_relatorio.h"
#include "timekeeping/relatorios/dmrep_relatorios.h"
#include "timekeeping/espelho/espelhoponto.h"
#include "timekeeping/espelho/exibirrelatorio.h"
#include "timekeeping/espelho/relatoriosapuracao.h"

#include "core/dados/conexao.h"
#include "core/dados/consultasql.h"

namespace espelho {

namespace {

rel::Documento &documentoDaApuracao()
{
    static rel::Documento documento;
    return documento;
}

// The sheet follows the employee's own parameter set, as the run loads it.
int parametroDoFuncionario(const QSqlDatabase &db, int codrepfuncionario)
{
    QSqlQuery q = ExecutarConsulta(db, QStringLiteral("select codrepparametros from repfuncionario where codrepfuncionario = ?"),
                                   {codrepfuncionario}, QStringLiteral("Não foi possível ler o funcionário"));
    return q.next() ? q.value(0).toInt() : 0;
}

} // namespace

void LigarApuracao()
{
    TREP_Relatorio &r = TREP_Relatorio::Instancia();
    r.PrepararEspelho = [](const TContextoEspelho &c) {
        if (!c.QApuracao)
            return;
        const QSqlDatabase db = c.QApuracao->database();
        FolhaEspelho folha;
        folha.codrepfuncionario = c.codrepfuncionario;
        folha.dtpInicial = c.dtpInicial;
        folha.dtpFinal = c.dtpFinal;
        folha.anterior = c.saldoAnterior;
        folha.horista = c.horista;
        if (c.primeiroRelatorio) {
            documentoDaApuracao() = rel::Documento();
            if (SaidaPaginasEspelho())
                documentoDaApuracao().DescarregarEm(SaidaPaginasEspelho());
        }
        PrepararEspelho(documentoDaApuracao(), c.primeiroRelatorio, *c.QApuracao, folha,
                        LerOpcoesEspelho(db, parametroDoFuncionario(db, c.codrepfuncionario)));
    };
    r.MostrarRelatorios = [](const TContextoFimApuracao &c) {
        if (!c.pedido)
            return;
        const TPedidoEspelho &p = *c.pedido;
        TDMREP_Relatorios *dm = TREP_Relatorio::Instancia().DM();
        const QSqlDatabase db = dm && dm->QApuracao ? dm->QApuracao->database() : DefaultConnection();
        const QList<int> funcionarios(c.processados.begin(), c.processados.end());
        OpcoesFaltaExtra opcoes;
        opcoes.chkVazio = p.saldobh;
        opcoes.edtDe = p.inicialbh;
        opcoes.edtAte = p.finalbh;
        if (p.tipo == QLatin1String("FaltaExtra") && !p.SomenteSaldo)
            opcoes.espelho_exibirapenashorastotais = ApenasHorasTotais(db, funcionarios);
        if (p.SomenteSaldo) {
            MostrarSomenteSaldo(db, p.dtpInicial, p.dtpFinal, funcionarios, opcoes);
        } else if (p.tipo == QLatin1String("Relatorio")) {
            if (SaidaPaginasEspelho())
                documentoDaApuracao().Concluir();
            else if (!documentoDaApuracao().vazio())
                ExibirRelatorio(documentoDaApuracao());
        } else if (p.tipo == QLatin1String("FaltaExtra")) {
            MostrarFaltaExtra(db, p.dtpInicial, p.dtpFinal, funcionarios, opcoes);
        } else if (p.tipo == QLatin1String("FaltaPeriodo")) {
            MostrarFaltasPeriodo(db, p.dtpInicial, p.dtpFinal, funcionarios);
        } else if (p.tipo == QLatin1String("FaltaPeriodoSimples")) {
            MostrarFaltasPeriodoSimples(db, p.dtpInicial, p.dtpFinal, funcionarios);
        }
        documentoDaApuracao() = rel::Documento();
    };
}

} // namespace espelho
