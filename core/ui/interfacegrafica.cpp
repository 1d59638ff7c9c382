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

// Qt 6 asks for the file dialogs' type names ("Folder", "Drive", "%1 File") under a context
// that its Portuguese file still holds under the file dialog's: the one answers for the other.
class TraducaoQt : public QTranslator
{
public:
    using QTranslator::QTranslator;
    QString translate(const char *contexto, const char *texto, const char *desambiguacao, int n) const override
    {
        QString r = QTranslator::translate(contexto, texto, desambiguacao, n);
        if (r.isEmpty() && qstrcmp(contexto, "QAbstractFileIconProvider") == 0)
            r = QTranslator::translate("QFileDialog", texto, desambiguacao, n);
        return r;
    }
};

// Qt's own texts (Desfazer, Recortar, Colar...) from the system's Qt translations. Without the
// file the program works with Qt's English texts.
void instalarTraducaoQt()
{
    QCoreApplication *app = QCoreApplication::instance();
    const QString nome = QStringLiteral("traducaoQt");
    if (!app || app->findChild<QTranslator *>(nome, Qt::FindDirectChildrenOnly))
        return;
    auto *t = new TraducaoQt(app);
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
    // Brazilian Portuguese whatever the environment says (an unset LANG gives Qt's English
    // month names and file types in its dialogs).
    QLocale::setDefault(localeBrasil());
    instalarTraducaoQt();
}

void PrepararLocaleSistema()
{
    const QByteArray todos = qgetenv("LC_ALL");
    if (!todos.isEmpty()) {
        if (qEnvironmentVariableIsEmpty("LC_CTYPE"))
            qputenv("LC_CTYPE", todos);
        qunsetenv("LC_ALL");
    }
    qputenv("LC_TIME", "pt_BR.UTF-8");
    qputenv("LC_MESSAGES", "pt_BR.UTF-8");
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
