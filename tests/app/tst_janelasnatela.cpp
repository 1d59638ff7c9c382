#include "app/empresademo.h"
#include "app/registrarshell.h"
#include "bancoprogramateste.h"
#include "collection/datainicial.h"
#include "collection/periodohorarioverao.h"
#include "collection/selecionaqtdpapel.h"
#include "common/pontocampo.h"
#include "common/prompts.h"
#include "core/dados/dataset.h"
#include "core/ui/adm.h"
#include "core/ui/carregando.h"
#include "core/ui/obtercampo.h"
#include "devices/janelas/ajudaidface.h"
#include "devices/janelas/criarovpnidface.h"
#include "shell/copiaseguranca.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "shell/janelaprincipal.h"
#include "shell/janelas/janelacadastro.h"
#include "shell/janelas/listapadrao.h"
#include "shell/janelas/visualizahistoricoregistro.h"
#include "shell/principal/principal.h"
#include "shell/relatorios/cadastrocampocalculado.h"
#include "shell/relatorios/cadastrofiltro.h"
#include "shell/relatorios/cadastroordenacaorelatorio.h"
#include "shell/relatorios/selecionaorientacao.h"
#include "shell/statusatualizacao.h"
#include "shell/sugestao.h"
#include "shell/usuario/cadastrocampos_ordenacao.h"
#include "shell/usuario/filtroboolean.h"
#include "shell/usuario/filtrodate.h"
#include "shell/usuario/filtrodouble.h"
#include "shell/usuario/filtrointeger.h"
#include "shell/usuario/filtrostring.h"
#include "timekeeping/cadastros/intervalodehoras.h"
#include "timekeeping/cadastros/rep_funcionario.h"
#include "timekeeping/ponto/janela/cadastrorep_gerenciamento_ponto.h"
#include "timekeeping/ponto/janela/listarep_gerenciamento_ponto.h"
#include "timekeeping/ponto/janela/localizacaomapa.h"
#include "timekeeping/relatorios/janelas/relextratodehoras.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

// The commonest office laptop's screen, 1366 by 768, less a taskbar of 48: what its windows
// get. A window with a frame loses the frame's borders and title bar to it too.
const QSize kAreaUtil(1366, 720);
const QSize kMoldura(16, 39);

struct Vista
{
    QString caminho; // how it was reached
    QString classe;
    QString titulo;
    QSize tamanho;
    QSize minimo;
    // A window the program puts against the work area's corner itself (the main window's
    // strip, the lists that fill the area) is measured with the frame it has; a dialog, with a
    // desktop's frame.
    QSize moldura;
};

// A window that does not fit, with its size and the least size it can take.
QString NaoCabe(const Vista &v)
{
    const QSize tamanho = v.tamanho + v.moldura, minimo = v.minimo + v.moldura;
    if (tamanho.width() <= kAreaUtil.width() && tamanho.height() <= kAreaUtil.height()
        && minimo.width() <= kAreaUtil.width() && minimo.height() <= kAreaUtil.height())
        return QString();
    return QStringLiteral("%1 \"%2\" (%3): %4x%5, no mínimo %6x%7")
        .arg(v.classe, v.titulo, v.caminho)
        .arg(v.tamanho.width())
        .arg(v.tamanho.height())
        .arg(v.minimo.width())
        .arg(v.minimo.height());
}

Vista Medir(QWidget *w, const QString &caminho)
{
    const bool noCanto = w->frameGeometry().topLeft() == w->screen()->availableGeometry().topLeft();
    Vista v{caminho, QString::fromLatin1(w->metaObject()->className()), w->windowTitle(), w->size(),
            w->minimumSizeHint().expandedTo(w->minimumSize()),
            noCanto || w->windowFlags().testFlag(Qt::FramelessWindowHint) ? w->frameGeometry().size() - w->size()
                                                                          : kMoldura};
    // PRX_CAPTURAS=<folder>: a picture of each window, to look at.
    static int n = 0;
    const QString pasta = qEnvironmentVariable("PRX_CAPTURAS");
    if (!pasta.isEmpty())
        w->grab().save(QStringLiteral("%1/%2_%3.png").arg(pasta).arg(++n, 3, 10, QLatin1Char('0')).arg(v.classe));
    return v;
}

