#pragma once
#include <QDialog>

class DataSource;
class FieldLink;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;

// Shows the text of one history row; Esc closes.
class TFVisualizaHistoricoRegistro : public QDialog
{
    Q_OBJECT
public:
    explicit TFVisualizaHistoricoRegistro(QWidget *parent = nullptr);

    QPlainTextEdit *dbmHistorico = nullptr;
    QLabel *PainelRodape = nullptr;

    // Binds the memo to a field of a data source (the history rows' "informacoes").
    void Vincular(DataSource *ds, const QString &campo);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    FieldLink *m_link = nullptr;
};
