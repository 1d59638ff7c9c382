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
#include <QStringList>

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
    if (familia != u"CONTROLID") {
        // The record's type says the kind: a CNPJ has 14 digits and a CPF 11, whatever zeros
        // the number lost, so that one written back keeps its kind.
        if (!d.CPF.isEmpty())
            d.CPF = d.CPF.rightJustified(11, u'0');
        if (!d.CNPJCPF.isEmpty())
            d.CNPJCPF = d.CNPJCPF.rightJustified(14, u'0');
    }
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

// An employer's CNPJ/CPF field holding a CPF: 11 digits once the mask is gone.
bool EhCPF(const QString &documento)
{
    const QString d = RemoverMascara(documento);
    return d.size() == 11 && SoDigitos(d);
}

// The name and the address, each as the clock of the family holds the register's.
bool TextosConferem(const TDadosEmpregadorREP &Relogio, const QSqlRecord &Emitente, const QString &Familia)
{
    const bool rwtech = Familia == u"RWTECH";
    const auto texto = [&](const char *campo, int largura) {
        const QString t = Campo(Emitente, campo);
        return rwtech ? TextoNoRelogio(t, largura) : t;
    };
    return Relogio.Nome == texto("razaosocial", TcEnviaEmpregador::TamanhoNome)
           && Relogio.Endereco == texto("logradouro", TcEnviaEmpregador::TamanhoEndereco);
}

// Joins "a", "a e b", "a, b e c".
QString Enumerar(QStringList partes)
{
    const QString ultima = partes.takeLast();
    return partes.isEmpty() ? ultima : partes.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultima;
}

// "o CNPJ 12345678000195 e o CEI 5": the documents a clock's record holds, named as its family
// keeps them (a Control iD clock keeps the responsible person's CPF beside the CNPJ/CPF, whose
// kind it is not asked for).
QString DescricaoDocumentosRelogio(const TDadosEmpregadorREP &d, const QString &Familia)
{
    const bool rwtech = Familia == u"RWTECH";
    QStringList partes;
    if (!d.CNPJCPF.isEmpty())
        partes << (rwtech ? QStringLiteral("o CNPJ ") : QStringLiteral("o CNPJ/CPF ")) + d.CNPJCPF;
    if (!d.CPF.isEmpty())
        partes << (rwtech ? QStringLiteral("o CPF ") : QStringLiteral("o CPF do responsável ")) + d.CPF;
    if (!d.CEI.isEmpty())
        partes << QStringLiteral("o CEI ") + d.CEI;
    return partes.isEmpty() ? QStringLiteral("nenhum documento") : Enumerar(partes);
}

// The register's documents as "Enviar" would write them to a clock without any.
QString DescricaoDocumentosCadastro(const QSqlRecord &Emitente)
{
    const QString cnpjcpf = Campo(Emitente, "cnpjcpf");
    if (!RemoverMascara(cnpjcpf).isEmpty())
        return (EhCPF(cnpjcpf) ? QStringLiteral("CPF ") : QStringLiteral("CNPJ ")) + cnpjcpf;
    QStringList partes;
    if (!RemoverMascara(Campo(Emitente, "cpfresponsavel")).isEmpty())
        partes << QStringLiteral("CPF do responsável ") + Campo(Emitente, "cpfresponsavel");
    if (!RemoverMascara(Campo(Emitente, "cei")).isEmpty())
        partes << QStringLiteral("CEI ") + Campo(Emitente, "cei");
    return partes.isEmpty() ? QStringLiteral("nenhum documento") : partes.join(QStringLiteral(" e "));
}

// A document of a clock's employer record that differs from the register's: what the clock
// holds and what the register holds, as a message names them.
struct TDocumentoDiferente
{
    QString Relogio;
    QString Cadastro;
};

