/*
 * Holds the checks and helpers that register forms call: the required-field and duplicate checks
 * over a form's controls, a test for rows still pointing to a record, resetting a key sequence
 * after a number is given back, reloading a query's parameters, and filling fields after a search
 * window closes. Most functions run their work inside guarded under a unit and function name. The
 * checks set a flag inside the lambda and return it only when guarded also succeeds, so a raised
 * Falhar gives false. VerificaRegistroExistente runs TestaCampoDuplicado once for each marked
 * control. Both form checks write the controls' pending text into their fields before reading.
 */
#include "shell/framework/formhelpers.h"

#include "core/base/interacao.h"
#include "core/base/errorlog.h"
#include "shell/framework/controles.h"
#include "core/base/erros.h"
#include "core/dados/consultasql.h"
#include "core/dados/metadados.h"

#include <QLineEdit>
#include <QSqlQuery>
#include <QWidget>

namespace {
// Unit names for guarded: the form-level helpers use the first, the helpers that take a table name
// use the second.
const QString kUFuncoes = QStringLiteral("UFuncoesFormularioPadrao");
const QString kFuncoes = QStringLiteral("FuncoesFormularioPadrao");

// Focus is given only when the parent is enabled and visible, or when the widget has no parent; a
// null widget or a control on a hidden or disabled parent is left alone.
void focar(QWidget *w)
{
    if (w && w->parentWidget() && w->parentWidget()->isEnabled() && w->parentWidget()->isVisible())
        w->setFocus(Qt::OtherFocusReason);
    else if (w && !w->parentWidget())
        w->setFocus(Qt::OtherFocusReason);
}

// What the required and duplicate checks look at: the text typed into a control is written
// into its field first, so the check and the save see the same value.
void gravarPendentes(const QList<TOpcoesC *> &controles)
{
    for (TOpcoesC *c : controles)
        c->gravarPendente();
}
}

bool VerificaCamposObrigatorios(QWidget *Form)
{
    // Stays false on every early return inside the lambda; only a loop that finishes sets it.
    bool resposta = false;
    const bool ok = guarded(kUFuncoes, QString(), QStringLiteral("VerificaCamposObrigatorios"), [&] {
        // With a "DSTabela" that is not editing, the lambda returns before the loop, so the result
        // is false; a form without "DSTabela" is checked anyway.
        if (auto *ds = Form->findChild<DataSource *>(QStringLiteral("DSTabela")); ds && !ds->isEditing())
            return;
        const auto controles = ControlesDoFormulario(Form);
        gravarPendentes(controles);
        for (TOpcoesC *c : controles) {
            if (!c->_01Obrigatorio())
                continue;
            // Filled means the control's text is not empty, whatever the underlying field holds.
            if (!c->textoControle().isEmpty())
                continue;
            // For a caption "Nome" the alert reads "Nome Não Informado"; a control without a
            // caption gets the generic bold-fields message.
            const QString msg = c->_02Titulo() ? c->_02Titulo()->text() + QStringLiteral(" Não Informado")
                                               : QStringLiteral("Verifique Os Campos Em Negrito!");
            MostrarAlerta(msg, TAPressioneESC);
            focar(c->controle());
            return;
        }
        resposta = true;
    });
    return ok && resposta;
}

// Not wrapped in guarded: a missing table or column, or a query error, reaches the caller as an
// exception.
bool RegistroReferenciado(const QSqlDatabase &db, const QString &Tabela, const QString &Coluna, const QVariant &Valor)
{
    const auto info = MetadadosTabela(db, Tabela);
    if (!info)
        Falhar(QStringLiteral("Tabela %1 não encontrada no banco de dados.").arg(Tabela));
    const ColunaTabela *c = info->coluna(Coluna);
    if (!c)
        Falhar(QStringLiteral("Coluna %1 não encontrada na tabela %2.").arg(Coluna, Tabela));
    // Identifiers come from the catalogue and are quoted; only the value is bound, and "limit 1"
    // stops at the first match.
    QSqlQuery q = ExecutarConsulta(db, QStringLiteral("select 1 from %1 where %2 = ? limit 1")
                                           .arg(IdentificadorSql(info->nome), IdentificadorSql(c->nome)),
                                   {Valor});
    return q.next();
}

