#pragma once
#include "devices/controlid/relogiopontobase.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <memory>

class THttpCliente;

enum class TCModeloREP { TcMNenhum, TcMControlID, TcMRWTech };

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
    // (> 0), else whole; returns the path of the file written in the AFD folder.
    QString BaixaAFD(const QString &DataInicial, int UltimoNSR);
    QString SalvaArquivoAFD(const QString &LinesArquivo);

    QString MontaURLBase() const;
    QString MensagemErroComunicacao(const std::exception &e) const;
    // Member of a JSON reply by a "a->b" path; missing members read as empty text.
    static QString ValorJSON(const QString &json, const QString &caminho);

protected:
    // Logs in when there is no session and checks it; an invalid session gets one more
    // login before the operation gives up.
    void Prologo();
    // POST base + caminho; the reply text goes to lResponse. Raises EErroHttp.
    QString Requisitar(const QString &caminho, const QByteArray &corpo);
    // "/<rota>.fcgi?session=" + Sessao
    QString Rota(const QString &rota) const;
    QString GeraAFDAcessos(const QString &DataInicial, int UltimoNSR);
    // The computer's clock; a seam for tests.
    virtual QDateTime Agora() const { return QDateTime::currentDateTime(); }

    QString lResponse;

private:
    void configurarHttp();
    QString enderecoMensagem() const;

    TCModeloREP FModelo = TCModeloREP::TcMNenhum;
    QString FIP, FPorta, FProtocolo, FUsuario, FSenha, FSessao, FCaminhoAFD, FRazaoSocial;
    bool FP671 = false;
    int FTempoConexao = 5000;
    int FTempoLeitura = 30000;
    bool FPermitirTLSAntigo = false;
    QString FFusoHorarioAFD;
    TCUsuarios FUsuarios{true};
    TCUsuarios FUsuariosEnviar{true};
    TCUsuarios FLUsuariosInserir{false};
    TCUsuarios FLUsuariosAtualizar{false};
    std::unique_ptr<TCEmpregador> FEmpregador;
    std::unique_ptr<TCHorarioVerao> FHorarioVerao;
    std::unique_ptr<THttpCliente> FHttp;
};

// "dd/MM/yyyy" (also d/M/yy) to a date; raises EConvertError when it is none.
QDate ConverteDataControlID(const QString &texto);
