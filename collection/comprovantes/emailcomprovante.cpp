/*
 * Builds a time-clock punch receipt, sends it by e-mail and records the outcome in the punch's
 * repafdregistro3 row. Settings come from the first repconfiguracao row and employer data from the
 * first emitente row. EnviarComprovanteIndividual loads both and reads the punch with its
 * employee. It then generates the PDF through TREPComprovantePDF, fills the body template with
 * SubstituirTags and hands the message to EnviarEmailSMTP. ProcessarFilaPendentes picks up to 50
 * unsent punch codes and runs that same path for each. TestarConfiguracaoSMTP runs it on an
 * invented punch and never updates the table.
 */
#include "collection/comprovantes/emailcomprovante.h"

#include "core/base/padroes.h"
#include "core/dados/consultasql.h"
#include "core/rede/email.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

// Used when email_assunto is blank after trimming; TestarConfiguracaoSMTP puts "[TESTE] " in front
// of whichever subject results.
const QString TREPEmailComprovante::AssuntoPadrao = QStringLiteral("Comprovante de Registro de Ponto - Prontivex");
// Used when rep_inpi_numero is blank after trimming; copied into every TDadosMarcacao built here.
const QString TREPEmailComprovante::INPIPadrao = QStringLiteral("BR512022000000-0");
// SubstituirTags fills its {NOME}, {DATA}, {HORA}, {NSR} and {EMPRESA} markers; {CPF} is also
// supported there but this text does not use it.
const QString TREPEmailComprovante::CorpoPadrao = QStringLiteral(
    "Olá {NOME},\r\n"
    "\r\n"
    "Segue em anexo o seu Comprovante de Registro de Ponto eletrônico (REP-P)\r\n"
    "referente à marcação efetuada em {DATA} às {HORA}.\r\n"
    "\r\n"
    "NSR: {NSR}\r\n"
    "Empresa: {EMPRESA}\r\n"
    "\r\n"
    "Atenciosamente,\r\n"
    "Departamento Pessoal / RH");

namespace {

// Passed as the context argument of every query helper call in this file.
const QString kContexto = QStringLiteral("Comprovante de ponto");
// A fixed offset written into both real and test punches; it is not taken from the system time
// zone.
const QString kFuso = QStringLiteral("-03:00");

// Reads a column by name and trims it; a NULL column becomes an empty string, so the "is empty"
// fallbacks below cover both NULL and blank values.
QString Texto(const QSqlQuery &q, const char *coluna)
{
    return q.value(QString::fromLatin1(coluna)).toString().trimmed();
}

// Each write of the punch row is a statement of its own, run at once: what happened so far
// stays recorded even when a later step fails.
void AtualizarMarcacao(const QSqlDatabase &db, const QString &sets, const QList<QPair<QString, QVariant>> &valores)
{
    // The sets fragment is spliced into the SQL text while the values are bound by name, so every
    // caller must include an "id" pair for :id.
    ExecutarConsultaNomeada(db, QStringLiteral("UPDATE repafdregistro3 SET %1 WHERE codrepafdregistro3 = :id").arg(sets),
                            valores, kContexto);
}

// Picks the certificate line for the receipt. A SERIAL type with a serial number wins, then a
// non-empty PFX, then a generic text. For example, type "PFX" with a NULL or empty blob falls
// through to the third text.
QString InfoCertificado(const TREPConfiguracaoEmail &c)
{
    // The comparison is case-sensitive: a stored "serial" does not match.
    if (c.CertificadoTipo == QLatin1String("SERIAL") && !c.CertificadoNumSerie.isEmpty())
        return QStringLiteral("Certificado Serial: ") + c.CertificadoNumSerie;
    if (c.TemCertificadoPFX && !c.CertificadoPFX.isEmpty())
        return QStringLiteral("Certificado Digital PFX A1 ICP-Brasil");
    return QStringLiteral("Assinatura Digital REP-P / ProntivexREP");
}

} // namespace

