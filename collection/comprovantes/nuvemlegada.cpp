#include "collection/comprovantes/nuvemlegada.h"

#include "collection/comprovantes/emailcomprovante.h"
#include "core/base/datafolder.h"
#include "core/base/documentos.h"
#include "core/base/erros.h"
#include "core/base/errorlog.h"
#include "core/base/interacao.h"
#include "core/base/leituraini.h"
#include "core/base/padroes.h"
#include "core/dados/consultasql.h"
#include "core/dados/registroemitente.h"
#include "core/dados/transacao.h"
#include "core/dados/travas.h"
#include "shell/acoes/acoes.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

namespace {

const QString kModulo = QStringLiteral("REP Configuração");
const QString kTabela = QStringLiteral("repconfiguracao");
const QString kContextoNuvem = QStringLiteral("Banco de dados da nuvem");

QVariant nulo(QMetaType::Type tipo)
{
    return QVariant(QMetaType(tipo));
}

} // namespace

// ---- Settings and connection ----

TConfiguracaoNuvemLegada TConfiguracaoNuvemLegada::Ler()
{
    const TSecoesIni ini = LerSecoesIni(CaminhoDados(QStringLiteral("arquivo.ini")));
    const QHash<QString, QString> secao = ini.value(QStringLiteral("nuvemlegada"));
    const auto valor = [&secao](const char *chave) {
        const QString k = QString::fromLatin1(chave);
        const auto it = secao.constFind(k);
        return it != secao.constEnd() ? *it : Padrao(QStringLiteral("nuvemlegada/") + k);
    };
    TConfiguracaoNuvemLegada c;
    c.Host = valor("host").trimmed();
    bool ok = false;
    const int porta = valor("porta").trimmed().toInt(&ok);
    c.Porta = ok && porta > 0 && porta < 65536 ? porta : 3306;
    c.Banco = valor("banco").trimmed();
    c.Usuario = valor("usuario").trimmed();
    c.Senha = valor("senha");
    c.ArquivoCA = valor("ca").trimmed();
    const QString sem = valor("sem_criptografia").trimmed().toLower();
    c.PermitirSemCriptografia = sem == QLatin1String("1") || sem == QLatin1String("true") || sem == QLatin1String("sim");
    return c;
}

const QString TConMysql::NomeConexao = QStringLiteral("ConMysql");

void TConMysql::ConMysqlBeforeConnect(QSqlDatabase &db, const TConfiguracaoNuvemLegada &c)
{
    db.setHostName(c.Host);
    db.setPort(c.Porta);
    db.setDatabaseName(c.Banco);
    db.setUserName(c.Usuario);
    db.setPassword(c.Senha);
    // A dead server must not freeze the program for minutes.
    QString opcoes = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=15;MYSQL_OPT_READ_TIMEOUT=120;MYSQL_OPT_WRITE_TIMEOUT=120");
    // A CA makes the client ask for TLS and check the server's chain against it.
    if (!c.PermitirSemCriptografia)
        opcoes += c.ArquivoCA.isEmpty() ? QStringLiteral(";SSL_CAPATH=/etc/ssl/certs") : QStringLiteral(";SSL_CA=") + c.ArquivoCA;
    db.setConnectOptions(opcoes);
}

TConMysql::TConMysql()
{
    const TConfiguracaoNuvemLegada c = TConfiguracaoNuvemLegada::Ler();
    if (c.Host.isEmpty())
        Falhar(QStringLiteral("O servidor do banco de dados da nuvem não está configurado "
                              "(arquivo.ini, seção [nuvemlegada], chave host)."));
    if (!c.PermitirSemCriptografia && c.ArquivoCA.contains(QLatin1Char(';')))
        Falhar(QStringLiteral("O caminho do certificado da nuvem não pode conter \";\": %1").arg(c.ArquivoCA));
    QSqlDatabase db = QSqlDatabase::contains(NomeConexao) ? QSqlDatabase::database(NomeConexao, false)
                                                          : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), NomeConexao);
    if (!db.isValid())
        Falhar(QStringLiteral("O driver MySQL do Qt (libqt6sql6-mysql) não está instalado."));
    if (db.isOpen())
        db.close();
    ConMysqlBeforeConnect(db, c);
    if (!db.open()) {
        const QString erro = db.lastError().text();
        db.close();
        Falhar(QStringLiteral("Não foi possível conectar ao banco de dados da nuvem (%1:%2): %3")
                   .arg(c.Host)
                   .arg(c.Porta)
                   .arg(erro));
    }
    if (!c.PermitirSemCriptografia) {
        // Some client libraries fall back to plain text when the server offers no TLS.
        QString cifra;
        try {
            QSqlQuery q = ExecutarComando(db, QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_cipher'"), kContextoNuvem);
            if (q.next())
                cifra = q.value(1).toString();
        } catch (...) {
            db.close();
            throw;
        }
        if (cifra.trimmed().isEmpty()) {
            db.close();
            Falhar(QStringLiteral("A conexão com o banco de dados da nuvem (%1:%2) não está criptografada: o servidor "
                                  "não oferece TLS.")
                       .arg(c.Host)
                       .arg(c.Porta));
        }
    }
}

