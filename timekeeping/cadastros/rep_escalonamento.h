#pragma once
#include "shell/framework/cadastro.h"
#include "timekeeping/ponto/escalonamento.h"

// The rotation register (repescalonamento): one row per employee and day overriding the week.
const TDescricaoCadastro &DescricaoEscalonamento();

// The day the day window edits: an existing row (Codigo > 0) or a day of the list without one.
struct TDiaEscalaJanela
{
    int Codigo = 0;
    int CodFuncionario = 0;
    QDate Data;
    int CodHorario = 0;
    bool Folga = false;
    bool TrabalharFeriado = false;
};

// cFuncoesModuloREP_Escalonamento: the list of one employee's period ("Exibir", which writes
// nothing), the day window and the generator. There is no Gravar: the day window and the
// generator store by themselves.
class TModuloEscalonamento : public TModuloCadastro
{
public:
    explicit TModuloEscalonamento(TJanelasCadastro janelas, const QSqlDatabase &db = QSqlDatabase());

    // "Exibir": "Informe Todos os Dados!" unless an employee and both dates are given; then the
    // list shows every day of the period. False when refused.
    bool Exibir(int CodFuncionario, const QDate &d1, const QDate &d2);
    void Filtrar(int CodFuncionario, const QDate &d1, const QDate &d2);

    // The list's current line as the day window edits it.
    TDiaEscalaJanela DiaAtual(DataSource *ListaChamada) const;
    // The day window for the list's current line; the list is shown again afterwards.
    void Alterar(DataSource *ListaChamada) override;
    void ChamaCadastro(DataSource *ListaChamada) override;
    // A line without a row has nothing to delete.
    void Excluir(DataSource *ListaChamada) override;
    // "Parâmetro": the generator window; the list then shows its employee and period.
    void ChamaParametro(DataSource *ListaChamada);

    // The day window's "Confirmar": the message when refused, the row stored otherwise.
    bool GravarDia(const TDiaEscalaJanela &Dia);
    // The generator's "Confirmar": the message when refused, the period written otherwise.
    bool Gerar(int CodFuncionario, int CodHorario, const QDate &d1, const QDate &d2, int DiasTrabalhar, int DiasFolga,
               bool PularDomingo);

    // The employee and period last shown (the generator hands its own over).
    int FuncionarioExibido = 0;
    QDate DataInicialExibida, DataFinalExibida;
};

// The program's rotation module (main connection), made on first use.
TModuloEscalonamento &REP_Escalonamento();
