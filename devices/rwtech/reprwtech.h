#pragma once
#include "devices/model/tavinorrepschema.h"
#include "devices/rwtech/logmanager.h"

#include <QDate>
#include <QList>
#include <QString>

// The RWTech TCP driver: one method per clock operation, each running one command (one
// connection) per call, or per user or template in the loops, and writing its outcome to
// the log. Port, key and responsible person are set from the clock's register before each
// use. Connection and exchange failures raise (EComandoREP); errors the clock reports give
// a false result and their text in the log. Lists the caller passes in are never emptied:
// what is read is appended to them.
class TREPRwTech
{
public:
    TREPRwTech();

    QString Porta; // decimal text
    QString Chave; // AES key as hexadecimal text
    QString CPF;   // responsible person; empty: the built-in one
    TLogManager Log;
    int TimeoutConexao; // ms
    int TimeoutLeitura; // ms, for each packet read whole

    // What the last operation left for the caller's messages. UltimaFalha: why it failed,
    // empty when it succeeded (a clock without users is no failure); in the template loops,
    // the first user or template that failed, named; in EnviarFuncionario, every user the
    // clock did not take, one line each. UsuariosAceitos: per user of the last
    // EnviarFuncionario, in list order, whether the clock took it (users after a raise are
    // missing). DigitaisLidas: the same per user of the last LerDigital, whether his templates
    // were read whole (users not tried are missing).
    QString UltimaFalha;
    QList<bool> UsuariosAceitos;
    QList<bool> DigitaisLidas;

    bool EnviarDataHora(const QString &vIP);
    bool EnviarHorarioVerao(const QString &vIP, const QDate &vDInicio, const QDate &vDFim);
    bool EnviarQTDPapel(const QString &vIP, int QTDPapel);           // metres
    bool EnviarQTDPoucoPapel(const QString &vIP, int QTDPoucoPapel); // metres
    bool EnviarEmpregador(const QString &vIP, const TEmpregador &vEmpregador);
    // vEmpregador is filled only when the clock's record was read whole.
    bool LerEmpregador(const QString &vIP, TEmpregador &vEmpregador);
    bool ExcluirFuncionario(const QString &vIP, const QString &vPis);

    // The loops: true only when every user (or template) succeeded; each one's outcome is
    // logged. Values the clock cannot hold are refused (EDadoRecusado) before any is sent. A
    // clock that stops answering ends the loop: every later item would wait for it too.
    bool EnviarFuncionario(const QString &vIP, const TUsuarios &vFuncionario);
    // False when no user has a template.
    bool EnviarDigital(const QString &vIP, const TUsuarios &vFuncionario);
    // Adds the templates read to each user's own list.
    bool LerDigital(const QString &vIP, TUsuarios &vFuncionarios);

    // ListaPis empty: every user. True when the read succeeded and found at least one user;
    // the users read are then appended to vFuncionarios.
    bool LerFuncionario(const QString &vIP, TUsuarios &vFuncionarios, const TListaPIS &ListaPis);
    // The punches from NSR on are appended to vMarcacoes, tMarcacoes is the count the clock
    // announced. True when the download ended cleanly (also with no punches); false when
    // the clock answered an error, and then the list holds what was taken before it.
    bool LerMarcacoes(const QString &vIP, int NSR, TListaMarcacoes &vMarcacoes, int &tMarcacoes);

    // Null dates when the clock's answer was not read.
    void LerHorariodeVerao(const QString &vIP, QDate &DataInicial, QDate &DataFinal);
    bool LerPapelEnroscado(const QString &vIP);
    double LerQtdPaPel(const QString &vIP);       // metres; 0 when not read (UltimaFalha says why)
    double LerQtdPoucoPapel(const QString &vIP);  // metres; 0 when not read (UltimaFalha says why)
};
