/*
 * Builds the history query of a register: a SELECT over historicoregistro joined to the user who
 * made each change and, through a left join, to the register's own table, together with column
 * metadata that hides the bookkeeping columns. The table and column names are spliced into the SQL
 * text, so CriarQueryHistoricoRegistro checks them with ExigirHistorico first, then builds a
 * read-only DataSet from the text and the metadata.
 */
#include "core/dados/consultahistorico.h"

#include "core/dados/metadados.h"

void ExigirHistorico(const QSqlDatabase &db, const QString &Tabela, const QString &CampoCodigo,
                     const QString &CampoNome)
{
    ExigirColuna(db, Tabela, CampoCodigo);
    ExigirColuna(db, Tabela, CampoNome);
}

QString SqlHistoricoRegistro(const QString &Tabela, const QString &CampoCodigo, const QString &CampoNome,
                             int Tamanho)
{
    // The key and name are qualified with the reg alias, so they cannot clash with the columns of
    // hr or fh of the same name.
    const QString t = IdentificadorSql(Tabela);
    const QString k = QStringLiteral("reg.") + IdentificadorSql(CampoCodigo);
    const QString n = QStringLiteral("reg.") + IdentificadorSql(CampoNome);
    // A record whose name is empty still exists: the key decides "Excluído".
    return QStringLiteral(
               "SELECT hr.codhistoricoregistro, hr.codfuncionario, "
               "cast(to_char(hr.datahora,'DD/MM/YYYY HH24:MI:SS') as varchar(20)) as datahora, "
               "fh.nome as fhnome, hr.modulo, hr.tabelabanco, hr.codregistro, hr.sequenciaregistro, "
               "hr.informacoes, cast((case when %1 is null then 'Excluído' else cast(%2 as varchar) end) "
               "as varchar(%3)) as %4, hr.tipoalteracao "
               "FROM historicoregistro hr inner join funcionario fh on fh.codfuncionario=hr.codfuncionario "
               "left join %5 reg on %1=hr.codregistro "
               "where hr.datahora >=:d1 and hr.datahora <=:d2 and hr.modulo =:modulo "
               "and case when :tipofuncionario = 'Todos' then true when :tipofuncionario = 'Logado' "
               "then hr.codfuncionario =:codfuncionario END "
               "and case when :tiporegistro = 'Todos' then TRUE when :tiporegistro = 'Selecionado' "
               "then hr.codregistro =:codigo END "
               "order by hr.datahora, hr.codhistoricoregistro")
        .arg(k, n, QString::number(qMax(Tamanho, 8)), IdentificadorSql(CampoNome), t);
}

// The name column's width is Tamanho limited to the range 8 to 40: 60 gives 40 and 3 gives 8.
// Width 0 hides a column.
QList<FieldMeta> CamposHistoricoRegistro(const QString &CampoNome, const QString &RotuloNome, int Tamanho)
{
    auto coluna = [](const QString &nome, const QString &rotulo, int largura) {
        FieldMeta m;
        m.name = nome;
        m.label = rotulo;
        m.width = largura;
        m.visible = largura > 0;
        return m;
    };
    const QString oculta;
    return {coluna(QStringLiteral("codhistoricoregistro"), oculta, 0),
            coluna(QStringLiteral("codfuncionario"), oculta, 0),
            coluna(QStringLiteral("datahora"), QStringLiteral("Data / Hora"), 18),
            coluna(QStringLiteral("fhnome"), QStringLiteral("Funcionário"), 20),
            coluna(QStringLiteral("modulo"), oculta, 0),
            coluna(QStringLiteral("tabelabanco"), oculta, 0),
            coluna(QStringLiteral("codregistro"), QStringLiteral("Código"), 6),
            coluna(QStringLiteral("sequenciaregistro"), oculta, 0),
            coluna(QStringLiteral("informacoes"), oculta, 0),
            coluna(CampoNome.toLower(), RotuloNome, qMin(qMax(Tamanho, 8), 40)),
            coluna(QStringLiteral("tipoalteracao"), QStringLiteral("Operação"), 9)};
}

DataSet *CriarQueryHistoricoRegistro(QObject *pai, const QSqlDatabase &db, const QString &Tabela,
                                     const QString &CampoCodigo, const QString &CampoNome,
                                     const QString &RotuloNome, int Tamanho)
{
    // The names are checked before the DataSet exists, so a raise leaves nothing created under
    // pai.
    ExigirHistorico(db, Tabela, CampoCodigo, CampoNome);
    auto *q = new DataSet(pai, db);
    q->setObjectName(QStringLiteral("QHistoricoRegistro"));
    q->setSql(SqlHistoricoRegistro(Tabela, CampoCodigo, CampoNome, Tamanho));
    q->setFieldMeta(CamposHistoricoRegistro(CampoNome, RotuloNome, Tamanho));
    q->setReadOnly(true);
    return q;
}
