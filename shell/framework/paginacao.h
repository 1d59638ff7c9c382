#pragma once
#include "shell/framework/dbgridc.h"

#include <QObject>
#include <QPointer>
#include <array>
#include <functional>

class DataSet;
class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;

// Turns the query of a list window into a paged list: counts the rows, fetches one page,
// keeps the counters, writes the row and page texts into two labels, numbers five page
// buttons around the current page and builds the search from a field chooser, an operator
// chooser and a search text. The controls are the window's; the component holds them and
// takes over their change and click events when they are assigned. The SQL is
// TConsultaPaginada's.
class TPaginacao : public QObject, public IPaginacaoGrade
{
    Q_OBJECT
public:
    explicit TPaginacao(QObject *owner = nullptr);
    ~TPaginacao() override;

    // ---- The controls ----
    DataSet *Query() const { return m_query; }
    void setQuery(DataSet *q);
    void setLbRegistros(QLabel *l) { m_lbRegistros = l; }
    void setLbPagina(QLabel *l) { m_lbPagina = l; }
    void setCbCampoPesquisa(QComboBox *cb);
    void setCbOperadorPesquisa(QComboBox *cb);
    void setEdtPesquisa(QLineEdit *e);
    void setCbLimit(QComboBox *cb);
    // BtnPg1 to BtnPg5.
    void setBotoesPagina(const std::array<QAbstractButton *, 5> &botoes);
    QAbstractButton *BtnPg(int i) const { return m_botoes.at(static_cast<size_t>(i - 1)); }

    // Fired before the count and the page are queried, to give the query its own parameters.
    std::function<void()> PreencherParametros;
    // Fired after a page has been opened.
    std::function<void()> DepoisAbrirLista;

    // ---- Settings and state ----
    QString FundoEdtPesquisa;                          // cue text of the search edit
    QString CampoPesquisar = QLatin1String("Todos");  // chosen field label
    QString OperadorPesquisa;
    QString TextoPesquisar;                            // the search in force
    int ItensPorPaginaDefault = 25;                    // below 1 means 25
    QString SqlOriginal;                               // the list statement
    // One-shot defaults, applied and cleared by the next AbrirLista.
    QString CampoPesquisaPadrao, OperadorPadrao, OrdenacaoPadrao;

    QString CampoOrdenacao() const override { return m_campoOrdenacao; }
    void setCampoOrdenacao(const QString &ordem) override { m_campoOrdenacao = ordem; }
    QString TextoCampoOrdenado() const { return m_textoCampoOrdenado; }
    void setTextoCampoOrdenado(const QString &texto) override { m_textoCampoOrdenado = texto; }
    int PaginaAtual() const { return m_paginaAtual; }
    void setPaginaAtual(int pagina) override { m_paginaAtual = pagina; }

    int TotalRegistros() const { return m_totalRegistros; }
    int PaginaTotal() const { return m_paginaTotal; }
    int RegistroInicial() const { return m_registroInicial; }
    int RegistroFinal() const { return m_registroFinal; }
    QString TextoTotalRegistros() const { return m_textoTotalRegistros; }
    QString TextoTotalPagina() const { return m_textoTotalPagina; }
    // Rows per page: CbLimit's number, else ItensPorPaginaDefault (25 when below 1).
    int ItensPorPagina() const;

    // ---- Operations (raise on a database error; the control events log and show it) ----
    void AbrirLista() override;
    // The edit's text becomes the search; page 1.
    void AdicionaPesquisa();
    void Ir_Primeira();
    void Ir_Anterior();
    void Ir_Proxima();
    void Ir_Ultima();
    // Puts SqlOriginal back into the query.
    void RestoreSqlQuery();

    // What the field and operator choosers do when the user picks an item.
    void CampoEscolhido();
    void OperadorEscolhido();

private:
    void Executar(const QString &rotina, const std::function<void()> &f);
    void GarantirColunas();
    void AplicarPadroes();
    void AtualizarContadores();
    void AtualizarBotoes();
    void PreencherCampos();
    const Field *CampoPorRotulo(const QString &rotulo) const;

    QPointer<DataSet> m_query;
    QPointer<QLabel> m_lbRegistros, m_lbPagina;
    QPointer<QComboBox> m_cbCampo, m_cbOperador, m_cbLimit;
    QPointer<QLineEdit> m_edtPesquisa;
    std::array<QAbstractButton *, 5> m_botoes{};
    std::array<int, 5> m_numeroBotao{};

    QString m_campoOrdenacao;
    QString m_textoCampoOrdenado;
    int m_paginaAtual = 0;
    int m_totalRegistros = 0;
    int m_paginaTotal = 0;
    int m_registroInicial = 0;
    int m_registroFinal = 0;
    QString m_textoTotalRegistros;
    QString m_textoTotalPagina;
};
