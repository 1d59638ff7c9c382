/*
 * Lists employees from a DataSource with search and select-all, writes the ticked ones as files
 * into a folder under the data folder, and starts the CKREP loader with the path and REP number
 * kept in TRepConfiguracao. The loader settings sit in a panel that stays hidden until Configurar.
 * While the panel is visible, a focus hook keeps the user inside it until Salvar stores the
 * settings. FormShow reopens the list and loads the settings. FormClose and BtnConfirmarClick both
 * release the list through removerFiltro. Abrir creates the data module and runs the window
 * modally.
 */
#include "collection/enviarfuncionariosarquivo.h"

#include "collection/arquivosfuncionarios.h"
#include "collection/repconfiguracao.h"
#include "collection/selecionafuncionario.h"
#include "core/base/datafolder.h"
#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/dados/conexao.h"
#include "core/dados/dataset.h"
#include "core/dados/datasource.h"
#include "core/dados/registroemitente.h"
#include "shell/framework/dbgridc.h"
#include "timekeeping/cadastros/gradefuncionarios.h"
#include "timekeeping/cadastros/rep_funcionario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Used both as the window's base name and as the module name given to guarded.
const QString kModulo = QStringLiteral("EnviarFuncionariosArquivo");
const QString kDica = QStringLiteral("Caminho onde será salvo os arquivos de Remessa.");
} // namespace

TFEnviarFuncionariosArquivo::TFEnviarFuncionariosArquivo(DataSource *lista, QWidget *parent)
    : TJanelaBase(kModulo, parent, BordaFerramenta)
    , m_lista(lista)
{
    Apresentar(QStringLiteral("FEnviarFuncionariosArquivo"), QStringLiteral("Enviar Funcionários Via Arquivo"),
               QSize(470, 560));
    CentralizarAoMostrar = true;
    auto *pilha = new QVBoxLayout(this);
    pilha->addWidget(new QLabel(QStringLiteral("Pesquisar Funcionário"), this));
    auto *busca = new QHBoxLayout;
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    chkSelecionarTodos = new QCheckBox(QStringLiteral("Selecionar Todos"), this);
    chkSelecionarTodos->setObjectName(QStringLiteral("chkSelecionarTodos"));
    busca->addWidget(edtPesquisa, 1);
    busca->addWidget(chkSelecionarTodos);
    pilha->addLayout(busca);
    DGListaCampo = CriarGradeFuncionarios(this, lista, QStringLiteral("Nome"), 320);
    pilha->addWidget(DGListaCampo, 1);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto *gp = new QGridLayout(Panel1);
    gp->addWidget(new QLabel(QStringLiteral("Caminho Pasta CKREP"), Panel1), 0, 0, 1, 2);
    dbedtboleto_caminhockrep = new QLineEdit(Panel1);
    dbedtboleto_caminhockrep->setObjectName(QStringLiteral("dbedtboleto_caminhockrep"));
    dbedtboleto_caminhockrep->setMaxLength(200);
    BtnPasta = new QToolButton(Panel1);
    BtnPasta->setObjectName(QStringLiteral("BtnPasta"));
    BtnPasta->setText(QStringLiteral("..."));
    gp->addWidget(dbedtboleto_caminhockrep, 1, 0);
    gp->addWidget(BtnPasta, 1, 1);
    gp->addWidget(new QLabel(QStringLiteral("Número REP"), Panel1), 2, 0, 1, 2);
    dbedtnumerorep = new QLineEdit(Panel1);
    dbedtnumerorep->setObjectName(QStringLiteral("dbedtnumerorep"));
    dbedtnumerorep->setMaxLength(20);
    gp->addWidget(dbedtnumerorep, 3, 0);
    BtnSalvar = CriarBotaoDialogo(Panel1, QStringLiteral("BtnSalvar"), QStringLiteral("Salvar"));
    gp->addWidget(BtnSalvar, 3, 1);
    for (QWidget *w : {static_cast<QWidget *>(dbedtboleto_caminhockrep), static_cast<QWidget *>(dbedtnumerorep)})
        w->setToolTip(kDica);
    // Hidden until btnConfClick shows it; BtnSalvarClick hides it again.
    Panel1->setVisible(false);
    pilha->addWidget(Panel1);

    auto *rodape = new QGridLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Modelo Relógio"), this), 0, 0);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("ControlID"), QStringLiteral("Kurumim REP3"), QStringLiteral("Kurumim REP2")});
    // No model is preselected, and BtnConfirmarClick refuses to write while the index stays at -1.
    ComboBox1->setCurrentIndex(-1);
    rodape->addWidget(ComboBox1, 1, 0);
    CheckBoxBiometria = new QCheckBox(QStringLiteral("Usa Biometria"), this);
    CheckBoxBiometria->setObjectName(QStringLiteral("CheckBoxBiometria"));
    // Its state is passed to GravarArquivosFuncionarios.
    CheckBoxBiometria->setChecked(true);
    rodape->addWidget(CheckBoxBiometria, 1, 1);
    btnConf = CriarBotaoDialogo(this, QStringLiteral("btnConf"), QStringLiteral("Configurar"));
    BtnConfirmar = CriarBotaoDialogo(this, QStringLiteral("BtnConfirmar"), QStringLiteral("Confirmar"), QStringLiteral("F9"));
    BtnSair = CriarBotaoDialogo(this, QStringLiteral("BtnSair"), QStringLiteral("Sair"), QStringLiteral("F8"));
    rodape->setColumnStretch(2, 1);
    rodape->addWidget(btnConf, 1, 3);
    rodape->addWidget(BtnConfirmar, 1, 4);
    rodape->addWidget(BtnSair, 1, 5);
    pilha->addLayout(rodape);

    Comandos->Ligar(BtnConfirmar, QStringLiteral("BtnConfirmarClick"), [this] { BtnConfirmarClick(); });
    Comandos->Ligar(BtnSair, QStringLiteral("BtnSairClick"), [this] { Fechar(); });
    Comandos->Ligar(btnConf, QStringLiteral("btnConfClick"), [this] { btnConfClick(); });
    Comandos->Ligar(BtnSalvar, QStringLiteral("BtnSalvarClick"), [this] { BtnSalvarClick(); });
    Comandos->Ligar(BtnPasta, QStringLiteral("BtnPastaClick"), [this] { BtnPastaClick(); });
    Comandos->Tecla(QKeyCombination(Qt::Key_F9), BtnConfirmar);
    Comandos->Tecla(QKeyCombination(Qt::Key_F8), BtnSair);
    DGListaCampo->ConfirmarCom(BtnConfirmar);
    LigarPesquisaFuncionarios(this, lista, edtPesquisa, chkSelecionarTodos);
    // The settings are saved before the panel is left.
    AoMudarFoco([this](QWidget *antes, QWidget *depois) {
        // Acts only when focus moves from a widget inside the visible panel to another widget of
        // this same window. Focus going to another window, such as the alert or the folder dialog,
        // is ignored; otherwise opening the alert would raise it again.
        if (!Panel1->isVisible() || !antes || !Panel1->isAncestorOf(antes) || !depois || Panel1->isAncestorOf(depois)
            || depois->window() != this)
            return;
        MostrarAlerta(QStringLiteral("Salve Antes de Sair!"), TAPressioneESC);
        // Focus is sent back to the field it left.
        antes->setFocus();
    });
}

