#include "bancoprogramateste.h"
#include "common/prompts.h"
#include "registrocidadeteste.h"
#include "shell/framework/controles.h"
#include "shell/janelas/cadastropadrao.h"
#include "shell/janelas/janelaspadrao.h"
#include "shell/janelas/listapadrao.h"
#include "timekeeping/cadastros/cadastrosponto.h"

#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// Justifications and punch reasons: what they require, what refuses their deletion, and the
// set through which punch management records a reason.
class TstCadastrosMotivo : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    BancoProgramaTeste m_banco;

    // Saves a new record with texto in its one text column; whether it was saved.
    bool gravar(TModuloCadastro &m, const QString &coluna, const QVariant &texto, bool *navegacao = nullptr)
    {
        PromptRecorder prompts;
        prompts.padrao = true;
        const int antes = m_banco.scalar("select count(*) from " + m.Tabela()).toInt();
        NaJanelaModal<TFCadastroPadrao>([&](TFCadastroPadrao *j) {
            QVERIFY(j);
            if (navegacao)
                *navegacao = j->BtnPrimeiro->isVisible();
            m.DM()->Tab->setValue(coluna, texto);
            QTest::keyClick(j, Qt::Key_F9);
            if (j->isVisible())
                QTest::keyClick(j, Qt::Key_F10);
        });
        m.Novo(nullptr);
        return m_banco.scalar("select count(*) from " + m.Tabela()).toInt() == antes + 1;
    }

    // Deletes the record of code from the register's list; whether it is gone.
    bool excluir(TModuloCadastro &m, int codigo, QString *mensagem)
    {
        m.CriarDM();
        m.DM()->QLista->close();
        m.DM()->QLista->open();
        if (!m.DM()->QLista->locate(m.CampoCodigo(), codigo))
            return false;
        PromptRecorder prompts;
        prompts.padrao = true;
        m.Excluir(m.DM()->DSLista);
        *mensagem = prompts.ultimo();
        return m_banco.scalar(QStringLiteral("select count(*) from %1 where %2 = %3")
                                  .arg(m.Tabela(), m.CampoCodigo())
                                  .arg(codigo))
                   .toInt()
               == 0;
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
        m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
    }
    void init() { PRX_REQUIRE_DB(); }

    // A justification needs its text; a reason may be saved without one. The reason's window
    // has no navigation buttons, the justification's has.
    void obrigatorios()
    {
        TModuloCadastro j(DescricaoJustificativa(), JanelasPadrao(DescricaoJustificativa()));
        TModuloMotivo m(JanelasPadrao(DescricaoMotivo()));
        bool navegacao = false;
        QVERIFY(!gravar(j, "descricao", QVariant(), &navegacao));
        QVERIFY(navegacao);
        QVERIFY(gravar(j, "descricao", "ATESTADO MÉDICO"));
        QVERIFY(gravar(m, "motivo", QVariant(), &navegacao));
        QVERIFY(!navegacao);
        QVERIFY(gravar(m, "motivo", "ESQUECEU DE MARCAR"));
    }

    // A justification a justified absence refers to and a reason a punch correction refers to
    // stay; unused ones are deleted.
    void exclusaoRecusada()
    {
        m_banco.exec("insert into repjustificativas (codrepjustificativas, descricao) values (801, 'FÉRIAS'), "
                     "(802, 'LICENÇA')");
        m_banco.exec("insert into repmotivo (codrepmotivo, motivo) values (901, 'RELÓGIO PAROU'), (902, 'OUTRO')");
        m_banco.exec("insert into repfuncionario (codrepfuncionario, nome) values (601, 'CAIO')");
        m_banco.exec("insert into repfaltajustificada (codrepfuncionario, codrepjustificativas, periodoinicial, "
                     "periodofinal) values (601, 801, '2025-03-01', '2025-03-02')");
        m_banco.exec("insert into repmotivoponto (codrepmotivo, codrepgerenciamentodeponto, tipo) values (901, 1, 'I')");
        TModuloCadastro j(DescricaoJustificativa(), JanelasPadrao(DescricaoJustificativa()));
        TModuloMotivo m(JanelasPadrao(DescricaoMotivo()));
        QString mensagem;
        QVERIFY(!excluir(j, 801, &mensagem));
        QCOMPARE(mensagem, "Não Foi Possível Excluir o Registro Selecionado!");
        QVERIFY(!excluir(m, 901, &mensagem));
        QCOMPARE(mensagem, "Não Foi Possível Excluir o Registro Selecionado!");
        QCOMPARE(m_banco.scalar("select count(*) from historicoregistro where tipoalteracao = 'Exclusão'").toInt(), 0);
        QVERIFY(excluir(j, 802, &mensagem));
        QVERIFY(excluir(m, 902, &mensagem));
        m_banco.exec("delete from repmotivoponto");
        m_banco.exec("delete from repfaltajustificada");
        m_banco.exec("delete from repfuncionario");
    }

    // Punch management appends a reason row through the reason module's empty set.
    void motivoPonto()
    {
        TModuloMotivo m(JanelasPadrao(DescricaoMotivo()));
        m.CriarDM();
        QVERIFY(m.QTabREP_MotivoPonto);
        QCOMPARE(m.dsMotivoPonto->dataSet(), m.QTabREP_MotivoPonto);
        DataSet *t = m.QTabREP_MotivoPonto;
        t->open();
        QCOMPARE(t->recordCount(), 0);
        t->append();
        QCOMPARE(t->value("tipo").toString(), "I");
        t->setValue("codrepmotivo", 7);
        t->setValue("codrepgerenciamentodeponto", 1234);
        t->applyUpdates();
        QCOMPARE(m_banco.scalar("select count(*) from repmotivoponto where codrepgerenciamentodeponto = 1234 and "
                                "codrepmotivo = 7 and tipo = 'I'")
                     .toInt(),
                 1);
        m_banco.exec("delete from repmotivoponto");
    }

    // The lookups: enabled unless their field is read-only (the device punch window binds the
    // reason to no field).
    void listas()
    {
        TModuloMotivo m(JanelasPadrao(DescricaoMotivo()));
        TDBLookupComboBoxC combo;
        combo.setEnabled(false);
        m.Lista(&combo);
        QVERIFY(combo.isEnabled());
        QCOMPARE(combo.listField(), "motivo");
        TModuloCadastro j(DescricaoJustificativa(), JanelasPadrao(DescricaoJustificativa()));
        j.Lista(&combo);
        QCOMPARE(combo.keyField(), "codrepjustificativas");
    }
};

QTEST_MAIN(TstCadastrosMotivo)
#include "tst_cadastrosmotivo.moc"