TConMysql::~TConMysql()
{
    QSqlDatabase db = QSqlDatabase::database(NomeConexao, false);
    if (db.isValid())
        db.close();
}

QSqlDatabase TConMysql::db() const
{
    return QSqlDatabase::database(NomeConexao, false);
}

// ---- Import ----

namespace {

struct TPontoNuvem {
    qint64 Id = 0;
    qint64 CodFuncionario = 0;
    qint64 CodMotivo = 0;
    QVariant Hora;
    QVariant Data;
    QVariant Lat;
    QVariant Lon;
    QVariant Imei;
    bool TemFoto = false;
    QString Pis;
    QString Nome; // of the cloud's employee row
};

QList<TPontoNuvem> LerPontosNuvem(const QSqlDatabase &nuvem, const QString &cnpjcpf)
{
    // QPontosNuvem. The photo is fetched row by row: a batch of them can be hundreds of MB.
    QSqlQuery q = ExecutarConsulta(
        nuvem,
        QStringLiteral("SELECT p.id, p.cnpjcpf, p.codrepfuncionario, p.codrepmotivo, p.hora, p.data, p.sincronizado, "
                       "p.lat, p.lon, p.IMEI, p.img64 IS NOT NULL AS temfoto, f.pis, f.nome "
                       "FROM ponto p INNER JOIN funcionario f ON f.codrepfuncionario = p.codrepfuncionario "
                       "WHERE p.cnpjcpf = ? AND f.cnpjcpf = ? AND p.sincronizado = FALSE ORDER BY p.id"),
        {cnpjcpf, cnpjcpf}, kContextoNuvem);
    QList<TPontoNuvem> pontos;
    while (q.next()) {
        TPontoNuvem p;
        p.Id = q.value(0).toLongLong();
        p.CodFuncionario = q.value(2).toLongLong();
        p.CodMotivo = q.value(3).toLongLong();
        p.Hora = q.value(4).isNull() ? nulo(QMetaType::QString) : QVariant(q.value(4).toString());
        p.Data = q.value(5).isNull() ? nulo(QMetaType::QDate) : QVariant(q.value(5).toDate());
        p.Lat = q.value(7).isNull() ? nulo(QMetaType::QString) : QVariant(q.value(7).toString());
        p.Lon = q.value(8).isNull() ? nulo(QMetaType::QString) : QVariant(q.value(8).toString());
        p.Imei = q.value(9).isNull() ? nulo(QMetaType::QString) : QVariant(q.value(9).toString());
        p.TemFoto = q.value(10).toInt() != 0;
        p.Pis = q.value(11).toString();
        p.Nome = q.value(12).toString();
        pontos << p;
    }
    return pontos;
}

// "hh:mm" (or "hh:mm:ss") as a time of day; raises for any other text.
QTime HoraDoDia(const QVariant &hora)
{
    const QString t = hora.toString().trimmed();
    for (const char *formato : {"H:mm", "H:mm:ss"}) {
        const QTime h = QTime::fromString(t, QString::fromLatin1(formato));
        if (h.isValid())
            return h;
    }
    Falhar(QStringLiteral("Hora inválida: ") + hora.toString());
}

// The employee a cloud row names, as a SQL expression over the row's values v.cod (the
// cloud's code) and v.digitos (IdentificacaoNuvem): the cloud's code when it exists here, else
// by PIS compared as every look-up compares it (without the mask and the leading zero of 12
// digits, so the register's 11 digits match the cloud's), active before dismissed, then the
// highest code; null when none. One rule for new rows and for punches stored before without
// employee.
const QString kFuncionarioDaNuvem = QStringLiteral(
    "coalesce("
    " (select f.codrepfuncionario from repfuncionario f where v.cod > 0 and f.codrepfuncionario = v.cod),"
    " (select f.codrepfuncionario from repfuncionario f where v.digitos <> '' and "
    "   regexp_replace(regexp_replace(coalesce(f.pis, ''), '[^0-9]', '', 'g'), '^0([0-9]{11})$', '\\1') = v.digitos "
    "   order by coalesce(f.demitido, false), f.codrepfuncionario desc limit 1))");

// The cloud employee's PIS as the look-up compares it (IdentificadorComparavel: none when only
// zeros, an employee identified by the CPF) and as the punch keeps it.
struct TIdentificacaoNuvem {
    QString Digitos;
    QString Pis;
};

TIdentificacaoNuvem IdentificacaoNuvem(const QString &pisNuvem)
{
    return {IdentificadorComparavel(pisNuvem), PISArmazenado(pisNuvem)};
}

// The cloud punches stored here without employee that keep their row's number: each row is
// read again and its employee looked up by the rule of new rows, so that one registered here
// since (by the cloud's code or the PIS) gets the punches made before. Under the legacy
// cloud's turn, in one transaction. The number of punches linked.
int VincularPontosSemFuncionario(const QSqlDatabase &local, const QSqlDatabase &nuvem, const QString &cnpjcpf)
{
    Transacao t(local);
    TravarTransacao(local, ChaveTrava::NuvemLegada);
    QStringList ids;
    {
        QSqlQuery q = ExecutarConsulta(local,
                                       QStringLiteral("select idponto_nuvem from repafdregistro3 where idponto_nuvem is not "
                                                      "null and codrepfuncionario is null order by idponto_nuvem"),
                                       {}, kModulo);
        while (q.next())
            ids << q.value(0).toString();
    }
    if (ids.isEmpty())
        return 0;
    QStringList linhas, codigos, digitos;
    constexpr int kPorPedido = 500;
    for (int i = 0; i < ids.size(); i += kPorPedido) {
        const QStringList parte = ids.mid(i, kPorPedido);
        QVariantList valores{cnpjcpf, cnpjcpf};
        for (const QString &id : parte)
            valores << id.toLongLong();
        QSqlQuery q = ExecutarConsulta(
            nuvem,
            QStringLiteral("SELECT p.id, p.codrepfuncionario, f.pis FROM ponto p INNER JOIN funcionario f ON "
                           "f.codrepfuncionario = p.codrepfuncionario WHERE p.cnpjcpf = ? AND f.cnpjcpf = ? AND p.id IN (%1)")
                .arg(QStringList(parte.size(), QStringLiteral("?")).join(u',')),
            valores, kContextoNuvem);
        while (q.next()) {
            linhas << QString::number(q.value(0).toLongLong());
            codigos << QString::number(q.value(1).toLongLong());
            digitos << IdentificacaoNuvem(q.value(2).toString()).Digitos;
        }
    }
    if (linhas.isEmpty())
        return 0;
    QSqlQuery q = ExecutarConsulta(
        local,
        QStringLiteral("with v as (select unnest(cast(? as bigint[])) as id, unnest(cast(? as bigint[])) as cod, "
                       "unnest(cast(? as text[])) as digitos), "
                       "e as (select v.id, %1 as funcionario from v), "
                       "l as (update repafdregistro3 r set codrepfuncionario = e.funcionario from e "
                       "  where r.idponto_nuvem = e.id and r.codrepfuncionario is null and e.funcionario is not null "
                       "  returning 1) "
                       "select count(*) from l")
            .arg(kFuncionarioDaNuvem),
        {QStringLiteral("{%1}").arg(linhas.join(u',')), QStringLiteral("{%1}").arg(codigos.join(u',')), ArrayTextos(digitos)},
        kModulo);
    const int vinculadas = q.next() ? q.value(0).toInt() : 0;
    q.finish();
    t.confirmar();
    return vinculadas;
}

class TImportacaoNuvem
{
public:
    TImportacaoNuvem(const QSqlDatabase &local, const QSqlDatabase &nuvem, const QString &cnpjcpf)
        : m_local(local)
        , m_cnpjcpf(cnpjcpf)
        , m_resolver(local)
        , m_inserir(local)
        , m_foto(local)
        , m_motivo(local)
        , m_lerFoto(nuvem)
        , m_marcar(nuvem)
        , m_outros(nuvem)
        , m_gravadasPorId(local)
    {
        TREPEmailComprovante::CarregarConfiguracaoEmail(m_email, local);
        // The employee: the cloud's code when it exists here, else by PIS (digits or the padded
        // text), active before dismissed, then the highest code. The reason, when it exists here.
        // Whether the cloud row was imported (its number is kept with its punch). And the punches
        // an earlier version stored without the row's number that look like this one: same day,
        // time, device and PIS, and the same employee (a shared device takes several employees'
        // punches in one minute).
        PrepararConsulta(
            m_resolver,
            QStringLiteral(
                "with v as (select ?::integer as cod, ?::text as digitos, ?::varchar as pis, ?::integer as motivo, "
                "?::varchar as imei, ?::date as data, ?::varchar as hora, ?::bigint as id), "
                "e as (select %1 as funcionario from v) "
                "select e.funcionario, "
                " exists(select 1 from repmotivo m where v.motivo > 0 and m.codrepmotivo = v.motivo) as motivo, "
                " (select count(*) from repafdregistro3 r where r.datamarcacao = v.data and r.horamarcacao = v.hora "
                "   and r.tipomobile = 'NUVEM' and r.idponto_nuvem is null and r.imei is not distinct from v.imei "
                "   and r.pis is not distinct from v.pis and r.codrepfuncionario is not distinct from e.funcionario) "
                "   as gravados, "
                " exists(select 1 from repafdregistro3 r where r.idponto_nuvem = v.id) as importada "
                "from v, e")
                .arg(kFuncionarioDaNuvem),
            kModulo);
        PrepararConsulta(m_inserir,
                         QStringLiteral("insert into repafdregistro3 (codrepfuncionario, datamarcacao, horamarcacao, tipo, "
                                        "lat, lon, imei, imeidispositivo, tipomobile, pis, idponto_nuvem) "
                                        "values (?, ?, ?, 'I', ?, ?, ?, ?, 'NUVEM', ?, ?) returning codrepafdregistro3"),
                         kModulo);
        // QGravaFoto
        PrepararConsulta(m_foto,
                         QStringLiteral("update repafdregistro3 set img64 = ? where codrepafdregistro3 = ?"), kModulo);
        PrepararConsulta(m_motivo,
                         QStringLiteral("insert into repmotivoponto (codrepmotivo, codrepgerenciamentodeponto, tipo) "
                                        "values (?, ?, 'I')"),
                         kModulo);
        PrepararConsulta(m_lerFoto, QStringLiteral("SELECT img64 FROM ponto WHERE id = ?"), kContextoNuvem);
        // The other cloud rows of that minute on that device that are marked synced.
        PrepararConsulta(m_outros,
                         QStringLiteral("SELECT p.id, p.codrepfuncionario, f.pis FROM ponto p INNER JOIN funcionario f ON "
                                        "f.codrepfuncionario = p.codrepfuncionario WHERE p.cnpjcpf = ? AND f.cnpjcpf = ? "
                                        "AND p.sincronizado = TRUE AND p.IMEI <=> ? AND p.data = ? AND p.hora = ? "
                                        "AND p.id <> ?"),
                         kContextoNuvem);
        PrepararConsulta(m_gravadasPorId,
                         QStringLiteral("select idponto_nuvem from repafdregistro3 "
                                        "where idponto_nuvem = any(cast(? as bigint[]))"),
                         kModulo);
        // QSincronizaNuvem
        PrepararConsulta(m_marcar, QStringLiteral("UPDATE ponto SET sincronizado = TRUE WHERE id = ?"), kContextoNuvem);
    }

