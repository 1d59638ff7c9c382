// A vendor library that loads but lacks one of the seven entry points (one the program never
// calls): it cannot serve, and the message names the missing entry point.
#include "bibliotecasimulada.h"
#include "devices/vendor/reprwtechdll.h"
#include "devices/vendor/rwtechdllfuncoes.h"

#include <QtTest>

class TstVendorIncompleta : public QObject {
    Q_OBJECT
private slots:
    void semUmaEntrada();
};

void TstVendorIncompleta::semUmaEntrada()
{
    BibliotecaSimulada stub("PRX_AUTHOTELCOM");
    stub.apontar(QStringLiteral("authotelcom"), QStringLiteral(PRX_STUB_AUTHOTELCOM_INCOMPLETA));
    stub.roteiro({QStringLiteral("recebeMarcacoesTCP|1|Situacao=0|marcacao0=1;12345678901;1;1;2024;8;0")});

    QVERIFY(!CarregarDLL());
    const QString esperado =
        QStringLiteral("A libauthotelcom_incompleta.so foi carregada, mas nao exporta \"leDigitaisTCP\".");
    QCOMPARE(MensagemErroDLL(), esperado);
    QCOMPARE(int(EstadoDLL()), 2);

    TREPRwTechDLL driver;
    driver.Porta = QStringLiteral("3000");
    driver.Modelo = TcMRW_Card;
    TListaMarcacoes marcacoes;
    marcacoes.New().NSR = 41;
    for (int vez = 0; vez < 2; ++vez) {
        try {
            driver.LerMarcacoes(QStringLiteral("192.168.0.10"), 1, marcacoes);
            QFAIL("sem exceção");
        } catch (const ERWTechIndisponivel &e) {
            QCOMPARE(e.Mensagem(), esperado);
        }
    }
    QCOMPARE(marcacoes.Count(), 1);
    QVERIFY(stub.chamadas().isEmpty());
}

QTEST_GUILESS_MAIN(TstVendorIncompleta)
#include "tst_vendor_incompleta.moc"
