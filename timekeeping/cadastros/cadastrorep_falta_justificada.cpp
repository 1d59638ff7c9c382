/*
 * Provides the form for a justified absence. Its fields are built from the module's description,
 * and a "+" button beside "Hora a Abonar" opens an hour-interval dialog. On exit, the duration,
 * start and end fields keep each other in step, and m_duracao holds the last duration. Entering
 * the hour field asks the module for the hours to excuse. Four option checkboxes exclude each
 * other through opcaoClicada and write to the record only while it is being edited. Closing with
 * an unsaved edit cancels it and warns.
 */
#include "timekeeping/cadastros/cadastrorep_falta_justificada.h"

#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "shell/framework/controles.h"
#include "timekeeping/cadastros/intervalodehoras.h"
#include "timekeeping/cadastros/rep_falta_justificada.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {
// Column names of the four option checkboxes and the message shown when a tick is refused.
const QString kAbonar = QStringLiteral("abonardiatodo");
const QString kTrabalhada = QStringLiteral("marcarcomotrabalhada");
const QString kDescontar = QStringLiteral("descontarbancodehoras");
const QString kNoturna = QStringLiteral("naoabonarnoturna");
const QString kNaoPossivel = QStringLiteral("Não é Possível realizar essa operação!");
} // namespace

TFCadastroREP_Falta_Justificada::TFCadastroREP_Falta_Justificada(TModuloFaltaJustificada &modulo, QWidget *parent)
    : TFCadastroPadrao(parent)
    , m_modulo(modulo)
{
    const TDescricaoCadastro &d = modulo.Descricao();
    setWindowTitle(d.TituloCadastro());
    DSTabela->setDataSet(modulo.DM()->Tab);
    AoGravar = [&modulo](bool fechar) { modulo.Gravar(fechar); };
    AoCancelar = [&modulo] { modulo.Cancelar(); };
    MostrarNavegacao = false;
    Campos = TFabricaCampos::Montar(d.Campos, DSTabela, PainelSuperior);
    TFabricaCampos::CarregarListas(this);
    // Names and justifications read whole.
    for (const char *c : {"codrepfuncionario", "codrepjustificativas"})
        Campos.value(QString::fromLatin1(c)).Controle->setMinimumWidth(320);

    // The green "+" beside "Hora a Abonar".
    QWidget *hora = Campos.value(QStringLiteral("horaabonar")).Elemento;
    QGridLayout *grade = nullptr;
    // Finds the grid holding the hour field. If none holds it, the form has no "+" button.
    for (QGridLayout *g : hora->parentWidget()->findChildren<QGridLayout *>())
        if (g->indexOf(hora) >= 0)
            grade = g;
    if (grade) {
        int linha = 0, coluna = 0, rs = 0, cs = 0;
        // The box takes the field's exact cell and span, so the layout does not shift.
        grade->getItemPosition(grade->indexOf(hora), &linha, &coluna, &rs, &cs);
        auto *caixaHora = new QWidget(hora->parentWidget());
        auto *h = new QHBoxLayout(caixaHora);
        h->setContentsMargins(0, 0, 0, 0);
        grade->removeWidget(hora);
        h->addWidget(hora);
        btnIntervalo = new QToolButton(caixaHora);
        btnIntervalo->setObjectName(QStringLiteral("btnIntervalo"));
        btnIntervalo->setText(QStringLiteral("+"));
        btnIntervalo->setStyleSheet(QStringLiteral("QToolButton { color: white; background: #2e9e3e; font-weight: bold; }"));
        btnIntervalo->setToolTip(QStringLiteral("Intervalo de Horas"));
        h->addWidget(btnIntervalo);
        h->addStretch(1);
        grade->addWidget(caixaHora, linha, coluna, rs, cs);
        Comandos->Ligar(btnIntervalo, QStringLiteral("btnIntervaloClick"), [this] { btnIntervaloClick(); });
    }

    // Each column named below is used without a null check, so it must exist and be a TOpcoesC.
    const auto controle = [&](const QString &coluna) { return dynamic_cast<TOpcoesC *>(Campos.value(coluna).Controle); };
    controle(QStringLiteral("duracao"))->_OnExit = [this](QWidget *w) {
        const QString texto = static_cast<QLineEdit *>(w)->text().trimmed();
        // An empty duration is worked out from start and end. The alert shows only when that
        // fails, i.e. when not editing or the days are not positive.
        if (texto.isEmpty()) {
            if (!acertarDuracao())
                MostrarAlerta(QStringLiteral("Informe a duração em dias!"), TAPressioneESC);
            return;
        }
        // Text that is not a number gives 0.
        m_duracao = texto.toInt();
        acertarFinal();
    };
    controle(QStringLiteral("periodoinicial"))->_OnExit = [this](QWidget *) { acertarFinal(); };
    controle(QStringLiteral("periodofinal"))->_OnExit = [this](QWidget *) { acertarDuracao(); };
    controle(QStringLiteral("diadescontarbh"))->_OnExit = [this](QWidget *) { acertarFinal(); };
    // The hours need an employee and a positive duration. A cached m_duracao is used first, but
    // the field must still hold text.
    controle(QStringLiteral("horaabonar"))->_OnEnter = [this](QWidget *) {
        DataSet *t = DSTabela->dataSet();
        if (t->value(QStringLiteral("codrepfuncionario")).toInt() <= 0) {
            MostrarAlerta(QStringLiteral("Informe um Funcionário!"), TAPressioneESC);
            return;
        }
        const int duracao = m_duracao > 0 ? m_duracao : t->value(QStringLiteral("duracao")).toInt();
        if (t->value(QStringLiteral("duracao")).toString().trimmed().isEmpty() || duracao <= 0) {
            MostrarAlerta(QStringLiteral("Informe a duração em dias!"), TAPressioneESC);
            return;
        }
        if (t->isEditing())
            t->setValue(QStringLiteral("horaabonar"),
                        m_modulo.HorasAbonarPeriodo(duracao, t->value(QStringLiteral("periodoinicial")).toDate(),
                                                    t->value(QStringLiteral("codrepfuncionario")).toInt()));
    };
    for (const QString &c : {kAbonar, kTrabalhada, kDescontar, kNoturna})
        connect(caixa(c), &QCheckBox::clicked, this, [this, c](bool marcada) {
            guarded(Comandos->ModuloErro, QStringLiteral("repfaltajustificada"), c + QStringLiteral("Click"),
                    [&] { opcaoClicada(c, marcada); });
        });
}