// Fills c from the lowest-coded settings row and applies a default to each blank field. It returns
// false when there is no row, and also when the host is blank even though c was fully filled.
bool TREPEmailComprovante::CarregarConfiguracaoEmail(TREPConfiguracaoEmail &c, const QSqlDatabase &db)
{
    // The reset makes sure that no value from an earlier call survives when the query finds no
    // row.
    c = TREPConfiguracaoEmail();
    QSqlQuery q = ExecutarConsulta(
        db,
        QStringLiteral("SELECT email_smtp_servidor, email_smtp_porta, email_smtp_usuario, email_smtp_senha, "
                       "email_smtp_remetente, email_smtp_usar_ssl_tls, email_smtp_destinatario_teste, email_assunto, "
                       "email_corpo, email_enviar_automatico, email_intervalo_minutos, rep_inpi_numero, certificadotipo, "
                       "certificadonumerodeserie, senhacertificado, certificadopfx, senhapfx, "
                       "envio_comprovante_a_partir_data_hora "
                       "FROM repconfiguracao ORDER BY codrepconfiguracao LIMIT 1"),
        {}, kContexto);
    if (!q.next())
        return false;
    c.SmtpHost = Texto(q, "email_smtp_servidor");
    // A NULL or non-numeric port reads as 0 and then becomes 587.
    c.SmtpPort = q.value(QStringLiteral("email_smtp_porta")).toInt();
    if (c.SmtpPort <= 0)
        c.SmtpPort = 587;
    c.SmtpUser = Texto(q, "email_smtp_usuario");
    c.SmtpPass = Texto(q, "email_smtp_senha");
    c.Remetente = Texto(q, "email_smtp_remetente");
    if (c.Remetente.isEmpty())
        c.Remetente = c.SmtpUser;
    c.UsarSSL_TLS = q.value(QStringLiteral("email_smtp_usar_ssl_tls")).toBool();
    c.DestinatarioTeste = Texto(q, "email_smtp_destinatario_teste");
    c.Assunto = Texto(q, "email_assunto");
    if (c.Assunto.isEmpty())
        c.Assunto = AssuntoPadrao;
    // The body is kept untrimmed; SubstituirTags swaps in CorpoPadrao when it is blank.
    c.Corpo = q.value(QStringLiteral("email_corpo")).toString();
    c.EnviarAutomatico = q.value(QStringLiteral("email_enviar_automatico")).toBool();
    // A NULL column reads as 0 here and replaces the struct's default of 5.
    c.IntervaloMinutos = q.value(QStringLiteral("email_intervalo_minutos")).toInt();
    c.NumeroINPI = Texto(q, "rep_inpi_numero");
    if (c.NumeroINPI.isEmpty())
        c.NumeroINPI = INPIPadrao;
    c.CertificadoTipo = Texto(q, "certificadotipo");
    c.CertificadoNumSerie = Texto(q, "certificadonumerodeserie");
    c.CertificadoSenha = Texto(q, "senhacertificado");
    // Only the NULL test decides this flag, so an empty but non-NULL blob still counts as present.
    c.TemCertificadoPFX = !q.value(QStringLiteral("certificadopfx")).isNull();
    c.CertificadoPFX = q.value(QStringLiteral("certificadopfx")).toByteArray();
    c.CertificadoSenhaPFX = Texto(q, "senhapfx");
    const QVariant corte = q.value(QStringLiteral("envio_comprovante_a_partir_data_hora"));
    // A moment at or before 30/12/1899 (the zero date of old rows) is no cut-off.
    if (!corte.isNull() && corte.toDateTime() > QDateTime(QDate(1899, 12, 30), QTime(0, 0)))
        c.EnvioAPartirDataHora = corte.toDateTime();
    // c has been filled by this point even when false is returned.
    return !c.SmtpHost.isEmpty();
}

// An employer with no row yields an empty struct rather than an error; the LEFT JOIN keeps the
// employer when it has no city.
TDadosEmpregador TREPEmailComprovante::CarregarDadosEmpregador(const QSqlDatabase &db)
{
    TDadosEmpregador e;
    QSqlQuery q = ExecutarConsulta(db,
                                   QStringLiteral("SELECT e.razaosocial, e.cnpjcpf, e.logradouro, e.numero, e.bairro, e.cep, "
                                                  "c.nomecidade, c.uf FROM emitente e "
                                                  "LEFT JOIN cidade c ON c.codcidade = e.codcidade "
                                                  "ORDER BY e.codemitente LIMIT 1"),
                                   {}, kContexto);
    if (!q.next())
        return e;
    e.RazaoSocial = Texto(q, "razaosocial");
    e.CNPJCPF = Texto(q, "cnpjcpf");
    // Only the outer blanks are trimmed. For example, "Rua A", an empty number and "Centro" give
    // "Rua A  Centro" with two spaces.
    e.Endereco = (q.value(QStringLiteral("logradouro")).toString() + QLatin1Char(' ')
                  + q.value(QStringLiteral("numero")).toString() + QLatin1Char(' ')
                  + q.value(QStringLiteral("bairro")).toString())
                     .trimmed();
    // With no city both parts are empty and the result is a lone "/", which trimming does not
    // remove.
    e.CidadeUF = (q.value(QStringLiteral("nomecidade")).toString() + QLatin1Char('/') + q.value(QStringLiteral("uf")).toString())
                     .trimmed();
    e.CEP = Texto(q, "cep");
    return e;
}

