#pragma once
#include "shell/framework/cadastro.h"

#include <QList>
#include <QString>

// A day kind of a schedule: the prefix of its columns ("terca"), the word of the save
// messages ("Terca") and its caption ("Terça").
struct TDiaHorario
{
    QString Prefixo;
    QString Palavra;
    QString Titulo;
};

// The eight day kinds, Sunday to Saturday and holidays: the order every loop over them follows.
const QList<TDiaHorario> &DiasHorario();

// The schedule register (rephorario).
const TDescricaoCadastro &DescricaoHorario();

// The schedule module: the pattern's routines plus the loads of each day kind, the template
// applied onto the days and the checks of the save. It works on the record being edited
// (DM()->Tab); the register window calls it.
class TREP_Horario : public TModuloCadastro
{
public:
    explicit TREP_Horario(TJanelasCadastro janelas, const QSqlDatabase &db = QSqlDatabase());

    using TModuloCadastro::ChamaCadastro;
    // A new schedule gets the night defaults before its window opens.
    void ChamaCadastro(DataSource *ListaChamada) override;

    // valorhoranoturna "52:30", iniciohoranoturna "22:00", fimhoranoturna "05:00".
    void HorarioPadrao();
    // "Aplicar Horário": the template pairs onto every ticked day kind with its closing hour
    // and loads; an unticked day loses its times and closes at "23:59".
    bool AplicarHorario();
    // The day's CH/AN and CHN from its four pairs (Dia: the prefix, "segunda"). Nothing is
    // written when they are already right.
    bool CalculaCargaHoraria(const QString &Dia);
    // "Todos": every day kind ticked or unticked (only while the record is being edited).
    void MarcarTodos(bool Marcado);
    // The CH/AN of the ticked day kinds added up ("CH/AN Total").
    QString TotalSemanal() const;

protected:
    // Blank times emptied, then each day kind checked in order.
    bool VerificacoesProprias() override;

private:
    void LimparHoraVazia(const QString &Campo);
    bool VerificaHorarioDia(const TDiaHorario &Dia);
    bool VerificaHorasGerais();
    void editar();
};
