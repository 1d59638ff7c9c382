#include "shell/usuario/layoutgrade.h"

#include "core/base/erros.h"
#include "core/base/processos.h"
#include "core/dados/configuracaoformulario.h"
#include "core/ui/editarlista.h"
#include "shell/framework/dbgridc.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <algorithm>
#include <memory>

namespace {

const QString kUFuncoes = QStringLiteral("UFuncoesFormularioPadrao");

// The grids of a form in their order of creation.
QList<TDBGridC *> gradesDoFormulario(QWidget *Form)
{
    return Form ? Form->findChildren<TDBGridC *>() : QList<TDBGridC *>();
}

bool soNegrito(const QFont &f)
{
    return f.bold() && !f.italic() && !f.underline() && !f.strikeOut();
}

void aplicarFonte(TDBGridC *grade, int tamanho, bool negrito)
{
    QFont f = grade->font();
    if (tamanho > 0)
        f.setPointSize(tamanho);
    f.setBold(negrito);
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    grade->setFont(f);
    grade->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 6);
}

bool temSeta(const QString &titulo)
{
    return titulo.endsWith(QChar(0x2193)) || titulo.endsWith(QChar(0x2191));
}

QString semSeta(const QString &titulo)
{
    return temSeta(titulo) ? titulo.chopped(1).trimmed() : titulo;
}

// The stored columns over the fields the data set has now and the columns the window shows
// itself. A stored column of a field that is gone is left out, and so is one the window does
// not have whose title is its bare field name: no user chose it (the chooser does not offer
// such a column), a layout of an older version stored it. A column of the window the layout
// does not name keeps the window's own visibility, after the others.
void aplicarColunas(TDBGridC *grade, const QList<TColunaLayout> &colunas)
{
    const DataSet *ds = grade->dataSet();
    if (!ds || ds->fieldCount() == 0)
        return;
    const QList<TColumn> proprias = grade->Columns();
    const auto propria = [&proprias](const QString &campo) {
        return std::any_of(proprias.cbegin(), proprias.cend(), [&campo](const TColumn &c) {
            return c.FieldName.compare(campo, Qt::CaseInsensitive) == 0;
        });
    };
    QList<TColumn> novas;
    QStringList vistos;
    for (const TColunaLayout &c : colunas) {
        const Field *f = ds->findField(c.campo);
        if (!f || vistos.contains(f->name, Qt::CaseInsensitive))
            continue;
        if (!propria(f->name) && (c.titulo.isEmpty() || semSeta(c.titulo) == f->name))
            continue;
        vistos << f->name;
        novas.append({f->name, c.titulo.isEmpty() ? f->label() : c.titulo, c.largura, c.visivel, temSeta(c.titulo)});
    }
    for (const TColumn &c : proprias) {
        if (!ds->findField(c.FieldName) || vistos.contains(c.FieldName, Qt::CaseInsensitive))
            continue;
        vistos << c.FieldName;
        novas.append(c);
    }
    grade->setColumns(novas);
}

// A stored sort text comes back when every field it names is still there (a title sort, or
// the text of a user sort order, which the window applies again anyway).
void aplicarOrdenacao(TDBGridC *grade, const QString &ordenacao)
{
    DataSet *ds = grade->dataSet();
    if (!ds || ordenacao.trimmed().isEmpty() || ds->fieldCount() == 0)
        return;
    const QStringList partes = ordenacao.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &p : partes) {
        const QStringList t = p.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (t.isEmpty() || t.size() > 2 || !ds->findField(t.at(0)))
            return;
        if (t.size() == 2 && t.at(1).compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0
            && t.at(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) != 0)
            return;
    }
    ds->setIndexFieldNames(ordenacao);
}

void aplicarLayout(TDBGridC *grade, const TLayoutGrade &layout)
{
    aplicarColunas(grade, *layout.colunas);
    aplicarOrdenacao(grade, layout.ordenacao);
}

} // namespace

