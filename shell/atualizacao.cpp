#include "core/dados/conexao.h"
#include "shell/atualizacao.h"

#include "core/base/errorlog.h"
#include "core/base/erros.h"
#include "core/dados/consultasql.h"
#include "shell/scriptsql.h"

#include <QAtomicInt>
#include <QFile>
#include <QSqlQuery>
#include <QVariant>

QStringList TotasAtualizacoes()
{
    QStringList scripts;
    QFile lista(QStringLiteral(":/schema/lista.txt"));
    if (!lista.open(QIODevice::ReadOnly))
        return scripts;
    const QStringList nomes = QString::fromUtf8(lista.readAll()).split(QLatin1Char('\n'));
    for (QString nome : nomes) {
        nome = nome.trimmed();
        if (nome.isEmpty() || nome.startsWith(QLatin1Char('#')))
            continue;
        QFile f(QStringLiteral(":/schema/") + nome);
        // A listed script that is missing would shift every later index: keep its place.
        scripts << (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString());
    }
    return scripts;
}

TDMAtualizacao::TDMAtualizacao(QObject *parent)
    : QObject(parent)
    , ListaAtualizacoes(TotasAtualizacoes())
{
    setObjectName(QStringLiteral("DMAtualizacao"));
    static QAtomicInt contador;
    m_conexao = QStringLiteral("ConnectLocal_%1").arg(contador.fetchAndAddRelaxed(1));
}

TDMAtualizacao::~TDMAtualizacao()
{
    if (QSqlDatabase::contains(m_conexao)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_conexao);
    }
}

bool TDMAtualizacao::AbrirBancoLocal(const QSqlDatabase &origem)
{
    QSqlDatabase db = QSqlDatabase::contains(m_conexao)
                          ? QSqlDatabase::database(m_conexao, false)
                          : NovaConexaoPostgres(m_conexao);
    db.close();
    db.setHostName(origem.hostName());
    db.setPort(origem.port());
    db.setUserName(origem.userName());
    db.setPassword(origem.password());
    db.setDatabaseName(origem.databaseName());
    db.setConnectOptions(QStringLiteral("application_name=ProntivexRetaguarda"));
    if (!db.open())
        return false;

    m_versao = -1;
    m_codConfiguracao = 0;
    // The scripts' "IF EXISTS" notices are no news to anybody.
    ExecutarComando(db, QStringLiteral("set client_min_messages = warning"));
    // An empty database has no configuracao yet: the list starts from nothing.
    {
        QSqlQuery existe = ExecutarConsulta(db, QStringLiteral("select to_regclass('configuracao') is not null"));
        if (!existe.next() || !existe.value(0).toBool())
            return true;
    }
    QSqlQuery q = ExecutarConsulta(
        db, QStringLiteral("select codconfiguracao, versaobanco from configuracao order by codconfiguracao limit 1"));
    if (q.next()) {
        m_codConfiguracao = q.value(0).toInt();
        const QString texto = q.value(1).toString().trimmed();
        if (!texto.isEmpty()) {
            bool ok = false;
            m_versao = texto.toInt(&ok);
            // Below -1 is no place in the list (and would index before its start).
            if (!ok || m_versao < -1)
                Falhar(QStringLiteral("Versão do banco de dados inválida: \"%1\".").arg(texto));
        }
    }
    return true;
}

void TDMAtualizacao::gravarVersao(int indice)
{
    QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
    const QString versao = QString::number(indice);
    if (m_codConfiguracao <= 0) {
        // The row did not exist when the upgrade began (the first script creates it).
        QSqlQuery q = ExecutarConsulta(
            db, QStringLiteral("select codconfiguracao from configuracao order by codconfiguracao limit 1"));
        if (q.next()) {
            m_codConfiguracao = q.value(0).toInt();
        } else {
            QSqlQuery novo = ExecutarConsulta(
                db, QStringLiteral("insert into configuracao (versaobanco) values (?) returning codconfiguracao"), {versao});
            if (novo.next())
                m_codConfiguracao = novo.value(0).toInt();
            return;
        }
    }
    ExecutarConsulta(db, QStringLiteral("update configuracao set versaobanco = ? where codconfiguracao = ?"),
                     {versao, m_codConfiguracao});
}

bool TDMAtualizacao::AtualizarBanco(const QSqlDatabase &origem, int ate)
{
    try {
        if (!AbrirBancoLocal(origem))
            return false;
        const int n = int(ListaAtualizacoes.size());
        const int ultimo = ate < 0 ? n - 1 : qMin(ate, n - 1);
        if (m_versao >= ultimo)
            return true;
        if (Inicio)
            Inicio(n);
        QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
        for (int i = m_versao + 1; i <= ultimo; ++i) {
            if (Etapa)
                Etapa(i, n - 1);
            ExecutarScriptSql(db, ListaAtualizacoes.at(i));
            gravarVersao(i);
            m_versao = i;
        }
        if (Fim)
            Fim();
        return true;
    } catch (...) {
        GravarLogErro(QStringLiteral("Atualizacao"), QStringLiteral("configuracao"), QStringLiteral("AtualizarBanco"),
                      TextoExcecaoAtual());
        return false;
    }
}
