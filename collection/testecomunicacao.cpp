/*
 * Builds a device test window. Each call to botao adds one button to a three-column grid and binds
 * it to a lambda that runs one operation on the held TRelogioPontoC. The text the lambda returns
 * is shown in an alert. Buttons flagged as changing the device ask a yes/no question first.
 * Relogio is held by reference, so it must outlive the window.
 */
#include "collection/testecomunicacao.h"

#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "devices/controlid/relogiopontoc.h"

#include <QGridLayout>
#include <QPushButton>

namespace {
// A user code no real enrolment uses.
constexpr qint64 kUsuarioTeste = 999999;
} // namespace

TFTesteComunicacao::TFTesteComunicacao(TRelogioPontoC &Relogio, QWidget *parent)
    : TJanelaBase(QStringLiteral("REP_Comunicacao"), parent, BordaFerramenta)
    , m_r(Relogio)
{
    Apresentar(QStringLiteral("FTesteComunicacao"), QStringLiteral("FTesteComunicacao"), QSize(420, 330));
    CentralizarAoMostrar = true;
    // The layout must exist before the first botao call, because botao fetches it through layout()
    // and casts it to a grid.
    new QGridLayout(this);
    botao(QStringLiteral("login"), false, [this] { m_r.Login(); return QStringLiteral("Login efetuado."); });
    // The result shows "-1" for a valid session and "0" otherwise.
    botao(QStringLiteral("teste login"), false, [this] { return m_r.SessaoValida() ? QStringLiteral("-1") : QStringLiteral("0"); });
    botao(QStringLiteral("logout"), false, [this] { m_r.Logout(); return QStringLiteral("Logout efetuado."); });
    botao(QStringLiteral("QTDUsuarios"), false, [this] { return QString::number(m_r.ContarUsuarios()); });
    botao(QStringLiteral("lista usuarios"), false, [this] {
        m_r.ListarUsuarios();
        return QStringLiteral("%1 usuário(s) lido(s).").arg(m_r.Usuarios().Count());
    });
    botao(QStringLiteral("datahora"), false,
          [this] { return m_r.DataHora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); });
    botao(QStringLiteral("cadastrar usuario"), true, [this] {
        // The user list is emptied and one new entry is added, so the call acts on that single
        // entry.
        m_r.Usuarios().Clear();
        m_r.Usuarios().New();
        m_r.CadastrarUsuario();
        return QStringLiteral("Usuário cadastrado.");
    });
    botao(QStringLiteral("Atualizar Usuario"), true, [this] {
        m_r.Usuarios().Clear();
        m_r.Usuarios().New();
        m_r.AtualizarUsuarios();
        return QStringLiteral("Usuário atualizado.");
    });
    botao(QStringLiteral("DeletarUsuario"), true, [this] {
        // Both the delete and the fingerprint erase target the fixed test code, not any listed
        // user.
        m_r.DeletarUsuario(kUsuarioTeste);
        return QStringLiteral("Usuário %1 excluído.").arg(kUsuarioTeste);
    });
    botao(QStringLiteral("apagar digital"), true, [this] {
        m_r.ApadaDigital(kUsuarioTeste);
        return QStringLiteral("Digitais do usuário %1 apagadas.").arg(kUsuarioTeste);
    });
    botao(QStringLiteral("baixa afd"), false, [this] { return QStringLiteral("AFD salvo em: %1").arg(m_r.BaixaAFD(QString(), 0)); });
    botao(QStringLiteral("Ler Empregador"), false, [this] {
        m_r.LerEmpregador();
        return QStringLiteral("%1 - %2").arg(m_r.Empregador()->CNPJCPF, m_r.Empregador()->Nome);
    });
    botao(QStringLiteral("Grava Empregador"), true, [this] {
        TCEmpregador *e = m_r.Empregador();
        e->Nome = QStringLiteral("EMPRESA TESTE");
        e->Endereco = QStringLiteral("RUA TESTE, 1");
        e->CNPJCPF = QStringLiteral("11222333000181");
        e->CEI = QString();
        e->CPF = QStringLiteral("11144477735");
        m_r.GravaEmpregador();
        return QStringLiteral("Empregador gravado.");
    });
    botao(QStringLiteral("Envia Horário Verão"), true, [this] {
        const int ano = QDate::currentDate().year();
        // The period spans the turn of the year: it starts in November of the current year and
        // ends in February of the next.
        m_r.HorarioVerao()->DataInicial = QDateTime(QDate(ano, 11, 1), QTime(0, 0));
        m_r.HorarioVerao()->DataFinal = QDateTime(QDate(ano + 1, 2, 20), QTime(0, 0));
        m_r.EnviaHorarioVerao();
        return QStringLiteral("Horário de verão enviado.");
    });
    botao(QStringLiteral("Recebe Horário Verão"), false, [this] {
        m_r.RecebeHorarioVerao();
        return m_r.HorarioVerao()->DataInicial.toString(QStringLiteral("dd/MM/yyyy")) + u' '
               + m_r.HorarioVerao()->DataFinal.toString(QStringLiteral("dd/MM/yyyy"));
    });
    botao(QStringLiteral("Enviar QTD Bobina"), true, [this] {
        // The quantity sent is always 300.
        m_r.EnviarQTDPapel(300);
        return QStringLiteral("Quantidade enviada.");
    });
    botao(QStringLiteral("Receber QTD Bobina"), false, [this] { return QString::number(m_r.ReceberQTDPapel()); });
}

void TFTesteComunicacao::botao(const QString &caption, bool altera, std::function<QString()> operacao)
{
    // Object names come from the counter as Btn0, Btn1 and so on; these buttons get no shortcut
    // key.
    auto *b = CriarBotaoDialogo(this, QStringLiteral("Btn%1").arg(m_botoes), caption);
    // The counter sets the position. Example: the eighth button, with counter 7, lands in row 2,
    // column 1.
    static_cast<QGridLayout *>(layout())->addWidget(b, m_botoes / 3, m_botoes % 3);
    ++m_botoes;
    // The lambda captures by value, so it outlives this call; the caption doubles as the command
    // name.
    Comandos->Ligar(b, caption, [caption, altera, operacao] {
        // The writes change a real clock: asked first.
        if (altera && !MostrarAlerta(QStringLiteral("\"%1\" altera o REP com dados de teste. Continuar?").arg(caption), TASimNao))
            return;
        // The alert shows whatever text the operation returned.
        MostrarAlerta(operacao(), TAPressioneESC);
    });
}
