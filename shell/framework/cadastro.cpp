/*
 * Builds a register's data module from its description and runs the register routines: list,
 * register, search and history windows shown modally; new, change and delete of a record; save and
 * cancel. TDMCadastro makes the queries: the list, the record Tab with cached updates, search,
 * lookup, history and an optional settings query. TModuloCadastro makes that module once in
 * CriarDM, which each routine that touches m_dm calls first. Novo and Alterar open Tab on one
 * record through abrirRegistro and then show the register window. From that window, Gravar runs
 * the checks and hands Tab to the static GravaCadastro, which writes the history row and the
 * change in one transaction. Each routine runs its body inside guarded, named by module, table and
 * routine, and Falhar raises inside it.
 */
#include "shell/framework/cadastro.h"

#include "core/base/interacao.h"
#include "core/base/processos.h"
#include "shell/framework/controles.h"
#include "core/base/erros.h"
#include "core/dados/historico.h"
#include "core/dados/transacao.h"
#include "shell/acoes/acoes.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace {

// Runs after the list, register and search windows have closed and been freed.
void liberarMemoria()
{
    LiberaMemoria();
}

// Closes a register window the program's way (the windows refuse their border's close).
void fecharJanela(QWidget *w)
{
    // A dialog ends its exec loop with Accepted, which returns control to executarJanela. Any
    // other widget is closed, and a null pointer does nothing.
    if (auto *d = qobject_cast<QDialog *>(w))
        d->done(QDialog::Accepted);
    else if (w)
        w->close();
}

// A lookup bound to a read-only field is left alone by the list and the search.
bool campoSomenteLeitura(const TDBLookupComboBoxC *LCLista)
{
    // With no data source, no data set or no field name, the lookup counts as writable, so it
    // stays enabled and can be searched.
    if (!LCLista->dataSource() || !LCLista->dataSource()->dataSet() || LCLista->dataField().isEmpty())
        return false;
    const Field *f = LCLista->dataSource()->dataSet()->findField(LCLista->dataField());
    return f && f->readOnly;
}

// Matches "order by" as whole words, with any whitespace between them and in any case, anywhere in
// the SQL. "select * from t ORDER  BY nome" gives true, so the list keeps the query's own order.
bool ordenadaPelaConsulta(const QString &sql)
{
    // Static, so the pattern is compiled once for every call.
    static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b"), QRegularExpression::CaseInsensitiveOption);
    return sql.contains(orderBy);
}

DataSet *novaConsulta(QObject *dono, const QString &nome, const QString &sql, const QSqlDatabase &db,
                      const QList<FieldMeta> &campos)
{
    auto *ds = new DataSet(dono, db);
    ds->setObjectName(nome);
    ds->setSql(sql);
    ds->setFieldMeta(campos);
    return ds;
}

} // namespace

// ---------------------------------------------------------------- data module

TDMCadastro::TDMCadastro(const TDescricaoCadastro &d, const QSqlDatabase &db, QObject *parent)
    : QObject(parent)
{
    // Every object below gets the name the description gives it.
    const TNomesCadastro &n = d.Nomes;
    setObjectName(n.DataModule);
    QLista = novaConsulta(this, n.QLista, d.SqlLista, db, d.Colunas);
    QLista->setUpdateTable(QString(), {d.CampoCodigo}); // the key only finds the row again after a refresh
    // A list whose query gives no order is in key order, also after an insert or an edit (the
    // database returns a changed row last).
    if (!ordenadaPelaConsulta(d.SqlLista))
        QLista->setDefaultOrder(d.CampoCodigo);
    DSLista = new DataSource(this, QLista);
    DSLista->setObjectName(n.DSLista);

    // Tab writes to d.Tabela, keyed by the code column. With cached updates its changes stay
    // pending until applyUpdates in GravaCadastro or Excluir, or are dropped by cancelUpdates or
    // cancel.
    Tab = novaConsulta(this, n.Tab, d.SqlRegistro, db, d.CamposRegistro());
    Tab->setUpdateTable(d.Tabela, {d.CampoCodigo});
    Tab->setCachedUpdates(true);

    // Unlike the list, the search query is always put in key order, whatever its SQL says.
    QPesquisa = novaConsulta(this, n.QPesquisa, d.SqlPesquisa, db, d.Colunas);
    QPesquisa->setDefaultOrder(d.CampoCodigo);
    QListaLoockup = novaConsulta(this, n.QListaLoockup, d.SqlLookup, db, d.Colunas);
    DSListaLoockup = new DataSource(this, QListaLoockup);
    DSListaLoockup->setObjectName(n.DSListaLoockup);
    QHistoricoRegistro = novaConsulta(this, n.QHistoricoRegistro, d.SqlHistorico, db, {});
    // Without settings SQL, TabConfiguracao stays null, and CriarDM checks for that before using
    // it.
    if (!d.SqlConfiguracao.isEmpty())
        TabConfiguracao = novaConsulta(this, n.TabConfiguracao, d.SqlConfiguracao, db, {});
}

