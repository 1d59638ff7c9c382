#pragma once
#include "core/ui/janelabase.h"

class DataSource;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDBGridC;

// "Enviar Funcionários Via Arquivo": the ticked employees and the employer written as the
// files a clock loaded from files reads (REP/ArquivosFuncionarios of the data folder), then
// the loader CKREP started on that folder.
class TFEnviarFuncionariosArquivo : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFEnviarFuncionariosArquivo(DataSource *lista, QWidget *parent = nullptr);

    QLineEdit *edtPesquisa = nullptr;
    QCheckBox *chkSelecionarTodos = nullptr;
    TDBGridC *DGListaCampo = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnSair = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QCheckBox *CheckBoxBiometria = nullptr;
    QPushButton *btnConf = nullptr;
    // The loader's settings, hidden until "Configurar".
    QFrame *Panel1 = nullptr;
    QLineEdit *dbedtboleto_caminhockrep = nullptr;
    QToolButton *BtnPasta = nullptr;
    QLineEdit *dbedtnumerorep = nullptr;
    QPushButton *BtnSalvar = nullptr;

    void FormShow() override;
    void FormClose() override;
    void BtnConfirmarClick();
    void btnConfClick();
    void BtnSalvarClick();
    void BtnPastaClick();

    // Opens the window modally (the menu's routine).
    static void Abrir(QWidget *dono);

private:
    void removerFiltro();
    DataSource *m_lista;
};
