#include "core/dados/conexao.h"
#include "shell/atualizacao.h"

#include "core/base/errorlog.h"
#include "core/base/erros.h"
#include "core/dados/consultasql.h"
#include "core/dados/transacao.h"
#include "core/dados/travas.h"
#include "shell/scriptsql.h"

#include <QAtomicInt>
#include <QFile>
#include <QThread>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <optional>

namespace {

// The scripts the versions that kept only the count knew, in the order of the list since
// (0027 on came with the record of names). Never change this list: a database that kept only
// the count is read by it.
const char *const kScriptsContados[] = {
    "0000_configuracao.sql",     "0001_cadastros_base.sql",  "0002_funcionario.sql",
    "0003_seed_regimes_cidades.sql", "0004_janelas.sql",     "0005_relatorios_backup.sql",
    "0006_rep_cadastros.sql",    "0007_rephorario.sql",      "0008_repparametros.sql",
    "0009_repfuncionario.sql",   "0010_rep_relogios.sql",    "0011_rep_afd.sql",
    "0012_rep_gerenciamento.sql", "0013_rep_ausencias_banco.sql", "0014_rep_apuracao.sql",
    "0015_repconfiguracao.sql",  "0016_dia_do_trabalhador.sql", "0017_vigencia_pelo_cadastro.sql",
    "0018_apuracao_saldos.sql",  "0019_descricao_apuracao.sql", "0020_indice_afd_nsr.sql",
    "0021_indices_saldos.sql",   "0022_indice_afd_funcionario.sql", "0023_pis_das_marcacoes.sql",
    "0025_nsr_nuvem.sql",        "0026_pis_armazenado_brancos.sql",
};

// Short waits for another workstation's upgrade, between which the user may give up.
constexpr int kPassoEsperaMs = 250;

// Scripts that changed place in the list while only the count was kept: 0020 landed at index
// 19 before 0019 was put in front of it, 0025 at 23 before 0023 was. A database upgraded in
// between has one of each pair and not the other at that count, and the next upgrade by count
// ran the one it had again and never the other. From the lowest count at which a database may
// have one, what the script left behind tells.
struct TScriptMovido
{
    const char *nome;
    int versao;
    const char *vestigio;
};
const TScriptMovido kScriptsMovidos[] = {
    {"0019_descricao_apuracao.sql", 19,
     "select exists(select 1 from information_schema.columns where table_schema = current_schema()"
     " and table_name = 'reprelapuracaoponto' and column_name = 'feriasferiado' and character_maximum_length >= 100)"},
    {"0020_indice_afd_nsr.sql", 19, "select to_regclass('idx_repafdregistro3_codrep_nsr') is not null"},
    {"0023_pis_das_marcacoes.sql", 23, "select to_regprocedure('pis_armazenado(text)') is not null"},
    {"0025_nsr_nuvem.sql", 23,
     "select exists(select 1 from information_schema.columns where table_schema = current_schema()"
     " and table_name = 'repafdregistro3' and column_name = 'nsr_nuvem')"},
};

// The role may not change what it was asked to (must be owner, permission denied).
bool semPermissao(const QString &sqlstate)
{
    return sqlstate == u"42501";
}

// What a statement that makes something already there is refused with.
bool jaExiste(const QString &sqlstate)
{
    return sqlstate == u"42701" || sqlstate == u"42P06" || sqlstate == u"42P07" || sqlstate == u"42710"
           || sqlstate == u"42723";
}

bool ExisteTabela(const QSqlDatabase &db, const QString &tabela)
{
    QSqlQuery q = ExecutarConsulta(db, QStringLiteral("select to_regclass(?) is not null"), {tabela});
    return q.next() && q.value(0).toBool();
}

// The scripts a database that keeps only the count (configuracao.versaobanco, from before the
// names were kept) has: the first versao + 1 of those the count was kept for, in list order,
// except the scripts that moved, which are known by what they left behind (vestigio answers a
// catalogue query).
QSet<QString> ScriptsDaVersao(const QStringList &contados, int versao,
                              const std::function<bool(const QString &)> &vestigio)
{
    QSet<QString> aplicados;
    for (int i = 0; i <= versao && i < contados.size(); ++i)
        aplicados.insert(contados.at(i));
    for (const TScriptMovido &m : kScriptsMovidos) {
        const QString nome = QString::fromLatin1(m.nome);
        if (!contados.contains(nome))
            continue;
        aplicados.remove(nome);
        if (versao >= m.versao && vestigio(QString::fromLatin1(m.vestigio)))
            aplicados.insert(nome);
    }
    return aplicados;
}

}

