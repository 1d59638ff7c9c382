#pragma once
#include "shell/janelas/listapadrao.h"
#include "timekeeping/ponto/correcoesponto.h"

#include <QDate>

class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TREP_Gerenciamento_Ponto;

// "Lista Gerenciamento de Ponto": one employee's day records of a period, day by day, with
// the corrections: a punch inserted (double click) or disregarded, a day excused against a
// justified absence, a vacation day, a day marked as absence not sent to the hour bank.
class TFListaREP_Gerenciamento_Ponto : public TFListaPadrao
{
    Q_OBJECT
public:
    explicit TFListaREP_Gerenciamento_Ponto(TREP_Gerenciamento_Ponto &modulo, QWidget *parent = nullptr);
    ~TFListaREP_Gerenciamento_Ponto() override;

    bool confirmado = false;

    QToolButton *PngBitBtn1 = nullptr; // previous employee
    QToolButton *PngBitBtn2 = nullptr; // next employee
    TDBLookupComboBoxC *DBLookupComboBox1 = nullptr;
    QToolButton *btnPesquisaXXX = nullptr;
    QLabel *lbFiltroIdentificacao = nullptr;
    TDBLookupComboBoxC *DBLCFiltroIdentificacao = nullptr;
    QLineEdit *dtpInicial = nullptr;
    QLineEdit *dtpFinal = nullptr;
    QPushButton *btnExibir = nullptr;
    QPushButton *btnAbonar = nullptr;
    QPushButton *PngBitBtn3 = nullptr; // "Dispositivo"
    QGroupBox *gbLegenda = nullptr;
    QLabel *lbFaltas = nullptr, *lbExtras = nullptr, *lbTotal = nullptr;
    QLineEdit *EdtFaltas = nullptr, *EdtExtras = nullptr, *EdtTotal = nullptr;
    QLabel *lbPGFuncionarios = nullptr, *lbPGRecalcularPontos = nullptr;
    QProgressBar *pgBarPontos = nullptr, *pgRecalculaPontos = nullptr;
    QAction *Desconsiderar1 = nullptr;
    QAction *InserirMultiplosDias1 = nullptr;
    QAction *ExibirDesconsiderados1 = nullptr;
    QAction *DesconsiderarDuplicados1 = nullptr;
    QAction *MarcarComoFalta1 = nullptr;
    QAction *ImprimirEspelhoResumido1 = nullptr;

    void FormShow() override;
    void btnExibirClick();
    void ExibirAutomatico();
    // The previous or next employee of the pick list, displayed (the arrows and the footer's
    // "Anterior" and "Próximo").
    void AnteriorProximo(bool proximo);
    void BtnAnteriorClick() override;
    void BtnProximoClick() override;
    void btnAbonarClick();
    // "Dispositivo": the employee's punches of the mobile app in the period.
    void PngBitBtn3Click();
    void FeriasClick();
    void InserirPonto();
    void Desconsiderar1Click();
    void MarcarComoFalta1Click();
    void InserirMultiplosDias1Click();
    void ExibirDesconsiderados1Click();
    void DesconsiderarDuplicados1Click();
    // "Imprimir Espelho Resumido": the ticked employees' summary mirror of the period.
    void ImprimirEspelhoResumido1Click();
    void DBLCFiltroIdentificacaoClick();
    void BtnHistoricoClick() override;
    void DGListaDblClick() override;

    // The employee the window works on (the employee box), 0 for none.
    int Funcionario() const;
    QDate Inicial() const;
    QDate Final() const;
    // The grid's current day as shown.
    TDiaGrade DiaAtual() const;

private:
    bool semFuncionario();
    void celulaClicada(const QModelIndex &indice);
    void corrigir(const QString &operacao);
    // Totals and the grid reopened after a change of the period's records.
    void recarregar();
    bool totaisPorParametro(const QDate &data);

    TREP_Gerenciamento_Ponto &m_modulo;
    TCorrecoesPonto m_correcoes;
    DataSet *m_identificacao = nullptr;
    DataSource *m_dsIdentificacao = nullptr;
};

// Registers "Pontos" (TREP_Gerenciamento_Ponto.ChamaLista) in the action registry.
void RegistrarGerenciamentoPonto();
