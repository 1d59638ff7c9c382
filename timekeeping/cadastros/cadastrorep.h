#pragma once
#include "shell/framework/fabricacampos.h"
#include "shell/janelas/cadastropadrao.h"

#include <QHash>

class QPushButton;
class TModuloREP;

// "Cadastro REP": the clock's fields, its cloud token and address, "Testar Token" and the
// iDFace guide ("Ajuda"). The key, passwords and token echo as passwords. A button whose
// routine is not installed yet is disabled and says so.
class TFCadastroREP : public TFCadastroPadrao
{
    Q_OBJECT
public:
    explicit TFCadastroREP(TModuloREP &modulo, QWidget *parent = nullptr);

    QHash<QString, TControleCampo> Campos;
    QPushButton *BtnTestarToken = nullptr;
    QPushButton *BtnAjuda = nullptr;

    void FormShow() override;

private:
    QString digitado(const QString &coluna) const;

    TModuloREP &m_modulo;
};
