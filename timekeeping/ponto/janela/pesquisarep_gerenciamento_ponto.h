#pragma once
#include "shell/janelas/pesquisapadrao.h"

// "Pesquisa Gerenciamento de Ponto": the day records. "Alterar" is the punch management's;
// "Novo" stays disabled, since a day record without employee and date means nothing.
class TFPesquisaREP_Gerenciamento_Ponto : public TFPesquisaPadrao
{
    Q_OBJECT
public:
    explicit TFPesquisaREP_Gerenciamento_Ponto(QWidget *parent = nullptr);
};
