/*
 * Builds and maintains the per-day timekeeping grid for one employee over a date range, using
 * clock punches, schedules, rotations, holidays, vacations and justified absences.
 * RecalcularPontos loads each source table once for the period and runs CalcularDiaPonto for every
 * day. It then replaces the period's repgerenciamentodeponto rows inside one locked transaction.
 * OrganizarPontos and AtualizaRegistro open the grid through abrirGrade, decide whether to
 * recalculate, and reopen it so it shows the new rows. AtualizarFaltasExtras recomputes the grid's
 * current row in place, and SomarFaltasExtras writes period totals onto the last day's record.
 * Every public entry calls CriarDM first, because the grid dataset and the named queries exist
 * only once the data module has been created.
 */
#include "core/dados/consultasql.h"
#include "timekeeping/ponto/rep_gerenciamento_ponto.h"

#include "core/base/erros.h"
#include "core/base/funcoesuteis.h"
#include "core/base/interacao.h"
#include "core/dados/consultahistorico.h"
#include "core/dados/transacao.h"
#include "core/dados/travas.h"
#include "timekeeping/engine/somahoras.h"
#include "timekeeping/ponto/calculardiaponto.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString kModulo = QStringLiteral("Gerenciamento de Ponto");
const QString kTabela = QStringLiteral("repgerenciamentodeponto");
// Every raw query in this file goes through here, so every failure carries the same error caption.
QSqlQuery executar(const QSqlDatabase &db, const QString &sql, const QVariantList &valores = {})
{
    return ExecutarConsulta(db, sql, valores, QStringLiteral("Erro no comando"));
}

// Reads a column by name and returns an empty string when the column is absent from the record or
// is NULL. This lets one reader serve both `select *` rows and narrower selects.
QString texto(const QSqlRecord &r, const QString &c)
{
    const int i = r.indexOf(c);
    return i < 0 || r.isNull(i) ? QString() : r.value(i).toString();
}

// Reads a flag that is false when the column is missing, NULL or false.
bool marca(const QSqlRecord &r, const QString &c)
{
    const int i = r.indexOf(c);
    return i >= 0 && !r.isNull(i) && r.value(i).toBool();
}

// Reads an integer that is 0 when the column is missing or NULL, so absent codes look like "no
// code".
int inteiro(const QSqlRecord &r, const QString &c)
{
    const int i = r.indexOf(c);
    return i < 0 || r.isNull(i) ? 0 : r.value(i).toInt();
}

// Copies a rephorario row into a THorario. For each of the 8 day types, the columns are that
// type's prefix followed by a fixed suffix.
THorario lerHorario(const QSqlRecord &r)
{
    THorario h;
    h.codrephorario = inteiro(r, QStringLiteral("codrephorario"));
    // Eight day types, indexed as NomeTipoDia numbers them. Each prefix is joined with
    // "ent1".."ent4", "sai1".."sai4", "chcan", "chn" and "horabasedia".
    for (int d = 0; d < 8; ++d) {
        const QString p = NomeTipoDia(d);
        THorarioTipoDia &dia = h.dias[d];
        dia.trabalha = marca(r, p);
        // Four entry/exit pairs per day type. A missing column leaves its slot empty, not absent.
        for (int k = 0; k < 4; ++k) {
            dia.ent[k] = texto(r, p + QStringLiteral("ent%1").arg(k + 1));
            dia.sai[k] = texto(r, p + QStringLiteral("sai%1").arg(k + 1));
        }
        dia.chcan = texto(r, p + QStringLiteral("chcan"));
        dia.chn = texto(r, p + QStringLiteral("chn"));
        dia.horabasedia = texto(r, p + QStringLiteral("horabasedia"));
    }
    h.iniciohoranoturna = texto(r, QStringLiteral("iniciohoranoturna"));
    h.fimhoranoturna = texto(r, QStringLiteral("fimhoranoturna"));
    h.valorhoranoturna = texto(r, QStringLiteral("valorhoranoturna"));
    return h;
}

// Maps a repparametros row to TParametrosPonto. Missing or NULL columns fall back to false, 0 or
// empty through the readers above.
TParametrosPonto lerParametros(const QSqlRecord &r)
{
    TParametrosPonto p;
    p.codrepparametros = inteiro(r, QStringLiteral("codrepparametros"));
    p.extra_antesperiodo1 = marca(r, QStringLiteral("extra_antesperiodo1"));
    p.extra_antesperiodo2 = marca(r, QStringLiteral("extra_antesperiodo2"));
    p.extra_minutosparacontar = inteiro(r, QStringLiteral("extra_minutosparacontar"));
    p.faltas_contarfaltasapartir = inteiro(r, QStringLiteral("faltas_contarfaltasapartir"));
    p.feriado_exibirsomenteponto = marca(r, QStringLiteral("feriado_exibirsomenteponto"));
    p.feriado_usarcargahorariasemfalta = marca(r, QStringLiteral("feriado_usarcargahorariasemfalta"));
    p.compensacao_compensarfaltaeextramesmodia = marca(r, QStringLiteral("compensacao_compensarfaltaeextramesmodia"));
    p.espelho_mostrardsrdescontar = marca(r, QStringLiteral("espelho_mostrardsrdescontar"));
    p.dsr_somarhoras = texto(r, QStringLiteral("dsr_somarhoras"));
    p.dsr_ultimodiadasemana = texto(r, QStringLiteral("dsr_ultimodiadasemana"));
    p.folgatrabalhadacomobh = marca(r, QStringLiteral("folgatrabalhadacomobh"));
    p.folgatrabalhadacomnormaleextra = marca(r, QStringLiteral("folgatrabalhadacomnormaleextra"));
    p.naoexibirdesconsiderados = marca(r, QStringLiteral("naoexibirdesconsiderados"));
    return p;
}

// An employee without a PIS (empty or only zeros) owns the punches recorded under its code.
bool semPis(const QString &pis)
{
    // Spaces count like zeros here. For example, "000 000" and "" give true, while "012" gives
    // false at its '1'.
    for (QChar c : pis)
        if (c != u'0' && c != u' ')
            return false;
    return true;
}

// The owner of a punch and the "D" filter, shared by the day query and the period query so
// that both see the same punches. One punch per minute: a recorded one before a disregarded one,
// then the oldest.
const QString kPontosSelecao = QStringLiteral(
    "SELECT DISTINCT ON (r.datamarcacao, r.horamarcacao) r.codrepafdregistro3, r.codrep, r.codrepfuncionario, "
    "r.nsr, r.datamarcacao, r.horamarcacao, r.pis, r.tipo, "
    "r.datamarcacao + CAST(r.horamarcacao AS time) AS datahora "
    "FROM repafdregistro3 r "
    "WHERE r.horamarcacao ~ '^([01][0-9]|2[0-3]):[0-5][0-9]$' "
    "AND CASE WHEN CAST(:sempis AS boolean) THEN r.codrepfuncionario = :codrepfuncionario "
    "ELSE (r.pis = :pis OR ltrim(r.pis, '0') = ltrim(:pis, '0')) END "
    "AND (NOT CAST(:desc AS boolean) OR r.tipo IS DISTINCT FROM 'D') ");
