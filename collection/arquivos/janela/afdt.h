#pragma once
// "Gerador Arquivos": a period and one of six file kinds, then the matching generator of the
// legal-file module (or the AFD extract of the communication module).
#include "core/base/progresso.h"
#include "core/ui/janelabase.h"

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TDBDateEditC;

class TFAFDT : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFAFDT(QWidget *parent = nullptr);

    QFrame *PainelSuperior = nullptr;
    TDBDateEditC *dtpInicial = nullptr;
    TDBDateEditC *dtpFinal = nullptr;
    QGroupBox *RadioGroup1 = nullptr;
    QButtonGroup *ItensRadioGroup1 = nullptr;
    QLabel *lblstatus = nullptr;
    QFrame *PainelInferior = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnCancelar = nullptr;
    QPushButton *BtnSair = nullptr;

    // The selected item (0 to 5), -1 when none.
    int ItemIndex() const;
    void setItemIndex(int indice);

    void BtnConfirmarClick();

private:
    // A long generation's status line (the rebuild's, the export's).
    void MostrarPasso(const TPassoProgresso &p);
    // After a generation of item that wrote no file: when a file of that name from before is
    // in its folder, what says so (empty otherwise).
    QString ArquivoAnterior(int item, const QDate &inicial, const QDate &final) const;
};

// Registers "TFAFDT" (menu "Gerar Arquivos > AFDT/ACJEF/EXP.").
void RegistrarGeradorArquivos();
