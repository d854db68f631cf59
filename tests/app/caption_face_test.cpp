// On a machine with Windows' faces installed, the captions use them. The
// faces here are stand-ins made at build time under the names a Windows
// machine gives them: "楷体" and "KaiTi" for the Kai face ("楷体_GB2312"
// itself absent), "SimSun" for the Song face ("宋体" absent).
#include "app/panel.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

class CaptionFaceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (const char *file : {"kai.ttf", "kaiti.ttf", "simsun.ttf"})
            QVERIFY2(QFontDatabase::addApplicationFont(QStringLiteral(KELVANE_TEST_FONTS "/") + file) >= 0, file);
    }

    void theWindowsNamesComeFirst_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("face");
        // clang-format off
        QTest::newRow("Kai 12")   << int(panels::FontRole::Kai12)  << "楷体";
        QTest::newRow("Kai 10.5") << int(panels::FontRole::Kai105) << "楷体";
        QTest::newRow("Song 12")  << int(panels::FontRole::Song12) << "SimSun";
        // clang-format on
    }

    void theWindowsNamesComeFirst()
    {
        QFETCH(int, role);
        QFETCH(QString, face);
        const QFont font = app::captionFont(panels::FontRole(role));
        QCOMPARE(font.families(), QStringList {face});
        QCOMPARE(QFontInfo(font).family(), face);
    }
};

QTEST_MAIN(CaptionFaceTest)
#include "caption_face_test.moc"