// Within each (date, time) minute, DISTINCT ON keeps the first row of this order. `(tipo = 'D')`
// sorts false and NULL before true, so a non-"D" punch wins, and the lowest codrepafdregistro3
// breaks ties.
const QString kPontosOrdem =
    QStringLiteral("ORDER BY r.datamarcacao, r.horamarcacao, (r.tipo = 'D') NULLS FIRST, r.codrepafdregistro3");

// Builds the grid query. Each of the ten slots has a raw `ponto`, a display `exibirponto` and its
// code and type.
QString sqlGrade()
{
    QString pontos;
    // When :configuracao is true and the day is marked `abonar`, each display slot shows the
    // justification text instead of the time. The raw `ponto` columns stay untouched, so
    // recalculation can still read the times.
    for (int i = 1; i <= 10; ++i)
        pontos += QStringLiteral("g.ponto%1, CASE WHEN CAST(:configuracao AS boolean) AND g.abonar "
                                 "THEN g.justificativaabono ELSE g.ponto%1 END AS exibirponto%1, "
                                 "g.codponto%1, g.tipo%1, ")
                      .arg(i);
    // Vacation is derived from repferias at query time, not read from a stored column, so the grid
    // reflects vacation edits without a recalculation.
    return QStringLiteral(
               "SELECT g.codrepgerenciamentodeponto, to_char(g.datahorainsercao, 'DD/MM/YYYY') AS datahorainsercao, "
               "g.data, g.dia, ")
           + pontos
           + QStringLiteral(
               "g.abonar, g.justificativaabono, g.horasnoturnas, g.horasnormais, g.codrepfuncionario, "
               "EXISTS (SELECT 1 FROM repferias rf WHERE rf.data = g.data "
               "AND rf.codrepfuncionario = g.codrepfuncionario) AS ferias, "
               "g.faltas, g.extras, g.normal, g.dsr, g.trabalha, g.totalfalta, g.totalextra, g.total, "
               "g.totalnormal, g.totaldsr, g.naoenviarfaltabancohoras, "
               "f.nome, f.codrepparametros, f.matricula, f.pis, f.codrephorario, f.dataadmissao, "
               "c.descricao AS cargo, d.descricao AS departamento, 0 AS codrepfaltajustificada "
               "FROM repgerenciamentodeponto g "
               "JOIN repfuncionario f ON f.codrepfuncionario = g.codrepfuncionario "
               "LEFT JOIN repcargo c ON c.codrepcargo = f.codrepcargo "
               "LEFT JOIN repdepartamento d ON d.codrepdepartamento = f.codrepdepartamento "
               "WHERE g.data >= :data1 AND g.data <= :data2 AND g.codrepfuncionario = :codrepfuncionario "
               "ORDER BY g.data");
}

// Grid column headers: data, dia, the ten display slots, then seven summary columns, 19 in all.
// The slots bind to `exibirponto`, so the grid never shows a raw time on an excused day.
QList<FieldMeta> colunasGrade()
{
    QList<FieldMeta> c{{"data", "Data"}, {"dia", "Dia"}};
    for (int i = 1; i <= 10; ++i)
        c.append({QStringLiteral("exibirponto%1").arg(i), QStringLiteral("Ponto %1").arg(i)});
    c << FieldMeta{"faltas", "Faltas"} << FieldMeta{"extras", "Extras"} << FieldMeta{"normal", "Normal"}
      << FieldMeta{"dsr", "DSR"} << FieldMeta{"justificativaabono", "Justificativa"} << FieldMeta{"abonar", "Abonar"}
      << FieldMeta{"ferias", "Férias"};
    return c;
}

// Empty text becomes JSON null rather than "", so the inserted column receives a null value
// instead of an empty string.
QJsonValue jsonTexto(const QString &t)
{
    return t.isEmpty() ? QJsonValue() : QJsonValue(t);
}

// Serialises one computed day into the JSON row that InserirLinhasJson receives. Every key written
// here must appear in colunasInsercao.
QJsonObject jsonRegistro(const TRegistroPonto &r)
{
    QJsonObject o{{"data", r.data.toString(Qt::ISODate)},
                  {"dia", r.dia},
                  {"codrepfuncionario", r.codrepfuncionario},
                  {"abonar", r.abonar},
                  {"justificativaabono", jsonTexto(r.justificativaabono)},
                  {"faltas", jsonTexto(r.faltas)},
                  {"extras", jsonTexto(r.extras)},
                  {"normal", jsonTexto(r.normal)},
                  {"dsr", jsonTexto(r.dsr)},
                  {"trabalha", r.trabalha},
                  {"ferias", false},
                  {"naoenviarfaltabancohoras", r.naoenviarfaltabancohoras}};
    for (int i = 0; i < 10; ++i) {
        o.insert(QStringLiteral("ponto%1").arg(i + 1), jsonTexto(r.ponto[i]));
        // A code of 0 or below means the slot holds no recorded punch, so it is written as null.
        o.insert(QStringLiteral("codponto%1").arg(i + 1), r.codponto[i] > 0 ? QJsonValue(r.codponto[i]) : QJsonValue());
        o.insert(QStringLiteral("tipo%1").arg(i + 1), jsonTexto(r.tipo[i]));
    }
    return o;
}

// Column list for the bulk insert: 12 fixed names plus ponto/codponto/tipo for slots 1..10, 42
// names that match the keys of jsonRegistro exactly. Adding a field means changing both functions.
QStringList colunasInsercao()
{
    QStringList c{"data", "dia", "codrepfuncionario", "abonar", "justificativaabono", "faltas", "extras",
                  "normal", "dsr", "trabalha", "ferias", "naoenviarfaltabancohoras"};
    for (int i = 1; i <= 10; ++i)
        c << QStringLiteral("ponto%1").arg(i) << QStringLiteral("codponto%1").arg(i) << QStringLiteral("tipo%1").arg(i);
    return c;
}

} // namespace

