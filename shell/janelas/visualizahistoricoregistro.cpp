/*
 * Shows one field's text in a small tool window: the memo is read-only and unwrapped, with a
 * footer telling the user to press Esc. A FieldLink ties the memo to a field of a data source. Its
 * onRead callback reads the value, turns CR LF pairs into single line feeds, and fills the memo,
 * or empties it when the link is not active. Vincular sets the field name and the source, then
 * calls onRead once so the memo shows the current row right away.
 */
#include "shell/janelas/visualizahistoricoregistro.h"

#include "shell/framework/bindings.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TFVisualizaHistoricoRegistro::TFVisualizaHistoricoRegistro(QWidget *parent)
    : TJanelaBase(QStringLiteral("FVisualizaHistoricoRegistro"), parent, BordaFerramenta)
{
    Apresentar(QStringLiteral("FVisualizaHistoricoRegistro"), QStringLiteral("Visualizar"), QSize(307, 252));
    CentralizarAoMostrar = true;
    QVBoxLayout *layout = PilhaSemMargem(this);
    dbmHistorico = new QPlainTextEdit(this);
    dbmHistorico->setObjectName(QStringLiteral("dbmHistorico"));
    dbmHistorico->setReadOnly(true);
    dbmHistorico->setLineWrapMode(QPlainTextEdit::NoWrap);
    dbmHistorico->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    dbmHistorico->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PainelRodape = new QLabel(QStringLiteral("Pressione ESC para Sair"), this);
    PainelRodape->setObjectName(QStringLiteral("PainelRodape"));
    PainelRodape->setAlignment(Qt::AlignCenter);
    PainelRodape->setFixedHeight(17);
    PainelRodape->setAutoFillBackground(true);
    PainelRodape->setStyleSheet(QStringLiteral("background: white;"));
    layout->addWidget(dbmHistorico, 1);
    layout->addWidget(PainelRodape);
    Comandos->Tecla(QKeyCombination(Qt::Key_Escape), QStringLiteral("FormKeyDown"), [this] { close(); });
    m_link = new FieldLink(this);
    m_link->onRead = [this] {
        // An inactive link yields an empty text, so the memo is cleared rather than keeping an
        // earlier row.
        QString t = m_link->active() ? m_link->value().toString() : QString();
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        dbmHistorico->setPlainText(t);
    };
}

void TFVisualizaHistoricoRegistro::Vincular(DataSource *ds, const QString &campo)
{
    // The field name is set before the source, and onRead runs only after both are set.
    m_link->setFieldName(campo);
    m_link->setDataSource(ds);
    m_link->onRead();
}
