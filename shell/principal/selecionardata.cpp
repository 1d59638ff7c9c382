#include "shell/principal/selecionardata.h"

#include "core/base/interacao.h"
#include "core/base/errorlog.h"
#include "shell/framework/acoes.h"

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <exception>

QDate LerDataMascara(const QString &texto)
{
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d : QDate();
}

TFSelecionarData::TFSelecionarData(QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("FSelecionarData"));
    setFixedSize(267, 104);
    auto *g = new QGridLayout(this);
    auto dataEdit = [&](const char *nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setInputMask(QStringLiteral("99/99/9999; "));
        e->installEventFilter(this);
        return e;
    };
    edtDTInicial = dataEdit("edtDTInicial");
    edtDTFinal = dataEdit("edtDTFinal");
    g->addWidget(new QLabel(QStringLiteral("Data Inicial"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Data Final"), this), 0, 1);
    g->addWidget(edtDTInicial, 1, 0);
    g->addWidget(edtDTFinal, 1, 1);
    BtnConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    BtnConfirmar->setObjectName(QStringLiteral("BtnConfirmar"));
    BtnConfirmar->setToolTip(QStringLiteral("F9"));
    BtnConfirmar->setAutoDefault(false);
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnCancelar->setToolTip(QStringLiteral("F10"));
    BtnCancelar->setAutoDefault(false);
    g->addWidget(BtnConfirmar, 2, 0);
    g->addWidget(BtnCancelar, 2, 1);
    connect(BtnConfirmar, &QPushButton::clicked, this, &TFSelecionarData::BtnConfirmarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFSelecionarData::BtnConfirmarClick()
{
    try {
        // An impossible date (31/02) is refused like an empty one instead of failing later.
        const QDate inicial = LerDataMascara(edtDTInicial->text());
        const QDate final_ = LerDataMascara(edtDTFinal->text());
        if (!inicial.isValid() || !final_.isValid()) {
            MostrarAlerta(QStringLiteral("Informe uma Data Correta para Filtrar!"), TAPressioneESC);
        } else if (auto gerar = Acoes::Obter<Acoes::GerarAFDPeriodo>(Acoes::GerarAFDPeriodoNome)) {
            gerar(inicial, final_);
        }
    } catch (const std::exception &e) {
        GravarLogErro(QStringLiteral("SelecionarData"), QStringLiteral("repafdregistro3"),
                      QStringLiteral("BtnConfirmarClick"), QString::fromUtf8(e.what()), true, false);
    } catch (...) {
        GravarLogErro(QStringLiteral("SelecionarData"), QStringLiteral("repafdregistro3"),
                      QStringLiteral("BtnConfirmarClick"), QStringLiteral("Erro desconhecido"), true, false);
    }
    accept();
}

bool TFSelecionarData::eventFilter(QObject *obj, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(obj)) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(obj, e);
}

void TFSelecionarData::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F9) {
        BtnConfirmar->click();
        return;
    }
    if (e->key() == Qt::Key_F10) {
        BtnCancelar->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Centred on the desktop: Qt would centre it over its owner, the main window's strip at the top.
void TFSelecionarData::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}
