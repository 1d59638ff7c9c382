#pragma once
#include "shell/usuario/filtropadrao.h"

#include <QVariant>
#include <functional>
#include <optional>

// Filter of a numeric column: compared with the number typed; a text that is not a number (a
// pasted "1 or 1=1") is refused with a message. The whole-number and the decimal filters differ
// only in the keys they take and how they read the text.
class TFFiltroNumero : public TFFiltroPadrao
{
    Q_OBJECT
public:
    using Leitor = std::function<std::optional<QVariant>(const QString &)>;

    QLabel *lbCampo = nullptr;
    QLineEdit *edtCampo = nullptr;
    void FormShow() override;

protected:
    TFFiltroNumero(QWidget *parent, const QString &nome, const QString &teclas, Leitor leitor);
    bool MontarRetorno() override;

private:
    Leitor m_leitor;
};