// The description is built once on first use and shared by every module instance. Its grid SQL and
// columns come from sqlGrade and colunasGrade.
const TDescricaoCadastro &DescricaoGerenciamentoPonto()
{
    static const TDescricaoCadastro d{
        .Nomes = {"TREP_Gerenciamento_Ponto", "TDMREP_Gerenciamento_Ponto", "QListaREP_Gerenciamento_Ponto",
                  "DSListaREP_Gerenciamento_Ponto", "TabREP_Gerenciamento_Ponto", "QPesquisaREP_Gerenciamento_Ponto",
                  "QListaLoockupREP_Gerenciamento_Ponto", "DSListaLoockupREP_Gerenciamento_Ponto",
                  "QHistoricoRegistroREP_Gerenciamento_Ponto", "TabConfiguracaoREP_Gerenciamento_Ponto",
                  "TFListaREP_Gerenciamento_Ponto", "TFCadastroREP_Gerenciamento_Ponto",
                  "TFPesquisaREP_Gerenciamento_Ponto", "TFHistoricoREP_Gerenciamento_Ponto"},
        .Modulo = kModulo, .Tabela = kTabela, .CampoCodigo = "codrepgerenciamentodeponto",
        .Titulo = "Gerenciamento de Ponto",
        .SqlLista = sqlGrade(),
        .SqlRegistro = "select g.codrepgerenciamentodeponto, g.datahorainsercao, g.data, g.dia, "
                       "g.ponto1, g.ponto2, g.ponto3, g.ponto4, g.ponto5, g.ponto6, g.ponto7, g.ponto8, g.ponto9, "
                       "g.ponto10, g.codponto1, g.codponto2, g.codponto3, g.codponto4, g.codponto5, g.codponto6, "
                       "g.codponto7, g.codponto8, g.codponto9, g.codponto10, g.tipo1, g.tipo2, g.tipo3, g.tipo4, "
                       "g.tipo5, g.tipo6, g.tipo7, g.tipo8, g.tipo9, g.tipo10, g.abonar, g.justificativaabono, "
                       "g.horasnoturnas, g.horasnormais, g.codrepfuncionario, g.ferias, g.normal, g.dsr, g.trabalha, "
                       "g.totalfalta, g.totalextra, g.total, g.totalnormal, g.totaldsr "
                       "from repgerenciamentodeponto g where g.codrepgerenciamentodeponto = :codrepgerenciamentodeponto",
        .SqlPesquisa = "select g.codrepgerenciamentodeponto, to_char(g.datahorainsercao, 'DD/MM/YYYY') as datahorainsercao, "
                       "to_char(g.data, 'DD/MM/YYYY') as data, g.dia, g.ponto1, g.ponto2, g.ponto3, g.ponto4, g.ponto5, "
                       "g.ponto6, g.ponto7, g.ponto8, g.ponto9, g.ponto10, g.tipo1, g.tipo2, g.tipo3, g.tipo4, g.tipo5, "
                       "g.tipo6, g.tipo7, g.tipo8, g.tipo9, g.tipo10, g.abonar, g.justificativaabono, g.horasnoturnas, "
                       "g.horasnormais, g.codrepfuncionario from repgerenciamentodeponto g",
        .SqlLookup = "select g.codrepgerenciamentodeponto from repgerenciamentodeponto g",
        .CampoLookup = "codrepgerenciamentodeponto",
        .SqlHistorico = SqlHistoricoRegistro("repgerenciamentodeponto", "codrepgerenciamentodeponto",
                                             "codrepgerenciamentodeponto", 60),
        .CampoHistorico = "codrepgerenciamentodeponto",
        .SqlConfiguracao = "select * from repconfiguracao",
        .Colunas = colunasGrade(),
    };
    return d;
}

TREP_Gerenciamento_Ponto::TREP_Gerenciamento_Ponto(TJanelasCadastro janelas, const QSqlDatabase &db)
    : TModuloCadastro(DescricaoGerenciamentoPonto(), std::move(janelas), db)
{
}

// Runs when the data module is created. It configures the grid for writing back and registers
// named datasets that Consulta later returns by name.
void TREP_Gerenciamento_Ponto::AoCriarDM(TDMCadastro &dm)
{
    // The grid writes back to repgerenciamentodeponto keyed by its code. AtualizarFaltasExtras
    // relies on this to save edits to its computed columns.
    dm.QLista->setUpdateTable(kTabela, {QStringLiteral("codrepgerenciamentodeponto")});
    // With cached updates, setValue/post only buffer changes. Nothing reaches the database until
    // applyUpdates, which AtualizarFaltasExtras calls explicitly.
    dm.QLista->setCachedUpdates(true);
    const QSqlDatabase db = database();
    // Each dataset is parented to the data module and indexed in m_consultas under its object
    // name. Registering the same name again replaces the map entry.
    const auto nova = [&](const QString &nome, const QString &sql) {
        auto *ds = new DataSet(&dm, db);
        ds->setObjectName(nome);
        ds->setSql(sql);
        m_consultas.insert(nome, ds);
        return ds;
    };
    nova(QStringLiteral("QPontosCadastrados"), SqlPontosCadastrados());
    nova(QStringLiteral("QMotivoPonto"),
         QStringLiteral("insert into repmotivoponto (codrepmotivo, codrepgerenciamentodeponto, tipo) "
                        "values (:codrepmotivo, :codrepgerenciamentodeponto, :tipo)"));
    nova(QStringLiteral("QUltimoPonto"),
         QStringLiteral("select max(codrepafdregistro3) as codrepafdregistro3 from repafdregistro3"));
    nova(QStringLiteral("QDesconsiderar2"),
         QStringLiteral("select * from repafdregistro3 where codrepafdregistro3 = :codrepafdregistro3"))
        ->setUpdateTable(QStringLiteral("repafdregistro3"), {QStringLiteral("codrepafdregistro3")});
    nova(QStringLiteral("QGerenciamento"),
         QStringLiteral("select * from repgerenciamentodeponto where codrepgerenciamentodeponto = :codrepgerenciamentodeponto"))
        ->setUpdateTable(kTabela, {QStringLiteral("codrepgerenciamentodeponto")});
    nova(QStringLiteral("QHorario"), QStringLiteral("select * from rephorario where codrephorario = :codrephorario"));
    nova(QStringLiteral("QVerificaEscalonamento"),
         QStringLiteral("select re.* from repescalonamento re join repfuncionario f on f.codrepfuncionario = "
                        "re.codrepfuncionario where re.codrepfuncionario = :codrepfuncionario and data = :data"));
    nova(QStringLiteral("QDelete"),
         QStringLiteral("delete from repgerenciamentodeponto where codrepfuncionario = :codrepfuncionario "
                        "and data between :d1 and :d2"));
    nova(QStringLiteral("TabREP_Ferias"), QStringLiteral("select * from repferias where codrepferias = 0"))
        ->setUpdateTable(QStringLiteral("repferias"), {QStringLiteral("codrepferias")});
    nova(QStringLiteral("QDeleteFerias"),
         QStringLiteral("delete from repferias where codrepfuncionario = :codrepfuncionario and data = :data"));
    nova(QStringLiteral("QFaltaJustificada"),
         QStringLiteral("select fj.*, j.descricao as justificativa, f.nome from repfaltajustificada fj "
                        "left join repjustificativas j on j.codrepjustificativas = fj.codrepjustificativas "
                        "left join repfuncionario f on f.codrepfuncionario = fj.codrepfuncionario "
                        "where fj.codrepfuncionario = :codrepfuncionario "
                        "and :data between fj.periodoinicial and fj.periodofinal "
                        "order by fj.codrepfaltajustificada"));
    nova(QStringLiteral("QSomaFaltasExtras"),
         QStringLiteral("select data, faltas, extras, normal, dsr from repgerenciamentodeponto "
                        "where codrepfuncionario = :codrepfuncionario and data between :data1 and :data2 order by data"));
    nova(QStringLiteral("QFeriado"),
         QStringLiteral("select * from repferiado where dia = :dia and mes = :mes and (coalesce(ano, 0) <= 0 or ano = :ano)"));
    nova(QStringLiteral("QFerias"),
         QStringLiteral("select * from repferias where codrepfuncionario = :codrepfuncionario and data = :data"));
    nova(QStringLiteral("QCodParametro"),
         QStringLiteral("select codrepparametros from repfuncionario where codrepfuncionario = :codrepfuncionario"));
    nova(QStringLiteral("QVerificaadmissao"),
         QStringLiteral("select coalesce(dataadmissao <= :data, true) as admitido from repfuncionario "
                        "where codrepfuncionario = :codrepfuncionario"));
    nova(QStringLiteral("QFaltas"),
         QStringLiteral("select * from repdiafalta where data = :data and codrepfuncionario = :codrepfuncionario"));
    nova(QStringLiteral("QRepHorario"), QStringLiteral("select * from rephorario where codrephorario = :codrephorario"));
}