QCheckBox *TFCadastroREP_Falta_Justificada::caixa(const QString &coluna) const
{
    return qobject_cast<QCheckBox *>(Campos.value(coluna).Controle);
}

// The record changes only while it is being edited. The checkbox always reflects the value.
void TFCadastroREP_Falta_Justificada::marcar(const QString &coluna, bool valor)
{
    DataSet *t = DSTabela->dataSet();
    if (t->isEditing())
        t->setValue(coluna, valor);
    caixa(coluna)->setChecked(valor);
}

void TFCadastroREP_Falta_Justificada::opcaoClicada(const QString &coluna, bool marcada)
{
    const auto ligada = [this](const QString &c) { return caixa(c)->isChecked(); };
    DataSet *t = DSTabela->dataSet();
    // The hour is reset to 00:00 before the check, so it stays reset when the tick is undone.
    if (coluna == kAbonar && marcada) {
        if (t->isEditing())
            t->setValue(QStringLiteral("horaabonar"), QStringLiteral("00:00"));
        if (ligada(kDescontar) || ligada(kNoturna)) {
            MostrarAlerta(kNaoPossivel, TAPressioneESC);
            marcar(kAbonar, false);
        }
    } else if (coluna == kTrabalhada && marcada && (ligada(kDescontar) || ligada(kNoturna))) {
        MostrarAlerta(kNaoPossivel, TAPressioneESC);
        marcar(kTrabalhada, false);
    } else if (coluna == kNoturna && marcada && (ligada(kTrabalhada) || ligada(kAbonar) || ligada(kDescontar))) {
        MostrarAlerta(kNaoPossivel, TAPressioneESC);
        marcar(kNoturna, false);
    } else if (coluna == kDescontar) {
        if (marcada && (ligada(kAbonar) || ligada(kTrabalhada) || ligada(kNoturna))) {
            MostrarAlerta(QStringLiteral("Não é Possível realizar essa operação pois Abonar dia Todo está Ativo!"),
                          TAPressioneESC);
            marcar(kDescontar, false);
        }
        // This runs on every click, ticked or not. A duration under 2 days takes the start date,
        // otherwise the end date: duration 3 starting on 10/03 with end 12/03 gives 12/03.
        if (t->isEditing())
            t->setValue(QStringLiteral("diadescontarbh"),
                        t->value(QStringLiteral("duracao")).toInt() < 2 ? t->value(QStringLiteral("periodoinicial"))
                                                                        : t->value(QStringLiteral("periodofinal")));
        mostrarDiaDesconto();
    }
}

