/*
 * Checks TextoCampo, which turns a field value into text in three forms, and ValorDoTexto, which
 * reads text back into a value. One data-driven test builds a Field of a given kind, format and
 * secret flag, then compares the text for grids, for edit controls and for the record history. It
 * also checks that each non-null, non-blob edit text parses back to the same value. A second test
 * feeds texts that must be rejected and checks the exact message of the ErroPrx that is thrown.
 */
#include "core/base/erros.h"
#include "core/dados/formatacao.h"

#include <QDate>
#include <QDateTime>
#include <QtTest>

// Lets these enums be carried in QVariant, which QTest data columns need for FieldKind.
Q_DECLARE_METATYPE(FieldKind)
Q_DECLARE_METATYPE(FormaTexto)

// The one text form of each place that shows field values: grids and lookups, edit
// controls, and the record history, which keep texts of their own.
class TstFormatacao : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives one value and its three expected texts. For example, Currency 1234.5 shows
    // "R$ 1.234,50" in a grid, "1234,50" for editing and "1234,5" in the history. A blob shows
    // "(BLOB)", has no edit text, and its raw bytes go to the history.
    void textoCampo_data()
    {
        QTest::addColumn<FieldKind>("tipo");
        QTest::addColumn<QString>("formato");
        QTest::addColumn<bool>("secreto");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("exibicao");
        QTest::addColumn<QString>("edicao");
        QTest::addColumn<QString>("historico");
        // Short name that keeps the three boolean rows on one line each.
        const auto B = FieldKind::Boolean;
        QTest::newRow("true") << B << "" << false << QVariant(true) << "Sim" << "Sim" << "True";
        QTest::newRow("false") << B << "" << false << QVariant(false) << "Não" << "Não" << "False";
        QTest::newRow("null boolean") << B << "" << false << QVariant() << "" << "" << "";
        QTest::newRow("money") << FieldKind::Currency << "" << false << QVariant(1234.5) << "R$ 1.234,50" << "1234,50"
                               << "1234,5";
        QTest::newRow("negative with format") << FieldKind::Float << "#,##0.00" << false << QVariant(-1234567.89)
                                              << "-1.234.567,89" << "-1234567,89" << "-1234567,89";
        QTest::newRow("decimal without format") << FieldKind::Float << "" << false << QVariant(0.5) << "0,5" << "0,5"
                                                << "0,5";
        QTest::newRow("integer") << FieldKind::Integer << "" << false << QVariant(3138203) << "3138203" << "3138203"
                                 << "3138203";
        QTest::newRow("date") << FieldKind::Date << "" << false << QVariant(QDate(2024, 2, 29)) << "29/02/2024"
                              << "29/02/2024" << "29/02/2024";
        QTest::newRow("date-time") << FieldKind::DateTime << "" << false
                                   << QVariant(QDateTime(QDate(2025, 3, 5), QTime(14, 7, 9))) << "05/03/2025 14:07:09"
                                   << "05/03/2025 14:07:09" << "05/03/2025 14:07:09";
        QTest::newRow("empty text") << FieldKind::String << "" << false << QVariant(QString("")) << "" << "" << "";
        // Only the history form masks a secret; grid and edit show the real text. An empty secret
        // stays empty rather than becoming asterisks.
        QTest::newRow("secret") << FieldKind::String << "" << true << QVariant(QString("chave")) << "chave" << "chave"
                                << "********";
        QTest::newRow("empty secret") << FieldKind::String << "" << true << QVariant(QString()) << "" << "" << "";
        QTest::newRow("blob") << FieldKind::Blob << "" << false << QVariant(QByteArray("abc")) << "(BLOB)" << ""
                              << "abc";
    }
    // The Field gets only name, kind, format and secret flag, so every other member keeps its
    // default.
    void textoCampo()
    {
        QFETCH(FieldKind, tipo);
        QFETCH(QString, formato);
        QFETCH(bool, secreto);
        QFETCH(QVariant, valor);
        QFETCH(QString, exibicao);
        QFETCH(QString, edicao);
        QFETCH(QString, historico);
        Field f;
        f.name = QStringLiteral("campo");
        f.kind = tipo;
        f.displayFormat = formato;
        f.secret = secreto;
        QCOMPARE(TextoCampo(f, valor, FormaTexto::Exibicao), exibicao);
        QCOMPARE(TextoCampo(f, valor, FormaTexto::Edicao), edicao);
        QCOMPARE(TextoCampo(f, valor, FormaTexto::Historico), historico);
        // What an edit control shows reads back as the same value.
        if (!valor.isNull() && tipo != FieldKind::Blob)
            QCOMPARE(CompararValores(ValorDoTexto(f, edicao), ConverterValor(f, valor), false), 0);
    }

    // The message names the field by displayLabel ("Código"), not by name. 3000000000 is above the
    // 32-bit maximum of 2147483647, so it is refused even though it is all digits.
    void textoRecusado_data()
    {
        QTest::addColumn<FieldKind>("tipo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("letters in an integer") << FieldKind::Integer << "12a" << "'12a' não é um valor válido para o campo Código.";
        QTest::newRow("integer beyond 32 bits") << FieldKind::Integer << "3000000000"
                                                << "'3000000000' não é um valor válido para o campo Código.";
        QTest::newRow("impossible date") << FieldKind::Date << "31/02/2025" << "'31/02/2025' não é uma data válida.";
        QTest::newRow("hour 25") << FieldKind::Time << "25:00" << "'25:00' não é uma hora válida.";
        QTest::newRow("boolean word") << FieldKind::Boolean << "talvez" << "'talvez' não é um valor válido para o campo Código.";
    }
    // ValorDoTexto must throw; returning normally reaches QFAIL. Only ErroPrx is caught, so any
    // other exception type ends the test as an error.
    void textoRecusado()
    {
        QFETCH(FieldKind, tipo);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        Field f;
        f.name = QStringLiteral("codigo");
        f.displayLabel = QStringLiteral("Código");
        f.kind = tipo;
        try {
            ValorDoTexto(f, texto);
            QFAIL("text accepted");
        } catch (const ErroPrx &e) {
            QCOMPARE(e.mensagem(), mensagem);
        }
    }
};

// Runs without a GUI application, since no widget is created here.
QTEST_GUILESS_MAIN(TstFormatacao)
#include "tst_formatacao.moc"
