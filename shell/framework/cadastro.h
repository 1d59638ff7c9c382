#pragma once
#include "core/dados/datasource.h"
#include "shell/framework/descricaocadastro.h"
#include "shell/framework/formhelpers.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

class QLineEdit;
class TDBEditC;
class TDBLookupComboBoxC;
class TModuloCadastro;

// What the module routines hand to and read from a register's list, register, search and
// history windows. The base windows inherit it.
class TJanelaRegistro
{
public:
    virtual ~TJanelaRegistro() = default;
    DataSource *ListaChamada = nullptr; // the calling list (register and search windows)
    QString Modulo;                     // list, search and history windows
    QString CampoCodigo;                // search window
    QString Campo;                      // search window: the column whose value is wanted
    int CodigoSelecionado = 0;          // history window: the record shown
    int CodigoPai = 0;                  // register window of a child record: the parent's code
    QString CampoPai;                   // and its key column
    int codigo = 0;                     // search window's answer, 0 for none
    QString ValorCampo;                 // search window's answer for Campo
};

// Makes one window of a register (owned by the caller, shown modally).
using FabricaJanela = std::function<QDialog *(TModuloCadastro &modulo)>;

// Makes the list of a child register's records inside Painel of its parent's register
// window, for the parent CodigoPai shown through DSPai (owned by the panel).
using FabricaListaFilho =
    std::function<QWidget *(TModuloCadastro &modulo, QWidget *Painel, int CodigoPai, DataSource *DSPai)>;

// The windows a module opens; a register without one of them leaves it empty.
struct TJanelasCadastro {
    FabricaJanela CriarLista, CriarCadastro, CriarPesquisa, CriarHistorico;
    FabricaListaFilho CriarListaFilho;
};

// The data module of a register: its queries on the company connection, named as its
// description says.
class TDMCadastro : public QObject
{
    Q_OBJECT
public:
    TDMCadastro(const TDescricaoCadastro &d, const QSqlDatabase &db, QObject *parent = nullptr);

    DataSet *QLista = nullptr;
    DataSource *DSLista = nullptr;
    DataSet *Tab = nullptr; // the record being edited: cached updates, key from the database
    DataSet *QPesquisa = nullptr;
    DataSet *QListaLoockup = nullptr;
    DataSource *DSListaLoockup = nullptr;
    DataSet *QHistoricoRegistro = nullptr;
    DataSet *TabConfiguracao = nullptr; // null when the register has no settings query
};

// The module base class: GravaCadastro and CancelarCadastro, which every register's save and
// cancel end in. They use no instance data.
class TCadastro
{
public:
    virtual ~TCadastro() = default;

    // Writes the history row and the change in one transaction (insert or edit state only),
    // then closes the window with the success message and repositions the calling list.
    // A register's own writes join that transaction through Ganchos; a failure of one undoes the
    // whole save. False when nothing was saved.
    struct TGanchosGravacao {
        std::function<void(bool Insercao)> AntesDeAplicar; // before the change is written
        std::function<void(bool Insercao)> DepoisDeAplicar;
    };
    static bool GravaCadastro(DataSource *ListaChamada, const QString &Modulo, const QString &Tabela,
                              DataSet *TabCadastro, const QString &CampoCodigo, QWidget *Formulario,
                              bool FecharCadastro, const TGanchosGravacao &Ganchos = {});
    // Gives a cancelled insert's number back to the sequence and says so.
    static void CancelarCadastro(const QString &Modulo, const QString &Tabela, DataSet *TabCadastro,
                                 const QString &CampoCodigo);
};

// The routines every register has, driven by its description and opening the windows it is
// given. Registers with more logic derive from it and override the hooks or the routines.
class TModuloCadastro : public TCadastro
{
public:
    TModuloCadastro(TDescricaoCadastro descricao, TJanelasCadastro janelas, const QSqlDatabase &db = QSqlDatabase());
    ~TModuloCadastro() override;

    const TDescricaoCadastro &Descricao() const { return m_d; }
    const TJanelasCadastro &Janelas() const { return m_janelas; }
    QString Modulo() const { return m_d.Modulo; }
    QString Tabela() const { return m_d.Tabela; }
    QString CampoCodigo() const { return m_d.CampoCodigo; }
    QSqlDatabase database() const;
    TDMCadastro *DM() const { return m_dm.get(); }

