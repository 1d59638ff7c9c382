#pragma once
// "Envio de Comprovantes por Colaborador": the receipts of the ticked employees for a period
// of days, optionally again for punches already sent. Each receipt goes through
// TREPEmailComprovante::EnviarComprovanteIndividual, which records the outcome in the punch row.
#include "core/ui/janelabase.h"

#include <QPointer>

class DataSet;
class DataSource;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TDBDateEditC;
class TDBGridC;
class TDBLookupComboBoxC;

class TFEnvioComprovanteColaborador : public TJanelaBase
{
    Q_OBJECT
public:
    // lista: the employee pick list (codrepfuncionario, nome, codrepidentificacao and the local
    // Boolean marcado) of the employee module.
    explicit TFEnvioComprovanteColaborador(DataSource *lista, QWidget *parent = nullptr);

    QGroupBox *GroupBoxPeriodo = nullptr;
    TDBDateEditC *dtpInicial = nullptr;
    TDBDateEditC *dtpFinal = nullptr;
    QCheckBox *chkReenviarJaEnviados = nullptr;
    QGroupBox *GroupBoxFiltro = nullptr;
    TDBLookupComboBoxC *DBLookupComboBox1 = nullptr;
    QGroupBox *GroupBoxPesquisa = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QCheckBox *chkSelecionarTodos = nullptr;
    TDBGridC *DGListaCampo = nullptr;
    QFrame *PainelInferior = nullptr;
    QLabel *lbStatus = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnSair = nullptr;
    QProgressBar *ProgressBar = nullptr;

    void FormShow() override;
    void FormClose() override;
    void BtnConfirmarClick();
    void chkSelecionarTodosClick();
    void edtPesquisaChange();
    void DBLookupComboBox1Click();

    // Disables the inputs and buttons and shows the progress bar while a run goes on.
    void DefinirProcessando(bool Processando);

private:
    DataSet *lista() const;
    QPointer<DataSource> m_fonte;
};

// Registers "TFEnvioComprovanteColaborador" (the window over the employee pick list).
void RegistrarEnvioComprovanteColaborador();