// ---------------------------------------------------------------- TCadastro

bool TCadastro::GravaCadastro(DataSource *ListaChamada, const QString &Modulo, const QString &Tabela,
                              DataSet *TabCadastro, const QString &CampoCodigo, QWidget *Formulario,
                              bool FecharCadastro, const TGanchosGravacao &Ganchos)
{
    // The result is guarded's, so it is false when the body raised.
    return guarded(Modulo, Tabela, QStringLiteral("Gravar"), [&] {
        if (!TabCadastro)
            Falhar(QStringLiteral("Registro não informado."));
        // In browse state nothing is written, but the window still closes and the list is still
        // refreshed.
        if (TabCadastro->isEditing()) {
            // What is still typed in a control belongs to the record (and to its history).
            for (TOpcoesC *c : ControlesDoFormulario(Formulario))
                c->gravarPendente();
            // The kind of change is read before applyUpdates, which leaves insert or edit state.
            const int tipo = TabCadastro->state() == DataSetState::Insert ? thInsercao : thAlteracao;
            const int codigo = TabCadastro->value(CampoCodigo).toInt();
            // Falhar or a database error in a hook or in applyUpdates skips t.confirmar, so the
            // history row and the change are not confirmed alone.
            Transacao t(TabCadastro->database());
            GravarHistorico(*TabCadastro, Modulo, Tabela, tipo, 0, codigo);
            if (Ganchos.AntesDeAplicar)
                Ganchos.AntesDeAplicar(tipo == thInsercao);
            TabCadastro->applyUpdates();
            if (Ganchos.DepoisDeAplicar)
                Ganchos.DepoisDeAplicar(tipo == thInsercao);
            t.confirmar();
        }
        // The window closes before the message, so the message is not shown over the window.
        if (FecharCadastro) {
            fecharJanela(Formulario);
            MostrarAlerta(QStringLiteral("Operação realizada com sucesso!"), TAPressioneESC);
        }
        // The key is read from Tab after the write. When the database gave a new record the key
        // 57, the refreshed list moves to 57.
        if (ListaChamada && ListaChamada->dataSet() && ListaChamada->dataSet()->isActive()) {
            DataSet *lista = ListaChamada->dataSet();
            lista->refresh();
            lista->locate(CampoCodigo, TabCadastro->value(CampoCodigo));
        }
    });
}

void TCadastro::CancelarCadastro(const QString &Modulo, const QString &Tabela, DataSet *TabCadastro,
                                 const QString &CampoCodigo)
{
    // Only an insert gives its code back to the sequence. An edit that is cancelled only shows the
    // message.
    guarded(Modulo, Tabela, QStringLiteral("Cancelar"), [&] {
        if (TabCadastro && TabCadastro->state() == DataSetState::Insert)
            AtualizaSequencia(Tabela, CampoCodigo, TabCadastro->value(CampoCodigo).toLongLong(), TabCadastro->database());
        MostrarAlerta(QStringLiteral("Operação Cancelada Com Sucesso!"), TAPressioneESC);
    });
}

// ---------------------------------------------------------------- generic module

TModuloCadastro::TModuloCadastro(TDescricaoCadastro descricao, TJanelasCadastro janelas, const QSqlDatabase &db)
    : m_d(std::move(descricao))
    , m_janelas(std::move(janelas))
    , m_db(db)
{
}

TModuloCadastro::~TModuloCadastro() = default;

QSqlDatabase TModuloCadastro::database() const
{
    // An invalid connection (the constructor's default) falls back to the default connection,
    // checked again on each call.
    return m_db.isValid() ? m_db : DefaultConnection();
}