void TFEnviarFuncionariosArquivo::FormShow()
{
    // The list is reopened on every show, because it is released on close and after confirming.
    ReabrirListaFuncionarios(m_lista);
    const TRepConfiguracao conf = TRepConfiguracao::Ler(DefaultConnection());
    dbedtboleto_caminhockrep->setText(conf.Valor(QStringLiteral("caminhockrep")).toString());
    dbedtnumerorep->setText(conf.Valor(QStringLiteral("numerorep")).toString());
    DGListaCampo->setFocus();
}

void TFEnviarFuncionariosArquivo::removerFiltro()
{
    LiberarListaFuncionarios(m_lista);
}

void TFEnviarFuncionariosArquivo::FormClose()
{
    removerFiltro();
}

void TFEnviarFuncionariosArquivo::btnConfClick()
{
    Panel1->setVisible(true);
    dbedtboleto_caminhockrep->setFocus();
}

void TFEnviarFuncionariosArquivo::BtnPastaClick()
{
    // An empty path starts the folder dialog at the data folder; otherwise it starts at the typed
    // path.
    const QString inicio = dbedtboleto_caminhockrep->text().trimmed().isEmpty() ? PastaDados()
                                                                                 : dbedtboleto_caminhockrep->text();
    const QString pasta = QFileDialog::getExistingDirectory(this, QStringLiteral("Pasta do CKREP"), inicio);
    // A cancelled dialog returns an empty string and leaves the field as it was.
    if (!pasta.isEmpty())
        dbedtboleto_caminhockrep->setText(QDir::toNativeSeparators(pasta));
    dbedtboleto_caminhockrep->setFocus();
}

