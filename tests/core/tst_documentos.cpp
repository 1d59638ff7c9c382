// CPF and CNPJ (numeric and alphanumeric): cleaning, checking, formatting, field check; the
// form in which punches keep a PIS.
#include "core/base/documentos.h"
#include "common/prompts.h"

#include <QtTest>

// Qt Test fixture: for each pair such as validar_data and validar, QTest runs the second slot once
// per row the first adds, and the rows are read back with QFETCH or QTEST.
class TstDocumentos : public QObject
{
    Q_OBJECT
private slots:
    void limpaDocumento();
    void validar_data();
    void validar();
    void formatar_data();
    void formatar();
    void digitoAlteradoInvalida();
    void validaDocumentoCampo();
    void pisValido_data();
    void pisValido();
    void pisArmazenado_data();
    void pisArmazenado();
    void identificadorComparavel_data();
    void identificadorComparavel();
};

void TstDocumentos::limpaDocumento()
{
    // Lower-case letters are kept and upper-cased while dots, slash and dash go, so the
    // alphanumeric CNPJ mask "12.abc.345/01de-35" becomes the fourteen characters
    // "12ABC34501DE35".
    QCOMPARE(LimpaDocumento(QStringLiteral("12.abc.345/01de-35")), QStringLiteral("12ABC34501DE35"));
    // Only ASCII letters and digits survive: accented letters and other digits go.
    QCOMPARE(LimpaDocumento(QStringLiteral("529.982.247-25éÇ١")), QStringLiteral("52998224725"));
    // Empty input gives an empty result rather than failing.
    QCOMPARE(LimpaDocumento(QString()), QString());
    // The digits alone: letters, masks and the digits of other scripts go.
    QCOMPARE(Digitos(QStringLiteral("CN=EMPRESA:12.abc.345/0001-95 ١٢")), QStringLiteral("12345000195"));
    // Nothing but blanks and a colon leaves no digits, so the result is empty.
    QCOMPARE(Digitos(QStringLiteral("  :  ")), QString());
}

void TstDocumentos::validar_data()
{
    // An empty mensagem means the document is accepted; otherwise the row names the exact message
    // ValidarCPFCNPJ must return, so its wording is part of what is tested.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("cpf formatado") << "529.982.247-25" << "";
    QTest::newRow("cpf limpo") << "52998224725" << "";
    QTest::newRow("cpf digito errado") << "52998224724" << "CPF inválido!";
    // All-equal digits, and the all-zero CNPJ below, have check digits that match under the usual
    // modulo-11 rule, so their refusal comes from a separate check and not from the digit
    // calculation.
    QTest::newRow("cpf repetido") << "111.111.111-11" << "CPF inválido!";
    // Length picks the kind: ten characters get the CPF length message, while thirteen and fifteen
    // get the CNPJ one. An eleven-character text with a letter gets the CPF digits-only message
    // because letters survive cleaning.
    QTest::newRow("cpf curto") << "5299822472" << "O CPF deve ter 11 dígitos!";
    QTest::newRow("cpf com letra") << "5299822472A" << "O CPF deve conter apenas números!";
    QTest::newRow("vazio") << "" << "Documento não informado!";
    QTest::newRow("so pontuacao") << "..-/" << "Documento não informado!";
    QTest::newRow("cnpj formatado") << "11.222.333/0001-81" << "";
    QTest::newRow("cnpj digito errado") << "11222333000182" << "CNPJ inválido!";
    QTest::newRow("cnpj zeros") << "00.000.000/0000-00" << "CNPJ inválido!";
    QTest::newRow("cnpj alfanumerico") << "12.ABC.345/01DE-35" << "";
    QTest::newRow("cnpj alfanumerico minusculo") << "12.abc.345/01de-35" << "";
    QTest::newRow("cnpj alfanumerico digito errado") << "12ABC34501DE36" << "CNPJ inválido!";
    // A letter in a check-digit position is reported as a format error, not as a wrong check
    // digit.
    QTest::newRow("cnpj letra no digito")
        << "12ABC34501DE3A" << "O CNPJ deve conter apenas letras e números, com os dois últimos dígitos numéricos!";
    QTest::newRow("cnpj longo") << "112223330001811" << "O CNPJ deve ter 14 caracteres!";
    QTest::newRow("entre cpf e cnpj") << "1122233300018" << "O CNPJ deve ter 14 caracteres!";
}