QList<TScriptBanco> TotasAtualizacoes()
{
    QList<TScriptBanco> scripts;
    QFile lista(QStringLiteral(":/schema/lista.txt"));
    if (!lista.open(QIODevice::ReadOnly))
        return scripts;
    const QStringList nomes = QString::fromUtf8(lista.readAll()).split(QLatin1Char('\n'));
    for (QString nome : nomes) {
        nome = nome.trimmed();
        if (nome.isEmpty() || nome.startsWith(QLatin1Char('#')))
            continue;
        QFile f(QStringLiteral(":/schema/") + nome);
        // A listed script that is missing is never recorded as applied (the upgrade stops there).
        scripts.append({nome, f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString()});
    }
    return scripts;
}

TDMAtualizacao::TDMAtualizacao(QObject *parent)
    : QObject(parent)
    , ListaAtualizacoes(TotasAtualizacoes())
{
    for (const char *nome : kScriptsContados)
        ScriptsContados << QString::fromLatin1(nome);
    setObjectName(QStringLiteral("DMAtualizacao"));
    static QAtomicInt contador;
    m_conexao = QStringLiteral("ConnectLocal_%1").arg(contador.fetchAndAddRelaxed(1));
}

TDMAtualizacao::~TDMAtualizacao()
{
    if (QSqlDatabase::contains(m_conexao)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_conexao);
    }
}

bool TDMAtualizacao::AbrirBancoLocal(const QSqlDatabase &origem)
{
    QSqlDatabase db = QSqlDatabase::contains(m_conexao)
                          ? QSqlDatabase::database(m_conexao, false)
                          : NovaConexaoPostgres(m_conexao);
    db.close();
    db.setHostName(origem.hostName());
    db.setPort(origem.port());
    db.setUserName(origem.userName());
    db.setPassword(origem.password());
    db.setDatabaseName(origem.databaseName());
    db.setConnectOptions(QStringLiteral("application_name=ProntivexRetaguarda"));
    if (!db.open())
        return false;
    // The scripts' "IF EXISTS" notices are no news to anybody.
    ExecutarComando(db, QStringLiteral("set client_min_messages = warning"));
    lerEstado(db);
    return true;
}

// What the database has: the names it recorded, or what its count says it has.
void TDMAtualizacao::lerEstado(const QSqlDatabase &db)
{
    m_versao = -1;
    m_codConfiguracao = 0;
    m_aplicados.clear();
    m_temRegistro = false;
    m_temRegistro = ExisteTabela(db, QStringLiteral("scriptaplicado"));
    if (m_temRegistro) {
        QSqlQuery q = ExecutarConsulta(db, QStringLiteral("select nome from scriptaplicado"));
        while (q.next())
            m_aplicados.insert(q.value(0).toString());
    }
    // An empty database has no configuracao yet: the list starts from nothing.
    if (!ExisteTabela(db, QStringLiteral("configuracao")))
        return;
    int versao = -1;
    QSqlQuery q = ExecutarConsulta(
        db, QStringLiteral("select codconfiguracao, versaobanco from configuracao order by codconfiguracao limit 1"));
    if (q.next()) {
        m_codConfiguracao = q.value(0).toInt();
        const QString texto = q.value(1).toString().trimmed();
        if (!texto.isEmpty()) {
            bool ok = false;
            versao = texto.toInt(&ok);
            // Below -1 is no place in the list (and would index before its start).
            if (!ok || versao < -1)
                Falhar(QStringLiteral("Versão do banco de dados inválida: \"%1\".").arg(texto));
        }
    }
    if (!m_temRegistro) {
        m_aplicados = ScriptsDaVersao(ScriptsContados, versao, [&](const QString &sql) {
            QSqlQuery v = ExecutarConsulta(db, sql);
            return v.next() && v.value(0).toBool();
        });
    }
    m_versao = versaoAplicada();
}

int TDMAtualizacao::versaoAplicada() const
{
    int i = 0;
    while (i < ListaAtualizacoes.size() && m_aplicados.contains(ListaAtualizacoes.at(i).Nome))
        ++i;
    return i - 1;
}

// A database that kept only the count gets the names it was found to have before anything runs,
// so the finding is made once, on the schema the count describes.
void TDMAtualizacao::registrarInferidos()
{
    if (m_temRegistro)
        return;
    QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
    QStringList nomes;
    for (const TScriptBanco &s : std::as_const(ListaAtualizacoes))
        if (m_aplicados.contains(s.Nome))
            nomes << s.Nome;
    Transacao t(db);
    ExecutarComando(db, QStringLiteral("create table if not exists scriptaplicado (nome varchar(100) primary key,"
                                       " aplicadoem timestamp default now())"));
    ExecutarConsulta(db,
                     QStringLiteral("insert into scriptaplicado (nome) select unnest(cast(? as text[]))"
                                    " on conflict (nome) do nothing"),
                     {ArrayTextos(nomes)});
    t.confirmar();
    m_temRegistro = true;
}