namespace Usuario {

void SalvaConfiguracaoFormulario(QWidget *Form, int CodigoUltimaOrdenacao)
{
    guarded(QStringLiteral("funcoes"), QString(), QStringLiteral("SalvaConfiguracaoFormulario"), [&] {
        if (!Form || Form->objectName().isEmpty())
            return;
        TLayoutFormulario layout;
        layout.codigoUltimaOrdenacao = CodigoUltimaOrdenacao;
        for (TDBGridC *g : gradesDoFormulario(Form)) {
            const DataSet *ds = g->dataSet();
            if (!ds || g->objectName().isEmpty())
                continue;
            QList<TColunaLayout> colunas;
            int v = 0;
            for (const TColumn &c : g->Columns()) {
                // What the user dragged a visible column to is its width now.
                const int largura = c.Visible ? g->columnWidth(v++) : c.Width;
                colunas.append({c.FieldName, c.Caption, std::max(0, largura), c.Visible});
            }
            TLayoutGrade lg;
            lg.nomeLista = g->objectName();
            lg.colunas = colunas;
            lg.tamanhoFonte = g->font().pointSize();
            lg.negrito = soNegrito(g->font());
            lg.ordenacao = ds->indexFieldNames().size() <= 255 ? ds->indexFieldNames() : QString();
            layout.grades.append(lg);
        }
        GravarConfiguracaoFormulario(CodigoUsuarioLogado(), Form->objectName(), layout);
    });
}

void CarregaConfiguracaoFormulario(QWidget *Form, int &CodigoUltimaOrdenacao)
{
    guarded(kUFuncoes, QString(), QStringLiteral("CarregaConfiguracaoFormulario"), [&] {
        if (!Form || Form->objectName().isEmpty())
            return;
        const auto layout = LerConfiguracaoFormulario(CodigoUsuarioLogado(), Form->objectName());
        if (!layout)
            return;
        for (TDBGridC *g : gradesDoFormulario(Form)) {
            const TLayoutGrade *lg = layout->grade(g->objectName());
            if (!lg || !lg->colunas)
                continue; // nothing stored, or bytes another program wrote: the design stays
            aplicarFonte(g, lg->tamanhoFonte, lg->negrito);
            const DataSet *ds = g->dataSet();
            if (ds && ds->fieldCount() > 0) {
                aplicarLayout(g, *lg);
                continue;
            }
            // The fields are known once the data set opens: the layout is applied then, once.
            DataSource *fonte = g->dataSource();
            if (!fonte)
                continue;
            auto conexao = std::make_shared<QMetaObject::Connection>();
            *conexao = QObject::connect(fonte, &DataSource::rowsReset, g,
                                        [g = QPointer<TDBGridC>(g), copia = *lg, conexao] {
                                            if (!g || !g->dataSet() || g->dataSet()->fieldCount() == 0)
                                                return;
                                            QObject::disconnect(*conexao);
                                            guarded(kUFuncoes, QString(), QStringLiteral("CarregaConfiguracaoFormulario"),
                                                    [&] { aplicarLayout(g, copia); });
                                        });
        }
        CodigoUltimaOrdenacao = layout->codigoUltimaOrdenacao;
    });
}

void ConfigurarColunasGrade(TDBGridC *Grade)
{
    if (!Grade)
        return;
    auto janela = std::make_unique<TFEditarLista>(Grade->window());
    janela->clCampos->clear();
    for (const TColumn &c : Grade->Columns()) {
        if (c.Caption == c.FieldName)
            continue; // a column titled with its bare field name is not offered
        auto *item = new QListWidgetItem(c.Caption, janela->clCampos);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(c.Visible ? Qt::Checked : Qt::Unchecked);
    }
    janela->CBNegrito->setChecked(soNegrito(Grade->font()));
    janela->EdtFonte->setText(QString::number(Grade->font().pointSize()));
    janela->Restaurar = false;
    const QPointer<TDBGridC> grade(Grade);
    janela->exec();
    if (!grade)
        return;
    if (janela->Restaurar) {
        QList<TColumn> colunas;
        if (const DataSet *ds = Grade->dataSet()) {
            for (int i = 0; i < ds->fieldCount(); ++i) {
                const Field &f = ds->field(i);
                const QString titulo = f.label();
                colunas.append({f.name, titulo, 0, titulo != f.name && f.visible, false});
            }
        }
        // The design's font (the one the window gives its controls) first: the widths follow it.
        Grade->setFont(QFont());
        Grade->verticalHeader()->setDefaultSectionSize(Grade->fontMetrics().height() + 6);
        Grade->setColumns(colunas);
    } else {
        QList<TColumn> colunas = Grade->Columns();
        for (int i = 0; i < janela->clCampos->count(); ++i) {
            const QListWidgetItem *item = janela->clCampos->item(i);
            for (TColumn &c : colunas)
                if (c.Caption == item->text())
                    c.Visible = item->checkState() == Qt::Checked;
        }
        bool ok = false;
        const int tamanho = janela->EdtFonte->text().toInt(&ok);
        aplicarFonte(Grade, ok && tamanho > 0 ? tamanho : 0, janela->CBNegrito->isChecked());
        Grade->setColumns(colunas);
    }
    janela.reset();
    LiberaMemoria();
}

} // namespace Usuario
