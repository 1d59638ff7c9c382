// The fingerprint reader's binding against the stand-in reader library: loading, and the
// copying and handing back of everything the library hands out.
#include "bibliotecasimulada.h"
#include "devices/biometria/cidbio.h"

#include <QtTest>

namespace {

// Runs f and returns the text of the ECIDBioIndisponivel it raises, or the marker "<sem exceção>"
// when f returns normally, so a missing exception shows up as a readable mismatch in QCOMPARE. An
// exception of any other type is not caught here and leaves the test.
QString mensagemDe(const std::function<void()> &f)
{
    try {
        f();
    } catch (const ECIDBioIndisponivel &e) {
        return e.Mensagem();
    }
    return QStringLiteral("<sem exceção>");
}

// Checks that every buffer the library handed out in these calls ("#n" in the call's line)
// was released exactly once, by its own release function; returns those functions, sorted.
QStringList conferirLiberacoes(const QList<ChamadaBiblioteca> &chamadas)
{
    // A call whose entry begins with "Free" counts as a release, keyed by its arguments joined
    // with '|'. Every other call adds its field values that begin with '#'. Sorting both lists
    // makes the order of calls irrelevant. A buffer released twice, or never released, leaves the
    // two lists unequal. Example: a capture hands out #1 and #2, then FreeByteArray(#1) and
    // FreeString(#2) run. The lists match and the result is {"FreeByteArray", "FreeString"}.
    QStringList entregues, liberados, funcoes;
    for (const ChamadaBiblioteca &c : chamadas) {
        if (c.entrada.startsWith(QLatin1String("Free"))) {
            liberados << c.argumentos.join(u'|'); // "|tipo-errado" or "desconhecido" would show here
            funcoes << c.entrada;
            continue;
        }
        for (const QString &v : c.campos)
            if (v.startsWith(u'#'))
                entregues << v;
    }
    entregues.sort();
    liberados.sort();
    if (entregues != liberados)
        qWarning() << "entregues" << entregues << "liberados" << liberados;
    funcoes.sort();
    // A mismatch returns the single entry "erro", which no caller expects, so the caller's
    // QCOMPARE fails after the warning has printed both lists.
    return entregues == liberados ? funcoes : QStringList({"erro"});
}
}

class TstCIDBio : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void bibliotecaIndisponivel();
    void captura_data();
    void captura();
    void mensagemDeErro_data();
    void mensagemDeErro();
    void comparacao();
    void identificadores_data();
    void identificadores();
    void templatesGuardados();
    void textosEImagemParaABiblioteca();

private:
    // Created once for the whole class. init gives it an empty script before every test, and
    // counts such as comparacao's two calls rely on each test seeing only its own calls.
    std::unique_ptr<BibliotecaSimulada> m_stub;
};

void TstCIDBio::initTestCase()
{
    m_stub = std::make_unique<BibliotecaSimulada>("PRX_CIDBIO");
}

void TstCIDBio::init()
{
    m_stub->roteiro({});
}

// Covers four unusable configurations: no path, a relative path, an absolute path to a missing
// file, and a library that lacks the FreeIDArray export. Each must give one and the same message
// from the static Init and from an instance call, and m_stub must record no call at all.
void TstCIDBio::bibliotecaIndisponivel()
{
    const QString ausente = m_stub->pasta() + QStringLiteral("/libcidbio.so");
    const QString base = QStringLiteral("Não foi possível carregar a biblioteca do leitor biométrico ");
    struct Caso {
        QString caminho;
        QString mensagem;
    };
    const QList<Caso> casos = {
        {QString(), base + QStringLiteral("libcidbio.so: caminho não configurado ([bibliotecas] cidbio em padroes.ini)")},
        {QStringLiteral("libcidbio.so"), base + QStringLiteral("libcidbio.so: o caminho configurado não é absoluto (libcidbio.so)")},
        {ausente, base + QStringLiteral("libcidbio.so: arquivo %1 não encontrado").arg(ausente)},
        {QStringLiteral(PRX_STUB_CIDBIO_INCOMPLETA),
         QStringLiteral("A biblioteca do leitor biométrico libcidbio_incompleta.so foi carregada, mas não exporta "
                        "\"CIDBIO_FreeIDArray\".")},
    };
    for (const Caso &c : casos) {
        m_stub->apontar(QStringLiteral("cidbio"), c.caminho);
        QCOMPARE(mensagemDe([] { CIDBio::Init(); }), c.mensagem);
        QString texto = QStringLiteral("velho");
        QCOMPARE(mensagemDe([&] { CIDBio().GetTemplate(1, texto); }), c.mensagem);
        // Closing a bracket whose opening failed must not raise again.
        QCOMPARE(CIDBio::Terminate(), -1);
    }
    QVERIFY(m_stub->chamadas().isEmpty());

    // Installed afterwards: the next use finds it.
    m_stub->apontar(QStringLiteral("cidbio"), QStringLiteral(PRX_STUB_CIDBIO));
    QCOMPARE(CIDBio::Init(), 0);
    QCOMPARE(CIDBio::Terminate(), 0);
    // The failed attempts above left no trace: the only calls recorded are the two made here.
    QCOMPARE(m_stub->sequencia(), QStringList({"Init", "Terminate"}));
}