// The script's name and the version, together.
void TDMAtualizacao::gravarAplicado(int indice)
{
    QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
    m_aplicados.insert(ListaAtualizacoes.at(indice).Nome);
    m_versao = versaoAplicada();
    const QString versao = QString::number(m_versao);
    Transacao t(db);
    ExecutarConsulta(db, QStringLiteral("insert into scriptaplicado (nome) values (?) on conflict (nome) do nothing"),
                     {ListaAtualizacoes.at(indice).Nome});
    if (m_codConfiguracao <= 0) {
        // The row did not exist when the upgrade began (the first script creates it).
        QSqlQuery q = ExecutarConsulta(
            db, QStringLiteral("select codconfiguracao from configuracao order by codconfiguracao limit 1"));
        if (q.next()) {
            m_codConfiguracao = q.value(0).toInt();
        } else {
            QSqlQuery novo = ExecutarConsulta(
                db, QStringLiteral("insert into configuracao (versaobanco) values (?) returning codconfiguracao"), {versao});
            if (novo.next())
                m_codConfiguracao = novo.value(0).toInt();
            t.confirmar();
            return;
        }
    }
    ExecutarConsulta(db, QStringLiteral("update configuracao set versaobanco = ? where codconfiguracao = ?"),
                     {versao, m_codConfiguracao});
    t.confirmar();
}

// Why a script was refused, for the user: the program's words first, then the server's own.
QString TDMAtualizacao::motivoRecusa(const TScriptBanco &script) const
{
    const QString codigo = CodigoExcecaoAtual();
    QString causa;
    if (jaExiste(codigo))
        causa = QStringLiteral(" Ele cria um objeto que já existe no banco de dados, feito fora das atualizações "
                               "do programa, e que por isso não é aproveitado como está.");
    return QStringLiteral("O script de atualização \"%1\" não pôde ser aplicado; nada dele foi gravado.%2 "
                          "Mensagem do servidor: %3")
        .arg(script.Nome, causa, MotivoExcecaoAtual());
}

std::optional<int> TDMAtualizacao::aplicar(const QSqlDatabase &db, const QList<int> &aAplicar)
{
    const int n = int(ListaAtualizacoes.size());
    if (Inicio)
        Inicio(n);
    int i = -1;
    try {
        registrarInferidos();
        for (const int indice : aAplicar) {
            i = indice;
            if (Etapa)
                Etapa(i, n - 1);
            const TScriptBanco &script = ListaAtualizacoes.at(i);
            if (script.Sql.trimmed().isEmpty())
                Falhar(QStringLiteral("O script de atualização %1 não está no programa.").arg(script.Nome));
            // The script and its record land together or not at all: one that did not run whole
            // is run again by the next upgrade, and the scripts after it, which may need it, wait.
            Transacao t(db);
            try {
                ExecutarScriptSql(db, script.Sql);
                gravarAplicado(i);
            } catch (const ErroBanco &) {
                if (semPermissao(CodigoExcecaoAtual()))
                    throw;
                Falhar(motivoRecusa(script));
            } catch (const ErroPrx &e) {
                Falhar(QStringLiteral("O script de atualização \"%1\" não pôde ser aplicado; nada dele foi gravado: %2")
                           .arg(script.Nome, e.mensagem()));
            }
            t.confirmar();
        }
    } catch (const ErroBanco &e) {
        if (!semPermissao(e.codigo()))
            throw;
        // This role may not change the schema (a station's role, not the owner's): nothing of
        // the script stayed. Whoever owns the database applies it.
        GravarLogErro(QStringLiteral("Atualizacao"), QStringLiteral("configuracao"), QStringLiteral("AtualizarBanco"),
                      QStringLiteral("O usuário \"%1\" não pode aplicar o script de atualização \"%2\": %3")
                          .arg(db.userName(), i < 0 ? QStringLiteral("scriptaplicado") : ListaAtualizacoes.at(i).Nome,
                               e.servidor()),
                      false);
        return i < 0 ? aAplicar.first() : i;
    }
    if (Fim)
        Fim();
    return std::nullopt;
}

// The role that owns the schema: of the tables this role may not change, the owner of most
// (the database's owner when it owns them all, or when the refusal was the schema's).
QString TDMAtualizacao::donoDoEsquema(const QSqlDatabase &db)
{
    QSqlQuery q = ExecutarConsulta(
        db, QStringLiteral("select coalesce((select pg_get_userbyid(c.relowner) from pg_class c "
                           "where c.relnamespace = cast(current_schema() as regnamespace) "
                           "and c.relkind in ('r', 'p', 'v', 'm', 'S', 'f') and not pg_has_role(c.relowner, 'USAGE') "
                           "group by c.relowner order by count(*) desc, 1 limit 1), "
                           "(select pg_get_userbyid(datdba) from pg_database where datname = current_database()))"));
    return q.next() ? q.value(0).toString() : QString();
}

