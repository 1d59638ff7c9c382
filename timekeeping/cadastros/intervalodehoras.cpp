/*
 * IntervaloEntreHoras parses two "HH:mm" texts, finds which one is later and subtracts the earlier
 * one from it through SomarSubtrairHoras. The "Intervalo de Horas" dialog collects the two times
 * in masked edits. Confirmar (F9) rejects blank edits, stores the result in Intervalo and accepts.
 * Sair is hidden but still wired to reject.
 */
#include "timekeeping/cadastros/intervalodehoras.h"

#include "core/base/funcoesuteis.h"
#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/ui/teclascampo.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>

QString IntervaloEntreHoras(const QString &Hora1, const QString &Hora2)
{
    // Both texts are trimmed before parsing; an out-of-range time such as "25:00" gives an invalid
    // QTime, and ErroConversao is thrown.
    const QTime a = QTime::fromString(Hora1.trimmed(), QStringLiteral("HH:mm"));
    const QTime b = QTime::fromString(Hora2.trimmed(), QStringLiteral("HH:mm"));
    if (!a.isValid())
        throw ErroConversao(QStringLiteral("'%1' não é uma hora válida").arg(Hora1));
    if (!b.isValid())
        throw ErroConversao(QStringLiteral("'%1' não é uma hora válida").arg(Hora2));
    // The order comes from the parsed times, not the text. For "08:30" and "18:00", maior is
    // "18:00" and menor is "08:30". Equal times take Hora2 as maior, which gives the same value.
    const QString maior = a > b ? Hora1.trimmed() : Hora2.trimmed();
    const QString menor = a > b ? Hora2.trimmed() : Hora1.trimmed();
    return SomarSubtrairHoras(maior, menor, QStringLiteral("-"));
}

TFIntervalodehoras::TFIntervalodehoras(QWidget *parent)
    : TJanelaBase(QStringLiteral("Intervalo de Horas"), parent, Qt::Tool)
{
    CentralizarAoMostrar = true;
    Apresentar(QStringLiteral("FIntervalodehoras"), QStringLiteral("Intervalo de Horas"), QSize(240, 100));
    auto *g = new QGridLayout(this);
    const auto hora = [&](const char *nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        DefinirMascara(e, QStringLiteral("90:00;_"));
        return e;
    };
    edtHora1 = hora("edtHora1");
    edtHora2 = hora("edtHora2");
    g->addWidget(new QLabel(QStringLiteral("Hora 1"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Hora 2"), this), 0, 1);
    g->addWidget(edtHora1, 1, 0);
    g->addWidget(edtHora2, 1, 1);
    BtnConfirmar = CriarBotaoDialogo(this, QStringLiteral("BtnConfirmar"), QStringLiteral("Confirmar"), QStringLiteral("F9"));
    BtnSair = CriarBotaoDialogo(this, QStringLiteral("BtnSair"), QStringLiteral("Sair"), QString());
    // The button stays hidden but is still wired below, so reject is available through Comandos.
    BtnSair->hide();
    g->addWidget(BtnConfirmar, 2, 0, 1, 2);
    Comandos->Ligar(BtnConfirmar, QStringLiteral("BtnConfirmarClick"), [this] { BtnConfirmarClick(); });
    Comandos->Ligar(BtnSair, QStringLiteral("BtnSairClick"), [this] { reject(); });
    Comandos->Tecla(QKeyCombination(Qt::Key_F9), BtnConfirmar);
    UsarEnterComoTab();
}

void TFIntervalodehoras::BtnConfirmarClick()
{
    // A blank edit keeps only its separator.
    const auto vazio = [](const QLineEdit *e) { return e->text().trimmed() == QStringLiteral(":"); };
    if (vazio(edtHora1) || vazio(edtHora2)) {
        MostrarAlerta(QStringLiteral("Informe Todos os Campos"), TAPressioneESC);
        return;
    }
    // A partly typed time throws here, so accept is never reached and Intervalo keeps its old
    // value.
    Intervalo = IntervaloEntreHoras(edtHora1->text(), edtHora2->text());
    accept();
}