void TModuloCadastro::CriarDM()
{
    // The module is made once, and AoCriarDM runs only then. The settings table is refreshed on
    // every call when it is open and has rows.
    guarded(m_d.Modulo, m_d.Tabela, QStringLiteral("CriarDM"), [&] {
        if (!m_dm) {
            m_dm = std::make_unique<TDMCadastro>(m_d, database());
            AoCriarDM(*m_dm);
        }
        if (m_dm->TabConfiguracao && m_dm->TabConfiguracao->isActive() && !m_dm->TabConfiguracao->isEmpty())
            m_dm->TabConfiguracao->refresh();
    });
}

void TModuloCadastro::executarJanela(const FabricaJanela &fabrica, QPointer<QDialog> &global, const QString &nome,
                                     const std::function<void(TJanelaRegistro *)> &preparar,
                                     const std::function<void(TJanelaRegistro *)> &depois)
{
    // The unique_ptr frees the window on a normal return and when an exception passes. A missing
    // factory, or one that returns null, raises.
    std::unique_ptr<QDialog> janela(fabrica ? fabrica(*this) : nullptr);
    if (!janela)
        Falhar(QStringLiteral("Janela não disponível em %1.").arg(m_d.Modulo));
    if (!nome.isEmpty())
        janela->setObjectName(nome);
    // The public pointer names the window only while it is shown. Gravar and Cancelar reach the
    // register window through it.
    global = janela.get();
    // Null when the window does not derive from TJanelaRegistro, which is why every preparar and
    // depois checks j.
    auto *jr = dynamic_cast<TJanelaRegistro *>(janela.get());
    try {
        if (preparar)
            preparar(jr);
        // exec's result is ignored, so depois runs whether the window was accepted or rejected.
        janela->exec();
        if (depois)
            depois(jr);
    } catch (...) {
        global = nullptr;
        throw;
    }
    global = nullptr;
}

void TModuloCadastro::ChamaLista()
{
    // CriarDM runs under its own guarded before this routine's guarded.
    CriarDM();
    guarded(m_d.Modulo, m_d.Tabela, QStringLiteral("ChamaLista"), [&] {
        executarJanela(m_janelas.CriarLista, FLista, m_d.Nomes.FLista, [&](TJanelaRegistro *j) {
            if (j)
                j->Modulo = m_d.Modulo;
        });
        liberarMemoria();
    });
}

void TModuloCadastro::ChamaCadastro(DataSource *ListaChamada)
{
    CriarDM();
    guarded(m_d.Modulo, m_d.Tabela, QStringLiteral("ChamaCadastro"), [&] {
        executarJanela(m_janelas.CriarCadastro, FCadastro, m_d.Nomes.FCadastro, [&](TJanelaRegistro *j) {
            if (j) {
                j->ListaChamada = ListaChamada;
                // m_codigoPai keeps the value from the last child call (ChamaLista with a panel,
                // or the CodigoPai overloads), and is 0 if there was none.
                j->CodigoPai = m_codigoPai;
                j->CampoPai = m_d.CampoPai;
            }
        });
        liberarMemoria();
    });
}

// No CriarDM here. The code comes from the calling list's current row, or is 0 without an active
// list.
void TModuloCadastro::ChamaHistorico(DataSource *ListaChamada)
{
    guarded(m_d.Modulo, m_d.Tabela, QStringLiteral("ChamaHistorico"), [&] {
        int codigo = 0;
        if (ListaChamada && ListaChamada->dataSet() && ListaChamada->dataSet()->isActive())
            codigo = ListaChamada->dataSet()->value(m_d.CampoCodigo).toInt();
        executarJanela(m_janelas.CriarHistorico, FHistorico, m_d.Nomes.FHistorico, [&](TJanelaRegistro *j) {
            if (j) {
                j->Modulo = m_d.Modulo;
                j->CodigoSelecionado = codigo;
            }
        });
    });
}

// Needs m_dm. Tab is closed first so the new parameters apply when it opens again.
void TModuloCadastro::abrirRegistro(const QVariant &codigo)
{
    DataSet *tab = m_dm->Tab;
    tab->close();
    tab->setParam(m_d.CampoCodigo, codigo);
    // The parent key is set only when the record SQL has a parameter for it.
    if (!m_d.CampoPai.isEmpty() && tab->hasParam(m_d.CampoPai))
        tab->setParam(m_d.CampoPai, m_codigoPai);
    tab->open();
}

