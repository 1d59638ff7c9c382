// Duration sums of the time sheet: loose reading, signed, never wrapping at 24 hours.
#include "timekeeping/engine/somahoras.h"
#include "timekeeping/engine/tipos.h"

#include <QtTest>

// Each check is a pair of private slots, where QtTest runs the slot named with "_data" first to
// build a table of named rows, then runs the plain slot once for each row, with QFETCH reading
// that row's columns.
class TstSomaHoras : public QObject
{
    Q_OBJECT
private slots:
    void somaHoras_data();
    void somaHoras();
    void strZero_data();
    void strZero();
    void minutosDoDia_data();
    void minutosDoDia();
    void leitores_data();
    void leitores();
};

// The rows pin down the loose sum. The result carries a sign, hours grow past 24 (100:15 + 00:45 =
// 6015 + 45 = 6060 minutes, shown as "101:00"), seconds are dropped, an unreadable or blank part
// counts as 0, and any op other than "-" adds.
void TstSomaHoras::somaHoras_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("soma") << "08:00" << "01:30" << "+" << "09:30";
    QTest::newRow("diferenca negativa") << "08:00" << "09:30" << "-" << "-01:30";
    QTest::newRow("negativo menos negativo") << "-01:30" << "-00:30" << "-" << "-01:00";
    QTest::newRow("menos de uma hora negativa") << "00:30" << "01:00" << "-" << "-00:30";
    QTest::newRow("zero negativo mantido") << "-00:30" << "00:00" << "+" << "-00:30";
    QTest::newRow("numero sem dois pontos e horas") << "7" << "00:30" << "+" << "07:30";
    QTest::newRow("segundos ignorados") << "01:30:59" << "00:00" << "+" << "01:30";
    QTest::newRow("sem virar 24h") << "100:15" << "00:45" << "+" << "101:00";
    QTest::newRow("horas longas") << "1000:00" << "1000:00" << "+" << "2000:00";
    QTest::newRow("vazios") << "" << "" << "+" << "00:00";
    QTest::newRow("mascara vazia") << "  :  " << "01:00" << "+" << "01:00";
    QTest::newRow("outra operacao soma") << "01:00" << "00:30" << "x" << "01:30";
    QTest::newRow("operacao vazia soma") << "01:00" << "00:30" << "" << "01:30";
    // A minus sign after the hours still makes the whole value negative, so the row reads it as
    // -90 minutes and expects "-01:30".
    QTest::newRow("sinal depois das horas") << "01-:30" << "00:00" << "+" << "-01:30";
    QTest::newRow("ilegivel conta zero") << "ab:cd" << "01:00" << "+" << "01:00";
    // A lone digit is taken as minutes: "1:5" gives 60 + 5 = 65 minutes, and "0" gives 0, so the
    // sum is shown padded as "01:05".
    QTest::newRow("minuto de um digito") << "1:5" << "0" << "+" << "01:05";
    QTest::newRow("resultado exato zero") << "-01:30" << "01:30" << "+" << "00:00";
}

void TstSomaHoras::somaHoras()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, op);
    QFETCH(QString, esperado);
    QCOMPARE(SomaHoras(a, b, op), esperado);
    // The minute form agrees with the text form.
    const int m = op == "-" ? SomaHorasMinutos(a) - SomaHorasMinutos(b) : SomaHorasMinutos(a) + SomaHorasMinutos(b);
    QCOMPARE(MinutosParaTexto(m), esperado);
}

// Sign and width rows: a negative number spends one place of comp on its "-" (-5 with comp 3 gives
// "-05"). Comp 1 still pads to two digits. A nonzero negativo puts "-" in front of a full-width
// field, and a number wider than comp keeps all its digits.
void TstSomaHoras::strZero_data()
{
    QTest::addColumn<int>("numero");
    QTest::addColumn<int>("comp");
    QTest::addColumn<int>("negativo");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("zeros") << 5 << 3 << 0 << "005";
    QTest::newRow("negativo perde um zero") << -5 << 3 << 0 << "-05";
    QTest::newRow("comp 1 vale 2") << 7 << 1 << 0 << "07";
    QTest::newRow("sinal pedido") << 5 << 3 << 1 << "-005";
    QTest::newRow("maior que comp") << 123 << 2 << 0 << "123";
    QTest::newRow("negativo cheio") << -12 << 2 << 0 << "-12";
}

void TstSomaHoras::strZero()
{
    QFETCH(int, numero);
    QFETCH(int, comp);
    QFETCH(int, negativo);
    QFETCH(QString, esperado);
    QCOMPARE(StrZero(numero, comp, negativo), esperado);
}