// A template made only of whitespace falls back to CorpoPadrao; any other template is used exactly
// as stored.
QString TREPEmailComprovante::SubstituirTags(const QString &AModelo, const TDadosTrabalhador &ATrabalhador,
                                             const TDadosEmpregador &AEmpregador, const TDadosMarcacao &AMarcacao)
{
    QString r = AModelo.trimmed().isEmpty() ? CorpoPadrao : AModelo;
    // An invalid DataMarcacao formats as an empty string, so {DATA} is then simply removed.
    const QList<QPair<QString, QString>> tags = {
        {QStringLiteral("{NOME}"), ATrabalhador.Nome},
        {QStringLiteral("{CPF}"), ATrabalhador.CPF.trimmed()},
        {QStringLiteral("{DATA}"), AMarcacao.DataMarcacao.toString(QStringLiteral("dd/MM/yyyy"))},
        {QStringLiteral("{HORA}"), AMarcacao.HoraMarcacao.trimmed()},
        {QStringLiteral("{NSR}"), QString::number(AMarcacao.NSR)},
        {QStringLiteral("{EMPRESA}"), AEmpregador.RazaoSocial},
    };
    // Tags are replaced in the listed order and case is ignored, so "{nome}" and "{Nome}" are
    // filled too.
    for (const auto &[tag, valor] : tags)
        r.replace(tag, valor, Qt::CaseInsensitive);
    return r;
}

// AErro is cleared first and set only on failure, either by the checks here or by EnviarSmtp. A
// blank recipient or host fails before any connection is made.
bool TREPEmailComprovante::EnviarEmailSMTP(const TREPConfiguracaoEmail &AConfig, const QString &ADestinatario,
                                           QString &AErro, const QString &AAnexo, const QString &ACorpo,
                                           const QString &AAssunto)
{
    AErro.clear();
    const QString destinatario = ADestinatario.trimmed();
    if (destinatario.isEmpty()) {
        AErro = QStringLiteral("Destinatário de e-mail não informado.");
        return false;
    }
    if (AConfig.SmtpHost.trimmed().isEmpty()) {
        AErro = QStringLiteral("Servidor SMTP não configurado.");
        return false;
    }
    TServidorSmtp s;
    s.Host = AConfig.SmtpHost.trimmed();
    s.Porta = AConfig.SmtpPort;
    s.Usuario = AConfig.SmtpUser;
    s.Senha = AConfig.SmtpPass;
    // With TLS on, TLS is required: a server that does not offer STARTTLS never sees the
    // password nor the receipt.
    s.Seguranca = !AConfig.UsarSSL_TLS        ? TSegurancaSmtp::Nenhuma
                  : AConfig.SmtpPort == 465 ? TSegurancaSmtp::TLSImplicito
                                            : TSegurancaSmtp::StartTLS;
    s.ArquivoCA = Padrao(QStringLiteral("email/ca")).trimmed();

    TMensagemEmail m;
    m.Remetente = AConfig.Remetente;
    // The display name is built from the sender address, which also becomes the reply-to address.
    m.NomeRemetente = QStringLiteral("Comprovante de Ponto - ") + AConfig.Remetente;
    m.ResponderPara = AConfig.Remetente;
    m.Para << destinatario;
    m.Assunto = AAssunto;
    m.Corpo = ACorpo;
    // The attachment is added only when the path names an existing regular file; otherwise the
    // message still goes out without one.
    if (!AAnexo.isEmpty() && QFileInfo(AAnexo).isFile())
        m.Anexos << AAnexo;
    return EnviarSmtp(s, m, &AErro);
}