// Returns nullptr for a name that AoCriarDM did not register, or before the data module exists.
DataSet *TREP_Gerenciamento_Ponto::Consulta(const QString &nome) const
{
    return m_consultas.value(nome);
}

// Null until CriarDM has run. This is why every method that touches the grid calls CriarDM first.
DataSet *TREP_Gerenciamento_Ponto::QListaREP_Gerenciamento_Ponto() const
{
    return DM() ? DM()->QLista : nullptr;
}

// ------------------------------------------------------------------ settings and lookups

TConfiguracaoPonto TREP_Gerenciamento_Ponto::Configuracao()
{
    // Ensures the settings row exists, then reads the row with the lowest code. Each flag defaults
    // to false if no row comes back.
    const QSqlDatabase db = database();
    // The single settings row exists from here on.
    executar(db, QStringLiteral("insert into repconfiguracao (codrepconfiguracao) "
                                "select nextval(pg_get_serial_sequence('repconfiguracao', 'codrepconfiguracao')) "
                                "where not exists (select 1 from repconfiguracao)"));
    // If several settings rows exist, only the lowest code counts, so the choice is deterministic.
    QSqlQuery q = executar(db, QStringLiteral("select * from repconfiguracao order by codrepconfiguracao limit 1"));
    TConfiguracaoPonto c;
    if (q.next()) {
        const QSqlRecord r = q.record();
        c.gerenciarextrasefaltas = marca(r, QStringLiteral("gerenciarextrasefaltas"));
        c.calculohoranoturnagerenciamentopontos = marca(r, QStringLiteral("calculohoranoturnagerenciamentopontos"));
        c.exibirjustificativapontolista = marca(r, QStringLiteral("exibirjustificativapontolista"));
        c.naoperguntarsedesejarecalcularpontos = marca(r, QStringLiteral("naoperguntarsedesejarecalcularpontos"));
    }
    return c;
}

// An unknown code yields default-constructed parameters rather than an error.
TParametrosPonto TREP_Gerenciamento_Ponto::Parametros(int codrepparametros)
{
    QSqlQuery q = executar(database(), QStringLiteral("select * from repparametros where codrepparametros = ?"),
                           {codrepparametros});
    return q.next() ? lerParametros(q.record()) : TParametrosPonto{};
}

// Returns a default TFuncionarioPonto (code 0, empty fields) when the employee does not exist.
TFuncionarioPonto TREP_Gerenciamento_Ponto::Funcionario(int codfuncionario)
{
    QSqlQuery q = executar(database(),
                           QStringLiteral("select codrepfuncionario, nome, pis, codrephorario, codrepparametros, "
                                          "dataadmissao from repfuncionario where codrepfuncionario = ?"),
                           {codfuncionario});
    TFuncionarioPonto f;
    if (q.next()) {
        const QSqlRecord r = q.record();
        f.codrepfuncionario = inteiro(r, QStringLiteral("codrepfuncionario"));
        f.nome = texto(r, QStringLiteral("nome"));
        // Trimmed so that semPis and the PIS comparison in kPontosSelecao see no padding.
        f.pis = texto(r, QStringLiteral("pis")).trimmed();
        f.codrephorario = inteiro(r, QStringLiteral("codrephorario"));
        f.codrepparametros = inteiro(r, QStringLiteral("codrepparametros"));
        // A NULL admission date gives an invalid QDate, which the admission checks treat as
        // "always admitted".
        f.dataadmissao = r.value(QStringLiteral("dataadmissao")).toDate();
    }
    return f;
}

// Caches schedules by code, including misses stored as nullopt, so an unknown code is queried only
// once until the cache is cleared.
const THorario *TREP_Gerenciamento_Ponto::horario(int codrephorario)
{
    auto it = m_horarios.find(codrephorario);
    if (it == m_horarios.end()) {
        QSqlQuery q = executar(database(), QStringLiteral("select * from rephorario where codrephorario = ?"),
                               {codrephorario});
        // A code with no rephorario row is cached as nullopt, and callers get nullptr for it.
        it = m_horarios.insert(codrephorario, q.next() ? std::optional<THorario>(lerHorario(q.record())) : std::nullopt);
    }
    // The pointer refers to the value held in m_horarios. CarregarHorarioDia copies it into
    // m_horarioDia rather than keeping the pointer.
    return it->has_value() ? &**it : nullptr;
}

QVector<TVigencia> TREP_Gerenciamento_Ponto::vigencias(int codfuncionario, const QDate &de, const QDate &ate)
{
    return LerVigencias(database(), codfuncionario, de, ate);
}

// Returns every validity period that overlaps [de, ate]. A NULL end date counts as open-ended, and
// NULL schedule or parameter codes become 0.
QVector<TVigencia> LerVigencias(const QSqlDatabase &db, int codfuncionario, const QDate &de, const QDate &ate)
{
    // Overlap test: the period starts on or before `ate` and ends on or after `de`. Rows come
    // newest start first, and VigenteEm receives them in that order.
    QSqlQuery q = executar(db,
                           QStringLiteral("select datainicio, datafim, coalesce(codrephorario, 0), "
                                          "coalesce(codrepparametros, 0) from repfuncionariohorariovigencia "
                                          "where codrepfuncionario = ? and datainicio <= ? "
                                          "and coalesce(datafim, date '5000-01-01') >= ? "
                                          "order by datainicio desc, codrepfuncionariohorariovigencia"),
                           {codfuncionario, ate, de});
    QVector<TVigencia> v;
    while (q.next())
        v.append({q.value(0).toDate(), q.value(1).toDate(), q.value(2).toInt(), q.value(3).toInt()});
    return v;
}

// Looks up a single day by passing the same date as both bounds. horarioPadrao is what VigenteEm
// receives as the fallback for that day.
int TREP_Gerenciamento_Ponto::HorarioVigente(int codfuncionario, int horarioPadrao, const QDate &data)
{
    return VigenteEm(vigencias(codfuncionario, data, data), data, horarioPadrao, TCampoVigencia::Horario);
}

int TREP_Gerenciamento_Ponto::ParametroVigente(int codfuncionario, int parametroPadrao, const QDate &data)
{
    return VigenteEm(vigencias(codfuncionario, data, data), data, parametroPadrao, TCampoVigencia::Parametros);
}

