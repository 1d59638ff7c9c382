#include "timekeeping/cadastros/cadastrorep_horario.h"

#include "core/base/erros.h"
#include "core/ui/janelabase.h"
#include "timekeeping/cadastros/rep_horario.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Linear search by column name; a column the description lacks stops with Falhar naming column and
// module, so every column named in the constructor must be described.
const TCampoCadastro &campo(const TDescricaoCadastro &d, const QString &coluna)
{
    for (const TCampoCadastro &c : d.Campos)
        if (c.Coluna == coluna)
            return c;
    Falhar(QStringLiteral("Campo %1 não descrito em %2.").arg(coluna, d.Modulo));
}

// Fields are kept in description order; an unknown group gives an empty list.
QList<TCampoCadastro> doGrupo(const TDescricaoCadastro &d, const QString &grupo)
{
    QList<TCampoCadastro> r;
    for (const TCampoCadastro &c : d.Campos)
        if (c.Grupo == grupo)
            r << c;
    return r;
}

} // namespace

TFCadastroREP_Horario::TFCadastroREP_Horario(TREP_Horario &modulo, QWidget *parent)
    : TFCadastroPadrao(parent)
    , m_modulo(modulo)
{
    const TDescricaoCadastro &d = modulo.Descricao();
    setWindowTitle(d.TituloCadastro());
    DSTabela->setDataSet(modulo.DM()->Tab);
    AoGravar = [&modulo](bool fechar) { modulo.Gravar(fechar); };
    AoCancelar = [&modulo] { modulo.Cancelar(); };

    // Merges each batch of built controls into Campos; a repeated column replaces the earlier
    // entry.
    auto juntar = [this](const QHash<QString, TControleCampo> &feitos) {
        for (auto it = feitos.cbegin(); it != feitos.cend(); ++it)
            Campos.insert(it.key(), it.value());
    };
    auto *raiz = new QVBoxLayout(PainelSuperior);

    // Code and name on one line.
    auto *topo = new QWidget(PainelSuperior);
    // A copy of the described field with MesmaLinha set, so the description itself keeps its
    // layout flag.
    TCampoCadastro nome = campo(d, QStringLiteral("identificacao"));
    nome.MesmaLinha = true;
    juntar(TFabricaCampos::Montar({campo(d, QStringLiteral("codrephorario")), nome}, DSTabela, topo));
    Campos.value(QStringLiteral("codrephorario")).Controle->setMaximumWidth(90);
    raiz->addWidget(topo);

    // The template periods, then the groups of loads, night hours, headers and closing hour.
    auto *meio = new QHBoxLayout;
    auto *periodo = new QGroupBox(QStringLiteral("* Período "), PainelSuperior);
    TGradeCampos periodos;
    periodos.Colunas = {QStringLiteral("Entrada"), QStringLiteral("Saída")};
    // A grid of four rows by two columns over the columns p1entrada to p4saida.
    for (int i = 1; i <= 4; ++i) {
        periodos.Linhas << QString::number(i) + QStringLiteral("º Período");
        periodos.Campos << QList<TCampoCadastro>{campo(d, QStringLiteral("p%1entrada").arg(i)),
                                                 campo(d, QStringLiteral("p%1saida").arg(i))};
    }
    juntar(TFabricaCampos::MontarGrade(periodos, DSTabela, periodo));
    meio->addWidget(periodo);
    // Two columns of groups; the names must match each field's Grupo exactly, surrounding spaces
    // and the leading "*" included, or the group adds nothing.
    for (const QStringList &grupos : {QStringList{" Carga Horária Diária ", " Horas Noturnas "},
                                      QStringList{" Carga Horária (CH) Detalhada ", "* Fechamento do Dia "}}) {
        QList<TCampoCadastro> c;
        for (const QString &g : grupos)
            c << doGrupo(d, g);
        auto *coluna = new QWidget(PainelSuperior);
        juntar(TFabricaCampos::Montar(c, DSTabela, coluna));
        meio->addWidget(coluna);
    }
    meio->addStretch(1);
    raiz->addLayout(meio);

    // One line per day kind.
    auto *dias = new QGroupBox(QStringLiteral(" Dias da Semana "), PainelSuperior);
    auto *layoutDias = new QVBoxLayout(dias);
    auto *grade = new QWidget(dias);
    TGradeCampos linhas;
    // The headings count 14: a blank one for the day's own field, 2 break columns, 8 times and 3
    // loads; each day row below is built in that same order, 1 + 2 + 8 + 3 = 14 fields.
    linhas.Colunas = {QString(), QStringLiteral("PA Saída 1"), QStringLiteral("PA Entrada 2")};
    for (int i = 1; i <= 4; ++i)
        linhas.Colunas << QStringLiteral("Entrada %1").arg(i) << QStringLiteral("Saída %1").arg(i);
    linhas.Colunas << QStringLiteral("CH/AN") << QStringLiteral("CHN") << QStringLiteral("Fechamento");
    for (const TDiaHorario &dia : DiasHorario()) {
        QList<TCampoCadastro> linha{campo(d, dia.Prefixo)};
        for (const char *pa : {"pasai1", "paent2"}) {
            TCampoCadastro c = campo(d, dia.Prefixo + QLatin1String(pa));
            c.Titulo.clear(); // the heading names it
            linha << c;
        }
        for (int i = 1; i <= 4; ++i)
            linha << campo(d, dia.Prefixo + QStringLiteral("ent") + QString::number(i))
                  << campo(d, dia.Prefixo + QStringLiteral("sai") + QString::number(i));
        linha << campo(d, dia.Prefixo + QStringLiteral("chcan")) << campo(d, dia.Prefixo + QStringLiteral("chn"))
              << campo(d, dia.Prefixo + QStringLiteral("horabasedia"));
        linhas.Campos << linha;
    }
    juntar(TFabricaCampos::MontarGrade(linhas, DSTabela, grade));
    layoutDias->addWidget(grade);
    // Under the days, on one line: "Todos", the hourly flag, "Aplicar Horário" (it copies the
    // periods to the days ticked) and the week's total, so the window fits a laptop's screen.
    auto *rodape = new QHBoxLayout;
    layoutDias->addLayout(rodape);
    dbchkTodos = new QCheckBox(QStringLiteral("Todos"), dias);
    dbchkTodos->setObjectName(QStringLiteral("dbchkTodos"));
    rodape->addWidget(dbchkTodos);
    raiz->addWidget(dias);

    // Leaving a time of a day recomputes that day's loads; a time the loads refuse keeps the
    // focus until it is corrected, or Esc puts back what it held.
    for (const TDiaHorario &dia : DiasHorario()) {
        for (int i = 1; i <= 4; ++i) {
            for (const QString &c : {dia.Prefixo + QStringLiteral("ent") + QString::number(i),
                                     dia.Prefixo + QStringLiteral("sai") + QString::number(i)}) {
                if (auto *e = dynamic_cast<TDBEditC *>(Campos.value(c).Controle)) {
                    // The value on entry is kept except when the focus comes back to the refused
                    // field, so Esc restores the value from before the refused edit, not the
                    // refused one.
                    e->_OnEnter = [this, c](QWidget *w) {
                        if (w != m_retido)
                            m_valorAoEntrar = m_modulo.DM()->Tab->value(c);
                    };
                    // The day's prefix is captured by value, so each handler recomputes its own
                    // day.
                    e->_OnExit = [this, c, p = dia.Prefixo](QWidget *w) { sairHora(w, c, p); };
                }
            }
        }
    }
    // Esc is bound to the command "DesfazerHora"; it acts only on a refused time that holds the
    // focus.
    Comandos->Tecla(QKeyCombination(Qt::Key_Escape), QStringLiteral("DesfazerHora"), [this] { desfazerHora(); });

    rodape->addStretch(1);
    const TControleCampo horista = TFabricaCampos::Criar(campo(d, QStringLiteral("horista")), DSTabela, dias);
    Campos.insert(QStringLiteral("horista"), horista);
    rodape->addWidget(horista.Elemento);
    BtnAplicarHorario = CriarBotaoDialogo(dias, QStringLiteral("BtnAplicarHorario"), QStringLiteral("Aplicar Horário"),
                                          QStringLiteral("Copia os períodos para os dias marcados"));
    rodape->addWidget(BtnAplicarHorario);
    auto *total = new QFrame(dias);
    total->setObjectName(QStringLiteral("gbTotal"));
    total->setFrameShape(QFrame::StyledPanel);
    auto *layoutTotal = new QHBoxLayout(total);
    layoutTotal->setContentsMargins(6, 2, 6, 2);
    layoutTotal->addWidget(new QLabel(QStringLiteral("CH/AN Total"), total));
    lbTotal = new QLabel(QStringLiteral("00:00"), total);
    lbTotal->setObjectName(QStringLiteral("lbTotal"));
    QFont negrito = lbTotal->font();
    negrito.setBold(true);
    lbTotal->setFont(negrito);
    layoutTotal->addWidget(lbTotal);
    rodape->addWidget(total);
    raiz->addStretch(1);

    Comandos->Ligar(BtnAplicarHorario, QStringLiteral("AplicarHorario"), [this] {
        LimparControleAtivo(this);
        m_modulo.AplicarHorario();
    });
    Comandos->Ligar(dbchkTodos, QStringLiteral("dbchkTodosClick"), [this] {
        LimparControleAtivo(this);
        m_modulo.MarcarTodos(dbchkTodos->isChecked());
    });
    // The week's total follows every change of the record (day ticked, load recomputed).
    DataSet *tab = modulo.DM()->Tab;
    // A move, a state change, a reset or any field change of the table recomputes the total.
    for (auto sinal : {&DataSet::currentChanged, &DataSet::stateChanged, &DataSet::rowsReset})
        connect(tab, sinal, this, [this] { atualizarTotal(); });
    connect(tab, &DataSet::fieldChanged, this, [this] { atualizarTotal(); });

    resize(sizeHint().expandedTo(QSize(400, 300)));
}

