#pragma once
#include "collection/importacaoafd.h"
#include "core/ui/janelabase.h"

class QTableWidget;
class QLabel;

// "PIS Não Encontrados / Vinculados": the punches of an import stored without an employee,
// the lines that were not stored with their reason, and the punches stored under an NSR that
// another punch of the clock already held.
class TFPisEncontrados : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFPisEncontrados(const TResultadoImportacaoAFD &r, QWidget *parent = nullptr);

    QTableWidget *GridNaoEncontrados = nullptr;
    QTableWidget *GridRejeitadas = nullptr;
    QTableWidget *GridConflitos = nullptr;

    // Shows the window modally for one import's lists.
    static void Exibir(const TResultadoImportacaoAFD &r);
};
