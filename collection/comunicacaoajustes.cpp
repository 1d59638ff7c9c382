#include "collection/comunicacaoajustes.h"

#include "collection/comunicacao.h"
#include "collection/periodohorarioverao.h"
#include "collection/selecionaqtdpapel.h"
#include "core/base/errorlog.h"
#include "core/base/erros.h"
#include "core/base/funcoesuteis.h"
#include "core/base/interacao.h"
#include "core/dados/dataset.h"
#include "core/dados/registroemitente.h"
#include "devices/rwtech/leempregador.h"
#include "devices/rwtech/textosrwtech.h"
#include "shell/acoes/acoes.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QLocale>

namespace cFuncoesModuloREP_Comunicacao {

namespace {

const QString kModulo = QStringLiteral("REP_Comunicacao");
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

void Logar(const QString &rotina)
{
    GravarLogErro(kModulo, QString(), rotina, TextoExcecaoAtual(), true);
}

QString Texto(DataSet *q, const char *campo)
{
    return q->value(QString::fromLatin1(campo)).toString();
}

// The clocks the user ticked, each set up through ConfigurarRelogio and handed to fn with its
// family ("CONTROLID", "RWTECH"); an unknown brand is passed over; fn returns false to stop
// the walk. A failure ends the walk there: it is raised again naming the clock and how far
// the run went.
void ParaCadaRelogioMarcado(TDMREP_Comunicacao *dm, const std::function<bool(const QString &familia)> &fn)
{
    DataSet *q = dm->QListaREP;
    const auto marcado = [q] { return q->value(QStringLiteral("marcador")).toBool(); };
    int marcados = 0;
    for (q->first(); !q->eof(); q->next())
        marcados += marcado() ? 1 : 0;
    int atendidos = 0;
    for (q->first(); !q->eof(); q->next()) {
        if (!marcado())
            continue;
        try {
            const QString familia = ConfigurarRelogio(Texto(q, "marca"), Texto(q, "portaria"), Texto(q, "porta"));
            if (!familia.isEmpty() && !fn(familia))
                return;
        } catch (...) {
            Falhar(QStringLiteral("REP \"%1\": %2\r\nA operação foi interrompida neste REP: %3 de %4 REP selecionado(s) "
                                  "atendido(s) antes dele; os seguintes não foram atendidos.")
                       .arg(Texto(q, "descricao"), TextoExcecaoAtual())
                       .arg(atendidos)
                       .arg(marcados));
        }
        ++atendidos;
    }
}

// An RWTech clock on the TCP driver answers each write; a refusal must not pass for a done
// job. The vendor library's writes of these settings do nothing and always answer false.
void ExigirRWTech(TDMREP_Comunicacao *dm, bool ok, const QString &oque)
{
    if (!ok && dm->TavinorREP1.Modelo == TcMRWTech)
        Falhar(QStringLiteral("O relógio não aceitou %1.").arg(oque));
}

QString TextoQuantidade(double metros)
{
    if (metros == double(qint64(metros)))
        return QString::number(qint64(metros));
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(metros, 'f', 2);
}

template <class E>
TDadosEmpregadorREP Dados(const E &e)
{
    return {e.CPF, e.CNPJCPF, e.CEI, e.Nome, e.Endereco};
}

template <class E>
void Copiar(const TDadosEmpregadorREP &d, E &e)
{
    e.CPF = d.CPF;
    e.CNPJCPF = d.CNPJCPF;
    e.CEI = d.CEI;
    e.Nome = d.Nome;
    e.Endereco = d.Endereco;
}

// The clock's employer record, normalised.
TDadosEmpregadorREP LerEmpregadorRelogio(TDMREP_Comunicacao *dm, const QString &familia)
{
    TDadosEmpregadorREP d;
    if (familia == u"CONTROLID") {
        dm->RelogioPontoC1.LerEmpregador();
        d = Dados(*dm->RelogioPontoC1.Empregador());
    } else {
        // A record not read leaves the one read before in place: never compare that one.
        if (!dm->TavinorREP1.LerEmpregador()) {
            const QString falha = dm->TavinorREP1.UltimaFalha();
            Falhar(QStringLiteral("O relógio não informou os dados do empregador%1.")
                       .arg(falha.isEmpty() ? QString() : QStringLiteral(": ") + falha));
        }
        d = Dados(dm->TavinorREP1.Empregador);
    }
    NormalizarEmpregadorLido(d);
    return d;
}

QString Campo(const QSqlRecord &r, const char *nome)
{
    return r.value(QString::fromLatin1(nome)).toString();
}

// Both families keep the employer's documents as numbers: without the mask and the leading
// zeros, none when zero.
QString DocumentoNoRelogio(const QString &texto)
{
    const QString d = RemoverMascara(texto);
    int i = 0;
    while (i < d.size() && d.at(i) == u'0')
        ++i;
    return d.mid(i);
}

} // namespace

bool IniciarRotina(TDMREP_Comunicacao *&dm, const QString &Pergunta)
{
    dm = CriarDM();
    if (!SelecionaREP())
        return false;
    dm->QListaREP->first();
    return MostrarAlerta(Pergunta, TASimNao);
}

bool SelecionaPeriodoHorarioVerao(QDateTime &DataInicial, QDateTime &DataFinal)
{
    bool ok = false;
    guarded(kModulo, QString(), QStringLiteral("SelecionaPeriodoHorarioVerao"), [&] {
        CriarDM();
        TFPeriodoHorarioVerao janela(QApplication::activeWindow());
        if (janela.exec() != QDialog::Accepted)
            return;
        DataInicial = QDateTime(janela.edtDTInicial->date(), QTime(0, 0));
        DataFinal = QDateTime(janela.edtDTFinal->date(), QTime(0, 0));
        ok = true;
    });
    return ok;
}

bool SelecionaQTDPapel(int &Quantidade)
{
    bool ok = false;
    guarded(kModulo, QString(), QStringLiteral("SelecionaQTDPapel"), [&] {
        CriarDM();
        TFSelecionaQtdPapel janela(QApplication::activeWindow());
        if (janela.exec() != QDialog::Accepted)
            return;
        const QString texto = janela.edtQTDPapel->text();
        bool convertido = false;
        const int n = texto.toInt(&convertido);
        if (!convertido)
            Falhar(QStringLiteral("'%1' não é um número inteiro válido.").arg(texto));
        Quantidade = n;
        ok = true;
    });
    return ok;
}

void AjustarHorario()
{
    try {
        TDMREP_Comunicacao *dm = nullptr;
        const QString agora = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        if (!IniciarRotina(dm, QStringLiteral("Deseja Enviar o Horário %1 Para os REP Selecionados?").arg(agora)))
            return;
        ParaCadaRelogioMarcado(dm, [&](const QString &familia) {
            if (familia == u"CONTROLID")
                dm->RelogioPontoC1.AjustaDataHora(QDateTime::currentDateTime());
            else
                ExigirRWTech(dm, dm->TavinorREP1.EnviarDataHora(), QStringLiteral("a data e a hora"));
            return true;
        });
    } catch (...) {
        Logar(QStringLiteral("AjustarHorario"));
    }
}

void EnviarHorarioVerao()
{
    try {
        TDMREP_Comunicacao *dm = nullptr;
        if (!IniciarRotina(dm, QStringLiteral("Deseja Enviar o Período do Horário de Verão para os REP Selecionados?")))
            return;
        QDateTime inicio, fim;
        if (!SelecionaPeriodoHorarioVerao(inicio, fim))
            return;
        ParaCadaRelogioMarcado(dm, [&](const QString &familia) {
            if (familia == u"CONTROLID") {
                dm->RelogioPontoC1.HorarioVerao()->DataInicial = inicio;
                dm->RelogioPontoC1.HorarioVerao()->DataFinal = fim;
                dm->RelogioPontoC1.EnviaHorarioVerao();
            } else {
                ExigirRWTech(dm, dm->TavinorREP1.EnviarHorarioVerao(inicio.date(), fim.date()),
                             QStringLiteral("o período do horário de verão"));
            }
            return true;
        });
        MostrarAlerta(QStringLiteral("Sincronização Concluída"), TAPressioneESC);
    } catch (...) {
        Logar(QStringLiteral("EnviarHorarioVerao"));
    }
}

void EnviarQTDPapel()
{
    try {
        TDMREP_Comunicacao *dm = nullptr;
        if (!IniciarRotina(dm, QStringLiteral("Deseja Enviar Quantidade de Papel para os REP Selecionados?")))
            return;
        int quantidade = 0;
        if (!SelecionaQTDPapel(quantidade))
            return;
        ParaCadaRelogioMarcado(dm, [&](const QString &familia) {
            if (familia == u"CONTROLID")
                dm->RelogioPontoC1.EnviarQTDPapel(quantidade);
            else
                ExigirRWTech(dm, dm->TavinorREP1.EnviarQTDPapel(quantidade), QStringLiteral("a quantidade de papel"));
            return true;
        });
        MostrarAlerta(QStringLiteral("Sincronização Concluída"), TAPressioneESC);
    } catch (...) {
        Logar(QStringLiteral("EnviarQTDPapel"));
    }
}

void ReceberHorarioVerao()
{
    try {
        TDMREP_Comunicacao *dm = nullptr;
        if (!IniciarRotina(dm, QStringLiteral("Deseja Receber o Período do Horário de Verão dos REP Selecionados?")))
            return;
        ParaCadaRelogioMarcado(dm, [&](const QString &familia) {
            QDate inicio, fim;
            if (familia == u"CONTROLID") {
                dm->RelogioPontoC1.RecebeHorarioVerao();
                inicio = dm->RelogioPontoC1.HorarioVerao()->DataInicial.date();
                fim = dm->RelogioPontoC1.HorarioVerao()->DataFinal.date();
            } else {
                dm->TavinorREP1.LerHorariodeVerao(inicio, fim);
                // No dates: the clock's answer was not read.
                if (!inicio.isValid() || !fim.isValid())
                    Falhar(QStringLiteral("O relógio não informou o período do horário de verão."));
            }
            MostrarAlerta(QStringLiteral("REP: %1\rData Inicial: %2\rData Final: %3")
                              .arg(Texto(dm->QListaREP, "descricao"), inicio.toString(kFormatoData),
                                   fim.toString(kFormatoData)),
                          TAPressioneESC);
            return true;
        });
        MostrarAlerta(QStringLiteral("Sincronização Concluída"), TAPressioneESC);
    } catch (...) {
        Logar(QStringLiteral("ReceberHorarioVerao"));
    }
}

void ReceberQTDBobina()
{
    try {
        TDMREP_Comunicacao *dm = nullptr;
        if (!IniciarRotina(dm, QStringLiteral("Deseja Receber a Quantidade de Papel dos REP Selecionados?")))
            return;
        ParaCadaRelogioMarcado(dm, [&](const QString &familia) {
            QString quantidade;
            if (familia == u"CONTROLID") {
                quantidade = QString::number(dm->RelogioPontoC1.ReceberQTDPapel());
            } else {
                const double metros = dm->TavinorREP1.LerQuantidadePapel();
                // 0 is also what the driver gives when the clock's answer was not read.
                const QString falha = dm->TavinorREP1.UltimaFalha();
                if (!falha.isEmpty())
                    Falhar(QStringLiteral("O relógio não informou a quantidade de papel: %1").arg(falha));
                quantidade = TextoQuantidade(metros);
            }
            MostrarAlerta(QStringLiteral("REP: %1\rQuantidade de Papel : %2").arg(Texto(dm->QListaREP, "descricao"), quantidade),
                          TAPressioneESC);
            return true;
        });
        MostrarAlerta(QStringLiteral("Sincronização Concluída"), TAPressioneESC);
    } catch (...) {
        Logar(QStringLiteral("ReceberQTDBobina"));
    }
}

void NormalizarEmpregadorLido(TDadosEmpregadorREP &Relogio)
{
    for (QString *doc : {&Relogio.CPF, &Relogio.CNPJCPF, &Relogio.CEI})
        if (*doc == u"0")
            doc->clear();
}

bool EmpregadorConfere(const TDadosEmpregadorREP &Relogio, const QSqlRecord &Emitente, const QString &Familia)
{
    const bool rwtech = Familia == u"RWTECH";
    const auto texto = [&](const char *campo, int largura) {
        const QString t = Campo(Emitente, campo);
        return rwtech ? TextoNoRelogio(t, largura) : t;
    };
    // A register with a CNPJ/CPF sends it alone: the responsible CPF and the CEI it also holds
    // never reach the clock, whose empty fields then agree with it.
    const bool soCnpj = !RemoverMascara(Campo(Emitente, "cnpjcpf")).isEmpty();
    const auto documento = [&](const QString &relogio, const char *campo, bool enviado) {
        const QString doClock = DocumentoNoRelogio(relogio);
        return doClock == DocumentoNoRelogio(Campo(Emitente, campo)) || (!enviado && doClock.isEmpty());
    };
    return Relogio.Nome == texto("razaosocial", TcEnviaEmpregador::TamanhoNome)
           && Relogio.Endereco == texto("logradouro", TcEnviaEmpregador::TamanhoEndereco)
           && documento(Relogio.CPF, "cpfresponsavel", !soCnpj) && documento(Relogio.CNPJCPF, "cnpjcpf", true)
           && documento(Relogio.CEI, "cei", !soCnpj);
}

void PreencherEmpregador(TDadosEmpregadorREP &Relogio, const QSqlRecord &Emitente)
{
    if (Relogio.CPF.isEmpty() && Relogio.CNPJCPF.isEmpty() && Relogio.CEI.isEmpty()) {
        if (!RemoverMascara(Campo(Emitente, "cnpjcpf")).isEmpty()) {
            Relogio.CNPJCPF = Campo(Emitente, "cnpjcpf");
        } else if (!RemoverMascara(Campo(Emitente, "cpfresponsavel")).isEmpty()) {
            Relogio.CPF = Campo(Emitente, "cpfresponsavel");
            Relogio.CEI = Campo(Emitente, "cei");
        }
    }
    Relogio.Nome = Campo(Emitente, "razaosocial");
    Relogio.Endereco = Campo(Emitente, "logradouro");
}

void EnviarEmpregador()
{
    try {
        TDMREP_Comunicacao *dm = nullptr;
        if (!IniciarRotina(dm, QStringLiteral("Deseja Enviar os Dados do Empregador Para os REP Selecionados?")))
            return;
        bool parar = false;
        ParaCadaRelogioMarcado(dm, [&](const QString &familia) {
            const QSqlRecord emitente = LerEmitente(dm->Banco());
            TDadosEmpregadorREP d = LerEmpregadorRelogio(dm, familia);
            if (EmpregadorConfere(d, emitente, familia)) {
                MostrarAlerta(QStringLiteral("Dados do Empregador Idêntico ao Cadastrado no REP ")
                                  + Texto(dm->QListaREP, "descricao"),
                              TAPressioneESC);
                return true;
            }
            if (!MostrarAlerta(QStringLiteral("Dados do Empregador Diferentes do Cadastrado no REP!%1, Deseja Atualiza-los ?")
                                   .arg(Texto(dm->QListaREP, "descricao")),
                               TASimNao)) {
                parar = true;
                return false;
            }
            PreencherEmpregador(d, emitente);
            if (familia == u"CONTROLID") {
                Copiar(d, *dm->RelogioPontoC1.Empregador());
                dm->RelogioPontoC1.GravaEmpregador();
            } else {
                Copiar(d, dm->TavinorREP1.Empregador);
                ExigirRWTech(dm, dm->TavinorREP1.EnviarEmpregador(), QStringLiteral("os dados do empregador"));
            }
            return true;
        });
        if (!parar)
            MostrarAlerta(QStringLiteral("Sucesso!"), TAPressioneESC);
    } catch (...) {
        Logar(QStringLiteral("EnviarEmpregador"));
    }
}

void ReceberEmpregador()
{
    try {
        TDMREP_Comunicacao *dm = nullptr;
        if (!IniciarRotina(dm, QStringLiteral("Deseja Receber os Dados do Empregador Existente nos REP Selecionados?")))
            return;
        ParaCadaRelogioMarcado(dm, [&](const QString &familia) {
            const QSqlRecord emitente = LerEmitente(dm->Banco());
            const QString descricao = Texto(dm->QListaREP, "descricao");
            if (EmpregadorConfere(LerEmpregadorRelogio(dm, familia), emitente, familia))
                MostrarAlerta(QStringLiteral("Dados do Empregador Idêntico ao Cadastrado no REP ") + descricao, TAPressioneESC);
            else
                MostrarAlerta(QStringLiteral("Dados do Empregador Não Conferem Com o Cadastrado no REP ") + descricao,
                              TAPressioneESC);
            return true;
        });
        MostrarAlerta(QStringLiteral("Sucesso!"), TAPressioneESC);
    } catch (...) {
        Logar(QStringLiteral("ReceberEmpregador"));
    }
}

void RegistrarAjustes()
{
    Acoes::Registrar<Acoes::Rotina>(Acoes::AjustarHorario, [](QWidget *) { AjustarHorario(); });
    Acoes::Registrar<Acoes::Rotina>(Acoes::EnviarHorarioVerao, [](QWidget *) { EnviarHorarioVerao(); });
    Acoes::Registrar<Acoes::Rotina>(Acoes::EnviarQTDPapel, [](QWidget *) { EnviarQTDPapel(); });
    Acoes::Registrar<Acoes::Rotina>(Acoes::ReceberHorarioVerao, [](QWidget *) { ReceberHorarioVerao(); });
    Acoes::Registrar<Acoes::Rotina>(Acoes::ReceberQTDBobina, [](QWidget *) { ReceberQTDBobina(); });
    Acoes::Registrar<Acoes::Rotina>(Acoes::EnviarEmpregador, [](QWidget *) { EnviarEmpregador(); });
    Acoes::Registrar<Acoes::Rotina>(Acoes::ReceberEmpregador, [](QWidget *) { ReceberEmpregador(); });
}

} // namespace cFuncoesModuloREP_Comunicacao
