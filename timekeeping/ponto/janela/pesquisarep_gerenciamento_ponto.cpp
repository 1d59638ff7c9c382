/*
 * The day-record search window differs from the standard search only by its object name.
 */
#include "timekeeping/ponto/janela/pesquisarep_gerenciamento_ponto.h"

TFPesquisaREP_Gerenciamento_Ponto::TFPesquisaREP_Gerenciamento_Ponto(QWidget *parent)
    : TFPesquisaPadrao(parent)
{
    setObjectName(QStringLiteral("FPesquisaREP_Gerenciamento_Ponto"));
}
