/*
 * Lists, filters, edits and deletes employees' schedule and parameter-set validity periods. The
 * set joins each period with its employee's name and PIS and with the schedule and parameter
 * descriptions, and keeps its changes in a cache. The data source has auto-edit off, so records
 * change only through Alterar and Excluir. Both act only when posicionado holds, then post and
 * apply at once; on any exception they discard the cached changes and rethrow. Filtrar closes the
 * set, swaps an in-memory name filter and reopens it.
 */
#include "timekeeping/cadastros/vigenciahorario.h"

#include "core/base/erros.h"
#include "core/base/interacao.h"

#include <QDate>

namespace {

// The table the cached updates are written to; the joined name and description columns are not in
// it, and rows are identified by the key given in setUpdateTable.
const QString kTabela = QStringLiteral("repfuncionariohorariovigencia");
const QString kFormato = QStringLiteral("dd/MM/yyyy");

// Blanks around the text are trimmed first; text that does not match kFormato gives an invalid
// QDate, which callers test with isValid.
QDate lerData(const QString &texto)
{
    return QDate::fromString(texto.trimmed(), kFormato);
}

} // namespace

TVigenciaHorario::TVigenciaHorario(const QSqlDatabase &db, QObject *parent)
    : QObject(parent)
{
    QVigencia = new DataSet(this, db);
    QVigencia->setObjectName(QStringLiteral("QVigencia"));
    QVigencia->setSql(QStringLiteral(
        "select v.codrepfuncionariohorariovigencia, v.codrepfuncionario, f.nome as nome_funcionario, "
        "f.pis as pis_funcionario, v.codrephorario, h.identificacao as descricao_horario, v.codrepparametros, "
        "p.descricao as descricao_parametro, v.datainicio, v.datafim "
        "from repfuncionariohorariovigencia v "
        "inner join repfuncionario f on f.codrepfuncionario = v.codrepfuncionario "
        "left join rephorario h on h.codrephorario = v.codrephorario "
        "left join repparametros p on p.codrepparametros = v.codrepparametros "
        "order by f.nome, v.datainicio desc"));
    // With cached updates on, post and remove only stage changes until applyUpdates.
    QVigencia->setUpdateTable(kTabela, {QStringLiteral("codrepfuncionariohorariovigencia")});
    QVigencia->setCachedUpdates(true);
    QVigencia->setFieldMeta({{.name = "codrepfuncionariohorariovigencia", .label = "Código", .visible = false},
                             {.name = "codrepfuncionario", .label = "Cód. Funcionário", .visible = false},
                             {.name = "nome_funcionario", .label = "Funcionário", .width = 30},
                             {"pis_funcionario", "PIS"},
                             {.name = "codrephorario", .label = "Cód. Horário", .width = 10},
                             {.name = "descricao_horario", .label = "Descrição Horário", .width = 22},
                             {.name = "codrepparametros", .label = "Cód. Parâmetros", .width = 12},
                             {.name = "descricao_parametro", .label = "Descrição Parâmetros", .width = 22},
                             {"datainicio", "Data Início"},
                             {"datafim", "Data Fim"}});
    DSVigencia = new DataSource(this, QVigencia);
    DSVigencia->setObjectName(QStringLiteral("DSVigencia"));
    // With auto-edit off, controls bound to DSVigencia do not put the set in edit mode.
    DSVigencia->setAutoEdit(false);
}

void TVigenciaHorario::Abrir()
{
    // An open set is re-read in place rather than opened a second time.
    if (QVigencia->isActive())
        QVigencia->refresh();
    else
        QVigencia->open();
}

void TVigenciaHorario::Fechar()
{
    QVigencia->close();
}

void TVigenciaHorario::Filtrar(const QString &Texto)
{
    // Closed first so that the new filter is in force when the set is reopened below.
    QVigencia->close();
    // Whitespace-only text clears the filter, but other text is kept untrimmed, so its own leading
    // or trailing blanks must also match.
    m_filtro = Texto.trimmed().isEmpty() ? QString() : Texto;
    if (m_filtro.isEmpty()) {
        QVigencia->clearFilter();
    } else {
        // The lambda holds its own copy, so a later change of m_filtro does not alter the running
        // filter.
        const QString procurado = m_filtro;
        QVigencia->setFilter([procurado](const RecordView &r) {
            return r.text(QStringLiteral("nome_funcionario")).contains(procurado, Qt::CaseSensitive);
        });
    }
    QVigencia->open();
}

