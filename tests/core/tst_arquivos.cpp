/*
 * Tests the file dialogs through the responder hook. A lambda records each dialog's kind, filter
 * and suggested name, and returns whatever resposta holds at that moment, so changing resposta
 * between calls acts out a choice or a cancel. The test also checks how FiltroParaQt turns
 * pipe-separated filters into Qt's form.
 */
#include "core/ui/arquivos.h"

#include <QtTest>

// The file dialogs, answered by their test seam.
class TstArquivos : public QObject
{
    Q_OBJECT
private slots:
    void dialogosDeArquivo();
    void filtroParaQt();
};

void TstArquivos::dialogosDeArquivo()
{
    QList<TDialogoArquivo> tipos;
    QStringList filtros, sugestoes;
    std::optional<QString> resposta = QStringLiteral("/tmp/escolhido.txt");
    // resposta is captured by reference, so each call sees the value set just before it.
    DefinirRespondedorArquivo([&](TDialogoArquivo tipo, const QString &filtro, const QString &sugestao) {
        tipos << tipo;
        filtros << filtro;
        sugestoes << sugestao;
        return resposta;
    });

    QString arquivo = QStringLiteral("anterior");
    SalvarComoTexto(QStringLiteral("AEJ_01122025_31122025.txt"), arquivo, QStringLiteral("/tmp/AEJ"));
    QCOMPARE(arquivo, QStringLiteral("/tmp/escolhido.txt"));
    QCOMPARE(tipos.last(), TDialogoArquivo::Salvar);
    QCOMPARE(sugestoes.last(), QStringLiteral("/tmp/AEJ/AEJ_01122025_31122025.txt"));
    QCOMPARE(filtros.last(), QStringLiteral("Arquivos Texto (*.txt)"));

    resposta.reset();
    // Without a folder the suggestion is the bare file name, and a cancelled save leaves arquivo
    // empty instead of keeping it.
    SalvarComoTexto(QStringLiteral("AEJ_01122025_31122025.txt"), arquivo);
    QCOMPARE(sugestoes.last(), QStringLiteral("AEJ_01122025_31122025.txt"));
    QVERIFY(arquivo.isEmpty()); // cancelled: no name

    arquivo = QStringLiteral("anterior");
    AbrirArquivo(QStringLiteral("AFD|*.txt"), arquivo);
    QCOMPARE(arquivo, QStringLiteral("anterior")); // cancelled: kept
    resposta = QStringLiteral("/tmp/afd.txt");
    AbrirArquivo(QString(), arquivo);
    QCOMPARE(arquivo, QStringLiteral("/tmp/afd.txt"));
    QCOMPARE(tipos.last(), TDialogoArquivo::Abrir);

    // The hook is cleared so it is not called after the locals it refers to are gone.
    DefinirRespondedorArquivo({});
}

void TstArquivos::filtroParaQt()
{
    QCOMPARE(FiltroParaQt(QStringLiteral("Arquivos Texto|*.txt")), QStringLiteral("Arquivos Texto (*.txt)"));
    // Each label|pattern pair becomes "label (patterns)" and pairs are joined by ";;". A label
    // that already ends in parentheses gets none added, and its ";" become spaces too.
    QCOMPARE(FiltroParaQt(QStringLiteral("All (*.png;*.jpg)|*.png;*.jpg|PNG|*.png")),
             QStringLiteral("All (*.png *.jpg);;PNG (*.png)"));
    QCOMPARE(FiltroParaQt(QString()), QString());
}

QTEST_MAIN(TstArquivos)
#include "tst_arquivos.moc"
