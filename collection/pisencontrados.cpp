/*
 * Builds the modal report for one AFD import result. It shows up to three read-only tables, each
 * headed by a count: punches stored without an employee, lines that were not imported, and punches
 * whose NSR clashed with one already stored. Grade turns header texts and rows of strings into a
 * QTableWidget, and Linhas maps each result record to its row through a per-type lambda. The
 * not-found table is always built, even with zero rows. The other two are built only when their
 * lists are non-empty, so their member pointers otherwise stay null. Exibir builds the window and
 * runs it.
 */
#include "collection/pisencontrados.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A read-only list of the texts given, one row per entry.
QTableWidget *Grade(QWidget *pai, const QString &nome, const QStringList &titulos, const QList<QStringList> &linhas)
{
    // Parented to pai, so the window owns and deletes the table along with its items.
    auto *g = new QTableWidget(pai);
    g->setObjectName(nome);
    g->setColumnCount(titulos.size());
    g->setHorizontalHeaderLabels(titulos);
    // With no edit triggers and whole-row selection, a click highlights an entire record and no
    // cell can be changed.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setAlternatingRowColors(true);
    // The row count is set before filling so that setItem can address every row index that the
    // loop reaches.
    g->setRowCount(linhas.size());
    for (int i = 0; i < linhas.size(); ++i)
        for (int c = 0; c < linhas.at(i).size(); ++c) {
            auto *item = new QTableWidgetItem(linhas.at(i).at(c));
            // a reason longer than its column is read whole under the mouse
            item->setToolTip(linhas.at(i).at(c));
            g->setItem(i, c, item);
        }
    return g;
}

// Keeps the order of itens, so each table lists its records in the order the import result holds
// them.
template <typename T, typename F>
QList<QStringList> Linhas(const QList<T> &itens, F textos)
{
    QList<QStringList> r;
    r.reserve(itens.size());
    for (const T &x : itens)
        r.append(textos(x));
    return r;
}

} // namespace

TFPisEncontrados::TFPisEncontrados(const TResultadoImportacaoAFD &r, QWidget *parent)
    : TJanelaBase(QStringLiteral("REP_Comunicacao"), parent, BordaFerramenta)
{
    Apresentar(QStringLiteral("FPisEncontrados"), QStringLiteral("PIS Não Encontrados / Vinculados"), QSize(560, 420));
    CentralizarAoMostrar = true;
    auto *pilha = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("PIS Não Encontrados No Sistema ou Não Vinculados ao REP Selecionado"), this);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    pilha->addWidget(titulo);
    pilha->addWidget(new QLabel(QStringLiteral("Marcações gravadas sem funcionário: %1").arg(r.NaoEncontrados.size()), this));
    GridNaoEncontrados = Grade(this, QStringLiteral("GridNaoEncontrados"),
                               {QStringLiteral("Cód. REP"), r.Portaria == u"671" ? QStringLiteral("CPF/PIS") : QStringLiteral("PIS"),
                                QStringLiteral("NSR"), QStringLiteral("Hora Marcação")},
                               Linhas(r.NaoEncontrados, [](const TNaoEncontrado &n) {
                                   return QStringList{QString::number(n.Codrep), n.Identificacao, n.NSR, n.Hora};
                               }));
    // With stretch 2 against 1 for the other tables, the not-found table gets twice the spare
    // height of each of them.
    pilha->addWidget(GridNaoEncontrados, 2);
    if (!r.Rejeitadas.isEmpty()) {
        pilha->addWidget(new QLabel(QStringLiteral("Linhas não importadas: %1").arg(r.Rejeitadas.size()), this));
        GridRejeitadas = Grade(this, QStringLiteral("GridRejeitadas"),
                               {QStringLiteral("Linha"), QStringLiteral("NSR"), QStringLiteral("Motivo")},
                               Linhas(r.Rejeitadas, [](const TLinhaRejeitada &x) {
                                   // a record that never reached the file has no line
                                   return QStringList{x.Linha > 0 ? QString::number(x.Linha) : QString(), x.NSR,
                                                      x.Motivo};
                               }));
        pilha->addWidget(GridRejeitadas, 1);
    }
    if (!r.Conflitos.isEmpty()) {
        pilha->addWidget(new QLabel(QStringLiteral("Marcações com o NSR de outra já gravada (as duas ficaram gravadas): %1")
                                        .arg(r.Conflitos.size()),
                                    this));
        GridConflitos = Grade(this, QStringLiteral("GridConflitos"),
                              {QStringLiteral("Linha"), QStringLiteral("NSR"), QStringLiteral("No Arquivo"),
                               QStringLiteral("Já Gravada")},
                              Linhas(r.Conflitos, [](const TConflitoNSR &x) {
                                  return QStringList{QString::number(x.Linha), x.NSR, x.Marcacao, x.Gravada};
                              }));
        // The conflict table fits its columns to their texts, so both punch texts can be read side
        // by side; the last column still stretches to the window's width.
        GridConflitos->resizeColumnsToContents();
        pilha->addWidget(GridConflitos, 1);
    }
    auto *fechar = CriarBotaoDialogo(this, QStringLiteral("BtnFechar"), QStringLiteral("Fechar"), QStringLiteral("Esc"));
    pilha->addWidget(fechar, 0, Qt::AlignRight);
    Comandos->Ligar(fechar, QStringLiteral("BtnFecharClick"), [this] { accept(); });
    // Escape is bound to the same Fechar button, so it also closes through accept().
    Comandos->Tecla(QKeyCombination(Qt::Key_Escape), fechar);
}

void TFPisEncontrados::Exibir(const TResultadoImportacaoAFD &r)
{
    // The window is parented to whatever window is active and lives on the stack. exec() blocks
    // until it is closed, and r is read only inside the constructor.
    TFPisEncontrados janela(r, QApplication::activeWindow());
    janela.exec();
}
