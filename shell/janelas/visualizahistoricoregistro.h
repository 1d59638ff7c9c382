#pragma once
#include "core/ui/janelabase.h"

class DataSource;
class FieldLink;
class QLabel;
class QPlainTextEdit;

// Shows the text of one history row; Esc closes.
class TFVisualizaHistoricoRegistro : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFVisualizaHistoricoRegistro(QWidget *parent = nullptr);

    QPlainTextEdit *dbmHistorico = nullptr;
    QLabel *PainelRodape = nullptr;

    // Binds the memo to a field of a data source (the history rows' "informacoes").
    void Vincular(DataSource *ds, const QString &campo);

private:
    FieldLink *m_link = nullptr;
};
