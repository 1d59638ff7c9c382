// What PrepararInterfaceGrafica puts behind the program: Qt's own texts in Portuguese,
// Brazilian calendars, and screenshots only their owner can open.
#include "core/base/datafolder.h"
#include "core/ui/interfacegrafica.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDir>
#include <QFileSystemModel>
#include <QFile>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

class TstInterfaceGrafica : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before every test, so each test already sees the prepared locale and translator.
    void initTestCase() { PrepararInterfaceGrafica(); }

    void contextMenuInPortuguese()
    {
        const QString arquivo = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_pt_BR.qm");
        if (!QFile::exists(arquivo))
            QSKIP(qPrintable(QStringLiteral("Sem as traduções do Qt (%1): scripts/common.sh instala o pacote.").arg(arquivo)));
        // Twice: a second call must not stack another translator.
        PrepararInterfaceGrafica();
        QLineEdit edicao;
        edicao.setText(QStringLiteral("texto"));
        std::unique_ptr<QMenu> menu(edicao.createStandardContextMenu());
        QStringList textos;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                textos << a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
        QVERIFY2(textos.contains(QStringLiteral("Desfazer")), qPrintable(textos.join(u", ")));
        QVERIFY2(textos.contains(QStringLiteral("Colar")), qPrintable(textos.join(u", ")));
        // Counts the translators parented to the application.
        QCOMPARE(QApplication::instance()->findChildren<QTranslator *>().size(), 1);
    }

    // The application's locale is Brazilian Portuguese whatever LANG says: Qt's file dialogs
    // name a folder "Pasta" and December "dez".
    void localeBrasileiro()
    {
        // Holds even though main set LC_ALL to C.
        QCOMPARE(QLocale(), QLocale(QLocale::Portuguese, QLocale::Brazil));
        QVERIFY2(QLocale().monthName(12, QLocale::ShortFormat).startsWith(QStringLiteral("dez")),
                 qPrintable(QLocale().monthName(12, QLocale::ShortFormat)));
        const QString arquivo = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_pt_BR.qm");
        if (!QFile::exists(arquivo))
            QSKIP("Sem as traduções do Qt.");
        QTemporaryDir pasta;
        QVERIFY(QDir(pasta.path()).mkdir(QStringLiteral("sub")));
        QFileSystemModel modelo;
        const QModelIndex raiz = modelo.setRootPath(pasta.path());
        // QTRY_COMPARE retries because QFileSystemModel fills in its rows asynchronously.
        QTRY_COMPARE(modelo.rowCount(raiz), 1);
        // "Pasta" comes from the Portuguese Qt translation, which is why this part is skipped
        // without the .qm file.
        QCOMPARE(modelo.type(modelo.index(0, 0, raiz)), QStringLiteral("Pasta"));
        // Their date column follows the system locale.
        QCOMPARE(QLocale::system().toString(QDateTime(QDate(2026, 12, 14), QTime(10, 5)), QLocale::ShortFormat),
                 QStringLiteral("14/12/2026 10:05"));
    }

    // The drop-down calendar of a date edit: Portuguese names, Sunday first.
    void dateEditCalendar()
    {
        QDateEdit edicao;
        edicao.setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        edicao.setCalendarPopup(true);
        PrepararCalendario(&edicao);
        edicao.setDate(QDate(2026, 1, 15));
        QCalendarWidget *calendario = edicao.calendarWidget();
        QVERIFY(calendario);
        // Shows January 2026 so the month button's text can be checked against a known month.
        calendario->setCurrentPage(2026, 1);
        QCOMPARE(calendario->firstDayOfWeek(), Qt::Sunday);
        // Found by the object name Qt gives the month button inside QCalendarWidget.
        auto *mes = calendario->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
        QVERIFY(mes);
        QCOMPARE(mes->text(), QStringLiteral("janeiro"));
        QCOMPARE(edicao.text(), QStringLiteral("15/01/2026"));
    }

    void screenshotIsPrivate()
    {
        QTemporaryDir pasta;
        qputenv("PRONTIVEX_HOME", pasta.path().toUtf8());
        const QString foto = CriarPastaPrivada(QStringLiteral("LOG")) + QStringLiteral("/M_01-01-2026_00-00-00.bmp");
        // With umask 0, the 0600 checked below must come from the code restricting the file, not
        // from the process mask. The old mask is restored right after.
        const mode_t umaskAnterior = ::umask(0);
        const bool salva = CapturarTelaInteira(foto);
        ::umask(umaskAnterior);
        if (!salva)
            QSKIP("Nenhuma tela para capturar nesta plataforma.");
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(foto).constData(), &st), 0);
        // Only the owner's read and write bits may be set.
        QCOMPARE(int(st.st_mode & 0777), 0600);
        QFile f(foto);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.read(2), QByteArray("BM"));
    }
};

int main(int argc, char *argv[])
{
    // Set before PrepararLocaleSistema and QApplication, so the locale checks show the program
    // sets pt_BR rather than inheriting it.
    qputenv("LC_ALL", "C"); // what the program must not follow
    PrepararLocaleSistema();
    QApplication app(argc, argv);
    TstInterfaceGrafica t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_interfacegrafica.moc"
