#pragma once
#include "core/base/interacao.h"
#include "core/dados/conexao.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// What the cloud's ping said of a token.
struct TREPNuvemPing
{
    bool Ok = false;
    qint32 EmpresaId = 0;
    QString Escopo;
    QString Endpoints; // joined by ","
    qint32 LimitePaginaPadrao = 200;
    qint32 LimitePaginaMaximo = 1000;
    qint32 LimiteMinuto = 300;
    qint32 JanelaDiasMaxima = 400;
    QString AfdFormatoAceito = QStringLiteral("671");
    static constexpr qint64 AfdBytesPadrao = 2097152; // 2 MiB
    qint64 AfdBytesMaximo = AfdBytesPadrao;
    bool EscritaLiberada = false;
    QString ServidorEm;

    // One of the comma-separated routes, blanks trimmed, letter case ignored.
    bool TemEndpoint(const QString &ANome) const;
    // The largest AFD an upload sends: the cloud's when it gave one above 0, else the default.
    static qint64 LoteAfd(qint64 ABytesMaximo) { return ABytesMaximo > 0 ? ABytesMaximo : AfdBytesPadrao; }
};

// The client of the cloud's REST interface for time clocks (routes under /api/rep). No state:
// each call makes its own HTTP client and reports transport and HTTP failures as Portuguese
// text in its out parameters; database errors are raised (ErroPrx).
//
// The token is a secret: it travels only in the X-Rep-Token header, only over HTTPS with a
// verified certificate or plain HTTP to this computer, and never to a redirected address; it
// never appears in a message or the error log.
class TREPNuvemAPI
{
public:
    TREPNuvemAPI() = delete;

    // The window over which a reply slower than the least speed is given up; 0: each request's
    // read time-out. Tests shorten it.
    static inline int JanelaVelocidadeMs = 0;

    // The base address of the routes: trimmed, the default address when empty, without
    // trailing "/" and without trailing "/api/rep" (any letter case, any number of times).
    static QString UrlBase(const QString &AUrlApi);
    // Empty when a token may be sent to this base; otherwise why not.
    static QString EnderecoRecusado(const QString &ABase);
    // The Portuguese text of a refused reply.
    static QString TextoStatus(int AStatus, const QByteArray &ACorpo, const QString &ARazao);
    // The paging rule: true and the next cursor when the reply asks for another page.
    static bool ProximaPagina(const QJsonObject &AResposta, const QString &AChaveCursor, qint64 ACursorUsado,
                              qint64 ALimitePedido, qint64 &AProximoCursor);

    // The columns of the cloud integration.
    static bool ColunaExiste(const QSqlDatabase &AConexao, const QString &ATabela, const QString &ACampo);
    static QString MigracoesNuvemPendentes(const QSqlDatabase &AConexao);
    static bool AlertarMigracoesPendentes(const QSqlDatabase &AConexao);

    static bool Ping(const QString &AToken, const QString &AUrlApi, TREPNuvemPing &APing, QString &AErroMsg);
    static bool TestarToken(const QString &AToken, const QString &AUrlApi, QString &ARetornoMsg);
    static bool ConsultarUltimoNSRColetor(const QString &AToken, const QString &AUrlApi, const QString &ASerie,
                                          int &AUltimoNSR, bool &AConhecido, bool &AAprovado, QString &AFormato,
                                          QString &AUltimoAfdEm, QString &AErroMsg);
    static bool EnviarAFD(const QString &AToken, const QString &AUrlApi, const QString &ASerie,
                          const QString &AArquivoAFD, qint64 ABytesMaximo, int &AStatusHttp, QString &AMensagem);
    static bool EnviarAjusteNuvem(const QString &AToken, const QString &AUrlApi, const QString &ATipo,
                                  int AFuncionarioIdNuvem, const QString &AData, const QString &AHora,
                                  const QString &AMotivo, const QString &AReferenciaExterna, int ANSR,
                                  const QString &AColetorSerie, int &AIdAjusteNuvem, int &AStatusHttp,
                                  QString &AMensagem);
    // The adjustment's request body, members in order, every character outside 32..127 as \u.
    static QByteArray CorpoAjuste(const QString &ATipo, int AFuncionarioIdNuvem, const QString &AData,
                                  const QString &AHora, const QString &AMotivo, const QString &AReferenciaExterna,
                                  int ANSR, const QString &AColetorSerie);