void TFEnviarFuncionariosArquivo::BtnSalvarClick()
{
    // The fields are not trimmed here, so text made only of spaces passes this check.
    if (dbedtboleto_caminhockrep->text().isEmpty() || dbedtnumerorep->text().isEmpty()) {
        MostrarAlerta(QStringLiteral("Informe todos os Campos!"), TAPressioneESC);
        dbedtboleto_caminhockrep->setFocus();
        return;
    }
    // The configuration is read first, and only these two keys are changed before Gravar.
    TRepConfiguracao conf = TRepConfiguracao::Ler(DefaultConnection());
    conf.DefinirValor(QStringLiteral("caminhockrep"), dbedtboleto_caminhockrep->text());
    conf.DefinirValor(QStringLiteral("numerorep"), dbedtnumerorep->text());
    conf.Gravar(DefaultConnection());
    // Hidden first, so that the focus leaving the panel is no longer a warning.
    Panel1->setVisible(false);
    DGListaCampo->setFocus();
}

void TFEnviarFuncionariosArquivo::BtnConfirmarClick()
{
    // Destroyed on every way out of this method: the early return, the Falhar below, or an
    // exception from the writers. Each of these therefore releases the list.
    struct Filtro {
        TFEnviarFuncionariosArquivo *j;
        ~Filtro() { j->removerFiltro(); }
    } filtro{this};
    DataSet *l = m_lista->dataSet();
    // A pending edit, such as a tick on the current row, is posted so that valueAt sees it.
    if (l->isEditing())
        l->post();
    QList<TFuncionarioArquivo> funcionarios;
    const int marcado = l->fieldIndex(QStringLiteral("marcado"));
    for (int i = 0; i < l->recordCount(); ++i)
        if (l->valueAt(i, marcado).toBool())
            funcionarios << TFuncionarioArquivo{l->valueAt(i, l->fieldIndex(QStringLiteral("matricula"))).toString(),
                                                l->valueAt(i, l->fieldIndex(QStringLiteral("pis"))).toString(),
                                                l->valueAt(i, l->fieldIndex(QStringLiteral("nome"))).toString()};
    // An empty name means the folder could not be created. This is checked before the selection,
    // so the failure is reported even when nothing is ticked.
    const QString pasta = PastaArquivosFuncionarios();
    if (pasta.isEmpty())
        Falhar(QStringLiteral("Não foi possível criar a pasta \"%1\".")
                   .arg(QDir::toNativeSeparators(CaminhoDados(QStringLiteral("REP/ArquivosFuncionarios")))));
    if (funcionarios.isEmpty() || ComboBox1->currentIndex() < 0) {
        MostrarAlerta(QStringLiteral("Nenhum Funcionário Selecionado, ou Modelo Não Informado!"), TAPressioneESC);
        return;
    }
    // The employer is read from the same default connection and written along with the employees.
    GravarArquivosFuncionarios(pasta, funcionarios, CheckBoxBiometria->isChecked(), LerEmitente(DefaultConnection()));
    MostrarAlerta(QStringLiteral("Arquivo Gravado Com Sucesso No caminho : ") + QDir::toNativeSeparators(pasta),
                  TAPressioneESC);
    // Read again from the database, so the loader gets the saved settings, not unsaved edits in
    // the panel.
    const TRepConfiguracao conf = TRepConfiguracao::Ler(DefaultConnection());
    QString motivo;
    // A loader that fails to start only raises an alert: the files stay written and the window
    // still closes.
    if (!IniciarCKREP(conf.Valor(QStringLiteral("caminhockrep")).toString(),
                      conf.Valor(QStringLiteral("numerorep")).toString(), pasta, motivo))
        MostrarAlerta(QStringLiteral("O carregador CKREP não foi iniciado: %1.").arg(motivo), TAPressioneESC);
    Fechar();
}

void TFEnviarFuncionariosArquivo::Abrir(QWidget *dono)
{
    guarded(kModulo, QString(), QStringLiteral("FuncionariosViaArquivo1Click"), [dono] {
        TREP_Funcionario &funcionarios = REP_Funcionario();
        // Must run before DMREP_Funcionario is used on the next line.
        funcionarios.CriarDM();
        // Built on the stack and kept alive only for the modal exec.
        TFEnviarFuncionariosArquivo janela(funcionarios.DMREP_Funcionario()->DSListaLoockupREP_Funcionario, dono);
        janela.exec();
    });
}
