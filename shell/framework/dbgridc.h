#pragma once
#include "core/dados/datasource.h"

#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPointer>
#include <QTableView>
#include <functional>

class TDBLookupComboBoxC;
class QAbstractButton;
class QKeyEvent;
class QMouseEvent;

// A grid column: the field it shows and its title.
struct TColumn {
    QString FieldName;
    QString Caption;
    int Width = 0; // pixels, 0 = from the field's display width
    bool Visible = true;
    bool TitleBold = false;
};

// The paged list that may feed a grid: the grid's title sort hands it the order.
class IPaginacaoGrade
{
public:
    virtual ~IPaginacaoGrade() = default;
    virtual QString CampoOrdenacao() const = 0;
    virtual void setCampoOrdenacao(const QString &ordem) = 0;
    virtual void setTextoCampoOrdenado(const QString &texto) = 0;
    virtual void setPaginaAtual(int pagina) = 0;
    virtual void AbrirLista() = 0;
};

class ColunasGrade;

// The grid of every list, search, history and pick window: striped rows, title-click sort
// with arrows, and check-mark columns drawn with two pictures, a mark toggled by a click on it
// (pressed and released on that cell: a click beside the rows, or a drag, toggles nothing).
class TDBGridC : public QTableView
{
    Q_OBJECT
public:
    static const QString SetaAsc;  // " ↓"
    static const QString SetaDesc; // " ↑"
    static const QColor CorListra; // 233, 233, 233

    explicit TDBGridC(QWidget *parent = nullptr);

    void setDataSource(DataSource *ds);
    DataSource *dataSource() const { return m_source; }
    DataSet *dataSet() const { return dataSource() ? dataSource()->dataSet() : nullptr; }

    // The columns shown; empty at set-up means one per visible field, made when it opens.
    QList<TColumn> &Columns() { return m_columns; }
    void setColumns(const QList<TColumn> &columns);
    int visibleColumnCount() const;
    TColumn *visibleColumn(int viewColumn);       // null when out of range
    int fieldIndexOfViewColumn(int viewColumn) const;
    TColumn *SelectedColumn() { return visibleColumn(currentIndex().column()); }
    void colunasAlteradas(); // after changing Columns() by hand

    bool _01OrdenaPorTitulo = false;
    std::function<void(TColumn &)> _03AntesdeOrdenarLista;
    std::function<void(TColumn &)> _04DepoisdeOrdenarLista;
    QPointer<TDBLookupComboBoxC> _09DBLookupOrdenacao;
    bool _10UsaCampoMarcador = false;
    QString _11CampoMarcador;
    bool _11ApplyAposMarcador = false;
    QPixmap _12ImgTrue;
    QPixmap _13ImgFalse;
    // The window's own cell drawing, after the grid's (painter, cell rect, row, column).
    std::function<void(QPainter *, const QRect &, int, const TColumn &)> _OnDrawColumnCell;
    std::function<void(QMouseEvent *)> _OnMouseUP;
    std::function<void()> _OnDepoisExecutarMarcador;
    IPaginacaoGrade *_Paginacao = nullptr;
    // Enter on the grid clicks botao (a pick list confirms what is ticked), also in a window
    // whose Enter walks the fields; null: Enter as the window takes it.
    void ConfirmarCom(QAbstractButton *botao);

    void LimparTitulos();
    void Ordenar(const QString &Campo);
    void OrdenarColuna(int viewColumn); // the title sort of one column

    bool ehColunaMarcador(const TColumn &c) const;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    QModelIndex moveCursor(CursorAction acao, Qt::KeyboardModifiers modificadores) override;

private:
    void gerarColunas();
    void sincronizarLinha();
    QPointer<DataSource> m_source;
    ColunasGrade *m_model; // the data source's model seen through Columns()
    QList<TColumn> m_columns;
    bool m_colunasAutomaticas = true;
    bool m_sincronizando = false;
    QPersistentModelIndex m_pressionada; // the cell under the left button's press
    QPointer<QAbstractButton> m_confirmar;
};