// Writes to the row depend on how far the process gets. Missing settings, an unknown punch or a
// PDF failure write nothing. A missing e-mail address writes only the error. A generated PDF is
// recorded before sending, then either the success columns or the error is written.
bool TREPEmailComprovante::EnviarComprovanteIndividual(qint32 ACodRepAfdRegistro3, QString &AMsgErro,
                                                       const QSqlDatabase &db)
{
    AMsgErro.clear();
    TREPConfiguracaoEmail config;
    if (!CarregarConfiguracaoEmail(config, db)) {
        AMsgErro = QStringLiteral("Configurações de SMTP do REP não cadastradas.");
        return false;
    }
    const TDadosEmpregador empregador = CarregarDadosEmpregador(db);

    // The inner JOIN makes a punch without a matching employee look the same as a missing punch.
    // NSR falls back to nsr_nuvem when nsr is NULL.
    QSqlQuery q = ExecutarConsulta(db,
                                   QStringLiteral("SELECT r.codrepafdregistro3, COALESCE(r.nsr, r.nsr_nuvem) AS nsr, r.datamarcacao, "
                                                  "r.horamarcacao, r.tipo, "
                                                  "r.pis, f.nome, f.cpf, f.matricula, f.email FROM repafdregistro3 r "
                                                  "JOIN repfuncionario f ON f.codrepfuncionario = r.codrepfuncionario "
                                                  "WHERE r.codrepafdregistro3 = ?"),
                                   {ACodRepAfdRegistro3}, kContexto);
    if (!q.next()) {
        AMsgErro = QStringLiteral("Marcação código %1 não encontrada ou sem funcionário vinculado.").arg(ACodRepAfdRegistro3);
        return false;
    }
    TDadosTrabalhador trabalhador;
    trabalhador.Nome = Texto(q, "nome");
    trabalhador.CPF = Texto(q, "cpf");
    trabalhador.Matricula = Texto(q, "matricula");
    trabalhador.PIS = Texto(q, "pis");
    trabalhador.Email = Texto(q, "email");
    TDadosMarcacao marcacao;
    marcacao.CodRepAfdRegistro3 = ACodRepAfdRegistro3;
    // When both NSR columns are NULL the value reads as 0, and {NSR} shows "0".
    marcacao.NSR = q.value(QStringLiteral("nsr")).toInt();
    marcacao.DataMarcacao = q.value(QStringLiteral("datamarcacao")).toDate();
    marcacao.HoraMarcacao = Texto(q, "horamarcacao");
    marcacao.Tipo = Texto(q, "tipo");
    marcacao.FusoHorario = kFuso;
    marcacao.NumeroINPI = config.NumeroINPI;
    marcacao.CertificadoInfo = InfoCertificado(config);

    // One QVariant is reused as :id in every update below.
    const QVariant id = ACodRepAfdRegistro3;
    if (trabalhador.Email.isEmpty()) {
        AMsgErro = QStringLiteral("Colaborador não possui e-mail cadastrado.");
        // No PDF is generated in this case; only erro_envio_email is set.
        AtualizarMarcacao(db, QStringLiteral("erro_envio_email = :erro"), {{QStringLiteral("erro"), AMsgErro}, {QStringLiteral("id"), id}});
        return false;
    }

    QString caminho, hash;
    // On this failure the row is left untouched, so it keeps whatever error it had before.
    if (!TREPComprovantePDF::GerarComprovantePDF(empregador, trabalhador, marcacao, caminho, hash)) {
        AMsgErro = QStringLiteral("Erro ao gerar o arquivo PDF do comprovante.");
        return false;
    }
    // The PDF fields are written before sending, so a failed send still leaves the path and hash
    // on the row.
    AtualizarMarcacao(db,
                      QStringLiteral("pdf_gerado = true, datahora_geracao_pdf = LOCALTIMESTAMP, pdf_hash_sha256 = :hash, "
                                     "caminho_recibo_pdf = :caminho"),
                      {{QStringLiteral("hash"), hash}, {QStringLiteral("caminho"), caminho}, {QStringLiteral("id"), id}});

    const QString corpo = SubstituirTags(config.Corpo, trabalhador, empregador, marcacao);
    QString erro;
    if (EnviarEmailSMTP(config, trabalhador.Email, erro, caminho, corpo, config.Assunto)) {
        // The format is "REP-" followed by a 14-digit local timestamp, the punch code and the
        // first 8 hash characters. For example, code 123 with a hash starting "ab12cd34" gives
        // REP-yyyyMMddHHmmss-123-ab12cd34.
        const QString protocolo = QStringLiteral("REP-%1-%2-%3")
                                      .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")))
                                      .arg(ACodRepAfdRegistro3)
                                      .arg(hash.left(8));
        // Clearing erro_envio_email takes the row out of the "failed before" group in the queue
        // ordering; enviado_email = true takes it out of the queue entirely.
        AtualizarMarcacao(db,
                          QStringLiteral("enviado_email = true, datahora_envio_email = LOCALTIMESTAMP, "
                                         "email_destinatario_envio = :destinatario, email_protocolo_envio = :protocolo, "
                                         "erro_envio_email = NULL, pdf_gerado = true, pdf_hash_sha256 = :hash, "
                                         "caminho_recibo_pdf = :caminho"),
                          {{QStringLiteral("destinatario"), trabalhador.Email},
                           {QStringLiteral("protocolo"), protocolo},
                           {QStringLiteral("hash"), hash},
                           {QStringLiteral("caminho"), caminho},
                           {QStringLiteral("id"), id}});
        return true;
    }
    // The caller receives the full error text, while the row keeps at most its first 500
    // characters.
    AMsgErro = erro;
    AtualizarMarcacao(db,
                      QStringLiteral("erro_envio_email = :erro, email_destinatario_envio = :destinatario, "
                                     "pdf_hash_sha256 = :hash, caminho_recibo_pdf = :caminho"),
                      {{QStringLiteral("erro"), erro.left(500)},
                       {QStringLiteral("destinatario"), trabalhador.Email},
                       {QStringLiteral("hash"), hash},
                       {QStringLiteral("caminho"), caminho},
                       {QStringLiteral("id"), id}});
    return false;
}

