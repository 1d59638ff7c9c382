/*
 * Asks for a period and one of six file kinds, then runs the matching generator of the TREP_AFDT
 * singleton, or the registered action for a downloaded AFD's extract. Long generations pass their
 * steps to MostrarPasso, which writes them on the status line. For the AEJ, a save-dialog callback
 * is installed on the generator; it throws TGravacaoCancelada on cancel, which is caught apart and
 * only shown on the status line. After any other run, an empty UltimoArquivo means nothing was
 * written: the status says so, and ArquivoAnterior warns of an older file with the same name in
 * that kind's folder.
 */
#include "collection/arquivos/janela/afdt.h"

#include "collection/arquivos/rep_aej.h"
#include "collection/arquivos/rep_afdt.h"
#include "core/base/datafolder.h"
#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/ui/arquivos.h"
#include "core/ui/comandosjanela.h"
#include "shell/acoes/acoes.h"
#include "shell/framework/controles.h"
#include "timekeeping/cadastros/gradefuncionarios.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Index i becomes button id i, and that id picks the case in BtnConfirmarClick and the entry in
// ArquivoAnterior's tipos table, so all three must keep the same order.
const char *const kItens[] = {"AFDT (Portaria 1510/2009)",  "ACJEF (Portaria 1510/2009)", "AEJ (Portaria MTP 671/2021)",
                              "AFD (Marcações Brutas)",     "AFD (Via Arquivo Baixado)",  "Exp Software Contábil"};