// Fills the single-day state (m_horarioDia, CargaHorariaDia, CargaHorariaFeriado, TrabalhaNoDia,
// m_escalaDiaTrabalho) that CarregarPontos and AtualizarFaltasExtras read afterwards.
void TREP_Gerenciamento_Ponto::CarregarHorarioDia(int codfuncionario, int horarioPadrao, const QDate &data)
{
    CriarDM();
    // The cache is emptied so that schedule edits made since the last call are read again.
    m_horarios.clear();
    int cod = HorarioVigente(codfuncionario, horarioPadrao, data);
    QSqlQuery q = executar(database(),
                           QStringLiteral("select coalesce(codrephorario, 0), coalesce(folga, false) from "
                                          "repescalonamento where codrepfuncionario = ? and data = ? "
                                          "order by codrepescalonamento limit 1"),
                           {codfuncionario, data});
    // The rotation row with the lowest codrepescalonamento for the day is the one used.
    const bool temEscala = q.next();
    // A rotation overrides the schedule only when it names one. A rotation row with a NULL or 0
    // code keeps the validity-period schedule.
    if (temEscala && q.value(0).toInt() > 0)
        cod = q.value(0).toInt();
    const THorario *h = horario(cod);
    m_horarioDia = h ? std::optional<THorario>(*h) : std::nullopt;
    const THorarioTipoDia &dia = h ? h->Dia(data) : THorarioTipoDia{};
    CargaHorariaDia = dia.chcan;
    CargaHorariaFeriado = h ? h->Feriado().chcan : QString();
    // With a rotation row, "works today" is the opposite of its `folga` flag. Without one, it
    // comes from the schedule's day type. With no schedule at all, the empty day type applies.
    TrabalhaNoDia = temEscala ? !q.value(1).toBool() : dia.trabalha;
    // True only on a rotation work day, not on a regular working day of the plain schedule.
    m_escalaDiaTrabalho = temEscala && !q.value(1).toBool();
}

// ------------------------------------------------------------------ punches

QString TREP_Gerenciamento_Ponto::SqlPontosCadastrados()
{
    // Bounds the day query twice: by date, and by exact date-time between data1+hora1 and
    // data2+hora2. A window that crosses midnight therefore keeps only the early punches of the
    // second date.
    return kPontosSelecao
           + QStringLiteral("AND r.datamarcacao BETWEEN :data1 AND :data2 "
                            "AND r.datamarcacao + CAST(r.horamarcacao AS time) "
                            "BETWEEN :data1 + CAST(:hora1 AS time) AND :data2 + CAST(:hora2 AS time) ")
           + kPontosOrdem;
}

// Only binds parameters on Query for the day's punch window and leaves it closed. The caller opens
// it, typically QPontosCadastrados built from SqlPontosCadastrados.
void TREP_Gerenciamento_Ponto::CarregarPontos(const QDate &data, const QString &horafechamento, DataSet *Query,
                                              int codfuncionario)
{
    CriarDM();
    const TFuncionarioPonto f = Funcionario(codfuncionario);
    CarregarHorarioDia(codfuncionario, f.codrephorario, data);
    const TParametrosPonto p = Parametros(ParametroVigente(codfuncionario, f.codrepparametros, data));
    // Closed before rebinding, so the caller's next open runs with the new window.
    Query->close();

    const THorario *h = HorarioDia();
    const QDate N = data.addDays(1);
    TJanelaDia janela = JanelaPadrao(data);
    // hf comes from the caller's closing time. hn is the next day's base hour and e1 is the day's
    // first entry, both read from the schedule that CarregarHorarioDia just loaded.
    const std::optional<int> hf = HoraDaJanela(horafechamento);
    // The next day's base hour is read from the same schedule, because the window reaches into the
    // following day.
    const std::optional<int> hn = h ? HoraDaJanela(h->Dia(N).horabasedia) : std::nullopt;
    const std::optional<int> e1 = h ? HoraDaJanela(h->Dia(data).ent[0]) : std::nullopt;
    if (!hn)
        adicionarMensagem(DiaSemana(N, QStringLiteral("T")) + QStringLiteral(" sem Hora de Fechamento Cadastrada!"));
    if (!e1 && TrabalhaNoDia)
        adicionarMensagem(DiaSemana(data, QStringLiteral("T")) + QStringLiteral(" sem Hora de Entrada 1 Cadastrada!"));
    // JanelaDoDia is used only when all three hours parse. Otherwise the window stays
    // JanelaPadrao, and the missing hours are reported in MensagemHorario instead of aborting.
    if (hf && hn && e1)
        janela = JanelaDoDia(data, *hf, *hn, *e1);

    // The window keeps minutes of the day. The SQL receives them as text so that `CAST(:hora AS
    // time)` can parse them.
    const auto hora = [](int m) { return MinutosParaTexto(m); };
    Query->setParam(QStringLiteral("data1"), janela.data1);
    Query->setParam(QStringLiteral("hora1"), hora(janela.hora1));
    Query->setParam(QStringLiteral("data2"), janela.data2);
    Query->setParam(QStringLiteral("hora2"), hora(janela.hora2));
    Query->setParam(QStringLiteral("pis"), f.pis);
    Query->setParam(QStringLiteral("sempis"), semPis(f.pis));
    Query->setParam(QStringLiteral("codrepfuncionario"), codfuncionario);
    Query->setParam(QStringLiteral("desc"), p.naoexibirdesconsiderados);
}

// Loads every punch for the employee in [de, ate] with the same ownership and deduplication rules
// as the day query. When semDesconsiderados is true, "D" rows are dropped.
QVector<TPontoMarcado> TREP_Gerenciamento_Ponto::PontosDoPeriodo(const TFuncionarioPonto &f, const QDate &de,
                                                                  const QDate &ate, bool semDesconsiderados)
{
    // Filtered by date only, without times, so one query covers every window of the period and the
    // caller slices it with PontosDaJanela.
    QString sql = kPontosSelecao + QStringLiteral("AND r.datamarcacao BETWEEN :de AND :ate ") + kPontosOrdem;
    DataSet q(nullptr, database());
    q.setSql(sql);
    q.setParam(QStringLiteral("sempis"), semPis(f.pis));
    q.setParam(QStringLiteral("codrepfuncionario"), f.codrepfuncionario);
    q.setParam(QStringLiteral("pis"), f.pis);
    q.setParam(QStringLiteral("desc"), semDesconsiderados);
    q.setParam(QStringLiteral("de"), de);
    q.setParam(QStringLiteral("ate"), ate);
    q.open();
    QVector<TPontoMarcado> r;
    r.reserve(q.recordCount());
    const int iCod = q.fieldIndex(QStringLiteral("codrepafdregistro3"));
    const int iData = q.fieldIndex(QStringLiteral("datamarcacao"));
    const int iHora = q.fieldIndex(QStringLiteral("horamarcacao"));
    const int iTipo = q.fieldIndex(QStringLiteral("tipo"));
    for (int i = 0; i < q.recordCount(); ++i) {
        TPontoMarcado p;
        p.codrepafdregistro3 = q.valueAt(i, iCod).toInt();
        p.datamarcacao = q.valueAt(i, iData).toDate();
        p.horamarcacao = q.valueAt(i, iHora).toString();
        // The SQL regex already restricts horamarcacao to HH:MM, so the fallback 0 is not reached
        // for rows returned here.
        p.minuto = MinutosDoDia(p.horamarcacao).value_or(0);
        // Trimmed so that a padded type still compares equal to "D" when RecalcularPontos splits
        // the list.
        p.tipo = q.valueAt(i, iTipo).toString().trimmed();
        r.append(p);
    }
    return r;
}

void TREP_Gerenciamento_Ponto::adicionarMensagem(const QString &linha)
{
    // Each line once, however many days repeat it.
    if (!MensagemHorario.contains(linha))
        MensagemHorario += linha + QLatin1Char('\r');
}

// ------------------------------------------------------------------ rebuild

