/*
 * A small tool window that either adds a punch at a typed time with a reason or, when operacao is
 * "D", disregards the punch of the chosen column with only a reason. The caller sets the employee,
 * day, column and operation before showing it. FormShow then fills the reason list, writes the
 * heading and, for "D", hides the time field and narrows the layout. Confirm (F9) validates the
 * input, hands the change to the corrections object and leaves the outcome in Resultado; Cancel
 * (F10) rejects.
 */
#include "timekeeping/ponto/janela/cadastrarponto.h"

#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/ui/teclascampo.h"
#include "shell/framework/controles.h"
#include "timekeeping/cadastros/cadastrosponto.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTime>
#include <QToolButton>

TFCadastrarPonto::TFCadastrarPonto(TCorrecoesPonto &correcoes, QWidget *parent)
    : TJanelaBase(QStringLiteral("Cadastrar Ponto"), parent, Qt::Tool)
    , m_correcoes(correcoes)
{
    CentralizarAoMostrar = true;
    Apresentar(QStringLiteral("FCadastrarPonto"), QStringLiteral("Cadastrar Ponto"), QSize(480, 156));
    // Whose day is being corrected, above the fields.
    lbFuncionarioDia = new QLabel(this);
    lbFuncionarioDia->setObjectName(QStringLiteral("lbFuncionarioDia"));
    lbFuncionarioDia->setGeometry(8, 6, 464, 40);
    lbFuncionarioDia->setWordWrap(true);
    lbFuncionarioDia->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbHora = new QLabel(QStringLiteral("Hora Marcação"), this);
    lbHora->setGeometry(8, 54, 100, 16);
    edtHoraMarcacao = new QLineEdit(this);
    edtHoraMarcacao->setObjectName(QStringLiteral("edtHoraMarcacao"));
    DefinirMascara(edtHoraMarcacao, QStringLiteral("99:99;_"));
    edtHoraMarcacao->setGeometry(8, 72, 90, 26);
    lbMotivo = new QLabel(QStringLiteral("Motivo"), this);
    lbMotivo->setGeometry(112, 54, 100, 16);
    DBLCMotivo = new TDBLookupComboBoxC(this);
    DBLCMotivo->setObjectName(QStringLiteral("DBLCMotivo"));
    DBLCMotivo->setGeometry(112, 72, 320, 26);
    btnPesquisaMotivo = new QToolButton(this);
    btnPesquisaMotivo->setObjectName(QStringLiteral("btnPesquisaMotivo"));
    btnPesquisaMotivo->setText(QStringLiteral("..."));
    btnPesquisaMotivo->setGeometry(436, 72, 30, 26);
    BtnConfirmar = CriarBotaoDialogo(this, QStringLiteral("BtnConfirmar"), QStringLiteral("Confirmar"), QStringLiteral("F9"));
    BtnCancelar = CriarBotaoDialogo(this, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"), QStringLiteral("F10"));
    BtnConfirmar->setGeometry(254, 114, 100, 32);
    BtnCancelar->setGeometry(366, 114, 100, 32);
    Comandos->Ligar(BtnConfirmar, QStringLiteral("BtnConfirmarClick"), [this] { BtnConfirmarClick(); });
    Comandos->Ligar(BtnCancelar, QStringLiteral("BtnCancelarClick"), [this] { reject(); });
    Comandos->Ligar(btnPesquisaMotivo, QStringLiteral("btnPesquisaMotivoClick"), [this] { ModuloMotivo().Pesquisa(DBLCMotivo); });
    Comandos->Tecla(QKeyCombination(Qt::Key_F9), BtnConfirmar);
    Comandos->Tecla(QKeyCombination(Qt::Key_F10), BtnCancelar);
    UsarEnterComoTab();
}

QString TFCadastrarPonto::TextoFuncionarioDia() const
{
    // Gives weekday names in Brazilian Portuguese whatever the system locale. dayName takes Qt's
    // Monday-first 1 to 7 numbering, which dayOfWeek supplies.
    static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    // The name is escaped because the bold tags make the label render rich text.
    QString texto = QStringLiteral("<b>%1</b><br>%2, %3")
                        .arg(NomeFuncionario.toHtmlEscaped(), Dia.data.toString(QStringLiteral("dd/MM/yyyy")),
                             brasil.dayName(Dia.data.dayOfWeek()));
    if (operacao == QStringLiteral("D")) {
        // Slots are 1-based; a column that maps to no slot, or an empty punch, adds nothing to the
        // heading.
        const int slot = SlotDaColuna(Coluna);
        if (slot > 0 && !Dia.ponto[slot - 1].trimmed().isEmpty())
            texto += QStringLiteral(" — Ponto %1: <b>%2</b>").arg(slot).arg(Dia.ponto[slot - 1].trimmed().toHtmlEscaped());
    }
    return texto;
}

void TFCadastrarPonto::FormShow()
{
    ModuloMotivo().Lista(DBLCMotivo);
    lbFuncionarioDia->setText(TextoFuncionarioDia());
    if (operacao == QStringLiteral("D")) {
        lbHora->hide();
        edtHoraMarcacao->hide();
        setWindowTitle(QStringLiteral("Motivo Desconsiderar"));
        lbMotivo->move(8, 54);
        DBLCMotivo->move(8, 72);
        btnPesquisaMotivo->move(332, 72);
        // Controls shift left by 104 or 100 pixels into the space freed by the hidden time field,
        // and the window narrows from 480 to 377.
        BtnConfirmar->move(254 - 100, 114);
        BtnCancelar->move(366 - 100, 114);
        lbFuncionarioDia->setFixedWidth(361);
        setFixedWidth(377);
        DBLCMotivo->setFocus();
    } else {
        edtHoraMarcacao->setFocus();
    }
}

void TFCadastrarPonto::BtnConfirmarClick()
{
    try {
        confirmar();
    } catch (const std::exception &e) {
        // Any failure is reported with its text and closes the window; nothing was written.
        MostrarAlerta(QString::fromUtf8(e.what()), TAPressioneESC);
        reject();
    }
}

void TFCadastrarPonto::confirmar()
{
    const int motivo = DBLCMotivo->keyValue().toInt();
    if (operacao != QStringLiteral("D")) {
        const QString hora = edtHoraMarcacao->text();
        // An untouched masked field reads as the bare separator, so ":" means no time was typed.
        // The reason needs both a visible text and a positive key.
        if (hora.trimmed() == QStringLiteral(":") || DBLCMotivo->currentText().isEmpty() || motivo <= 0) {
            MostrarAlerta(QStringLiteral("Informe Todos os Dados!"), TAPressioneESC);
            edtHoraMarcacao->setFocus();
            return;
        }
        // Rejects times the mask lets through, such as 25:00 or 12:60.
        if (!QTime::fromString(hora.trimmed(), QStringLiteral("HH:mm")).isValid()) {
            MostrarAlerta(QStringLiteral("Hora Informada Não é Válida!"), TAPressioneESC);
            edtHoraMarcacao->setFocus();
            return;
        }
        QString recusa;
        const TResultadoCorrecao r = m_correcoes.InserirPonto(CodFuncionario, Dia, hora.trimmed(), motivo, &recusa);
        // With no active clock the window stays open and Resultado is left unset.
        if (r == TResultadoCorrecao::SemRelogio) {
            MostrarAlerta(QStringLiteral("Nenhum Relógio de Ponto (REP) cadastrado ou ativo no sistema!"), TAPressioneESC);
            return;
        }
        if (r == TResultadoCorrecao::OutroDia) { // nothing written: another time, or the other day's row
            MostrarAlerta(recusa, TAPressioneESC);
            edtHoraMarcacao->setFocus();
            edtHoraMarcacao->selectAll();
            return;
        }
        // Only an outcome that is neither refusal reaches Resultado.
        Resultado = r;
    } else {
        if (DBLCMotivo->currentText().isEmpty() || motivo <= 0) {
            MostrarAlerta(QStringLiteral("Informe Todos os Dados!"), TAPressioneESC);
            DBLCMotivo->setFocus();
            return;
        }
        // The disregard uses the same slot the heading showed.
        Resultado = m_correcoes.DesconsiderarPonto(CodFuncionario, Dia, SlotDaColuna(Coluna), motivo);
    }
    // A stale day is reported, but the window still closes as accepted, leaving Resultado for the
    // caller.
    if (*Resultado == TResultadoCorrecao::Desatualizado)
        MostrarAlerta(MensagemDiaDesatualizado, TAPressioneESC);
    accept();
}