// The documents of a clock's record that differ from the register's, as numbers; empty when they
// agree. A register with a CNPJ/CPF sends it alone: the responsible CPF and the CEI it also holds
// never reach the clock, whose empty fields then agree with it (one the clock holds must be the
// register's). An RWTech clock holds one document of a kind (type 1 a CNPJ, read into CNPJCPF;
// type 2 a CPF, read into CPF, or written from an 11-digit CNPJCPF): the register's CNPJ/CPF of
// that kind, or its responsible CPF when it has none.
QList<TDocumentoDiferente> DocumentosDiferentes(const TDadosEmpregadorREP &Relogio, const QSqlRecord &Emitente,
                                                const QString &Familia)
{
    const bool soCnpj = !RemoverMascara(Campo(Emitente, "cnpjcpf")).isEmpty();
    const auto confere = [&](const QString &relogio, const char *campo, bool enviado) {
        const QString doRelogio = DocumentoNoRelogio(relogio);
        return doRelogio == DocumentoNoRelogio(Campo(Emitente, campo)) || (!enviado && doRelogio.isEmpty());
    };
    if (Familia == u"RWTECH") {
        const QString registro = Campo(Emitente, soCnpj ? "cnpjcpf" : "cpfresponsavel");
        const QString relogio = DocumentoNoRelogio(Relogio.CPF.isEmpty() ? Relogio.CNPJCPF : Relogio.CPF);
        const bool cpfNoRelogio = !Relogio.CPF.isEmpty() || EhCPF(Relogio.CNPJCPF);
        if (confere(Relogio.CEI, "cei", !soCnpj) && relogio == DocumentoNoRelogio(registro)
            && (relogio.isEmpty() || cpfNoRelogio == (!soCnpj || EhCPF(registro))))
            return {};
        return {{DescricaoDocumentosRelogio(Relogio, Familia), DescricaoDocumentosCadastro(Emitente)}};
    }
    QList<TDocumentoDiferente> r;
    const auto documento = [&](const QString &relogio, const char *campo, bool enviado, const QString &nome,
                               const QString &nomeCadastro) {
        if (confere(relogio, campo, enviado))
            return;
        const QString cadastro = Campo(Emitente, campo);
        r.append({DocumentoNoRelogio(relogio).isEmpty() ? QStringLiteral("nenhum ") + nome
                                                        : QStringLiteral("o %1 %2").arg(nome, relogio),
                  DocumentoNoRelogio(cadastro).isEmpty() ? QStringLiteral("sem ") + nome
                                                         : QStringLiteral("%1 %2").arg(nomeCadastro, cadastro)});
    };
    documento(Relogio.CNPJCPF, "cnpjcpf", true, QStringLiteral("CNPJ/CPF"),
              EhCPF(Campo(Emitente, "cnpjcpf")) ? QStringLiteral("CPF") : QStringLiteral("CNPJ"));
    documento(Relogio.CPF, "cpfresponsavel", !soCnpj, QStringLiteral("CPF do responsável"),
              QStringLiteral("CPF do responsável"));
    documento(Relogio.CEI, "cei", !soCnpj, QStringLiteral("CEI"), QStringLiteral("CEI"));
    return r;
}

bool DocumentosConferem(const TDadosEmpregadorREP &Relogio, const QSqlRecord &Emitente, const QString &Familia)
{
    return DocumentosDiferentes(Relogio, Emitente, Familia).isEmpty();
}

// "o CPF do responsável 11122233396, diferente do cadastro (sem CPF do responsável)": only the
// documents that differ, each with the register's.
QString DescricaoDiferencas(const QList<TDocumentoDiferente> &diferentes)
{
    QStringList relogio, cadastro;
    for (const TDocumentoDiferente &d : diferentes) {
        relogio << d.Relogio;
        cadastro << d.Cadastro;
    }
    return QStringLiteral("%1, diferente do cadastro (%2)").arg(Enumerar(relogio), Enumerar(cadastro));
}

const QString kComoTrocarDocumento = QStringLiteral(
    "O programa não troca o documento do empregador que o relógio já guarda: para trocá-lo, altere a identificação do "
    "empregador no menu do próprio relógio.");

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
    return TextosConferem(Relogio, Emitente, Familia) && DocumentosConferem(Relogio, Emitente, Familia);
}

