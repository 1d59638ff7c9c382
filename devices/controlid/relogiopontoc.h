#pragma once
#include "devices/controlid/relogiopontobase.h"
#include "devices/model/usuariosnorelogio.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QIODevice;
class THttpCliente;
struct TRespostaHttp;

enum class TCModeloREP { TcMNenhum, TcMControlID, TcMRWTech };

// The two numberings of a Portaria 671 clock's punches: its AFD numbers every record it writes
// (time adjustments among them), its access log numbers its own rows. A download from a number
// of one must never read the other.
enum class TCOrigemAFD { Nenhuma, AFD, Acessos };

// The clock number in the header of a Portaria 671 AFD the driver builds from a clock's access
// log (the 17 columns before the header's first date): such a file numbers its punches by the
// access log's ids, wherever it is read again.
inline const QString kNumeroREPAcessos = QStringLiteral("IDFACE00000000001");

// Which route a download of a Portaria 671 clock may read (other clocks give their AFD only).
enum class TCLeituraAFD {
    AFDOuAcessos,       // the AFD; the access logs when the clock refuses it
    AFD,                // the AFD only
    AFDOuAcessosSemAFD, // the AFD; the access logs only when the clock has no AFD route (HTTP 404)
    Acessos,            // the access logs only
};

// An access log left out of an AFD built from the logs: a value of it no punch record holds.
struct TCAcessoRecusado {
    qint64 Posicao = 0;  // 1-based, in the clock's list
    QString Id;          // its "id" as the clock wrote it
    QString Motivo;
    bool AlemDoNSR = false; // its id has more digits than the NSR of a punch record
};

// Client of Control iD time clocks (REP models of Portaria 1510 and 671, and the iDFace
// access-control line): ".fcgi" endpoints taking and returning JSON over HTTP(S).
// Every operation logs in when needed, raises ERelogioPontoC (or EErroHttp) with a
// Portuguese message on failure and shows nothing itself. One caller, one thread.
class TRelogioPontoC : public QObject {
    Q_OBJECT
public:
    explicit TRelogioPontoC(QObject *Owner = nullptr);
    ~TRelogioPontoC() override;

    // Connection settings.
    TCModeloREP Modelo() const { return FModelo; }
    void setModelo(TCModeloREP v) { FModelo = v; }
    QString IP() const { return FIP; }
    // Held without blanks around it and without a leading "http://" or "https://".
    void setIP(const QString &v);
    QString Porta() const { return FPorta; }
    void setPorta(const QString &v) { FPorta = v; }
    // "http", "https" (with or without "://"); empty: chosen by port and P671.
    QString Protocolo() const { return FProtocolo; }
    void setProtocolo(const QString &v) { FProtocolo = v; }
    QString Usuario() const { return FUsuario; }
    void setUsuario(const QString &v) { FUsuario = v; }
    QString Senha() const { return FSenha; }
    void setSenha(const QString &v) { FSenha = v; }
    QString Sessao() const { return FSessao; }
    void setSessao(const QString &v) { FSessao = v; }
    QString CaminhoAFD() const { return FCaminhoAFD; }
    void setCaminhoAFD(const QString &v) { FCaminhoAFD = v; }
    QString RazaoSocial() const { return FRazaoSocial; }
    void setRazaoSocial(const QString &v) { FRazaoSocial = v; }
    bool P671() const { return FP671; }
    void setP671(bool v) { FP671 = v; }

    // Transport settings: 5000 ms to connect, 30000 ms without an answer; TLS 1.2 or newer
    // unless the clock needs older (default from padroes.ini, [controlid]).
    int TempoConexao() const { return FTempoConexao; }
    void setTempoConexao(int ms) { FTempoConexao = ms; }
    int TempoLeitura() const { return FTempoLeitura; }
    void setTempoLeitura(int ms) { FTempoLeitura = ms; }
    // A clock that keeps sending but too slowly is dropped: fewer than VelocidadeMinima
    // bytes a second over JanelaVelocidade ms (1024 over 30000). Calls that do not
    // grow with the data (all but the AFD, user lists, generic objects and photos)
    // also end after TempoTotal ms (60000).
    qint64 VelocidadeMinima() const { return FVelocidadeMinima; }
    void setVelocidadeMinima(qint64 bytesPorSegundo) { FVelocidadeMinima = bytesPorSegundo; }
    int JanelaVelocidade() const { return FJanelaVelocidade; }
    void setJanelaVelocidade(int ms) { FJanelaVelocidade = ms; }
    int TempoTotal() const { return FTempoTotal; }
    void setTempoTotal(int ms) { FTempoTotal = ms; }
    bool PermitirTLSAntigo() const { return FPermitirTLSAntigo; }
    void setPermitirTLSAntigo(bool v) { FPermitirTLSAntigo = v; }
    // Offset written after each moment of an AFD built from access logs ("-0300").
    QString FusoHorarioAFD() const { return FFusoHorarioAFD; }
    void setFusoHorarioAFD(const QString &v) { FFusoHorarioAFD = v; }

