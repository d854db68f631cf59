/*
 * Builds real panels from their tables and checks where the controls sit, which fonts and captions
 * they show, and how they react to keys, copying and refused input. A typical test looks up a
 * table by command, constructs app::Panel on a parent widget, fills the line edits by position or
 * by name, and then calls calculate() or sends a key; the outcome is read back from the labels.
 * The parent is never shown, so the tests look at geometry, fonts and flags, not at pixels. The
 * font substitutes are registered once before the first test, because the width checks depend on
 * the faces in use.
 */
#include "app/panel.h"
#include "calc/calculations.h"
#include "support/forms.h"

#include <QClipboard>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using panels::Kind;

class PanelTest : public QObject {
    Q_OBJECT

private:
    // A command without a panel ends the whole run through qFatal, so the dereference never meets
    // a null pointer and callers may use the reference unchecked.
    static const panels::PanelTable &table(std::string_view command)
    {
        const panels::PanelTable *t = panels::panelOf(command);
        if (!t)
            qFatal("no panel for command");
        return *t;
    }

    // Callers index this list by field number: for SPLDecay, 0 is the level and 1 the distance.
    // Taking direct children alone keeps a line edit nested in another control from shifting the
    // numbers.
    static QList<QLineEdit *> fieldsOf(const app::Panel &panel)
    {
        // In table order, which is creation order.
        return panel.findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly);
    }

    // The form the panels must speak, as the test's environment says.
    const calc::Form form = testsupport::expectedForm();

