#include "timekeeping/espelho/ligacaoapuracao.h"

#include "timekeeping/apuracao/rep_relatorio.h"
#include "timekeeping/relatorios/dmrep_relatorios.h"
#include "timekeeping/espelho/espelhoponto.h"
#include "timekeeping/espelho/exibirrelatorio.h"
#include "timekeeping/espelho/relatoriosapuracao.h"

#include "core/dados/conexao.h"
#include "core/dados/consultasql.h"
#include "timekeeping/espelho/partesrelatorio.h"

#include <QHash>

namespace espelho {

namespace {

rel::Documento &documentoDaApuracao()
{
    static rel::Documento documento;
    return documento;
}

// What every sheet of a run reads the same: the employer, the options of each parameter set
// and each employee's parameter set (the sheet follows the employee's own set, as the run
// loads it) and PIS. Read at the run's first sheet, not again for each of thousands.
struct LidosNaApuracao {
    std::shared_ptr<rel::FonteLinhas> emitente;
    QHash<int, std::pair<int, QString>> funcionarios; // code -> (parameter set, PIS)
    QHash<int, OpcoesEspelho> opcoes;                 // by parameter set

    void Ler(const QSqlDatabase &db)
    {
        emitente = FonteEmitente(db);
        funcionarios.clear();
        opcoes.clear();
        QSqlQuery q = ExecutarConsulta(db, QStringLiteral("select codrepfuncionario, coalesce(codrepparametros, 0), pis "
                                                          "from repfuncionario"),
                                       {}, QStringLiteral("Não foi possível ler os funcionários"));
        while (q.next())
            funcionarios.insert(q.value(0).toInt(), {q.value(1).toInt(), q.value(2).toString()});
    }

    const OpcoesEspelho &Opcoes(const QSqlDatabase &db, int codrepparametros)
    {
        auto it = opcoes.find(codrepparametros);
        if (it == opcoes.end())
            it = opcoes.insert(codrepparametros, LerOpcoesEspelho(db, codrepparametros));
        return *it;
    }
};

LidosNaApuracao &lidosNaApuracao()
{
    static LidosNaApuracao lidos;
    return lidos;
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
        LidosNaApuracao &lidos = lidosNaApuracao();
        if (c.primeiroRelatorio) {
            documentoDaApuracao() = rel::Documento();
            if (SaidaPaginasEspelho())
                documentoDaApuracao().DescarregarEm(SaidaPaginasEspelho());
            lidos.Ler(db);
        }
        folha.emitente = lidos.emitente;
        // An employee registered after the run's first sheet: no parameter set, as before.
        const auto f = lidos.funcionarios.constFind(c.codrepfuncionario);
        const int parametro = f != lidos.funcionarios.cend() ? f->first : 0;
        if (f != lidos.funcionarios.cend())
            folha.pis = f->second;
        PrepararEspelho(documentoDaApuracao(), c.primeiroRelatorio, *c.QApuracao, folha, lidos.Opcoes(db, parametro));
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
