/*
 * Looks up default values in two INI sources. The first is the one built into the program's
 * resources; the second is an optional padroes.ini in the data folder, which wins when it has the
 * key. Both are opened on the first lookup under one mutex. RecarregarPadroes drops them so the
 * next Padrao opens them again.
 */
#include "core/base/padroes.h"

#include "core/base/datafolder.h"

#include <QFile>
#include <QMutex>
#include <QSettings>
#include <memory>

namespace {

QMutex g_mutex;
std::unique_ptr<QSettings> g_embutido;
std::unique_ptr<QSettings> g_local;
bool g_carregado = false;

void carregar()
{
    if (g_carregado)
        return;
    g_embutido = std::make_unique<QSettings>(QStringLiteral(":/padroes.ini"), QSettings::IniFormat);
    const QString local = CaminhoDados(QStringLiteral("padroes.ini"));
    // Whether the local file exists is checked only when loading. A file created later is seen
    // only after RecarregarPadroes.
    if (QFile::exists(local))
        g_local = std::make_unique<QSettings>(local, QSettings::IniFormat);
    g_carregado = true;
}

}

QString Padrao(const QString &chave, const QString &seAusente)
{
    QMutexLocker lock(&g_mutex);
    carregar();
    if (g_local && g_local->contains(chave))
        return g_local->value(chave).toString();
    if (g_embutido && g_embutido->contains(chave))
        return g_embutido->value(chave).toString();
    return seAusente;
}

void RecarregarPadroes()
{
    QMutexLocker lock(&g_mutex);
    g_embutido.reset();
    g_local.reset();
    g_carregado = false;
}