    TCUsuarios &Usuarios() { return FUsuarios; }
    TCUsuarios &UsuariosEnviar() { return FUsuariosEnviar; }
    TCUsuarios &LUsuariosInserir() { return FLUsuariosInserir; }
    TCUsuarios &LUsuariosAtualizar() { return FLUsuariosAtualizar; }
    TCEmpregador *Empregador() const { return FEmpregador.get(); }
    void setEmpregador(TCEmpregador *v);     // takes ownership
    TCHorarioVerao *HorarioVerao() const { return FHorarioVerao.get(); }
    void setHorarioVerao(TCHorarioVerao *v); // takes ownership

    // Text of the last reply the operations read.
    QString UltimaResposta() const { return lResponse; }

    void Login();
    bool SessaoValida();
    void Logout();

    // Downloads the AFD from a date ("dd/MM/yyyy"; wins when given), else from an NSR
    // (> 0), else whole; returns the path of the file written in the AFD folder. A Portaria
    // 671 clock may instead give one in that layout built from its access logs, as Leitura
    // allows; a log of a person that no punch record can hold (an id or time that is no
    // positive whole number, an id past the nine digits of the NSR, a moment past the year
    // 9999, a person whose CPF cannot be read) is left out and listed in AcessosRecusados, the
    // others are written. Without the clock's CPF table nothing is built. A refusal of a
    // Portaria 671 clock is told with the clock's own reason.
    QString BaixaAFD(const QString &DataInicial, int UltimoNSR, TCLeituraAFD Leitura = TCLeituraAFD::AFDOuAcessos);
    const QList<TCAcessoRecusado> &AcessosRecusados() const { return FAcessosRecusados; }
    // The numbering of the file the last BaixaAFD gave.
    TCOrigemAFD OrigemAFD() const { return FOrigemAFD; }
    QString SalvaArquivoAFD(const QString &LinesArquivo);

    // Users. REP models answer the user routes; access-control models (iDFace) only the
    // generic objects, to which every write falls back. A write the clock refuses raises one
    // message listing the users it did not keep.
    // Reads every user (page by page) into Usuarios. A clock that repeats users while its
    // count says some are missing raises a message.
    void ListarUsuarios();
    int ContarUsuarios();
    // Sends Usuarios as new users / as changes to users the clock holds.
    void CadastrarUsuario();
    void AtualizarUsuarios();
    // Brings the clock in line with UsuariosEnviar: users it holds (same PIS, else CPF, else
    // code while she is the one sent, MesmaPessoa; TCUsuarios::Localizar) are updated, the
    // others inserted; users it holds that are not sent stay. A user it holds keeps its code in
    // the clock, its templates (those sent are added to them: the update route replaces the list
    // it is given), and the password, card, bar code and registration the clock has where the
    // one sent has none. A user it does not
    // hold whose code it holds for another person, or one it holds without a code whose link's
    // code another person holds, goes in under the lowest code that nobody on the clock holds
    // and CodigosReservados does not keep; Realocados names him. A user found by one document
    // whose other document the clock holds otherwise (the PIS of one employee and the CPF of
    // another) is neither updated nor inserted: NaoSincronizados names him with that person.
    // Those of UsuariosEnviar are set to what was sent.
    void SincronizaFuncionario(const QSet<qint64> &CodigosReservados = {});
    const QList<TRealocadoNoRelogio> &Realocados() const { return FRealocados; }
    struct TNaoSincronizado {
        const TCUsuario *Usuario = nullptr; // of UsuariosEnviar
        QString Motivo;                     // names him and the clock's person
    };
    const QList<TNaoSincronizado> &NaoSincronizados() const { return FNaoSincronizados; }
    // Removes the user with this code on the clock.
    void DeletarUsuario(qint64 pis);
    // Erases the fingerprints of the user with this CPF (Portaria 671) or PIS: digits, with
    // or without punctuation, or the number itself.
    void ApadaDigital(const QString &pis);
    void ApadaDigital(qint64 pis);

