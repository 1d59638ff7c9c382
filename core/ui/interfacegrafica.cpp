#include "core/ui/interfacegrafica.h"

#include "core/base/interacao.h"
#include "core/ui/alerta.h"
#include "core/ui/carregando.h"
#include "core/ui/obtercampo.h"

#include <QCoreApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

const QLocale &localeBrasil()
{
    static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    return brasil;
}

// Qt's own texts (Desfazer, Recortar, Colar...) from the system's Qt translations. Without the
// file the program works with Qt's English texts.
void instalarTraducaoQt()
{
    QCoreApplication *app = QCoreApplication::instance();
    const QString nome = QStringLiteral("traducaoQt");
    if (!app || app->findChild<QTranslator *>(nome, Qt::FindDirectChildrenOnly))
        return;
    auto *t = new QTranslator(app);
    t->setObjectName(nome);
    if (!t->load(localeBrasil(), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return;
    }
    QCoreApplication::installTranslator(t);
}

} // namespace

void PrepararInterfaceGrafica()
{
    DefinirJanelaAlerta(MostrarJanelaAlerta);
    DefinirJanelaValorCampo(ObterValorCampoJanela);
    DefinirJanelaCarregando({JanelaCarregandoAcao, JanelaCarregandoTexto});
    DefinirCapturaTela(CapturarTelaInteira);
    instalarTraducaoQt();
}

void PrepararCalendario(QCalendarWidget *calendario)
{
    if (!calendario)
        return;
    calendario->setLocale(localeBrasil());
    calendario->setFirstDayOfWeek(Qt::Sunday);
}

void PrepararCalendario(QDateTimeEdit *edicao)
{
    if (edicao && edicao->calendarPopup())
        PrepararCalendario(edicao->calendarWidget());
}