    // True when it stored the row's punch without an employee (nobody here is that person).
    bool Importar(const TPontoNuvem &p)
    {
        int codigo = 0;
        int funcionario = 0;
        {
            Transacao t(m_local);
            // Two workstations importing at once take turns row by row: the second finds the punch stored.
            TravarTransacao(m_local, ChaveTrava::NuvemLegada);
            const TResolvido r = Resolver(p, p.CodFuncionario, p.Pis, p.CodMotivo, p.Id);
            funcionario = r.Funcionario;
            const QVariant pisValor = r.Pis.isEmpty() ? nulo(QMetaType::QString) : QVariant(r.Pis);
            // Every cloud row gives one punch: a row imported before (a run that failed before
            // marking it) is only marked. A punch an earlier version stored without the row's
            // number and that looks like this one is this one's, unless another synced row owns it.
            const bool importado = r.Importada || (r.Gravados > 0 && r.Gravados > OutrosDonos(p, r));
            if (!importado) {
                for (const QVariant &v : {funcionario > 0 ? QVariant(funcionario) : nulo(QMetaType::Int), p.Data, p.Hora,
                                          p.Lat, p.Lon, p.Imei, p.Imei, pisValor, QVariant(p.Id)})
                    m_inserir.addBindValue(v);
                ExecutarConsulta(m_inserir, kModulo);
                m_inserir.next();
                codigo = m_inserir.value(0).toInt();
                m_inserir.finish();
                if (p.TemFoto)
                    GravarFoto(p.Id, codigo);
                if (r.TemMotivo) {
                    // codrepgerenciamentodeponto holds the punch's code for these inclusions.
                    m_motivo.addBindValue(QVariant(p.CodMotivo));
                    m_motivo.addBindValue(codigo);
                    ExecutarConsulta(m_motivo, kModulo);
                }
            }
            t.confirmar();
        }
        if (codigo > 0 && funcionario > 0)
            EnviarComprovante(codigo, p);
        m_marcar.addBindValue(p.Id);
        try {
            ExecutarConsulta(m_marcar, kContextoNuvem);
        } catch (const ErroBanco &e) {
            // The driver's own words go to the log; the user reads what happened and what follows.
            throw ErroBanco(e.mensagem(),
                            QStringLiteral("a nuvem não aceitou marcar como recebida a marcação de %1 %2 (registro %3 da "
                                           "nuvem): %4. A marcação ficou gravada aqui e não será gravada de novo; as "
                                           "seguintes serão recebidas na próxima sincronização.")
                                .arg(p.Data.toDate().toString(QStringLiteral("dd/MM/yyyy")), p.Hora.toString())
                                .arg(p.Id)
                                .arg(e.servidor()),
                            e.codigo());
        }
        return codigo > 0 && funcionario <= 0;
    }

private:
    struct TResolvido
    {
        int Funcionario = 0; // 0: none here
        QString Pis;         // in the punch table's form
        bool TemMotivo = false;
        int Gravados = 0;    // punches stored without a row's number at that minute, device, PIS and employee
        bool Importada = false; // the row's own punch is stored
    };