bool TREP_Gerenciamento_Ponto::RecalcularPontos(int codfuncionario, const QDate &d1, const QDate &d2)
{
    // Rebuilds repgerenciamentodeponto for the employee over [d1, d2]. It returns false only when
    // no schedule applies on d1, and true once the rows have been replaced.
    CriarDM();
    // Cleared so that the period uses the current schedule rows.
    m_horarios.clear();
    const QSqlDatabase db = database();
    const TFuncionarioPonto f = Funcionario(codfuncionario);
    // One query covers the whole period, and VigenteEm picks the valid entry for each day from it.
    const QVector<TVigencia> vig = vigencias(codfuncionario, d1, d2);

    // The schedule is checked before anything is deleted.
    if (!horario(VigenteEm(vig, d1, f.codrephorario, TCampoVigencia::Horario))) {
        MostrarAlerta(QStringLiteral("Funcionário(a) ") + f.nome + QStringLiteral(" Sem Horário Vinculado!"),
                      TAPressioneESC);
        return false;
    }
    MensagemHorario.clear();
    const TConfiguracaoPonto config = Configuracao();

    // Everything the period needs, one query per table.
    struct TEscala { int codrephorario = 0; bool folga = false; };
    // Rotation per day. Rows arrive highest code first and QHash::insert overwrites, so the row
    // kept for a day is the one with the lowest codrepescalonamento, the same row
    // CarregarHorarioDia selects.
    QHash<QDate, TEscala> escalas;
    {
        QSqlQuery q = executar(db, QStringLiteral("select data, coalesce(codrephorario, 0), coalesce(folga, false) "
                                                  "from repescalonamento where codrepfuncionario = ? and data between ? and ? "
                                                  "order by codrepescalonamento desc"),
                               {codfuncionario, d1, d2});
        // Duplicate days are resolved by overwriting, as described above.
        while (q.next()) // the first row of a day wins
            escalas.insert(q.value(0).toDate(), {q.value(1).toInt(), q.value(2).toBool()});
    }
    QSet<QDate> ferias, diasFalta;
    {
        QSqlQuery q = executar(db, QStringLiteral("select distinct data from repferias where codrepfuncionario = ? "
                                                  "and data between ? and ?"),
                               {codfuncionario, d1, d2});
        while (q.next())
            ferias.insert(q.value(0).toDate());
        // Only days flagged `falta` are collected. They set naoenviarfaltabancohoras on the day's
        // record.
        QSqlQuery q2 = executar(db, QStringLiteral("select distinct data from repdiafalta where codrepfuncionario = ? "
                                                   "and data between ? and ? and falta"),
                                {codfuncionario, d1, d2});
        while (q2.next())
            diasFalta.insert(q2.value(0).toDate());
    }
    struct TFeriado { int dia, mes, ano; QString descricao; };
    QVector<TFeriado> feriados;
    {
        QSqlQuery q = executar(db, QStringLiteral("select coalesce(dia, 0), coalesce(mes, 0), coalesce(ano, 0), "
                                                  "coalesce(descricao, '') from repferiado order by codrepferiado"));
        while (q.next())
            feriados.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString()});
    }
    struct TFalta { QDate de, ate; TFaltaJustificadaPonto j; };
    QVector<TFalta> faltas;
    {
        QSqlQuery q = executar(db, QStringLiteral("select fj.periodoinicial, fj.periodofinal, coalesce(j.descricao, ''), "
                                                  "coalesce(fj.descontarbancodehoras, false), coalesce(fj.abonardiatodo, false), "
                                                  "coalesce(fj.horaabonar, '') from repfaltajustificada fj "
                                                  "left join repjustificativas j on j.codrepjustificativas = fj.codrepjustificativas "
                                                  "where fj.codrepfuncionario = ? and fj.periodoinicial <= ? "
                                                  "and fj.periodofinal >= ? order by fj.codrepfaltajustificada"),
                               {codfuncionario, d2, d1});
        while (q.next())
            faltas.append({q.value(0).toDate(), q.value(1).toDate(),
                           {q.value(2).toString(), q.value(3).toBool(), q.value(4).toBool(), q.value(5).toString()}});
    }
    // Parameters are loaded lazily per code and cached, so a period that switches parameter sets
    // queries each set once.
    QHash<int, TParametrosPonto> parametros;
    const auto parametrosDe = [&](int cod) -> const TParametrosPonto & {
        auto it = parametros.find(cod);
        if (it == parametros.end())
            it = parametros.insert(cod, Parametros(cod));
        return *it;
    };
    // A day's window reaches into the day before and the day after.
    const QVector<TPontoMarcado> todos = PontosDoPeriodo(f, d1.addDays(-1), d2.addDays(2), false);
    QVector<TPontoMarcado> semD;
    for (const TPontoMarcado &p : todos)
        if (p.tipo != u"D")
            semD.append(p);
    // A recorded punch wins its minute, so the list without "D" is the full list less its "D" rows.

    QVector<TRegistroPonto> registros;
    // Day count including both ends: d1 on the 1st and d2 on the 3rd give 3. If d2 precedes d1,
    // the loop does not run and the delete range matches nothing.
    const int total = static_cast<int>(d1.daysTo(d2)) + 1;
    registros.reserve(total);
    int passo = 0;
    for (QDate D = d1; D <= d2; D = D.addDays(1), ++passo) {
        // Each day takes its schedule and parameter codes from the validity period in force on
        // that day, falling back to the employee's own codes.
        const int codHorario = VigenteEm(vig, D, f.codrephorario, TCampoVigencia::Horario);
        const TParametrosPonto &par = parametrosDe(VigenteEm(vig, D, f.codrepparametros, TCampoVigencia::Parametros));
        const auto escala = escalas.constFind(D);
        const bool temEscala = escala != escalas.constEnd();
        // The boundary comes from the rotation's schedule on a work day of the rotation.
        const THorario *hLimite =
            horario(temEscala && !escala->folga && escala->codrephorario > 0 ? escala->codrephorario : codHorario);
        // The day's own schedule: the rotation's whenever it names one.
        const THorario *h = horario(temEscala && escala->codrephorario > 0 ? escala->codrephorario : codHorario);
        // The boundary hour hf is the base hour of the boundary schedule for day D, while hn and
        // e1 below come from the day's own schedule.
        const std::optional<int> hf = hLimite ? HoraDaJanela(hLimite->Dia(D).horabasedia) : std::nullopt;
        // Without a boundary hour or a schedule, the day produces no record. Because the delete
        // below covers the whole range, such a day ends up with no row.
        if (!hf || !h) {
            adicionarMensagem(DiaSemana(D, QStringLiteral("T")) + QStringLiteral(" sem Hora de Fechamento Cadastrada!"));
        } else {
            TDiaPonto dia;
            dia.data = D;
            dia.horario = h;
            dia.CargaHorariaDia = h->Dia(D).chcan;
            dia.CargaHorariaFeriado = h->Feriado().chcan;
            // Same rule as CarregarHorarioDia: a rotation decides by `folga`, otherwise the
            // schedule's day type decides.
            dia.TrabalhaNoDia = temEscala ? !escala->folga : h->Dia(D).trabalha;
            dia.escalaDiaTrabalho = temEscala && !escala->folga;
            dia.ferias = ferias.contains(D);
            // The first holiday in codrepferiado order that matches the day and month wins. A year
            // of 0 or below matches every year.
            for (const TFeriado &fe : feriados)
                if (fe.dia == D.day() && fe.mes == D.month() && (fe.ano <= 0 || fe.ano == D.year())) {
                    dia.feriado = fe.descricao;
                    break;
                }
            // An invalid admission date counts as admitted. An employee admitted on the 10th is
            // not admitted on the 9th.
            dia.admitido = !f.dataadmissao.isValid() || f.dataadmissao <= D;
            // Only the first justification by code that covers D is used, even when several
            // periods overlap.
            for (const TFalta &fa : faltas)
                if (D >= fa.de && D <= fa.ate) {
                    dia.justificativa = fa.j;
                    break;
                }
            const QDate N = D.addDays(1);
            const std::optional<int> hn = HoraDaJanela(h->Dia(N).horabasedia);
            const std::optional<int> e1 = HoraDaJanela(h->Dia(D).ent[0]);
            if (!hn)
                adicionarMensagem(DiaSemana(N, QStringLiteral("T")) + QStringLiteral(" sem Hora de Fechamento Cadastrada!"));
            if (!e1 && dia.TrabalhaNoDia)
                adicionarMensagem(DiaSemana(D, QStringLiteral("T")) + QStringLiteral(" sem Hora de Entrada 1 Cadastrada!"));
            // Same fallback as CarregarPontos: with any hour missing the day uses JanelaPadrao,
            // and the message lines record which hour was absent.
            const TJanelaDia janela = hn && e1 ? JanelaDoDia(D, *hf, *hn, *e1) : JanelaPadrao(D);
            // Parameters chosen per day decide whether disregarded punches take part in that day's
            // calculation.
            dia.pontos = PontosDaJanela(par.naoexibirdesconsiderados ? semD : todos, janela);

            TRegistroPonto reg;
            reg.data = D;
            // Keeps the first three characters of the day-of-week text.
            reg.dia = DiaSemana(D, QStringLiteral("T")).left(3);
            reg.codrepfuncionario = codfuncionario;
            // Set before CalcularDiaPonto so the calculation receives it in reg.
            reg.naoenviarfaltabancohoras = diasFalta.contains(D);
            // Fills the remaining fields of reg (slots, faltas, extras, normal, dsr and so on)
            // from the day's punches, parameters and settings.
            CalcularDiaPonto(dia, par, config, reg, TModoCalculo::CalcularDia);
            registros.append(reg);
        }
        if (Progresso)
            Progresso(passo + 1, total, QStringLiteral("Pontos do dia ") + D.toString(QStringLiteral("dd/MM/yyyy")));
    }

    // Delete and insert in one transaction, one workstation at a time per employee.
    QJsonArray linhas;
    // JSON rows are built before the transaction opens, so the transaction holds only the lock,
    // the delete and the insert.
    for (const TRegistroPonto &r : registros)
        linhas.append(jsonRegistro(r));
    {
        Transacao t(db);
        // Taken inside the transaction, before the delete, so two recalculations of the same
        // employee cannot interleave their delete and insert.
        TravarTransacao(db, ChaveTrava::RecalculoPonto, codfuncionario);
        executar(db, QStringLiteral("delete from repgerenciamentodeponto where codrepfuncionario = ? "
                                    "and data between ? and ?"),
                 {codfuncionario, d1, d2});
        // All days of the period are inserted in one call. The column list must match the keys
        // that jsonRegistro writes.
        InserirLinhasJson(db, QStringLiteral("repgerenciamentodeponto"), colunasInsercao(), linhas,
                          QStringLiteral("Erro no comando"));
        t.confirmar();
    }
    if (!MensagemHorario.isEmpty())
        MostrarAlerta(MensagemHorario, TAPressioneESC);
    if (Progresso)
        Progresso(-1, total, QString()); // done: the window hides its bar
    return true;
}

