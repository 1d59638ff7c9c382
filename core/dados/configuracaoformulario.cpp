/*
 * Reads and writes a user's layout for one window in two tables: one configuracaoformulario row
 * per user and window, holding the last sort code, and configuracaoformulariolistas rows per grid,
 * holding font size, bold flag, sort text and the column list. Columns are stored as compact JSON
 * written by ColunasParaBytes and checked by ColunasDeBytes, which refuses anything without the
 * marker and version. Both reading and writing pick the lowest-keyed row when duplicates exist, so
 * the row written is the row read back. Writing runs in one transaction, updating rows that exist
 * and inserting the rest.
 */
#include "core/dados/configuracaoformulario.h"

#include "core/base/erros.h"
#include "core/dados/consultasql.h"
#include "core/dados/transacao.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Written into every column blob and required on reading: raising kVersao makes every layout
// stored under the old value read as none, and the grids keep their design.
const QString kMarcador = QStringLiteral("prontivex.layoutgrade");
constexpr int kVersao = 1;

} // namespace

// Returns the first grid with exactly that name, or null. The pointer points into grades, so
// appending to the list may invalidate it.
const TLayoutGrade *TLayoutFormulario::grade(const QString &nomeLista) const
{
    for (const TLayoutGrade &g : grades)
        if (g.nomeLista == nomeLista)
            return &g;
    return nullptr;
}

// The columns keep their list order inside the array, which is what fixes their display order when
// read back.
QByteArray ColunasParaBytes(const QList<TColunaLayout> &colunas)
{
    QJsonArray lista;
    for (const TColunaLayout &c : colunas)
        lista.append(QJsonObject{{QStringLiteral("campo"), c.campo},
                                 {QStringLiteral("titulo"), c.titulo},
                                 {QStringLiteral("largura"), c.largura},
                                 {QStringLiteral("visivel"), c.visivel}});
    const QJsonObject raiz{{QStringLiteral("formato"), kMarcador},
                           {QStringLiteral("versao"), kVersao},
                           {QStringLiteral("colunas"), lista}};
    return QJsonDocument(raiz).toJson(QJsonDocument::Compact);
}

std::optional<QList<TColunaLayout>> ColunasDeBytes(const QByteArray &bytes)
{
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &erro);
    // Malformed JSON or a top-level array gives none, not an empty list, so the caller can tell
    // bytes that are not this format from a layout with no columns.
    if (erro.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject raiz = doc.object();
    // A valid JSON object of another format, another version or without a colunas array is refused
    // the same way.
    if (raiz.value(QStringLiteral("formato")).toString() != kMarcador
        || raiz.value(QStringLiteral("versao")).toInt() != kVersao || !raiz.value(QStringLiteral("colunas")).isArray())
        return std::nullopt;
    QList<TColunaLayout> colunas;
    for (const QJsonValue &v : raiz.value(QStringLiteral("colunas")).toArray()) {
        const QJsonObject o = v.toObject();
        const QString campo = o.value(QStringLiteral("campo")).toString();
        // One column without a field name refuses the whole list, not just that entry.
        if (campo.isEmpty())
            return std::nullopt;
        // A missing title reads as empty, a negative or missing width is clamped to 0 (the grid's
        // own width), and a missing visivel counts as visible.
        colunas.append({campo, o.value(QStringLiteral("titulo")).toString(),
                        std::max(0, o.value(QStringLiteral("largura")).toInt()),
                        o.value(QStringLiteral("visivel")).toBool(true)});
    }
    return colunas;
}

// Returns none only when the window has no row; a window row without grid rows gives an empty
// grades list.
std::optional<TLayoutFormulario> LerConfiguracaoFormulario(int codfuncionario, const QString &formulario,
                                                           const QSqlDatabase &db)
{
    QSqlQuery q = ExecutarConsulta(db,
                           QStringLiteral("SELECT codconfiguracaoformulario, codigoultimaordenacao FROM configuracaoformulario "
                                          "where codfuncionario = ? and formulario = ? "
                                          "order by codconfiguracaoformulario limit 1"),
                           {codfuncionario, formulario});
    if (!q.next())
        return std::nullopt;
    const int codigo = q.value(0).toInt();
    TLayoutFormulario r;
    r.codigoUltimaOrdenacao = q.value(1).toInt();
    // Ends the first result before the grid query is executed on the same connection.
    q.finish();
    QSqlQuery g = ExecutarConsulta(db,
                           QStringLiteral("SELECT nomelista, lista, tamanhofonte, ordenacao, negrito "
                                          "FROM configuracaoformulariolistas where codconfiguracaoformulario = ? "
                                          "order by configuracaoformulariolistas"),
                           {codigo});
    while (g.next()) {
        const QString nome = g.value(0).toString();
        if (r.grade(nome))
            continue; // the first row of a grid is the one in force
        // Refused column bytes become none here. The indexes follow the member order of
        // TLayoutGrade, so value(4) (negrito) comes before value(3) (ordenacao).
        r.grades.append({nome, ColunasDeBytes(g.value(1).toByteArray()), g.value(2).toInt(), g.value(4).toBool(),
                         g.value(3).toString()});
    }
    return r;
}

