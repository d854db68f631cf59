/*
 * Builds panels from their tables and checks the live widgets: names, positions, texts, fonts, and
 * what happens when a calculation runs or is refused. Qt Test runs the private slots in turn; a
 * slot whose name ends in _data fills rows, and the slot it is named after then runs once for each
 * row. Tests that need widgets build their own parent and panel, so no typed text or result
 * carries over from one to the next. The font substitutes are the one thing set up for the whole
 * run.
 */
#include "calc/calculations.h"
#include "panels/panel.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using panels::Kind;

class PanelTest : public QObject {
    Q_OBJECT

private:
    // The reference points into panelTables(), so a panel built from it sees the same data as the
    // tests that walk all tables.
    static const panels::PanelTable &table(std::string_view command)
    {
        for (const panels::PanelTable &t : panels::panelTables())
            if (t.command == command)
                return t;
        // qFatal ends the program, so a mistyped command stops the whole run here and no return
        // value is needed.
        qFatal("no panel for command");
    }

private slots:
    // Qt Test calls this once before the first test, so the substitutes are registered before any
    // panel picks its fonts.
    void initTestCase() { panels::registerFontSubstitutes(); }

    void tablesMatchTheirCalculations()
    {
        for (const panels::PanelTable &t : panels::panelTables()) {
            const calc::Calculation *c = calc::findCalculation(t.command);
            // QVERIFY2 leaves the function on failure, which keeps the lines below from reading
            // through a null calculation.
            QVERIFY2(c, t.name);
            const auto count = [&](Kind kind) {
                return std::count_if(t.controls.begin(), t.controls.end(),
                    [kind](const panels::Control &control) { return control.kind == kind; });
            };
            QCOMPARE(count(Kind::Field), qsizetype(c->fields.size()));
            QCOMPARE(count(Kind::Result), qsizetype(c->results.size()));
            // The echo is optional but single: one control if the calculation names an echo field,
            // otherwise none.
            QCOMPARE(count(Kind::Echo), c->echoField ? 1 : 0);
            QCOMPARE(count(Kind::Button), 1);
        }
    }

    void geometry_data()
    {
        // The column names and types must match the QFETCH lines of geometry(), which looks the
        // values up by name.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("pixels");
        // The layout's twips divided by 15.
        QTest::newRow("panel") << "SPLmax"
                               << "Frame1" << QRect(8, 8, 305, 313);
        QTest::newRow("label") << "SPLmax"
                               << "Label1(0)" << QRect(16, 40, 161, 25);
        QTest::newRow("field") << "SPLmax"
                               << "Text2" << QRect(192, 104, 81, 25);
        QTest::newRow("result") << "SPLmax"
                                << "Label4" << QRect(192, 176, 89, 33);
        QTest::newRow("echo") << "SPLDecay"
                              << "Label6" << QRect(16, 176, 49, 25);
        QTest::newRow("indexed label") << "yu"
                                       << "Label1(10)" << QRect(32, 128, 153, 25);
        QTest::newRow("indexed button") << "v"
                                        << "Command5(0)" << QRect(192, 264, 89, 33);
    }

    void geometry()
    {
        QFETCH(QString, command);
        QFETCH(QString, name);
        QFETCH(QRect, pixels);
        // The parent is declared before the panel so that the panel is destroyed first and
        // detaches itself; the other way round, the parent would delete a child that lives on the
        // stack.
        QWidget parent;
        panels::Panel panel(table(command.toStdString()), &parent);
        // findChild looks only at descendants, so the "panel" row, which names the panel itself,
        // has to be matched first.
        QWidget *widget = panel.objectName() == name ? &panel : panel.findChild<QWidget *>(name);
        QVERIFY2(widget, qPrintable(name));
        QCOMPARE(widget->geometry(), pixels);
    }

    void everyControlIsNamedAndPlain()
    {
        QWidget parent;
        for (const panels::PanelTable &t : panels::panelTables()) {
            panels::Panel panel(t, &parent);
            QCOMPARE(panel.objectName(), QString::fromUtf8(t.name));
            QCOMPARE(panel.title(), QString::fromUtf8(t.caption));
            for (const panels::Control &control : t.controls) {
                QWidget *widget = panel.findChild<QWidget *>(QString::fromUtf8(control.name));
                QVERIFY2(widget, control.name);
                if (auto *label = qobject_cast<QLabel *>(widget)) {
                    // QLabel's default format guesses whether a text is markup; plain text shows
                    // characters such as "<" as they are, which matters for an echo of what the
                    // user typed.
                    QCOMPARE(label->textFormat(), Qt::PlainText);
                    if (control.kind == Kind::Label)
                        QCOMPARE(label->text(), QString::fromUtf8(control.caption));
                    if (control.kind == Kind::Result)
                        QVERIFY(label->text().isEmpty());
                }
                if (auto *button = qobject_cast<QPushButton *>(widget))
                    QCOMPARE(button->text(), QString::fromUtf8(control.caption));
            }
        }
    }

