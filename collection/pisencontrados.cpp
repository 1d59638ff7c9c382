#include "collection/pisencontrados.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QTableWidget *Grade(QWidget *pai, const QString &nome, const QStringList &titulos)
{
    auto *g = new QTableWidget(pai);
    g->setObjectName(nome);
    g->setColumnCount(titulos.size());
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setAlternatingRowColors(true);
    return g;
}

void Celula(QTableWidget *g, int linha, int coluna, const QString &texto)
{
    g->setItem(linha, coluna, new QTableWidgetItem(texto));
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
                                QStringLiteral("NSR"), QStringLiteral("Hora Marcação")});
    GridNaoEncontrados->setRowCount(r.NaoEncontrados.size());
    for (int i = 0; i < r.NaoEncontrados.size(); ++i) {
        const TNaoEncontrado &n = r.NaoEncontrados.at(i);
        Celula(GridNaoEncontrados, i, 0, QString::number(n.Codrep));
        Celula(GridNaoEncontrados, i, 1, n.Identificacao);
        Celula(GridNaoEncontrados, i, 2, n.NSR);
        Celula(GridNaoEncontrados, i, 3, n.Hora);
    }
    pilha->addWidget(GridNaoEncontrados, 2);
    if (!r.Rejeitadas.isEmpty()) {
        pilha->addWidget(new QLabel(QStringLiteral("Linhas não importadas: %1").arg(r.Rejeitadas.size()), this));
        GridRejeitadas = Grade(this, QStringLiteral("GridRejeitadas"),
                               {QStringLiteral("Linha"), QStringLiteral("NSR"), QStringLiteral("Motivo")});
        GridRejeitadas->setRowCount(r.Rejeitadas.size());
        for (int i = 0; i < r.Rejeitadas.size(); ++i) {
            const TLinhaRejeitada &x = r.Rejeitadas.at(i);
            Celula(GridRejeitadas, i, 0, QString::number(x.Linha));
            Celula(GridRejeitadas, i, 1, x.NSR);
            Celula(GridRejeitadas, i, 2, x.Motivo);
        }
        pilha->addWidget(GridRejeitadas, 1);
    }
    if (!r.Conflitos.isEmpty()) {
        pilha->addWidget(new QLabel(QStringLiteral("Marcações com o NSR de outra já gravada (as duas ficaram gravadas): %1")
                                        .arg(r.Conflitos.size()),
                                    this));
        GridConflitos = Grade(this, QStringLiteral("GridConflitos"),
                              {QStringLiteral("Linha"), QStringLiteral("NSR"), QStringLiteral("No Arquivo"),
                               QStringLiteral("Já Gravada")});
        GridConflitos->setRowCount(r.Conflitos.size());
        for (int i = 0; i < r.Conflitos.size(); ++i) {
            const TConflitoNSR &x = r.Conflitos.at(i);
            Celula(GridConflitos, i, 0, QString::number(x.Linha));
            Celula(GridConflitos, i, 1, x.NSR);
            Celula(GridConflitos, i, 2, x.Marcacao);
            Celula(GridConflitos, i, 3, x.Gravada);
        }
        GridConflitos->resizeColumnsToContents();
        pilha->addWidget(GridConflitos, 1);
    }
    auto *fechar = CriarBotaoDialogo(this, QStringLiteral("BtnFechar"), QStringLiteral("Fechar"), QStringLiteral("Esc"));
    pilha->addWidget(fechar, 0, Qt::AlignRight);
    Comandos->Ligar(fechar, QStringLiteral("BtnFecharClick"), [this] { accept(); });
    Comandos->Tecla(QKeyCombination(Qt::Key_Escape), fechar);
}

void TFPisEncontrados::Exibir(const TResultadoImportacaoAFD &r)
{
    TFPisEncontrados janela(r, QApplication::activeWindow());
    janela.exec();
}