void TModuloCadastro::Novo(DataSource *ListaChamada)
{
    CriarDM();
    const bool ok = guarded(m_d.Modulo, m_d.Tabela, QStringLiteral("Novo"), [&] {
        // Tab is opened on key 0 and one row is appended. The parent column is filled before
        // PreencherNovo, so the hook already sees it.
        abrirRegistro(0);
        DataSet *tab = m_dm->Tab;
        tab->append();
        if (!m_d.CampoPai.isEmpty())
            tab->setValue(m_d.CampoPai, m_codigoPai);
        PreencherNovo(*tab);
    });
    // The register window opens only when guarded reports that the preparation completed.
    if (ok)
        ChamaCadastro(ListaChamada);
}

void TModuloCadastro::Alterar(DataSource *ListaChamada)
{
    CriarDM();
    // Set only after Tab reached edit state, so an empty list shows the alert and opens no window.
    bool abrir = false;
    guarded(m_d.Modulo, m_d.Tabela, QStringLiteral("Alterar"), [&] {
        DataSet *lista = ListaChamada ? ListaChamada->dataSet() : nullptr;
        if (!lista || !lista->isActive() || lista->isEmpty()) {
            MostrarAlerta(QStringLiteral("Não Existe Informação A Ser Alterada!"), TAPressioneESC);
            return;
        }
        abrirRegistro(lista->value(m_d.CampoCodigo));
        m_dm->Tab->edit();
        abrir = true;
    });
    if (abrir)
        ChamaCadastro(ListaChamada);
}

void TModuloCadastro::Excluir(DataSource *ListaChamada)
{
    CriarDM();
    const bool ok = guarded(m_d.Modulo, m_d.Tabela, QStringLiteral("Excluir"), [&] {
        DataSet *lista = ListaChamada ? ListaChamada->dataSet() : nullptr;
        if (!lista || !lista->isActive() || lista->isEmpty()) {
            MostrarAlerta(QStringLiteral("Não Existe Informação A Ser Excluída!"), TAPressioneESC);
            return;
        }
        // A "no" or an empty list returns from the lambda without raising.
        if (!MostrarAlerta(QStringLiteral("Deseja Excluir O Registro Selecionado?"), TASimNao))
            return;
        const QVariant codigo = lista->value(m_d.CampoCodigo);
        abrirRegistro(codigo);
        DataSet *tab = m_dm->Tab;
        // An empty Tab means the key from the list no longer has a row in the table.
        if (tab->isEmpty())
            Falhar(QStringLiteral("O registro %1 não foi encontrado em %2.").arg(codigo.toString(), m_d.Tabela));
        // Each reference reads "table.column...". For "pedidos.cliente" it checks table pedidos,
        // column cliente. The first table that uses the code stops the deletion.
        for (const QString &ref : m_d.ReferenciasExclusao) {
            const QString tabela = ref.section(QLatin1Char('.'), 0, 0);
            if (RegistroReferenciado(tab->database(), tabela, ref.section(QLatin1Char('.'), 1), codigo))
                Falhar(QStringLiteral("O registro %1 de %2 é usado em %3.").arg(codigo.toString(), m_d.Tabela, tabela));
        }
        // Asked before the transaction starts, so any questions it puts are answered outside the
        // transaction.
        const std::function<void()> vinculada = ExclusaoVinculada(codigo);
        {
            // The history row and the deletion land together or not at all.
            Transacao t(tab->database());
            if (vinculada)
                vinculada();
            GravarHistorico(*tab, m_d.Modulo, m_d.Tabela, thExclusao, 0, codigo.toInt());
            tab->remove();
            tab->applyUpdates();
            t.confirmar();
        }
        // The code goes back to the sequence only after the deletion is confirmed, and only when
        // the description asks for it.
        if (m_d.DevolveCodigoExcluido)
            AtualizaSequencia(m_d.Tabela, m_d.CampoCodigo, codigo.toLongLong(), tab->database());
        // With rows 3, 5 and 8 and 5 deleted, the list moves to 3, remembers it, refreshes and
        // finds 3 again.
        if (lista->isEmpty()) {
            lista->refresh();
        } else {
            lista->prior();
            const QVariant anterior = lista->value(m_d.CampoCodigo);
            lista->refresh();
            lista->locate(m_d.CampoCodigo, anterior);
        }
    }, false);
    // Drops Tab's pending removal and shows the description's failure message. m_dm is checked
    // because CriarDM itself may have failed.
    if (!ok) {
        if (m_dm && m_dm->Tab->isActive())
            m_dm->Tab->cancelUpdates();
        MostrarAlerta(m_d.MensagemFalhaExclusao, TAPressioneESC);
    }
}

