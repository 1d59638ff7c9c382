#include "core/conexaopg.h"

#include <QTimeZone>

QSqlDatabase NovaConexaoPostgres(const QString &nomeConexao)
{
    // libpq reads PGTZ when it connects; an explicit setting of the user's stays.
    if (qEnvironmentVariableIsEmpty("PGTZ")) {
        const QByteArray zona = QTimeZone::systemTimeZoneId();
        if (!zona.isEmpty())
            qputenv("PGTZ", zona);
    }
    return QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nomeConexao);
}