// Tab leaves every multi-line field of the window, typing nothing there, and every list (no
// going round its cells for good); a click anywhere into an empty masked field puts the cursor
// where typing starts, at the first position. The fields that do otherwise, named.
QStringList ExperimentarCampos(QPointer<QWidget> w, const QString &caminho)
{
    QStringList presos;
    const auto nome = [&](QWidget *c) {
        return QStringLiteral("%1 \"%2\" (%3): %4 %5")
            .arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle(), caminho,
                 QString::fromLatin1(c->metaObject()->className()), c->objectName());
    };
    QApplication::setActiveWindow(w);
    for (QPlainTextEdit *t : w->findChildren<QPlainTextEdit *>()) {
        if (!w)
            return presos;
        if (!t->isVisible() || !t->isEnabled() || t->isReadOnly())
            continue;
        t->setFocus(Qt::MouseFocusReason);
        if (QApplication::focusWidget() != t)
            continue;
        const QString antes = t->toPlainText();
        QTest::keyClick(t, Qt::Key_Tab);
        if (QApplication::focusWidget() == t || t->toPlainText() != antes)
            presos << nome(t) + QStringLiteral(": Tab não sai");
    }
    for (TDBGridC *g : w->findChildren<TDBGridC *>()) {
        if (!w)
            return presos;
        if (!g->isVisible() || !g->isEnabled())
            continue;
        g->setFocus(Qt::MouseFocusReason);
        if (QApplication::focusWidget() != g)
            continue;
        // A window that holds the list alone has nowhere else for Tab to go.
        const QList<QWidget *> filhos = w->findChildren<QWidget *>();
        const bool haOutro = std::any_of(filhos.cbegin(), filhos.cend(), [&](QWidget *c) {
            return c != g && !g->isAncestorOf(c) && c->isVisible() && c->isEnabled()
                   && (c->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
        });
        // A grid of single cells (the punch grid) walks them first.
        for (int i = g->model()->rowCount() * g->model()->columnCount() + 1; i >= 0 && QApplication::focusWidget() == g; --i)
            QTest::keyClick(g, Qt::Key_Tab);
        if (haOutro && QApplication::focusWidget() == g)
            presos << nome(g) + QStringLiteral(": Tab não sai");
    }
    for (QLineEdit *e : w->findChildren<QLineEdit *>()) {
        if (!w)
            return presos;
        const QString texto = e->text();
        if (e->inputMask().isEmpty() || !e->isVisible() || !e->isEnabled() || e->isReadOnly()
            || std::any_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.isLetterOrNumber(); }))
            continue;
        QTest::mouseClick(e, Qt::LeftButton, {}, PontoDaPosicao(e, int(e->displayText().size()) / 2));
        if (e->cursorPosition() != 0)
            presos << nome(e) + QStringLiteral(": clique no meio deixa o cursor em %1").arg(e->cursorPosition());
    }
    return presos;
}

