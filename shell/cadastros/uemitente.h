#pragma once
#include <QDialog>
#include <QHash>
#include <QList>
#include <QSqlRecord>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The employer window: the only place where the employer row is edited. Not a register of the
// module pattern: no list, search or history; it edits the one row in place.
class TFEmitente : public QDialog
{
    Q_OBJECT
public:
    explicit TFEmitente(QWidget *parent = nullptr);

    // Loads the employer row (a new record when the database has none) and the two lookups.
    void Carregar();
    bool Inserindo() const { return m_codemitente < 1; }

    // The edits by column name, the two lookups and the buttons.
    QHash<QString, QLineEdit *> Campos;
    QHash<QString, QLabel *> Titulos;
    QComboBox *DBLCidade = nullptr;
    QComboBox *DBLRegimeTributario = nullptr;
    QToolButton *btnPesquisaCidade = nullptr;
    QToolButton *btnPesquisaRegimeTributario = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnCancelar = nullptr;
    QPushButton *BtnSuporte = nullptr;

public slots:
    void BtnConfirmarClick();
    void BtnCancelarClick();
    void BtnSuporteClick();
    void btnPesquisaCidadeClick();
    void btnPesquisaRegimeTributarioClick();

    void done(int r) override;

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    QLineEdit *campo(const QString &coluna, const QString &titulo, int tamanho, bool obrigatorio, int linha,
                     int coluna0, int largura = 1);
    void carregarLista(QComboBox *combo, const QList<QPair<int, QString>> &itens, int atual);
    void aoSairDoCampo(QLineEdit *e);
    bool camposObrigatoriosOk();

    class QGridLayout *m_grade = nullptr;
    int m_codemitente = 0;
    QList<QWidget *> m_obrigatorios; // in creation order
    QHash<QWidget *, QString> m_tituloObrigatorio;
    bool m_fechando = false;
};

// Opens the employer window modally (the routine behind AbrirEmitente).
void AbrirJanelaEmitente(QWidget *dono = nullptr);
