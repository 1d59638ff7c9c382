#pragma once
#include "shell/janelas/cadastropadrao.h"

class DataSource;
class TDBEditC;

// "Cadastro de Ponto": the time of one punch of the day the punch management loaded. A
// collected punch is never edited, so the time is shown read-only; Confirmar and Cancelar are
// the punch management's save and cancel.
class TFCadastroREP_Gerenciamento_Ponto : public TFCadastroPadrao
{
    Q_OBJECT
public:
    explicit TFCadastroREP_Gerenciamento_Ponto(QWidget *parent = nullptr);

    DataSource *DSPontos = nullptr; // the day's punch list (QPontosCadastrados)
    TDBEditC *edtHoraMarcacao = nullptr;
};
