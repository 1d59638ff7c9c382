#include "timekeeping/ponto/vinculopontos.h"

#include "core/base/documentos.h"
#include "core/base/funcoesuteis.h"
#include "core/dados/consultasql.h"

#include <QVariant>

namespace {

const QString kContexto = QStringLiteral("Erro ao vincular marcações a funcionários");


} // namespace

QString LayoutDaPortaria(const QString &Portaria)
{
    const QString p = Portaria.trimmed();
    if (p.isEmpty() || p == u"1510")
        return QStringLiteral("1510");
    if (p.contains(u"671"))
        return QStringLiteral("671");
    return {};
}

void RemoverTabelasTemporarias(const QSqlDatabase &db, const QStringList &Tabelas)
{
    // DROP ... IF EXISTS would print a notice for every table that is not there.
    QSqlQuery q = ExecutarConsulta(db,
                                   QStringLiteral("SELECT string_agg(n, ', ') FROM unnest(CAST(? AS text[])) n "
                                                  "WHERE to_regclass('pg_temp.' || n) IS NOT NULL"),
                                   {ArrayTextos(Tabelas)}, kContexto);
    const QString existentes = q.next() ? q.value(0).toString() : QString();
    if (!existentes.isEmpty())
        ExecutarComando(db, QStringLiteral("DROP TABLE %1").arg(existentes), kContexto);
}

void CriarMapaIdentificadores(const QSqlDatabase &db, int Codrep, const QString &Layout)
{
    RemoverTabelasTemporarias(db, {QStringLiteral("prx_afd_func"), QStringLiteral("prx_afd_ident3")});
    // The clock's code is a number of ours: written into the DDL, which takes no parameters.
    ExecutarComando(db,
                     QStringLiteral(
                         "CREATE TEMP TABLE prx_afd_func ON COMMIT DROP AS "
                         "SELECT codrepfuncionario, pis, ativo, vinculado, "
                         "       CASE WHEN p ~ '^[0-9]{10,}$' AND p !~ '^0+$' THEN p END AS pisd, "
                         "       CASE WHEN c ~ '^[0-9]{10,}$' AND c !~ '^0+$' THEN c END AS cpfd "
                         "FROM (SELECT codrepfuncionario, pis, ativo, vinculado, "
                         "             CASE WHEN p ~ '^0[0-9]{11}$' THEN substr(p, 2) ELSE p END AS p, "
                         "             CASE WHEN c ~ '^0[0-9]{11}$' THEN substr(c, 2) ELSE c END AS c "
                         "      FROM (SELECT f.codrepfuncionario, pis_armazenado(f.pis) AS pis, "
                         "                   f.datademissao IS NULL AND NOT coalesce(f.demitido, false) AS ativo, "
                         "                   EXISTS (SELECT 1 FROM vinculorepfuncionario v WHERE v.codrep = %1 "
                         "                           AND v.codrepfuncionario = f.codrepfuncionario) AS vinculado, "
                         "                   regexp_replace(coalesce(f.pis, ''), '[^0-9]', '', 'g') AS p, "
                         "                   regexp_replace(coalesce(f.cpf, ''), '[^0-9]', '', 'g') AS c "
                         "            FROM repfuncionario f) a) b")
                         .arg(Codrep), kContexto);
    // The AFD import looks the employee of a stored punch up here.
    ExecutarComando(db, QStringLiteral("ALTER TABLE prx_afd_func ADD PRIMARY KEY (codrepfuncionario)"), kContexto);
    const QString fonte =
        Layout == u"1510"
            ? QStringLiteral("SELECT pisd AS ident, codrepfuncionario, ativo, 0 AS pri FROM prx_afd_func "
                             "WHERE vinculado AND pisd IS NOT NULL")
            : QStringLiteral("SELECT cpfd AS ident, codrepfuncionario, ativo, 0 AS pri FROM prx_afd_func "
                             "WHERE cpfd IS NOT NULL UNION ALL "
                             "SELECT pisd, codrepfuncionario, ativo, 1 FROM prx_afd_func WHERE pisd IS NOT NULL");
    ExecutarComando(db,
                     QStringLiteral("CREATE TEMP TABLE prx_afd_ident3 ON COMMIT DROP AS "
                                    "SELECT DISTINCT ON (ident) ident, codrepfuncionario FROM (%1) x "
                                    "ORDER BY ident, NOT ativo, pri, codrepfuncionario")
                         .arg(fonte), kContexto);
    ExecutarComando(db, QStringLiteral("ALTER TABLE prx_afd_ident3 ADD PRIMARY KEY (ident)"), kContexto);
    ExecutarComando(db, QStringLiteral("ANALYZE prx_afd_ident3"), kContexto);
}

