#pragma once
// "Espelho de Pontos": prints the time sheet of the ticked employees for a period, in the
// system's own layout (through the time-sheet driver) or in the layout of Portaria 1510.
#include "core/base/progresso.h"
#include "core/ui/janelabase.h"

#include <QDate>
#include <QHash>
#include <QList>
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
class TRadioGroup;

class TFEspelhoNovo : public TJanelaBase
{
    Q_OBJECT
public:
    // lista: the employee pick list (codrepfuncionario, nome, codrepidentificacao and the local
    // Boolean marcado), shown in the grid and edited by its marker column.
    explicit TFEspelhoNovo(DataSource *lista, QWidget *parent = nullptr);

    QGroupBox *GroupBox2 = nullptr; // "Período"
    TDBDateEditC *dtpInicial = nullptr;
    TDBDateEditC *dtpFinal = nullptr;
    QCheckBox *chkIgnorar = nullptr;
    QGroupBox *GroupBox1 = nullptr; // "Banco de Horas"
    TDBDateEditC *edtDe = nullptr;
    TDBDateEditC *edtAte = nullptr;
    QLabel *Label5 = nullptr;
    QCheckBox *chkVazio = nullptr;
    QGroupBox *GroupBox3 = nullptr; // "Pesquisar Funcionário"
    QCheckBox *chkSelecionarTodos = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QGroupBox *GroupBox4 = nullptr; // "Filtrar Identificação "
    TDBLookupComboBoxC *DBLookupComboBox1 = nullptr;
    TDBGridC *DGListaCampo = nullptr;
    QFrame *PainelInferior = nullptr;
    QLabel *lbStatus = nullptr;
    // While the time sheet runs: the employees done of all, and the button that stops it (Esc
    // and the window's close stop it too). Hidden otherwise.
    QProgressBar *pgProgresso = nullptr;
    QPushButton *BtnCancelar = nullptr;
    TRadioGroup *rgTipo = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnSair = nullptr;

    void FormShow() override;
    void FormClose() override;
    void BtnConfirmarClick();
    void chkSelecionarTodosClick();
    void edtPesquisaChange();
    void DBLookupComboBox1Click();
    void dtpInicialChange();
    // Locks the window's controls while the computation runs, and gives them back.
    void controlaComponetes();
    // Asks the run under way to stop: no further employees start, those under way end.
    void BtnCancelarClick();

protected:
    void done(int r) override;

private:
    DataSet *lista() const;
    // The ticked employees: only those the identification filter shows, or all of them.
    QList<int> marcados(bool soVisiveis);
    void aplicarFiltro(int identificacao);
    void padraoBancoHoras();
    void tipoEscolhido();
    bool dataValida(TDBDateEditC *e, QDate *d) const;
    // The run's progress: the status line, the bar, the window's events (Cancelar) now and then.
    TProgresso progressoDaApuracao();

    QPointer<DataSource> m_fonte;
    int m_identificacao = 0;
    bool m_bloqueada = false;
    bool m_executando = false; // the time sheet runs
    bool m_cancelar = false;
    QHash<QWidget *, bool> m_estados;
};

// Registers "TREP_Relatorio.ChamaEspelho" (the window over the program's employee pick list)
// and puts the report preview behind the time-sheet reports.
void RegistrarEspelho();