void TstDocumentos::validar()
{
    QFETCH(QString, texto);
    QFETCH(QString, mensagem);
    QCOMPARE(ValidarCPFCNPJ(texto), mensagem);
}

void TstDocumentos::formatar_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("cpf") << "52998224725" << "529.982.247-25";
    QTest::newRow("cnpj") << "11222333000181" << "11.222.333/0001-81";
    QTest::newRow("cnpj alfanumerico") << "12abc34501de35" << "12.ABC.345/01DE-35";
    // An already masked text is cleaned first, so formatting twice gives the same result.
    QTest::newRow("ja formatado") << "529.982.247-25" << "529.982.247-25";
    // Lengths other than 11 and 14 come back cleaned but without a mask: "12-3" gives "123".
    QTest::newRow("tamanho estranho") << "12-3" << "123";
}

void TstDocumentos::formatar()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(FormatarCPFCNPJ(texto), esperado);
}

// Every single-character change of a valid document's check digits is refused.
void TstDocumentos::digitoAlteradoInvalida()
{
    for (const QString &doc : {QStringLiteral("52998224725"), QStringLiteral("11222333000181"),
                               QStringLiteral("12ABC34501DE35")}) {
        QVERIFY(ValidarCPFCNPJ(doc).isEmpty());
        // Only the last two positions, the check digits, are altered, each to every other digit.
        // That makes nine variants per position, 18 per document and 54 in all, and none of them
        // may validate.
        for (int pos = doc.size() - 2; pos < doc.size(); ++pos) {
            for (char c = '0'; c <= '9'; ++c) {
                if (doc[pos] == QLatin1Char(c))
                    continue;
                QString outro = doc;
                outro[pos] = QLatin1Char(c);
                QVERIFY2(!ValidarCPFCNPJ(outro).isEmpty(), qPrintable(outro));
            }
        }
    }
    // The check digits come from the base alone: 12 characters for a CNPJ, 9 digits for a CPF. A
    // base of 8 digits yields an empty string instead of digits.
    QCOMPARE(DigitosCNPJ(QStringLiteral("12ABC34501DE")), QStringLiteral("35"));
    QCOMPARE(DigitosCPF(QStringLiteral("529982247")), QStringLiteral("25"));
    QCOMPARE(DigitosCPF(QStringLiteral("52998224")), QString());
}

void TstDocumentos::validaDocumentoCampo()
{
    // Collects the alerts raised while it exists, so their count, text and type can be checked.
    PromptRecorder prompts;
    QString campo;
    // The second argument true marks the record as being edited; an empty field is refused with
    // one alert of the press-ESC type.
    QVERIFY(!ValidaDocumentoCampo(campo, true));
    QCOMPARE(prompts.alertas.size(), 1);
    QCOMPARE(prompts.ultimo(), QStringLiteral("Documento não informado!"));
    QCOMPARE(prompts.alertas.last().tipo, TAPressioneESC);

    campo = QStringLiteral("12abc34501de35");
    // A valid document in a record being edited is accepted and the field is rewritten in its
    // masked, upper-case form.
    QVERIFY(ValidaDocumentoCampo(campo, true));
    QCOMPARE(campo, QStringLiteral("12.ABC.345/01DE-35"));

    campo = QStringLiteral("52998224725");
    QVERIFY(ValidaDocumentoCampo(campo, false)); // record not being edited: left as typed
    QCOMPARE(campo, QStringLiteral("52998224725"));
    // The valid entries raised no further alert, so the count is still the one from the empty
    // field.
    QCOMPARE(prompts.alertas.size(), 1);
}