bool TestaCampoDuplicado(const QString &Tabela, const CampoRef *CampoPai, const CampoRef &CampoCodigo, const CampoRef &Campo)
{
    bool resposta = false;
    const bool ok = guarded(kFuncoes, Tabela, QStringLiteral("TestaCampoDuplicado"), [&] {
        // The connection is the one of the code field's data set, though Campo may belong to
        // another data set (a lookup's list).
        const QSqlDatabase db = CampoCodigo.dataSet->database();
        const auto info = MetadadosTabela(db, Tabela);
        if (!info)
            Falhar(QStringLiteral("Tabela %1 não encontrada no banco de dados.").arg(Tabela));
        // Resolves a data set field by name to a column of Tabela, so each field name must also be
        // a column there.
        auto coluna = [&](const CampoRef &r) {
            const ColunaTabela *c = info->coluna(r.field().name);
            if (!c)
                Falhar(QStringLiteral("Coluna %1 não encontrada na tabela %2.").arg(r.field().name, Tabela));
            return IdentificadorSql(c->nome);
        };
        const Field &f = Campo.field();
        const QString colCodigo = coluna(CampoCodigo);
        const QString colCampo = coluna(Campo);
        QString sql = QStringLiteral("select %1 from %2 where ").arg(colCodigo, IdentificadorSql(info->nome));
        QVariantList valores;
        // Text compares case-insensitively: "abc" typed matches a stored "ABC".
        if (isTextKind(f.kind)) {
            sql += QStringLiteral("UPPER(%1) = UPPER(?)").arg(colCampo);
            valores << Campo.value().toString();
        } else {
            sql += colCampo + QStringLiteral(" = ?");
            valores << Campo.value();
        }
        // The record itself is left out by the code it is stored under: a new record is not in
        // the table yet (a typed code another row has is a duplicate, not a database error), and
        // a record whose code was changed is still its own row under the old code.
        DataSet *registro = CampoCodigo.dataSet;
        // Editing a record whose code went from 5 to 7 excludes code 5 (its stored row); inserting
        // excludes nothing; any other state excludes the current code.
        QVariant codigo;
        if (registro->state() == DataSetState::Edit)
            codigo = registro->oldValue(CampoCodigo.nome);
        else if (registro->state() != DataSetState::Insert)
            codigo = CampoCodigo.value();
        if (!codigo.isNull()) {
            sql += QStringLiteral(" and %1 <> ?").arg(colCodigo);
            valores << codigo;
        }
        if (CampoPai) {
            // Null-safe comparison: a null parent value matches rows whose parent is also null.
            sql += QStringLiteral(" and %1 is not distinct from ?").arg(coluna(*CampoPai));
            valores << CampoPai->value();
        }
        sql += QStringLiteral(" limit 1");
        QSqlQuery q = ExecutarConsulta(db, sql, valores);
        if (q.next()) {
            const Field &fc = CampoCodigo.field();
            const QString achado = q.value(0).toString();
            // The query is released before the alert, which shows field label, typed text, code
            // label and the code of the row found.
            q.finish();
            MostrarAlerta((f.displayLabel.isEmpty() ? f.name : f.displayLabel) + QStringLiteral(" ")
                              + Campo.dataSet->text(Campo.nome) + QStringLiteral(" já Informado no ")
                              + (fc.displayLabel.isEmpty() ? fc.name : fc.displayLabel) + QStringLiteral(" ") + achado,
                          TAPressioneESC);
            return;
        }
        resposta = true;
    });
    return ok && resposta;
}

bool VerificaRegistroExistente(const QString &Tabela, const QString &CampoCodigo, const QString &CampoPai, QWidget *Form)
{
    bool resposta = false;
    const bool ok = guarded(kFuncoes, Tabela, QStringLiteral("VerificaRegistroExistente"), [&] {
        const auto controles = ControlesDoFormulario(Form);
        gravarPendentes(controles);
        for (TOpcoesC *c : controles) {
            // Unmarked controls and empty ones are skipped; an empty value is the required check's
            // concern.
            if (!c->_04VerificaDuplicado || c->textoControle().isEmpty())
                continue;
            DataSet *dados = c->link()->dataSet();
            CampoRef campo;
            if (auto *edit = dynamic_cast<TDBEditC *>(c)) {
                if (!dados)
                    continue;
                // An edit's own field in its bound data set is tested.
                campo = {dados, edit->dataField()};
            } else if (auto *lookup = dynamic_cast<TDBLookupComboBoxC *>(c)) {
                DataSet *lista = lookup->listSource() ? lookup->listSource()->dataSet() : nullptr;
                if (!dados || !lista)
                    continue;
                // The list's current row is the value tested: put it on the key the combo shows
                // (the list may have moved, or been bound after the key was read).
                if (!lista->locate(lookup->keyField(), lookup->keyValue()))
                    continue;
                // The key field name is looked up as a column of Tabela, so it must be named like
                // the column being checked.
                campo = {lista, lookup->keyField()};
            } else {
                continue;
            }
            // Code and parent are always read from the control's bound data set, not from a
            // lookup's list.
            const CampoRef codigo{dados, CampoCodigo};
            const CampoRef pai{dados, CampoPai};
            // The first duplicate stops the loop and focuses its control; TestaCampoDuplicado has
            // already shown the message.
            if (!TestaCampoDuplicado(Tabela, CampoPai.isEmpty() ? nullptr : &pai, codigo, campo)) {
                focar(c->controle());
                return;
            }
        }
        resposta = true;
    });
    return ok && resposta;
}

