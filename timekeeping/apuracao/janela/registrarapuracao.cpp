/*
 * Connects the timekeeping run to the action registry. RegistrarApuracao installs one routine that
 * copies the caller's options into a TPedidoEspelho and calls GerarEspelho. If the caller names
 * nobody, EscolhaDaListaFuncionarios supplies the choice from the employee module's pick list. It
 * also sets OrganizarPontos, which rebuilds an hourly worker's day records through the punch
 * management.
 */
#include "timekeeping/apuracao/janela/registrarapuracao.h"

#include "timekeeping/cadastros/rep_funcionario.h"
#include "timekeeping/ponto/janela/rep_gerenciamento_ponto.h"

TEscolhaFuncionarios EscolhaDaListaFuncionarios(TDMREP_Funcionario &dm)
{
    DataSet *l = dm.QListaLoockupREP_Funcionario;
    if (!l->isActive())
        dm.AbrirListaLoockup();
    TEscolhaFuncionarios e;
    const int codigo = l->fieldIndex(QStringLiteral("codrepfuncionario"));
    auto linhas = [&] {
        QVector<int> r;
        for (int i = 0; i < l->recordCount(); ++i)
            r << l->valueAt(i, codigo).toInt();
        return r;
    };
    // The visible rows are read before the filter is cleared, then all rows are read, and then the
    // same filter is put back.
    if (l->isFiltered()) {
        e.listaFiltrada = linhas();
        const TFiltroListaFuncionario filtro = dm.FiltroListaLoockup();
        dm.FiltrarListaLoockup({});
        e.lista = linhas();
        dm.FiltrarListaLoockup(filtro);
    } else {
        e.lista = linhas();
    }
    const QList<int> marcados = dm.FuncionariosMarcados();
    e.marcados = QVector<int>(marcados.begin(), marcados.end());
    return e;
}

void RegistrarApuracao()
{
    const Acoes::GerarEspelho rotina = [](const QDate &dtpInicial, const QDate &dtpFinal, const QDate &inicialbh,
                                          const QDate &finalbh, bool saldobh, bool IgnorarDadosSalvos,
                                          const QString &tipo, bool SomenteSaldo, const Acoes::EscolhaEspelho &escolha,
                                          const TProgresso &progresso) {
        TPedidoEspelho p;
        p.dtpInicial = dtpInicial;
        p.dtpFinal = dtpFinal;
        p.inicialbh = inicialbh;
        p.finalbh = finalbh;
        p.saldobh = saldobh;
        p.IgnorarDadosSalvos = IgnorarDadosSalvos;
        p.tipo = tipo;
        p.SomenteSaldo = SomenteSaldo;
        p.escolha = escolha;
        // A caller that names nobody chooses from the program's own pick list.
        if (escolha.lista.isEmpty() && escolha.marcados.isEmpty() && escolha.funcionarioGrade <= 0) {
            // The module is created first. If it is still missing, the choice stays empty, and
            // EscolherFuncionarios then reads every employee.
            REP_Funcionario().CriarDM();
            if (TDMREP_Funcionario *dm = REP_Funcionario().DMREP_Funcionario())
                p.escolha = EscolhaDaListaFuncionarios(*dm);
        }
        p.progresso = progresso;
        return TREP_Relatorio::Instancia().GerarEspelho(p);
    };
    // Hourly workers are computed from the day records of the punch grid.
    TREP_Relatorio::Instancia().OrganizarPontos = [](const QDate &d1, const QDate &d2, int codrepfuncionario) {
        TREP_Gerenciamento_Ponto &g = REP_Gerenciamento_Ponto();
        g.CriarDM();
        TDMREP_Relatorios *dm = TREP_Relatorio::Instancia().DM();
        // NaoRecalcularPontos is passed on from the run's data module, and counts as false when
        // there is none.
        g.OrganizarPontos(d1, d2, codrepfuncionario, QString(), dm && dm->NaoRecalcularPontos);
    };
    // The same routine serves both names.
    Acoes::Registrar<Acoes::GerarEspelho>(Acoes::GerarEspelhoNome, rotina);
    Acoes::Registrar<Acoes::GerarEspelho>(Acoes::GerarRelatorioNome, rotina);
}