// ------------------------------------------------------------------ grid

void TREP_Gerenciamento_Ponto::abrirGrade(const QDate &d1, const QDate &d2, int codfuncionario)
{
    // Requires an existing data module, because the grid dataset is null otherwise.
    DataSet *g = QListaREP_Gerenciamento_Ponto();
    g->close();
    // Feeds :configuracao in sqlGrade, which decides whether excused days display the
    // justification in the ponto slots.
    g->setParam(QStringLiteral("configuracao"), Configuracao().exibirjustificativapontolista);
    g->setParam(QStringLiteral("data1"), d1);
    g->setParam(QStringLiteral("data2"), d2);
    g->setParam(QStringLiteral("codrepfuncionario"), codfuncionario);
    g->open();
}

bool TREP_Gerenciamento_Ponto::OrganizarPontos(const QDate &datainicial, const QDate &datafinal, int codfuncionario,
                                               const QString &quemchamou, bool RecalcularPonto)
{
    CriarDM();
    bool ok = false;
    // ok is set only at the end of the body, so validation failures and early returns leave the
    // result false.
    guarded(kModulo, kTabela, QStringLiteral("OrganizarPontos"), [&] {
        static const QDate minima(1899, 12, 30);
        // Both dates must be valid and later than a fixed minimum date. A non-positive employee
        // code is rejected too.
        if (codfuncionario <= 0 || !datainicial.isValid() || !datafinal.isValid() || datainicial <= minima
            || datafinal <= minima) {
            MostrarAlerta(QStringLiteral("Todas as Informações são necessárias!"), TAPressioneESC);
            if (QListaREP_Gerenciamento_Ponto()->isActive())
                QListaREP_Gerenciamento_Ponto()->refresh();
            return;
        }
        const TConfiguracaoPonto config = Configuracao();
        // The grid is opened first so that DecidirRecalculo knows whether rows already exist for
        // the period.
        abrirGrade(datainicial, datafinal, codfuncionario);
        // Recalcular and Perguntar lead to RecalcularPontos, the second only after a yes. Manter
        // leaves the stored rows as they are.
        switch (DecidirRecalculo(!QListaREP_Gerenciamento_Ponto()->isEmpty(), quemchamou,
                                 config.naoperguntarsedesejarecalcularpontos, RecalcularPonto)) {
        case TDecisaoRecalculo::Recalcular:
            RecalcularPontos(codfuncionario, datainicial, datafinal);
            break;
        case TDecisaoRecalculo::Perguntar:
            if (MostrarAlerta(QStringLiteral("Deseja Recalcular os Pontos?"), TASimNao))
                RecalcularPontos(codfuncionario, datainicial, datafinal);
            break;
        case TDecisaoRecalculo::Manter:
            break;
        }
        // Reopened so the grid shows the rows written by a recalculation.
        abrirGrade(datainicial, datafinal, codfuncionario);
        ok = true;
    });
    return ok;
}

void TREP_Gerenciamento_Ponto::AtualizaRegistro(const QDate &dtpInicial, const QDate &dtpFinal, int codfuncionario)
{
    CriarDM();
    guarded(kModulo, kTabela, QStringLiteral("AtualizaRegistro"), [&] {
        DataSet *g = QListaREP_Gerenciamento_Ponto();
        if (!g->isActive() || g->isEmpty())
            return;
        // The date of the grid's current row, before the grid is reopened on a shorter range.
        const QDate R = g->value(QStringLiteral("data")).toDate();
        // Recalculates only the day before, the day itself and the day after. A neighbour's window
        // can share punches with the edited day.
        OrganizarPontos(R.addDays(-1), R.addDays(1), codfuncionario, QString(), true);
        // Totals cover the caller's full range, not only the three recalculated days.
        SomarFaltasExtras(dtpInicial, dtpFinal, codfuncionario);
        // OrganizarPontos left the grid on the three-day range, so it is reopened on the caller's
        // range.
        abrirGrade(dtpInicial, dtpFinal, codfuncionario);
    });
}

