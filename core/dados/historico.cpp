/*
 * Builds and writes the record history. GravarHistorico passes the call to an installed writer, or
 * else to GravarHistoricoRegistro. That writer stamps the current moment, asks
 * MontarTextoHistorico for the text and inserts one historicoregistro row with bound parameters.
 * The text has header lines, then each non-blob field; for a change, only the fields whose old and
 * new values differ. g_escritor is the only state shared between calls.
 */
#include "core/dados/historico.h"

#include "core/base/erros.h"
#include "core/dados/conexao.h"
#include "core/dados/formatacao.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {
// Empty until DefinirEscritorHistorico sets it, and shared by every caller in the process.
EscritorHistorico g_escritor;
}

void DefinirEscritorHistorico(EscritorHistorico escritor)
{
    // Moving in an empty function makes GravarHistorico fall back to the standard writer.
    g_escritor = std::move(escritor);
}

void GravarHistorico(DataSet &TabCadastro, const QString &Modulo, const QString &TabelaBanco, int Tipo,
                     int Sequencia, int Codigo)
{
    if (g_escritor) {
        g_escritor(TabCadastro, Modulo, TabelaBanco, Tipo, Sequencia, Codigo);
        return;
    }
    // The bool result is dropped, because "no row due" is not an error here.
    GravarHistoricoRegistro(TabCadastro, Modulo, TabelaBanco, Tipo, Sequencia, Codigo);
}

namespace {

const QString Tracos = QStringLiteral("-----------------------------");
const QString Crlf = QStringLiteral("\r\n");

// Null is always empty; an empty string is empty only for text kinds. So a text field going from
// null to "" is no change, but a number going from null to 0 is.
bool Vazio(const Field &f, const QVariant &v)
{
    if (v.isNull())
        return true;
    return isTextKind(f.kind) && v.toString().isEmpty();
}

// A text field cleared to "" is the same as one never filled.
bool ValoresIguais(const Field &f, const QVariant &a, const QVariant &b)
{
    // Two empty values are equal and an empty value against a filled one differs. Otherwise the
    // comparison is case-sensitive, so "abc" to "ABC" counts as a change.
    const bool va = Vazio(f, a), vb = Vazio(f, b);
    if (va || vb)
        return va == vb;
    return CompararValores(a, b, false) == 0;
}

QString NomeUsuarioLogado()
{
    return UsuarioLogado().nome;
}

} // namespace

QString TextoTipoHistorico(int Tipo)
{
    switch (Tipo) {
    case thInsercao:
        return QStringLiteral("Inserção");
    case thAlteracao:
        return QStringLiteral("Alteração");
    case thExclusao:
        return QStringLiteral("Exclusão");
    default:
        return QString();
    }
}

std::optional<QString> MontarTextoHistorico(const DataSet &TabCadastro, const QString &Modulo,
                                            const QString &TabelaBanco, int Tipo, int Sequencia,
                                            int Codigo, const QString &NomeFuncionario,
                                            const QDateTime &Momento)
{
    // An unknown kind produces no text, so no row is written.
    if (TextoTipoHistorico(Tipo).isEmpty())
        return std::nullopt;

    QStringList linhas;
    linhas << QStringLiteral("Nome Funcionario.......: ") + NomeFuncionario
           << QStringLiteral("Data / Hora Alteração..: ") + Momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
           << QStringLiteral("Modulo.................: ") + Modulo
           << QStringLiteral("Tabela Banco...........: ") + TabelaBanco
           << QStringLiteral("Codigo.................: ") + QString::number(Codigo)
           << QStringLiteral("sequência..............: ") + QString::number(Sequencia)
           << QString();

    bool algumAlterado = false;
    // A change gets a header and a blank line. An insertion or deletion gets a single banner line.
    if (Tipo == thAlteracao)
        linhas << QStringLiteral("---------- Informações Alteradas ----------") << QString();
    else if (Tipo == thInsercao)
        linhas << QStringLiteral("********** Registro Inserido **********");
    else
        linhas << QStringLiteral("********** REGISTRO EXCLUÍDO **********");

    for (int i = 0; i < TabCadastro.fieldCount(); ++i) {
        const Field &f = TabCadastro.field(i);
        // Blob fields never appear in the history text.
        if (f.kind == FieldKind::Blob)
            continue;
        const QVariant atual = TabCadastro.value(i);
        if (Tipo == thAlteracao) {
            // The value the record had before this edit, looked up by field name.
            const QVariant anterior = TabCadastro.oldValue(f.name);
            if (ValoresIguais(f, anterior, atual))
                continue;
            algumAlterado = true;
            linhas << QStringLiteral("Campo......: ") + f.displayLabel
                   << QStringLiteral("-Anterior..: ") + TextoCampo(f, anterior, FormaTexto::Historico)
                   << QStringLiteral("-Novo......: ") + TextoCampo(f, atual, FormaTexto::Historico) << Tracos;
        } else {
            linhas << QStringLiteral("Campo..: ") + f.displayLabel
                   << QStringLiteral(".......: ") + TextoCampo(f, atual, FormaTexto::Historico) << Tracos;
        }
    }
    // A change in which no non-blob field differs writes nothing.
    if (Tipo == thAlteracao && !algumAlterado)
        return std::nullopt;
    // Lines are joined with CRLF, and the text ends with one.
    return linhas.join(Crlf) + Crlf;
}

bool GravarHistoricoRegistro(const DataSet &TabCadastro, const QString &Modulo, const QString &TabelaBanco,
                     int Tipo, int Sequencia, int Codigo)
{
    // Whole seconds: the stored moment and the one in the text are the same.
    QDateTime agora = QDateTime::currentDateTime();
    // Drops the milliseconds.
    agora.setTime(QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));

    const std::optional<QString> texto = MontarTextoHistorico(
        TabCadastro, Modulo, TabelaBanco, Tipo, Sequencia, Codigo, NomeUsuarioLogado(), agora);
    if (!texto)
        return false;

    const int usuario = CodigoUsuarioLogado();
    QSqlQuery q(TabCadastro.database());
    q.prepare(QStringLiteral(
        "INSERT INTO historicoregistro( codfuncionario, datahora, modulo, tabelabanco, codregistro, "
        "sequenciaregistro, informacoes, tipoalteracao) VALUES (:codfuncionario, :datahora, :modulo, "
        ":tabelabanco, :codregistro, :sequenciaregistro, :informacoes, :tipoalteracao)"));
    // With no logged-in user (a code of 0 or less), a typed null int is bound instead.
    q.bindValue(QStringLiteral(":codfuncionario"), usuario > 0 ? QVariant(usuario) : QVariant(QMetaType(QMetaType::Int)));
    q.bindValue(QStringLiteral(":datahora"), agora);
    q.bindValue(QStringLiteral(":modulo"), Modulo);
    q.bindValue(QStringLiteral(":tabelabanco"), TabelaBanco);
    q.bindValue(QStringLiteral(":codregistro"), Codigo);
    q.bindValue(QStringLiteral(":sequenciaregistro"), Sequencia);
    q.bindValue(QStringLiteral(":informacoes"), *texto);
    // The kind is stored as its Portuguese text, such as "Alteração".
    q.bindValue(QStringLiteral(":tipoalteracao"), TextoTipoHistorico(Tipo));
    // A failed insert raises with the driver's message rather than returning false.
    if (!q.exec())
        Falhar(QStringLiteral("Não foi possível gravar o histórico do registro: %1").arg(q.lastError().text()));
    return true;
}
