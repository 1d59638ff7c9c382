#pragma once
#include <QObject>
#include <QSqlDatabase>
#include <QString>

class QStandardItemModel;
class TDMConexao;
struct TArquivoIni;

// The company list of the login: each database of the server that this role may enter and that
// holds a company (an employer table it may read) is listed by its employer's name ("CADASTRAR
// EMITENTE" when it has none). The list is read on the server's "postgres" database, else on the
// company's of arquivo.ini.
class TDMListaBancos : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *NomeConexaoLogin = "DBLogin";
    enum Coluna { ColEmpresa = 0, ColBanco = 1 };

    explicit TDMListaBancos(QObject *parent = nullptr);
    ~TDMListaBancos() override;

    static TDMListaBancos *instancia();

    // DBLogin: the connection that visits each company database while the list is built.
    QSqlDatabase DBLogin() const;
    // QListaEmpresas: columns empresa and banco, in the order the server lists the databases.
    QStandardItemModel *QListaEmpresas = nullptr;

    // Builds the list through conexao's DBPostgres (server settings from ini), which stays
    // connected to the database the list was read on; no visit stays open. False when the server
    // cannot be reached or no database answered; Falha() then says in Portuguese why and what an
    // administrator grants.
    bool Listar(TDMConexao &conexao, const TArquivoIni &ini);
    QString Falha() const { return m_falha; }

    // Row of a database in the list, -1 when it is not listed.
    int LinhaDoBanco(const QString &banco) const;
    QString Banco(int linha) const;
    QString Empresa(int linha) const;

    // Disconnects DBLogin (after a successful login).
    void DesconectarLogin();

private:
    bool visitar(const TArquivoIni &ini, const QString &banco, QString &empresa);

    QString m_falha;
};
