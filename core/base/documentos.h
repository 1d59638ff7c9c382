#pragma once
#include <QString>

// CPF (11 digits) and CNPJ (14 characters; the alphanumeric CNPJ keeps its letters in the
// first 12 positions, the two check digits stay numeric).
enum TTipoDocumento { docCPF, docCNPJ };

// Only the ASCII letters and digits of the text, in order, upper case.
QString LimpaDocumento(const QString &Texto);
// Only the digits 0 to 9 of the text, in order (other digits of Unicode are not kept).
QString Digitos(const QString &Texto);

// Empty when Documento is a valid document of the kind; otherwise the Portuguese message
// (an empty document is not valid). Never throws.
QString ValidarDocumento(TTipoDocumento Tipo, const QString &Documento);
// "000.000.000-00" / "00.000.000/0000-00"; a text of another length comes back cleaned.
QString FormatarDocumento(TTipoDocumento Tipo, const QString &Documento);

QString ValidarCPF(const QString &Texto);
QString ValidarCNPJ(const QString &Texto);
// CNPJ when the cleaned text has more than 11 characters, else CPF.
QString ValidarCPFCNPJ(const QString &Texto);
QString FormatarCPF(const QString &Texto);
QString FormatarCNPJ(const QString &Texto);
QString FormatarCPFCNPJ(const QString &Texto);

// Field check of a CPF/CNPJ edit: on an invalid text shows the message (TAPressioneESC)
// and returns false; otherwise, while the record is being edited or inserted, writes the
// formatted document back into Valor, and returns true.
bool ValidaDocumentoCampo(QString &Valor, bool EmEdicao);

// Check digits of the first 9 CPF digits / first 12 CNPJ characters ("" when the base
// is not of that form).
QString DigitosCPF(const QString &Base9);
QString DigitosCNPJ(const QString &Base12);

// PIS/PASEP/NIT: 11 digits whose last is the check digit of the first ten (weights 3, 2, 9
// .. 2; 11 minus the remainder of 11, 10 and 11 giving 0), not all the same digit.
bool PISValido(const QString &Digitos);

// The one form in which the punch table keeps a PIS, and in which punches are looked up: the
// digits without mask characters, zero-filled on the left to 12, as a Portaria 1510 AFD writes
// the field (an 11-digit PIS gains a leading 0). Blank gives empty; a text that is no number of
// up to 12 digits comes back trimmed and as given. Trimmed of tab to carriage return, the space,
// every Unicode space and the zero-width no-break space (U+FEFF). The schema's
// pis_armazenado(text) is the same rule, those blanks listed, for values a statement reads from
// the tables.
QString PISArmazenado(const QString &Texto);
// The digits of a PIS or CPF as they are compared: the text without its mask characters, a
// 12-digit value with a leading zero cut to 11; empty (matches nothing) when it then holds
// anything but digits or has fewer than 10, and when it is blank or all zeros (SemPIS).
QString IdentificadorComparavel(const QString &Texto);
// No PIS to own punches by: nothing but zeros in the stored form (blank included).
bool SemPIS(const QString &Texto);

// The identifier that names an employee on the legal files and the Portaria 1510 time sheet: his
// PIS when he has one (SemPIS: none), else his CPF (digits, none when blank or all zeros). numero
// is the punch table's 12-digit form (PISArmazenado), tipo "PIS" or "CPF"; both are empty when he
// has neither, and then no file can name him.
struct TIdentificadorFuncionario
{
    QString tipo;
    QString numero;
    bool vazio() const { return numero.isEmpty(); }
};
TIdentificadorFuncionario IdentificadorFuncionario(const QString &Pis, const QString &Cpf);

// The same identifier as a printed sheet's header shows it, "PIS: …" or "CPF: …": his PIS as
// registered, else his CPF's 11 digits; with neither the label "PIS" and no number.
struct TIdentificacaoCabecalho
{
    QString rotulo;
    QString numero;
};
TIdentificacaoCabecalho IdentificacaoCabecalho(const QString &Pis, const QString &Cpf);
