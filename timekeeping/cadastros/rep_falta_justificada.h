#pragma once
#include "shell/framework/cadastro.h"
#include "timekeeping/ponto/faltajustificada.h"

#include <QDate>
#include <QList>

// The justified-absence register (repfaltajustificada).
const TDescricaoCadastro &DescricaoFaltaJustificada();

// "Duração (Dias)" of a period: its days, both ends counted; 0 when a day is missing or the
// last comes before the first.
int DiasDoPeriodo(const QDate &Inicial, const QDate &Final);

// cFuncoesModuloREP_Falta_Justificada: the pattern's routines; the save writes the absence,
// its hour-bank movements and its history entry in one transaction, and the deletion asks
// about the linked movements and deletes them with the absence.
class TModuloFaltaJustificada : public TModuloCadastro
{
public:
    explicit TModuloFaltaJustificada(TJanelasCadastro janelas, const QSqlDatabase &db = QSqlDatabase());

    using TModuloCadastro::Novo;
    // The register opened on a new absence of the employee over the period.
    void Novo(DataSource *ListaChamada, int CodFuncionario, const QDate &PeriodoInicial, const QDate &PeriodoFinal);
    void Gravar(bool FecharCadastro) override;

    // Asks, then deletes the movements linked to the absence ("Registro Apagado com Sucesso!").
    void ExcluirBancoDeHorasVinculado(int Codigo);
    QString HorasAbonarPeriodo(int Duracao, const QDate &DataInicial, int CodFuncionario);

    // The list: the employee's absences lying wholly inside [d1, d2].
    void Filtrar(int CodFuncionario, const QDate &d1, const QDate &d2);

    // TFMultFaltasJustificadas: one absence per employee from the model, with its debit
    // movement when it debits the hour bank, and their history, in one transaction. False,
    // with the message shown and nothing saved, when a debit of the hour bank has no bank to go
    // to (RecusaSemBancoDeHoras) for any of them.
    bool GravarMultiplas(const QList<int> &Funcionarios, const TFaltaJustificada &Modelo);

    // The absence being edited.
    TFaltaJustificada Atual() const;

protected:
    void PreencherNovo(DataSet &Tab) override;
    bool VerificacoesProprias() override;
    TGanchosGravacao GanchosGravacao() override;
    std::function<void()> ExclusaoVinculada(const QVariant &codigo) override;

private:
    int m_novoFuncionario = 0;
    QDate m_novoInicio, m_novoFim;
};

// The program's absence module (main connection), made on first use.
TModuloFaltaJustificada &REP_Falta_Justificada();
