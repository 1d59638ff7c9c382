#include "bancoprogramateste.h"
#include "bibliotecasimulada.h"
#include "common/prompts.h"
#include "devices/janelas/cadastrorep_biometria.h"
#include "devices/janelas/rep_biometria.h"
#include "registrocidadeteste.h"
#include "shell/janelas/janelaspadrao.h"
#include "shell/janelas/listabasicopadrao.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

// Fingerprint enrolment with the stand-in reader: capture, picture and save, the duplicate
// check by brand, and what happens without a reader.
class TstBiometria : public QObject
{
    Q_OBJECT
    BibliotecaSimulada m_leitor{"PRX_CIDBIO"};
    BancoProgramaTeste m_banco;

    // Opens a new fingerprint of employee cod, lets passos drive the window (captures,
    // brand), then confirms; the texts shown.
    QStringList novaDigital(TModuloREP_Biometria &m, int cod, const std::function<void(TFCadastroREP_Biometria *)> &passos,
                            bool *salvou = nullptr)
    {
        PromptRecorder prompts;
        prompts.padrao = true;
        const int antes = m_banco.scalar("select count(*) from repbiometriafuncionario").toInt();
        NaJanelaModal<TFCadastroREP_Biometria>([&](TFCadastroREP_Biometria *j) {
            QVERIFY(j);
            passos(j);
            QTest::keyClick(j, Qt::Key_F9);
            if (j->isVisible())
                QTest::keyClick(j, Qt::Key_F10);
        });
        m.Novo(m.DM()->DSLista, cod);
        if (salvou)
            *salvou = m_banco.scalar("select count(*) from repbiometriafuncionario").toInt() == antes + 1;
        return prompts.textos();
    }

    static void marca(TFCadastroREP_Biometria *j, const QString &m)
    {
        auto *c = qobject_cast<QComboBox *>(j->DBComboBox1.Controle);
        QVERIFY(c);
        // As a choice of the user in the list.
        c->setCurrentIndex(c->findText(m));
        emit c->textActivated(m);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
        m_leitor.apontar(QStringLiteral("cidbio"), QStringLiteral(PRX_STUB_CIDBIO));
    }
    void init()
    {
        if (!m_banco.ativo())
            QSKIP("PostgreSQL de teste indisponível");
        m_banco.exec("delete from repbiometriafuncionario");
        m_banco.exec("delete from repfuncionario");
        m_banco.exec("insert into repfuncionario (codrepfuncionario, nome) values (1, 'Ana Lima'), (2, 'Bruno Alves')");
        m_leitor.roteiro({});
    }

    // A capture fills the template and the picture; the list in the employee's tab shows the
    // saved row, its picture comes back on "Alterar", and saving it again unchanged is no
    // duplicate of itself.
    void capturarGravar()
    {
        TJanelasCadastro j = JanelasPadrao(DescricaoBiometria());
        j.CriarCadastro = [](TModuloCadastro &mm) -> QDialog * {
            return new TFCadastroREP_Biometria(dynamic_cast<TModuloREP_Biometria &>(mm));
        };
        TModuloREP_Biometria modulo(j);
        QWidget painel;
        painel.show();
        modulo.ChamaLista(&painel, 1, nullptr);
        QVERIFY(modulo.FListaFilho);
        m_leitor.roteiro({QStringLiteral("CaptureImageAndTemplate|0|template=TPL-ANA|largura=4|altura=3")});
        bool salvou = false;
        QString status;
        const QStringList textos = novaDigital(modulo, 1, [&](TFCadastroREP_Biometria *w) {
            marca(w, QStringLiteral("CONTROLID"));
            QTest::mouseClick(w->PngBitBtn1, Qt::LeftButton);
            status = w->lbl->text();
            QVERIFY(!w->Imagem->pixmap().isNull());
        }, &salvou);
        QVERIFY2(salvou, qPrintable(textos.join('|')));
        QCOMPARE(status, QStringLiteral("Sucesso!"));
        const QByteArray bmp = m_banco.scalar("select dig from repbiometriafuncionario").toByteArray();
        const QImage img = QImage::fromData(bmp);
        QCOMPARE(img.size(), QSize(4, 3));
        QCOMPARE(qGray(img.pixel(1, 2)), 9); // byte y × width + x
        QCOMPARE(m_banco.scalar("select digital || ' ' || modelo from repbiometriafuncionario").toString(),
                 QStringLiteral("TPL-ANA CONTROLID"));
        QCOMPARE(modulo.DM()->QLista->recordCount(), 1);

        // Changed and confirmed again: its own stored row does not count.
        PromptRecorder prompts;
        prompts.padrao = true;
        bool figura = false;
        NaJanelaModal<TFCadastroREP_Biometria>([&](TFCadastroREP_Biometria *w) {
            QVERIFY(w);
            figura = !w->Imagem->pixmap().isNull();
            QTest::keyClick(w, Qt::Key_F9);
        });
        modulo.Alterar(modulo.DM()->DSLista, 1);
        QVERIFY(figura);
        QVERIFY2(prompts.textos().contains(QStringLiteral("Operação realizada com sucesso!")),
                 qPrintable(prompts.textos().join('|')));
        modulo.LiberaLista();
        QVERIFY(!modulo.FListaFilho);
    }

