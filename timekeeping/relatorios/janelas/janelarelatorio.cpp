/*
 * Supplies the shared base of the time-keeping report windows and the date-edit helpers they use.
 * A subclass builds its controls into Corpo(), usually the period group and the ticking employee
 * list. It then calls CriarBotoes, which appends the button bar and ties Enter on the grids
 * already present to Confirmar. On show the employee list is reopened and, by default, the period
 * is set to the previous month. Confirmar then reads the period through LerPeriodo or
 * ApuracaoDoPeriodo, and each of these alerts and focuses the bad edit before returning failure.
 */
#include "timekeeping/relatorios/janelas/janelarelatorio.h"

#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/dados/dataset.h"
#include "core/dados/datasource.h"
#include "core/relatorio/relatorio.h"
#include "core/ui/imagens.h"
#include "core/ui/teclascampo.h"
#include "shell/framework/dbgridc.h"
#include "timekeeping/relatorios/janelas/listafuncionarios.h"
#include "timekeeping/relatorios/janelas/lancadores.h"
#include "timekeeping/relatorios/relatoriosponto.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QLineEdit *CriarEditData(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    // The mask keeps the text to the dd/MM/yyyy form that LerEditData parses and EscreverEditData
    // writes.
    DefinirMascara(e, QStringLiteral("99/99/9999; "));
    e->setMinimumWidth(90);
    e->setMaximumWidth(100);
    return e;
}

