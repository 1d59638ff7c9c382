#include "bancoprogramateste.h"
#include "common/prompts.h"
#include "timekeeping/apuracao/janela/registrarapuracao.h"
#include "timekeeping/cadastros/cadastrorep_funcionario.h"
#include "timekeeping/cadastros/rep_funcionario.h"

#include <QTemporaryDir>
#include <QtTest>

// The run's window side: the choice a pick list hands to it, and its registration.
class TstRegistroApuracao : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    BancoProgramaTeste m_banco;

private slots:
    void initTestCase()
    {
        qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
        m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
        if (!m_banco.ativo())
            return;
        m_banco.exec("insert into repfuncionario (codrepfuncionario, nome, pis, matricula) values "
                     "(1, 'ANA', '12345678901', '11'), (2, 'BIA', '10987654321', '12'), (3, 'CAIO', '22222222222', '13')");
    }

    // Ticked rows under the filter, the whole list by name, and the filter back in place.
    void escolhaDaListaDeFuncionarios()
    {
        PRX_REQUIRE_DB();
        PromptRecorder prompts;
        TREP_Funcionario m(JanelasFuncionario(), m_banco.db());
        m.CriarDM();
        TDMREP_Funcionario *dm = m.DMREP_Funcionario();
        dm->AbrirListaLoockup();
        DataSet *l = dm->QListaLoockupREP_Funcionario;
        QVERIFY(l->locate("codrepfuncionario", 2));
        l->edit();
        l->setValue("marcado", true);
        l->post();
        dm->FiltrarListaLoockup({.CodFuncionario = 2});
        const TEscolhaFuncionarios e = EscolhaDaListaFuncionarios(*dm);
        QCOMPARE(e.lista, (QVector<int>{1, 2, 3})); // by name: ANA, BIA, CAIO
        QCOMPARE(e.listaFiltrada.value_or(QVector<int>{}), QVector<int>{2});
        QCOMPARE(e.marcados, QVector<int>{2});
        QCOMPARE(l->recordCount(), 1); // the filter is back
        TREP_Relatorio r(m_banco.db());
        QCOMPARE(r.EscolherFuncionarios("FaltaExtra", e), QVector<int>{2});
    }

    // The registry reaches the run without linking it.
    void registro()
    {
        RegistrarApuracao();
        QVERIFY(Acoes::Registrada(Acoes::GerarRelatorioNome));
        QVERIFY(Acoes::Obter<Acoes::GerarEspelho>(Acoes::GerarEspelhoNome));
    }
};

QTEST_MAIN(TstRegistroApuracao)
#include "tst_registroapuracao.moc"
