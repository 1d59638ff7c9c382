/*
 * Holds the single settings row of table repconfiguracao as a map from column name to value,
 * seeded from Padroes, the one list of known columns and their defaults. Ler overlays the first
 * row's non-null values on those defaults. Valor and Flag read the map, and DefinirValor changes
 * only known columns. Gravar writes every column of the map back inside a locked transaction,
 * updating the first row or inserting one. Resumo renders every known setting, sorted by name,
 * with the columns from ColunasSecretas masked.
 */
#include "collection/repconfiguracao.h"

#include "core/base/erros.h"
#include "core/dados/consultasql.h"
#include "core/dados/transacao.h"
#include "core/dados/travas.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {
const QString kErroLer = QStringLiteral("Erro ao ler as configurações do REP");
const QString kErroGravar = QStringLiteral("Erro ao gravar as configurações do REP");
} // namespace

const QHash<QString, QVariant> &TRepConfiguracao::Padroes()
{
    // The map is built once, on the first call; the C++ rules for function-local statics make that
    // initialisation run exactly once even across threads.
    static const QHash<QString, QVariant> p = [] {
        QHash<QString, QVariant> h;
        for (const char *c : {"mesatualcomopadrao", "gerenciarextrasefaltas", "naotestarpiscadastro",
                              "exibirfiltroidentificacao", "naopermitirgerenciardiaferias", "zerarnsraorecebermarcacoes",
                              "exibirbancodehoraponto", "naoexibirabonadogerenciamentodeponto",
                              "exibirjustificativanoponto", "exibirjustificativapontolista",
                              "naoexibirbotaomarcarcomofalta", "naoexibirdescricaofaltanoespelho",
                              "imprimiroitopontosespelho", "exibirfaltaminatrazado", "enviaracertofolhapgtoauto",
                              "calculohoranoturnagerenciamentopontos", "utilizarcalculodebhcomoht",
                              "utilizarespelhosemanal", "naoperguntarsedesejarecalcularpontos",
                              "email_enviar_automatico", "afd_nuvem_enviar_automatico"})
            h.insert(QString::fromLatin1(c), false);
        h.insert(QStringLiteral("naoabonardiatodomarcarcomotrabalhado"), true);
        h.insert(QStringLiteral("email_smtp_usar_ssl_tls"), true);
        for (const char *c : {"caminhockrep", "numerorep", "certificadonumerodeserie", "senhacertificado", "senhapfx",
                              "email_smtp_usuario", "email_smtp_senha", "email_smtp_remetente",
                              "email_smtp_destinatario_teste"})
            h.insert(QString::fromLatin1(c), QString());
        h.insert(QStringLiteral("certificadopfx"), QByteArray());
        h.insert(QStringLiteral("certificadotipo"), QStringLiteral("PFX"));
        h.insert(QStringLiteral("email_smtp_servidor"), QString());
        h.insert(QStringLiteral("email_smtp_porta"), 587);
        h.insert(QStringLiteral("email_assunto"), QStringLiteral("Comprovante de Registro de Ponto - Prontivex"));
        h.insert(QStringLiteral("email_corpo"),
                 QStringLiteral("Olá {NOME}, segue em anexo o seu Comprovante de Registro de Ponto referente à marcação "
                                "realizada em {DATA} às {HORA}."));
        h.insert(QStringLiteral("email_intervalo_minutos"), 5);
        h.insert(QStringLiteral("rep_inpi_numero"), QStringLiteral("BR512022000000-0"));
        // This default is an invalid QVariant, so Valor returns an invalid value for this column
        // until a stored row gives it one.
        h.insert(QStringLiteral("envio_comprovante_a_partir_data_hora"), QVariant());
        h.insert(QStringLiteral("afd_nuvem_intervalo_minutos"), 60);
        return h;
    }();
    return p;
}

const QStringList &TRepConfiguracao::ColunasSecretas()
{
    static const QStringList s = {QStringLiteral("senhacertificado"), QStringLiteral("senhapfx"),
                                  QStringLiteral("email_smtp_senha"), QStringLiteral("certificadopfx")};
    return s;
}

