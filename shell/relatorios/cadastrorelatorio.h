#pragma once
#include "shell/janelas/cadastropadrao.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QMenu;
class QTabWidget;
class TDBEditC;
class TDBGridC;
class TDBRadioGroupC;
class TModuloRelatorio;

// The register window of a user report: its definitions (name, orientation, font size,
// striping) and the tabs of its columns (printed or not, width, total, alignment, format,
// place, calculated columns), filters and sort entries.
class TFCadastroRelatorio : public TFCadastroPadrao
{
    Q_OBJECT
public:
    explicit TFCadastroRelatorio(TModuloRelatorio &modulo, QWidget *parent = nullptr);

    QGroupBox *gbDefinicoes = nullptr;
    TDBRadioGroupC *rgOrientacao = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabCampos = nullptr;
    QWidget *TabFiltro = nullptr;
    QWidget *TabOrdenacao = nullptr;
    TDBGridC *DGCampos = nullptr;
    TDBEditC *edtLargura = nullptr;
    QCheckBox *chkTotalizar = nullptr;
    TDBRadioGroupC *rgAlinhamento = nullptr;
    TDBRadioGroupC *rgFormatacao = nullptr;
    QToolButton *BtnSubirCampo = nullptr;
    QToolButton *BtnDescerCampo = nullptr;
    QToolButton *BtnNovoCampo = nullptr;
    QToolButton *BtnAlterarCampo = nullptr;
    QToolButton *BtnExcluirCampo = nullptr;
    QMenu *PopupCampos = nullptr;
    QAction *DesmarcarTodos1 = nullptr;
    QAction *MarcarTodos1 = nullptr;
    QAction *ExcluirNaoMarcados1 = nullptr;
    QAction *RestaurarCampos1 = nullptr;
    TDBGridC *DGFiltro = nullptr;
    QToolButton *BtnNovoFiltro = nullptr;
    QToolButton *BtnAlterarFiltro = nullptr;
    QToolButton *BtnExcluirFiltro = nullptr;
    TDBGridC *DGOrdenacao = nullptr;
    QToolButton *BtnSubirOrdenacao = nullptr;
    QToolButton *BtnDescerOrdenacao = nullptr;
    QToolButton *BtnNovoOrdenacao = nullptr;
    QToolButton *BtnAlterarOrdenacao = nullptr;
    QToolButton *BtnExcluirOrdenacao = nullptr;

    void FormShow() override;
    // "Totalizar" and " Formatação " only for decimal and calculated columns.
    void AtualizarCampoAtual();

private:
    TModuloRelatorio &m_modulo;
};
