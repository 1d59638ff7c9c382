#pragma once
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

// The ordered list of schema scripts compiled into the program (index 0 first).
QStringList TotasAtualizacoes();

// The schema upgrade: runs, in order, every script after the one whose index the database
// keeps in configuracao.versaobanco (-1 when empty), one statement at a time with failing
// statements skipped, and writes the index after each script. Runs on a second connection
// ("ConnectLocal") with the settings of the main one.
class TDMAtualizacao : public QObject
{
    Q_OBJECT
public:
    explicit TDMAtualizacao(QObject *parent = nullptr);
    ~TDMAtualizacao() override;

    // The scripts to apply; TotasAtualizacoes() unless replaced.
    QStringList ListaAtualizacoes;

    // Progress: Inicio before the first pending script (with the number of scripts),
    // Etapa before each one (index, last index), Fim after the last.
    std::function<void(int total)> Inicio;
    std::function<void(int indice, int ultimo)> Etapa;
    std::function<void()> Fim;

    // Connects ConnectLocal with the settings of origem and reads the stored version. False when
    // it cannot connect; raises when the version cannot be read or is no place in the list.
    bool AbrirBancoLocal(const QSqlDatabase &origem);
    int VersaoBanco() const { return m_versao; }

    // Applies the pending scripts up to index ate (all when negative). Never raises; an error
    // outside the statements ends the routine (logged) and the versions already written stay.
    // True when the routine ran to its end.
    bool AtualizarBanco(const QSqlDatabase &origem, int ate = -1);

    QString NomeConexaoLocal() const { return m_conexao; }

private:
    void gravarVersao(int indice);

    QString m_conexao;
    int m_versao = -1;
    int m_codConfiguracao = 0;
};

// The start-up routine: brings the schema of the main connection up to date with the
// progress window. The executable check belongs to the update service and is not run here.
void VerificarAtualizacao(bool verificarExecutavel = false, bool atualizarBanco = true);
