#pragma once
#include "core/ui/janelabase.h"

#include <QHash>

class DataSet;
class DataSource;
class QLabel;
class QPushButton;
class QToolButton;
class TDBEditC;
class TDBLookupComboBoxC;

// The employer window: the only place where the employer row is edited. Not a register of the
// module pattern: no list, search or history; it edits the one row in place through the data
// set TabEmitente and its data-aware controls. Centred on the desktop when shown; Enter moves
// to the next field.
class TFEmitente : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFEmitente(QWidget *parent = nullptr);

    // Opens TabEmitente in edit state (insert when the database has no employer yet) and loads
    // the two lookups. Throws on a query error.
    void Carregar();
    bool Inserindo() const;

    // The employer row (cached updates on table emitente) and its source. Not named
    // "DSTabela": the required-field check runs whatever the state.
    DataSet *TabEmitente = nullptr;
    DataSource *DSEmitente = nullptr;

    // The controls (made by TFabricaCampos): the edits by column name, the title labels by
    // column name, the two lookups with their search buttons, and the buttons.
    QHash<QString, TDBEditC *> Campos;
    QHash<QString, QLabel *> Titulos;
    TDBLookupComboBoxC *DBLCidade = nullptr;
    TDBLookupComboBoxC *DBLRegimeTributario = nullptr;
    QToolButton *btnPesquisaCidade = nullptr;
    QToolButton *btnPesquisaRegimeTributario = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnCancelar = nullptr;
    QPushButton *BtnSuporte = nullptr;

public slots:
    void BtnConfirmarClick();
    void BtnCancelarClick();
    void BtnSuporteClick();

    void done(int r) override;

private:
    void aoSairTelefone(QWidget *w);
    void aoSairDocumento(QWidget *w);
    void inserirSobreExistente();

    bool m_fechando = false;
};

// Opens the employer window modally (the routine behind AbrirEmitente).
void AbrirJanelaEmitente(QWidget *dono = nullptr);