private slots:
    // Qt Test knows initTestCase by its name and runs it before the first test, so the panels
    // below are built with the substitutes in place.
    void initTestCase() { app::registerFontSubstitutes(); }

    // Qt Test pairs a slot with the one of the same name plus _data and runs it once per row. The
    // columns must be added before the rows, and a row must stream its values in column order and
    // with the columns' types.
    void geometry_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("pixels");
        // The layout's twips divided by 15.
        // clang-format off
        QTest::newRow("panel") << "SPLmax" << "Frame1" << QRect(8, 8, 305, 313);
        // A control's position counts from the panel's corner, not the parent's: with the panel at
        // (8, 8), this label starts at (24, 48) in the parent.
        QTest::newRow("label") << "SPLmax" << "Label1(0)" << QRect(16, 40, 161, 25);
        QTest::newRow("field") << "SPLmax" << "Text2" << QRect(192, 104, 81, 25);
        QTest::newRow("result") << "SPLmax" << "Label4" << QRect(192, 176, 89, 33);
        QTest::newRow("echo") << "SPLDecay" << "Label6" << QRect(16, 176, 49, 25);
        // The index in brackets belongs to the object name, so the lookup needs the whole text.
        QTest::newRow("indexed label") << "yu" << "Label1(10)" << QRect(32, 128, 153, 25);
        QTest::newRow("indexed button") << "v" << "Command5(0)" << QRect(192, 264, 89, 33);
        // clang-format on
    }

    void geometry()
    {
        QFETCH(QString, command);
        QFETCH(QString, name);
        QFETCH(QRect, pixels);
        QWidget parent;
        // The parent is declared first so that the panel is destroyed first and takes itself off
        // the parent's list of children. The other way round, the parent would delete an object
        // that lives on the stack.
        app::Panel panel(table(command.toStdString()), &parent);
        // findChild looks at descendants only, so the panel's own name has to be tried separately;
        // the row for Frame1 depends on it.
        QWidget *widget = panel.objectName() == name ? &panel : panel.findChild<QWidget *>(name);
        QVERIFY2(widget, qPrintable(name));
        QCOMPARE(widget->geometry(), pixels);
    }

    // Walks the tables themselves, so a control added to one of them is checked without a new row
    // here.
    void everyControlIsNamedAndPlain()
    {
        QWidget parent;
        for (const panels::PanelTable &t : panels::panelTables()) {
            app::Panel panel(t, &parent);
            QCOMPARE(panel.objectName(), QString::fromUtf8(t.name));
            QCOMPARE(panel.title(), QString::fromUtf8(t.caption.in(form)));
            for (const panels::Control &control : t.controls) {
                QWidget *widget = panel.findChild<QWidget *>(QString::fromUtf8(control.name));
                QVERIFY2(widget, control.name);
                if (auto *label = qobject_cast<QLabel *>(widget)) {
                    // Plain text keeps something like <b> from being read as markup, which matters
                    // most for the echo, as it holds what the user typed.
                    QCOMPARE(label->textFormat(), Qt::PlainText);
                    if (control.kind == Kind::Label)
                        QCOMPARE(label->text(), QString::fromUtf8(control.caption.in(form)));
                    // On a new panel, before any calculation has run, a result has to be empty.
                    if (control.kind == Kind::Result)
                        QVERIFY(label->text().isEmpty());
                }
                if (auto *button = qobject_cast<QPushButton *>(widget))
                    QCOMPARE(button->text(), QString::fromUtf8(control.caption.in(form)));
            }
        }
    }

    void fonts_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qreal>("points");
        QTest::addColumn<QString>("face"); // what Debian has in place of the Windows face
        // clang-format off
        QTest::newRow("Kai 12")   << "SPLmax"   << "Label1(0)"  << 12.0 << "AR PL UKai CN";
        // The half point matters: a size kept as a whole number would turn 10.5 into 10 or 11 and
        // fail this row.
        QTest::newRow("Kai 10.5") << "yu"       << "Label1(11)" << 10.5 << "AR PL UKai CN";
        QTest::newRow("Song 12")  << "SPLDecay" << "Label5"     << 12.0 << "AR PL UMing CN";
        QTest::newRow("button")   << "dBu"      << "Command3"   << 12.0 << "AR PL UKai CN";
        // clang-format on
    }

    void fonts()
    {
        QFETCH(QString, command);
        QFETCH(QString, name);
        QFETCH(qreal, points);
        QFETCH(QString, face);
        QWidget parent;
        app::Panel panel(table(command.toStdString()), &parent);
        auto *widget = panel.findChild<QWidget *>(name);
        QVERIFY(widget);
        // Only the installed face is asked for, so Qt never searches.
        QCOMPARE(widget->font().families(), QStringList {face});
        QCOMPARE(widget->font().pointSizeF(), points);
        // font() tells what was asked for, QFontInfo what Qt found. With the face not installed,
        // the checks above could still pass and this one would fail.
        QCOMPARE(QFontInfo(widget->font()).family(), face);
    }

    void captionsFitTheirBoxes_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("texts"); // the fields in table order
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("caption"); // as shown at the design size, or the caption
        QTest::addColumn<bool>("designSize"); // whether it fits at the table's size
        // The echo's box is 49 px wide; its digits are 8 px at 12 points and
        // the full-width forms and 米 16 px, in either Chinese face.
        // clang-format off
        QTest::newRow("result that fits")      << "SPLmax"   << QStringList {"87", "100"}      << "Label4"  << "107dB"                  << true;
        QTest::newRow("short echo fits")       << "SPLDecay" << QStringList {"90", "2"}        << "Label6"  << "2米"                    << true;
        // With the point as wide as a digit, 12.75 takes 5 x 8 = 40 px and the unit another 16.
        // That is 56 px against 49, so the unit moves to a second line.
        QTest::newRow("echo with decimals")    << "SPLDecay" << QStringList {"90", "12.75"}    << "Label6"  << "12.75\n米"              << true;
        QTest::newRow("full-width echo")       << "SPLDecay" << QStringList {"90", "１２．５"}  << "Label6"  << "１２．\n５米"           << true;
        // Six characters make 48 px and a seventh would pass 49, so the line breaks after 1000.2
        // even though this parts the digits.
        QTest::newRow("long echo")             << "SPLDecay" << QStringList {"90", "1000.25"}  << "Label6"  << "1000.2\n5米"            << true;
        QTest::newRow("input method's echo")   << "SPLDecay" << QStringList {"90", "１２３．２５"} << "Label6" << "１２３\n．２５\n米"   << true;
        QTest::newRow("echo of 123.25")        << "SPLDecay" << QStringList {"90", "123.25"}   << "Label6"  << "123.25\n米"             << true;
        // Three lines of 48 px: six characters, six more, then four digits and the unit, 32 + 16
        // px.
        QTest::newRow("sixteen-digit echo")    << "SPLDecay" << QStringList {"90", "1.23456789012345"} << "Label6" << "1.2345\n678901\n2345米" << true;
        // At 12 points this would take seven lines, six of six digits and one of four digits with
        // the unit, which is more than the echo's height allows, so the font shrinks. The caption
        // is given without breaks, since where they fall depends on the size reached.
        QTest::newRow("echo too long to wrap") << "SPLDecay" << QStringList {"90", "1234567890123456789012345678901234567890"} << "Label6" << "1234567890123456789012345678901234567890米" << false;
        // sqrt(1e20 x 1) = 1e10, which is still written out in full.
        QTest::newRow("eleven-digit voltage")  << "v"        << QStringList {"1e20", "1"}      << "Label11" << "10000000000V"           << false;
        QTest::newRow("power with its unit")   << "power"    << QStringList {"10000", "0.3"}   << "Label10" << "333333333.3W"           << false;
        // (1e150)² / 1e-3 = 1e303. In E notation the caption is short again and keeps the design
        // size.
        QTest::newRow("largest result")        << "power"    << QStringList {"1e150", "1e-3"}  << "Label10" << "1E+303W"                << true;
        // clang-format on
    }

    void captionsFitTheirBoxes()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, texts);
        QFETCH(QString, label);
        QFETCH(QString, caption);
        QFETCH(bool, designSize);
        QWidget parent;
        app::Panel panel(table(command.toStdString()), &parent);
        QList<QLineEdit *> fields = fieldsOf(panel);
        // A row must not hold more texts than the panel has fields, because the loop counts the
        // texts and not the fields.
        for (int i = 0; i < texts.size(); ++i)
            fields[i]->setText(texts[i]);
        auto *shown = panel.findChild<QLabel *>(label);
        // The box and the font are copied before calculate(), which may change both. They are the
        // design values that the checks below compare with.
        const QRect box = shown->geometry();
        const QFont design = shown->font();
        // The echo alone may gain height. For another label the room is just its box, so a smaller
        // font is its way to fit.
        const bool echo = label == "Label6";
        // The echo may grow down to the button's row, 3960 - 2640 twips.
        const int room = echo ? 88 : box.height();
        panel.calculate();

        const QStringList lines = shown->text().split('\n');
        // At the design size the breaks are part of the expectation; at a smaller one just the
        // characters are compared, so none may be lost or added.
        if (designSize)
            QCOMPARE(shown->text(), caption);
        else
            QCOMPARE(lines.join(QString()), caption);
        QCOMPARE(shown->geometry().topLeft(), box.topLeft());
        QCOMPARE(shown->width(), box.width());
        // The breaks have to be newlines in the text. If the label wrapped by itself, the lines
        // counted here would not be the lines drawn.
        QVERIFY(!shown->wordWrap());
        QCOMPARE(shown->font().families(), design.families());
        if (designSize)
            QCOMPARE(shown->font(), design);
        else
            QVERIFY2(shown->font().pointSizeF() < design.pointSizeF(), qPrintable(shown->font().toString()));
        // Shrinking has a floor. A caption that does not fit even there is cut in the middle,
        // which a later test covers.
        QVERIFY(shown->font().pointSizeF() >= panels::kSmallestCaptionPoints);
        const QFontMetricsF metrics(shown->font());
        for (const QString &line : lines)
            QVERIFY2(metrics.horizontalAdvance(line) <= box.width(),
                qPrintable(
                    QString("%1: %2 px in %3 px").arg(line).arg(metrics.horizontalAdvance(line)).arg(box.width())));
        // Every line shows within the box, which stays in its room.
        QVERIFY(shown->height() >= box.height() && shown->height() <= room);
        // The height is measured twice: from the number of lines with the taller of the two line
        // measures, and from the label's own size hint, which includes its margins.
        QVERIFY2(lines.size() * qMax(metrics.height(), metrics.lineSpacing()) <= shown->height()
                && shown->sizeHint().height() <= shown->height(),
            qPrintable(QString("%1 lines in %2 px").arg(lines.size()).arg(shown->height())));
        // Half a point larger would not have fitted.
        if (!designSize && !echo) {
            // The chosen size must be the largest that fits, to half a point. The echo is left out
            // because lines and height limit it, not the width of the whole caption.
            QFont larger = shown->font();
            larger.setPointSizeF(larger.pointSizeF() + 0.5);
            QVERIFY(QFontMetricsF(larger).horizontalAdvance(caption) > box.width());
        }
        // Assistive tools get the echo in one piece, without the breaks made for the narrow box.
        if (echo)
            QCOMPARE(shown->accessibleName(), lines.join(QString()));
        // A tooltip goes with a cut caption, and no row here is cut.
        QVERIFY(shown->toolTip().isEmpty());
    }

    // Copying from a result or the echo: all of it when nothing is
    // selected, a part without the line breaks, and all of a caption cut
    // short whatever part is selected.
    void copying_data()
    {
        QTest::addColumn<QString>("distance");
        // Positions count in the shown text, breaks included: "123.25\n米" has the number at 0 to
        // 5, the break at 6 and the unit at 7.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("length"); // of the selection, 0 for none
        QTest::addColumn<QString>("copied");
        const QString cut = "1" + QString(300, '0') + "米";
        // clang-format off
        QTest::newRow("nothing selected")        << "123.25" << 0 << 0 << "123.25米";
        QTest::newRow("one line of two")         << "123.25" << 0 << 6 << "123.25";
        // Positions 4 to 7 are 2, 5, the break and the unit; the break is left out of the copy.
        QTest::newRow("across the line break")   << "123.25" << 4 << 4 << "25米";
        // chopped(1) takes the unit off, so the field gets a 1 and 300 zeros. That is 1e300, which
        // still fits a double, so the input is not refused.
        QTest::newRow("cut short, a part")       << cut.chopped(1) << 0 << 3 << cut;
        QTest::newRow("cut short, nothing")      << cut.chopped(1) << 0 << 0 << cut;
        // clang-format on
    }

    void copying()
    {
        QFETCH(QString, distance);
        QFETCH(int, from);
        QFETCH(int, length);
        QFETCH(QString, copied);
        QWidget parent;
        app::Panel panel(table("SPLDecay"), &parent);
        QList<QLineEdit *> fields = fieldsOf(panel);
        fields[0]->setText("90");
        fields[1]->setText(distance);
        panel.calculate();
        auto *echo = panel.findChild<QLabel *>("Label6");
        if (length)
            echo->setSelection(from, length);
        // Emptied first, so that text copied in an earlier row cannot make this one pass.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(echo, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    }

    // Every fixed caption, button and panel title shows whole in its box,
    // in whichever faces this machine gives the captions.
    void fixedCaptionsFitTheirBoxes()
    {
        QWidget parent;
        for (const panels::PanelTable &t : panels::panelTables()) {
            app::Panel panel(t, &parent);
            QVERIFY2(panel.fontMetrics().horizontalAdvance(panel.title()) < panel.width(), t.name);
            for (const panels::Control &control : t.controls) {
                auto *widget = panel.findChild<QWidget *>(QString::fromUtf8(control.name));
                const QFontMetrics metrics(widget->font());
                QRect needed;
                if (control.kind == Kind::Label) {
                    // The rectangle is as wide as the label's contents but 10000 px high, so the
                    // wrapped text can run on and its true height comes back.
                    const QRect box = widget->contentsRect();
                    needed = metrics.boundingRect(QRect(0, 0, box.width(), 10000),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QString::fromUtf8(control.caption.in(form)));
                } else if (control.kind == Kind::Button) {
                    needed = QRect(
                        0, 0, metrics.horizontalAdvance(QString::fromUtf8(control.caption.in(form))), metrics.height());
                } else {
                    // What fields and results hold changes with use, so there is no fixed caption
                    // to measure.
                    continue;
                }
                QVERIFY2(needed.width() <= widget->width() && needed.height() <= widget->height(),
                    qPrintable(QString("%1 needs %2 x %3 px in %4 x %5 (%6)")
                                   .arg(control.name)
                                   .arg(needed.width())
                                   .arg(needed.height())
                                   .arg(widget->width())
                                   .arg(widget->height())
                                   .arg(QFontInfo(widget->font()).family())));
            }
        }
    }

    void aCaptionTooLongForTheSmallestSizeLosesItsMiddle()
    {
        QWidget parent;
        app::Panel panel(table("SPLDecay"), &parent);
        QList<QLineEdit *> fields = fieldsOf(panel);
        // Too long even on all the lines the echo may take at 6 points.
        const QString distance = "1" + QString(300, '0');
        fields[0]->setText("90");
        fields[1]->setText(distance);
        panel.calculate();
        auto *echo = panel.findChild<QLabel *>("Label6");
        QCOMPARE(echo->font().pointSizeF(), panels::kSmallestCaptionPoints);
        // U+2026 is the ellipsis. It stands in the middle, so the first digit and the unit must
        // survive at the ends.
        QVERIFY(echo->text().contains(QChar(0x2026)));
        QVERIFY(echo->text().startsWith("1"));
        QVERIFY(echo->text().endsWith("米"));
        for (const QString &line : echo->text().split('\n'))
            QVERIFY(QFontMetricsF(echo->font()).horizontalAdvance(line) <= echo->width());
        QVERIFY(echo->sizeHint().height() <= echo->height());
        // The echo has grown beyond its 25 px but not past the 88 px down to the button's row.
        QVERIFY(echo->height() > 25 && echo->height() <= 88);
        QCOMPARE(echo->toolTip(), distance + "米");
        QCOMPARE(echo->accessibleDescription(), distance + "米");
        // A copied part of it is the whole caption.
        echo->setSelection(0, 3);
        QTest::keyClick(echo, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), distance + "米");

        // A short caption afterwards is whole again, in the table's font.
        fields[1]->setText("2");
        // The same panel is used again, so the smaller font, the added height and the tooltip of
        // the last calculation have to be undone.
        panel.calculate();
        QCOMPARE(echo->text(), QString("2米"));
        QCOMPARE(echo->font(), app::captionFont(panels::FontRole::Kai12));
        QVERIFY(echo->toolTip().isEmpty());
        QCOMPARE(echo->height(), 25);
    }

    void resultsCanBeSelectedButTabPassesThem()
    {
        QWidget parent;
        app::Panel panel(table("dBu"), &parent);
        for (QLabel *label : panel.findChildren<QLabel *>()) {
            // Matches Label4 to Label13. The anchors keep out an indexed name such as Label1(0).
            const bool result = QRegularExpression("^Label([4-9]|1[0-3])$").match(label->objectName()).hasMatch();
            QCOMPARE(bool(label->textInteractionFlags() & Qt::TextSelectableByMouse), result);
            // TabFocus is a bit that StrongFocus also contains, so this rules out both, while
            // focus by a click stays possible.
            QVERIFY(!(label->focusPolicy() & Qt::TabFocus));
        }
    }

    void fieldsKeepTheDefaultFont()
    {
        QWidget parent;
        app::Panel panel(table("yu"), &parent);
        // A default QFont is the application's font, so the field must not get one of the caption
        // faces.
        QCOMPARE(panel.findChild<QLineEdit *>("Text13")->font(), QFont());
    }

    void returnInAFieldPressesTheButton()
    {
        QWidget parent;
        app::Panel panel(table("power"), &parent);
        auto *voltage = panel.findChild<QLineEdit *>("Text6");
        auto *impedance = panel.findChild<QLineEdit *>("Text7");
        // The spy counts the button's own signal, so a key that started the calculation without
        // pressing the button would fail.
        QSignalSpy clicks(panel.findChild<QPushButton *>("Command4"), &QPushButton::clicked);
        voltage->setText("10");
        impedance->setText("8");
        QTest::keyClick(voltage, Qt::Key_Return);
        // Key_Return is the main key and Key_Enter the one on the keypad. Each has to press the
        // button once, hence the count of 2; 10² / 8 gives the 12.5.
        QTest::keyClick(impedance, Qt::Key_Enter);
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(panel.findChild<QLabel *>("Label10")->text(), QString("12.5W"));
    }

    // Three inputs in turn on one panel: a refusal before there is a result, a good input, and a
    // refusal after it. The order matters, since the last step looks for what the second one left.
    void refusalIsReportedAndChangesNothing()
    {
        QWidget parent;
        app::Panel panel(table("SPLDecay"), &parent);
        auto *level = panel.findChild<QLineEdit *>("Text3");
        auto *distance = panel.findChild<QLineEdit *>("Text4");
        auto *result = panel.findChild<QLabel *>("Label5");
        auto *echo = panel.findChild<QLabel *>("Label6");
        QSignalSpy refusals(&panel, &app::Panel::refused);

        level->setText("90");
        distance->setText("0");
        panel.calculate();
        QCOMPARE(refusals.count(), 1);
        // Index 1 is the distance, the second field, whose zero is being refused.
        const std::string_view zero = calc::findCalculation("SPLDecay")->fields.at(1).zeroMessage;
        QCOMPARE(refusals.at(0).at(0).toString(), QString::fromUtf8(zero.data(), qsizetype(zero.size())));
        QVERIFY(result->text().isEmpty());
        // isHidden() reads the label's own flag. isVisible() would be false in any case, because
        // the parent is never shown.
        QVERIFY(echo->isHidden());
        QCOMPARE(distance->text(), QString("0"));

        distance->setText("10");
        panel.calculate();
        QCOMPARE(result->text(), QString("70dB"));
        QCOMPARE(echo->text(), QString("10米"));
        QVERIFY(!echo->isHidden());

        // A negative distance has no real logarithm. The old result and its echo must stay
        // together, so neither may be cleared or updated alone.
        distance->setText("-2");
        panel.calculate();
        QCOMPARE(refusals.count(), 2);
        QCOMPARE(result->text(), QString("70dB"));
        QCOMPARE(echo->text(), QString("10米"));
    }
};

// Creates the QApplication that widgets need and runs the private slots in the order of their
// declaration. The moc file is included after it because the Q_OBJECT class is defined in this
// .cpp.
QTEST_MAIN(PanelTest)
#include "panel_test.moc"
