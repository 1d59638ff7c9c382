#pragma once
#include "devices/model/excecoes.h"
#include "devices/model/usuariosnorelogio.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <limits>
#include <vector>

// Records exchanged with Control iD clocks, each with its JSON reader and writer.
// The writers put the members in the order the clock expects, so they build the text
// themselves (QJsonObject would sort the members) through the helpers of TCJson.

// Errors of the Control iD driver; the message is the Portuguese text shown to the user.
// Texts that are no date, integer or Boolean raise EConvertError.
class ERelogioPontoC : public EDispositivo {
public:
    using EDispositivo::EDispositivo;
};

namespace TCJson {
// A JSON string with everything escaped that JSON asks for: no value can close the string
// and add members of its own.
QByteArray Texto(const QString &valor);
// A document or number field as a bare JSON number: its digits only, leading zeros dropped,
// "0" when nothing is left.
QByteArray Digitos(const QString &valor);
// Text of a reply value: a string as it is, a number in decimal, a Boolean as "true"/"false",
// an object or array as compact JSON, empty when missing or null.
QString ValorTexto(const class QJsonValue &valor);

// A reply as a JSON object (ok: whether it was one). A whole number beyond 64 bits comes as
// the text of its digits: read as a number it would lose the last ones.
QJsonObject Objeto(const QString &texto, bool *ok = nullptr);

// Largest whole number a JSON number written with a fraction or an exponent holds exactly.
constexpr qint64 kMaiorInteiro = (qint64(1) << 53) - 1;
// A whole number of a reply, digit for digit: a JSON number or a text of digits. False when
// the value is missing, null or holds no number at all. A number that is not whole, or lies
// outside [minimo, maximo], raises ERangeError naming the member and the value as the clock
// wrote it: never a value wrapped or cut.
bool Inteiro(const QJsonValue &valor, const QString &campo, qint64 &saida,
             qint64 minimo = std::numeric_limits<qint64>::min(), qint64 maximo = std::numeric_limits<qint64>::max());
// A member a record cannot do without: as Inteiro, and a value missing, null or holding no
// number at all raises ERangeError naming the member (and the value) as well.
qint64 InteiroExigido(const QJsonValue &valor, const QString &campo, qint64 minimo, qint64 maximo);
// A CPF or PIS of a reply: a text as it is, a whole number as its decimal digits (any other
// number raises ERangeError like Inteiro, a text that is not one like Texto); empty when
// missing.
QString Documento(const QJsonValue &valor, const QString &campo);
// A text of a reply (each text of an array) as it is; raises ERangeError naming the member,
// and the value when mostrarValor, when it holds the replacement character: bytes that were
// no UTF-8 (or a character the clock itself had lost), which no register keeps as text.
void ExigirTexto(const QJsonValue &valor, const QString &campo, bool mostrarValor = true);
}

// A list that may own its items (frees them) or only point at items of another list.
template <typename T>
class TCListaObjetos {
public:
    explicit TCListaObjetos(bool AOwnsObjects = true) : FDono(AOwnsObjects) {}
    ~TCListaObjetos() { Clear(); }
    TCListaObjetos(const TCListaObjetos &) = delete;
    TCListaObjetos &operator=(const TCListaObjetos &) = delete;

    int Add(T *item)
    {
        FItens.push_back(item);
        return int(FItens.size()) - 1;
    }
    T *New()
    {
        T *item = new T();
        Add(item);
        return item;
    }
    T *GetObject(int i) const { return FItens.at(size_t(i)); }
    void SetObject(int i, T *item)
    {
        T *&lugar = FItens.at(size_t(i));
        if (FDono && lugar != item)
            delete lugar;
        lugar = item;
    }
    int Count() const { return int(FItens.size()); }
    bool isEmpty() const { return FItens.empty(); }
    void Clear()
    {
        if (FDono)
            for (T *item : FItens)
                delete item;
        FItens.clear();
    }
    bool OwnsObjects() const { return FDono; }
    auto begin() const { return FItens.begin(); }
    auto end() const { return FItens.end(); }

private:
    bool FDono;
    std::vector<T *> FItens;
};

struct TCTemplate {
    QString Digital;
};

class TCTemplates : public TCListaObjetos<TCTemplate> {
public:
    TCTemplates() : TCListaObjetos<TCTemplate>(true) {}
};

class TCUsuario {
public:
    QString bars;
    QString name;
    bool admin = false;
    qint64 code = 0;   // clock ids can exceed 32 bits, like card numbers
    qint64 rfid = 0;
    QString pis = QStringLiteral("0");
    QString password;
    TCTemplates templates;
    QString Matricula;
    QString CPF;
    QByteArray FotoStream;   // photo bytes, filled by the caller
    // Read from a clock: the members of its reply that none of the fields above can hold,
    // each named with the value as the clock wrote it (the field keeps its default). Such a
    // user cannot be taken as read; the other users of the reply are not affected.
    QStringList ValoresIlegiveis;
};

class TCUsuarios : public TCListaObjetos<TCUsuario> {
public:
    explicit TCUsuarios(bool AOwnsObjects = true) : TCListaObjetos<TCUsuario>(AOwnsObjects) {}

    // Finds vUsuario by PIS, else CPF (anywhere in the list), else code; vigual tells whether
    // the match holds the same data (templates, PIS and photo aside). PIS and CPF are compared
    // as numbers: the clock hands them back without punctuation or leading zeros; one of zeros
    // names nobody. A user under the same code who is not the one sought (MesmaPessoa: another
    // PIS or CPF, or no document shared and another name) is another person, never a match.
    bool Cadastrado(const TCUsuario &vUsuario, bool &vigual) const;
    // The user Cadastrado finds; null when none.
    TCUsuario *Localizar(const TCUsuario &vUsuario) const;
    // Whether a PIS or a CPF both users hold differs (one of zeros names nobody): found by the
    // other document, the clock's user may be another person.
    static bool DocumentoDivergente(const TCUsuario &a, const TCUsuario &b);
    // The user as the match compares people (devices/model/usuariosnorelogio.h).
    static TPessoaComparada Comparada(const TCUsuario &u);
    // Appends the users of a reply's "users" array; other text adds nothing. A value a user's
    // field cannot hold goes to that user's ValoresIlegiveis, never stops the reading.
    void FromJSON(const QString &StrJSON);
    // {"users":[...]} with "cpf" (p671) or "pis"; empty text for an empty list.
    QString ToJson(bool p671) const;
};

class TCEmpregador {
public:
    QString Nome;
    QString Endereco;
    QString CPF;
    QString CNPJCPF;
    QString CEI;

    // Raises ERelogioPontoC when "company" or one of its members is missing.
    void FromJSON(const QString &StrJSON);
    QString ToJson() const;
};

class TCHorarioVerao {
public:
    QDateTime DataInicial = QDateTime::currentDateTime();
    QDateTime DataFinal = QDateTime::currentDateTime();

    // Raises ERelogioPontoC for a missing member, EConvertError for an impossible date.
    void FromJSON(const QString &StrJSON);
    QString ToJson() const;
};
