#include "core/dados/conexao.h"
#include "shell/listabancos.h"

#include "shell/arquivoini.h"
#include "shell/conexao.h"
#include "core/base/errorlog.h"
#include "core/base/erros.h"
#include "core/dados/consultasql.h"
#include "core/dados/registroemitente.h"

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
    UltimoBancoLogin = banco;
    if (!db.open())
        return false;
    // QEmitenteLogin: a database without the employer table is not a company's.
    QSqlRecord emitente;
    try {
        emitente = LerEmitente(db);
    } catch (const ErroPrx &) {
        return false;
    }
    if (!emitente.isEmpty() && emitente.value(QStringLiteral("codemitente")).toInt() > 0)
        empresa = emitente.value(QStringLiteral("razaosocial")).toString();
    else
        empresa = QStringLiteral("CADASTRAR EMITENTE");
    return true;
}

bool TDMListaBancos::Listar(TDMConexao &conexao, const TArquivoIni &ini)
{
    QListaEmpresas->removeRows(0, QListaEmpresas->rowCount());
    UltimoBancoLogin.clear();
    conexao.ConfigurarServidor(ini.host, ini.login, ini.senhaBanco, ini.porta);
    if (!conexao.Conectar())
        return false;

    // UniMetaData "Databases": every database but the maintenance and template ones.
    QStringList bancos;
    try {
        QSqlQuery q = ExecutarConsulta(conexao.DBPostgres(),
                                       QStringLiteral("select datname from pg_database"
                                                      " where datname not in ('postgres', 'template0', 'template1')"
                                                      " and datname <> '' order by datname"));
        while (q.next())
            bancos << q.value(0).toString();
    } catch (const ErroPrx &e) {
        GravarLogErro(QStringLiteral("ConexaoBanco"), QStringLiteral("pg_database"), QStringLiteral("Listar"),
                      e.mensagem());
        return false;
    }

    for (const QString &banco : bancos) {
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
    return QListaEmpresas->rowCount() > 0;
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