    virtual void CriarDM();
    virtual void ChamaLista();
    virtual void ChamaCadastro(DataSource *ListaChamada);
    virtual void ChamaHistorico(DataSource *ListaChamada);
    virtual void Novo(DataSource *ListaChamada);
    virtual void Alterar(DataSource *ListaChamada);
    virtual void Excluir(DataSource *ListaChamada);
    virtual void Gravar(bool FecharCadastro);
    virtual void Cancelar();
    virtual void Lista(TDBLookupComboBoxC *LCLista);
    virtual void Pesquisa(DataSource *ListaChamada);
    virtual void Pesquisa(TDBLookupComboBoxC *LCLista);
    virtual void Pesquisa(TDBEditC *DBEdit, const QString &Campo);
    virtual void Pesquisa(QLineEdit *Edit, const QString &Campo);

    // A child register (CampoPai in its description), whose records belong to the parent
    // record CodigoPai: the list embedded in a panel of the parent's register window (a list
    // already shown is freed first), freed again by LiberaLista; new, change and delete of
    // one of the parent's records, in the small register window.
    virtual void ChamaLista(QWidget *Painel, int CodigoPai, DataSource *DSPai);
    virtual void LiberaLista();
    virtual void Novo(DataSource *ListaChamada, int CodigoPai);
    virtual void Alterar(DataSource *ListaChamada, int CodigoPai);
    virtual void Excluir(DataSource *ListaChamada, int CodigoPai);

    // The windows while they are shown (the design's global instance variables).
    QPointer<QDialog> FLista, FCadastro, FPesquisa, FHistorico;
    QPointer<QWidget> FListaFilho;

protected:
    // The register's own checks and questions between the required-field check and the
    // duplicate test: false (a refusal, or "no" to a question) stops the save.
    virtual bool ConfirmacoesProprias() { return true; }
    // The register's own checks, between the duplicate test and the save.
    virtual bool VerificacoesProprias() { return true; }
    // The parent record of the child record being worked on (0 for a register without one).
    int CodigoPaiAtual() const { return m_codigoPai; }
    // Extra queries of a register's data module.
    virtual void AoCriarDM(TDMCadastro &) {}
    // Fills a new record right after Novo appends it.
    virtual void PreencherNovo(DataSet &) {}
    // The register's own writes that join the save's transaction.
    virtual TGanchosGravacao GanchosGravacao() { return {}; }
    // Rows of other tables that go with a record being deleted: asks what it must before the
    // deletion and returns the writes that join the deletion's transaction.
    virtual std::function<void()> ExclusaoVinculada(const QVariant &) { return {}; }

    // Creates a window, lets preparar fill it, shows it modally and frees it (also when an
    // exception passes); depois reads it before it is freed.
    void executarJanela(const FabricaJanela &fabrica, QPointer<QDialog> &global, const QString &nome,
                        const std::function<void(TJanelaRegistro *)> &preparar,
                        const std::function<void(TJanelaRegistro *)> &depois = {});

private:
    // The search window with CampoCodigo and Modulo filled, then whatever preencher adds;
    // depois reads the choice. Frees memory afterwards.
    void pesquisar(const std::function<void(TJanelaRegistro &)> &preencher,
                   const std::function<void(TJanelaRegistro *)> &depois);
    // The search window for one column: devolver gets its value when a record was chosen.
    void pesquisarCampo(const QString &Campo, const std::function<void(const QString &)> &devolver);

    // Closes Tab and opens it on one record (key codigo, the current parent for a child register).
    void abrirRegistro(const QVariant &codigo);

    TDescricaoCadastro m_d;
    TJanelasCadastro m_janelas;
    int m_codigoPai = 0;
    QSqlDatabase m_db;
    std::unique_ptr<TDMCadastro> m_dm;
};

// Registers the routines the module's description names (Acoes) in the action registry under
// Nomes.Unidade + "." + routine: "ChamaLista" (Acoes::Rotina), "Lista" (Acoes::ListaLookup) and
// "Pesquisa" (Acoes::PesquisaLookup). The module must outlive the registration. Raises on a
// routine it does not know.
void RegistrarAcoes(TModuloCadastro &modulo);