// The recipient is the argument, else the stored test address, else the sender. The punch and
// employee are invented, so no repafdregistro3 row is read or written.
bool TREPEmailComprovante::TestarConfiguracaoSMTP(const QString &ADestinatario, QString &AMsgErro,
                                                  const QSqlDatabase &db)
{
    AMsgErro.clear();
    TREPConfiguracaoEmail config;
    if (!CarregarConfiguracaoEmail(config, db)) {
        AMsgErro = QStringLiteral("Configurações de SMTP incompletas ou não salvas no banco de dados.");
        return false;
    }
    QString destinatario = ADestinatario.trimmed();
    if (destinatario.isEmpty())
        destinatario = config.DestinatarioTeste;
    if (destinatario.isEmpty())
        destinatario = config.Remetente;
    if (destinatario.isEmpty()) {
        AMsgErro = QStringLiteral("Informe um e-mail de destino para o teste.");
        return false;
    }
    const TDadosEmpregador empregador = CarregarDadosEmpregador(db);
    TDadosTrabalhador trabalhador;
    trabalhador.Nome = QStringLiteral("COLABORADOR TESTE");
    trabalhador.CPF = QStringLiteral("000.000.000-00");
    trabalhador.Matricula = QStringLiteral("001");
    trabalhador.PIS = QStringLiteral("00000000000");
    trabalhador.Email = destinatario;
    const QDateTime agora = QDateTime::currentDateTime();
    TDadosMarcacao marcacao;
    marcacao.NSR = 999999;
    marcacao.DataMarcacao = agora.date();
    marcacao.HoraMarcacao = agora.toString(QStringLiteral("HH:mm:ss"));
    marcacao.Tipo = QStringLiteral("E");
    marcacao.FusoHorario = kFuso;
    marcacao.NumeroINPI = config.NumeroINPI;
    marcacao.CertificadoInfo = QStringLiteral("Teste de Assinatura Digital / Certificado A1");

    QString caminho, hash;
    // The message goes out whether the file could be written or not.
    TREPComprovantePDF::GerarComprovantePDF(empregador, trabalhador, marcacao, agora, caminho, hash);
    const QString corpo = QStringLiteral("Este é um e-mail de teste disparado pelo ProntivexREP para validação dos "
                                         "parâmetros SMTP.\r\nData/Hora: ")
                          + agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                          + QStringLiteral("\r\nHash SHA-256 do Comprovante: ") + hash;
    // The body is the fixed test text, not the stored template, and the subject is prefixed
    // "[TESTE] ".
    return EnviarEmailSMTP(config, destinatario, AMsgErro, caminho, corpo, QStringLiteral("[TESTE] ") + config.Assunto);
}