void GarantirMapaPessoas(const QSqlDatabase &db)
{
    QSqlQuery existe = ExecutarConsulta(db, QStringLiteral("SELECT to_regclass('pg_temp.prx_afd_pessoa') IS NOT NULL"),
                                        {}, kContexto);
    if (existe.next() && existe.value(0).toBool())
        return;
    // Each employee's documents, with their statistics: the planner then sees how few share one.
    RemoverTabelasTemporarias(db, {QStringLiteral("prx_afd_docs")});
    ExecutarComando(db,
                    QStringLiteral("CREATE TEMP TABLE prx_afd_docs ON COMMIT DROP AS "
                                   "SELECT codrepfuncionario AS c, pisd AS doc FROM prx_afd_func WHERE pisd IS NOT NULL "
                                   "UNION ALL SELECT codrepfuncionario, cpfd FROM prx_afd_func WHERE cpfd IS NOT NULL"),
                    kContexto);
    ExecutarComando(db, QStringLiteral("ANALYZE prx_afd_docs"), kContexto);
    // a: a document; b: the documents of the employees holding it; e: the employees holding one
    // of those. A punch stores a document as the 12 digits zero-filled, and older rows kept its
    // digits. A value twice in an array costs nothing.
    ExecutarComando(db,
                    QStringLiteral("CREATE TEMP TABLE prx_afd_pessoa ON COMMIT DROP AS "
                                   "SELECT a.doc AS ident, array_agg(f.forma) AS pis, array_agg(e.c) AS funcionarios "
                                   "FROM prx_afd_docs a JOIN prx_afd_docs b ON b.c = a.c "
                                   "JOIN prx_afd_docs e ON e.doc = b.doc "
                                   "CROSS JOIN LATERAL (VALUES (b.doc), (lpad(b.doc, 12, '0'))) f (forma) "
                                   "GROUP BY a.doc"),
                    kContexto);
    ExecutarComando(db, QStringLiteral("ALTER TABLE prx_afd_pessoa ADD PRIMARY KEY (ident)"), kContexto);
}

QString JuncaoPessoa(const QString &Identificador, const QString &Alias)
{
    return QStringLiteral(" LEFT JOIN prx_afd_pessoa %2 ON %2.ident = %1 ").arg(Identificador, Alias);
}

QString CondicaoMesmaPessoa(const QString &Identificador, const QString &Alias, const QString &Marcacao)
{
    // A document nobody holds is still the person of the punches stored with it.
    return QStringLiteral("(%1 IS NOT NULL AND (%3.pis = ANY(coalesce(%2.pis, ARRAY[%1, lpad(%1, 12, '0')])) "
                          "OR %3.codrepfuncionario = ANY(%2.funcionarios)))")
        .arg(Identificador, Alias, Marcacao);
}

QString MarcacoesDaPessoaNoDia(const QString &Identificador, const QString &Alias, const QString &Dia)
{
    // OFFSET 0 keeps the caller's conditions out: the time would send the planner to its index.
    return QStringLiteral("(SELECT * FROM repafdregistro3 m WHERE m.datamarcacao = %1 AND %2 OFFSET 0)")
        .arg(Dia, CondicaoMesmaPessoa(Identificador, Alias, QStringLiteral("m")));
}