    // Punches from the cloud: every active clock with a token (ACodRep <= 0) or that clock.
    static bool ImportarMarcacoesNuvem(int ACodRep, const QSqlDatabase &db = DefaultConnection());
    // One clock's punches after AUltimoNSRAno, each known by the cloud's number (nsr_nuvem),
    // a page at a time in the clock's turn among its punch writers. Punches that cannot be
    // stored (unreadable date or time, an item that is not an object), a PIS that does not fit,
    // and a punch that arrives under the number of another one already stored (both are kept)
    // go to AOcorrencias.
    static bool SincronizarREP(int ACodRep, const QString &ADescricao, const QString &AToken, const QString &AUrlApi,
                               int AUltimoNSRAno, int &AQtdImportadas, int &AUltimoNSRFinal, QString &AErroMsg,
                               int ALimitePagina, QStringList *AOcorrencias = nullptr,
                               const QSqlDatabase &db = DefaultConnection());

    // Cloud employee id -> local employee.
    static bool CarregarDeParaFuncionarios(const QString &AToken, const QString &AUrlApi, QHash<int, int> *ADePara,
                                           int &AQtdNaoResolvidos, QString &AErroMsg, int ALimitePagina,
                                           const QSqlDatabase &db = DefaultConnection());
    static bool ImportarAjustesNuvem(int ACodRep, const QSqlDatabase &db = DefaultConnection());
    static bool SincronizarAjustesREP(int ACodRep, const QString &ADescricao, const QString &AToken,
                                      const QString &AUrlApi, int AUltimoIdAjuste, const QHash<int, int> &ADePara,
                                      int &AQtdAplicados, int &AUltimoIdFinal, QStringList &AOcorrencias,
                                      QString &AErroMsg, int ALimitePagina,
                                      const QSqlDatabase &db = DefaultConnection());

    static bool ConferirMarcacoesColetor(const QString &AToken, const QString &AUrlApi, const QString &ASerie,
                                         int &AQtdNuvem, int &AQtdSoNaNuvem, int &AQtdSemVinculo,
                                         QStringList &AOcorrencias, QString &AErroMsg, int ALimitePagina,
                                         const QSqlDatabase &db = DefaultConnection());

    // Shared look-ups.
    static int ProximoCodigoMarcacao(const QSqlDatabase &db);
    // A punch of the clock taken from the cloud under that cloud number (nsr_nuvem: the
    // cloud numbers its punches by itself, apart from the clock's NSR).
    static bool MarcacaoExiste(const QSqlDatabase &db, int ACodRep, int ANSR);
    // The local employee of the cloud's person data, or 0 (see the .cpp for the order).
    static int LocalizarFuncionario(const QSqlDatabase &db, const QString &ACpf, const QString &APis,
                                    const QString &AMatricula, const QString &ANome);
};

// A summary followed, when there is any, by two line breaks, the title and the lines.
QString TextoComOcorrencias(QString Texto, const QStringList &Ocorrencias,
                            const QString &Titulo = QStringLiteral("Ocorrências:"));

// The progress window open for a scope: closed however the scope ends, or by Fechar.
class TCarregandoAberto
{
public:
    explicit TCarregandoAberto(const QString &Texto = QString())
    {
        Carregando(TCInicio);
        if (!Texto.isEmpty())
            TextoCarregando(Texto);
    }
    ~TCarregandoAberto() { Fechar(); }
    TCarregandoAberto(const TCarregandoAberto &) = delete;
    TCarregandoAberto &operator=(const TCarregandoAberto &) = delete;
    void Fechar()
    {
        if (m_aberto)
            Carregando(TCFim);
        m_aberto = false;
    }

private:
    bool m_aberto = true;
};