QDate LerEditData(const QLineEdit *edit)
{
    const QDate d = QDate::fromString(edit->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    // Text that does not parse as a real date yields a null date, which callers test with isValid.
    // Examples are a blank mask or day 31 in a 30-day month.
    return d.isValid() ? d : QDate();
}

void EscreverEditData(QLineEdit *edit, const QDate &data)
{
    // A null date clears the edit instead of writing invalid text.
    edit->setText(data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

TFRelatorioPonto::TFRelatorioPonto(const QString &nome, const QString &titulo, QWidget *parent)
    : TJanelaBase(nome, parent, BordaFerramenta)
{
    CentralizarAoMostrar = true;
    setObjectName(nome);
    setWindowTitle(titulo);
    m_corpo = new QVBoxLayout(this);
}

TDMREP_Relatorios &TFRelatorioPonto::DM() const
{
    return DMRelatorios();
}

QGroupBox *TFRelatorioPonto::CriarPeriodo(const QString &titulo, const char *nomeInicial, const char *nomeFinal)
{
    auto *g = new QGroupBox(titulo, this);
    g->setObjectName(QStringLiteral("GroupBox1"));
    // Options of the period go below its dates.
    auto *v = new QVBoxLayout(g);
    auto *l = new QHBoxLayout;
    v->addLayout(l);
    // These become the window's dtpInicial and dtpFinal, which LerPeriodo and PrepararFuncionarios
    // read.
    dtpInicial = CriarEditData(g, nomeInicial);
    dtpFinal = CriarEditData(g, nomeFinal);
    l->addWidget(dtpInicial);
    auto *ate = new QLabel(QStringLiteral("Até"), g);
    l->addWidget(ate);
    l->addWidget(dtpFinal);
    l->addStretch();
    return g;
}

TDBGridC *TFRelatorioPonto::CriarGradeMarcador(QWidget *pai, DataSource *fonte, const QString &titulo,
                                                const QString &campo, const QString &marcador)
{
    auto *grade = new TDBGridC(pai);
    grade->setObjectName(QStringLiteral("DGListaCampo"));
    grade->_10UsaCampoMarcador = true;
    grade->_11CampoMarcador = marcador;
    grade->_12ImgTrue = ImagemMarcador(true, 14);
    grade->_13ImgFalse = ImagemMarcador(false, 14);
    // The name column is 300 wide and the tick column 80. The grid draws the marker field as the
    // two images, and cells are not edited in place.
    grade->setColumns({{campo, titulo, 300}, {marcador, QStringLiteral("Selecionado"), 80}});
    grade->setDataSource(fonte);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setMinimumHeight(220);
    return grade;
}

QWidget *TFRelatorioPonto::CriarFuncionarios(QWidget *pai)
{
    auto *w = new QGroupBox(QStringLiteral("Funcionários"), pai ? pai : this);
    auto *l = new QVBoxLayout(w);
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Pesquisar"), w));
    auto *pesquisa = new QLineEdit(w);
    pesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    topo->addWidget(pesquisa, 1);
    auto *todos = new QCheckBox(QStringLiteral("Selecionar Todos"), w);
    todos->setObjectName(QStringLiteral("chkSelecionarTodos"));
    topo->addWidget(todos);
    l->addLayout(topo);
    // Every employee list of a window shares one data source over ListaFuncionarios, created on
    // the first call.
    if (!m_fonteFuncionarios)
        m_fonteFuncionarios = new DataSource(this, ListaFuncionarios());
    auto *grade = CriarGradeMarcador(w, m_fonteFuncionarios, QStringLiteral("Nome"), QStringLiteral("nome"),
                                     QStringLiteral("marcado"));
    l->addWidget(grade);
    connect(pesquisa, &QLineEdit::textChanged, this, [this, pesquisa] {
        Comandos->Executar(QStringLiteral("edtPesquisaChange"), [&] { LocalizarFuncionario(pesquisa); });
    });
    connect(todos, &QCheckBox::clicked, this, [this](bool marcado) {
        Comandos->Executar(QStringLiteral("chkSelecionarTodosClick"), [&] { MarcarTodosFuncionarios(marcado); });
    });
    // Only the first list built is bound to edtPesquisa, chkSelecionarTodos and DGListaCampo;
    // later ones work only through their own handlers.
    if (!edtPesquisa) {
        edtPesquisa = pesquisa;
        chkSelecionarTodos = todos;
        DGListaCampo = grade;
    }
    return w;
}

void TFRelatorioPonto::CriarBotoes(bool sair, bool atalhos)
{
    auto *barra = new QHBoxLayout;
    barra->addStretch();
    BtnConfirmar = CriarBotaoDialogo(this, QStringLiteral("BtnConfirmar"),
                                     atalhos ? QStringLiteral("&Confirmar") : QStringLiteral("Confirmar"),
                                     QStringLiteral("F9"));
    BtnCancelar = CriarBotaoDialogo(this, QStringLiteral("BtnCancelar"),
                                    atalhos ? QStringLiteral("C&ancelar") : QStringLiteral("Cancelar"),
                                    QStringLiteral("F10"));
    barra->addWidget(BtnConfirmar);
    barra->addWidget(BtnCancelar);
    Comandos->Ligar(BtnConfirmar, QStringLiteral("BtnConfirmarClick"), [this] { Confirmar(); });
    Comandos->Ligar(BtnCancelar, QStringLiteral("BtnCancelarClick"), [this] { Cancelar(); });
    Comandos->Tecla(QKeyCombination(Qt::Key_F9), BtnConfirmar);
    Comandos->Tecla(QKeyCombination(Qt::Key_F10), BtnCancelar);
    // Enter on a ticking list confirms what is ticked.
    for (TDBGridC *grade : findChildren<TDBGridC *>())
        if (grade->_10UsaCampoMarcador)
            grade->ConfirmarCom(BtnConfirmar);
    // The optional exit button only cancels, like BtnCancelar, and is reached with F8.
    if (sair) {
        BtnSair = CriarBotaoDialogo(this, QStringLiteral("BtnSair"), QStringLiteral("Sair"), QStringLiteral("F8"));
        barra->addWidget(BtnSair);
        Comandos->Ligar(BtnSair, QStringLiteral("BtnSairClick"), [this] { Cancelar(); });
        Comandos->Tecla(QKeyCombination(Qt::Key_F8), BtnSair);
    }
    // The bar is appended to the body after whatever the subclass added.
    m_corpo->addLayout(barra);
}

void TFRelatorioPonto::BtnConfirmarClick()
{
    Comandos->Executar(QStringLiteral("BtnConfirmarClick"), [this] { Confirmar(); });
}

void TFRelatorioPonto::FormShow()
{
    PrepararFuncionarios(true);
}

void TFRelatorioPonto::PrepararFuncionarios(bool periodoPadrao)
{
    DMRelatorios();
    AbrirListaFuncionarios();
    // Both edits must exist. Windows that pass false, or that build no period, keep their dates as
    // they are.
    if (periodoPadrao && dtpInicial && dtpFinal) {
        EscreverEditData(dtpInicial, InicioMesAnterior());
        EscreverEditData(dtpFinal, FimMesAnterior());
    }
}

bool TFRelatorioPonto::LerData(QLineEdit *edit, QDate &data, const QString &mensagem)
{
    data = LerEditData(edit);
    if (data.isValid())
        return true;
    // On failure data is left null and focus returns to the edit so the user can correct it.
    MostrarAlerta(mensagem, TAPressioneESC);
    edit->setFocus();
    return false;
}

bool TFRelatorioPonto::LerPeriodo(QDate &inicial, QDate &final)
{
    return LerIntervalo(dtpInicial, dtpFinal, inicial, final);
}

bool TFRelatorioPonto::LerIntervalo(QLineEdit *de, QLineEdit *ate, QDate &inicial, QDate &final)
{
    // The final date is read only when the initial one is valid, so only one alert shows. Equal
    // dates pass as a one-day period.
    if (!LerData(de, inicial) || !LerData(ate, final))
        return false;
    if (inicial <= final)
        return true;
    // An inverted period would print an empty report for everyone.
    MostrarAlerta(QStringLiteral("A Data Inicial não pode ser maior que a Data Final!"), TAPressioneESC);
    ate->setFocus();
    return false;
}

void TFRelatorioPonto::ExigirApuracao(QLabel *status, const QString &nome)
{
    // An action registered under nome leaves the window as built. Otherwise the confirm button is
    // disabled and the status label explains why, so BtnConfirmar must already exist.
    if (Acoes::Obter<Acoes::GerarEspelho>(nome))
        return;
    BtnConfirmar->setEnabled(false);
    status->setText(QStringLiteral("O cálculo do espelho de ponto não está disponível nesta versão."));
}

Acoes::GerarEspelho TFRelatorioPonto::ApuracaoDoPeriodo(QDate &inicial, QDate &final, const QString &nome)
{
    auto gerar = Acoes::Obter<Acoes::GerarEspelho>(nome);
    // The period is read only when the action exists. An empty result tells the caller to stop,
    // whatever the cause.
    if (!gerar || !LerPeriodo(inicial, final))
        return {};
    return gerar;
}

void TFRelatorioPonto::Mostrar(const rel::Relatorio &r)
{
    // The report is prepared into a document and previewed with this window as parent.
    Mostrar(r.Preparar());
}

void TFRelatorioPonto::Mostrar(const rel::Documento &d)
{
    VisualizarRelatorio(d, this);
}
