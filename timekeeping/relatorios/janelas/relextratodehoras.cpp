/*
 * Builds the "Extrato de Horas" window: the period, nine "Exibir" checkboxes in two columns, the
 * employee pick list and a status label. FormShow disables "Confirmar" with a reason when the
 * time-sheet run is not registered. Confirmar requires at least one option, gets the run through
 * ApuracaoDoPeriodo and calls it over the chosen employees with progress shown in the label, then
 * turns the pick-list filter off even if the run throws.
 */
#include "timekeeping/relatorios/janelas/relextratodehoras.h"

#include "core/base/interacao.h"
#include "core/ui/progressorotulo.h"
#include "shell/acoes/acoes.h"
#include "timekeeping/relatorios/janelas/listafuncionarios.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QStringList TFRelExtratodeHoras::TextosOpcoes()
{
    return {QStringLiteral("Normais Trabalhadas"), QStringLiteral("Noturnas Trabalhadas"),
            QStringLiteral("Total HT + HN"),       QStringLiteral("Extras"),
            QStringLiteral("Extras Noturnas"),     QStringLiteral("Total Extra "),
            QStringLiteral("Faltas"),              QStringLiteral("Atrasos"),
            QStringLiteral("Banco de Horas")};
}

TFRelExtratodeHoras::TFRelExtratodeHoras(QWidget *parent)
    : TFRelatorioPonto(QStringLiteral("FRelExtratodeHoras"), QStringLiteral("Extrato de Horas"), parent)
{
    Corpo()->addWidget(CriarPeriodo());
    // Two columns, filled top to bottom.
    auto *grupo = new QGroupBox(QStringLiteral("Exibir"), this);
    auto *grade = new QGridLayout(grupo);
    const QStringList textos = TextosOpcoes();
    // Rows per column rounded up: the nine texts give 5 rows, items 0 to 4 in column 0 and 5 to 8
    // in column 1, row i % 5.
    const int linhas = (textos.size() + 1) / 2;
    for (int i = 0; i < textos.size(); ++i) {
        auto *c = new QCheckBox(textos.at(i), grupo);
        // Named chkOpcao1 to chkOpcao9, in the order of TextosOpcoes.
        c->setObjectName(QStringLiteral("chkOpcao%1").arg(i + 1));
        grade->addWidget(c, i % linhas, i / linhas);
        // Opcoes keeps the same order as TextosOpcoes, so index i is the text at i.
        Opcoes << c;
    }
    Corpo()->addWidget(grupo);
    Corpo()->addWidget(CriarFuncionarios());
    lbStatus = new QLabel(this);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    Corpo()->addWidget(lbStatus);
    CriarBotoes(true);
    resize(560, 560);
}

void TFRelExtratodeHoras::FormShow()
{
    // The previous month; the pick list in edit state.
    TFRelatorioPonto::FormShow();
    ExigirApuracao(lbStatus, Acoes::GerarRelatorioNome);
}

void TFRelExtratodeHoras::Confirmar()
{
    bool algum = false;
    for (const QCheckBox *c : Opcoes)
        algum = algum || c->isChecked();
    if (!algum) {
        MostrarAlerta(QStringLiteral("Marque uma Opção para gerar o Relatório!"), TAPressioneESC);
        return;
    }
    QDate d1, d2;
    const auto gerar = ApuracaoDoPeriodo(d1, d2, Acoes::GerarRelatorioNome);
    // Empty when the run is not registered or a date was refused; LerPeriodo has already shown the
    // message then.
    if (!gerar)
        return;
    // Its destructor runs after the call below returns or throws, so the pick list is never left
    // filtered.
    struct Fim {
        ~Fim() { DesligarFiltroFuncionarios(); }
    } fim;
    // The report takes no bank bounds and not the ticked totals.
    gerar(d1, d2, QDate(), QDate(), true, false, QStringLiteral("Extrato"), false, EscolhaFuncionarios(),
          ProgressoNoRotulo(lbStatus));
}
