/*
 * Formats log lines and hands them to MemoLog; with no sink attached, both overloads do nothing.
 */
#include "devices/rwtech/logmanager.h"

void TLogManager::Adicionar(const QString &Descricao, const QByteArray &Informacao)
{
    if (!MemoLog)
        return;
    QString linha = Descricao + QLatin1Char(':');
    for (char c : Informacao)
        linha += QStringLiteral(" %1").arg(static_cast<quint8>(c), 2, 16, QLatin1Char('0')).toUpper();
    MemoLog(linha);
}

void TLogManager::Adicionar(const QString &Descricao)
{
    if (MemoLog)
        MemoLog(Descricao);
}
