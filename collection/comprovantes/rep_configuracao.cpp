/*
 * Keeps one settings data module in a file-local pointer and reopens its row on demand. CriarDM
 * builds it once on the given connection and ignores later calls, so another database takes effect
 * only after LiberarDM. The constructor gives the dataset its query, its update table and key, and
 * field metadata for four password and certificate columns. AbrirConfiguracao makes the module on
 * the default connection if needed, then closes and reopens the row so it is read afresh.
 */
#include "collection/comprovantes/rep_configuracao.h"

#include <memory>

namespace {
// DMRep_Configuracao answers null until CriarDM has run, and again after LiberarDM.
std::unique_ptr<TDMRep_Configuracao> g_dm;
}

TDMRep_Configuracao::TDMRep_Configuracao(const QSqlDatabase &db, QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("DMRep_Configuracao"));
    TabRep_Configuracao = new DataSet(this, db);
    TabRep_Configuracao->setObjectName(QStringLiteral("TabRep_Configuracao"));
    // Every column the window edits; the clock tool's and the cloud timer's columns are edited
    // elsewhere.
    TabRep_Configuracao->setSql(QStringLiteral(
        "select rc.codrepconfiguracao, rc.mesatualcomopadrao, rc.gerenciarextrasefaltas, rc.naotestarpiscadastro, "
        "rc.exibirfiltroidentificacao, rc.naopermitirgerenciardiaferias, rc.zerarnsraorecebermarcacoes, "
        "rc.exibirbancodehoraponto, rc.naoexibirabonadogerenciamentodeponto, rc.exibirjustificativanoponto, "
        "rc.exibirjustificativapontolista, rc.naoexibirbotaomarcarcomofalta, rc.naoexibirdescricaofaltanoespelho, "
        "rc.imprimiroitopontosespelho, rc.exibirfaltaminatrazado, rc.enviaracertofolhapgtoauto, "
        "rc.calculohoranoturnagerenciamentopontos, rc.utilizarcalculodebhcomoht, rc.naoabonardiatodomarcarcomotrabalhado, "
        "rc.utilizarespelhosemanal, rc.naoperguntarsedesejarecalcularpontos, rc.certificadonumerodeserie, "
        "rc.senhacertificado, rc.certificadopfx, rc.senhapfx, rc.certificadotipo, rc.email_smtp_servidor, "
        "rc.email_smtp_porta, rc.email_smtp_usuario, rc.email_smtp_senha, rc.email_smtp_remetente, "
        "rc.email_smtp_usar_ssl_tls, rc.email_smtp_destinatario_teste, rc.email_assunto, rc.email_corpo, "
        "rc.email_enviar_automatico, rc.email_intervalo_minutos, rc.rep_inpi_numero, "
        "rc.envio_comprovante_a_partir_data_hora "
        "from repconfiguracao rc order by rc.codrepconfiguracao limit 1"));
    // Saves go to repconfiguracao by codrepconfiguracao; with the query's order and limit 1, only
    // the lowest-numbered row is ever edited.
    TabRep_Configuracao->setUpdateTable(QStringLiteral("repconfiguracao"), {QStringLiteral("codrepconfiguracao")});
    QList<FieldMeta> meta;
    for (const char *c : {"senhacertificado", "certificadopfx", "senhapfx", "email_smtp_senha"}) {
        FieldMeta m;
        m.name = QString::fromLatin1(c);
        m.secret = true;
        meta << m;
    }
    TabRep_Configuracao->setFieldMeta(meta);
    DSRep_Configuracao = new DataSource(this, TabRep_Configuracao);
    DSRep_Configuracao->setObjectName(QStringLiteral("DSRep_Configuracao"));
}

namespace cFuncoesModuloRep_Configuracao {

void CriarDM(const QSqlDatabase &db)
{
    // A later call with a different connection keeps the existing module; call LiberarDM first to
    // switch databases.
    if (!g_dm)
        g_dm = std::make_unique<TDMRep_Configuracao>(db);
}

TDMRep_Configuracao *DMRep_Configuracao()
{
    return g_dm.get();
}

void AbrirConfiguracao()
{
    CriarDM();
    DataSet *t = g_dm->TabRep_Configuracao;
    // An open edit is cancelled before the close, so typed values are discarded rather than
    // carried across the reopen.
    if (t->isEditing())
        t->cancel();
    t->close();
    t->open();
}

void LiberarDM()
{
    g_dm.reset();
}

} // namespace cFuncoesModuloRep_Configuracao
