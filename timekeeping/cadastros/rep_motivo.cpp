/*
 * Describes the punch-reason register and gives its module one extra editable data set. The static
 * description feeds the register pattern; the constructor passes it on. AoCriarDM adds the
 * repmotivoponto set and its source beside the data module when that module is created, so both
 * pointers stay null until CriarDM has run.
 */
#include "timekeeping/cadastros/rep_motivo.h"

#include "core/dados/consultahistorico.h"

const TDescricaoCadastro &DescricaoMotivo()
{
    static const QString colunas = QStringLiteral("select rm.codrepmotivo, rm.motivo from repmotivo rm");
    // History is keyed and labelled by codrepmotivo with a size of 8 rather than by the reason
    // text, and this form shows no navigation buttons.
    static const TDescricaoCadastro d{
        .Nomes = {"cFuncoesModuloREP_Motivo", "TDMREP_Motivo", "QListaREP_Motivo", "DSListaREP_Motivo",
                  "TabREP_Motivo", "QPesquisaREP_Motivo", "QListaLoockupREP_Motivo", "DSListaLoockupREP_Motivo",
                  "QHistoricoRegistroREP_Motivo", "TabConfiguracaoREP_Motivo", "TFListaREP_Motivo",
                  "TFCadastroREP_Motivo", "TFPesquisaREP_Motivo", "TFHistoricoREP_Motivo"},
        .Modulo = "Motivo", .Tabela = "repmotivo", .CampoCodigo = "codrepmotivo", .Titulo = "Motivo",
        .Acoes = {"ChamaLista", "Lista", "Pesquisa"},
        .SqlLista = colunas,
        .SqlRegistro = colunas + " where rm.codrepmotivo = :codrepmotivo",
        .SqlPesquisa = colunas,
        .SqlLookup = colunas + " order by rm.motivo",
        .CampoLookup = "motivo",
        .SqlHistorico = SqlHistoricoRegistro("repmotivo", "codrepmotivo", "codrepmotivo", 8),
        .CampoHistorico = "codrepmotivo", .TamanhoHistorico = 8,
        .Colunas = {{"codrepmotivo", "Código"}, {"motivo", "Motivo"}},
        .Campos = {{.Coluna = "codrepmotivo", .Titulo = "Código", .Tipo = tcInteiro, .Habilitado = false},
                   {.Coluna = "motivo", .Titulo = "Motivo"}},
        .BotoesNavegacao = false,
        // No foreign key protects the reasons: the corrections that name one keep it.
        .ReferenciasExclusao = {"repmotivoponto.codrepmotivo"},
    };
    return d;
}

TModuloMotivo::TModuloMotivo(TJanelasCadastro janelas, const QSqlDatabase &db)
    : TModuloCadastro(DescricaoMotivo(), std::move(janelas), db)
{
}

void TModuloMotivo::AoCriarDM(TDMCadastro &dm)
{
    QTabREP_MotivoPonto = new DataSet(&dm, dm.Tab->database());
    QTabREP_MotivoPonto->setObjectName(QStringLiteral("QTabREP_MotivoPonto"));
    // Selects the rows whose code is 0, so the set normally opens empty and serves only to receive
    // appended rows.
    QTabREP_MotivoPonto->setSql(QStringLiteral("select * from repmotivoponto where codrepmotivoponto = 0"));
    QTabREP_MotivoPonto->setUpdateTable(QStringLiteral("repmotivoponto"), {QStringLiteral("codrepmotivoponto")});
    // Cached updates keep appended rows in memory until they are applied to repmotivoponto, whose
    // rows are matched by codrepmotivoponto as set on the line above.
    QTabREP_MotivoPonto->setCachedUpdates(true);
    dsMotivoPonto = new DataSource(&dm, QTabREP_MotivoPonto);
    dsMotivoPonto->setObjectName(QStringLiteral("dsMotivoPonto"));
}