// Enter on a ticking list confirms: it clicks one of the window's buttons, also in a window
// whose Enter walks the fields. A register's own grid (the columns a report shows) is no pick
// list: Enter walks its fields. The lists where Enter confirms nothing, named.
QStringList ExperimentarListas(QPointer<QWidget> w, const QString &caminho)
{
    QStringList mudas;
    if (!w || qobject_cast<TJanelaCadastro *>(w.data()))
        return mudas;
    const QString janela = QStringLiteral("%1 \"%2\" (%3)")
                               .arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle(), caminho);
    QApplication::setActiveWindow(w);
    for (QPointer<TDBGridC> g : w->findChildren<TDBGridC *>()) {
        if (!w)
            return mudas;
        if (!g || !g->_10UsaCampoMarcador || !g->isVisible() || !g->isEnabled())
            continue;
        g->setFocus(Qt::MouseFocusReason);
        if (QApplication::focusWidget() != g)
            continue;
        const QString nome = janela + QStringLiteral(": ") + g->objectName();
        int cliques = 0;
        QList<QMetaObject::Connection> ligacoes;
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
            ligacoes << QObject::connect(b, &QAbstractButton::clicked, b, [&cliques] { ++cliques; });
        QTest::keyClick(g, Qt::Key_Return);
        for (const QMetaObject::Connection &c : std::as_const(ligacoes))
            QObject::disconnect(c);
        if (cliques == 0)
            mudas << nome + QStringLiteral(": Enter não confirma");
    }
    return mudas;
}

// Watches every window the program shows while a test drives it: measures it once its
// FormShow is done, tries its fields with the keyboard and the mouse, opens a list window's
// own windows (its buttons and menu entries), then closes whatever is modal so that the
// routine that opened it goes on.
class Vigia : public QObject
{
public:
    QList<Vista> vistas;
    QString caminho;
    // Fields that trap the keyboard or type where the mouse fell, with their window.
    QStringList camposPresos;
    // Ticking lists where Enter confirms nothing, with their window.
    QStringList listasMudas;

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Show || !o->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(o);
        if (!w->isWindow() || w->property("prx_medida").toBool())
            return false;
        const Qt::WindowType tipo = w->windowType();
        if (tipo != Qt::Window && tipo != Qt::Dialog && tipo != Qt::Tool && tipo != Qt::Sheet)
            return false;
        w->setProperty("prx_medida", true);
        QPointer<QWidget> p(w);
        QTimer::singleShot(0, this, [this, p] {
            if (!p)
                return;
            vistas << Medir(p, caminho);
            camposPresos << ExperimentarCampos(p, caminho);
            explorar(p);
            listasMudas << ExperimentarListas(p, caminho);
            if (p && p->isVisible() && (p->isModal() || QApplication::activeModalWidget() == p))
                p->close();
        });
        return false;
    }

private:
    void clicar(QAbstractButton *b, const QString &antes)
    {
        if (b && b->isVisible() && b->isEnabled()) {
            caminho = antes + QStringLiteral(" > ") + b->text();
            b->click();
        }
    }
    void explorar(QPointer<QWidget> w)
    {
        auto *lista = qobject_cast<TFListaPadrao *>(w.data());
        if (!lista)
            return;
        const QString antes = caminho;
        // The punch window's own windows need an employee and his days.
        if (auto *ponto = qobject_cast<TFListaREP_Gerenciamento_Ponto *>(lista)) {
            DataSet *l = REP_Funcionario().DMREP_Funcionario()->QListaLoockupREP_Funcionario;
            l->first();
            ponto->DBLookupComboBox1->setKeyValue(l->value(QStringLiteral("codrepfuncionario")));
            clicar(ponto->PngBitBtn3, antes);
            caminho = antes + QStringLiteral(" > Cadastrar Ponto");
            if (w)
                ponto->DGListaDblClick();
        }
        for (QToolButton *b : lista->PainelBotoes->findChildren<QToolButton *>()) {
            if (!w)
                return;
            if (b != lista->BtnApagar && b != lista->BtnSair && b != lista->BtnSuporte && b != lista->BtnContato)
                clicar(b, antes);
        }
        for (QMenu *m : {lista->PopupLayout, lista->MenuGrade}) {
            for (QAction *a : m ? m->actions() : QList<QAction *>()) {
                if (!w)
                    return;
                if (a->isSeparator() || a->menu() || !a->isVisible() || !a->isEnabled())
                    continue;
                caminho = antes + QStringLiteral(" > ") + a->text();
                a->trigger();
            }
        }
        caminho = antes;
    }
};

} // namespace

