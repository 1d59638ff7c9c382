#pragma once
#include "shell/framework/cadastro.h"
#include "timekeeping/ponto/registrosponto.h"

#include <QHash>

#include <optional>

// The day-record register (repgerenciamentodeponto).
const TDescricaoCadastro &DescricaoGerenciamentoPonto();

// The punch management: the register routines of day records and the punch grid over the
// day records' logic (rebuild, punch loader, totals). Its data module holds the named queries
// of the punch windows.
class TREP_Gerenciamento_Ponto : public TModuloCadastro, public TRegistrosPonto
{
public:
    explicit TREP_Gerenciamento_Ponto(TJanelasCadastro janelas, const QSqlDatabase &db = QSqlDatabase());

    // A query of the data module by its name ("QPontosCadastrados", "QFaltaJustificada", ...);
    // the grid is DM()->QLista (QListaREP_Gerenciamento_Ponto). Null before CriarDM.
    DataSet *Consulta(const QString &nome) const;
    DataSet *QListaREP_Gerenciamento_Ponto() const;

    // Rebuilds the period when needed (the question, "Deseja Recalcular os Pontos de <nome>?",
    // goes through MostrarAlerta), then opens
    // the grid on it. False when the arguments are missing or the rebuild failed (logged).
    bool OrganizarPontos(const QDate &datainicial, const QDate &datafinal, int codfuncionario,
                         const QString &quemchamou, bool RecalcularPonto);
    // The same decision and question for each employee of codigos, in its order, then the
    // periods to rebuild rebuilt by groups (RecalcularFuncionarios); the grid is left as it is.
    // The employees whose rebuild failed are named in one message, each with his reason, and
    // logged with the whole error; they keep their records, the others are rebuilt.
    void OrganizarPontosFuncionarios(const QDate &datainicial, const QDate &datafinal, const QList<int> &codigos,
                                     const QString &quemchamou, bool RecalcularPonto);

    // Rebuilds the days around the grid's current row, the period totals, and reopens the grid.
    void AtualizaRegistro(const QDate &dtpInicial, const QDate &dtpFinal, int codfuncionario);
    // Opens the grid with no rows.
    void Inicializar();

    // Recomputes the grid's current row (day data) from the times it holds and applies it.
    void AtualizarFaltasExtras(const QDate &data, int codfunc, int codhorario);

    // While one lives, OrganizarPontos asks once ("Deseja Recalcular os Pontos dos Funcionários
    // Escolhidos?") and keeps the answer for every later employee: a print over several
    // employees asks once.
    class UmaPergunta
    {
    public:
        explicit UmaPergunta(TREP_Gerenciamento_Ponto &modulo) : m_modulo(modulo) { m_modulo.m_lembrarResposta = true; }
        ~UmaPergunta()
        {
            m_modulo.m_lembrarResposta = false;
            m_modulo.m_resposta.reset();
        }
        UmaPergunta(const UmaPergunta &) = delete;
        UmaPergunta &operator=(const UmaPergunta &) = delete;

    private:
        TREP_Gerenciamento_Ponto &m_modulo;
    };

protected:
    void AoCriarDM(TDMCadastro &dm) override;

private:
    void abrirGrade(const QDate &d1, const QDate &d2, int codfuncionario);
    // Whether an employee's period is rebuilt (DecidirRecalculo; the question, naming him,
    // asked when it says so).
    bool recalcular(bool periodoCompleto, const QString &quemchamou, const TConfiguracaoPonto &config,
                    bool RecalcularPonto, int codfuncionario);

    QHash<QString, DataSet *> m_consultas;
    bool m_lembrarResposta = false;
    std::optional<bool> m_resposta;
};

// The windows of day records: "Cadastro de Ponto", the search and the history.
TJanelasCadastro JanelasGerenciamentoPonto();

// The program's punch management (main connection), made on first use.
TREP_Gerenciamento_Ponto &REP_Gerenciamento_Ponto();