void TREP_Gerenciamento_Ponto::Inicializar()
{
    CriarDM();
    // Opens the grid over the widest date range with employee code 0.
    guarded(kModulo, kTabela, QStringLiteral("Inicializar"),
            [&] { abrirGrade(QDate(1899, 12, 30), QDate(5000, 12, 30), 0); });
}

TREP_Gerenciamento_Ponto &REP_Gerenciamento_Ponto()
{
    // One module instance for the whole program, created on first call and never destroyed.
    static auto *m = new TREP_Gerenciamento_Ponto(TJanelasCadastro{});
    return *m;
}

// ------------------------------------------------------------------ grid row and totals

void TREP_Gerenciamento_Ponto::AtualizarFaltasExtras(const QDate &data, int codfunc, int codhorario)
{
    CriarDM();
    DataSet *g = QListaREP_Gerenciamento_Ponto();
    if (!g->isActive() || g->isEmpty())
        Falhar(QStringLiteral("Nenhum dia selecionado."));
    const QSqlDatabase db = database();
    CarregarHorarioDia(codfunc, codhorario, data);
    // The employee code on the grid row. When it is positive it, rather than codfunc, selects the
    // justification below.
    const int codLinha = g->value(QStringLiteral("codrepfuncionario")).toInt();
    const TFuncionarioPonto f = Funcionario(codfunc);

    TDiaPonto dia;
    dia.data = data;
    dia.horario = HorarioDia();
    dia.TrabalhaNoDia = TrabalhaNoDia;
    dia.CargaHorariaDia = CargaHorariaDia;
    dia.CargaHorariaFeriado = CargaHorariaFeriado;
    dia.escalaDiaTrabalho = m_escalaDiaTrabalho;
    // A vacation day is any day with at least one repferias row for the employee.
    dia.ferias = executar(db, QStringLiteral("select 1 from repferias where codrepfuncionario = ? and data = ?"),
                          {codfunc, data})
                     .next();
    // The first holiday by code that matches the day and month, with a year of 0 or below matching
    // every year, as in RecalcularPontos.
    QSqlQuery fe = executar(db, QStringLiteral("select coalesce(descricao, '') from repferiado where dia = ? and mes = ? "
                                               "and (coalesce(ano, 0) <= 0 or ano = ?) order by codrepferiado limit 1"),
                            {data.day(), data.month(), data.year()});
    if (fe.next())
        dia.feriado = fe.value(0).toString();
    dia.admitido = !f.dataadmissao.isValid() || f.dataadmissao <= data;
    // The justification of the row's employee, the first by code.
    QSqlQuery fj = executar(db, QStringLiteral("select coalesce(j.descricao, ''), coalesce(fj.descontarbancodehoras, false), "
                                               "coalesce(fj.abonardiatodo, false), coalesce(fj.horaabonar, '') "
                                               "from repfaltajustificada fj left join repjustificativas j "
                                               "on j.codrepjustificativas = fj.codrepjustificativas "
                                               "where fj.codrepfuncionario = ? and ? between fj.periodoinicial "
                                               "and fj.periodofinal order by fj.codrepfaltajustificada limit 1"),
                            {codLinha > 0 ? codLinha : codfunc, data});
    if (fj.next())
        dia.justificativa = TFaltaJustificadaPonto{fj.value(0).toString(), fj.value(1).toBool(), fj.value(2).toBool(),
                                                   fj.value(3).toString()};

    // The raw slots: what the grid shows may be the justification, never a time.
    TRegistroPonto reg;
    for (int i = 0; i < 10; ++i) {
        reg.ponto[i] = g->value(QStringLiteral("ponto%1").arg(i + 1)).toString();
        reg.tipo[i] = g->value(QStringLiteral("tipo%1").arg(i + 1)).toString();
    }
    CalcularDiaPonto(dia, Parametros(ParametroVigente(codfunc, f.codrepparametros, data)), Configuracao(), reg,
                     TModoCalculo::AtualizarFaltasExtras);
    // Empty results are stored as a typed null string so the column becomes NULL instead of "".
    const auto nulo = [](const QString &t) { return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t); };
    g->edit();
    g->setValue(QStringLiteral("extras"), nulo(reg.extras));
    g->setValue(QStringLiteral("faltas"), nulo(reg.faltas));
    g->setValue(QStringLiteral("normal"), nulo(reg.normal));
    g->setValue(QStringLiteral("dsr"), nulo(reg.dsr));
    g->setValue(QStringLiteral("justificativaabono"), nulo(reg.justificativaabono));
    g->post();
    // Needed because the grid uses cached updates: post only buffers the row, and applyUpdates
    // writes it to repgerenciamentodeponto.
    g->applyUpdates();
}

std::optional<TTotaisPonto> TREP_Gerenciamento_Ponto::SomarFaltasExtras(const QDate &data1, const QDate &data2, int cod)
{
    CriarDM();
    // With extras/absences management off in the settings, nothing is summed or written and the
    // result is empty.
    if (!Configuracao().gerenciarextrasefaltas)
        return std::nullopt;
    const QSqlDatabase db = database();
    const TFuncionarioPonto f = Funcionario(cod);
    QSqlQuery q = executar(db, QStringLiteral("select coalesce(faltas, ''), coalesce(extras, ''), coalesce(normal, ''), "
                                              "coalesce(dsr, '') from repgerenciamentodeponto where codrepfuncionario = ? "
                                              "and data between ? and ? order by data, codrepgerenciamentodeponto"),
                           {cod, data1, data2});
    QVector<TTotaisDia> dias;
    // NULL columns arrive as "", so each day contributes text the summing routine can read even
    // when empty.
    while (q.next())
        dias.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), {}});
    // The parameters in force on the last day of the range apply to the whole sum.
    const TTotaisDia s = ::SomarFaltasExtras(dias, Parametros(ParametroVigente(cod, f.codrepparametros, data2)));
    TTotaisPonto t;
    t.totalfalta = s.faltas;
    t.totalextra = s.extras;
    t.totalnormal = s.normal;
    t.totaldsr = s.dsr;
    t.total = s.total;
    // On the record of the period's last day, whatever rows the grid holds.
    executar(db, QStringLiteral("update repgerenciamentodeponto set totalfalta = ?, totalextra = ?, totalnormal = ?, "
                                "totaldsr = ?, total = ? where codrepgerenciamentodeponto = (select "
                                "codrepgerenciamentodeponto from repgerenciamentodeponto where codrepfuncionario = ? "
                                "and data between ? and ? order by data desc, codrepgerenciamentodeponto desc limit 1)"),
             {t.totalfalta, t.totalextra, t.totalnormal.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : t.totalnormal,
              t.totaldsr.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : t.totaldsr, t.total, cod, data1, data2});
    // The callback is optional. The computed totals are returned whether or not it is set.
    if (MostrarTotais)
        MostrarTotais(t);
    return t;
}
