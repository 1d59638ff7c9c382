/*
 * Builds a small tool dialog with two masked date edits and Confirmar/Cancelar buttons, also
 * reachable by F9 and F10. On Confirmar it parses both dates with LerDataMascara and hands the
 * period to the routine registered under GerarAFDPeriodoNome. LerDataMascara is the shared parser:
 * it turns the masked text into a valid QDate, or into an invalid one when it cannot.
 */
#include "shell/principal/selecionardata.h"

#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/ui/teclascampo.h"
#include "shell/acoes/acoes.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QDate LerDataMascara(const QString &texto)
{
    // trimmed() drops spaces left at either end of the masked text, so an untouched mask reduces
    // to text that fromString cannot parse, and an impossible day of a month also fails the parse.
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // Any parse failure becomes a default-constructed QDate, which callers test with isValid().
    return d.isValid() ? d : QDate();
}

TFSelecionarData::TFSelecionarData(QWidget *parent)
    : TJanelaBase(QStringLiteral("SelecionarData"), parent, Qt::Tool)
{
    CentralizarAoMostrar = true;
    setObjectName(QStringLiteral("FSelecionarData"));
    setFixedSize(267, 104);
    auto *g = new QGridLayout(this);
    auto dataEdit = [&](const char *nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        // The mask's slashes match the dd/MM/yyyy format that LerDataMascara reads back, so the
        // edit's text can be parsed as it stands.
        DefinirMascara(e, QStringLiteral("99/99/9999; "));
        return e;
    };
    edtDTInicial = dataEdit("edtDTInicial");
    edtDTFinal = dataEdit("edtDTFinal");
    g->addWidget(new QLabel(QStringLiteral("Data Inicial"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Data Final"), this), 0, 1);
    g->addWidget(edtDTInicial, 1, 0);
    g->addWidget(edtDTFinal, 1, 1);
    BtnConfirmar = CriarBotaoDialogo(this, QStringLiteral("BtnConfirmar"), QStringLiteral("Confirmar"), QStringLiteral("F9"));
    BtnCancelar = CriarBotaoDialogo(this, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"), QStringLiteral("F10"));
    g->addWidget(BtnConfirmar, 2, 0);
    g->addWidget(BtnCancelar, 2, 1);
    // Both buttons run through Comandos under a name, and F9/F10 press the same buttons, so
    // keyboard and mouse take one path.
    Comandos->Ligar(BtnConfirmar, QStringLiteral("BtnConfirmarClick"), [this] { BtnConfirmarClick(); });
    Comandos->Ligar(BtnCancelar, QStringLiteral("BtnCancelarClick"), [this] { reject(); });
    Comandos->Tecla(QKeyCombination(Qt::Key_F9), BtnConfirmar);
    Comandos->Tecla(QKeyCombination(Qt::Key_F10), BtnCancelar);
    UsarEnterComoTab();
}

void TFSelecionarData::BtnConfirmarClick()
{
    // Logged under the AFD table; the dialog closes whatever happened, as its button's result does.
    guarded(Comandos->ModuloErro, QStringLiteral("repafdregistro3"), QStringLiteral("BtnConfirmarClick"), [this] {
        // An impossible date (31/02) is refused like an empty one instead of failing later.
        const QDate inicial = LerDataMascara(edtDTInicial->text());
        const QDate final_ = LerDataMascara(edtDTFinal->text());
        // Only the validity of each date is checked; the start is not compared with the end, so
        // the two reach the routine as typed.
        if (!inicial.isValid() || !final_.isValid())
            MostrarAlerta(QStringLiteral("Informe uma Data Correta para Filtrar!"), TAPressioneESC);
        else if (auto gerar = Acoes::Obter<Acoes::GerarAFDPeriodo>(Acoes::GerarAFDPeriodoNome))
            gerar(inicial, final_);
    });
    accept();
}