int VincularMarcacoesSemFuncionario(const QSqlDatabase &db, int Codrep, const QString &Layout, const QStringList &Pis)
{
    // The stored identifier compared as IdentificadorComparavel does: mask characters out, a
    // leading zero of 12 digits cut, 10 digits at least, all zeros nobody's.
    const QString vinculo =
        Layout == u"1510"
            ? QString()
            : QStringLiteral(", v AS (INSERT INTO vinculorepfuncionario (codrep, codrepfuncionario, codigonorep) "
                             "SELECT DISTINCT CAST(:codrep AS integer), l.codrepfuncionario, l.codrepfuncionario FROM l "
                             "WHERE NOT EXISTS (SELECT 1 FROM vinculorepfuncionario x WHERE x.codrep = :codrep "
                             "AND x.codrepfuncionario = l.codrepfuncionario))");
    QList<QPair<QString, QVariant>> valores{{QStringLiteral("codrep"), Codrep}};
    QString filtro;
    if (!Pis.isEmpty()) {
        filtro = QStringLiteral(" AND r.pis = ANY(CAST(:pis AS text[]))");
        valores.append({QStringLiteral("pis"), ArrayTextos(Pis)});
    }
    // One pass over the punches without employee, each probing the map by its key: no self-join
    // the planner could order badly while the statistics are stale inside an import.
    const QString d = QStringLiteral("translate(r.pis, '., -/()', '')");
    const QString ident = QStringLiteral("CASE WHEN %1 ~ '^0+$' THEN NULL WHEN %1 ~ '^0[0-9]{11}$' THEN substr(%1, 2) "
                                         "WHEN %1 ~ '^[0-9]{10,}$' THEN %1 END")
                              .arg(d);
    QSqlQuery q = ExecutarConsultaNomeada(
        db,
        QStringLiteral("WITH l AS (UPDATE repafdregistro3 r SET codrepfuncionario = i.codrepfuncionario "
                       "  FROM prx_afd_ident3 i "
                       "  WHERE r.codrep = :codrep AND r.codrepfuncionario IS NULL%2 AND i.ident = %3 "
                       "  RETURNING r.codrepfuncionario)%1 "
                       "SELECT count(*) FROM l")
            .arg(vinculo, filtro, ident),
        valores, kContexto);
    return q.next() ? q.value(0).toInt() : 0;
}

int VincularMarcacoesDoFuncionario(const QSqlDatabase &db, int CodFuncionario)
{
    QStringList pis;
    {
        QSqlQuery f = ExecutarConsulta(db, QStringLiteral("SELECT pis, cpf FROM repfuncionario WHERE codrepfuncionario = ?"),
                                       {CodFuncionario}, kContexto);
        if (!f.next())
            return 0;
        // The punches keep the identifier in the PIS form, whether the clock wrote a PIS or a CPF.
        for (int c = 0; c < 2; ++c) {
            const QString d = IdentificadorComparavel(f.value(c).toString());
            if (!d.isEmpty() && !pis.contains(PISArmazenado(d)))
                pis << PISArmazenado(d);
        }
    }
    if (pis.isEmpty())
        return 0;
    QList<QPair<int, QString>> relogios;
    {
        QSqlQuery q = ExecutarConsulta(db,
                                       QStringLiteral("SELECT r.codrep, r.portaria FROM rep r WHERE EXISTS (SELECT 1 "
                                                      "FROM repafdregistro3 m WHERE m.codrep = r.codrep AND "
                                                      "m.codrepfuncionario IS NULL AND m.pis = ANY(CAST(? AS text[]))) "
                                                      "ORDER BY r.codrep"),
                                       {ArrayTextos(pis)}, kContexto);
        while (q.next())
            relogios.append({q.value(0).toInt(), q.value(1).toString()});
    }
    int vinculadas = 0;
    for (const auto &[codrep, portaria] : relogios) {
        const QString layout = LayoutDaPortaria(portaria);
        if (layout.isEmpty())
            continue;
        CriarMapaIdentificadores(db, codrep, layout);
        vinculadas += VincularMarcacoesSemFuncionario(db, codrep, layout, pis);
    }
    return vinculadas;
}