    void fonts_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("windowsName");
        // Values for this column must be written as 12.0, not 12, because Qt Test checks each
        // value's type against the column and an int is not a qreal.
        QTest::addColumn<qreal>("points");
        QTest::addColumn<QString>("face"); // what Linux has in its place
        QTest::newRow("Kai 12") << "SPLmax"
                                << "Label1(0)"
                                << "楷体_GB2312" << 12.0 << "AR PL UKai CN";
        QTest::newRow("Kai 10.5") << "yu"
                                  << "Label1(11)"
                                  << "楷体_GB2312" << 10.5 << "AR PL UKai CN";
        QTest::newRow("Song 12") << "SPLDecay"
                                 << "Label5"
                                 << "宋体" << 12.0 << "AR PL UMing CN";
        QTest::newRow("button") << "dBu"
                                << "Command3"
                                << "楷体_GB2312" << 12.0 << "AR PL UKai CN";
    }

    void fonts()
    {
        QFETCH(QString, command);
        QFETCH(QString, name);
        QFETCH(QString, windowsName);
        QFETCH(qreal, points);
        QFETCH(QString, face);
        QWidget parent;
        panels::Panel panel(table(command.toStdString()), &parent);
        auto *widget = panel.findChild<QWidget *>(name);
        QVERIFY(widget);
        // The installed face by its exact name, then the Windows font.
        QCOMPARE(widget->font().families(), (QStringList {face, windowsName}));
        QCOMPARE(widget->font().pointSizeF(), points);
        // QFontInfo gives the font actually matched, not the one asked for, so this needs the AR
        // PL faces installed on the machine running the test.
        QCOMPARE(QFontInfo(widget->font()).family(), face);
    }

    void fieldsKeepTheDefaultFont()
    {
        QWidget parent;
        panels::Panel panel(table("yu"), &parent);
        // A default-constructed QFont is the application's font, so this fails if a caption font
        // ever reaches the input fields.
        QCOMPARE(panel.findChild<QLineEdit *>("Text13")->font(), QFont());
    }

    void returnInAFieldPressesTheButton()
    {
        QWidget parent;
        panels::Panel panel(table("power"), &parent);
        auto *voltage = panel.findChild<QLineEdit *>("Text6");
        auto *impedance = panel.findChild<QLineEdit *>("Text7");
        // The spy records only what is emitted after it is made, so it has to exist before the
        // keys are pressed.
        QSignalSpy clicks(panel.findChild<QPushButton *>("Command4"), &QPushButton::clicked);
        voltage->setText("10");
        impedance->setText("8");
        QTest::keyClick(voltage, Qt::Key_Return);
        // Key_Enter is the keypad's key and Key_Return the main one; each must press the button
        // from either field, hence two clicks in all.
        QTest::keyClick(impedance, Qt::Key_Enter);
        QCOMPARE(clicks.count(), 2);
        // 10 V across 8 ohms: 10 * 10 / 8 = 12.5.
        QCOMPARE(panel.findChild<QLabel *>("Label10")->text(), QString("12.5W"));
    }

    void refusalIsReportedAndChangesNothing()
    {
        QWidget parent;
        panels::Panel panel(table("SPLDecay"), &parent);
        auto *level = panel.findChild<QLineEdit *>("Text3");
        auto *distance = panel.findChild<QLineEdit *>("Text4");
        auto *result = panel.findChild<QLabel *>("Label5");
        auto *echo = panel.findChild<QLabel *>("Label6");
        // Each entry of the spy is one emission with its arguments, so at(0).at(0) below is the
        // message of the first refusal.
        QSignalSpy refusals(&panel, &panels::Panel::refused);

        level->setText("90");
        distance->setText("0");
        panel.calculate();
        QCOMPARE(refusals.count(), 1);
        QCOMPARE(refusals.at(0).at(0).toString(), QString("距离值不能为0请重新输入！"));
        QVERIFY(result->text().isEmpty());
        // The parent is never shown, so isVisible() would be false for every widget here;
        // isHidden() tells whether the echo itself was hidden.
        QVERIFY(echo->isHidden());
        QCOMPARE(distance->text(), QString("0"));

        distance->setText("10");
        panel.calculate();
        // Ten times the distance takes off 20 * log10(10) = 20 dB, so 90 becomes 70.
        QCOMPARE(result->text(), QString("70dB"));
        QCOMPARE(echo->text(), QString("10米"));
        QVERIFY(!echo->isHidden());

        // A refusal after a success: the count goes on from the first one, and the result and echo
        // must still be those of distance 10, not blank and not of -2.
        distance->setText("-2");
        panel.calculate();
        QCOMPARE(refusals.count(), 2);
        QCOMPARE(result->text(), QString("70dB"));
        QCOMPARE(echo->text(), QString("10米"));
    }
};

// Makes the main function, with the QApplication that widgets need. The moc include after it is
// required because a class with Q_OBJECT is defined in a source file rather than a header.
QTEST_MAIN(PanelTest)
#include "panel_test.moc"