bool TDMAtualizacao::AtualizarBanco(const QSqlDatabase &origem, int ate)
{
    m_desistiu = false;
    m_falha.clear();
    m_dono.clear();
    try {
        // A script put among those a count stands for would shift what a count means: such a
        // database would skip it and run another one again.
        for (qsizetype i = 0; i < ScriptsContados.size(); ++i)
            if (i >= ListaAtualizacoes.size() || ListaAtualizacoes.at(i).Nome != ScriptsContados.at(i))
                Falhar(QStringLiteral("A lista de scripts de atualização não começa pelos %1 scripts que as versões "
                                      "anteriores contavam: na posição %2 está \"%3\" em vez de \"%4\". Um script "
                                      "novo vai no fim da lista.")
                           .arg(ScriptsContados.size())
                           .arg(i + 1)
                           .arg(i < ListaAtualizacoes.size() ? ListaAtualizacoes.at(i).Nome : QString(),
                                ScriptsContados.at(i)));
        const int n = int(ListaAtualizacoes.size());
        const int ultimo = ate < 0 ? n - 1 : qMin(ate, n - 1);
        // A script that commits would land part of itself, and one the parser cannot read would
        // stop the list halfway: refused before anything runs.
        for (int i = 0; i <= ultimo; ++i) {
            const TScriptSqlLido lido = LerScriptSql(ListaAtualizacoes.at(i).Sql);
            if (!lido.Erro.isEmpty())
                Falhar(QStringLiteral("O script de atualização \"%1\" não pôde ser lido e não foi aplicado; nada foi "
                                      "alterado no banco de dados: %2.")
                           .arg(ListaAtualizacoes.at(i).Nome, lido.Erro));
            if (!lido.Transacao.isEmpty())
                Falhar(QStringLiteral("O script de atualização \"%1\" controla a transação por conta própria (\"%2\") "
                                      "e não foi aplicado: cada script roda inteiro numa só transação.")
                           .arg(ListaAtualizacoes.at(i).Nome, lido.Transacao));
        }
        if (!AbrirBancoLocal(origem)) {
            m_falha = QStringLiteral("Não foi possível conectar ao banco de dados para atualizá-lo: %1")
                          .arg(QSqlDatabase::database(m_conexao, false).lastError().text());
            return false;
        }
        const auto pendentes = [&] {
            QList<int> r;
            for (int i = 0; i <= ultimo; ++i)
                if (!m_aplicados.contains(ListaAtualizacoes.at(i).Nome))
                    r << i;
            return r;
        };
        if (pendentes().isEmpty())
            return true;
        QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
        for (;;) {
            // Workstations started together upgrade one at a time, and what the one before did
            // is read again under the lock, so that no script runs twice. The wait goes in short
            // steps: the one upgrading may have lost its power or its network, and the server
            // notices only when its keep-alive runs out.
            std::optional<TravaSessao> trava(std::in_place, db, ChaveTrava::AtualizacaoBanco, TravaSessao::Tentar);
            while (!trava->obtida()) {
                trava.reset();
                if (AguardarOutraEstacao && !AguardarOutraEstacao()) {
                    m_desistiu = true;
                    return false;
                }
                trava.emplace(db, ChaveTrava::AtualizacaoBanco, kPassoEsperaMs);
            }
            lerEstado(db);
            const QList<int> aAplicar = pendentes();
            if (aAplicar.isEmpty())
                return true;
            const std::optional<int> recusado = aplicar(db, aAplicar);
            if (!recusado)
                return true;
            trava.reset();
            m_dono = donoDoEsquema(db);
            if (!AguardarDono)
                Falhar(TextoAtualizacaoPeloDono(m_dono, db.userName()));
            // Waits, as for another workstation's upgrade, until the script has been applied by
            // someone who may: reading the names recorded leaves no error in the server's log.
            const QString nome = ListaAtualizacoes.at(*recusado).Nome;
            while (!m_aplicados.contains(nome)) {
                if (!AguardarDono()) {
                    m_desistiu = true;
                    return false;
                }
                QThread::msleep(kPassoEsperaMs);
                lerEstado(db);
            }
        }
    } catch (...) {
        m_falha = MotivoExcecaoAtual();
        GravarLogErro(QStringLiteral("Atualizacao"), QStringLiteral("configuracao"), QStringLiteral("AtualizarBanco"),
                      TextoExcecaoAtual());
        return false;
    }
}

QString TextoAtualizacaoPeloDono(const QString &dono, const QString &usuario)
{
    return QStringLiteral("O banco de dados precisa ser atualizado uma vez pelo usuário \"%1\", dono dele: o usuário "
                          "\"%2\" desta estação não tem permissão para alterar as tabelas. Nada foi alterado.")
        .arg(dono, usuario);
}
