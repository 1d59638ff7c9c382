#pragma once
#include "shell/framework/fabricacampos.h"
#include "shell/janelas/cadastrobasicopadrao.h"

class QLabel;
class QPushButton;
class TModuloREP_Biometria;

// "Biometria": one fingerprint of the employee: the picture, the clock brand it is meant for
// and "Capturar". Confirmar refuses a record without brand or template and a finger already
// registered for that brand.
class TFCadastroREP_Biometria : public TFCadastroBasicoPadrao
{
    Q_OBJECT
public:
    explicit TFCadastroREP_Biometria(TModuloREP_Biometria &modulo, QWidget *parent = nullptr);

    QLabel *Imagem = nullptr;
    QLabel *lbl = nullptr;
    TControleCampo DBComboBox1;
    TControleCampo DBEdit1;
    QPushButton *PngBitBtn1 = nullptr;

    void FormShow() override;
    void FormClose() override;
    void BtnConfirmarClick() override;
    void Button1Click();

private:
    void mostrar(const QImage &imagem);
    void status(const QString &texto, const QColor &cor);

    TModuloREP_Biometria &m_modulo;
    bool m_cancelando = false;
};