QDate DataDoCampo(const TDBDateEditC *campo)
{
    // Text that does not parse as dd/MM/yyyy, such as "31/02/2024" or an empty field, gives an
    // invalid QDate, which BtnConfirmarClick refuses.
    return QDate::fromString(campo->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
}

// The AEJ's save dialog cancelled: the generation stops there, before anything is written.
class TGravacaoCancelada : public ErroPrx
{
public:
    TGravacaoCancelada() : ErroPrx(QStringLiteral("Geração cancelada: nenhum arquivo foi gravado.")) {}
};

// The label is parented to pai, so Qt deletes it with the panel.
QLabel *Rotulo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

TFAFDT::TFAFDT(QWidget *parent) : TJanelaBase(QStringLiteral("AFDT"), parent, BordaFerramenta)
{
    Apresentar(QStringLiteral("FAFDT"), QStringLiteral("Gerador Arquivos"), QSize(263, 280));
    CentralizarAoMostrar = true;
    auto *pilha = new QVBoxLayout(this);
    pilha->setContentsMargins(4, 4, 4, 4);

    PainelSuperior = new QFrame(this);
    PainelSuperior->setObjectName(QStringLiteral("PainelSuperior"));
    PainelSuperior->setStyleSheet(QStringLiteral("#PainelSuperior { background: white; }"));
    auto *gs = new QGridLayout(PainelSuperior);
    gs->setContentsMargins(6, 4, 6, 4);
    dtpInicial = CriarCampoData(PainelSuperior, QStringLiteral("dtpInicial"));
    dtpFinal = CriarCampoData(PainelSuperior, QStringLiteral("dtpFinal"));
    gs->addWidget(Rotulo(QStringLiteral("Inicial"), PainelSuperior), 0, 0);
    gs->addWidget(Rotulo(QStringLiteral("Final"), PainelSuperior), 0, 1);
    gs->addWidget(dtpInicial, 1, 0);
    gs->addWidget(dtpFinal, 1, 1);
    RadioGroup1 = new QGroupBox(QStringLiteral("Tipo de Arquivo a Gerar"), PainelSuperior);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    ItensRadioGroup1 = new QButtonGroup(RadioGroup1);
    auto *gr = new QVBoxLayout(RadioGroup1);
    gr->setSpacing(1);
    // Six buttons, one per entry of kItens, with ids 0 to 5.
    for (int i = 0; i < 6; ++i) {
        auto *b = new QRadioButton(QString::fromUtf8(kItens[i]), RadioGroup1);
        b->setObjectName(QStringLiteral("RadioGroup1_%1").arg(i));
        ItensRadioGroup1->addButton(b, i);
        gr->addWidget(b);
    }
    // The extract of a downloaded AFD belongs to the communication module.
    ItensRadioGroup1->button(4)->setEnabled(Acoes::Registrada(Acoes::GerarAFDPeriodoNome));
    // Checking the first button means ItemIndex starts at 0 rather than -1.
    ItensRadioGroup1->button(0)->setChecked(true);
    gs->addWidget(RadioGroup1, 2, 0, 1, 2);
    lblstatus = new QLabel(PainelSuperior);
    lblstatus->setObjectName(QStringLiteral("lblstatus"));
    lblstatus->setStyleSheet(QStringLiteral("color: navy;"));
    gs->addWidget(lblstatus, 3, 0, 1, 2);
    pilha->addWidget(PainelSuperior, 1);

    PainelInferior = new QFrame(this);
    PainelInferior->setObjectName(QStringLiteral("PainelInferior"));
    PainelInferior->setStyleSheet(QStringLiteral("#PainelInferior { background: white; }"));
    auto *gi = new QHBoxLayout(PainelInferior);
    gi->setContentsMargins(4, 4, 4, 4);
    BtnConfirmar = CriarBotaoDialogo(PainelInferior, QStringLiteral("BtnConfirmar"), QStringLiteral("Confirmar"), QStringLiteral("F9"));
    BtnCancelar = CriarBotaoDialogo(PainelInferior, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"), QStringLiteral("F10"));
    BtnSair = CriarBotaoDialogo(PainelInferior, QStringLiteral("BtnSair"), QStringLiteral("Sair"), QStringLiteral("F8"));
    gi->addWidget(BtnConfirmar);
    gi->addWidget(BtnCancelar);
    gi->addWidget(BtnSair);
    pilha->addWidget(PainelInferior);

    setTabOrder(dtpInicial, dtpFinal);
    setTabOrder(dtpFinal, ItensRadioGroup1->button(0));
    Comandos->Ligar(BtnConfirmar, QStringLiteral("BtnConfirmarClick"), [this] { BtnConfirmarClick(); });
    Comandos->Ligar(BtnCancelar, QStringLiteral("BtnCancelarClick"), [this] { Fechar(); });
    Comandos->Ligar(BtnSair, QStringLiteral("BtnSairClick"), [this] { Fechar(); });
    Comandos->Tecla(Qt::Key_F9, BtnConfirmar);
    Comandos->Tecla(Qt::Key_F10, BtnCancelar);
    Comandos->Tecla(Qt::Key_F8, BtnSair);
    UsarEnterComoTab();
}

int TFAFDT::ItemIndex() const
{
    return ItensRadioGroup1->checkedId();
}

void TFAFDT::setItemIndex(int indice)
{
    // An index without a button, such as 6 or -1, gets a null pointer, and the selection is left
    // as it was.
    if (QAbstractButton *b = ItensRadioGroup1->button(indice))
        b->setChecked(true);
}

void TFAFDT::MostrarPasso(const TPassoProgresso &p)
{
    // A step with no text leaves the previous status showing.
    if (p.Texto.isEmpty())
        return;
    lblstatus->setText(p.Texto);
    // Repaints the label during a long generation while keeping clicks and keys out, so
    // BtnConfirmarClick cannot run again inside itself.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFAFDT::BtnConfirmarClick()
{
    const int item = ItemIndex();
    if (item < 0)
        return;
    const QDate inicial = DataDoCampo(dtpInicial), final = DataDoCampo(dtpFinal);
    // An initial date of 10/05/2024 with a final date of 01/05/2024 is refused here, and nothing
    // is generated.
    if (!inicial.isValid() || !final.isValid() || inicial > final) {
        MostrarAlerta(QStringLiteral("Informe uma Data Correta para Filtrar!"), TAPressioneESC);
        return;
    }
    // Each file its own status line: nothing of the one before stays under it.
    lblstatus->clear();
    TREP_AFDT &g = TREP_AFDT::Instancia();
    QString falha;
    try {
        switch (item) {
        case 0:
            g.GerarAFDT(inicial, final);
            break;
        case 1:
            g.GerarACJEF(inicial, final);
            break;
        case 2:
            // The callback is stored on the shared generator, and it stays there after this run.
            g.EscolherArquivoAEJ = [](const QDate &d1, const QDate &d2) {
                // Proposed in the data folder's AEJ folder, where the file goes unless the user
                // picks another place.
                QString nome;
                // SalvarComoTexto leaves nome empty when the user cancels, and that case is
                // detected below.
                SalvarComoTexto(TmREP_AEJ::NomeArquivo(d1, d2), nome, CriarPastaPrivada(QStringLiteral("AEJ")));
                // "Cancelar" writes nothing, not the file under the proposed name.
                if (nome.trimmed().isEmpty())
                    throw TGravacaoCancelada();
                return nome;
            };
            g.GerarAEJ(inicial, final, [this](const TPassoProgresso &p) { MostrarPasso(p); });
            break;
        case 3:
            g.GerarAFD(inicial, final);
            break;
        case 4:
            if (const auto gerar = Acoes::Obter<Acoes::GerarAFDPeriodo>(Acoes::GerarAFDPeriodoNome))
                gerar(inicial, final);
            // Returns before the UltimoArquivo check, because this action does not go through the
            // generator g.
            return;
        case 5:
            g.ExpMod1(inicial, final, [this](const TPassoProgresso &p) { MostrarPasso(p); });
            break;
        }
    } catch (const TGravacaoCancelada &cancelada) {
        // A cancelled save gets no alert and no older-file warning.
        lblstatus->setText(cancelada.mensagem());
        return;
    } catch (...) {
        // The error text is kept and shown only after the status line has been updated, together
        // with any older-file note.
        falha = TextoExcecaoAtual();
    }
    // Nothing written: no step of the refused run is left to look like a finished one, and an
    // older file of the same name is named as such where a clerk would take it for this one.
    QString anterior;
    // An empty UltimoArquivo after the run means no file was written, whether the generator failed
    // or refused.
    if (g.UltimoArquivo().isEmpty()) {
        lblstatus->setText(QStringLiteral("Nenhum arquivo foi gerado."));
        anterior = ArquivoAnterior(item, inicial, final);
    }
    // The window stays open with the same choices.
    if (!falha.isEmpty())
        MostrarAlerta(anterior.isEmpty() ? falha : falha + QStringLiteral("\n\n") + anterior, TAPressioneESC);
    else if (!anterior.isEmpty())
        MostrarAlerta(anterior, TAPressioneESC);
}

QString TFAFDT::ArquivoAnterior(int item, const QDate &inicial, const QDate &final) const
{
    using T = TREP_AFDT::TTipoArquivo;
    // Entry 4 only keeps the table aligned with kItens; the check below excludes it.
    static const T tipos[] = {T::AFDT, T::ACJEF, T::AEJ, T::AFD, T::AFDT, T::ExpProsoft};
    // Item 4's file is made by another module, so there is no folder or name to look up here.
    if (item < 0 || item > 5 || item == 4)
        return {};
    const T tipo = tipos[item];
    const QString nome = TREP_AFDT::NomeArquivo(tipo, inicial, final);
    // Builds the data folder of the kind's folder, joined with the name the generator would have
    // used for this period.
    const QFileInfo arquivo(QDir(CaminhoDados(TREP_AFDT::PastaArquivo(tipo))).filePath(nome));
    if (!arquivo.exists())
        return {};
    // The last-modified time tells the user when the older file was written, so it is not mistaken
    // for this run's file.
    return QStringLiteral("Nenhum arquivo novo foi gravado. O arquivo %1 que está na pasta %2 é de uma geração "
                          "anterior, de %3, e não corresponde a esta.")
        .arg(nome, arquivo.absolutePath(),
             arquivo.lastModified().toString(QStringLiteral("dd/MM/yyyy 'às' HH:mm:ss")));
}

void RegistrarGeradorArquivos()
{
    // The window lives on the stack and exec() blocks until it closes, so each menu use gets a
    // fresh window with the first item checked.
    Acoes::Registrar<Acoes::Rotina>(Acoes::AFDT, [](QWidget *dono) {
        TFAFDT janela(dono);
        janela.exec();
    });
}