void TstSomaHoras::minutosDoDia_data()
{
    QTest::addColumn<QString>("texto");
    // MinutosDoDia is the strict reader: only hh:mm or h:mm, with optional seconds and blanks
    // around it, in 00:00..23:59. Anything else, including a one-digit minute, yields no value.
    QTest::addColumn<int>("minutos"); // -1: no time
    QTest::newRow("hh:mm") << "08:30" << 510;
    QTest::newRow("h:mm") << "8:30" << 510;
    QTest::newRow("com segundos") << "23:59:59" << 1439;
    QTest::newRow("brancos em volta") << " 08:30 " << 510;
    QTest::newRow("meia-noite") << "00:00" << 0;
    QTest::newRow("24h") << "24:00" << -1;
    QTest::newRow("minuto 60") << "08:60" << -1;
    QTest::newRow("mascara") << "  :  " << -1;
    QTest::newRow("vazio") << "" << -1;
    QTest::newRow("sem dois pontos") << "0830" << -1;
    QTest::newRow("minuto de um digito") << "08:3" << -1;
    QTest::newRow("letras") << "ab:cd" << -1;
}

void TstSomaHoras::minutosDoDia()
{
    QFETCH(QString, texto);
    QFETCH(int, minutos);
    // value_or(-1) turns the empty optional into -1, so "no time" fits the int column.
    QCOMPARE(MinutosDoDia(texto).value_or(-1), minutos);
}

// Each reader on the plain "hh:mm" form (read on a shortcut) and its edges, and on digits of
// other scripts: those are not digits here; the loose readers count them as an unreadable part
// (0), the strict ones refuse the text. Before, some read them as 0 and others as digits.
void TstSomaHoras::leitores_data()
{
    // Results are kept as text, so a minute count, the -1 of MinutosDoDia and "erro" for a thrown
    // ErroApuracao can share one column.
    QTest::addColumn<QString>("leitor");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado"); // "erro": throws ErroApuracao
    QTest::newRow("SomaHorasMinutos simples") << "SomaHorasMinutos" << "23:59" << "1439";
    // The loose reader does not cap minutes at 59: "00:75" is 75 minutes, where MinutosDoDia
    // refuses "10:75".
    QTest::newRow("SomaHorasMinutos minutos acima de 59") << "SomaHorasMinutos" << "00:75" << "75";
    QTest::newRow("MinutosDoDia 23:59") << "MinutosDoDia" << "23:59" << "1439";
    QTest::newRow("MinutosDoDia 23:60") << "MinutosDoDia" << "23:60" << "-1";
    QTest::newRow("MinutosDoDia minuto 75") << "MinutosDoDia" << "10:75" << "-1";
    QTest::newRow("LerDuracao simples") << "LerDuracao" << "99:59" << "5999";
    QTest::newRow("LerDuracao minuto 60") << "LerDuracao" << "08:60" << "erro";
    QTest::newRow("LerHoraDoDia 24:00") << "LerHoraDoDia" << "24:00" << "erro";
    QTest::newRow("SomaHorasMinutos arabe") << "SomaHorasMinutos" << "٠١:٣٠" << "0";
    // Full-width minute digits make the minute part unreadable, so it counts 0. The hours still
    // count, giving 1 × 60 = 60.
    QTest::newRow("SomaHorasMinutos so os minutos") << "SomaHorasMinutos" << "01:３０" << "60";
    QTest::newRow("MinutosDoDia") << "MinutosDoDia" << "٠٨:٣٠" << "-1";
    QTest::newRow("MinutosSaldoHora quatro digitos") << "MinutosSaldoHora" << "01٣٠" << "0";
    QTest::newRow("MinutosSaldoHora negativo") << "MinutosSaldoHora" << "-０１３０" << "0";
    QTest::newRow("LerDuracao arabe") << "LerDuracao" << "٠١:٣٠" << "erro";
    QTest::newRow("LerDuracao largura total") << "LerDuracao" << "-０１:３０" << "erro";
    QTest::newRow("LerHoraDoDia") << "LerHoraDoDia" << "०८:३०" << "erro";
}

void TstSomaHoras::leitores()
{
    QFETCH(QString, leitor);
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QString obtido;
    // Only the strict readers are expected to throw. The catch turns their ErroApuracao into
    // "erro", and QFAIL in the else branch ends the test for an unknown reader name.
    try {
        if (leitor == u"SomaHorasMinutos")
            obtido = QString::number(SomaHorasMinutos(texto));
        else if (leitor == u"MinutosDoDia")
            obtido = QString::number(MinutosDoDia(texto).value_or(-1));
        else if (leitor == u"MinutosSaldoHora")
            obtido = QString::number(MinutosSaldoHora(texto));
        else if (leitor == u"LerDuracao")
            obtido = QString::number(LerDuracao(texto));
        else if (leitor == u"LerHoraDoDia")
            obtido = QString::number(LerHoraDoDia(texto));
        else
            QFAIL("leitor desconhecido");
    } catch (const ErroApuracao &) {
        obtido = QStringLiteral("erro");
    }
    QCOMPARE(obtido, esperado);
}

// QTEST_APPLESS_MAIN builds main without creating any application object, which these tests do not
// need.
QTEST_APPLESS_MAIN(TstSomaHoras)
#include "tst_somahoras.moc"
