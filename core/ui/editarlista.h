#pragma once
#include "core/ui/janelabase.h"

class QListWidget;
class QLineEdit;
class QCheckBox;
class QPushButton;

// Column chooser of the grid settings: the caller fills the list, the font size and the bold
// mark, shows it, and applies what it finds afterwards (or the defaults when Restaurar).
class TFEditarLista : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFEditarLista(QWidget *parent = nullptr);

    bool Restaurar = false;
    QListWidget *clCampos = nullptr;
    QLineEdit *EdtFonte = nullptr;
    QCheckBox *CBNegrito = nullptr;
    QPushButton *btnLimparXXX = nullptr;

    void FormShow() override;
};
