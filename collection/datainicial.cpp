/*
 * Shows a small modal dialog with a masked date field and leaves one of three answers in Resposta:
 * a date as dd/MM/yyyy, an empty string when the field is left blank and the blank is accepted at
 * the alert, or "nao" from Cancelar. Perguntar builds the window from the previous answer, runs it
 * with exec and returns Resposta. F9, F10 and Enter all go through Comandos to the same two button
 * handlers.
 */
#include "collection/datainicial.h"

#include "core/base/interacao.h"
#include "core/ui/teclascampo.h"

#include <QApplication>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFDataInicial::TFDataInicial(const QString &Anterior, QWidget *parent)
    : TJanelaBase(QStringLiteral("REP_Comunicacao"), parent, BordaFerramenta)
    , Resposta(Anterior)
{
    Apresentar(QStringLiteral("FDataInicial"), QStringLiteral("Selecionar Data Inicial"), QSize(260, 100));
    CentralizarAoMostrar = true;
    auto *g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Data Inicial"), this), 0, 0, 1, 2);
    DateEdit1 = new QLineEdit(this);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DefinirMascara(DateEdit1, QStringLiteral("99/99/9999; "));
    // "nao" marks a cancelled answer, so it is not put back in the field; any other previous
    // answer, an empty one included, is shown.
    if (Anterior != u"nao")
        DateEdit1->setText(Anterior);
    // Starts typing at the mask's first position.
    DateEdit1->setCursorPosition(0);
    g->addWidget(DateEdit1, 1, 0, 1, 2);
    BtnCancelar = CriarBotaoDialogo(this, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"), QStringLiteral("F10"));
    BtnConfirmar = CriarBotaoDialogo(this, QStringLiteral("BtnConfirmar"), QStringLiteral("Confirmar"), QStringLiteral("F9"));
    g->addWidget(BtnCancelar, 2, 0);
    g->addWidget(BtnConfirmar, 2, 1);
    Comandos->Ligar(BtnConfirmar, QStringLiteral("BtnConfirmarClick"), [this] { BtnConfirmarClick(); });
    Comandos->Ligar(BtnCancelar, QStringLiteral("BtnCancelarClick"), [this] {
        // Set before reject so the caller can tell a cancel from an empty answer, which means
        // every punch.
        Resposta = QStringLiteral("nao");
        reject();
    });
    Comandos->Tecla(QKeyCombination(Qt::Key_F9), BtnConfirmar);
    Comandos->Tecla(QKeyCombination(Qt::Key_F10), BtnCancelar);
    // Enter confirms the date typed; on "Cancelar" it cancels.
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter})
        Comandos->Tecla(QKeyCombination(k), QStringLiteral("FormKeyDown"), [this] {
            Comandos->Acionar(BtnCancelar->hasFocus() ? BtnCancelar : BtnConfirmar);
        });
}

void TFDataInicial::BtnConfirmarClick()
{
    QString texto = DateEdit1->text();
    // Only the copy in texto loses its slashes: with the blank character of the mask a space, an
    // untouched field becomes empty here.
    if (texto.remove(u'/').trimmed().isEmpty()) {
        // A false return keeps the dialog open, with the field focused.
        if (!MostrarAlerta(QStringLiteral("Data Não Informada, deseja baixar todas as marcações?"), TASimNao)) {
            DateEdit1->setFocus();
            return;
        }
        Resposta.clear();
        accept();
        return;
    }
    // A date the clock would refuse is caught here, before any download.
    const QDate d = QDate::fromString(DateEdit1->text(), QStringLiteral("dd/MM/yyyy"));
    // A day that does not exist, such as 31/02, gives an invalid QDate and is refused here.
    if (!d.isValid()) {
        MostrarAlerta(QStringLiteral("Data Inválida!"), TAPressioneESC);
        DateEdit1->setFocus();
        return;
    }
    // Written back from the parsed date, so Resposta always holds exactly the dd/MM/yyyy form.
    Resposta = d.toString(QStringLiteral("dd/MM/yyyy"));
    accept();
}

QString TFDataInicial::Perguntar(const QString &Anterior)
{
    TFDataInicial janela(Anterior, QApplication::activeWindow());
    janela.exec();
    // Read after exec returns: a dialog closed by neither button still holds the Anterior it was
    // built with.
    return janela.Resposta;
}
