#include "app/mainwindowplace.h"
#include "app/mdihelpdesk.h"
#include "app/newshop.h"
#include "data/serversettings.h"
#include "login/login.h"
#include "support/filecontents.h"
#include "support/scriptedprompter.h"
#include "support/testfolder.h"
#include "support/widgettesting.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QUrl>
#include <QtTest>
#include <libpq-fe.h>
#include <map>

using WidgetTesting::typeInto;

/** The first start of a folder without a shop, a database file that holds no shop, and where
 *  the main window says the shop lives. */
class TestNewShop : public QObject {
    Q_OBJECT

    static bool menusOn(MDIHelpDesk& main)
    {
        return main.entry(QStringLiteral("mnuFile"))->isEnabled();
    }

private Q_SLOTS:
    void firstStartCreatesTheShopThenLogsIn_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::addColumn<QString>("empId");
        QTest::addColumn<QString>("password");
        QTest::newRow("new shop") << false << "ADMIN"
                                  << "counter-7";
        QTest::newRow("demo shop") << true << "JTT-1"
                                   << "tech";
    }

    void firstStartCreatesTheShopThenLogsIn()
    {
        QFETCH(bool, demo);
        QFETCH(QString, empId);
        QFETCH(QString, password);
        TestFolder folder(TestFolder::Content::NoDatabase);
        ScriptedPrompter prompts;
        MDIHelpDesk main;
        WidgetTesting::showActive(&main);
        main.start();
        QPointer<NewShop> newShop = main.findChild<NewShop*>();
        QVERIFY(newShop);
        QVERIFY(!menusOn(main));

        if (demo) {
            newShop->cmdDemo->click();
        } else {
            typeInto(newShop->txtAdminPwd, password);
            typeInto(newShop->txtAdminPwdAgain, password);
            QTest::keyClick(newShop->txtAdminPwdAgain, Qt::Key_Return);
        }
        QVERIFY(QFile::exists(folder.databasePath()));
        QTRY_VERIFY(!newShop);
        QPointer<Login> login = main.findChild<Login*>();
        QVERIFY(login);
        typeInto(login->txtEmpID, empId);
        typeInto(login->txtPwd, password);
        login->cmdLogin->click();
        QTRY_VERIFY(!login);
        QVERIFY(menusOn(main));
    }

    void windowsOpenInViewAndTheMainWindowKeepsItsPlace()
    {
        TestFolder folder(TestFolder::Content::Demo);
        QTemporaryDir settingsFolder;
        QSettings settings(settingsFolder.filePath(QStringLiteral("user.ini")),
                           QSettings::IniFormat);
        {
            MDIHelpDesk main;
            QVERIFY(WidgetTesting::showActive(&main));
            main.showMaximized();
            QTRY_VERIFY(main.isMaximized());
            MainWindowPlace::remember(main, settings);
        }
        MDIHelpDesk next;
        MainWindowPlace::restore(next, settings);
        QVERIFY(next.windowState().testFlag(Qt::WindowMaximized));

        // A child window larger than the main window's room opens inside it.
        MDIHelpDesk small;
        small.resize(640, 520);
        QVERIFY(WidgetTesting::showActive(&small));
        small.entry(QStringLiteral("mnuOpenOrd"))->trigger();
        auto* area = small.findChild<QMdiArea*>();
        QMdiSubWindow* child = area->activeSubWindow();
        QVERIFY(child);
        QVERIFY2(area->viewport()->rect().contains(child->geometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(child->x())
                                .arg(child->y())
                                .arg(child->width())
                                .arg(child->height())));
    }

    void newShopPasswordRules_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("message");
        QTest::newRow("short") << "seven77"
                               << "seven77"
                               << "The administrator's password needs at least 8 characters.";
        QTest::newRow("differ") << "long-enough"
                                << "long-enougH"
                                << "The two passwords differ.";
    }

    void newShopPasswordRules()
    {
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(QString, message);
        TestFolder folder(TestFolder::Content::NoDatabase);
        ScriptedPrompter prompts;
        NewShop window;
        typeInto(window.txtAdminPwd, password);
        typeInto(window.txtAdminPwdAgain, again);
        window.cmdCreate->click();
        QCOMPARE(prompts.messages(), QStringList{message});
        QVERIFY(!QFile::exists(folder.databasePath()));
    }

    void aFileThatHoldsNoShopIsLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("says");
        QTest::newRow("empty") << QByteArray() << "is empty (0 bytes)";
        QTest::newRow("another file")
            << QByteArray("Not a database at all.\n") << "is not a Quorvane database";
    }

    void aFileThatHoldsNoShopIsLeftAlone()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, says);
        TestFolder folder(TestFolder::Content::NoDatabase);
        QVERIFY(writeFile(folder.databasePath(), content));
        ScriptedPrompter prompts;
        MDIHelpDesk main;
        main.start();
        QCOMPARE(prompts.messages().size(), 1);
        QVERIFY2(prompts.lastMessage().contains(says), qPrintable(prompts.lastMessage()));
        QVERIFY(main.mdiArea()->subWindowList().isEmpty());
        QVERIFY(!menusOn(main));
        QCOMPARE(contentsOf(folder.databasePath()), content);
    }

    void startNamesWhereTheShopLivesAndWarnsOfAPlainConnection_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<bool>("warned");
        // Nothing listens on port 1 here; the host names are never looked up.
        const QString away = QStringLiteral(
            "hostaddr=127.0.0.1 host=shop.example port=1 user=clerk password=secret dbname=shop");
        // A server is named by what its session reported, never by the settings' text.
        const QString unreached = QStringLiteral("PostgreSQL (not connected)");
        QTest::newRow("the test's own shop") << QString() << QString() << false;
        QTest::newRow("plain over the network") << away << unreached << true;
        QTest::newRow("verified over the network")
            << away + QStringLiteral(" sslmode=verify-full") << unreached << false;
        QTest::newRow("this machine's socket")
            << QStringLiteral("host=/nowhere port=1 user=clerk password=secret dbname=shop")
            << unreached << false;
        // libpq misreads the password's parts as port, database and host, and quotes them.
        QTest::newRow("/ in a URL's password")
            << QStringLiteral("postgresql://clerk:secret/99secret@127.0.0.1:1/shop") << unreached
            << true;
        QTest::newRow("@ in a URL's password")
            << QStringLiteral("postgresql://clerk:secret@99secret@127.0.0.1:1/shop") << unreached
            << true;
    }

    void startNamesWhereTheShopLivesAndWarnsOfAPlainConnection()
    {
        QFETCH(QString, server);
        QFETCH(QString, panel);
        QFETCH(bool, warned);
        TestFolder folder(server.isEmpty() ? TestFolder::Content::Starting
                                           : TestFolder::Content::NoDatabase);
        if (!server.isEmpty())
            QVERIFY(writeFile(folder.filePath(QStringLiteral("quorvane.ini")),
                              "[database]\nserver=\"" + server.toUtf8() + "\"\n"));
        ScriptedPrompter prompts;
        MDIHelpDesk main;
        main.start();
        if (server.isEmpty())
            panel = TestFolder::onServer() ? ServerSettings::describe(ServerSettings::address())
                                           : QStringLiteral("Shop file");
        QCOMPARE(main.findChild<QLabel*>(QStringLiteral("StatusBar1Panel3"))->text(), panel);
        const QStringList shown = prompts.messages();
        QCOMPARE(shown.value(0).contains(QLatin1String("is not encrypted")), warned);
        QVERIFY(!shown.join('\n').contains(QLatin1String("secret")));
        // A server's shop is never offered to be made anew; only the own shop logs in.
        QVERIFY(!main.findChild<NewShop*>());
        QCOMPARE(bool(main.findChild<Login*>()), server.isEmpty());
        QCOMPARE(shown.size(), server.isEmpty() ? 0 : 1 + int(warned));
    }

    void aPercentEncodedPasswordConnectsAndIsNotShown()
    {
        if (!TestFolder::onServer())
            QSKIP("This case needs the test database server");
        TestFolder folder;
        std::map<QByteArray, QByteArray> options;
        PQconninfoOption* parsed =
            PQconninfoParse(ServerSettings::address().toUtf8().constData(), nullptr);
        for (const PQconninfoOption* option = parsed; option && option->keyword; ++option)
            if (option->val)
                options[option->keyword] = option->val;
        PQconninfoFree(parsed);
        const QByteArray url = "postgresql://" + options["user"] + ":se%2Fcr%40et@" +
                               QUrl::toPercentEncoding(options["host"]) + '/' + options["dbname"];
        QVERIFY(writeFile(folder.filePath(QStringLiteral("quorvane.ini")),
                          "[database]\nserver=\"" + url + "\"\n"));
        ScriptedPrompter prompts;
        MDIHelpDesk main;
        main.start();
        QCOMPARE(main.findChild<QLabel*>(QStringLiteral("StatusBar1Panel3"))->text(),
                 QStringLiteral("PostgreSQL %1@%2:5432/%3")
                     .arg(options["user"], options["host"], options["dbname"]));
        QCOMPARE(prompts.messages(), QStringList());
        QVERIFY(main.findChild<Login*>());
    }
};

QTEST_MAIN(TestNewShop)
#include "tst_newshop.moc"
