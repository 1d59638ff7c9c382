#pragma once
#include "devices/model/tavinorrepschema.h"

#include <QDate>
#include <QList>
#include <QString>

// Driver of the ten RWTech models served by the maker's vendor library (TcMRW_Card to
// TcMRW_BioProx_C). Same operations as the TCP driver, each taking the clock's address
// first. Seven of them work through the library; the others are not offered by it and
// return false without loading it.
//
// Raises ERWTechIndisponivel when the library cannot serve, EConvertError when Porta is not
// a port number, EDispositivo when the address does not fit the library's record (15
// characters). Nothing is shown here.
class TREPRwTechDLL
{
public:
    QString Porta; // decimal text
    TModeloREP Modelo = TcMNenhum;

    // What the last operation left for the caller's messages, as in the TCP driver: why the
    // paper reads failed, every user the last EnviarFuncionario did not get in (one line
    // each; empty when none), and per user of that send whether the clock took it.
    QString UltimaFalha;
    QList<bool> UsuariosAceitos;

    // Paper and low-paper length in metres; 0 when the clock gave no value.
    double LerQtdPaPel(const QString &vIP);
    double LerQtdPoucoPapel(const QString &vIP);
    // Both dates keep the caller's values when the clock gave none; a text that is no date
    // gives a null QDate.
    void LerHorariodeVerao(const QString &vIP, QDate &DataInicial, QDate &DataFinal);
    bool LerPapelEnroscado(const QString &vIP);

    // Fills the given employer in place; fields the clock did not give keep their values.
    bool LerEmpregador(const QString &vIP, TEmpregador &vEmpregador);
    // An empty PIS list reads every user. True when at least one user was read; the users
    // read are then appended to vFuncionarios. ListaPis is left as it is.
    bool LerFuncionario(const QString &vIP, TUsuarios &vFuncionarios, const TListaPIS &ListaPis);
    bool LerDigital(const QString &vIP, TUsuarios &vFuncionarios);
    // Appends the punches from NSR on to vMarcacoes. False when the library reported a
    // condition; the punches read before it stay in the list.
    bool LerMarcacoes(const QString &vIP, qint32 NSR, TListaMarcacoes &vMarcacoes);

    bool EnviarDataHora(const QString &vIP);
    bool EnviarHorarioVerao(const QString &vIP, const QDate &vDInicio, const QDate &vDFim);
    bool EnviarQTDPapel(const QString &vIP, int QTDPapel);
    bool EnviarQTDPoucoPapel(const QString &vIP, int QTDPoucoPapel);
    bool EnviarEmpregador(const QString &vIP, const TEmpregador &vEmpregador);
    // One exchange per user; true only when every user was accepted (false for an empty list).
    bool EnviarFuncionario(const QString &vIP, const TUsuarios &vFuncionario);
    bool EnviarDigital(const QString &vIP, const TUsuarios &vFuncionario);
    bool ExcluirFuncionario(const QString &vIP, const QString &vPis);

private:
    bool LerFuncionarioPIS(const QString &vIP, const QString &pis, TUsuarios &lista);
    bool LerTodosFuncionarios(const QString &vIP, TUsuarios &vFuncionarios);
    double LerQuantidade(const QString &vIP, const QString &comando);
    QString ExecutarLeitura(const QString &vIP, const QString &comando);
};
