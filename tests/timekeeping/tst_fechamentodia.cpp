// Where a schedule day's closing hour falls against its journey: the check the schedule
// register makes when a schedule is saved.
#include "timekeeping/engine/fechamentodia.h"

#include <QtTest>

using Pares = std::array<ParHorario, 4>;

namespace {
Pares pares(const QStringList &t)
{
    Pares p;
    for (int i = 0; i < t.size(); ++i)
        (i % 2 == 0 ? p[i / 2].entrada : p[i / 2].saida) = t.at(i);
    return p;
}
} // namespace

class TstFechamentoDia : public QObject
{
    Q_OBJECT
private slots:
    void fechamentoNaJornada_data()
    {
        QTest::addColumn<QStringList>("horas");
        QTest::addColumn<QString>("fechamento");
        QTest::addColumn<bool>("dentro");
        QTest::addColumn<QString>("jornada");
        QTest::addColumn<bool>("diaInteiro");
        QTest::addColumn<QString>("sugestao");
        const QStringList escritorio{"08:00", "12:00", "13:00", "17:00"};
        const QStringList noite{"22:00", "06:00"};
        QTest::newRow("escritório, 23:59") << escritorio << "23:59" << false << "08:00 - 17:00" << false << "";
        QTest::newRow("noite, 12:00") << noite << "12:00" << false << "22:00 - 06:00" << false << "";
        QTest::newRow("noite, 14:00") << noite << "14:00" << false << "22:00 - 06:00" << false << "";
        // The default boundary splits a night: its exit goes to the next day.
        QTest::newRow("noite, 23:59") << noite << "23:59" << true << "22:00 - 06:00" << false << "14:00";
        QTest::newRow("jornada depois da meia-noite, 23:59")
            << QStringList{"17:00", "21:00", "22:00", "01:00"} << "23:59" << true << "17:00 - 01:00" << false << "09:00";
        QTest::newRow("24 horas, 06:00") << QStringList{"07:00", "19:00", "19:00", "07:00"} << "06:00" << true
                                         << "07:00 - 07:00" << true << "";
        QTest::newRow("madrugada, 23:59") << QStringList{"00:30", "08:30"} << "23:59" << false << "00:30 - 08:30"
                                          << false << "";
        QTest::newRow("madrugada, 23:00") << QStringList{"00:30", "08:30"} << "23:00" << false << "00:30 - 08:30"
                                          << false << "";
        QTest::newRow("folga sem horários") << QStringList{} << "23:59" << false << "" << false << "";
        QTest::newRow("folga, máscara vazia") << QStringList{"  :  ", "  :  "} << "23:59" << false << "" << false << "";
        // The close of a late boundary is its margin's end, past midnight: an exit up to it is
        // the day's.
        QTest::newRow("saída à meia-noite, 23:59")
            << QStringList{"16:00", "20:00", "21:00", "00:00"} << "23:59" << false << "16:00 - 00:00" << false << "";
        QTest::newRow("saída 00:04, 23:59") << QStringList{"18:00", "00:04"} << "23:59" << false << "18:00 - 00:04"
                                            << false << "";
        QTest::newRow("saída 00:05, 23:59") << QStringList{"18:00", "00:05"} << "23:59" << true << "18:00 - 00:05"
                                            << false << "09:00";
        // An earlier boundary closes at its own minute; the next day begins five minutes on.
        QTest::newRow("saída no fechamento") << QStringList{"08:00", "14:00"} << "14:00" << false << "08:00 - 14:00"
                                             << false << "";
        QTest::newRow("entrada no fim da margem") << QStringList{"14:05", "22:00"} << "14:00" << false
                                                  << "14:05 - 22:00" << false << "";
        QTest::newRow("entrada dentro da margem") << QStringList{"14:04", "22:00"} << "14:00" << true
                                                  << "14:04 - 22:00" << false << "23:59";
        QTest::newRow("escritório, 10:00") << escritorio << "10:00" << true << "08:00 - 17:00" << false << "23:59";
        // A rest shorter than the margin leaves no boundary outside the journey.
        QTest::newRow("descanso de 3 minutos") << QStringList{"08:00", "20:00", "20:00", "07:57"} << "12:00" << true
                                               << "08:00 - 07:57" << false << "";
        QTest::newRow("fechamento vazio") << escritorio << "" << false << "" << false << "";
    }
    void fechamentoNaJornada()
    {
        QFETCH(QStringList, horas);
        QFETCH(QString, fechamento);
        QFETCH(bool, dentro);
        QFETCH(QString, jornada);
        QFETCH(bool, diaInteiro);
        QFETCH(QString, sugestao);
        const TFechamentoJornada f = FechamentoNaJornada(pares(horas), fechamento);
        QCOMPARE(f.dentro, dentro);
        QCOMPARE(f.entrada.isEmpty() ? QString() : f.entrada + " - " + f.saida, jornada);
        QCOMPARE(f.diaInteiro, diaInteiro);
        QCOMPARE(f.sugestao, sugestao);
        // A suggestion keeps the journey inside its day.
        if (!sugestao.isEmpty())
            QVERIFY(!FechamentoNaJornada(pares(horas), sugestao).dentro);
    }
};

QTEST_MAIN(TstFechamentoDia)
#include "tst_fechamentodia.moc"