TRepConfiguracao TRepConfiguracao::Ler(const QSqlDatabase &db)
{
    TRepConfiguracao c;
    // Starting from the defaults means an empty table, or a column missing from the row, still
    // yields a complete map; m_codigo stays 0 when there is no row.
    c.m_valores = Padroes();
    QSqlQuery q = ExecutarConsulta(db, QStringLiteral("SELECT * FROM repconfiguracao ORDER BY codrepconfiguracao LIMIT 1"),
                                   {}, kErroLer);
    if (q.next()) {
        const QSqlRecord r = q.record();
        c.m_codigo = q.value(QStringLiteral("codrepconfiguracao")).toInt();
        // The loop walks the known keys rather than the record's fields, so extra table columns
        // are ignored and absent ones keep their defaults.
        for (auto it = c.m_valores.begin(); it != c.m_valores.end(); ++it) {
            const int i = r.indexOf(it.key());
            // A null column reads as its default, as the table would have filled it.
            if (i >= 0 && !q.value(i).isNull())
                it.value() = q.value(i);
        }
    }
    return c;
}

QVariant TRepConfiguracao::Valor(const QString &coluna) const
{
    // The fallback to Padroes matters only for an object whose map is still empty, such as a
    // default-constructed one never read or changed.
    return m_valores.contains(coluna) ? m_valores.value(coluna) : Padroes().value(coluna);
}

void TRepConfiguracao::DefinirValor(const QString &coluna, const QVariant &valor)
{
    // Falhar raises before any change is made. Because of this check, the map's keys are always
    // Padroes keys, and those are the only names Gravar puts into its SQL text.
    if (!Padroes().contains(coluna))
        Falhar(QStringLiteral("Configuração desconhecida: \"%1\".").arg(coluna));
    // An empty map is seeded first, so a later Gravar writes every column and not just the one set
    // here.
    if (m_valores.isEmpty())
        m_valores = Padroes();
    m_valores.insert(coluna, valor);
}

void TRepConfiguracao::Gravar(const QSqlDatabase &db)
{
    if (m_valores.isEmpty())
        m_valores = Padroes();
    Transacao t(db);
    // The lock is taken before the row is looked up, so the existence check and the insert happen
    // under one lock. t.confirmar is reached only if no call on the way raised.
    TravarTransacao(db, ChaveTrava::ConfiguracaoRep);
    bool existe = false;
    {
        QSqlQuery atual = ExecutarConsulta(
            db, QStringLiteral("SELECT codrepconfiguracao FROM repconfiguracao ORDER BY codrepconfiguracao LIMIT 1"), {},
            kErroGravar);
        existe = atual.next();
        if (existe)
            m_codigo = atual.value(0).toInt();
    }
    QStringList colunas = m_valores.keys();
    // The columns are sorted so the values are collected in the same order as the placeholders.
    // Example: keys {b, a} give "a = ?, b = ?" with the values [a, b, key].
    colunas.sort();
    QVariantList valores;
    for (const QString &c : colunas)
        valores << m_valores.value(c);
    if (existe) {
        QStringList sets;
        for (const QString &c : colunas)
            sets << c + QStringLiteral(" = ?");
        // The key goes last because it binds to the WHERE placeholder that follows the SET list.
        valores << m_codigo;
        ExecutarConsulta(db,
                         QStringLiteral("UPDATE repconfiguracao SET %1 WHERE codrepconfiguracao = ?").arg(sets.join(u", ")),
                         valores, kErroGravar);
    } else {
        QStringList marcas;
        for (int i = 0; i < colunas.size(); ++i)
            marcas << QStringLiteral("?");
        QSqlQuery q = ExecutarConsulta(
            db, QStringLiteral("INSERT INTO repconfiguracao (%1) VALUES (%2) RETURNING codrepconfiguracao")
                    .arg(colunas.join(u", "), marcas.join(u", ")),
            valores, kErroGravar);
        // RETURNING hands back the new row's key, so Codigo is current after an insert as well as
        // after an update.
        if (q.next())
            m_codigo = q.value(0).toInt();
    }
    t.confirmar();
}

QString TRepConfiguracao::Resumo() const
{
    // Walking the Padroes keys lists every known column even when the map is still empty.
    QStringList colunas = Padroes().keys();
    colunas.sort();
    QStringList partes;
    for (const QString &c : colunas) {
        const QVariant v = Valor(c);
        // A secret column shows as "col=" when its value is empty both as text and as bytes, and
        // as "col=***" otherwise. Example: an empty senhapfx gives "senhapfx=", while a filled
        // certificadopfx gives "certificadopfx=***".
        partes << c + u'=' + (ColunasSecretas().contains(c) ? (v.toString().isEmpty() && v.toByteArray().isEmpty() ? QString() : QStringLiteral("***")) : v.toString());
    }
    return partes.join(u"; ");
}