void TstDocumentos::pisValido_data()
{
    QTest::addColumn<QString>("pis");
    QTest::addColumn<bool>("valido");
    QTest::newRow("valido") << "12345678900" << true;
    // Leading zeros are part of the number and are not refused as padding.
    QTest::newRow("zeros a esquerda") << "00000000019" << true;
    QTest::newRow("digito errado") << "12345678901" << false;
    QTest::newRow("so zeros") << "00000000000" << false;
    QTest::newRow("curto") << "1234567890" << false;
    QTest::newRow("com letra") << "1234567890A" << false;
}

// The check digit alone lets the all-zero number through, which is never issued.
void TstDocumentos::pisValido()
{
    QFETCH(QString, pis);
    QFETCH(bool, valido);
    QCOMPARE(PISValido(pis), valido);
}

void TstDocumentos::pisArmazenado_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("armazenado");
    QTest::addColumn<bool>("semPis");
    // Blanks and mask characters go, including the ideographic space, BOM and no-break space of a
    // later row. An all-digit number shorter than 12 is left-padded with zeros to 12: 11 digits
    // get one zero and 10 get two. Twelve and thirteen digits, and anything with a letter, are
    // kept as they are.
    QTest::newRow("registrado") << "12067890141" << "012067890141" << false;
    QTest::newRow("do AFD") << "012067890141" << "012067890141" << false;
    QTest::newRow("com máscara e brancos") << " 120.67890.14-1 " << "012067890141" << false;
    QTest::newRow("brancos Unicode") << "\u3000\ufeff12067890141\u00a0" << "012067890141" << false;
    QTest::newRow("dez dígitos") << "1206789014" << "001206789014" << false;
    QTest::newRow("doze sem zero") << "120678901412" << "120678901412" << false;
    QTest::newRow("treze dígitos") << "1206789014123" << "1206789014123" << false;
    QTest::newRow("com letra") << "12067A90141" << "12067A90141" << false;
    QTest::newRow("vazio") << "" << "" << true;
    QTest::newRow("só máscara") << " .-/ " << "" << true;
    // "0" is padded to twelve zeros, a stored value that still counts as no PIS, like the empty
    // and mask-only rows.
    QTest::newRow("zeros") << "0" << "000000000000" << true;
}

void TstDocumentos::pisArmazenado()
{
    QFETCH(QString, texto);
    QFETCH(QString, armazenado);
    QCOMPARE(PISArmazenado(texto), armazenado);
    // QTEST compares with the row's semPis column directly, without a QFETCH.
    QTEST(SemPIS(texto), "semPis");
    // Stored once, the same form.
    QCOMPARE(PISArmazenado(armazenado), armazenado);
}

// What the imports compare a punch's PIS or CPF by: all zeros is nobody's, so two employees
// registered with PIS 000000000000 are never taken for one person.
void TstDocumentos::identificadorComparavel_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("comparavel");
    // Twelve digits from a punch lose their leading zero and so match the eleven-digit registered
    // form. Nine digits give the same empty result as the zero rows.
    QTest::newRow("PIS do AFD") << "012067890141" << "12067890141";
    QTest::newRow("CPF com máscara") << " 529.982.247-25 " << "52998224725";
    QTest::newRow("nove dígitos") << "529982247" << "";
    QTest::newRow("PIS de zeros") << "000000000000" << "";
    QTest::newRow("onze zeros com máscara") << "000.00000.00-0" << "";
    QTest::newRow("vazio") << "" << "";
}

void TstDocumentos::identificadorComparavel()
{
    QFETCH(QString, texto);
    QTEST(IdentificadorComparavel(texto), "comparavel");
}

QTEST_MAIN(TstDocumentos)
#include "tst_documentos.moc"