void GravarConfiguracaoFormulario(int codfuncionario, const QString &formulario, const TLayoutFormulario &layout,
                                  const QSqlDatabase &db)
{
    // Nothing is confirmed before t.confirmar() at the end, so a raise from any query or from
    // Falhar leaves the transaction unconfirmed.
    Transacao t(db);
    QSqlQuery q = ExecutarConsulta(db,
                           QStringLiteral("SELECT codconfiguracaoformulario FROM configuracaoformulario "
                                          "where codfuncionario = ? and formulario = ? "
                                          "order by codconfiguracaoformulario limit 1"),
                           {codfuncionario, formulario});
    // The same lowest-keyed row that LerConfiguracaoFormulario reads, so that row is the one
    // updated.
    int codigo = 0;
    if (q.next()) {
        codigo = q.value(0).toInt();
        q.finish();
        ExecutarConsulta(db, QStringLiteral("update configuracaoformulario set codigoultimaordenacao = ? "
                                    "where codconfiguracaoformulario = ?"),
                 {layout.codigoUltimaOrdenacao, codigo});
    } else {
        q.finish();
        QSqlQuery i = ExecutarConsulta(db,
                               QStringLiteral("insert into configuracaoformulario (codfuncionario, formulario, "
                                              "codigoultimaordenacao) values (?, ?, ?) returning codconfiguracaoformulario"),
                               {codfuncionario, formulario, layout.codigoUltimaOrdenacao});
        // Without the returned key the grid rows would have no parent row, so the write stops here
        // with a raise.
        if (!i.next())
            Falhar(QStringLiteral("Configuração do formulário %1 não gravada.").arg(formulario));
        codigo = i.value(0).toInt();
    }
    // Each grid is matched by name to its lowest-keyed stored row; stored grids that are missing
    // from layout are left untouched.
    for (const TLayoutGrade &g : layout.grades) {
        QSqlQuery e = ExecutarConsulta(db,
                               QStringLiteral("select configuracaoformulariolistas from configuracaoformulariolistas "
                                              "where codconfiguracaoformulario = ? and nomelista = ? "
                                              "order by configuracaoformulariolistas limit 1"),
                               {codigo, g.nomeLista});
        // Columns that are none become a null value: an update then leaves lista out, so the
        // stored columns survive, while the first insert of a grid stores lista as null.
        const QVariant bytes = g.colunas ? QVariant(ColunasParaBytes(*g.colunas)) : QVariant();
        if (e.next()) {
            const int linha = e.value(0).toInt();
            e.finish();
            if (g.colunas)
                ExecutarConsulta(db, QStringLiteral("update configuracaoformulariolistas set lista = ?, tamanhofonte = ?, "
                                            "ordenacao = ?, negrito = ? where configuracaoformulariolistas = ?"),
                         {bytes, g.tamanhoFonte, g.ordenacao, g.negrito, linha});
            else
                ExecutarConsulta(db, QStringLiteral("update configuracaoformulariolistas set tamanhofonte = ?, "
                                            "ordenacao = ?, negrito = ? where configuracaoformulariolistas = ?"),
                         {g.tamanhoFonte, g.ordenacao, g.negrito, linha});
        } else {
            e.finish();
            ExecutarConsulta(db, QStringLiteral("insert into configuracaoformulariolistas (codconfiguracaoformulario, nomelista, "
                                        "lista, tamanhofonte, ordenacao, negrito) values (?, ?, ?, ?, ?, ?)"),
                     {codigo, g.nomeLista, bytes, g.tamanhoFonte, g.ordenacao, g.negrito});
        }
    }
    // Reached only after the window row and every grid row are written.
    t.confirmar();
}