void TModuloCadastro::Gravar(bool FecharCadastro)
{
    CriarDM();
    // FCadastro is set only while the register window is shown, so Gravar works from inside that
    // window.
    QWidget *form = FCadastro;
    bool prosseguir = false;
    guarded(m_d.Modulo, m_d.Tabela, QStringLiteral("Gravar"), [&] {
        if (!form)
            Falhar(QStringLiteral("A janela de cadastro não está aberta."));
        // The checks short-circuit in this order, so the first false skips the rest and the save.
        prosseguir = VerificaCamposObrigatorios(form) && ConfirmacoesProprias()
            && VerificaRegistroExistente(m_d.Tabela, m_d.CampoCodigo, m_d.CampoPai, form)
            && VerificacoesProprias();
    });
    if (!prosseguir)
        return;
    auto *jr = dynamic_cast<TJanelaRegistro *>(form);
    // The calling list comes from the window, which got it in ChamaCadastro. GravaCadastro runs
    // under its own guarded.
    GravaCadastro(jr ? jr->ListaChamada : nullptr, m_d.Modulo, m_d.Tabela, m_dm->Tab, m_d.CampoCodigo, form,
                  FecharCadastro, GanchosGravacao());
}

void TModuloCadastro::Cancelar()
{
    CriarDM();
    // Runs before cancel because it reads Tab's insert state and code, which cancel would discard.
    CancelarCadastro(m_d.Modulo, m_d.Tabela, m_dm->Tab, m_d.CampoCodigo);
    guarded(m_d.Modulo, m_d.Tabela, QStringLiteral("Cancelar"), [&] {
        fecharJanela(FCadastro);
        m_dm->Tab->cancel();
    });
}

void TModuloCadastro::ChamaLista(QWidget *Painel, int CodigoPai, DataSource *DSPai)
{
    CriarDM();
    guarded(m_d.Modulo, m_d.Tabela, QStringLiteral("ChamaLista"), [&] {
        // A list already shown is freed first. Deleting null does nothing, and the QPointer clears
        // itself.
        delete FListaFilho.data();
        if (!m_janelas.CriarListaFilho)
            Falhar(QStringLiteral("Lista não disponível em %1.").arg(m_d.Modulo));
        // Set before the factory runs, so Novo, Alterar and ChamaCadastro started from that list
        // use this parent.
        m_codigoPai = CodigoPai;
        FListaFilho = m_janelas.CriarListaFilho(*this, Painel, CodigoPai, DSPai);
    });
}

void TModuloCadastro::LiberaLista()
{
    guarded(m_d.Modulo, m_d.Tabela, QStringLiteral("LiberaLista"), [&] { delete FListaFilho.data(); });
}

void TModuloCadastro::Novo(DataSource *ListaChamada, int CodigoPai)
{
    m_codigoPai = CodigoPai;
    // Goes through the virtual one-argument routine, so a derived override of it still runs.
    Novo(ListaChamada);
}

void TModuloCadastro::Alterar(DataSource *ListaChamada, int CodigoPai)
{
    m_codigoPai = CodigoPai;
    Alterar(ListaChamada);
}

void TModuloCadastro::Excluir(DataSource *ListaChamada, int CodigoPai)
{
    m_codigoPai = CodigoPai;
    Excluir(ListaChamada);
}

void TModuloCadastro::Lista(TDBLookupComboBoxC *LCLista)
{
    CriarDM();
    guarded(m_d.Modulo, m_d.Tabela, QStringLiteral("Lista"), [&] {
        DataSet *q = m_dm->QListaLoockup;
        // An open lookup query is refreshed and a closed one is opened, so every call reads the
        // rows again.
        if (q->isActive())
            q->refresh();
        else
            q->open();
        LCLista->setListSource(m_dm->DSListaLoockup);
        LCLista->setListField(m_d.CampoLookup);
        LCLista->setKeyField(m_d.CampoCodigo);
        // Only when the description asks for it: a read-only field disables the lookup, and any
        // other field enables it.
        if (m_d.ListaHabilitaControle)
            LCLista->setEnabled(!campoSomenteLeitura(LCLista));
    });
}

