#pragma once
#include "shell/framework/cadastro.h"

// The parameter-set register (repparametros).
const TDescricaoCadastro &DescricaoParametro();

// The parameter-set module: the pattern's routines, the base values put into the record when
// its window opens, and the save's tolerance checks and question.
class TREP_Parametro : public TModuloCadastro
{
public:
    explicit TREP_Parametro(TJanelasCadastro janelas, const QSqlDatabase &db = QSqlDatabase());

    using TModuloCadastro::ChamaCadastro;
    // ParametrosBase on the record, new or changed, then the window.
    void ChamaCadastro(DataSource *ListaChamada) override;

    // The empty base values of the record: DSR hours "08:00" and the night hour "52:30",
    // "22:00" to "05:00". A stored value is kept.
    void ParametrosBase();

protected:
    // Tolerances of 0 to 59 minutes; an absence tolerance with no "Após Período" ticked asks.
    bool ConfirmacoesProprias() override;
};