    // The employee, the PIS and the reason of a cloud employee's punch at p's minute and device.
    TResolvido Resolver(const TPontoNuvem &p, qint64 codFuncionario, const QString &pisNuvem, qint64 codMotivo, qint64 id)
    {
        const TIdentificacaoNuvem ident = IdentificacaoNuvem(pisNuvem);
        TResolvido r;
        r.Pis = ident.Pis;
        for (const QVariant &v : {QVariant(codFuncionario), QVariant(ident.Digitos),
                                  r.Pis.isEmpty() ? nulo(QMetaType::QString) : QVariant(r.Pis), QVariant(codMotivo), p.Imei,
                                  p.Data, p.Hora, QVariant(id)})
            m_resolver.addBindValue(v);
        ExecutarConsulta(m_resolver, kModulo);
        m_resolver.next();
        r.Funcionario = m_resolver.value(0).toInt();
        r.TemMotivo = m_resolver.value(1).toBool();
        r.Gravados = m_resolver.value(2).toInt();
        r.Importada = m_resolver.value(3).toBool();
        m_resolver.finish();
        return r;
    }

    // The other synced cloud rows of p's minute and device whose punch is one of those stored
    // without a row's number that look like p's (quem): rows whose own punch is known by its
    // number own none; a row owns one when it names the same employee and PIS now, or, for a
    // punch stored with neither, when its employee, registered here since without a PIS, has no
    // such punch under his code (his was stored before he was registered).
    int OutrosDonos(const TPontoNuvem &p, const TResolvido &quem)
    {
        for (const QVariant &v : {QVariant(m_cnpjcpf), QVariant(m_cnpjcpf), p.Imei, p.Data, p.Hora, QVariant(p.Id)})
            m_outros.addBindValue(v);
        ExecutarConsulta(m_outros, kContextoNuvem);
        struct TOutro {
            qint64 id, cod;
            QString pis;
        };
        QList<TOutro> outros;
        QStringList ids;
        while (m_outros.next()) {
            outros.append({m_outros.value(0).toLongLong(), m_outros.value(1).toLongLong(), m_outros.value(2).toString()});
            ids << QString::number(outros.last().id);
        }
        m_outros.finish();
        if (outros.isEmpty())
            return 0;
        QSet<qint64> comNumero;
        m_gravadasPorId.addBindValue(ArrayTextos(ids));
        ExecutarConsulta(m_gravadasPorId, kModulo);
        while (m_gravadasPorId.next())
            comNumero.insert(m_gravadasPorId.value(0).toLongLong());
        m_gravadasPorId.finish();
        const bool anonimo = quem.Funcionario <= 0 && quem.Pis.isEmpty();
        int donos = 0;
        for (const TOutro &o : std::as_const(outros)) {
            if (comNumero.contains(o.id))
                continue;
            const TResolvido r = Resolver(p, o.cod, o.pis, 0, o.id);
            if ((r.Funcionario == quem.Funcionario && r.Pis == quem.Pis)
                || (anonimo && r.Pis.isEmpty() && r.Gravados == 0))
                ++donos;
        }
        return donos;
    }

