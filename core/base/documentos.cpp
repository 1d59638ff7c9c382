/*
 * Checks and formats CPF, CNPJ and PIS numbers, and derives the forms in which employee
 * identifiers are stored and compared. The public checks and formatters first pass the text
 * through LimpaDocumento, so masks and lower case are accepted. ValidarDocumento itself expects
 * cleaned text and returns the message of the first rule that fails. Check digits come from
 * DigitosCPF, DigitosCNPJ and PISValido, all by modulus 11. PISArmazenado gives the 12-digit
 * stored form that SemPIS, IdentificadorFuncionario and IdentificacaoCabecalho build on.
 */
#include "core/base/documentos.h"

#include "core/base/funcoesuteis.h"
#include "core/base/interacao.h"

#include <algorithm>

namespace {

// Every message of the document checks, in one place.
enum class Msg { Vazio, CPFTamanho, CPFSoNumeros, CPFInvalido, CNPJTamanho, CNPJCaracteres, CNPJInvalido };

QString mensagem(Msg m)
{
    switch (m) {
    case Msg::Vazio:
        return QStringLiteral("Documento não informado!");
    case Msg::CPFTamanho:
        return QStringLiteral("O CPF deve ter 11 dígitos!");
    case Msg::CPFSoNumeros:
        return QStringLiteral("O CPF deve conter apenas números!");
    case Msg::CPFInvalido:
        return QStringLiteral("CPF inválido!");
    case Msg::CNPJTamanho:
        return QStringLiteral("O CNPJ deve ter 14 caracteres!");
    case Msg::CNPJCaracteres:
        return QStringLiteral("O CNPJ deve conter apenas letras e números, com os dois últimos dígitos numéricos!");
    case Msg::CNPJInvalido:
        return QStringLiteral("CNPJ inválido!");
    }
    return QString();
}

// Only ASCII 0 to 9; QChar::isDigit would also accept other Unicode digits, whose code minus '0'
// is not their value.
bool digito(QChar c) { return c >= u'0' && c <= u'9'; }
bool letra(QChar c) { return c >= u'A' && c <= u'Z'; }

// An empty text counts as all equal, because the loop never runs and front() is never read.
bool todosIguais(const QString &t)
{
    for (QChar c : t)
        if (c != t.front())
            return false;
    return true;
}

// Check digit by modulus 11: remainder below 2 gives 0.
int digitoModulo11(int soma)
{
    // For a sum of 162 the remainder is 8, so the digit is 3. Remainders 0 and 1 both give 0, so
    // the result always stays a single digit from 0 to 9.
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

} // namespace

QString Digitos(const QString &Texto)
{
    QString r;
    r.reserve(Texto.size());
    for (QChar c : Texto)
        if (digito(c))
            r += c;
    return r;
}

QString LimpaDocumento(const QString &Texto)
{
    QString r;
    r.reserve(Texto.size());
    for (QChar c : Texto) {
        const char16_t u = c.unicode();
        // Lower-case ASCII letters are shifted up by the fixed code distance. Every other
        // character, accented letters included, is dropped.
        if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z'))
            r.append(c);
        else if (u >= u'a' && u <= u'z')
            r.append(QChar(u - u'a' + u'A'));
    }
    return r;
}

QString DigitosCPF(const QString &Base9)
{
    if (Base9.size() != 9)
        return QString();
    // d holds the nine base digits and then the two computed ones, because the second check digit
    // is weighed over the first.
    int d[11];
    for (int i = 0; i < 9; ++i) {
        if (!digito(Base9[i]))
            return QString();
        d[i] = Base9[i].unicode() - u'0';
    }
    // Weights run from pos+1 down to 2. For base 111444777 the first sum is 162, giving digit 3.
    // The second sum, over ten digits with weights 11 to 2, is 204; its remainder is 6, giving
    // digit 5, so the result is "35".
    for (int pos = 9; pos <= 10; ++pos) {
        int soma = 0;
        for (int i = 0; i < pos; ++i)
            soma += d[i] * (pos + 1 - i);
        d[pos] = digitoModulo11(soma);
    }
    return QString::number(d[9]) + QString::number(d[10]);
}

QString DigitosCNPJ(const QString &Base12)
{
    if (Base12.size() != 12)
        return QString();
    // Each character weighs its code minus 48: digits 0-9, letters A=17 .. Z=42.
    int v[14];
    for (int i = 0; i < 12; ++i) {
        const QChar c = Base12[i];
        if (!digito(c) && !letra(c))
            return QString();
        v[i] = c.unicode() - 48;
    }
    static const int pesos[13] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    for (int pos = 12; pos <= 13; ++pos) {
        int soma = 0;
        // The first check digit uses the table from its second weight (5,4,3,2,9..2 over 12
        // characters). The second uses all 13 weights over the 12 characters and the first digit.
        const int desloca = pos == 12 ? 1 : 0;
        for (int i = 0; i < pos; ++i)
            soma += v[i] * pesos[i + desloca];
        v[pos] = digitoModulo11(soma);
    }
    return QString::number(v[12]) + QString::number(v[13]);
}

QString ValidarDocumento(TTipoDocumento Tipo, const QString &Documento)
{
    if (Documento.isEmpty())
        return mensagem(Msg::Vazio);
    // Documento must already be cleaned; ValidarCPF and ValidarCNPJ clean it before calling here.
    // Length is checked before the characters, so "123" gets the size message.
    if (Tipo == docCPF) {
        if (Documento.size() != 11)
            return mensagem(Msg::CPFTamanho);
        for (QChar c : Documento)
            if (!digito(c))
                return mensagem(Msg::CPFSoNumeros);
        // A repeated digit such as 00000000000 has matching check digits, so it is rejected
        // separately.
        if (todosIguais(Documento) || DigitosCPF(Documento.left(9)) != Documento.mid(9))
            return mensagem(Msg::CPFInvalido);
        return QString();
    }
    if (Documento.size() != 14)
        return mensagem(Msg::CNPJTamanho);
    for (int i = 0; i < 14; ++i) {
        const QChar c = Documento[i];
        // Letters pass only in the first 12 positions; positions 12 and 13 must be digits.
        if (!(digito(c) || (i < 12 && letra(c))))
            return mensagem(Msg::CNPJCaracteres);
    }
    if (todosIguais(Documento) || DigitosCNPJ(Documento.left(12)) != Documento.mid(12))
        return mensagem(Msg::CNPJInvalido);
    return QString();
}

QString FormatarDocumento(TTipoDocumento Tipo, const QString &Documento)
{
    const QString d = LimpaDocumento(Documento);
    // The length is taken from the cleaned text, so an already masked "111.444.777-35" comes back
    // with the same mask. A text of any other length comes back cleaned, without a mask.
    if (Tipo == docCPF && d.size() == 11)
        return d.mid(0, 3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
    if (Tipo == docCNPJ && d.size() == 14)
        return d.mid(0, 2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12, 2);
    return d;
}

QString ValidarCPF(const QString &Texto) { return ValidarDocumento(docCPF, LimpaDocumento(Texto)); }
QString ValidarCNPJ(const QString &Texto) { return ValidarDocumento(docCNPJ, LimpaDocumento(Texto)); }

QString ValidarCPFCNPJ(const QString &Texto)
{
    // A cleaned length of 12 or 13 goes to the CNPJ check and gets its size message, not the CPF
    // one.
    return LimpaDocumento(Texto).size() > 11 ? ValidarCNPJ(Texto) : ValidarCPF(Texto);
}

QString FormatarCPF(const QString &Texto) { return FormatarDocumento(docCPF, Texto); }
QString FormatarCNPJ(const QString &Texto) { return FormatarDocumento(docCNPJ, Texto); }

QString FormatarCPFCNPJ(const QString &Texto)
{
    return LimpaDocumento(Texto).size() > 11 ? FormatarCNPJ(Texto) : FormatarCPF(Texto);
}

bool ValidaDocumentoCampo(QString &Valor, bool EmEdicao)
{
    // Both the check and the formatting clean Valor themselves, so the field may hold mask
    // characters and lower case.
    const QString msg = ValidarCPFCNPJ(Valor);
    if (!msg.isEmpty()) {
        MostrarAlerta(msg, TAPressioneESC);
        return false;
    }
    if (EmEdicao)
        Valor = FormatarCPFCNPJ(Valor);
    return true;
}

bool PISValido(const QString &Digitos)
{
    if (Digitos.size() != 11)
        return false;
    static constexpr int pesos[10] = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    int soma = 0;
    // isDigit alone would admit non-ASCII digits; the code-point limit keeps only '0' to '9',
    // whose values the sum relies on.
    for (int i = 0; i < 11; ++i)
        if (!Digitos.at(i).isDigit() || Digitos.at(i).unicode() > '9')
            return false;
    // Never issued; its check digit would pass (no other repeated digit's would).
    if (todosIguais(Digitos))
        return false;
    for (int i = 0; i < 10; ++i)
        soma += (Digitos.at(i).unicode() - '0') * pesos[i];
    // resto here is 11 minus the remainder, so remainders 0 and 1 give 11 and 10, and both become
    // digit 0.
    const int resto = 11 - soma % 11;
    const int digito = resto >= 10 ? 0 : resto;
    return Digitos.at(10).unicode() - '0' == digito;
}

namespace {

// The blanks around a PIS: QString::trimmed's (tab to carriage return, the space and every
// Unicode space) and U+FEFF, the zero-width no-break space, which a text read from the database
// never begins with (the driver takes it for a byte-order mark). The schema's pis_armazenado()
// lists the same.
bool brancoDoPIS(QChar c)
{
    return c.isSpace() || c.unicode() == 0xFEFF;
}

} // namespace

QString PISArmazenado(const QString &Texto)
{
    // Blanks are skipped from both ends by index, and the kept part is copied once.
    qsizetype a = 0, b = Texto.size();
    while (a < b && brancoDoPIS(Texto.at(a)))
        ++a;
    while (b > a && brancoDoPIS(Texto.at(b - 1)))
        --b;
    const QString t = Texto.mid(a, b - a);
    // Most values (every punch of a 1510 file) are in the form already.
    if (t.size() == 12 && std::all_of(t.cbegin(), t.cend(), digito))
        return t;
    // When RemoverMascara leaves 11 digits such as 12345678901, the result is 012345678901. More
    // than 12 characters, or any non-digit, returns the trimmed text unchanged.
    const QString d = RemoverMascara(t);
    // A text with nothing left after RemoverMascara counts as blank and gives empty.
    if (d.isEmpty())
        return QString();
    if (d.size() > 12 || !std::all_of(d.cbegin(), d.cend(), digito))
        return t;
    return d.rightJustified(12, QLatin1Char('0'));
}

QString IdentificadorComparavel(const QString &Texto)
{
    // All zeros (the PIS of a Portaria 671 employee, identified by the CPF) names nobody: two
    // such employees would otherwise be one person.
    if (SemPIS(Texto))
        return {};
    // An AFD-style 012345678901 becomes 12345678901, so the 12-digit stored form and an 11-digit
    // typed value compare equal.
    QString d = RemoverMascara(Texto.trimmed());
    if (d.size() == 12 && d.startsWith(u'0'))
        d.remove(0, 1);
    // Fewer than 10 characters, or anything left that is not a digit, gives empty.
    if (d.size() < 10 || !SoDigitos(d))
        return {};
    return d;
}

bool SemPIS(const QString &Texto)
{
    // An empty stored form makes the loop run zero times, so blank text counts as no PIS. A
    // non-numeric text, which comes back as given, is not all zeros and so counts as a PIS.
    for (QChar c : PISArmazenado(Texto))
        if (c != u'0')
            return false;
    return true;
}

TIdentificadorFuncionario IdentificadorFuncionario(const QString &Pis, const QString &Cpf)
{
    if (!SemPIS(Pis))
        return {QStringLiteral("PIS"), PISArmazenado(Pis)};
    // The CPF goes through the same stored form: 11144477735 becomes 011144477735, so both kinds
    // of identifier share the punch table's 12-digit width.
    const QString c = Digitos(Cpf);
    if (SemPIS(c))
        return {};
    return {QStringLiteral("CPF"), PISArmazenado(c)};
}

TIdentificacaoCabecalho IdentificacaoCabecalho(const QString &Pis, const QString &Cpf)
{
    const TIdentificadorFuncionario id = IdentificadorFuncionario(Pis, Cpf);
    // right(11) undoes the padding, turning 011144477735 back into 11144477735.
    if (id.tipo == QLatin1String("CPF"))
        return {id.tipo, id.numero.right(11)};
    // A PIS is shown as registered, only trimmed, not in the padded stored form.
    return {QStringLiteral("PIS"), id.vazio() ? QString() : Pis.trimmed()};
}