// With no usable settings it returns true with both counts at zero. Otherwise it collects the
// codes first and then sends each one.
bool TREPEmailComprovante::ProcessarFilaPendentes(qint32 &AQtdEnviados, qint32 &AQtdErros, const QSqlDatabase &db)
{
    AQtdEnviados = 0;
    AQtdErros = 0;
    TREPConfiguracaoEmail config;
    if (!CarregarConfiguracaoEmail(config, db))
        return true;

    // Only a proper "hh:mm" is read as a time; anything else counts as midnight, so one odd
    // row never stops the queue.
    QString sql = QStringLiteral(
        "SELECT r.codrepafdregistro3 FROM repafdregistro3 r "
        "JOIN repfuncionario f ON f.codrepfuncionario = r.codrepfuncionario "
        "WHERE COALESCE(r.enviado_email, false) = false AND r.codrepfuncionario > 0 "
        "AND COALESCE(TRIM(f.email), '') <> '' ");
    QList<QPair<QString, QVariant>> valores;
    if (config.EnvioAPartirDataHora.isValid()) {
        // For example, "08:05" on a date becomes that date at 08:05. "8:05" or "08:05:30" fails
        // the pattern and counts as the date's midnight.
        sql += QStringLiteral(
            "AND (CASE WHEN TRIM(r.horamarcacao) ~ '^([01][0-9]|2[0-3]):[0-5][0-9]$' "
            "THEN r.datamarcacao + CAST(TRIM(r.horamarcacao) AS time) ELSE CAST(r.datamarcacao AS timestamp) END) "
            ">= :datacorte ");
        // The filter is added only for a valid cut-off, so with no cut-off every unsent punch
        // qualifies.
        valores << qMakePair(QStringLiteral("datacorte"), QVariant(config.EnvioAPartirDataHora));
    }
    // Punches never tried before those that failed, so punches that keep failing never hold
    // the others back; newest first in each.
    sql += QStringLiteral("ORDER BY (r.erro_envio_email IS NOT NULL), r.datamarcacao DESC, r.codrepafdregistro3 DESC "
                          "LIMIT 50");
    QList<qint32> codigos;
    {
        // The braces close this query before any sending starts; each send then runs its own
        // queries on the same connection.
        QSqlQuery q = ExecutarConsultaNomeada(db, sql, valores, kContexto);
        while (q.next())
            codigos << q.value(0).toInt();
    }
    // Each failure only increments AQtdErros and its text is dropped. A raised database error
    // leaves the loop with the counts reached so far.
    for (qint32 codigo : std::as_const(codigos)) {
        QString erro;
        if (EnviarComprovanteIndividual(codigo, erro, db))
            ++AQtdEnviados;
        else
            ++AQtdErros;
    }
    return true;
}

// BETWEEN includes both dates. Time is ordered as text, as stored in horamarcacao.
QList<TMarcacaoColaborador> TREPEmailComprovante::MarcacoesColaborador(qint32 ACodFuncionario, const QDate &AInicial,
                                                                     const QDate &AFinal, bool AReenviar,
                                                                     const QSqlDatabase &db)
{
    QSqlQuery q = ExecutarConsultaNomeada(
        db,
        QStringLiteral("SELECT r.codrepafdregistro3, r.datamarcacao, r.horamarcacao, r.enviado_email, f.email "
                       "FROM repafdregistro3 r JOIN repfuncionario f ON f.codrepfuncionario = r.codrepfuncionario "
                       "WHERE r.codrepfuncionario = :cod AND r.datamarcacao BETWEEN :d1 AND :d2 ")
            + (AReenviar ? QString() : QStringLiteral("AND COALESCE(r.enviado_email, false) = false "))
            + QStringLiteral("ORDER BY r.datamarcacao, r.horamarcacao"),
        {{QStringLiteral("cod"), ACodFuncionario}, {QStringLiteral("d1"), AInicial}, {QStringLiteral("d2"), AFinal}},
        kContexto);
    QList<TMarcacaoColaborador> r;
    while (q.next())
        r << TMarcacaoColaborador{q.value(0).toInt(), q.value(1).toDate(), q.value(2).toString(), q.value(3).toBool(),
                                  q.value(4).toString()};
    return r;
}
