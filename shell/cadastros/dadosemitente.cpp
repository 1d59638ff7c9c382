#include "shell/cadastros/dadosemitente.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <stdexcept>

namespace {
[[noreturn]] void falhar(const QSqlQuery &q)
{
    throw std::runtime_error(q.lastError().text().toStdString());
}

QList<QPair<int, QString>> lista(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        falhar(q);
    QList<QPair<int, QString>> l;
    while (q.next())
        l.append({q.value(0).toInt(), q.value(1).toString()});
    return l;
}
} // namespace

QString SqlEmitente()
{
    return QStringLiteral(
        "select e.*, cr.crt, c.nomecidade, c.uf, c.codigomunicipio, rg.nomeregime,"
        " 1058 as codpais, cast('BRASIL' as varchar(20)) as nomepais, cast('' as varchar(20)) as iest"
        " from emitente e"
        " left join vcrtemitente cr on cr.codemitente = e.codemitente"
        " left join cidade c on c.codcidade = e.codcidade"
        " left join regimetributario rg on rg.codregime = e.codregime"
        " order by e.codemitente limit 1");
}

QSqlRecord LerEmitente(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(SqlEmitente()))
        falhar(q);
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

int GravarDadosEmitente(const QSqlDatabase &db, int codemitente, const QHash<QString, QVariant> &valores)
{
    QStringList colunas;
    for (const QString &c : ColunasEditadasEmitente())
        if (valores.contains(c))
            colunas << c; // names only from the fixed list above
    QSqlDatabase banco = db;
    if (!banco.transaction())
        throw std::runtime_error(banco.lastError().text().toStdString());
    try {
        int codigo = codemitente;
        if (codigo < 1) {
            // Another workstation (or an earlier failed start) may have registered it already.
            QSqlQuery q(banco);
            if (!q.exec(QStringLiteral("select codemitente from emitente order by codemitente limit 1 for update")))
                falhar(q);
            if (q.next())
                codigo = q.value(0).toInt();
        }
        QSqlQuery q(banco);
        if (codigo >= 1) {
            QStringList sets;
            for (const QString &c : colunas)
                sets << c + QStringLiteral(" = :") + c;
            q.prepare(QStringLiteral("update emitente set ") + sets.join(QStringLiteral(", "))
                      + QStringLiteral(" where codemitente = :codemitente"));
            q.bindValue(QStringLiteral(":codemitente"), codigo);
        } else {
            QStringList params;
            for (const QString &c : colunas)
                params << QStringLiteral(":") + c;
            q.prepare(QStringLiteral("insert into emitente (") + colunas.join(QStringLiteral(", "))
                      + QStringLiteral(") values (") + params.join(QStringLiteral(", "))
                      + QStringLiteral(") returning codemitente"));
        }
        for (const QString &c : colunas)
            q.bindValue(QStringLiteral(":") + c, valores.value(c));
        if (!q.exec())
            falhar(q);
        if (codigo < 1) {
            if (!q.next())
                throw std::runtime_error("O emitente não foi gravado.");
            codigo = q.value(0).toInt();
        }
        if (!banco.commit())
            throw std::runtime_error(banco.lastError().text().toStdString());
        return codigo;
    } catch (...) {
        banco.rollback();
        throw;
    }
}

QList<QPair<int, QString>> ListaLoockupCidade(const QSqlDatabase &db)
{
    return lista(db, QStringLiteral("select cid.codcidade, cast(cid.nomecidade || ' - ' || cid.uf as varchar(43)) "
                                    "as nomecidade from cidade cid order by cid.nomecidade,cid.uf"));
}

QList<QPair<int, QString>> ListaLoockupRegimeTributario(const QSqlDatabase &db)
{
    return lista(db, QStringLiteral("select r.codregime, r.nomeregime from regimetributario r order by r.nomeregime"));
}
