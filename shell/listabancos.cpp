#include "core/dados/conexao.h"
#include "shell/listabancos.h"

#include "shell/arquivoini.h"
#include "shell/conexao.h"
#include "core/base/errorlog.h"
#include "core/base/erros.h"
#include "core/dados/consultasql.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QVariant>

namespace {
TDMListaBancos *g_instancia = nullptr;
}

TDMListaBancos::TDMListaBancos(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("DMListaBancos"));
    QListaEmpresas = new QStandardItemModel(0, 2, this);
    QListaEmpresas->setHorizontalHeaderLabels({QStringLiteral("empresa"), QStringLiteral("banco")});
    NovaConexaoPostgres(QString::fromLatin1(NomeConexaoLogin));
    g_instancia = this;
}

TDMListaBancos::~TDMListaBancos()
{
    if (g_instancia == this)
        g_instancia = nullptr;
    {
        QSqlDatabase db = DBLogin();
        db.close();
    }
    QSqlDatabase::removeDatabase(QString::fromLatin1(NomeConexaoLogin));
}

TDMListaBancos *TDMListaBancos::instancia()
{
    return g_instancia;
}

QSqlDatabase TDMListaBancos::DBLogin() const
{
    return QSqlDatabase::database(QString::fromLatin1(NomeConexaoLogin), false);
}

void TDMListaBancos::DesconectarLogin()
{
    QSqlDatabase db = DBLogin();
    db.close();
}

bool TDMListaBancos::visitar(const TArquivoIni &ini, const QString &banco, QString &empresa)
{
    QSqlDatabase db = DBLogin();
    db.close();
    db.setHostName(ini.host);
    db.setUserName(ini.login);
    db.setPassword(ini.senhaBanco);
    db.setPort(ini.porta);
    db.setDatabaseName(banco);
    db.setConnectOptions(QStringLiteral("application_name=%1;connect_timeout=10")
                             .arg(QLatin1String(TDMConexao::NomeAplicacao)));
    if (!db.open())
        return false;
    // QEmitenteLogin, on a database that holds a company this role may read: asked of the
    // catalogue first, so that a database of something else, or one whose tables this role may
    // not read, leaves no error in the server's log.
    try {
        QSqlQuery pode = ExecutarConsulta(
            db, QStringLiteral("select count(*) = 2 from pg_attribute where attrelid = to_regclass('emitente') "
                               "and attname in ('codemitente', 'razaosocial') and not attisdropped "
                               "and has_column_privilege(attrelid, attnum, 'SELECT')"));
        if (!pode.next() || !pode.value(0).toBool())
            return false;
        QSqlQuery q = ExecutarConsulta(
            db, QStringLiteral("select codemitente, razaosocial from emitente order by codemitente limit 1"));
        if (q.next() && q.value(0).toInt() > 0)
            empresa = q.value(1).toString();
        else
            empresa = QStringLiteral("CADASTRAR EMITENTE");
    } catch (const ErroPrx &e) {
        GravarLogErro(QStringLiteral("ConexaoBanco"), QStringLiteral("emitente"), QStringLiteral("QEmitenteLogin"),
                      banco + QStringLiteral(": ") + e.mensagem(), false);
        return false;
    }
    return true;
}

