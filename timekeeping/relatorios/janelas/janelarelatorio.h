#pragma once
#include "core/ui/janelabase.h"
#include "shell/acoes/acoes.h"

#include <QDate>

class DataSet;
class DataSource;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TDBGridC;
class TDMREP_Relatorios;
namespace rel {
class Relatorio;
class Documento;
}

// A masked date edit "  /  /    " and its reading: an invalid date for the empty mask or an
// impossible date.
QLineEdit *CriarEditData(QWidget *pai, const char *nome);
QDate LerEditData(const QLineEdit *edit);
void EscreverEditData(QLineEdit *edit, const QDate &data);

// The base of the time-keeping report windows: a tool window centred on the screen with a
// body the window fills, the employee pick list (search, "Selecionar Todos", grid) and the
// button bar; F9 confirms, F10 cancels, F8 leaves.
class TFRelatorioPonto : public TJanelaBase
{
    Q_OBJECT
public:
    TFRelatorioPonto(const QString &nome, const QString &titulo, QWidget *parent = nullptr);

    QLineEdit *dtpInicial = nullptr;
    QLineEdit *dtpFinal = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QCheckBox *chkSelecionarTodos = nullptr;
    TDBGridC *DGListaCampo = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnCancelar = nullptr;
    QPushButton *BtnSair = nullptr;

    TDMREP_Relatorios &DM() const;

    // "Confirmar": runs Confirmar() guarded.
    void BtnConfirmarClick();

protected:
    QVBoxLayout *Corpo() const { return m_corpo; }
    // The "Período" group with dtpInicial and dtpFinal (names and captions as given).
    QGroupBox *CriarPeriodo(const QString &titulo = QStringLiteral("Período"), const char *nomeInicial = "dtpInicial",
                            const char *nomeFinal = "dtpFinal");
    // Search box, "Selecionar Todos" and grid over the employee pick list.
    QWidget *CriarFuncionarios(QWidget *pai = nullptr);
    TDBGridC *CriarGradeMarcador(QWidget *pai, DataSource *fonte, const QString &titulo, const QString &campo,
                                 const QString &marcador);
    // The button bar: "Confirmar", "Cancelar" and, with sair, "Sair"; with atalhos the
    // captions carry "&Confirmar" / "C&ancelar".
    void CriarBotoes(bool sair, bool atalhos = false);

    void FormShow() override;
    // Opens the pick list and sets the default period (the previous month) when asked.
    void PrepararFuncionarios(bool periodoPadrao);
    virtual void Confirmar() = 0;
    virtual void Cancelar() { reject(); }

    // The date of the edit, or "Informe uma Data Válida!" (focus there) and an invalid date.
    bool LerData(QLineEdit *edit, QDate &data, const QString &mensagem = QStringLiteral("Informe uma Data Válida!"));
    // Both dates of the period, the start not after the end ("A Data Inicial não pode ser
    // maior que a Data Final!", focus on the end).
    bool LerPeriodo(QDate &inicial, QDate &final);
    bool LerIntervalo(QLineEdit *de, QLineEdit *ate, QDate &inicial, QDate &final);
    // Without the time-sheet run registered under nome the window cannot work: "Confirmar" is
    // disabled and status says why.
    void ExigirApuracao(QLabel *status, const QString &nome);
    // The run registered under nome once both dates of the period are read (LerPeriodo); empty
    // without the run or when a date was refused. An empty date would run the time sheet, and
    // write its bank movements, from the start of the calendar.
    Acoes::GerarEspelho ApuracaoDoPeriodo(QDate &inicial, QDate &final, const QString &nome);
    // Prepares and shows the report in the preview.
    void Mostrar(const rel::Relatorio &r);
    void Mostrar(const rel::Documento &d);

    DataSource *m_fonteFuncionarios = nullptr;

private:
    QVBoxLayout *m_corpo = nullptr;
};
