// What the program and the start-up benchmark set up before the window.
#include "app/startup.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void namesTheProgramAndSpeaksChinese()
    {
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), QString("&Copy"));
        setUpApplication(*qApp);
        // The window class, which must match the desktop entry's.
        QCOMPARE(QApplication::applicationName(), QString("Kelvane"));
        QCOMPARE(QGuiApplication::desktopFileName(), QString("org.kelvane.kelvane"));
        // Qt's own strings, as in a field's context menu.
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), QString("复制(&C)"));
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
