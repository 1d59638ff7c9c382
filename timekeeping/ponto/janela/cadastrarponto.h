#pragma once
#include "core/ui/janelabase.h"
#include "timekeeping/ponto/correcoesponto.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDBLookupComboBoxC;

// "Cadastrar Ponto": one punch typed into the grid's day (operacao "I") or the punch of the
// grid's cell disregarded ("D", "Motivo Desconsiderar"), each with its reason.
class TFCadastrarPonto : public TJanelaBase
{
    Q_OBJECT
public:
    TFCadastrarPonto(TCorrecoesPonto &correcoes, QWidget *parent = nullptr);

    QString operacao = QStringLiteral("I");
    // Set by the punch window: its employee (code and name), the day shown and the selected
    // column.
    int CodFuncionario = 0;
    QString NomeFuncionario;
    TDiaGrade Dia;
    QString Coluna;
    // What happened: Feito, Desatualizado; std::nullopt while nothing was written.
    std::optional<TResultadoCorrecao> Resultado;

    // The employee and the day corrected (and, to disregard, the punch).
    QLabel *lbFuncionarioDia = nullptr;
    QString TextoFuncionarioDia() const;
    QLabel *lbHora = nullptr;
    QLineEdit *edtHoraMarcacao = nullptr;
    QLabel *lbMotivo = nullptr;
    TDBLookupComboBoxC *DBLCMotivo = nullptr;
    QToolButton *btnPesquisaMotivo = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnCancelar = nullptr;

    void FormShow() override;
    void BtnConfirmarClick();

private:
    void confirmar();
    TCorrecoesPonto &m_correcoes;
};