// Every window of the program on the commonest office laptop's screen: reached as its user
// reaches it (the main window's entries; a list's buttons and menu entries, the punch window's
// own windows), on the demo company with names as long as the registers take, each must fit
// in what the screen leaves, frame included, and must be able to; and none of its fields traps
// Tab or types where the mouse fell in an empty mask.
class TstJanelasNaTela : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    BancoProgramaTeste m_banco;

    static QStringList naoCabem(const QList<Vista> &vistas)
    {
        QStringList r;
        for (const Vista &v : vistas)
            if (const QString n = NaoCabe(v); !n.isEmpty() && !r.contains(n))
                r << n;
        return r;
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), kAreaUtil);
        qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
        m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
        if (!m_banco.ativo())
            return;
        CriarEmpresaDemo(m_banco.db(), QDate::currentDate(), m_home.path());
        // Names as long as their columns take, where a window shows them.
        const QString longo = QStringLiteral("COMERCIAL SEGUNDA A SEXTA DAS 08:00 AS 12:00 E DAS 13:00 AS 17");
        m_banco.exec("update rephorario set identificacao = '" + longo.left(60) + "'");
        m_banco.exec("update repdepartamento set descricao = left('DEPARTAMENTO DE PRODUCAO E EXPEDICAO DA UNIDADE DE JUIZ DE FORA', 60)");
        m_banco.exec("update repcargo set descricao = left('AUXILIAR ADMINISTRATIVO DE RECURSOS HUMANOS E DEPARTAMENTO PESSOAL', 60)");
        m_banco.exec("update repparametros set descricao = left('PARAMETROS PADRAO DA EMPRESA PARA FUNCIONARIOS MENSALISTAS DA MATRIZ', 60)");
        m_banco.exec("update repfuncionario set nome = left(nome || ' DE OLIVEIRA SANTOS PEREIRA DA SILVA COSTA FERREIRA RODRIGUES', 80) "
                     "where codrepfuncionario = (select min(codrepfuncionario) from repfuncionario)");
        RegistrarRotinasShell();
    }
    void init() { PRX_REQUIRE_DB(); }

    // The main window's menus and buttons, and the windows they lead to.
    void entradasDaJanelaPrincipal()
    {
        PromptRecorder prompts;
        Vigia vigia;
        qApp->installEventFilter(&vigia);
        QScopedPointer<QWidget> principal(CriarJanelaPrincipal());
        principal->show();
        auto *janela = qobject_cast<TFPrincipal *>(principal.data());
        QVERIFY(janela);
        for (QAction *a : janela->findChildren<QAction *>()) {
            if (a->menu() || !a->isEnabled() || !a->isVisible() || a->objectName() == QLatin1String("Sair1"))
                continue;
            vigia.caminho = a->text();
            a->trigger();
        }
        for (QToolButton *b : janela->Panel1->findChildren<QToolButton *>()) {
            if (b->isHidden() || !b->isEnabled() || b->objectName() == QLatin1String("BtnCopia"))
                continue;
            vigia.caminho = b->text();
            b->click();
        }
        qApp->removeEventFilter(&vigia);
        // The register windows, the lists, the reports and the punch window among them.
        QStringList classes;
        for (const Vista &v : std::as_const(vigia.vistas))
            classes << v.classe;
        for (const char *c : {"TFPrincipal", "TFCadastroREP_Funcionario", "TFCadastroREP_Horario", "TFCadastroREP",
                              "TFListaREP_Gerenciamento_Ponto", "TFCadastrarPonto", "TFPontosDispositivo",
                              "TFInserirMultiplosDias", "TFEspelhoNovo", "TFRelPontoPorDia", "TFFuncionarioDemitido",
                              "TFPesquisaPadrao", "TFHistoricoPadrao", "TFCadastroRelatorio", "TFMultFaltasJustificadas"})
            QVERIFY2(classes.contains(QString::fromLatin1(c)), c);
        const QStringList falhas = naoCabem(vigia.vistas);
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));
        for (const QString &c : std::as_const(vigia.camposPresos)) // each whole, however many
            qWarning().noquote() << c;
        QVERIFY2(vigia.camposPresos.isEmpty(), qPrintable(vigia.camposPresos.join(QLatin1Char('\n'))));
        QVERIFY2(vigia.listasMudas.isEmpty(), qPrintable(vigia.listasMudas.join(QLatin1Char('\n'))));
    }

    // The windows reached from elsewhere (a register's own buttons, a search's filters, a
    // progress, a question), each shown as its routine shows it.
    void janelasAvulsas()
    {
        PromptRecorder prompts;
        const QList<std::function<QDialog *()>> janelas{
            [] { return new TFADM; },
            [] { return new TFAjudaIDFace; },
            [] { return new TFCadastroCampoCalculado; },
            [] { return new TFCadastroCampos_Ordenacao; },
            [] { return new TFCadastroFiltro; },
            [] { return new TFCadastroOrdenacaoRelatorio; },
            [] { return new TFCadastroREP_Gerenciamento_Ponto; },
            [] { return new TFCarregando; },
            [] { return new TFCopiaSeguranca; },
            [] { return new TFCriarOVPNIDFace; },
            [] { return new TFDataInicial(QStringLiteral("01/01/2026")); },
            [] { return new TFFiltroBoolean; },
            [] { return new TFFiltroDate; },
            [] { return new TFFiltroDouble; },
            [] { return new TFFiltroInteger; },
            [] { return new TFFiltroString; },
            [] { return new TFIntervalodehoras; },
            [] { return new TFLocalizacaoMapa(QStringLiteral("-21.76"), QStringLiteral("-43.35")); },
            [] {
                auto *j = new TFObterCampo;
                j->lbTitulo->setText(QStringLiteral("O horário ou perfil de parâmetros deste colaborador foi alterado.\n"
                                                    "Informe a data de início da vigência do novo horário (DD/MM/AAAA):\n"
                                                    "(Espelhos anteriores a esta data manterão o horário antigo)"));
                return j;
            },
            [] { return new TFPeriodoHorarioVerao; },
            [] { return new TFRelExtratodeHoras; },
            [] { return new TFSelecionaOrientacao; },
            [] { return new TFSelecionaQtdPapel; },
            [] { return new TFStatusAtualizacao; },
            [] { return new TFSugestao; },
            [] { return new TFVisualizaHistoricoRegistro; },
        };
        QList<Vista> vistas;
        QStringList presos;
        for (const auto &criar : janelas) {
            std::unique_ptr<QDialog> j(criar());
            j->show();
            vistas << Medir(j.get(), QStringLiteral("avulsa"));
            presos << ExperimentarCampos(j.get(), QStringLiteral("avulsa"));
            j->close();
        }
        const QStringList falhas = naoCabem(vistas);
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));
        for (const QString &c : std::as_const(presos))
            qWarning().noquote() << c;
        QVERIFY2(presos.isEmpty(), qPrintable(presos.join(QLatin1Char('\n'))));
    }
};

int main(int argc, char **argv)
{
    // The screen the windows are shown on: no taskbar of its own, so its whole area is the
    // area a 1366x768 screen leaves them.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("tela.json"));
    QFile f(config);
    if (f.open(QIODevice::WriteOnly))
        f.write(QStringLiteral(R"({"screens": [{"name": "Notebook", "x": 0, "y": 0, "width": %1, "height": %2,
                                  "logicalDpiX": 96, "logicalDpiY": 96, "dpr": 1}]})")
                    .arg(kAreaUtil.width())
                    .arg(kAreaUtil.height())
                    .toUtf8());
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TstJanelasNaTela t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_janelasnatela.moc"
