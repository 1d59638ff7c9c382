#pragma once
#include "core/ui/janelabase.h"

class DataSet;
class TDBGridC;

// "Pontos Desconsiderados": the employee's disregarded punches of a period and their reasons.
class TFPontosDesconsiderados : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFPontosDesconsiderados(QWidget *parent = nullptr);

    // Its employee (DefinirDonoPontos), d1 and d2 are set and it is opened by the caller.
    DataSet *QDesconsiderados = nullptr;
    TDBGridC *DGLista = nullptr;
};