bool TDMListaBancos::Listar(TDMConexao &conexao, const TArquivoIni &ini)
{
    QListaEmpresas->removeRows(0, QListaEmpresas->rowCount());
    m_falha.clear();
    conexao.ConfigurarServidor(ini.host, ini.login, ini.senhaBanco, ini.porta);
    // A database this role may reach to read the server's list: the server's "postgres", which
    // every role reaches unless an administrator revoked it, else the company's of arquivo.ini.
    // Naming none would take the role's own name, a database that seldom exists.
    QStringList entradas{QStringLiteral("postgres")};
    if (!ini.nome.isEmpty() && !entradas.contains(ini.nome))
        entradas << ini.nome;
    QSqlError erro;
    bool conectado = false;
    for (const QString &banco : std::as_const(entradas))
        if ((conectado = conexao.TentarConectar(banco, &erro)))
            break;
    if (!conectado) {
        // Logged as the connection's errors are; the login shows Falha() alone, Portuguese first.
        GravarLogErroMostrar(QStringLiteral("Conexao Banco de Dados"),
                             QStringLiteral("Erro de Conexão com o Banco de Dados\r\n") + erro.text(), false);
        // What happened and what to do about it: start the server, check the password, or ask
        // for the right to connect.
        const QString servidor = QStringLiteral("%1:%2").arg(ini.host).arg(ini.porta);
        QString causa;
        switch (MotivoRecusaConexao(conexao.DBPostgres(), erro)) {
        case TRecusaConexao::ServidorNaoResponde:
            causa = QStringLiteral("O servidor de banco de dados %1 não respondeu: ele está parado, ou o endereço e a "
                                   "porta do arquivo.ini não são os dele. Inicie o serviço do PostgreSQL nesse "
                                   "computador (ou corrija o host e a porta no arquivo.ini) e tente novamente.")
                        .arg(servidor);
            break;
        case TRecusaConexao::Senha:
            causa = QStringLiteral("O servidor de banco de dados %1 recusou a senha do usuário \"%2\". Confira a senha "
                                   "do banco de dados no arquivo.ini (seção [dadosbanco]) com o administrador do "
                                   "PostgreSQL e tente novamente.")
                        .arg(servidor, ini.login);
            break;
        case TRecusaConexao::Acesso:
            causa = QStringLiteral("O usuário \"%1\" não conseguiu entrar no servidor de banco de dados %2, nem no banco "
                                   "\"postgres\" nem no banco \"%3\" do arquivo.ini. O administrador do PostgreSQL deve "
                                   "permitir que esse usuário se conecte a um deles, por exemplo: GRANT CONNECT ON "
                                   "DATABASE postgres TO %1;")
                        .arg(ini.login, servidor, ini.nome);
            break;
        }
        m_falha = causa + QStringLiteral("\n\nMensagem do servidor: ") + erro.databaseText().trimmed();
        return false;
    }

    // UniMetaData "Databases": every database but the maintenance and template ones, of those
    // this role may enter (a refused connection is an error line in the server's log).
    QStringList bancos;
    try {
        QSqlQuery q = ExecutarConsulta(
            conexao.DBPostgres(),
            QStringLiteral("select datname from pg_database where datallowconn and not datistemplate"
                           " and datname not in ('postgres', 'template0', 'template1') and datname <> ''"
                           " and has_database_privilege(oid, 'CONNECT') order by datname"));
        while (q.next())
            bancos << q.value(0).toString();
    } catch (const ErroPrx &e) {
        GravarLogErro(QStringLiteral("ConexaoBanco"), QStringLiteral("pg_database"), QStringLiteral("Listar"),
                      e.mensagem());
        m_falha = QStringLiteral("O usuário \"%1\" entrou no servidor de banco de dados %2:%3, mas não conseguiu ler a "
                                 "lista dos bancos de dados dele. O administrador do PostgreSQL deve permitir que esse "
                                 "usuário leia o catálogo do servidor (pg_database).\n\nMensagem do servidor: %4")
                      .arg(ini.login, ini.host)
                      .arg(ini.porta)
                      .arg(MotivoExcecaoAtual());
        return false;
    }

    for (const QString &banco : std::as_const(bancos)) {
        try {
            QString empresa;
            if (!visitar(ini, banco, empresa))
                continue;
            auto *itemEmpresa = new QStandardItem(empresa.left(100));
            auto *itemBanco = new QStandardItem(banco.left(100));
            itemEmpresa->setEditable(false);
            itemBanco->setEditable(false);
            QListaEmpresas->appendRow({itemEmpresa, itemBanco});
        } catch (...) {
            // A database that fails is simply left out.
        }
    }
    // The last visit closed: a session left in a company database would count against its room.
    DesconectarLogin();
    if (QListaEmpresas->rowCount() > 0)
        return true;
    m_falha = QStringLiteral("O usuário \"%1\" não tem acesso a nenhum banco de dados de empresa no servidor %2:%3. "
                             "O administrador do PostgreSQL deve conceder a ele a conexão ao banco da empresa e a "
                             "leitura e gravação das tabelas, por exemplo: GRANT CONNECT ON DATABASE <banco> TO %1; "
                             "e, nesse banco, GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO "
                             "%1; GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public TO %1;")
                  .arg(ini.login, ini.host)
                  .arg(ini.porta);
    return false;
}

int TDMListaBancos::LinhaDoBanco(const QString &banco) const
{
    for (int i = 0; i < QListaEmpresas->rowCount(); ++i)
        if (QListaEmpresas->item(i, ColBanco)->text() == banco)
            return i;
    return -1;
}

QString TDMListaBancos::Banco(int linha) const
{
    const QStandardItem *it = QListaEmpresas->item(linha, ColBanco);
    return it ? it->text() : QString();
}

QString TDMListaBancos::Empresa(int linha) const
{
    const QStandardItem *it = QListaEmpresas->item(linha, ColEmpresa);
    return it ? it->text() : QString();
}