void PreencherEmpregador(TDadosEmpregadorREP &Relogio, const QSqlRecord &Emitente)
{
    const QString cnpjcpf = Campo(Emitente, "cnpjcpf");
    if (Relogio.CPF.isEmpty() && Relogio.CNPJCPF.isEmpty() && Relogio.CEI.isEmpty()) {
        if (!RemoverMascara(cnpjcpf).isEmpty()) {
            Relogio.CNPJCPF = cnpjcpf;
        } else if (!RemoverMascara(Campo(Emitente, "cpfresponsavel")).isEmpty()) {
            Relogio.CPF = Campo(Emitente, "cpfresponsavel");
            Relogio.CEI = Campo(Emitente, "cei");
        }
    } else if (!DocumentoNoRelogio(cnpjcpf).isEmpty() && DocumentoNoRelogio(Relogio.CNPJCPF) == DocumentoNoRelogio(cnpjcpf)) {
        // The register's own document, as a number: written back as the register has it, of
        // its kind (an 11-digit CPF a clock took for a CNPJ becomes a CPF again).
        Relogio.CNPJCPF = cnpjcpf;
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
        int comOutroDocumento = 0;
        ParaCadaRelogioMarcado(dm, [&](const QString &familia) {
            const QSqlRecord emitente = LerEmitente(dm->Banco());
            const QString descricao = Texto(dm->QListaREP, "descricao");
            const TDadosEmpregadorREP lido = LerEmpregadorRelogio(dm, familia);
            if (EmpregadorConfere(lido, emitente, familia)) {
                MostrarAlerta(QStringLiteral("Dados do Empregador Idêntico ao Cadastrado no REP ") + descricao,
                              TAPressioneESC);
                return true;
            }
            TDadosEmpregadorREP d = lido;
            PreencherEmpregador(d, emitente);
            // The documents a clock already holds stay (PreencherEmpregador): when they are not
            // the register's, the clock keeps differing whatever is written, and the user is
            // told what was written, what the clock kept and how to change it.
            const QList<TDocumentoDiferente> diferentes = DocumentosDiferentes(d, emitente, familia);
            const bool outroDocumento = !diferentes.isEmpty();
            const QString documentos = outroDocumento
                                           ? QStringLiteral("%1. %2").arg(DescricaoDiferencas(diferentes), kComoTrocarDocumento)
                                           : QString();
            if (outroDocumento && TextosConferem(lido, emitente, familia)) {
                ++comOutroDocumento;
                MostrarAlerta(QStringLiteral("REP \"%1\": o nome e o endereço do empregador já conferem com o cadastro; nada "
                                             "foi gravado. O relógio guarda %2")
                                  .arg(descricao, documentos),
                              TAPressioneESC);
                return true;
            }
            if (!MostrarAlerta(QStringLiteral("Dados do Empregador Diferentes do Cadastrado no REP!%1, Deseja Atualiza-los ?")
                                   .arg(descricao),
                               TASimNao)) {
                parar = true;
                return false;
            }
            if (familia == u"CONTROLID") {
                Copiar(d, *dm->RelogioPontoC1.Empregador());
                dm->RelogioPontoC1.GravaEmpregador();
            } else {
                Copiar(d, dm->TavinorREP1.Empregador);
                ExigirRWTech(dm, dm->TavinorREP1.EnviarEmpregador(), QStringLiteral("os dados do empregador"));
            }
            if (outroDocumento) {
                ++comOutroDocumento;
                MostrarAlerta(QStringLiteral("REP \"%1\": gravados o nome e o endereço do empregador. O relógio manteve %2")
                                  .arg(descricao, documentos),
                              TAPressioneESC);
            }
            return true;
        });
        if (parar)
            return;
        if (comOutroDocumento == 0)
            MostrarAlerta(QStringLiteral("Sucesso!"), TAPressioneESC);
        else
            MostrarAlerta(QStringLiteral("Envio concluído, mas %1 REP guarda documento do empregador diferente do cadastro. "
                                         "Veja as mensagens anteriores.")
                              .arg(comOutroDocumento),
                          TAPressioneESC);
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
