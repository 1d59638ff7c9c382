#pragma once
#include "core/dados/datasource.h"

#include <QChar>
#include <QSqlDatabase>
#include <QStringList>

class QLineEdit;
class QWidget;
class TDBEditC;
class TDBLookupComboBoxC;

// A parameter name and value handed to list and search windows (20 of them, 1 to 20).
struct TParametroC {
    QString Campo;
    QString valor;
};

// A field of a data set, as the duplicate test takes it.
struct CampoRef {
    DataSet *dataSet = nullptr;
    QString nome;
    const Field &field() const { return dataSet->fieldByName(nome); }
    QVariant value() const { return dataSet->value(nome); }
};

// False (message, focus) for the first empty required control of the form; false at once
// when the form's "DSTabela" is neither editing nor inserting. Date edits are checked like the
// others: a record without its required date would be saved where no period ever finds it.
bool VerificaCamposObrigatorios(QWidget *Form);

// False (message, focus) for the first control marked _04VerificaDuplicado whose value
// another row of Tabela already has (own row excluded, inside the same parent when given).
bool VerificaRegistroExistente(const QString &Tabela, const QString &CampoCodigo, const QString &CampoPai, QWidget *Form);

// The duplicate test of one value. Tabela and the columns are checked against the catalogue;
// the values are bound. CampoPai may be null.
bool TestaCampoDuplicado(const QString &Tabela, const CampoRef *CampoPai, const CampoRef &CampoCodigo, const CampoRef &Campo);

// Whether a row of Tabela has Valor in Coluna (a record other rows still point to). The
// names are checked against the catalogue; the value is bound. Raises on failure.
bool RegistroReferenciado(const QSqlDatabase &db, const QString &Tabela, const QString &Coluna, const QVariant &Valor);

// Sets Tabela's key sequence (Tabela_Campo_seq) to the highest code in the table, so the
// number of a cancelled insert or of the deleted highest row is used again; only when no
// number above max(highest code, NumeroDevolvido) was taken since, and never below
// NumeroDevolvido - 1 (a lower number may be another workstation's unsaved record), so that
// two workstations never get the same key. A failure is logged and shown.
void AtualizaSequencia(const QString &Tabela, const QString &Campo, qint64 NumeroDevolvido = 0,
                       const QSqlDatabase &db = DefaultConnection());

// Reloads Tabela's query with each parameter taken from the field of the same name in
// Lista's current row.
void PreencheParametro(DataSource *Tabela, DataSource *Lista);

// After a search window closed: position the list, fill the lookup, the edit's field or the edit.
void PesquisaPadrao(const QString &KeyField, int Codigo, DataSource *ListaChamada);
void PesquisaPadrao(int Codigo, TDBLookupComboBoxC *LCLista);
void PesquisaPadrao(const QString &Valor, TDBEditC *DBEdit);
void PesquisaPadrao(const QString &Valor, QLineEdit *Edit);

// Splits at every Separador, empty parts kept ("a,,b" gives "a", "", "b"); "" gives nothing.
QStringList ListaString(const QString &Texto, QChar Separador);

// Switches the form's hints (tool tips) on.
void AtivarDicas(QWidget *Form);