    // Clock settings.
    void AjustaDataHora(const QDateTime &DataHora);
    // The clock's date and time. When the clock gives none that is usable the computer's
    // time comes back and *HoraDoComputador (when given) says so.
    QDateTime DataHora(bool *HoraDoComputador = nullptr);
    void LerEmpregador();
    void GravaEmpregador();
    void EnviaHorarioVerao();
    void RecebeHorarioVerao();
    void EnviarQTDPapel(int Tamanho);
    int ReceberQTDPapel();

    // User photos. The stream belongs to the caller. Sending: false, and nothing sent, for no
    // stream, an empty one or a code below 1. Receiving: true when the clock sent a photo,
    // written at the stream's position (the stream is then rewound); failures give false.
    bool EnviarFotoUsuario(qint64 ACodigoNoRep, QIODevice *AFotoStream);
    bool ReceberFotoUsuario(qint64 ACodigoNoRep, QIODevice *AFotoStream);
    // Codes of the users with a photo; empty when the clock lists none or has no such route.
    QStringList ListarFotosUsuarios();

    QString MontaURLBase() const;
    QString MensagemErroComunicacao(const std::exception &e) const;
    // Message for a request that failed: the transport texts above, or what the clock
    // answered (its "error" text, else the HTTP status).
    QString MotivoFalha(const std::exception &e) const;
    // Member of a JSON reply by a "a->b" path; missing members read as empty text.
    static QString ValorJSON(const QString &json, const QString &caminho);

protected:
    // Logs in when there is no session and checks it; an invalid session gets one more
    // login before the operation gives up.
    void Prologo();
    // POST base + caminho; the reply text goes to lResponse. Raises EErroHttp.
    QString Requisitar(const QString &caminho, const QByteArray &corpo);
    // The same for a write: a reply carrying an "error" member is the clock refusing it.
    QString RequisitarEscrita(const QString &caminho, const QByteArray &corpo);
    // POST and the raw reply (2xx only; raises EErroHttp), nothing decoded.
    TRespostaHttp Enviar(const QString &caminho, const QByteArray &corpo, const QByteArray &tipoConteudo = {});
    // Writes the users as generic objects (person, CPF, card, administrator role), each
    // user whole before the next; returns one line per user the clock did not keep.
    // mantidos: of users the clock holds, what it keeps (its card and its password are not
    // written again).
    QStringList SincronizaUsuariosObjetos(const TCUsuarios &lista,
                                          const QHash<const TCUsuario *, TMantidoNoRelogio> &mantidos = {});
    // "/<rota>.fcgi?session=" + Sessao
    QString Rota(const QString &rota) const;
    QString GeraAFDAcessos(const QString &DataInicial, int UltimoNSR);
    // The computer's clock; a seam for tests.
    virtual QDateTime Agora() const { return QDateTime::currentDateTime(); }

    QString lResponse;

private:
    void configurarHttp(const QString &caminho);
    QString enderecoMensagem() const;
    QString modo671() const;
    void lerUsuariosPaginados();
    qint64 totalUsuariosInformado();
    void completarCpfs();
    void completarCartoes();
    void enviarUsuarios(const QString &rota, const TCUsuarios &lista, QStringList &motivos, QStringList &falhas,
                        const QHash<const TCUsuario *, TMantidoNoRelogio> &mantidos = {});
    void gravarUsuarioObjetos(const TCUsuario &u, qint64 id, const TMantidoNoRelogio &mantido, QStringList &problemas);

    TCModeloREP FModelo = TCModeloREP::TcMNenhum;
    QString FIP, FPorta, FProtocolo, FUsuario, FSenha, FSessao, FCaminhoAFD, FRazaoSocial;
    bool FP671 = false;
    int FTempoConexao = 5000;
    int FTempoLeitura = 30000;
    qint64 FVelocidadeMinima = 1024;
    int FJanelaVelocidade = 30000;
    int FTempoTotal = 60000;
    bool FPermitirTLSAntigo = false;
    QString FFusoHorarioAFD;
    TCUsuarios FUsuarios{true};
    TCUsuarios FUsuariosEnviar{true};
    TCUsuarios FLUsuariosInserir{false};
    TCUsuarios FLUsuariosAtualizar{false};
    std::unique_ptr<TCEmpregador> FEmpregador;
    std::unique_ptr<TCHorarioVerao> FHorarioVerao;
    std::unique_ptr<THttpCliente> FHttp;
    QList<TCAcessoRecusado> FAcessosRecusados;
    QList<TRealocadoNoRelogio> FRealocados;
    QList<TNaoSincronizado> FNaoSincronizados;
    TCOrigemAFD FOrigemAFD = TCOrigemAFD::Nenhuma;
};

// "dd/MM/yyyy" (also d/M/yy) to a date; raises EConvertError when it is none.
QDate ConverteDataControlID(const QString &texto);