void TFCadastroREP_Falta_Justificada::acertarFinal()
{
    DataSet *t = DSTabela->dataSet();
    const int duracao = t->value(QStringLiteral("duracao")).toInt();
    const QDate inicio = t->value(QStringLiteral("periodoinicial")).toDate();
    if (t->isEditing() && duracao > 0 && inicio.isValid())
        t->setValue(QStringLiteral("periodofinal"), inicio.addDays(duracao - 1));
}

bool TFCadastroREP_Falta_Justificada::acertarDuracao()
{
    DataSet *t = DSTabela->dataSet();
    // The day count comes from start and end. Returns false when not editing or when the count is
    // not positive, and then leaves the duration alone.
    const int dias = DiasDoPeriodo(t->value(QStringLiteral("periodoinicial")).toDate(),
                                   t->value(QStringLiteral("periodofinal")).toDate());
    if (!t->isEditing() || dias <= 0)
        return false;
    t->setValue(QStringLiteral("duracao"), dias);
    m_duracao = dias;
    return true;
}

void TFCadastroREP_Falta_Justificada::mostrarDiaDesconto()
{
    const TControleCampo &c = Campos.value(QStringLiteral("diadescontarbh"));
    const bool ver = caixa(kDescontar)->isChecked();
    // The bank-discount date and its title are shown only while "descontar" is ticked.
    c.Elemento->setVisible(ver);
    if (c.Titulo)
        c.Titulo->setVisible(ver);
}

void TFCadastroREP_Falta_Justificada::FormShow()
{
    TFCadastroPadrao::FormShow();
    // Navigation is off, and the discount date starts hidden whatever the checkbox holds, until
    // "descontar" is clicked.
    HabilitaBotoesNavegacao(false);
    const TControleCampo &c = Campos.value(QStringLiteral("diadescontarbh"));
    c.Elemento->setVisible(false);
    if (c.Titulo)
        c.Titulo->setVisible(false);
}

void TFCadastroREP_Falta_Justificada::FormClose()
{
    TFCadastroPadrao::FormClose();
    DataSet *t = DSTabela->dataSet();
    // Closing in the middle of an edit discards it and tells the user.
    if (t && t->isEditing()) {
        t->cancel();
        MostrarAlerta(QStringLiteral("Essa operação não será realizada, pois o cadastro não foi gravado"), TAPressioneESC);
    }
}

void TFCadastroREP_Falta_Justificada::btnIntervaloClick()
{
    TFIntervalodehoras janela(this);
    janela.exec();
    DataSet *t = DSTabela->dataSet();
    // An empty interval, or a record not being edited, leaves the hour unchanged.
    if (!janela.Intervalo.isEmpty() && t->isEditing())
        t->setValue(QStringLiteral("horaabonar"), janela.Intervalo);
}
