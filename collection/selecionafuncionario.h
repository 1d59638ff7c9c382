#pragma once
#include "core/ui/janelabase.h"

#include <QList>

class DataSource;
class QCheckBox;
class QLineEdit;
class QPushButton;
class TDBGridC;

// What the windows choosing employees on the pick list share: the search edit and "Selecionar
// Todos" wired to the employee module; the list opened afresh (unfiltered, every tick false);
// on leaving, a pending tick posted and the filter removed.
void LigarPesquisaFuncionarios(TJanelaBase *janela, DataSource *lista, QLineEdit *edtPesquisa,
                               QCheckBox *chkSelecionarTodos);
void ReabrirListaFuncionarios(DataSource *lista);
void LiberarListaFuncionarios(DataSource *lista);

// "Funcionário": the employees to send to the clocks, ticked on the employee pick list.
// Confirming with nothing ticked picks the highlighted employee.
class TFSelecionaFuncionario : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFSelecionaFuncionario(DataSource *lista, QWidget *parent = nullptr);

    QLineEdit *edtPesquisa = nullptr;
    QCheckBox *chkSelecionarTodos = nullptr;
    TDBGridC *DGListaCampo = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnSair = nullptr;

    bool FConfirmado = false;
    // The codes of the picked employees, in list order.
    QList<int> Codigos;

    void FormShow() override;
    void FormClose() override;
    void BtnConfirmarClick();
    void BtnSairClick();
    void AlternarMarcado();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    DataSource *m_lista;
};