void TFCadastroREP_Horario::FormShow()
{
    TFCadastroPadrao::FormShow();
    atualizarTotal();
}

// Exit handler of a day's time: the module recomputes that day's loads, and a refusal sends the
// focus back to the field.
void TFCadastroREP_Horario::sairHora(QWidget *campo, const QString &coluna, const QString &dia)
{
    // The focus coming back to a refused time leaves the control it had reached: no exit.
    if (m_devolvendo)
        return;
    // An accepted time ends any hold left from before.
    if (m_modulo.CalculaCargaHoraria(dia)) {
        m_retido = nullptr;
        return;
    }
    // The message was shown once, where the time was typed; the time stays to be corrected.
    m_retido = campo;
    m_colunaRetida = coluna;
    m_diaRetido = dia;
    m_devolvendo = true;
    campo->setFocus(Qt::OtherFocusReason);
    m_devolvendo = false;
    // The whole refused time is selected, so typing replaces it.
    if (auto *e = qobject_cast<QLineEdit *>(campo))
        e->selectAll();
}

void TFCadastroREP_Horario::desfazerHora()
{
    // Acts only while the refused field still exists (QPointer) and has the focus.
    if (!m_retido || QApplication::focusWidget() != m_retido)
        return;
    DataSet *t = m_modulo.DM()->Tab;
    // The value is written back only while editing; the loads are then recomputed from it and the
    // result is not checked.
    if (t->isEditing())
        t->setValue(m_colunaRetida, m_valorAoEntrar);
    m_retido = nullptr;
    m_modulo.CalculaCargaHoraria(m_diaRetido);
}

// The total comes from the module's TotalSemanal and is shown as it returns.
void TFCadastroREP_Horario::atualizarTotal()
{
    QString texto;
    // A stored load that is not a duration leaves the total empty rather than wrong.
    guarded(QStringLiteral("Horário"), QStringLiteral("rephorario"), QStringLiteral("CheckDias"),
            [&] { texto = m_modulo.TotalSemanal(); }, false);
    lbTotal->setText(texto);
}
