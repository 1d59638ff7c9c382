#pragma once
#include "core/ui/janelabase.h"
#include "timekeeping/ponto/pontosdispositivo.h"

#include <QDate>

class QImage;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class TDBLookupComboBoxC;

// The picture a punch's Base64 photo holds; null when it is not valid Base64 or no picture.
QImage FotoPonto(const QString &img64);

// "Pontos por Dispositivo": one employee's punches of the mobile app in a period with the
// photo, the position, the phones and the reason, which can be changed here.
class TFPontosDispositivo : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFPontosDispositivo(QWidget *parent = nullptr);

    TDBLookupComboBoxC *DBLCFuncionario = nullptr;
    QToolButton *btnPesquisa = nullptr;
    QLineEdit *dtpInicial = nullptr;
    QLineEdit *dtpFinal = nullptr;
    QPushButton *btnFiltrar = nullptr;
    QTableWidget *DGPontos = nullptr;
    QLabel *imgFoto = nullptr;
    QLineEdit *edtImeiFuncionario = nullptr;
    QLineEdit *edtImeiDispositivo = nullptr;
    TDBLookupComboBoxC *DBLCMotivo = nullptr;
    QLabel *lbMapa = nullptr;
    QPushButton *btnAbrirMapa = nullptr;
    QPushButton *btnExibirMapa = nullptr;
    QPushButton *btnNuvem = nullptr;
    QPushButton *btnSair = nullptr;

    void FormShow() override;
    void btnFiltrarClick();
    void LinhaAlterada();
    void MotivoAlterado();
    void btnExibirMapaClick();

    const QList<TPontoDispositivo> &Pontos() const { return m_pontos; }
    // The current row's punch, nullptr when the list is empty.
    const TPontoDispositivo *Atual() const;

private:
    QList<TPontoDispositivo> m_pontos;
    bool m_carregando = false;
};