    // What Confirmar refuses: no brand, no template, a finger already registered for the
    // same brand (named by the last matching row); another brand is no duplicate.
    void recusas()
    {
        TJanelasCadastro j = JanelasPadrao(DescricaoBiometria());
        j.CriarCadastro = [](TModuloCadastro &mm) -> QDialog * {
            return new TFCadastroREP_Biometria(dynamic_cast<TModuloREP_Biometria &>(mm));
        };
        TModuloREP_Biometria m(j);
        QWidget painel;
        m.ChamaLista(&painel, 2, nullptr);
        m_banco.exec("insert into repbiometriafuncionario (codrepfuncionario, digital, modelo) values "
                     "(1, 'TPL-X', 'RWTECH'), (2, 'TPL-X', 'RWTECH'), (1, 'TPL-Y', '')");
        const QString capturaX = QStringLiteral("CaptureImageAndTemplate|0|template=TPL-X");
        bool salvou = true;
        QVERIFY(novaDigital(m, 2, [&](TFCadastroREP_Biometria *w) {
                    m_leitor.roteiro({capturaX});
                    QTest::mouseClick(w->PngBitBtn1, Qt::LeftButton);
                }, &salvou).contains(QStringLiteral("Informe a Marca do Relógio!")));
        QVERIFY(!salvou);
        QVERIFY(novaDigital(m, 2, [&](TFCadastroREP_Biometria *w) { marca(w, QStringLiteral("RWTECH")); }, &salvou)
                    .contains(QStringLiteral("Capture a Digital Antes de Gravar!")));
        QVERIFY(!salvou);
        QString status;
        QVERIFY(novaDigital(m, 2, [&](TFCadastroREP_Biometria *w) {
                    marca(w, QStringLiteral("RWTECH"));
                    m_leitor.roteiro({capturaX});
                    QTest::mouseClick(w->PngBitBtn1, Qt::LeftButton);
                    QTest::keyClick(w, Qt::Key_F9);
                    status = w->lbl->text();
                }, &salvou).contains(QStringLiteral("Digital Já Cadastrada para o Funcionário(a) Bruno Alves !")));
        QVERIFY(!salvou);
        QCOMPARE(status, QStringLiteral("Erro!"));
        novaDigital(m, 2, [&](TFCadastroREP_Biometria *w) {
            marca(w, QStringLiteral("CONTROLID"));
            m_leitor.roteiro({capturaX});
            QTest::mouseClick(w->PngBitBtn1, Qt::LeftButton);
        }, &salvou);
        QVERIFY(salvou);
        m.LiberaLista();
    }

    // Without a reader: the capture says so once and leaves the record as it was; a check that
    // cannot open the reader says so once and saves nothing unchecked.
    void semLeitor()
    {
        TJanelasCadastro j = JanelasPadrao(DescricaoBiometria());
        j.CriarCadastro = [](TModuloCadastro &mm) -> QDialog * {
            return new TFCadastroREP_Biometria(dynamic_cast<TModuloREP_Biometria &>(mm));
        };
        TModuloREP_Biometria m(j);
        QWidget painel;
        m.ChamaLista(&painel, 1, nullptr);
        m_banco.exec("insert into repbiometriafuncionario (codrepfuncionario, digital, modelo) values "
                     "(2, 'TPL-1', 'CONTROLID'), (2, 'TPL-2', 'CONTROLID')");
        bool salvou = true;
        const QStringList textos = novaDigital(m, 1, [&](TFCadastroREP_Biometria *w) {
            marca(w, QStringLiteral("CONTROLID"));
            m_leitor.roteiro({QStringLiteral("Init|-2"), QStringLiteral("GetErrorMessage|0|mensagem=Leitor ausente")});
            QTest::mouseClick(w->PngBitBtn1, Qt::LeftButton);
            QVERIFY(m.DM()->Tab->isNull(QStringLiteral("digital")));
            m.DM()->Tab->setValue(QStringLiteral("digital"), QStringLiteral("TPL-3"));
            m_leitor.roteiro({QStringLiteral("Init|-2"), QStringLiteral("GetErrorMessage|0|mensagem=Leitor ausente")});
        }, &salvou);
        QVERIFY(!salvou);
        QCOMPARE(textos.count(QStringLiteral("Erro no leitor: Leitor ausente")), 2);
        m.LiberaLista();
    }
};

QTEST_MAIN(TstBiometria)
#include "tst_biometria.moc"