bool TVigenciaHorario::posicionado() const
{
    // Both tests are needed: Alterar and Excluir must not read or change the current record of a
    // closed or empty set.
    return QVigencia->isActive() && !QVigencia->isEmpty();
}

bool TVigenciaHorario::Alterar()
{
    if (!posicionado())
        return false;
    // The window's caption; the question, naming the employee and the form of a date, is the
    // dialog's own text. A date that is none is asked again, with what was typed.
    const QString titulo = QStringLiteral("Alterar Vigência");
    const QString nome = QVigencia->value(QStringLiteral("nome_funcionario")).toString().trimmed();
    const QString funcionario = QStringLiteral("Funcionário: %1\n").arg(nome);
    // The dialog starts with the stored start date; a null start gives empty text.
    QString inicioTexto = QVigencia->value(QStringLiteral("datainicio")).toDate().toString(kFormato);
    QDate inicio;
    // Repeats until a valid date is typed; cancelling the dialog returns false before any edit
    // begins.
    for (;;) {
        if (!ObterValorCampo(titulo, funcionario + QStringLiteral("Nova Data de Início (DD/MM/AAAA):"), inicioTexto, 10))
            return false;
        inicio = lerData(inicioTexto);
        if (inicio.isValid())
            break;
        MostrarAlerta(QStringLiteral("Data de início inválida!"), TAPressioneESC);
    }
    // A null end reads as an invalid QDate, so the dialog starts blank.
    const QDate fimAtual = QVigencia->value(QStringLiteral("datafim")).toDate();
    QString fimTexto = fimAtual.isValid() ? fimAtual.toString(kFormato) : QString();
    QDate fim;
    for (;;) {
        if (!ObterValorCampo(titulo,
                             funcionario + QStringLiteral("Nova Data de Fim (DD/MM/AAAA; deixe em branco se em aberto):"),
                             fimTexto, 10))
            return false;
        // A blank end means the period is open: fim stays invalid and is stored as null.
        if (fimTexto.trimmed().isEmpty()) {
            fim = QDate();
            break;
        }
        fim = lerData(fimTexto);
        // An end before the start is refused; an end equal to the start is accepted.
        if (!fim.isValid())
            MostrarAlerta(QStringLiteral("Data de fim inválida!"), TAPressioneESC);
        else if (fim < inicio)
            MostrarAlerta(QStringLiteral("A data de início não pode ser maior que a data de fim!"), TAPressioneESC);
        else
            break;
    }
    // The record enters edit mode only after both dates are accepted, so a cancelled dialog leaves
    // it untouched.
    QVigencia->edit();
    QVigencia->setValue(QStringLiteral("datainicio"), inicio);
    // A null variant typed as a date writes NULL to datafim for an open period.
    QVigencia->setValue(QStringLiteral("datafim"), fim.isValid() ? QVariant(fim) : QVariant(QMetaType(QMetaType::QDate)));
    // Checked after the values are set; cancel drops the pending edit before the warning.
    if (QVigencia->isNull(QStringLiteral("codrepfuncionario"))) {
        QVigencia->cancel();
        MostrarAlerta(QStringLiteral("O código do funcionário é obrigatório!"), TAPressioneESC);
        return false;
    }
    try {
        // On any exception the staged changes are discarded and the exception goes on to the
        // caller, so no half-applied edit stays cached.
        QVigencia->post();
        QVigencia->applyUpdates();
    } catch (...) {
        QVigencia->cancelUpdates();
        throw;
    }
    // For an open period the last argument is "em diante" instead of "a " plus the end date.
    MostrarAlerta(QStringLiteral("Vigência de %1 alterada: de %2 %3.")
                      .arg(nome, inicio.toString(kFormato),
                           fim.isValid() ? QStringLiteral("a ") + fim.toString(kFormato) : QStringLiteral("em diante")),
                  TAPressioneESC);
    return true;
}

bool TVigenciaHorario::Excluir()
{
    if (!posicionado())
        return false;
    // Answering no to the TASimNao question returns false and deletes nothing.
    if (!MostrarAlerta(QStringLiteral("Deseja excluir a vigência selecionada?"), TASimNao))
        return false;
    try {
        QVigencia->remove();
        QVigencia->applyUpdates();
    } catch (...) {
        QVigencia->cancelUpdates();
        throw;
    }
    return true;
}
