#include "core/dados/conexao.h"

#include <QTimeZone>

namespace {
std::function<TUsuarioSessao()> g_fonteUsuario;
std::function<QVariant(const QString &)> g_fonteConfiguracao;
}

QSqlDatabase NovaConexaoPostgres(const QString &nomeConexao)
{
    // libpq reads PGTZ when it connects; an explicit setting of the user's stays.
    if (qEnvironmentVariableIsEmpty("PGTZ")) {
        const QByteArray zona = QTimeZone::systemTimeZoneId();
        if (!zona.isEmpty())
            qputenv("PGTZ", zona);
    }
    return QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nomeConexao);
}

QSqlDatabase DefaultConnection()
{
    return QSqlDatabase::database(QString::fromLatin1(NomeConexaoPrincipal), false);
}

void DefinirFonteUsuarioLogado(std::function<TUsuarioSessao()> fonte)
{
    g_fonteUsuario = std::move(fonte);
}

TUsuarioSessao UsuarioLogado()
{
    return g_fonteUsuario ? g_fonteUsuario() : TUsuarioSessao{};
}

int CodigoUsuarioLogado()
{
    return UsuarioLogado().codigo;
}

void DefinirFonteConfiguracao(std::function<QVariant(const QString &)> fonte)
{
    g_fonteConfiguracao = std::move(fonte);
}

QVariant ValorConfiguracao(const QString &coluna)
{
    return g_fonteConfiguracao ? g_fonteConfiguracao(coluna) : QVariant();
}
