/*
 * Builds the window that runs the time-sheet calculation over a typed period for the ticked
 * employees, then saves one workbook of their totals. The constructor lays out the two date edits,
 * the shared employee list and a status line. FormShow fills the list, and it disables the button
 * when no calculation is registered. Confirmar reads the period, runs the calculation, reads the
 * totals up to the final date and asks where to save them.
 */
#include "timekeeping/relatorios/janelas/gerardadosfuncionario.h"

#include "core/base/interacao.h"
#include "core/ui/arquivos.h"
#include "shell/acoes/acoes.h"
#include "timekeeping/relatorios/dadosfuncionario.h"
#include "timekeeping/relatorios/dmrep_relatorios.h"
#include "timekeeping/relatorios/janelas/listafuncionarios.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFGerarDadosFuncionario::TFGerarDadosFuncionario(QWidget *parent)
    : TFRelatorioPonto(QStringLiteral("FGerarDadosFuncionario"), QStringLiteral("Gerar Dados Funcionário"), parent)
{
    auto *painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("Panel2"));
    auto *v = new QVBoxLayout(painel);
    v->setContentsMargins(0, 0, 0, 0);
    auto *datas = new QHBoxLayout;
    dtpInicial = CriarEditData(painel, "dtpInicial");
    dtpFinal = CriarEditData(painel, "dtpFinal");
    auto *rotuloInicial = new QLabel(QStringLiteral("Data Inicial"), painel);
    rotuloInicial->setBuddy(dtpInicial);
    auto *rotuloFinal = new QLabel(QStringLiteral("Data Final"), painel);
    rotuloFinal->setBuddy(dtpFinal);
    datas->addWidget(rotuloInicial);
    datas->addWidget(dtpInicial);
    datas->addSpacing(12);
    datas->addWidget(rotuloFinal);
    datas->addWidget(dtpFinal);
    datas->addStretch();
    v->addLayout(datas);
    v->addWidget(CriarFuncionarios(painel));
    lbStatus = new QLabel(painel);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    v->addWidget(lbStatus);
    Corpo()->addWidget(painel, 1);
    // Buttons go last: CriarBotoes appends its bar below the panel and links Enter on the ticking
    // grid made just above to the confirm button; false means no exit button is added.
    CriarBotoes(false, true);
    BtnConfirmar->setText(QStringLiteral("&Excel"));
    BtnCancelar->setText(QStringLiteral("&Cancelar"));
    resize(520, 520);
}

void TFGerarDadosFuncionario::FormShow()
{
    // The dates start empty.
    PrepararFuncionarios(false);
    ExigirApuracao(lbStatus, Acoes::GerarEspelhoNome);
}

void TFGerarDadosFuncionario::Confirmar()
{
    QDate d1, d2;
    const auto gerar = ApuracaoDoPeriodo(d1, d2, Acoes::GerarEspelhoNome);
    if (!gerar)
        return;
    // Closes the loading indicator exactly once, on any return or exception after this point, or
    // earlier through Fechar.
    struct Fim {
        bool aberto = true;
        void Fechar()
        {
            if (aberto)
                Carregando(TCFim);
            aberto = false;
        }
        ~Fim() { Fechar(); }
    } carregando;
    Carregando(TCInicio);
    TextoCarregando(QStringLiteral("Montando Relatório... Aguarde"));
    // The ticked ids are taken before the run and passed again to pick the totals rows.
    const QList<int> marcados = FuncionariosMarcados();
    // A run that did not complete has shown its message; its totals would be stale.
    if (!gerar(d1, d2, QDate(), QDate(), false, true, QString(), false, EscolhaFuncionarios(), TProgresso()))
        return;
    const TPlanilhaXlsx planilha = PlanilhaDadosFuncionario(LerDadosFuncionario(DM().db(), d2, marcados));
    // Closed before the save dialog so the indicator is not up while the user chooses a file; the
    // destructor then does nothing.
    carregando.Fechar();
    const std::optional<QString> arquivo =
        EscolherArquivo(TDialogoArquivo::Salvar, FiltroParaQt(QStringLiteral("Excel files|*.xlsx")), QString(),
                        QString(), QStringLiteral("Salvar Arquivo"), QStringLiteral("xlsx"));
    // A cancelled dialog or a blank name saves nothing and shows no message.
    if (!arquivo || arquivo->trimmed().isEmpty())
        return;
    // A failure raises with the writer's reason: the window shows it, never the success.
    planilha.Salvar(*arquivo);
    MostrarAlerta(QStringLiteral("Salvo Com Sucesso!"), TAPressioneESC);
}
