#pragma once
#include <QSqlDatabase>

class DataSet;
class QObject;

// The employer window's data set TabEmitente: the employer row with its city, tax regime and
// tax-regime code (SqlEmitente, core/dados), cached updates on table emitente; the city
// and the regime are required fields.
DataSet *CriarTabEmitente(QObject *dono);

// The code of the employer row the database holds, 0 when it has none. Throws on a query error.
int CodigoEmitenteCadastrado(const QSqlDatabase &db);
