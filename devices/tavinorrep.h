#pragma once
#include "devices/model/tavinorrepschema.h"
#include "devices/rwtech/reprwtech.h"
#include "devices/vendor/reprwtechdll.h"

#include <QDate>
#include <QString>
#include <functional>

// The sixteen clock operations, in the order of their stored values.
enum TComando : quint8 {
    TLerQtdPapel,
    TLerQtdPoucoPapel,
    TLerHorariodeVerao,
    TLerPapelEnroscado,
    TLerEmpregador,
    TLerFuncionarios,
    TLerDigital,
    TLerMarcacoes,
    TEnviarDataHora,
    TEnviarHorarioVerao,
    TEnviarQTDPapel,
    TEnviarQTDPoucoPapel,
    TEnviarEmpregador,
    TEnviarFuncionario,
    TEnviarDigital,
    TExcluirFuncionario,
};

using TEnviaEvent = std::function<void(TComando Comando)>;
using TErrorEvent = std::function<void(const QString &MsnError)>;

// The one object through which the communication module talks to an RWTech-family clock.
// Modelo picks the driver: TcMRWTech the TCP driver, TcMRW_Card..TcMRW_BioProx_C the vendor
// library's; any other model reaches no driver (false, 0, dates left as given). Each
// operation hands IP and its arguments to that driver and brackets the call with
// OnEnviaComando / OnFinalizaComando (the caller's busy indicator). OnFinalizaComando fires
// also when the driver raises, so the indicator always closes; the exception then goes on to
// the caller. Nothing is kept between operations but the settings; the drivers connect and
// disconnect inside each call.
class TTavinorREP
{
public:
    TTavinorREP() = default;
    TTavinorREP(const TTavinorREP &) = delete;
    TTavinorREP &operator=(const TTavinorREP &) = delete;

    TModeloREP Modelo = TcMNenhum;
    QString IP;
    TREPRwTech REPRwTech;       // key, port and responsible CPF set per clock
    TREPRwTechDLL RepRWTechDLL; // model and port set per clock
    TEmpregador Empregador;     // sent by EnviarEmpregador, filled by LerEmpregador
    TEnviaEvent OnEnviaComando;
    TEnviaEvent OnFinalizaComando;
    TErrorEvent OnError; // kept for the caller; no operation fires it
    bool P671 = false;   // kept for the caller; no operation reads it

    double LerQuantidadePapel();
    double LerQuantidadePoucoPapel();
    void LerHorariodeVerao(QDate &DataInicial, QDate &DataFinal);
    bool LerPapelEnroscado();
    bool LerEmpregador();
    // The users read are appended to vFuncionario; an empty ListaPis reads every user.
    bool LerFuncionarios(TUsuarios &vFuncionario, const TListaPIS &ListaPis);
    bool LerDigital(TUsuarios &vFuncionarios);
    // The punches from NSR on are appended to vMarcacoes. tMarcacoes receives the count the
    // clock announced from the TCP driver only; the vendor library gives none and leaves it.
    bool LerMarcacoes(qint32 NSR, TListaMarcacoes &vMarcacoes, int &tMarcacoes);
    bool EnviarDataHora();
    bool EnviarHorarioVerao(const QDate &vDInicio, const QDate &vDFim);
    bool EnviarQTDPapel(int QTDPapel);
    bool EnviarQTDPoucoPapel(int QTDPoucoPapel);
    bool EnviarEmpregador();
    bool EnviarFuncionario(const TUsuarios &vFuncionario);
    bool EnviarDigital(const TUsuarios &vFuncionario);
    bool ExcluirFuncionario(const QString &vPis);

    // From the driver the model picks, what its last operation left for the caller's
    // messages (see TREPRwTech): why it failed, empty when it did not; per user of the last
    // EnviarFuncionario whether the clock took it; per user of the last LerDigital whether his
    // templates were read whole (the TCP driver only: the vendor library reads none). Empty for
    // a model without a driver.
    QString UltimaFalha() const;
    QList<bool> UsuariosAceitos() const;
    QList<bool> DigitaisLidas() const;

private:
    template <class R, class Tcp, class Dll>
    R Executar(TComando Comando, R SemDriver, Tcp tcp, Dll dll);
    void FinalizarAposFalha(TComando Comando);
};
