/*
 * Form for registering a clock's fingerprint. It is built on TFCadastroBasicoPadrao and bound to
 * the table of the TModuloREP_Biometria it receives. The capture button asks the module for a
 * reading, stores the template in column "digital" and the image bytes in "dig", and shows the
 * image. Confirming first runs the module's fingerprint check and calls the base confirm only when
 * that check allows it. Closing while still editing discards the record unless AoCancelar already
 * set m_cancelando.
 */
#include "devices/janelas/cadastrorep_biometria.h"

#include "core/base/interacao.h"
#include "core/ui/janelabase.h"
#include "devices/janelas/rep_biometria.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

// The module is held by reference and is also captured by reference in the lambdas below, so it
// must outlive the form.
TFCadastroREP_Biometria::TFCadastroREP_Biometria(TModuloREP_Biometria &modulo, QWidget *parent)
    : TFCadastroBasicoPadrao(parent)
    , m_modulo(modulo)
{
    const TDescricaoCadastro &d = modulo.Descricao();
    setWindowTitle(d.Titulo);
    DSTabela->setDataSet(modulo.DM()->Tab);
    Tabela = d.Tabela;
    CampoCodigo = d.CampoCodigo;
    // The DataSource argument is ignored; saving always goes through Gravar(true).
    AoGravar = [&modulo](DataSource *) { modulo.Gravar(true); };
    // m_cancelando is set before Cancelar so that FormClose neither cancels a second time nor
    // shows its warning.
    AoCancelar = [this, &modulo] {
        m_cancelando = true;
        modulo.Cancelar();
    };

    Imagem = new QLabel(PainelSuperior);
    Imagem->setObjectName(QStringLiteral("Imagem"));
    Imagem->setFixedSize(260, 300);
    Imagem->setAlignment(Qt::AlignCenter);
    Imagem->setFrameShape(QFrame::Box);
    Imagem->setText(QStringLiteral("Digital"));
    lbl = new QLabel(PainelSuperior);
    lbl->setObjectName(QStringLiteral("lbl"));
    QFont f = lbl->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    lbl->setFont(f);
    lbl->setAlignment(Qt::AlignCenter);
    auto *Label11 = new QLabel(QStringLiteral("Marca"), PainelSuperior);
    Label11->setObjectName(QStringLiteral("Label11"));
    QFont n = Label11->font();
    n.setBold(true);
    Label11->setFont(n);
    DBComboBox1 = TFabricaCampos::Criar({.Coluna = "modelo", .Titulo = "Marca", .Tipo = tcCombo,
                                         .Itens = {"CONTROLID", "RWTECH"}},
                                        DSTabela, PainelSuperior);
    if (DBComboBox1.Titulo)
        DBComboBox1.Titulo->hide(); // Label11 names it
    // The "digital" column is bound but both its editor and its title are hidden, so the template
    // is written only by Button1Click.
    DBEdit1 = TFabricaCampos::Criar({.Coluna = "digital", .Titulo = "Digital"}, DSTabela, PainelSuperior);
    DBEdit1.Elemento->hide();
    if (DBEdit1.Titulo)
        DBEdit1.Titulo->hide();
    PngBitBtn1 = CriarBotaoDialogo(PainelSuperior, QStringLiteral("PngBitBtn1"), QStringLiteral("Capturar"));
    Comandos->Ligar(PngBitBtn1, QStringLiteral("Button1Click"), [this] { Button1Click(); });

    auto *marca = new QHBoxLayout;
    marca->addWidget(Label11);
    marca->addWidget(DBComboBox1.Elemento, 1);
    marca->addWidget(PngBitBtn1);
    auto *raiz = new QVBoxLayout(PainelSuperior);
    raiz->addWidget(Imagem, 0, Qt::AlignHCenter);
    raiz->addWidget(lbl);
    raiz->addLayout(marca);
    // The window takes its layout's preferred size, but never less than 360 by 460.
    resize(sizeHint().expandedTo(QSize(360, 460)));
}

// repaint() paints the label at once instead of waiting for the event loop, which Button1Click
// blocks while capturing.
void TFCadastroREP_Biometria::status(const QString &texto, const QColor &cor)
{
    lbl->setText(texto);
    QPalette p = lbl->palette();
    p.setColor(QPalette::WindowText, cor);
    lbl->setPalette(p);
    lbl->repaint();
}

// A null image, for example bytes that fail to decode, leaves the previous picture or the
// "Digital" text in place. Otherwise the image is scaled to fit the 260 by 300 label, keeping its
// proportions.
void TFCadastroREP_Biometria::mostrar(const QImage &imagem)
{
    if (imagem.isNull())
        return;
    Imagem->setPixmap(QPixmap::fromImage(imagem).scaled(Imagem->size(), Qt::KeepAspectRatio));
}

// The stored picture is shown only when the record opens in Edit state; a new record keeps the
// "Digital" placeholder text.
void TFCadastroREP_Biometria::FormShow()
{
    TFCadastroBasicoPadrao::FormShow();
    lbl->clear();
    DataSet *t = DSTabela->dataSet();
    if (t->state() == DataSetState::Edit) {
        const QByteArray dig = t->value(QStringLiteral("dig")).toByteArray();
        if (!dig.isEmpty())
            mostrar(QImage::fromData(dig));
    }
}

// Closing with unsaved edits that were not cancelled through AoCancelar discards them and warns
// the user. The null check on t covers a form with no dataset.
void TFCadastroREP_Biometria::FormClose()
{
    DataSet *t = DSTabela->dataSet();
    if (!m_cancelando && t && t->isEditing()) {
        t->cancel();
        MostrarAlerta(QStringLiteral("Essa operação não será realizada, pois o cadastro não foi gravado"),
                      TAPressioneESC);
    }
    TFCadastroBasicoPadrao::FormClose();
}

// processEvents lets the "Insira a Digital.." prompt show before CapturarDigital blocks. When the
// capture returns an empty template, the record is left untouched and the prompt stays on screen.
void TFCadastroREP_Biometria::Button1Click()
{
    status(QStringLiteral("Insira a Digital.."), Qt::black);
    QApplication::processEvents();
    const TModuloREP_Biometria::TCaptura c = m_modulo.CapturarDigital();
    if (c.Template.isEmpty())
        return;
    DataSet *t = DSTabela->dataSet();
    if (!t->isEditing())
        t->edit();
    t->setValue(QStringLiteral("digital"), c.Template);
    t->setValue(QStringLiteral("dig"), c.Bmp);
    mostrar(c.Imagem);
    status(QStringLiteral("Sucesso!"), Qt::darkGreen);
}

// VerificarDigital reports a duplicate through its pointer argument, and that turns the status
// red. Only a true result lets the base confirm run. If Executar never runs the lambda, seguir
// stays false and nothing is saved.
void TFCadastroREP_Biometria::BtnConfirmarClick()
{
    LimparControleAtivo(this);
    bool seguir = false, duplicada = false;
    Comandos->Executar(QStringLiteral("BtnConfirmarClick"), [&] { seguir = m_modulo.VerificarDigital(&duplicada); });
    if (duplicada)
        status(QStringLiteral("Erro!"), Qt::red);
    if (!seguir)
        return;
    TFCadastroBasicoPadrao::BtnConfirmarClick();
}
