#pragma once
#include "shell/framework/cadastro.h"

// The punch-reason register (repmotivo): why a punch was inserted by hand or disregarded.
const TDescricaoCadastro &DescricaoMotivo();

// The reason module: the pattern's routines plus the empty editable set through which punch
// management appends the reason rows of its corrections (repmotivoponto).
class TModuloMotivo : public TModuloCadastro
{
public:
    explicit TModuloMotivo(TJanelasCadastro janelas, const QSqlDatabase &db = QSqlDatabase());

    // "select * from repmotivoponto where codrepmotivoponto = 0" with cached updates, and its
    // source; made with the data module (CriarDM).
    DataSet *QTabREP_MotivoPonto = nullptr;
    DataSource *dsMotivoPonto = nullptr;

protected:
    void AoCriarDM(TDMCadastro &dm) override;
};
