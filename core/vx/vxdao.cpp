/*
 * Holds the untyped core behind every typed DAO: it builds statements from accumulated conditions,
 * order and bound parameters, runs them, and maps rows to and from entities through the mapping's
 * Rtti. The base statement lives in m_query->SQL(). GarantirSelect fills it with the plain select
 * when nothing else set it, and AddWhere, Order and the finds build on it. m_where, m_order and
 * m_params accumulate until Limpar clears them, which each find does on success and on failure.
 * Writes run their own statements with bound parameters, and the upserts take different paths for
 * MySQL and PostgreSQL inside a Transacao.
 */
#include "core/vx/vxdao.h"

#include "core/base/erros.h"
#include "core/dados/metadados.h"
#include "core/dados/transacao.h"
#include "core/vx/rtti.h"
#include "core/vx/vxpoolquery.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlRecord>
#include <cmath>

namespace vx {

// A function-local static, so one hook serves every DAO. Find tests whether it is set before it
// starts timing.
std::function<void(const QString &)> &LogTempoDAO()
{
    static std::function<void(const QString &)> gancho;
    return gancho;
}

namespace {

// Reads raise a plain error with the same message, whatever raised it.
[[noreturn]] void RelancarSimples()
{
    throw ErroPrx(TextoExcecaoAtual());
}

void Executar(QSqlQuery &q)
{
    // A failed exec becomes a Falhar with the driver's error text, so nothing is mapped from a
    // query that did not run.
    if (!q.exec())
        Falhar(q.lastError().text());
}

} // namespace

// m_mysql is read from the query before m_sql is built with the PostgreSQL flag !m_mysql. This
// relies on the header declaring m_query, m_mysql, m_sql and m_lista in that order.
DaoVx::DaoVx(const MapaVx &mapa, std::unique_ptr<ListaVx> lista, const QSqlDatabase &aConnection, bool CriaConMy)
    : m_query(TvxQuery::New(aConnection, CriaConMy)), m_mysql(m_query->IsMySQL()), m_sql(mapa, !m_mysql),
      m_lista(std::move(lista))
{
}

DaoVx::~DaoVx() = default;

// ---- Statement state ----

void DaoVx::GarantirSelect()
{
    // Only an empty statement is replaced, so a select set by Campos, CamposAgrupado or a count is
    // kept.
    if (m_query->SQL().isEmpty())
        m_query->SQL() = m_sql.Select();
}

void DaoVx::AdicionarWhere(const QString &texto)
{
    // Conditions are joined with "and". AddWhereOr wraps its own group in parentheses so its "or"s
    // do not mix with these.
    if (!m_where.isEmpty())
        m_where += QLatin1String(" and ");
    m_where += texto;
}

// The base statement in m_query->SQL() is left as it is. Only conditions, order and parameters go.
void DaoVx::Limpar()
{
    m_where.clear();
    m_order.clear();
    m_params.clear();
}

QString DaoVx::MontarWhereOrder() const
{
    QString texto = m_query->SQL();
    if (!m_where.isEmpty()) {
        const int posOrder = LastPosText(QStringLiteral(" order by "), texto);
        const int posGroup = LastPosText(QStringLiteral(" group by "), texto);
        // Positions are read as 1-based, with 0 for not found. The where goes before whichever of
        // " group by " and " order by " comes first. For "select a from t group by a order by a"
        // that is the group by. With neither clause, pos is 0 and the where is appended.
        const int pos = posGroup > 0 && (posOrder == 0 || posGroup < posOrder) ? posGroup : posOrder;
        // left(pos - 1) keeps the text before the space that opens the clause, and mid(pos - 1)
        // puts the clause back after the conditions.
        if (pos == 0)
            texto += QLatin1String(" where ") + m_where;
        else
            texto = texto.left(pos - 1) + QLatin1String(" where ") + m_where + QLatin1Char(' ') + texto.mid(pos - 1);
    }
    // The order set by Order always goes at the very end, after any clause already in the base
    // text.
    if (!m_order.isEmpty())
        texto += QLatin1String(" order by ") + m_order;
    return texto;
}

// ---- Conditions, base statement, order ----

void DaoVx::AddWhere(const QList<TCampoValor> &aCampos)
{
    GarantirSelect();
    const QString w = Rtti().AddWhere(aCampos, tAddAnd, m_params);
    // Rtti may produce blank text or "()" when no condition results. These are dropped so that no
    // dangling "and" is added.
    if (!w.trimmed().isEmpty() && w != QLatin1String("()"))
        AdicionarWhere(w);
}

void DaoVx::AddWhereOr(const QList<TCampoValor> &aCampos)
{
    GarantirSelect();
    const QString w = Rtti().AddWhere(aCampos, tAddOr, m_params);
    if (!w.trimmed().isEmpty() && w != QLatin1String("()"))
        AdicionarWhere(QLatin1Char('(') + w + QLatin1Char(')'));
}

void DaoVx::AddEmpresaID(qint32 aValue)
{
    // On PostgreSQL this adds nothing. On MySQL it adds a filter only when the mapping has an
    // empresa_id column.
    if (!m_mysql)
        return;
    GarantirSelect();
    if (Rtti().TemEmpresaID())
        AddWhere({CriarCampoValorString(QStringLiteral("empresa_id"), QString::number(aValue), twIgual)});
}

void DaoVx::AddWhereUpdateAt(const QString &aValue)
{
    if (aValue != QLatin1String("todos") && !aValue.trimmed().isEmpty())
        AddWhere({CriarCampoValorString(QStringLiteral("updated_at"), aValue, twMaior)});
}

void DaoVx::Campos(const QStringList &aCampos)
{
    // This replaces the base statement and drops earlier conditions, so in a chain it must come
    // before AddWhere and Order.
    m_query->SQL() = m_sql.Select(aCampos);
    Limpar();
}

void DaoVx::CamposAgrupado(const QList<TCampoAgrupado> &aCampos)
{
    m_query->SQL() = m_sql.SelectAgrupado(aCampos);
    Limpar();
}

void DaoVx::Order(const QList<TCampoOrder> &aCampos)
{
    GarantirSelect();
    // Each call replaces the previous order instead of adding to it.
    m_order = m_sql.Order(aCampos);
}

// ---- Reads ----

void DaoVx::Find(int Limit)
{
    const bool medir = static_cast<bool>(LogTempoDAO());
    QElapsedTimer relogio;
    if (medir)
        relogio.start();
    try {
        GarantirSelect();
        QString sql = MontarWhereOrder();
        // A Limit of 0 or less means no limit.
        if (Limit > 0)
            sql += QLatin1String(" limit ") + QString::number(Limit) + QLatin1Char(' ');
        // The third argument is true on an ephemeral connection or with more than
        // MaxParametrosPool parameters. That is the case the header says runs on a query of its
        // own.
        QueryEmprestada q(Conn(), sql, m_query->ConexaoEfemera() || m_params.size() > MaxParametrosPool);
        AplicarParametros(*q, m_params);
        // restart() returns the elapsed time and starts again, so tMonta, tBanco and tDto measure
        // three consecutive phases.
        const qint64 tMonta = medir ? relogio.restart() : 0;
        Executar(*q);
        const qint64 tBanco = medir ? relogio.restart() : 0;
        Rtti().DataSetToEntityList(*q, *m_lista);
        if (medir) {
            const qint64 tDto = relogio.elapsed();
            LogTempoDAO()(QStringLiteral("DAO %1: %2 reg | monta SQL %3 ms, banco %4 ms, monta DTO %5 ms")
                              .arg(Rtti().NomeDoTipo())
                              .arg(m_lista->Count())
                              .arg(tMonta)
                              .arg(tBanco)
                              .arg(tDto));
        }
    } catch (...) {
        // Conditions are cleared on failure too, so they cannot leak into the next find. The error
        // is raised again as a plain ErroPrx with the same message.
        Limpar();
        RelancarSimples();
    }
    // Only the conditions are cleared here, so the base statement stays for the next Find.
    Limpar();
}

void DaoVx::FindOffset(int Limit, int Offset)
{
    try {
        GarantirSelect();
        QString sql = MontarWhereOrder();
        if (Limit > 0)
            sql += QLatin1String(" limit ") + QString::number(Limit) + QLatin1String(" offset ") + QString::number(Offset);
        m_query->Open(sql, m_params);
        Rtti().DataSetToEntityList(m_query->DataSet(), *m_lista);
    } catch (...) {
        m_query->Close();
        // Unlike Find, this clears the base statement too, so a Campos selection serves a single
        // page.
        m_query->SQL().clear();
        Limpar();
        RelancarSimples();
    }
    m_query->Close();
    m_query->SQL().clear();
    Limpar();
}

int DaoVx::Count()
{
    GarantirSelect();
    const QString base = m_query->SQL();
    // The order is removed only while counting. For example, base "select * from t" with where "a
    // = ?" becomes "select count(*) as qtd from (select * from t where a = ?) as qcount".
    const QString ordem = m_order;
    m_order.clear();
    // Order and base statement are restored, and conditions and parameters are kept, so that
    // FindPage can run FindOffset with them next.
    auto restaurar = [&] {
        m_order = ordem;
        m_query->Close();
        m_query->SQL() = base;
    };
    int total = 0;
    try {
        m_query->Open(QLatin1String("select count(*) as qtd from (") + MontarWhereOrder() + QLatin1String(") as qcount"),
                      m_params);
        total = m_query->FieldByName(QStringLiteral("qtd")).value().toInt();
    } catch (...) {
        restaurar();
        throw;
    }
    restaurar();
    return total;
}

int DaoVx::FindPage(int &Limit, int &Offset)
{
    // Limit 0 or 1 becomes 1, and any Offset below 1 becomes 0. Both are references, so
    // TvxDAO::FindPage reports the normalised values.
    if (Limit < 2)
        Limit = 1;
    if (Offset < 1)
        Offset = 0;
    int total = 0;
    try {
        total = Count();
    } catch (...) {
        Limpar();
        throw;
    }
    // A total of 0 empties the list and clears the conditions without running the page query.
    if (total == 0) {
        m_lista->Clear();
        Limpar();
        return 0;
    }
    FindOffset(Limit, Offset);
    return total;
}

QSqlField DaoVx::FindField(const QString &aField)
{
    const QString nome = Rtti().GetNomeCampo(aField);
    GarantirSelect();
    QSqlField campo;
    try {
        m_query->Open(MontarWhereOrder(), m_params);
        campo = m_query->FieldByName(nome);
    } catch (...) {
        Limpar();
        throw;
    }
    Limpar();
    return campo;
}

// ---- Writes ----

void DaoVx::ExecutarComParametros(const QString &sql, const TvxParams &params)
{
    QueryEmprestada q(Conn(), sql, m_query->ConexaoEfemera() || params.size() > MaxParametrosPool);
    AplicarParametros(*q, params);
    Executar(*q);
}

void DaoVx::Insert(bool IgnoreAutoInc, const QList<TvxEntidade *> &Lista, qint32 Empresa_Id)
{
    // An empty list runs no statement.
    if (Lista.isEmpty())
        return;
    if (Empresa_Id > 0)
        for (TvxEntidade *e : Lista)
            Rtti().SetEmpresaID(Empresa_Id, *e);
    const int N = Rtti().QtdCamposInsert(IgnoreAutoInc);
    // Rows per statement are MaxValoresInsert divided by the field count, and at least 1. With 12
    // fields that gives 59999 / 12 = 4999 rows. With no fields the whole list goes at once.
    const qsizetype porComando = N > 0 ? qMax<qsizetype>(1, MaxValoresInsert / N) : Lista.size();
    // The base statement is cleared however Insert ends.
    auto fim = qScopeGuard([&] { m_query->SQL().clear(); });
    // A list that fits in one statement runs without an explicit transaction.
    if (Lista.size() <= porComando) {
        TvxParams params;
        const QString sql = m_sql.InsertList(IgnoreAutoInc, QList<const TvxEntidade *>(Lista.cbegin(), Lista.cend()), params);
        ExecutarComParametros(sql, params);
        return;
    }
    // Over the protocol's parameter limit: statements of at most MaxValoresInsert values, all
    // in one transaction. Chunks of the same size share one prepared statement.
    // the query goes after the transaction has ended either way
    std::unique_ptr<QSqlQuery, void (*)(QSqlQuery *)> q(nullptr, &TvxPoolQuery::Devolver);
    Transacao transacao(Conn());
    QString sqlAnterior;
    for (qsizetype i = 0; i < Lista.size(); i += porComando) {
        // The last chunk may be shorter. For 10,000 rows at 4999 per statement the chunks are
        // 4999, 4999 and 2, and the third text differs, so it gets a newly obtained query.
        const qsizetype n = qMin(porComando, Lista.size() - i);
        QList<const TvxEntidade *> parte(Lista.cbegin() + i, Lista.cbegin() + i + n);
        TvxParams params;
        const QString sql = m_sql.InsertList(IgnoreAutoInc, parte, params);
        // A pooled query is obtained again only when the statement text changes.
        if (!q || sql != sqlAnterior) {
            q.reset(TvxPoolQuery::Obter(Conn(), sql, true));
            sqlAnterior = sql;
        }
        AplicarParametros(*q, params);
        Executar(*q);
    }
    // Reached only when every chunk has run; an exception skips the confirmation.
    transacao.confirmar();
}

void DaoVx::Update(const TvxEntidade &aValue)
{
    TvxParams params;
    const QString sql = m_sql.Update(aValue, params);
    ExecutarComParametros(sql, params);
}

void DaoVx::Update(const QStringList &aCampos, const TvxEntidade &aValue)
{
    TvxParams params;
    const QString sql = m_sql.Update(aValue, aCampos, params);
    ExecutarComParametros(sql, params);
}

void DaoVx::Update(const QList<TCampoValor> &aCampos, const QList<TCampoValor> &aChaves)
{
    TvxParams params;
    const QString sql = m_sql.Update(aCampos, aChaves, params);
    ExecutarComParametros(sql, params);
}

void DaoVx::Delete(const QString &aField, qint32 aValue, qint32 Empresa_Id)
{
    TvxParams params;
    const QString sql = m_sql.Delete(aField, aValue, Empresa_Id, params);
    auto fim = qScopeGuard([&] { m_query->SQL().clear(); });
    // This overload runs on the DAO's own query instead of a borrowed one.
    m_query->ExecSQL(sql, params);
}

void DaoVx::Delete(const QList<TCampoValor> &aCampos, qint32 Empresa_Id)
{
    TvxParams params;
    const QString sql = m_sql.Delete(aCampos, Empresa_Id, params);
    ExecutarComParametros(sql, params);
}

void DaoVx::InsertOrUpdate(TvxEntidade &aValue, qint32 Empresa_Id)
{
    // Empresa_Id is used only on the MySQL path.
    if (m_mysql)
        InsertOrUpdateMy(aValue, Empresa_Id);
    else
        InsertOrUpdatePg(aValue);
}

void DaoVx::GerarPKPg(TvxEntidade &aValue)
{
    QString tabela, coluna;
    if (!Rtti().PKPgParaGerar(aValue, tabela, coluna))
        return;
    // Table and column are checked against the catalogue and then passed to pg_get_serial_sequence
    // as bound parameters, not as text.
    ExigirColuna(Conn(), tabela, coluna);
    TvxParams params;
    const QString sql = QLatin1String("select nextval(pg_get_serial_sequence(")
                        + AdicionarParametroVx(params, QMetaType::fromType<QString>(), tabela) + QLatin1String(", ")
                        + AdicionarParametroVx(params, QMetaType::fromType<QString>(), coluna) + QLatin1String("))");
    QueryEmprestada q(Conn(), sql, m_query->ConexaoEfemera());
    AplicarParametros(*q, params);
    Executar(*q);
    if (q->first()) {
        const qint64 id = q->value(0).toLongLong();
        // A missing row or an id of 0 leaves the entity's key as it was.
        if (id > 0)
            Rtti().SetPKPg(aValue, id);
    }
}

// Writes the record's generated fields into the entity's table: an UPDATE of the row the
// original record came from, or an INSERT without one. Columns are checked against the
// catalogue before they reach the text.
void DaoVx::GravarRegistro(const QSqlRecord &registro, const QSqlRecord *original)
{
    const QSqlDatabase db = Conn();
    const QString tabela = Rtti().TableName(false);
    ExigirTabela(db, tabela);
    QStringList colunas;
    QVariantList valores;
    for (int i = 0; i < registro.count(); ++i) {
        // Only fields marked generated are written. The callers clear every flag first, so only
        // the fields marked again after that are written.
        if (!registro.isGenerated(i))
            continue;
        const QSqlField f = registro.field(i);
        ExigirColuna(db, tabela, f.name());
        colunas << IdentificadorSql(db, f.name());
        // A null field is bound as a null variant of the field's own type.
        valores << (f.isNull() ? QVariant(f.metaType()) : f.value());
    }
    // A record with nothing to write runs no statement.
    if (colunas.isEmpty())
        return;
    QString sql;
    // The values come first and the key values follow, matching the SET placeholders and then the
    // WHERE ones. Columns a and b with key id give "UPDATE t SET a = ?, b = ? WHERE id = ?", bound
    // as a, b, id.
    QVariantList ligar = valores;
    if (original) {
        QStringList onde;
        for (const PropriedadeVx &p : Rtti().Mapa().Propriedades()) {
            if (!p.IsChave(IsPg()))
                continue;
            const QString nome = p.NomeCampoTabela(IsPg(), false);
            const int i = original->indexOf(nome);
            // A key column absent from the read record fails before anything is written.
            if (i < 0)
                Falhar(QStringLiteral("A chave %1 da tabela %2 não foi lida.").arg(nome, tabela));
            ExigirColuna(db, tabela, nome);
            onde << IdentificadorSql(db, nome) + QLatin1String(" = ?");
            // Key values come from the original record, so the statement targets the row as it was
            // read.
            ligar << original->value(i);
        }
        // A mapping with no key fails instead of updating the whole table.
        if (onde.isEmpty())
            Falhar(QStringLiteral("A tabela %1 não tem chave para a gravação.").arg(tabela));
        QStringList sets;
        for (const QString &c : std::as_const(colunas))
            sets << c + QLatin1String(" = ?");
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                  .arg(IdentificadorSql(db, tabela), sets.join(QLatin1String(", ")), onde.join(QLatin1String(" AND ")));
    } else {
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(IdentificadorSql(db, tabela), colunas.join(QLatin1String(", ")),
                       QStringList(colunas.size(), QStringLiteral("?")).join(QLatin1String(", ")));
    }
    QueryEmprestada q(db, sql, m_query->ConexaoEfemera());
    for (int i = 0; i < ligar.size(); ++i)
        q->bindValue(i, ligar.at(i));
    Executar(*q);
}

void DaoVx::InsertOrUpdatePg(TvxEntidade &aValue)
{
    // Reading, key generation and the write share one transaction. The refreshing select after
    // confirmar runs outside it.
    Transacao transacao(Conn());
    QSqlRecord registro;
    bool existe = false;
    {
        TvxParams params;
        QueryEmprestada q(Conn(), m_sql.MontaTable(aValue, params), m_query->ConexaoEfemera());
        AplicarParametros(*q, params);
        Executar(*q);
        // existe tells whether the row is there. The record still carries the column layout when
        // it is not.
        existe = q->first();
        registro = q->record();
    }
    const QSqlRecord original = registro;
    // A sequence value is drawn only for a new row.
    if (!existe)
        GerarPKPg(aValue);
    Rtti().SetPKPgNaEntidade(registro, aValue);
    for (int i = 0; i < registro.count(); ++i)
        registro.setGenerated(i, false);
    Rtti().EntityToDataSet(registro, aValue, false);
    GravarRegistro(registro, existe ? &original : nullptr);
    transacao.confirmar();

    // joined and database-computed columns reach the caller
    TvxParams params;
    // The entity is read again after the commit, so the caller sees the stored row.
    QueryEmprestada q(Conn(), m_sql.SelectItem(aValue, params), m_query->ConexaoEfemera());
    AplicarParametros(*q, params);
    Executar(*q);
    if (q->first())
        Rtti().DataSetToEntity(q->record(), aValue);
}

void DaoVx::InsertSemPkERetorno(const TvxEntidade &Item)
{
    // Supported on PostgreSQL only.
    if (m_mysql)
        Falhar(QStringLiteral("Função não suportada para Mysql"));
    auto fim = qScopeGuard([&] {
        m_query->Close();
        m_query->SQL().clear();
    });
    Transacao transacao(Conn());
    TvxParams params;
    m_query->Open(m_sql.MontaTable(Item, params), params);
    const bool existe = m_query->TemRegistro();
    QSqlRecord registro = m_query->DataSet().record();
    const QSqlRecord original = registro;
    m_query->Close();
    for (int i = 0; i < registro.count(); ++i)
        registro.setGenerated(i, false);
    Rtti().EntityToDataSet(registro, Item, true);
    GravarRegistro(registro, existe ? &original : nullptr);
    transacao.confirmar();
}

void DaoVx::InsertOrUpdateMy(TvxEntidade &aValue, qint32 EmpresaID)
{
    if (EmpresaID > 0)
        Rtti().SetEmpresaID(EmpresaID, aValue);
    auto fim = qScopeGuard([&] {
        m_query->Close();
        m_query->SQL().clear();
    });
    Transacao transacao(Conn());
    TvxParams params;
    m_query->Open(m_sql.MontaVerificaExiste(aValue, params), params);
    const bool existe = m_query->TemRegistro();
    m_query->Close();
    params.clear();
    // InsertItem gets true when the row does not exist, that is, when an insert is wanted.
    m_query->ExecSQL(m_sql.InsertItem(!existe, aValue, params), params);
    // An existing row keeps the entity's own auto-increment value. A new one takes UltimoId from
    // the statement just executed.
    const qint64 id = existe ? Rtti().GetAutoIncMy(aValue) : m_query->UltimoId();
    Rtti().SetAutoIncMY(id, aValue);
    transacao.confirmar();
    params.clear();
    m_query->Open(m_sql.SelectItem(aValue, params), params);
    if (m_query->TemRegistro())
        Rtti().DataSetToEntity(m_query->DataSet().record(), aValue);
}

// ---- Synchronisation ----

void DaoVx::CondicoesAtualizacao(const TAtualizacaoBase &att, bool comData)
{
    // Without comData, for example in MaiorAtualizacao, no start date is applied, so every row of
    // the company counts.
    if (comData && !DataVazia(att.DataInicio))
        AddWhere({CriarCampoValorDateTime(QStringLiteral("updated_at"), att.DataInicio, twMaior)});
    if (m_mysql && att.Empresa_id > 0)
        AddEmpresaID(att.Empresa_id);
}

void DaoVx::ContarAtualizacao(TAtualizacaoBase &att)
{
    att.QtdPagina = 0;
    auto fim = qScopeGuard([&] {
        m_query->Close();
        m_query->SQL().clear();
        Limpar();
    });
    // The count statement replaces the base statement, and Limpar runs after it so conditions
    // start empty.
    m_query->SQL() = m_sql.Count();
    Limpar();
    CondicoesAtualizacao(att, true);
    m_query->Open(MontarWhereOrder(), m_params);
    att.QtdRegistros = m_query->FieldByName(QStringLiteral("qtd")).value().toInt();
    // Pages are rounded up. With 250 rows and a TamanhoPagina of 100 this gives 3.
    att.QtdPagina = static_cast<int>(std::ceil(static_cast<double>(att.QtdRegistros) / SqlVx::TamanhoPagina));
}

void DaoVx::MaiorAtualizacao(TAtualizacaoBase &att)
{
    auto fim = qScopeGuard([&] {
        m_query->Close();
        m_query->SQL().clear();
        Limpar();
    });
    m_query->SQL() = m_sql.MaxUpdate();
    Limpar();
    CondicoesAtualizacao(att, false);
    m_query->Open(MontarWhereOrder(), m_params);
    const QSqlField f = m_query->FieldByName(QStringLiteral("max"));
    // A null or empty maximum falls back to DataInicio. DataInicio then takes MaxDate, so the next
    // synchronisation starts from there.
    att.MaxDate = f.isNull() ? QDateTime() : VarParaDataHora(f.value());
    if (DataVazia(att.MaxDate))
        att.MaxDate = att.DataInicio;
    att.DataInicio = att.MaxDate;
}

void DaoVx::FindUpdate(TAtualizacaoBase &att, ListaVx &novaLista, const std::function<void()> &entregar)
{
    // Counting and the maximum run only for page 1. The maximum runs after the page is read, so
    // page 1 is still filtered by the old DataInicio.
    if (att.Pagina == 1)
        ContarAtualizacao(att);
    {
        auto fim = qScopeGuard([&] {
            m_query->Close();
            m_query->SQL().clear();
            Limpar();
        });
        m_query->SQL() = m_sql.SelectPaginado(att.Pagina);
        Limpar();
        CondicoesAtualizacao(att, true);
        m_query->Open(MontarWhereOrder(), m_params);
        Rtti().DataSetToEntityList(m_query->DataSet(), novaLista);
    }
    // The list is delivered after the guard has closed the query and cleared the state.
    entregar();
    if (att.Pagina == 1)
        MaiorAtualizacao(att);
}

QString DaoVx::UltimoUpdateCom(const std::function<void()> &condicao)
{
    auto fim = qScopeGuard([&] {
        m_query->Close();
        m_query->SQL().clear();
        Limpar();
    });
    m_query->SQL() = m_sql.UltimoUpdate();
    Limpar();
    // The caller's conditions are added after Limpar, so they apply to the UltimoUpdate statement.
    condicao();
    m_query->Open(MontarWhereOrder(), m_params);
    const QSqlField f = m_query->FieldByName(QStringLiteral("updated_at"));
    const QDateTime d = f.isNull() ? QDateTime() : VarParaDataHora(f.value());
    // an empty table reads as the zero moment of the stored forms
    return DataVazia(d) ? QStringLiteral("1899-12-30 00:00:00") : d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString DaoVx::UltimoUpdateData(qint32 Empresa_Id)
{
    // On PostgreSQL AddEmpresaID adds nothing, so the latest update across the whole table is
    // returned.
    return UltimoUpdateCom([&] { AddEmpresaID(Empresa_Id); });
}

QString DaoVx::UltimoUpdateCl(const QString &CnpjEmitente)
{
    return UltimoUpdateCom(
        [&] { AddWhere({CriarCampoValorString(QStringLiteral("cnpjemitente"), CnpjEmitente, twIgual)}); });
}

void DaoVx::ExecuteQuery(const QString &aQuery)
{
    auto fim = qScopeGuard([&] { m_query->SQL().clear(); });
    // The statement is cleared before the check, so an empty command also leaves no base statement
    // behind.
    m_query->SQL().clear();
    if (aQuery.trimmed().isEmpty())
        Falhar(QStringLiteral("Comando SQL vazio."));
    // The text runs as given, with no bound parameters.
    m_query->ExecSQL(aQuery);
}

} // namespace vx
