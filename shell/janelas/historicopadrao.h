#pragma once
#include "shell/framework/cadastro.h"
#include "core/dados/dataset.h"
#include "core/dados/datasource.h"

#include <QDialog>
#include <functional>

class QDateEdit;
class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QTabWidget;
class QToolButton;
class TDBGridC;
class TRadioGroup;
class PreVisualizacaoTeclas;

// The history query of a register: the rows of historicoregistro of its Modulo, with the
// user's name and, in column CampoNome, the record's CampoNome as text (or "Excluído" when
// the record no longer exists). Parameters :d1, :d2 (timestamps), :modulo, :tipofuncionario
// ("Logado"/"Todos"), :codfuncionario, :tiporegistro ("Selecionado"/"Todos"), :codigo.
// Tabela, CampoCodigo and CampoNome come from a register description (ExigirHistorico
// checks them against the catalogue).
QString SqlHistoricoRegistro(const QString &Tabela, const QString &CampoCodigo, const QString &CampoNome,
                             int Tamanho);
void ExigirHistorico(const QSqlDatabase &db, const QString &Tabela, const QString &CampoCodigo,
                     const QString &CampoNome);
// Labels and widths of its columns (the name column gets RotuloNome).
QList<FieldMeta> CamposHistoricoRegistro(const QString &CampoNome, const QString &RotuloNome, int Tamanho);
// A read-only data set with that query and those labels.
DataSet *CriarQueryHistoricoRegistro(QObject *pai, const QSqlDatabase &db, const QString &Tabela,
                                     const QString &CampoCodigo, const QString &CampoNome,
                                     const QString &RotuloNome, int Tamanho);

// The history window of a register: its rows by period, user and record, and the text of one.
class TFHistoricoPadrao : public QDialog, public TJanelaRegistro
{
    Q_OBJECT
public:
    explicit TFHistoricoPadrao(QWidget *parent = nullptr);
    ~TFHistoricoPadrao() override;

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabRegistros = nullptr;
    TDBGridC *DGLista = nullptr;
    QGroupBox *gbPesquisa = nullptr;
    QLineEdit *edtFiltro = nullptr;
    QGroupBox *gbPeriodo = nullptr;
    QDateEdit *dtInicial = nullptr;
    QDateEdit *dtFinal = nullptr;
    QToolButton *btnFiltroData = nullptr;
    TRadioGroup *rgUsuario = nullptr;
    TRadioGroup *rgFiltroRegistro = nullptr;
    DataSource *dsHistoricoRegistro = nullptr;

    int codigoultimaordenacao = 0;

    // Asks for the authorization that "Todos" of " Filtro Usuário " needs (an administrator's).
    std::function<bool()> Autorizar;

    virtual void VisualizaHistorico();
    virtual void DGListaDblClick();
    virtual void edtFiltroChange();
    virtual void FormClose();
    virtual bool FormKeyDown(QKeyEvent *Key);
    virtual void FormShow();
    virtual void FiltrarHistoricoRegistro();
    virtual void btnFiltroDataClick();
    virtual void rgUsuarioClick();
    virtual void rgTipoRegistroClick();
    virtual void rgFiltroRegistroClick();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

    void executar(const QString &rotina, const std::function<void()> &fn, const QString &modulo = QString());

private:
    PreVisualizacaoTeclas *m_teclas = nullptr;
};
