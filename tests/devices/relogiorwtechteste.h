#pragma once
#include "core/base/padroes.h"
#include "devices/rwtech/reprwtech.h"
#include "rwtech/simuladorrwtech.h"

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Frames as the tests write them: bytes from hex text, hex text of each frame, a text field
// padded with zero bytes to n.
inline QByteArray hex(const char *texto)
{
    return QByteArray::fromHex(texto);
}

inline QStringList hexes(const QList<QByteArray> &l)
{
    QStringList r;
    for (const QByteArray &b : l)
        r << QString::fromLatin1(b.toHex());
    return r;
}

inline QByteArray campo(const QByteArray &texto, int n)
{
    return texto + QByteArray(n - texto.size(), '\0');
}

// Where the tests of the RWTech driver's operations start: the data folder in a folder of its
// own, and for each test a clock simulator on loopback with the driver pointed at it.
class RelogioRWTechTeste : public QObject
{
protected:
    // From initTestCase.
    void prepararPasta()
    {
        QVERIFY(m_home.isValid());
        qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
        RecarregarPadroes();
    }

    // From init: a new simulator keyed chave and the driver on its port with short time-outs.
    // With registrarLog the driver's log lines but the packet dumps go to m_log; without, the
    // driver logs nothing.
    void ligarSimulador(const QString &chave, bool registrarLog = true)
    {
        m_sim = std::make_unique<SimuladorRWTech>();
        m_sim->definirChave(chave);
        m_rep.Porta = QString::number(m_sim->iniciar());
        m_rep.Chave = chave;
        m_rep.TimeoutConexao = 2000;
        m_rep.TimeoutLeitura = 2000;
        m_log.clear();
        m_rep.Log.MemoLog = nullptr;
        if (registrarLog) {
            m_rep.CPF = QStringLiteral("123.456.789-01");
            m_rep.Log.MemoLog = [this](const QString &l) {
                if (!l.startsWith(QLatin1String("Pacote")))
                    m_log << l;
            };
        }
    }

    QTemporaryDir m_home;
    std::unique_ptr<SimuladorRWTech> m_sim;
    TREPRwTech m_rep;
    QStringList m_log;
};