void TModuloCadastro::pesquisar(const std::function<void(TJanelaRegistro &)> &preencher,
                                const std::function<void(TJanelaRegistro *)> &depois)
{
    // Has no guarded of its own; each caller wraps it.
    executarJanela(
        m_janelas.CriarPesquisa, FPesquisa, m_d.Nomes.FPesquisa,
        [&](TJanelaRegistro *j) {
            if (j) {
                j->CampoCodigo = m_d.CampoCodigo;
                j->Modulo = m_d.Modulo;
                if (preencher)
                    preencher(*j);
            }
        },
        depois);
    liberarMemoria();
}

void TModuloCadastro::pesquisarCampo(const QString &Campo, const std::function<void(const QString &)> &devolver)
{
    pesquisar([&](TJanelaRegistro &j) { j.Campo = Campo; },
              [&](TJanelaRegistro *j) {
                  // A code of 0 means nothing was chosen, so devolver is not called.
                  if (j && j->codigo > 0)
                      devolver(j->ValorCampo);
              });
}

void TModuloCadastro::Pesquisa(DataSource *ListaChamada)
{
    CriarDM();
    guarded(m_d.Modulo, m_d.Tabela, QStringLiteral("Pesquisa"), [&] {
        pesquisar([&](TJanelaRegistro &j) { j.ListaChamada = ListaChamada; },
                  [&](TJanelaRegistro *j) { PesquisaPadrao(m_d.CampoCodigo, j ? j->codigo : 0, ListaChamada); });
    });
}

void TModuloCadastro::Pesquisa(TDBLookupComboBoxC *LCLista)
{
    CriarDM();
    guarded(m_d.Modulo, m_d.Tabela, QStringLiteral("Pesquisa"), [&] {
        if (campoSomenteLeitura(LCLista))
            return;
        // For a read-only field no window opens.
        pesquisar({}, [&](TJanelaRegistro *j) { PesquisaPadrao(j ? j->codigo : 0, LCLista); });
    });
}

void TModuloCadastro::Pesquisa(TDBEditC *DBEdit, const QString &Campo)
{
    CriarDM();
    guarded(m_d.Modulo, m_d.Tabela, QStringLiteral("Pesquisa"), [&] {
        const Field *f = DBEdit->link()->field();
        // An edit with no field counts as writable.
        if (f && f->readOnly)
            return;
        pesquisarCampo(Campo, [&](const QString &valor) { PesquisaPadrao(valor, DBEdit); });
    });
}

void TModuloCadastro::Pesquisa(QLineEdit *Edit, const QString &Campo)
{
    CriarDM();
    guarded(m_d.Modulo, m_d.Tabela, QStringLiteral("Pesquisa"), [&] {
        // A plain edit has no field, so its search always opens.
        pesquisarCampo(Campo, [&](const QString &valor) { PesquisaPadrao(valor, Edit); });
    });
}

void RegistrarAcoes(TModuloCadastro &modulo)
{
    const TDescricaoCadastro &d = modulo.Descricao();
    // The lambdas keep this pointer, so the module must outlive the registered actions.
    TModuloCadastro *m = &modulo;
    for (const QString &rotina : d.Acoes) {
        const QString nome = d.NomeAcao(rotina);
        // Four names are known. ChamaCadastro is registered without a calling list.
        if (rotina == QLatin1String("ChamaLista"))
            Acoes::Registrar<Acoes::Rotina>(nome, [m](QWidget *) { m->ChamaLista(); });
        else if (rotina == QLatin1String("ChamaCadastro"))
            Acoes::Registrar<Acoes::Rotina>(nome, [m](QWidget *) { m->ChamaCadastro(nullptr); });
        else if (rotina == QLatin1String("Lista"))
            Acoes::Registrar<Acoes::ListaLookup>(nome, [m](TDBLookupComboBoxC *c) { m->Lista(c); });
        else if (rotina == QLatin1String("Pesquisa"))
            Acoes::Registrar<Acoes::PesquisaLookup>(nome, [m](TDBLookupComboBoxC *c) { m->Pesquisa(c); });
        else
            Falhar(QStringLiteral("Rotina %1 não pode ser registrada.").arg(nome));
    }
}