    void GravarFoto(qint64 id, int codigo)
    {
        ExecutarComando(m_local, QStringLiteral("SAVEPOINT foto_nuvem"), kModulo);
        try {
            m_lerFoto.addBindValue(id);
            ExecutarConsulta(m_lerFoto, kContextoNuvem);
            const QString foto = m_lerFoto.next() ? m_lerFoto.value(0).toString() : QString();
            m_lerFoto.finish();
            if (!foto.trimmed().isEmpty()) {
                m_foto.addBindValue(foto);
                m_foto.addBindValue(codigo);
                ExecutarConsulta(m_foto, kModulo);
            }
            ExecutarComando(m_local, QStringLiteral("RELEASE SAVEPOINT foto_nuvem"), kModulo);
        } catch (...) {
            // The punch stays; only the photo is lost, and the log says so.
            GravarLogErro(kModulo, kTabela, QStringLiteral("GravaFotoNuvem"), TextoExcecaoAtual(), false);
            ExecutarComando(m_local, QStringLiteral("ROLLBACK TO SAVEPOINT foto_nuvem"), kModulo);
        }
    }

    void EnviarComprovante(int codigo, const TPontoNuvem &p)
    {
        try {
            if (!m_email.EnviarAutomatico)
                return;
            if (m_email.EnvioAPartirDataHora.isValid()) {
                const QTime hora = HoraDoDia(p.Hora);
                const QDate data = p.Data.toDate();
                if (!data.isValid())
                    Falhar(QStringLiteral("Data inválida na marcação da nuvem %1").arg(p.Id));
                if (QDateTime(data, hora) < m_email.EnvioAPartirDataHora)
                    return;
            }
            QString erro;
            TREPEmailComprovante::EnviarComprovanteIndividual(codigo, erro, m_local);
        } catch (...) {
            GravarLogErro(kModulo, kTabela, QStringLiteral("EnviarEmailComprovanteNuvem"), TextoExcecaoAtual(), false);
        }
    }