void TstCIDBio::captura_data()
{
    QTest::addColumn<QString>("roteiro");
    QTest::addColumn<int>("resultado");
    QTest::addColumn<QString>("template_");
    QTest::addColumn<QByteArray>("imagem");
    QTest::addColumn<int>("largura");
    QTest::addColumn<int>("altura");
    // Each script names the entry, its return code, then the values it gives back. Here 4 × 3 = 12
    // image bytes, 00 to 0b, are copied out.
    QTest::newRow("boa") << "CaptureImageAndTemplate|0|template=TPL-A|largura=4|altura=3|qualidade=77" << 0 << "TPL-A"
                         << QByteArray::fromHex("000102030405060708090a0b") << 4 << 3;
    // A failing return still yields the 2 × 1 image, and a null template yields an empty string
    // instead of keeping the old text.
    QTest::newRow("falha sem template")
        << "CaptureImageAndTemplate|-5|template=(nulo)|largura=2|altura=1|qualidade=77" << -5 << ""
        << QByteArray::fromHex("0001") << 2 << 1;
    // The copy length follows width × height, not the buffer's size: 0 × 3 = 0 bytes, although the
    // script holds 16.
    QTest::newRow("largura zero com buffer")
        << "CaptureImageAndTemplate|0|template=TPL-B|largura=0|altura=3|bytes=16|qualidade=77" << 0 << "TPL-B"
        << QByteArray() << 0 << 3;
    // A null image gives an empty array and, as captura checks, no FreeByteArray.
    QTest::newRow("sem imagem") << "CaptureImageAndTemplate|1|template=(nulo)|imagem=(nulo)|largura=4|altura=3|qualidade=77"
                                << 1 << "" << QByteArray() << 4 << 3;
}

void TstCIDBio::captura()
{
    QFETCH(QString, roteiro);
    QFETCH(int, resultado);
    QFETCH(QString, template_);
    QFETCH(QByteArray, imagem);
    QFETCH(int, largura);
    QFETCH(int, altura);

    m_stub->roteiro({roteiro});
    // The outputs start with values no row expects, so each one must be overwritten, with empty
    // values on failure. Every row scripts a quality of 77.
    QString t = QStringLiteral("velho");
    ByteArray img("velha");
    int w = -1, h = -1, q = -1;
    QCOMPARE(CIDBio().CaptureImageAndTemplate(t, img, w, h, q), resultado);
    QCOMPARE(t, template_);
    QCOMPARE(img.toHex(), imagem.toHex());
    QCOMPARE(w, largura);
    QCOMPARE(h, altura);
    QCOMPARE(q, 77);

    // Only buffers actually handed out are released. The image is released unless the script makes
    // it null, even when the call failed. The template is released only when text came back.
    QStringList esperadas;
    if (!roteiro.contains(QLatin1String("imagem=(nulo)")))
        esperadas << QStringLiteral("FreeByteArray");
    if (!template_.isEmpty())
        esperadas << QStringLiteral("FreeString");
    QCOMPARE(conferirLiberacoes(m_stub->chamadas()), esperadas);
}

void TstCIDBio::mensagemDeErro_data()
{
    QTest::addColumn<QString>("roteiro");
    // Codes pass through qint8: 250 reaches the library as -6, and 1 stays 1.
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("mensagem") << "GetErrorMessage|0|mensagem=Dedo não encontrado" << -3 << "Dedo não encontrado";
    QTest::newRow("a biblioteca não tem") << "GetErrorMessage|-1|mensagem=lixo" << 250 << "";
    // A return of 255, taken as negative, counts as a failure: the text is emptied even though the
    // script offers "lixo".
    QTest::newRow("resultado 255 é negativo") << "GetErrorMessage|255|mensagem=lixo" << 1 << "";
}

void TstCIDBio::mensagemDeErro()
{
    QFETCH(QString, roteiro);
    QFETCH(int, codigo);
    QFETCH(QString, mensagem);
    m_stub->roteiro({roteiro});
    QString texto = QStringLiteral("velho");
    // texto starts as "velho", so an empty expectation proves it is cleared on failure rather than
    // left alone.
    CIDBio::GetErrorMessage(qint8(codigo), texto);
    QCOMPARE(texto, mensagem);
    const QList<ChamadaBiblioteca> c = m_stub->chamadas();
    QCOMPARE(c.size(), 2);
    QCOMPARE(c[0]["codigo"], QString::number(qint8(codigo))); // widened with its sign
    QCOMPARE(c[1].entrada, QStringLiteral("FreeString"));     // handed back even when not used
    // FreeString receives exactly the value that the GetErrorMessage reply carried in its mensagem
    // field.
    QCOMPARE(c[1].argumentos, QStringList({c[0]["mensagem"]}));
}

