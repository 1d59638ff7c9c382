#pragma once
#include "core/ui/janelabase.h"

class QLabel;
class QProgressBar;
class QPushButton;

// The small window shown while the schema upgrade runs, or while it waits for another
// workstation's upgrade or for the owner of the database to apply it (then with "Desistir"; Esc
// does the same).
class TFStatusAtualizacao : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFStatusAtualizacao(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *LbMotivo = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *LbStatus = nullptr;
    QPushButton *BtnDesistir = nullptr;

    // Waiting for another workstation: the text, a busy bar and the button.
    void MostrarEspera();
    // Waiting for the role that owns the database to apply the update: texto says so under the
    // caption, with the button.
    void MostrarEsperaDono(const QString &texto);
    // Upgrading: the bar from 0 to total, no button.
    void MostrarProgresso(int total);

    // The last window created by VerificarAtualizacao while it is open (tests read it).
    static TFStatusAtualizacao *Aberta();
};
