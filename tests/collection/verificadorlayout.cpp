/*
 * Checks a byte file against one of several fixed-width record layouts and returns every problem
 * found as a message, without stopping at the first. VerificarLayoutArquivo reads the whole file
 * and VerificarLayout splits it into CR LF lines with Linhas, which also reports line-ending and
 * encoding faults. VerificarLayout then hands the lines to one per-layout checker. Each checker
 * describes its records as lists of Campo, and ConferirLinha checks a line's width and then each
 * field through Conferir. The checkers then add rules across records: sequence numbers, trailer
 * counts, the order of record types, and references from one record to another.
 */
#include "verificadorlayout.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QSet>

#include <functional>
#include <vector>

namespace {

// What a field may hold.
enum class Tipo {
    Digitos,      // digits only
    Data,         // ddmmyyyy, a real date
    Hora,         // hhmm, 00:00 to 23:59
    Texto,        // anything printable
    DigitosOuBrancos, // digits, or blanks only
    NumeroEsquerda,   // a number left-aligned and followed by blanks (AEJ blank fill)
    Um,           // one of the characters of `valores`
    Fixo,         // exactly `valores`
    DataIso,      // yyyy-mm-dd
    DataHoraAej,  // yyyy-mm-ddThh:mm:00 and the zone +hhmm / -hhmm
};

// One field of a fixed-width record. Fields of a Registro lie end to end, so a field's offset is
// the sum of the widths before it. `valores` is read only by Um and Fixo.
struct Campo {
    const char *nome;
    int largura;
    Tipo tipo;
    const char *valores = "";
};

using Registro = std::vector<Campo>;

// An empty value returns false, so a field that is empty after trimming never counts as a number.
bool SoDigitos(const QByteArray &v)
{
    if (v.isEmpty())
        return false;
    for (char c : v)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// An empty value counts as all blanks.
bool SoBrancos(const QByteArray &v)
{
    for (char c : v)
        if (c != ' ')
            return false;
    return true;
}

// Returns an empty string when the value fits the field's type. Otherwise it returns a message
// naming the field, the raw value and the reason. Callers treat an empty result as success.
QString Conferir(const Campo &c, const QByteArray &v)
{
    const auto erro = [&](const char *o) {
        return QStringLiteral("%1 \"%2\" %3").arg(QString::fromUtf8(c.nome), QString::fromLatin1(v), QLatin1String(o));
    };
    switch (c.tipo) {
    case Tipo::Digitos:
        return SoDigitos(v) ? QString() : erro("não é só de dígitos");
    case Tipo::Data:
        // A real calendar date is required: "29022024" passes, while "31022024" and "01132024"
        // fail.
        return SoDigitos(v) && QDate::fromString(QString::fromLatin1(v), QStringLiteral("ddMMyyyy")).isValid()
                   ? QString()
                   : erro("não é uma data ddmmaaaa");
    case Tipo::Hora:
        // Expects a 4-digit value. The hour comes from the first two digits and the minutes from
        // the rest, so "2359" passes and both "2400" and "1260" fail.
        return SoDigitos(v) && v.left(2).toInt() < 24 && v.mid(2).toInt() < 60 ? QString() : erro("não é uma hora hhmm");
    case Tipo::Texto:
        // Only bytes below 32 and DEL are rejected here. Bytes from 128 up pass, since their
        // encoding is checked in Linhas.
        for (char ch : v)
            if (uchar(ch) < 32 || uchar(ch) == 127)
                return erro("tem caractere de controle");
        return QString();
    case Tipo::DigitosOuBrancos:
        // The value must be all digits or all blanks. A mix such as "12  " fails.
        return SoDigitos(v) || SoBrancos(v) ? QString() : erro("não é dígitos nem brancos");
    case Tipo::NumeroEsquerda: {
        // trimmed strips both ends, and startsWith then rejects leading blanks. "480" followed by
        // nine blanks passes, "  480" fails, and an all-blank field trims to empty and fails in
        // SoDigitos.
        const QByteArray t = v.trimmed();
        return SoDigitos(t) && v.startsWith(t) ? QString() : erro("não é um número alinhado à esquerda");
    }
    case Tipo::Um:
        // The value must be a single byte found in `valores`, so "ESD" accepts "E", "S" or "D".
        return v.size() == 1 && QByteArray(c.valores).contains(v.at(0)) ? QString() : erro("fora dos valores permitidos");
    case Tipo::Fixo:
        // The value must match `valores` byte for byte.
        return v == QByteArray(c.valores) ? QString() : erro("difere do valor fixo");
    case Tipo::DataIso:
        // The ISO date must also exist, so "2024-02-30" fails.
        return QDate::fromString(QString::fromLatin1(v), QStringLiteral("yyyy-MM-dd")).isValid() ? QString()
                                                                                                : erro("não é aaaa-mm-dd");
    case Tipo::DataHoraAej: {
        // The 24 bytes are 19 of date and time, a sign at offset 19, and four zone digits. Seconds
        // at offsets 17–18 must be "00", the zone hour can be at most 14, and the zone minutes
        // must be under 60. For example, "2024-03-05T08:30:00-0300" passes and "...+1500" fails.
        const bool ok = v.size() == 24
                        && QDateTime::fromString(QString::fromLatin1(v.left(19)), QStringLiteral("yyyy-MM-ddTHH:mm:ss")).isValid()
                        && v.mid(17, 2) == "00" && (v.at(19) == '+' || v.at(19) == '-') && SoDigitos(v.mid(20))
                        && v.mid(20, 2).toInt() <= 14 && v.mid(22, 2).toInt() < 60;
        return ok ? QString() : erro("não é aaaa-mm-ddThh:mm:00±hhmm");
    }
    }
    // Every enum value returns inside the switch, so this line is reached only by a value outside
    // the enum, which is treated as valid.
    return QString();
}

// The expected line length. For CabecalhoPeriodo it is 9+1+1+14+12+150+8+8+8+4 = 215.
int Largura(const Registro &r)
{
    int n = 0;
    for (const Campo &c : r)
        n += c.largura;
    return n;
}

// Checks a line against its record: exact width, then each field.
void ConferirLinha(QStringList &erros, int numero, const QByteArray &linha, const Registro &r, const char *nome)
{
    // Prefixes each message with the line number and the record's name.
    const auto e = [&](const QString &t) { erros << QStringLiteral("linha %1 (%2): %3").arg(numero).arg(QString::fromUtf8(nome), t); };
    // With the wrong width the field offsets mean nothing, so only this one message is given for
    // the line.
    if (linha.size() != Largura(r)) {
        e(QStringLiteral("largura %1, esperada %2").arg(linha.size()).arg(Largura(r)));
        return;
    }
    // pos walks across the line so each field's slice starts where the previous one ended. Every
    // field is checked, and each failing field adds its own message.
    int pos = 0;
    for (const Campo &c : r) {
        const QString problema = Conferir(c, linha.mid(pos, c.largura));
        if (!problema.isEmpty())
            e(problema);
        pos += c.largura;
    }
}

// Lines split on CR LF; a file not ending in CR LF, a lone CR or LF, or a byte that is not
// Windows-1252 text (undefined bytes, UTF-8 sequences) is reported.
QList<QByteArray> Linhas(const QByteArray &bytes, QStringList &erros)
{
    QList<QByteArray> linhas;
    // An empty file gets no message here and produces no lines. A missing final CR LF is reported
    // once, and the unterminated tail still becomes the last line.
    if (!bytes.isEmpty() && !bytes.endsWith("\r\n"))
        erros << QStringLiteral("o arquivo não termina em CR LF");
    qsizetype inicio = 0;
    while (inicio < bytes.size()) {
        qsizetype fim = bytes.indexOf("\r\n", inicio);
        // No further CR LF: the rest of the file is the last line.
        if (fim < 0)
            fim = bytes.size();
        const QByteArray l = bytes.mid(inicio, fim - inicio);
        // Line numbers are 1-based positions in the file.
        const int numero = int(linhas.size()) + 1;
        // A CR or LF left inside a line means it was not part of a CR LF pair.
        if (l.contains('\r') || l.contains('\n'))
            erros << QStringLiteral("linha %1: CR ou LF solto").arg(numero);
        for (qsizetype i = 0; i < l.size(); ++i) {
            const uchar b = uchar(l.at(i));
            // The check runs for every byte, so one line can produce several messages.
            if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
                erros << QStringLiteral("linha %1: byte 0x%2 não existe em Windows-1252").arg(numero).arg(b, 0, 16);
            // A lead byte C2 or C3 followed by a continuation byte 80–BF is taken as UTF-8 Latin
            // text; "ç" in UTF-8 is C3 A7. Only these two lead bytes are examined.
            if ((b == 0xC2 || b == 0xC3) && i + 1 < l.size() && uchar(l.at(i + 1)) >= 0x80 && uchar(l.at(i + 1)) <= 0xBF)
                erros << QStringLiteral("linha %1: texto em UTF-8, não Windows-1252").arg(numero);
        }
        linhas << l;
        // Skips the two delimiter bytes. When fim was the file size, inicio passes the end and the
        // loop stops, so a file ending in CR LF yields no empty last line.
        inicio = fim + 2;
    }
    return linhas;
}

// ---- Portaria 1510 records: number (9), type (1), fields from column 11 ----

const Campo kNumero{"número", 9, Tipo::Digitos};

Registro Com(std::initializer_list<Campo> campos, const char *tipo)
{
    // Every record of these layouts starts with the 9-digit sequence number and a 1-byte type
    // fixed to `tipo`, followed by the given fields.
    Registro r{kNumero, {"tipo", 1, Tipo::Fixo, tipo}};
    r.insert(r.end(), campos);
    return r;
}

// Built once on first call and shared by AFDT and ACJEF.
const Registro &CabecalhoPeriodo() // AFDT and ACJEF header, 215
{
    static const Registro r = Com({{"tipo do empregador", 1, Tipo::Um, "12"},
                                   {"CNPJ/CPF", 14, Tipo::Digitos},
                                   {"CEI", 12, Tipo::Digitos},
                                   {"razão social", 150, Tipo::Texto},
                                   {"data inicial", 8, Tipo::Data},
                                   {"data final", 8, Tipo::Data},
                                   {"data de geração", 8, Tipo::Data},
                                   {"hora de geração", 4, Tipo::Hora}},
                                  "1");
    return r;
}

// The trailer holds only the number and the type "9", so its width is 10.
const Registro kTrailer1510 = Com({}, "9");

// Numbers run 1, 2, 3 ... down to the trailer.
void ConferirNumeracao(QStringList &erros, const QList<QByteArray> &linhas)
{
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas.at(i).left(9) != QByteArray::number(i + 1).rightJustified(9, '0'))
            erros << QStringLiteral("linha %1: número \"%2\" fora da sequência").arg(i + 1).arg(QString::fromLatin1(linhas.at(i).left(9)));
}

QStringList AFDBruto(const QList<QByteArray> &linhas)
{
    static const Registro cab = Com({{"tipo do empregador", 1, Tipo::Um, "12"},
                                     {"CNPJ/CPF", 14, Tipo::Digitos},
                                     {"CEI", 12, Tipo::Digitos},
                                     {"razão social", 150, Tipo::Texto},
                                     {"número do REP", 17, Tipo::Digitos},
                                     {"data inicial", 8, Tipo::Data},
                                     {"data final", 8, Tipo::Data},
                                     {"data de geração", 8, Tipo::Data},
                                     {"hora de geração", 4, Tipo::Hora}},
                                    "1");
    static const Registro marcacao = Com({{"data", 8, Tipo::Data}, {"hora", 4, Tipo::Hora}, {"PIS", 12, Tipo::Digitos}}, "3");
    QStringList erros;
    // With fewer than two lines this single message is returned and nothing else is checked.
    if (linhas.size() < 2)
        return {QStringLiteral("faltam cabeçalho e trailer")};
    ConferirLinha(erros, 1, linhas.first(), cab, "cabeçalho");
    // Every line between the first and the last is checked as a type 3 record of 34 bytes.
    for (int i = 1; i + 1 < linhas.size(); ++i)
        ConferirLinha(erros, i + 1, linhas.at(i), marcacao, "marcação");
    ConferirLinha(erros, int(linhas.size()), linhas.last(), kTrailer1510, "trailer");
    // The trailer's number must equal the total line count: header, 5 records and trailer give 7.
    // toInt yields 0 on non-digits, so a malformed number is also reported here.
    if (linhas.last().left(9).toInt() != linhas.size())
        erros << QStringLiteral("trailer: %1, esperado %2 (marcações + 2)").arg(QString::fromLatin1(linhas.last().left(9))).arg(linhas.size());
    return erros;
}

QStringList AFDT(const QList<QByteArray> &linhas)
{
    static const Registro detalhe = Com({{"data", 8, Tipo::Data},
                                         {"hora", 4, Tipo::Hora},
                                         {"PIS", 12, Tipo::Digitos},
                                         {"número do REP", 17, Tipo::Digitos},
                                         {"tipo de marcação", 1, Tipo::Um, "ESD"},
                                         {"par", 2, Tipo::Digitos},
                                         {"fonte", 1, Tipo::Um, "OIP"},
                                         {"motivo", 100, Tipo::Texto}},
                                        "2");
    QStringList erros;
    if (linhas.size() < 2)
        return {QStringLiteral("faltam cabeçalho e trailer")};
    ConferirLinha(erros, 1, linhas.first(), CabecalhoPeriodo(), "cabeçalho");
    for (int i = 1; i + 1 < linhas.size(); ++i)
        ConferirLinha(erros, i + 1, linhas.at(i), detalhe, "marcação tratada");
    ConferirLinha(erros, int(linhas.size()), linhas.last(), kTrailer1510, "trailer");
    // Numbering is checked for every line, the header and trailer included.
    ConferirNumeracao(erros, linhas);
    return erros;
}

QStringList ACJEF(const QList<QByteArray> &linhas)
{
    static const Registro horario = Com({{"código do horário", 4, Tipo::Digitos},
                                         {"entrada", 4, Tipo::Hora},
                                         {"início do intervalo", 4, Tipo::Hora},
                                         {"fim do intervalo", 4, Tipo::Hora},
                                         {"saída", 4, Tipo::Hora}},
                                        "2");
    static const Registro dia = Com({{"PIS", 12, Tipo::Digitos},
                                     {"data", 8, Tipo::Data},
                                     {"primeira entrada", 4, Tipo::Hora},
                                     {"código do horário", 4, Tipo::Digitos},
                                     {"horas diurnas", 4, Tipo::Digitos},
                                     {"horas noturnas", 4, Tipo::Digitos},
                                     {"extra 1", 4, Tipo::Digitos},
                                     {"adicional 1", 4, Tipo::Digitos},
                                     {"modalidade 1", 1, Tipo::Um, "0DN"},
                                     {"extra 2", 4, Tipo::Digitos},
                                     {"adicional 2", 4, Tipo::Digitos},
                                     {"modalidade 2", 1, Tipo::Um, "0DN"},
                                     {"extra 3", 4, Tipo::Digitos},
                                     {"adicional 3", 4, Tipo::Digitos},
                                     {"modalidade 3", 1, Tipo::Um, "0DN"},
                                     {"extra 4", 4, Tipo::Digitos},
                                     {"adicional 4", 4, Tipo::Digitos},
                                     {"modalidade 4", 1, Tipo::Um, "0DN"},
                                     {"faltas e atrasos", 4, Tipo::Digitos},
                                     {"sinal", 1, Tipo::Um, "12"},
                                     {"saldo", 4, Tipo::Digitos}},
                                    "3");
    QStringList erros;
    if (linhas.size() < 2)
        return {QStringLiteral("faltam cabeçalho e trailer")};
    ConferirLinha(erros, 1, linhas.first(), CabecalhoPeriodo(), "cabeçalho");
    // Starting at '2' lets the first record be either type. The comparison is on byte values, so
    // any drop in type is reported. A line shorter than 10 bytes gets '?', which sorts after the
    // digits, so the record after it is reported as well.
    char ultimo = '2';
    QSet<QByteArray> codigos;
    for (int i = 1; i + 1 < linhas.size(); ++i) {
        const QByteArray &l = linhas.at(i);
        const char tipo = l.size() >= 10 ? l.at(9) : '?';
        if (tipo < ultimo)
            erros << QStringLiteral("linha %1: registro tipo 2 depois de um tipo 3").arg(i + 1);
        ultimo = tipo;
        // Any type other than '2' is checked as a day record, so an unknown type is reported by
        // the fixed "tipo" field.
        if (tipo == '2') {
            ConferirLinha(erros, i + 1, l, horario, "horário contratual");
            // The schedule code sits right after the number and the type, at offset 10.
            codigos << l.mid(10, 4);
        } else {
            ConferirLinha(erros, i + 1, l, dia, "detalhe");
            // Offset 34 is 9+1+12+8+4, the day record's schedule code. Codes are collected only
            // from earlier lines, so a day that points to a later schedule is reported.
            if (!codigos.contains(l.mid(34, 4)))
                erros << QStringLiteral("linha %1: horário %2 sem registro tipo 2").arg(i + 1).arg(QString::fromLatin1(l.mid(34, 4)));
        }
    }
    ConferirLinha(erros, int(linhas.size()), linhas.last(), kTrailer1510, "trailer");
    ConferirNumeracao(erros, linhas);
    return erros;
}

// ---- AEJ: records by their first two characters ----

QStringList AEJ(const QList<QByteArray> &linhas)
{
    // Records are keyed by their first two bytes. Each Registro begins with its own fixed type
    // field, and there is no sequence number.
    static const QHash<QByteArray, Registro> registros = {
        {"01",
         {{"tipo", 2, Tipo::Fixo, "01"},
          {"tpIdtEmpregador", 1, Tipo::Um, "12"},
          {"idtEmpregador", 14, Tipo::Digitos},
          {"caepf", 14, Tipo::Digitos},
          {"cno", 12, Tipo::Digitos},
          {"razaoOuNome", 150, Tipo::Texto},
          {"dataInicialAej", 10, Tipo::DataIso},
          {"dataFinalAej", 10, Tipo::DataIso},
          {"dataHoraGerAej", 24, Tipo::DataHoraAej},
          {"versaoAej", 3, Tipo::Fixo, "001"}}},
        {"02",
         {{"tipo", 2, Tipo::Fixo, "02"},
          {"idRepAej", 9, Tipo::Digitos},
          {"tpRep", 1, Tipo::Um, "123"},
          {"nrRep", 17, Tipo::Digitos}}},
        {"03",
         {{"tipo", 2, Tipo::Fixo, "03"},
          {"idtVinculoAej", 9, Tipo::Digitos},
          {"cpf", 11, Tipo::Digitos},
          {"nomeEmp", 150, Tipo::Texto}}},
        {"04",
         {{"tipo", 2, Tipo::Fixo, "04"},
          {"codHorContratual", 30, Tipo::Texto},
          {"durJornada", 12, Tipo::NumeroEsquerda},
          {"hrEntrada01", 4, Tipo::Digitos},
          {"hrSaida01", 4, Tipo::Digitos},
          {"hrEntrada02", 4, Tipo::DigitosOuBrancos},
          {"hrSaida02", 4, Tipo::DigitosOuBrancos}}},
        {"05",
         {{"tipo", 2, Tipo::Fixo, "05"},
          {"idtVinculoAej", 9, Tipo::NumeroEsquerda},
          {"dataHoraMarc", 24, Tipo::DataHoraAej},
          {"idRepAej", 9, Tipo::Texto},
          {"tpMarc", 1, Tipo::Um, "ESD"},
          {"seqEntSaida", 3, Tipo::Digitos},
          {"fonteMarc", 1, Tipo::Um, "OIPXT"},
          {"codHorContratual", 30, Tipo::Texto},
          {"motivo", 150, Tipo::Texto}}},
        {"06", {{"tipo", 2, Tipo::Fixo, "06"}, {"idtVinculoAej", 9, Tipo::NumeroEsquerda}, {"matEsocial", 30, Tipo::Texto}}},
        {"07",
         {{"tipo", 2, Tipo::Fixo, "07"},
          {"idtVinculoAej", 9, Tipo::NumeroEsquerda},
          {"tipoAusenOuComp", 1, Tipo::Um, "1234"},
          {"data", 10, Tipo::DataIso},
          {"qtMinutos", 12, Tipo::NumeroEsquerda},
          {"tipoMovBH", 9, Tipo::Texto}}},
        {"08",
         {{"tipo", 2, Tipo::Fixo, "08"},
          {"nomeProg", 150, Tipo::Texto},
          {"versaoProg", 8, Tipo::Texto},
          {"tpIdtDesenv", 1, Tipo::Um, "12"},
          {"idtDesenv", 14, Tipo::Digitos},
          {"razaoNomeDesenv", 150, Tipo::Texto},
          {"emailDesenv", 50, Tipo::Texto}}},
    };
    QStringList erros;
    // The last two lines are always taken as record 99 and the signature line, so at least two are
    // needed.
    if (linhas.size() < 2)
        return {QStringLiteral("faltam o registro 99 e a assinatura")};
    QHash<QByteArray, int> contagem;
    QSet<QByteArray> reps, vinculos, horarios;
    QByteArray anterior = "00";
    // n99 is the index of record 99. Every line before it is a data record.
    const int n99 = int(linhas.size()) - 2;
    for (int i = 0; i < n99; ++i) {
        const QByteArray &l = linhas.at(i);
        const QByteArray tipo = l.left(2);
        // An unknown type is reported and skipped, so it is not counted and does not affect the
        // order check.
        if (!registros.contains(tipo)) {
            erros << QStringLiteral("linha %1: tipo de registro \"%2\"").arg(i + 1).arg(QString::fromLatin1(tipo));
            continue;
        }
        // QByteArray compares bytes, so "05" after "06" is reported while repeats of the same type
        // are allowed.
        if (tipo < anterior)
            erros << QStringLiteral("linha %1: registro %2 depois de %3").arg(i + 1).arg(QString::fromLatin1(tipo), QString::fromLatin1(anterior));
        anterior = tipo;
        // These counts feed the 01 and 08 checks and record 99.
        ++contagem[tipo];
        ConferirLinha(erros, i + 1, l, registros.value(tipo), tipo.constData());
        // Identifiers are stored as they appear in 02 and 03: nine digits. Schedule codes from 04
        // keep all 30 bytes, blanks included.
        if (tipo == "02")
            reps << l.mid(2, 9);
        else if (tipo == "03")
            vinculos << l.mid(2, 9);
        else if (tipo == "04")
            horarios << l.mid(2, 30);
        else if (tipo == "05" && l.size() == 229) {
            // The blank-filled references of record 05 name records 02, 03 and 04.
            if (!vinculos.contains(l.mid(2, 9).trimmed().rightJustified(9, '0')))
                erros << QStringLiteral("linha %1: vínculo %2 sem registro 03").arg(i + 1).arg(QString::fromLatin1(l.mid(2, 9).trimmed()));
            const QByteArray rep = l.mid(35, 9).trimmed();
            // A blank REP field skips the lookup.
            if (!rep.isEmpty() && !reps.contains(rep.rightJustified(9, '0')))
                erros << QStringLiteral("linha %1: REP \"%2\" sem registro 02").arg(i + 1).arg(QString::fromLatin1(rep));
            // A REP of "0" gets its own message whether or not the lookup also fails.
            if (rep == "0")
                erros << QStringLiteral("linha %1: REP 0").arg(i + 1);
            const QByteArray hor = l.mid(49, 30);
            // Compared with all 30 bytes, as stored from record 04. An all-blank field means no
            // schedule.
            if (!SoBrancos(hor) && !horarios.contains(hor))
                erros << QStringLiteral("linha %1: horário \"%2\" sem registro 04").arg(i + 1).arg(QString::fromLatin1(hor.trimmed()));
        } else if ((tipo == "06" || tipo == "07") && !vinculos.contains(l.mid(2, 9).trimmed().rightJustified(9, '0')))
            erros << QStringLiteral("linha %1: vínculo sem registro 03").arg(i + 1);
    }
    // Exactly one 01 and one 08 are required. An absent type counts as 0.
    if (contagem.value("01") != 1)
        erros << QStringLiteral("%1 registros 01, esperado 1").arg(contagem.value("01"));
    if (contagem.value("08") != 1)
        erros << QStringLiteral("%1 registros 08, esperado 1").arg(contagem.value("08"));
    // Record 99: eight counts, blank-filled to 9.
    const QByteArray t = linhas.at(n99);
    // 74 is 2 + 8 × 9: the type followed by eight count slots.
    if (t.size() != 74 || !t.startsWith("99"))
        erros << QStringLiteral("linha %1: registro 99 de largura %2").arg(n99 + 1).arg(t.size());
    else
        for (int k = 0; k < 8; ++k) {
            // k from 0 to 7 gives types "01" to "08". Each slot must hold the count left-aligned
            // and blank-filled: three records 05 give "3" and eight blanks, and an absent type
            // gives "0" and eight blanks.
            const QByteArray tipo = QByteArray::number(k + 1).rightJustified(2, '0');
            const QByteArray v = t.mid(2 + 9 * k, 9);
            if (v != QByteArray::number(contagem.value(tipo)).leftJustified(9, ' '))
                erros << QStringLiteral("registro 99: contagem de %1 \"%2\", esperado %3")
                             .arg(QString::fromLatin1(tipo), QString::fromLatin1(v))
                             .arg(contagem.value(tipo));
        }
    const QByteArray a = linhas.last();
    // The last line must be exactly this marker, padded with blanks to 100 bytes.
    if (a != QByteArray("ASSINATURA_DIGITAL_EM_ARQUIVO_P7S").leftJustified(100, ' '))
        erros << QStringLiteral("última linha: não é a linha de assinatura");
    return erros;
}

// Expects six 24-digit lines per employee. Line i carries event eventos[i % 6] at offsets 9–11,
// all six lines share their first 9 digits, and event 179's remaining 12 digits must be zero.
QStringList ExpProsoft(const QList<QByteArray> &linhas)
{
    static const char *eventos[] = {"010", "723", "178", "179", "607", "613"};
    QStringList erros;
    // A count that is not a multiple of six is reported, and the lines are still checked by
    // position.
    if (linhas.size() % 6 != 0)
        erros << QStringLiteral("%1 linhas: não são seis por funcionário").arg(linhas.size());
    for (int i = 0; i < linhas.size(); ++i) {
        const QByteArray &l = linhas.at(i);
        // A malformed line gets no further checks.
        if (l.size() != 24 || !SoDigitos(l)) {
            erros << QStringLiteral("linha %1: \"%2\" não são 24 dígitos").arg(i + 1).arg(QString::fromLatin1(l));
            continue;
        }
        if (l.mid(9, 3) != eventos[i % 6])
            erros << QStringLiteral("linha %1: evento %2, esperado %3").arg(i + 1).arg(QString::fromLatin1(l.mid(9, 3)), QLatin1String(eventos[i % 6]));
        // i - i % 6 is the first line of the group, so line index 8 is compared with index 6. The
        // first line's 9 bytes are used even if that line was malformed.
        if (i % 6 && l.left(9) != linhas.at(i - i % 6).left(9))
            erros << QStringLiteral("linha %1: empresa ou matrícula difere do grupo").arg(i + 1);
        if (l.mid(9, 3) == "179" && l.mid(12) != "000000000000")
            erros << QStringLiteral("linha %1: evento 179 não é zero").arg(i + 1);
    }
    return erros;
}

} // namespace

QStringList VerificarLayout(LayoutArquivo layout, const QByteArray &bytes)
{
    QStringList erros;
    // Line-level problems come first in the list. The lines are passed on to the layout checker
    // even when Linhas reported problems.
    const QList<QByteArray> linhas = Linhas(bytes, erros);
    switch (layout) {
    case LayoutArquivo::AFDBruto:
        erros << AFDBruto(linhas);
        break;
    case LayoutArquivo::AFDT:
        erros << AFDT(linhas);
        break;
    case LayoutArquivo::ACJEF:
        erros << ACJEF(linhas);
        break;
    case LayoutArquivo::AEJ:
        erros << AEJ(linhas);
        break;
    case LayoutArquivo::ExpProsoft:
        erros << ExpProsoft(linhas);
        break;
    }
    return erros;
}

QStringList VerificarLayoutArquivo(LayoutArquivo layout, const QString &arquivo)
{
    QFile f(arquivo);
    // A file that cannot be opened gives this single message. Otherwise the whole file is read
    // into memory.
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("%1: não abre").arg(arquivo)};
    return VerificarLayout(layout, f.readAll());
}