void AtualizaSequencia(const QString &Tabela, const QString &Campo, qint64 NumeroDevolvido, const QSqlDatabase &db)
{
    guarded(kFuncoes, Tabela, QStringLiteral("AtualizaSequencia"), [&] {
        const auto info = MetadadosTabela(db, Tabela);
        if (!info)
            Falhar(QStringLiteral("Tabela %1 não encontrada no banco de dados.").arg(Tabela));
        const ColunaTabela *c = info->coluna(Campo);
        if (!c)
            Falhar(QStringLiteral("Coluna %1 não encontrada na tabela %2.").arg(Campo, Tabela));
        // The last number handed out (pg_sequence_last_value is null before the first) must
        // not be above what we give back, or someone else holds a later number. Numbers below
        // ours may still be held by another workstation's unsaved record, so the sequence goes
        // no lower than the number given back: only that one is handed out again.
        const QString sql = QStringLiteral(
            "select case when coalesce(pg_sequence_last_value(cast(s.nome as regclass)), 0) <= greatest(m.maximo, s.devolvido) "
            "then case when coalesce(greatest(m.maximo, s.devolvido - 1), 0) < 1 then setval(cast(s.nome as regclass), 1, false) "
            "else setval(cast(s.nome as regclass), greatest(m.maximo, s.devolvido - 1)) end end "
            "from (select max(%1) as maximo from %2) m, (select cast(? as text) as nome, cast(? as bigint) as devolvido) s")
                                .arg(IdentificadorSql(c->nome), IdentificadorSql(info->nome));
        // Built from the catalogue's names in the usual serial naming, so a column with a sequence
        // named otherwise is not found.
        const QString sequencia = info->nome + QLatin1Char('_') + c->nome + QStringLiteral("_seq");
        // Only the side effect of setval matters; the selected value is not read.
        ExecutarConsulta(db, sql, {sequencia, NumeroDevolvido}).finish();
    });
}

void PreencheParametro(DataSource *Tabela, DataSource *Lista)
{
    guarded(kUFuncoes, QString(), QStringLiteral("PreencheParametro"), [&] {
        DataSet *tab = Tabela ? Tabela->dataSet() : nullptr;
        DataSet *lista = Lista ? Lista->dataSet() : nullptr;
        if (!tab || !lista)
            Falhar(QStringLiteral("Conjunto de dados não informado."));
        // The data set is closed before its parameters change, and open runs the query again with
        // them.
        tab->close();
        // Each parameter takes the value of the field with the same name in the list's current
        // row: parameter "cliente" gets the list's "cliente".
        for (const QString &p : tab->paramNames())
            tab->setParam(p, lista->value(p));
        tab->open();
    });
}

void PesquisaPadrao(const QString &KeyField, int Codigo, DataSource *ListaChamada)
{
    guarded(kUFuncoes, QString(), QStringLiteral("PesquisaPadrao"), [&] {
        // A code of zero or below means nothing was chosen.
        if (Codigo <= 0 || !ListaChamada || !ListaChamada->dataSet())
            return;
        DataSet *ds = ListaChamada->dataSet();
        // A failed locate refreshes and tries once more, for a row the search window may have just
        // added; a second miss leaves the position where refresh put it.
        if (!ds->locate(KeyField, Codigo)) {
            ds->refresh();
            ds->locate(KeyField, Codigo);
        }
    });
}

void PesquisaPadrao(int Codigo, TDBLookupComboBoxC *LCLista)
{
    guarded(kUFuncoes, QString(), QStringLiteral("PesquisaPadrao"), [&] {
        if (Codigo <= 0 || !LCLista)
            return;
        // Refreshed before the key is set so that a newly added row can be shown; an inactive list
        // is not opened.
        if (LCLista->listSource() && LCLista->listSource()->dataSet() && LCLista->listSource()->dataSet()->isActive())
            LCLista->listSource()->dataSet()->refresh();
        if (DataSource *ds = LCLista->dataSource(); ds && ds->dataSet()) {
            // From Browse the record goes into Edit; in Insert or Edit the value is written
            // directly.
            if (ds->state() == DataSetState::Browse)
                ds->dataSet()->edit();
            ds->dataSet()->setValue(LCLista->dataField(), Codigo);
        }
        LCLista->setKeyValue(Codigo);
    });
}

void PesquisaPadrao(const QString &Valor, TDBEditC *DBEdit)
{
    guarded(kUFuncoes, QString(), QStringLiteral("PesquisaPadrao"), [&] {
        DataSource *ds = DBEdit ? DBEdit->dataSource() : nullptr;
        if (!ds || !ds->dataSet())
            return;
        // Same state rule as for the lookup: only Browse is turned into Edit before writing.
        if (ds->state() == DataSetState::Browse)
            ds->dataSet()->edit();
        ds->dataSet()->setValue(DBEdit->dataField(), Valor);
    });
}

void PesquisaPadrao(const QString &Valor, QLineEdit *Edit)
{
    if (Edit)
        Edit->setText(Valor);
}

QStringList ListaString(const QString &Texto, QChar Separador)
{
    // Without this, splitting "" would give one empty part.
    if (Texto.isEmpty())
        return {};
    return Texto.split(Separador, Qt::KeepEmptyParts);
}

void AtivarDicas(QWidget *Form)
{
    // Lets tool tips appear even while the window is not active.
    if (Form)
        Form->setAttribute(Qt::WA_AlwaysShowToolTips, true);
}