    QSqlDatabase m_local;
    QString m_cnpjcpf;
    QSqlQuery m_resolver, m_inserir, m_foto, m_motivo, m_lerFoto, m_marcar, m_outros, m_gravadasPorId;
    TREPConfiguracaoEmail m_email;
};

// ---- Upload ----

struct TTabelaNuvem {
    QString Tabela;
    QString Colunas;   // the cloud columns read, "id" first
    QString Chave;     // the code that names the row beside cnpjcpf; empty: the company row
    QHash<QString, int> Tamanhos; // text columns as the cloud declares them
};

// Text is cut to what the cloud column holds, as the cloud would; a bool goes as 0/1.
QSqlRecord AjustarOrigem(QSqlRecord origem, const TTabelaNuvem &t)
{
    for (int i = 0; i < origem.count(); ++i) {
        const QVariant v = origem.value(i);
        if (v.isNull())
            continue;
        const int tamanho = t.Tamanhos.value(origem.fieldName(i).toLower(), 0);
        if (tamanho > 0 && v.typeId() == QMetaType::QString && v.toString().size() > tamanho)
            origem.setValue(i, v.toString().left(tamanho));
    }
    return origem;
}

QVariant ValorMysql(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.isNull() ? nulo(QMetaType::Int) : QVariant(v.toBool() ? 1 : 0);
    return v;
}

void EnviarLinhas(const QSqlDatabase &nuvem, const TTabelaNuvem &t, const QString &cnpjcpf, const QList<QSqlRecord> &origens)
{
    // The company's rows in the cloud, read once; the first one per code, as a keyed read finds.
    QSqlQuery q = ExecutarConsulta(
        nuvem, QStringLiteral("SELECT %1 FROM %2 WHERE cnpjcpf = ? ORDER BY id").arg(t.Colunas, t.Tabela), {cnpjcpf},
        kContextoNuvem);
    QSqlRecord vazio = q.record();
    vazio.clearValues();
    QHash<qint64, QSqlRecord> existentes;
    while (q.next()) {
        const qint64 codigo = t.Chave.isEmpty() ? 0 : q.value(t.Chave).toLongLong();
        if (!existentes.contains(codigo))
            existentes.insert(codigo, q.record());
    }
    for (const QSqlRecord &bruta : origens) {
        const QSqlRecord origem = AjustarOrigem(bruta, t);
        const qint64 codigo = t.Chave.isEmpty() ? 0 : origem.value(t.Chave).toLongLong();
        const auto it = existentes.constFind(codigo);
        const bool existe = it != existentes.constEnd();
        QSqlRecord destino = existe ? *it : vazio;
        const QStringList mudou = cFuncoesModuloRep_Configuracao::CopiarCampos(destino, origem);
        QVariantList valores;
        for (const QString &c : mudou)
            valores << ValorMysql(destino.value(c));
        if (existe) {
            if (mudou.isEmpty())
                continue;
            QStringList sets;
            for (const QString &c : mudou)
                sets << c + QStringLiteral(" = ?");
            valores << destino.value(QStringLiteral("id"));
            ExecutarConsulta(nuvem,
                             QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(t.Tabela, sets.join(QStringLiteral(", "))),
                             valores, kContextoNuvem);
        } else {
            ExecutarConsulta(nuvem,
                             QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(t.Tabela, mudou.join(QStringLiteral(", ")),
                                      QStringList(mudou.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                             valores, kContextoNuvem);
            existentes.insert(codigo, destino);
        }
    }
}

QList<QSqlRecord> Linhas(QSqlQuery q)
{
    QList<QSqlRecord> linhas;
    while (q.next())
        linhas << q.record();
    return linhas;
}

bool Iguais(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    // MySQL Booleans are small integers.
    if (a.typeId() == QMetaType::Bool || b.typeId() == QMetaType::Bool)
        return a.toBool() == b.toBool();
    if (a == b)
        return true;
    return a.typeId() != b.typeId() && a.toString() == b.toString();
}

} // namespace

namespace cFuncoesModuloRep_Configuracao {

QStringList CopiarCampos(QSqlRecord &Destino, const QSqlRecord &Origem)
{
    QStringList mudou;
    for (int i = 0; i < Destino.count(); ++i) {
        const QString nome = Destino.fieldName(i);
        if (nome == QLatin1String("id"))
            continue;
        int j = -1;
        for (int k = 0; k < Origem.count(); ++k)
            if (Origem.fieldName(k).compare(nome, Qt::CaseInsensitive) == 0) {
                j = k;
                break;
            }
        if (j < 0)
            continue;
        const QVariant novo = Origem.value(j);
        if (Iguais(Destino.value(i), novo))
            continue;
        Destino.setValue(i, novo);
        Destino.setGenerated(i, true);
        mudou << nome;
    }
    return mudou;
}

void ReceberMarcacoesNuvem(const QSqlDatabase &local)
{
    bool carregando = false;
    try {
        const QString cnpjcpf = LerEmitente(local).value(QStringLiteral("cnpjcpf")).toString();
        TConMysql con;
        const QList<TPontoNuvem> pontos = LerPontosNuvem(con.db(), cnpjcpf);
        const auto vinculadas = [](int n) {
            return n == 0 ? QString()
                          : QStringLiteral("\r\n%1 marcação(ões) recebida(s) antes sem funcionário agora vinculada(s) ao "
                                           "funcionário cadastrado.")
                                .arg(n);
        };
        if (pontos.isEmpty()) {
            const int n = VincularPontosSemFuncionario(local, con.db(), cnpjcpf);
            MostrarAlerta(QStringLiteral("Não Foram Encontrados Pontos na Nuvem!") + vinculadas(n));
            return;
        }
        if (!MostrarAlerta(QStringLiteral("Deseja Importar os Pontos da Nuvem?"), TASimNao))
            return;
        Carregando(TCInicio);
        carregando = true;
        TextoCarregando(QStringLiteral("Recebendo Pontos..."));
        const int n = VincularPontosSemFuncionario(local, con.db(), cnpjcpf);
        TImportacaoNuvem importacao(local, con.db(), cnpjcpf);
        QSet<qint64> vistos;
        QStringList semFuncionario;
        for (const TPontoNuvem &p : pontos) {
            if (vistos.contains(p.Id))
                continue;
            vistos.insert(p.Id);
            if (importacao.Importar(p))
                semFuncionario << QStringLiteral("%1 (código %2 na nuvem, PIS %3): %4 %5")
                                      .arg(p.Nome.trimmed().isEmpty() ? QStringLiteral("sem nome") : p.Nome.trimmed())
                                      .arg(p.CodFuncionario)
                                      .arg(p.Pis.trimmed().isEmpty() ? QStringLiteral("não informado") : p.Pis.trimmed(),
                                           p.Data.toDate().toString(QStringLiteral("dd/MM/yyyy")), p.Hora.toString());
        }
        carregando = false;
        Carregando(TCFim);
        QString texto = QStringLiteral("Sincronização Concluída Com Sucesso!") + vinculadas(n);
        if (!semFuncionario.isEmpty()) {
            constexpr int kListadas = 20;
            texto += QStringLiteral("\r\n%1 marcação(ões) de pessoa(s) não cadastrada(s) aqui, gravada(s) sem funcionário; "
                                    "são vinculadas quando a pessoa for cadastrada (com o código da nuvem ou o PIS) e a "
                                    "nuvem for recebida de novo:")
                         .arg(semFuncionario.size());
            for (int i = 0; i < semFuncionario.size() && i < kListadas; ++i)
                texto += QStringLiteral("\r\n") + semFuncionario.at(i);
            if (semFuncionario.size() > kListadas)
                texto += QStringLiteral("\r\n... e mais %1.").arg(semFuncionario.size() - kListadas);
        }
        MostrarAlerta(texto);
    } catch (...) {
        if (carregando)
            Carregando(TCFim);
        // One message, in Portuguese; the whole text (the driver's own words included) goes to
        // the log.
        GravarLogErro(kModulo, kTabela, QStringLiteral("ReceberMarcacoesNuvem"), TextoExcecaoAtual(), false);
        MostrarAlerta(QStringLiteral("Erro ao receber pontos da nuvem: ") + MotivoExcecaoAtual());
    }
}

void EnviarDadosNuvem(const QSqlDatabase &local)
{
    if (!MostrarAlerta(QStringLiteral("Deseja Enviar os Dados Para Nuvem?"), TASimNao))
        return;
    Carregando(TCInicio);
    try {
        const QSqlRecord emitente = LerEmitente(local);
        if (emitente.isEmpty())
            Falhar(QStringLiteral("Cadastre o emitente antes de enviar os dados para a nuvem."));
        const QString cnpjcpf = emitente.value(QStringLiteral("cnpjcpf")).toString();
        TConMysql con;
        const QSqlDatabase nuvem = con.db();
        EnviarLinhas(nuvem,
                     {QStringLiteral("emitente"), QStringLiteral("id, razaosocial, cnpjcpf"), QString(),
                      {{QStringLiteral("cnpjcpf"), 18}, {QStringLiteral("razaosocial"), 41}}},
                     cnpjcpf, {emitente});
        // QFuncionarios: every employee, dismissed too, under the employer's CNPJ/CPF.
        EnviarLinhas(nuvem,
                     {QStringLiteral("funcionario"),
                      QStringLiteral("id, cnpjcpf, codrepfuncionario, pis, nome, cpf, demitido, senha"),
                      QStringLiteral("codrepfuncionario"),
                      {{QStringLiteral("cnpjcpf"), 18},
                       {QStringLiteral("pis"), 12},
                       {QStringLiteral("nome"), 80},
                       {QStringLiteral("cpf"), 15},
                       {QStringLiteral("senha"), 6}}},
                     cnpjcpf,
                     Linhas(ExecutarConsulta(local,
                                             QStringLiteral("select ?::varchar as cnpjcpf, codrepfuncionario, pis, nome, "
                                                            "cpf, demitido, senha from repfuncionario "
                                                            "order by codrepfuncionario"),
                                             {cnpjcpf}, kModulo)));
        // QMotivo
        EnviarLinhas(nuvem,
                     {QStringLiteral("motivo"), QStringLiteral("id, cnpjcpf, codrepmotivo, motivo"),
                      QStringLiteral("codrepmotivo"), {{QStringLiteral("cnpjcpf"), 18}, {QStringLiteral("motivo"), 80}}},
                     cnpjcpf,
                     Linhas(ExecutarConsulta(local,
                                             QStringLiteral("select ?::varchar as cnpjcpf, codrepmotivo, motivo "
                                                            "from repmotivo order by codrepmotivo"),
                                             {cnpjcpf}, kModulo)));
        Carregando(TCFim);
        MostrarAlerta(QStringLiteral("Dados Enviados Com Sucesso!"));
    } catch (...) {
        const QString erro = TextoExcecaoAtual();
        Carregando(TCFim);
        MostrarAlerta(erro);
    }
}

void ExcluirApuracoesDuplicadas(const QSqlDatabase &local)
{
    Carregando(TCInicio);
    try {
        // qDeletaDuplicados
        ExecutarConsulta(local,
                         QStringLiteral("delete from reprelapuracaoponto where (codrepfuncionario, data) in ("
                                        "select codrepfuncionario, data from reprelapuracaoponto "
                                        "group by codrepfuncionario, data having count(*) > 1)"),
                         {}, kModulo);
    } catch (...) {
        Carregando(TCFim);
        throw;
    }
    Carregando(TCFim);
    MostrarAlerta(QStringLiteral("Registros Duplicados excluidos!"));
}

} // namespace cFuncoesModuloRep_Configuracao

void RegistrarNuvemLegada()
{
    using namespace cFuncoesModuloRep_Configuracao;
    Acoes::Registrar<Acoes::Rotina>(Acoes::ReceberPontosNuvem, [](QWidget *) { ReceberMarcacoesNuvem(); });
    Acoes::Registrar<Acoes::Rotina>(Acoes::EnviarDadosNuvem, [](QWidget *) { EnviarDadosNuvem(); });
    Acoes::Registrar<Acoes::Rotina>(Acoes::ExcluirApuracoesDuplicadas, [](QWidget *) { ExcluirApuracoesDuplicadas(); });
}