// Without a script, identical templates give 0 and a score of 100, and different ones give a
// non-zero result. The second recorded call shows that both texts reached the library unchanged.
void TstCIDBio::comparacao()
{
    CIDBio bio;
    int score = -1;
    QCOMPARE(bio.MatchTemplates(QStringLiteral("TPL-A"), QStringLiteral("TPL-A"), score), 0);
    QCOMPARE(score, 100);
    QVERIFY(bio.MatchTemplates(QStringLiteral("TPL-A"), QStringLiteral("TPL-B"), score) != 0);
    const QList<ChamadaBiblioteca> c = m_stub->chamadas();
    QCOMPARE(c.size(), 2);
    QCOMPARE(c[1]["t1"], QStringLiteral("TPL-A"));
    QCOMPARE(c[1]["t2"], QStringLiteral("TPL-B"));
}

void TstCIDBio::identificadores_data()
{
    QTest::addColumn<QString>("roteiro");
    QTest::addColumn<QList<qint64>>("ids");
    QTest::addColumn<QStringList>("chamadas");
    // 9000000000 does not fit in 32 bits, so this row checks that ids are kept as 64-bit values,
    // in the library's order rather than sorted.
    QTest::newRow("ordem da biblioteca") << "GetTemplateIDs|0|ids=5,3,9000000000" << QList<qint64>({5, 3, 9000000000})
                                         << QStringList({"GetTemplateIDs", "FreeIDArray"});
    // An empty list is still released; only a null list, as in the next row, skips FreeIDArray.
    QTest::newRow("lista vazia") << "GetTemplateIDs|0|ids=" << QList<qint64>() << QStringList({"GetTemplateIDs", "FreeIDArray"});
    QTest::newRow("sem lista") << "GetTemplateIDs|-2|ids=(nulo)" << QList<qint64>() << QStringList({"GetTemplateIDs"});
}

void TstCIDBio::identificadores()
{
    QFETCH(QString, roteiro);
    QFETCH(QList<qint64>, ids);
    QFETCH(QStringList, chamadas);
    m_stub->roteiro({roteiro});
    // Starting at {77} shows that the list is replaced, not appended to.
    Int64Array lista = {77};
    CIDBio().GetTemplateIDs(lista);
    QCOMPARE(lista, ids);
    QCOMPARE(m_stub->sequencia(), chamadas);
}

void TstCIDBio::templatesGuardados()
{
    // Saved templates persist across calls within the test. Ids come back in save order, 8 then 2.
    // After DeleteTemplate(8) the read fails and empties t. The expected releases hold one
    // FreeString and one FreeIDArray, so the failed read handed out nothing to release.
    CIDBio bio;
    QCOMPARE(bio.DeleteAllTemplates(), 0);
    QCOMPARE(bio.SaveTemplate(8, QStringLiteral("TPL-8")), 0);
    QCOMPARE(bio.SaveTemplate(2, QStringLiteral("TPL-2")), 0);
    QString t;
    QCOMPARE(bio.GetTemplate(2, t), 0);
    QCOMPARE(t, QStringLiteral("TPL-2"));
    Int64Array ids;
    QCOMPARE(bio.GetTemplateIDs(ids), 0);
    QCOMPARE(ids, Int64Array({8, 2}));
    QCOMPARE(bio.DeleteTemplate(8), 0);
    t = QStringLiteral("velho");
    QVERIFY(bio.GetTemplate(8, t) != 0);
    QCOMPARE(t, QString());

    QCOMPARE(conferirLiberacoes(m_stub->chamadas()), QStringList({"FreeIDArray", "FreeString"}));
}

void TstCIDBio::textosEImagemParaABiblioteca()
{
    CIDBio bio;
    QString t;
    const ByteArray imagem = QByteArray::fromHex("0a141e28");
    QCOMPARE(bio.ExtractTemplateFromImage(2, 2, imagem, t, 60), 0);
    QCOMPARE(t, QStringLiteral("TPL-IMG-100"));
    QString a, b, c;
    // The script makes only the second text null, and it arrives as an empty string; the other two
    // come from the library's defaults.
    m_stub->roteiro({QStringLiteral("GetDeviceInfo|0|info2=(nulo)")});
    QCOMPARE(bio.GetDeviceInfo(a, b, c), 0);
    QCOMPARE(QStringList({a, b, c}), QStringList({"1.0.0", "", "iDBio simulado"}));
    // The non-ASCII value must come back equal here. The search of the recorded calls below
    // confirms it also reached the library intact.
    QCOMPARE(bio.SetParameter(200, QStringLiteral("ação")), 0);
    QString v;
    QCOMPARE(bio.GetParameter(200, v), 0);
    QCOMPARE(v, QStringLiteral("ação"));
    const QList<ChamadaBiblioteca> ch = m_stub->chamadas();
    QVERIFY(std::any_of(ch.begin(), ch.end(), [](const ChamadaBiblioteca &x) {
        return x.entrada == QLatin1String("SetParameter") && x["parametro"] == QLatin1String("200")
            && x["valor"] == QStringLiteral("ação");
    }));
}

QTEST_GUILESS_MAIN(TstCIDBio)
#include "tst_cidbio.moc"
