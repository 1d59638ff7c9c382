/*
 * In-memory search filters for the list windows. PalavrasPesquisa splits advanced text into words,
 * and CamposOrdenacao takes field names out of an order string. FiltroPesquisa turns a mode,
 * fields and text into a row predicate. PesquisaFiltrarLista chooses the fields by mode, checks
 * them against the data set and installs the predicate, or clears the filter for empty text.
 */
#include "shell/janelas/pesquisafiltro.h"

#include "core/base/interacao.h"
#include "core/dados/datasource.h"
#include "core/base/erros.h"
#include "shell/framework/dbgridc.h"

#include <QRegularExpression>

namespace {
const QString ModuloErro = QStringLiteral("UFuncoesFormularioPadrao");

bool Separa(QChar c)
{
    // Control characters and space (1 to 32) separate words; a NUL does not.
    return c.unicode() >= 1 && c.unicode() <= 32;
}
} // namespace

QStringList PalavrasPesquisa(const QString &Texto)
{
    // The rules of a delimited text: delimiter "*", quote "|", blanks also separate.
    const QChar delim = QLatin1Char('*'), aspas = QLatin1Char('|');
    QStringList palavras;
    int p = 0;
    const int n = Texto.size();
    // Trace of "ab * |ana paula|": "ab" ends at the blank, the "*" and the blanks around it are
    // skipped, and the quoted part gives "ana paula".
    while (p < n && Separa(Texto.at(p)))
        ++p;
    while (p < n) {
        QString s;
        if (Texto.at(p) == aspas) {
            ++p;
            while (p < n) {
                if (Texto.at(p) == aspas) {
                    // Inside quotes, "||" yields one "|". An unclosed quote takes the rest of the
                    // text as the word.
                    if (p + 1 < n && Texto.at(p + 1) == aspas) {
                        s += aspas;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                s += Texto.at(p++);
            }
        } else {
            const int inicio = p;
            // An unquoted word ends at a blank or "*". A "|" in the middle stays literal, so "a|b"
            // is one word.
            while (p < n && !Separa(Texto.at(p)) && Texto.at(p) != delim)
                ++p;
            s = Texto.mid(inicio, p - inicio);
        }
        palavras << s;
        while (p < n && Separa(Texto.at(p)))
            ++p;
        if (p < n && Texto.at(p) == delim) {
            // A trailing "*" adds an empty word, so "a*" gives "a" and "". In "a**b", the second
            // "*" starts an empty word, giving "a", "", "b".
            if (p + 1 == n)
                palavras << QString();
            do {
                ++p;
            } while (p < n && Separa(Texto.at(p)));
        }
    }
    return palavras;
}

QStringList CamposOrdenacao(const QString &IndexFieldNames)
{
    QString t = IndexFieldNames;
    // Directions are stripped before blanks are removed: "nome DESC , codigo" becomes "nome ,
    // codigo", then "nome,codigo".
    t.remove(QRegularExpression(QStringLiteral("\\s+(DESC|ASC)\\b"), QRegularExpression::CaseInsensitiveOption));
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    if (t.isEmpty())
        return {};
    return t.split(QLatin1Char(','));
}

DataSet::FilterFn FiltroPesquisa(const QStringList &campos, const QString &Texto, int Modo)
{
    if (Texto.isEmpty())
        return {};
    if (Modo == PesquisaSimples) {
        return [campos, Texto](const RecordView &r) {
            for (const QString &c : campos)
                if (r.text(c).contains(Texto, Qt::CaseInsensitive))
                    return true;
            return false;
        };
    }
    QStringList palavras;
    // Empty words are dropped and repeats are removed without regard to case, so "Ana*ana"
    // searches once. Text made only of "*" and blanks leaves no words, and every row passes.
    for (const QString &w : PalavrasPesquisa(Texto))
        if (!w.isEmpty() && !palavras.contains(w, Qt::CaseInsensitive))
            palavras << w;
    // Each word must be found in some field, possibly a different field for each word. "ana*silva"
    // passes a row with "ana" in one field and "silva" in another.
    return [campos, palavras](const RecordView &r) {
        for (const QString &w : palavras) {
            bool achou = false;
            for (const QString &c : campos) {
                if (r.text(c).contains(w, Qt::CaseInsensitive)) {
                    achou = true;
                    break;
                }
            }
            if (!achou)
                return false;
        }
        return true;
    };
}

void PesquisaFiltrarLista(const QStringList &colunasVisiveis, DataSource *Fonte, const QString &Texto,
                          int Modo)
{
    guarded(ModuloErro, QString(), QStringLiteral("PesquisaFiltrarLista"), [&] {
        DataSet *ds = Fonte ? Fonte->dataSet() : nullptr;
        if (!ds)
            return;
        // Empty text clears the filter before any field checks, so no alert can appear.
        if (Texto.isEmpty()) {
            ds->clearFilter();
            return;
        }
        QStringList campos;
        if (Modo == PesquisaSimples) {
            campos = CamposOrdenacao(ds->indexFieldNames());
            if (campos.isEmpty()) {
                ds->clearFilter();
                MostrarAlerta(QStringLiteral("Selecione uma Coluna a ser Pesquisada!"), TAPressioneESC);
                return;
            }
        } else {
            campos = colunasVisiveis;
        }
        // Every name is checked before setFilter, so a failing name leaves the previous filter in
        // place.
        for (const QString &c : campos)
            ds->fieldByName(c); // raises for a name the data set lacks
        ds->setFilter(FiltroPesquisa(campos, Texto, Modo));
    });
}

void PesquisaFiltrarLista(TDBGridC *Grade, DataSource *Fonte, const QString &Texto, int Modo)
{
    // The field names of the grid's visible columns, in order.
    QStringList campos;
    // A null grid gives no fields. In advanced mode that hides every row whenever a word remains.
    for (int i = 0; Grade && i < Grade->visibleColumnCount(); ++i)
        if (const TColumn *c = Grade->visibleColumn(i); c && !c->FieldName.isEmpty())
            campos << c->FieldName;
    PesquisaFiltrarLista(campos, Fonte, Texto, Modo);
}
