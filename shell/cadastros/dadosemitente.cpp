#include "shell/cadastros/dadosemitente.h"

#include "shell/conexao.h"

#include "core/base/erros.h"

#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

QString SqlEmitente()
{
    return TDMConexao::SqlTabEmitente();
}

QSqlRecord LerEmitente(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(SqlEmitente()))
        Falhar(q.lastError().text());
    return q.next() ? q.record() : QSqlRecord();
}

const QStringList &ColunasEditadasEmitente()
{
    static const QStringList c{
        QStringLiteral("razaosocial"),   QStringLiteral("nomefantasia"),     QStringLiteral("logradouro"),
        QStringLiteral("numero"),        QStringLiteral("complemento"),      QStringLiteral("bairro"),
        QStringLiteral("cep"),           QStringLiteral("codcidade"),        QStringLiteral("telefone"),
        QStringLiteral("fax"),           QStringLiteral("celular"),          QStringLiteral("responsavel"),
        QStringLiteral("cnaeprimario"),  QStringLiteral("cnaesecundario"),   QStringLiteral("codregime"),
        QStringLiteral("cnpjcpf"),       QStringLiteral("inscricaoestadualrg"), QStringLiteral("inscricaomunicipal"),
        QStringLiteral("email"),         QStringLiteral("site"),             QStringLiteral("cpfresponsavel"),
        QStringLiteral("cei")};
    return c;
}
