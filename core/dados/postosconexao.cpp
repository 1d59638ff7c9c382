/*
 * Makes each worker of a side-by-side run own a connection of its own. The connection is cloned
 * from the origin's settings under a unique name. TPostoConexao opens that clone, builds the inner
 * worker over it with fazer, and forwards Executar to that worker. When the TPostoConexao goes,
 * the inner worker goes first and the named connection after it. AbrirPostosConexao asks
 * AbrirConexoesAdicionais how many connections fit, then has the run open that many workers.
 */
#include "core/dados/postosconexao.h"

#include "core/base/erros.h"
#include "core/dados/conexao.h"

#include <QSqlError>

#include <atomic>

namespace {

class TPostoConexao : public TExecucaoLadoALado::TPosto
{
public:
    TPostoConexao(const QString &origem, const QString &nome, const TFazerPostoConexao &fazer)
        : m_nome(nome)
    {
        QSqlDatabase con = QSqlDatabase::cloneDatabase(origem, nome);
        if (!con.open()) {
            const QString erro = con.lastError().text();
            // The local handle is dropped before removeDatabase, so no open handle still refers to
            // the name being removed.
            con = QSqlDatabase();
            QSqlDatabase::removeDatabase(nome);
            throw ErroPrx(erro);
        }
        try {
            m_posto = fazer(con);
        } catch (...) {
            con = QSqlDatabase();
            QSqlDatabase::removeDatabase(nome);
            throw;
        }
    }
    ~TPostoConexao() override
    {
        // The inner worker goes first, so its queries are done with the connection before the name
        // is removed.
        m_posto.reset();
        QSqlDatabase::removeDatabase(m_nome);
    }
    TExecucaoLadoALado::TEntrega Executar(qsizetype tarefa, const TExecucaoLadoALado::TAndamento &andamento) override
    {
        return m_posto->Executar(tarefa, andamento);
    }

private:
    QString m_nome;
    std::unique_ptr<TExecucaoLadoALado::TPosto> m_posto;
};

} // namespace

int AbrirPostosConexao(TExecucaoLadoALado &execucao, const QSqlDatabase &db, int desejadas, const TFazerPostoConexao &fazer)
{
    const QString origem = db.connectionName();
    // A series shared by every call keeps names unique: origin "main" yields "main_posto_0",
    // "main_posto_1" and so on.
    static std::atomic<int> serie{0};
    int iniciados = 0;
    AbrirConexoesAdicionais(db, desejadas, [&](int n) {
        iniciados = execucao.AbrirPostos(n, [&]() -> std::unique_ptr<TExecucaoLadoALado::TPosto> {
            return std::make_unique<TPostoConexao>(origem, QStringLiteral("%1_posto_%2").arg(origem).arg(serie++), fazer);
        });
    });
    // Stays 0 when AbrirConexoesAdicionais never calls back.
    return iniciados;
}
