#pragma once
#include <QString>
#include <QVariant>

// Built-in defaults (service addresses, default passwords, fixed documents) never stand as
// literals in the code: they live in padroes.ini, shipped as a resource and overridable by a
// padroes.ini in the data folder. chave is "secao/nome".
QString Padrao(const QString &chave, const QString &seAusente = QString());

// Drops the cached file contents (tests that write a padroes.ini of their own call it).
void RecarregarPadroes();
