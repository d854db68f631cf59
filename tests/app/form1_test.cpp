/*
 * Drives a real Form1 with key, mouse, menu, drag and clipboard events, then compares what its
 * panels, menus and message boxes show with the panel tables, the calculation core and two files
 * of cases. A new window is made and activated before each test or data row, so nothing typed in
 * one reaches the next. Steps that may open a message box run inside closeBoxOpenedBy, because a
 * modal box would otherwise hold the test until someone closed it. Expected wording comes partly
 * from the tables in the form the environment asks for and partly from fixed strings.
 */
#include "app/chinese.h"
#include "app/form1.h"
#include "app/messagebox.h"
#include "app/qtstrings.h"
#include "calc/calculations.h"
#include "panels/table.h"
#include "support/cases.h"
#include "support/forms.h"
#include "support/paste_cases.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <functional>
#include <memory>

namespace {

// The length is passed along because a string_view need not end in a zero byte.
QString utf8(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// A field of a calculation, whose messages the window must show as the
// core writes them.
const calc::Field &fieldOf(std::string_view command, std::size_t index)
{
    // The lookup's result is used at once, so the command must be one the core knows; at() throws
    // for an index past the last field.
    return calc::findCalculation(command)->fields.at(index);
}

// The panels and their commands, as the tables give them.
QStringList panelsAnd(bool commands)
{
    // One loop serves both lists, so the entries at the same index in kPanels and kCommands belong
    // to the same table.
    QStringList names;
    for (const panels::PanelTable &table : panels::panelTables())
        names << (commands ? utf8(table.command) : QString::fromUtf8(table.name));
    return names;
}
// Built before main() runs, so panelTables() has to work during static initialisation. QStringList
// itself needs no application object.
const QStringList kPanels = panelsAnd(false);
const QStringList kCommands = panelsAnd(true);

// The controls of a kind in a panel, in its table's order; the echo goes
// after the results, as a calculation's captions have it.
QStringList controlsOf(const panels::PanelTable &table, std::initializer_list<panels::Kind> kinds)
{
    // The kinds form the outer loop, so the names are grouped in the order the caller lists the
    // kinds. With {Result, Echo} an echo comes last even if its table places it between two
    // results.
    QStringList names;
    for (panels::Kind kind : kinds)
        for (const panels::Control &control : table.controls)
            if (control.kind == kind)
                names << QString::fromUtf8(control.name);
    return names;
}

// What a modal box showed while it was open.
struct BoxSeen {
    // Everything here except count describes the first box; later boxes only raise count. The
    // other members mean something only when shown is true, since a box that never opened leaves
    // the defaults.
    bool shown = false;
    QString title;
    QString text;
    QStringList buttons;
    // The default equals what several tests expect of a real box, so they check shown before they
    // compare the icon.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool modal = false;
    int width = 0;
    int count = 0; // boxes opened
};

// Runs the action; each message box it opens, at once or from the event
// loop soon after, is read and closed with its button.
BoxSeen closeBoxOpenedBy(const std::function<void()> &action)
{
    BoxSeen seen;
    QTimer closer;
    // A timer of zero interval fires on each pass of whichever event loop is running, including
    // the nested one of a modal box. That lets the lambda work while action() is still blocked
    // inside the box.
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&seen] {
        // Gives null when no modal widget is open or when the modal widget is not a message box;
        // the next tick simply looks again.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Read before the button is clicked, while the box is still laid out, so that width is the
        // size it had on the screen.
        if (!seen.shown) {
            seen.shown = true;
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            seen.modal = box->isModal();
            seen.width = box->width();
            for (QAbstractButton *button : box->buttons())
                seen.buttons << button->text();
        }
        // Counted apart from shown so that a test can tell one message from the same message given
        // twice.
        ++seen.count;
        if (!box->buttons().isEmpty())
            box->buttons().front()->click();
    });
    closer.start();
    action();
    // Catches a box that the action only queued: it opens in this call, and the timer, still
    // running, reads and closes it. Stopping the timer before this point would leave such a box
    // open.
    QCoreApplication::processEvents();
    closer.stop();
    return seen;
}

} // namespace

// QTest runs the private slots without arguments as tests, except the special ones: initTestCase()
// once at the start, init() and cleanup() around each test or data row, and a function ending in
// _data before the test it supplies with rows.
class Form1Test : public QObject {
    Q_OBJECT

    std::unique_ptr<Form1> window;
    // Filled by pastesAsTheTableSays_data(). The rows carry only an index into it, so it has to
    // stay unchanged while they run.
    std::vector<testsupport::PasteCase> pasteCases;
    // The form the window must speak, as the test's environment says.
    const calc::Form form = testsupport::expectedForm();

    // The caption of a message box's single button, in the window's form.
    QString ok() const { return QString::fromUtf8(panels::kOk.in(form)); }

    // Qt's own words in the edit menus: Debian's zh_CN translation for the
    // Simplified form, its zh_TW one for both Traditional forms.
    struct QtMenus {
        // The texts hold the mnemonic, such as "(&C)", but no shortcut, because the helpers that
        // read a menu cut that off. The order is the menu's own, since the lists are compared
        // whole.
        QStringList field, result;
        QString copy, paste;
    };
    QtMenus qtMenus() const
    {
        // The two single strings must repeat entries of the field list exactly:
        // chooseFromContextMenu() picks an item by its full text, mnemonic included.
        if (form == calc::Form::Simplified)
            return {{"撤消(&U)", "重做(&R)", "剪切(&T)", "复制(&C)", "粘贴(&P)", "删除", "全选"}, {"复制(&C)", "全选"},
                "复制(&C)", "粘贴(&P)"};
        return {{"復原(&U)", "重做(&R)", "剪下(&T)", "複製(&C)", "貼上(&P)", "刪除", "全部選擇"}, {"複製(&C)", "全部選擇"},
            "複製(&C)", "貼上(&P)"};
    }

    // Looks through the whole window by object name and type. A missing child ends the program
    // with its name, so callers can use the result without testing it for null.
    template <typename T> T *find(const QString &name) const
    {
        T *child = window->findChild<T *>(name);
        if (!child)
            qFatal("no child %s", qPrintable(name));
        return child;
    }
    QAction *action(const QString &name) const { return find<QAction>(name); }
    // isVisible() is true only when the window and each parent are shown as well, so this is
    // meaningful after init() has shown the window.
    QStringList visiblePanels() const
    {
        QStringList shown;
        // A panel not yet chosen may not be built yet.
        for (const QString &name : kPanels)
            if (auto *panel = window->findChild<QGroupBox *>(name); panel && panel->isVisible())
                shown << name;
        return shown;
    }
    // Goes through the panel tables' commands only. The About command is tested separately, by its
    // isCheckable().
    QStringList checkedCommands() const
    {
        QStringList checked;
        for (const QString &name : kCommands)
            if (action(name)->isChecked())
                checked << name;
        return checked;
    }
    // Replaces the field's text. The Latin-1 and UTF-8 bytes agree only for plain ASCII, so "90"
    // goes in key by key while "２" is inserted in one piece. The events go straight to the field
    // and do not move the focus, so a test that needs the focus there sets it itself.
    void type(const QString &field, const QString &text) const
    {
        auto *edit = find<QLineEdit>(field);
        edit->clear();
        // QTest types Latin-1 only; an input method's text arrives as one insert.
        if (text.toLatin1() == text.toUtf8())
            QTest::keyClicks(edit, text);
        else
            edit->insert(text);
    }
    // Gives the text even of a hidden label, so whether the label is shown has to be asked
    // separately.
    QString caption(const QString &label) const { return find<QLabel>(label)->text(); }

    // Opens the widget's context menu as a right click does and gives its
    // items, the separators left out.
    static QStringList contextMenuOf(QWidget *widget)
    {
        // The event needs the same point twice, in the widget's coordinates and in the screen's.
        const QPoint at = widget->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
        QStringList items;
        // sendEvent() returns after the widget has handled the event, so an opened menu is the
        // active popup by now. With no menu the list stays empty and the caller's comparison
        // fails.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return items;
        // An action's text may carry its shortcut after a tab: "复制(&C)\tCtrl+C" becomes "复制(&C)".
        for (QAction *item : menu->actions())
            if (!item->isSeparator())
                items << item->text().section('\t', 0, 0);
        // An open popup takes the keyboard and mouse, so leaving it up would disturb the steps
        // that follow.
        menu->close();
        return items;
    }

    // The items of the widget's context menu with whether each is enabled.
    static QStringList contextMenuStates(QWidget *widget)
    {
        // Each item becomes one string, such as "全选 off", so a single list comparison covers the
        // order, the wording and the state.
        QStringList items;
        withContextMenu(widget, [&items](QMenu *menu) {
            for (QAction *item : menu->actions())
                if (!item->isSeparator())
                    items << item->text().section('\t', 0, 0) + (item->isEnabled() ? " on" : " off");
            menu->close();
        });
        return items;
    }
    static void chooseFromContextMenu(QWidget *widget, const QString &text)
    {
        // The text must match the whole item up to the tab. When nothing matches nothing is
        // triggered, and the caller notices by the missing effect.
        withContextMenu(widget, [&text](QMenu *menu) {
            for (QAction *item : menu->actions())
                if (item->text().section('\t', 0, 0) == text)
                    item->trigger();
            // trigger() runs the action but does not close the popup, so that is done here.
            menu->close();
        });
    }
    // Opens the menu and hands it to the callback, which must close it. If no menu opens the
    // callback is not called.
    static void withContextMenu(QWidget *widget, const std::function<void(QMenu *)> &use)
    {
        const QPoint at = widget->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
            use(menu);
    }

private slots:
    void initTestCase()
    {
        // Comes first because the menu tests compare Qt's own translated words: without the
        // translations they would fail for a reason outside the window. A failure here keeps QTest
        // from running the tests at all.
        QVERIFY2(loadQtChineseStrings(*qApp), "Qt's Chinese strings are not installed");
        // The form the environment's languages ask for is the window's.
        QCOMPARE(app::chineseForm(), form);
    }

    // Gives each test and each data row its own window, with no input, result or checked command
    // left from the one before.
    void init()
    {
        window = std::make_unique<Form1>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        // Focus belongs to the active window. Without this wait QApplication::focusWidget() could
        // still be null, and the many tests that compare it or send keys to it would depend on
        // timing.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // Runs after a failed test too, so the old window is gone before init() makes the next.
    void cleanup() { window.reset(); }

    void startState()
    {
        QCOMPARE(window->objectName(), QString("Form1"));
        QCOMPARE(window->windowTitle(), QString("Kelvane V" KELVANE_VERSION));
        // The window opens with a panel in view although no command is checked yet, as the next
        // comparison of the commands shows.
        QCOMPARE(visiblePanels(), QStringList {"Frame1"});
        QCOMPARE(find<QGroupBox>("Frame1")->pos(), QPoint(8, 8));
        QCOMPARE(checkedCommands(), QStringList {});
        QVERIFY(find<QLineEdit>("Text1(0)")->text().isEmpty());
        QVERIFY(find<QLineEdit>("Text2")->text().isEmpty());
        QVERIFY(caption("Label4").isEmpty());
        QCOMPARE(QApplication::focusWidget(), find<QLineEdit>("Text1(0)"));
        QVERIFY(!window->windowIcon().isNull());
    }

    void fixedSizeWithCloseButtonOnly()
    {
        // One pixel stands for 15 twips: 4995 / 15 = 333 and 5085 / 15 = 339. The central widget
        // is measured because the window's own size also takes in the menu bar.
        QCOMPARE(window->centralWidget()->size(), QSize(333, 339)); // 4995 x 5085 twips
        // Equal limits are what keep the user from resizing the window; the next line checks that
        // it also opened at that size.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QCOMPARE(window->size(), window->minimumSize());
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    }

    // Both the window's bar and the tables are flattened into lists of strings, "name=caption" for
    // a heading and the same indented for its commands. One comparison then covers order, names,
    // captions and checkable state, and a failure points at the first line that differs.
    void menuBar()
    {
        QMenuBar *bar = window->menuBar();
        QStringList headings;
        // Each action on the bar must own a menu, since heading->menu() is used directly.
        for (QAction *heading : bar->actions()) {
            headings << heading->menu()->objectName() + "=" + heading->text();
            // Every heading is on the bar itself, none in its overflow.
            QVERIFY2(bar->rect().contains(bar->actionGeometry(heading)), qPrintable(heading->text()));
            for (QAction *command : heading->menu()->actions())
                headings << "  " + command->objectName() + "=" + command->text()
                        + (command->isCheckable() ? " checkable" : "");
        }
        // The bar the tables give (their own test holds them to the
        // design), each panel command checkable, the About command not.
        QStringList tables;
        for (const panels::Heading &heading : panels::menuBar()) {
            tables << QString::fromUtf8(heading.name) + "=" + QString::fromUtf8(heading.caption.in(form));
            for (const panels::MenuCommand &command : heading.commands)
                tables << "  " + utf8(command.name) + "=" + QString::fromUtf8(command.caption.in(form))
                        + (command.panel ? " checkable" : "");
        }
        QCOMPARE(headings, tables);
        // Two empty lists would compare equal, so the tables must have given something.
        QVERIFY(!tables.isEmpty());
    }

    // One row for each panel. The field expected to take the focus is the first one in the table's
    // order, so each table needs at least one field.
    void switching_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("firstField");
        for (const panels::PanelTable &table : panels::panelTables())
            QTest::newRow(table.name) << utf8(table.command) << QString::fromUtf8(table.name)
                                      << controlsOf(table, {panels::Kind::Field}).at(0);
    }

    void switching()
    {
        QFETCH(QString, command);
        QFETCH(QString, panel);
        QFETCH(QString, firstField);
        // From another panel, then the same command a second time.
        action(command == "dBu" ? "I" : "dBu")->trigger();
        // The second round matters because triggering a checkable action again could uncheck it.
        // Choosing the current command must leave its panel in view and its mark in place.
        for (int time = 0; time < 2; ++time) {
            action(command)->trigger();
            QCOMPARE(visiblePanels(), QStringList {panel});
            QCOMPARE(checkedCommands(), QStringList {command});
            QCOMPARE(find<QGroupBox>(panel)->pos(), QPoint(8, 8));
            QCOMPARE(QApplication::focusWidget(), find<QLineEdit>(firstField));
        }
        // Shown for the first time: every field and result is empty.
        const QStringList results
            = controlsOf(*panels::panelOf(command.toStdString()), {panels::Kind::Result, panels::Kind::Echo});
        // An empty list would let the loop below pass without looking at anything.
        QVERIFY(!results.isEmpty());
        for (const QString &result : results) {
            // A label that holds some text but is hidden passes too, since the user sees nothing
            // of it.
            auto *label = find<QLabel>(result);
            QVERIFY2(label->text().isEmpty() || label->isHidden(), qPrintable(result));
        }
        for (QLineEdit *field : find<QGroupBox>(panel)->findChildren<QLineEdit *>())
            QVERIFY2(field->text().isEmpty(), qPrintable(field->objectName()));
        // This panel's echo label must be hidden and not merely empty.
        if (panel == "Frame3")
            QVERIFY(find<QLabel>("Label6")->isHidden());
    }

    void aboutBoxChangesNothing()
    {
        // Moves away from the starting panel first, so that a fall back to the start would be
        // noticed.
        action("v")->trigger();
        const BoxSeen box = closeBoxOpenedBy([this] { action("ver")->trigger(); });
        // Must hold before the details are compared; see BoxSeen's defaults.
        QVERIFY(box.shown);
        QVERIFY(box.modal);
        QCOMPARE(box.title, QString("Kelvane"));
        QCOMPARE(box.text, QString("Kelvane V" KELVANE_VERSION));
        QCOMPARE(box.buttons, QStringList {ok()});
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(visiblePanels(), QStringList {"Frame6"});
        QCOMPARE(checkedCommands(), QStringList {"v"});
        QVERIFY(!action("ver")->isCheckable());
    }

    void aboutBoxRightAfterStartMarksNothing()
    {
        // The same box from the starting state, where no command is checked: opening it must not
        // check one.
        closeBoxOpenedBy([this] { action("ver")->trigger(); });
        QCOMPARE(visiblePanels(), QStringList {"Frame1"});
        QCOMPARE(checkedCommands(), QStringList {});
    }

    void inputsAndResultsSurviveASwitch()
    {
        action("SPLDecay")->trigger();
        type("Text3", "90");
        type("Text4", "10");
        QTest::mouseClick(find<QPushButton>("Command2"), Qt::LeftButton);
        // Goes to another panel and leaves text there as well, so that both directions of the
        // switch are checked.
        action("power")->trigger();
        type("Text6", "10");
        action("SPLDecay")->trigger();
        QCOMPARE(find<QLineEdit>("Text3")->text(), QString("90"));
        QCOMPARE(find<QLineEdit>("Text4")->text(), QString("10"));
        // 90 - 20 * log10(10) = 70, worked out before the switch and still shown after it.
        QCOMPARE(caption("Label5"), QString("70dB"));
        QCOMPARE(caption("Label6"), QString("10米"));
        // The echo's text alone would not prove this, because a hidden label keeps its text.
        QVERIFY(find<QLabel>("Label6")->isVisible());
        action("power")->trigger();
        QCOMPARE(find<QLineEdit>("Text6")->text(), QString("10"));
    }

    // Turns each usable line of the case file into a row. The first part of a line is the command
    // and the following parts are the fields' texts in table order; what it expects is either the
    // texts of the results or a refusal's message.
    void panels_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("fields"); // name=text
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("results"); // name=caption, or empty when refused
        QTest::addColumn<QString>("message"); // the refusal, or empty

        // Every case of the window's table that says what it shows.
        std::ifstream cases(KELVANE_WINDOW_CASES);
        int rows = 0;
        for (std::string line; std::getline(cases, line);) {
            // Blank lines and lines starting with # hold no case.
            if (line.empty() || line[0] == '#')
                continue;
            // A line that does not say what the window shows gives nothing, and is passed over.
            const auto expected = testsupport::caseExpected(line);
            if (!expected)
                continue;
            const std::vector<std::string> parts = testsupport::caseParts(line);
            const panels::PanelTable *table = panels::panelOf(parts[0]);
            QVERIFY2(table, line.c_str());
            QStringList fields;
            const QStringList fieldNames = controlsOf(*table, {panels::Kind::Field});
            // Part i + 1 belongs to field i, because part 0 is the command. A field without a part
            // is left empty, so a line may stop early to test an empty field.
            for (qsizetype i = 0; i < fieldNames.size(); ++i)
                fields << fieldNames[i] + "="
                        + QString::fromStdString(std::size_t(i) + 1 < parts.size() ? parts[std::size_t(i) + 1] : "");
            QStringList results;
            if (!expected->refused) {
                const QStringList labels = controlsOf(*table, {panels::Kind::Result, panels::Kind::Echo});
                // Has to come before the loop, which uses the label's index to read the expected
                // texts and would run past their end if there were fewer.
                QCOMPARE(std::size_t(labels.size()), expected->texts.size());
                for (qsizetype i = 0; i < labels.size(); ++i)
                    results << labels[i] + "="
                            + QString::fromStdString(testsupport::inForm(expected->texts[std::size_t(i)], form));
            }
            // A refused case has one text to show, its message; an empty message tells panels() to
            // expect results instead.
            const QString message = expected->refused
                ? QString::fromStdString(testsupport::inForm(expected->texts.at(0), form))
                : QString();
            // The line itself is the row's name, so a failure shows which case it was.
            QTest::newRow(line.c_str()) << utf8(table->command) << fields
                                        << controlsOf(*table, {panels::Kind::Button}).at(0) << results << message;
            ++rows;
        }
        // A file that cannot be opened gives no lines and would otherwise pass with nothing
        // tested.
        QVERIFY(rows > 0);
    }

    // Plays one case: choose the panel, fill the fields, press the button, then check either the
    // results or the refusal.
    void panels()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, fields);
        QFETCH(QString, button);
        QFETCH(QStringList, results);
        QFETCH(QString, message);

        action(command)->trigger();
        // A refusal must leave every label as it was.
        QMap<QString, QString> before;
        // Taken before the typing, so in a refused case neither the typing nor the press may
        // change a label.
        for (QLabel *label : window->findChildren<QLabel *>())
            before[label->objectName()] = label->text();
        for (const QString &field : fields) {
            // Only the first two parts are used, so a text may hold no "=" of its own. An empty
            // text still gives a second part: "Text4=" splits into "Text4" and "".
            const QStringList parts = field.split('=');
            type(parts[0], parts[1]);
        }
        const BoxSeen box = closeBoxOpenedBy([&] { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); });

        // No message means the case succeeds, so a box here is itself a failure.
        if (message.isEmpty()) {
            QVERIFY(!box.shown);
            for (const QString &result : results) {
                const QStringList parts = result.split('=');
                // The echo wraps where its box ends ("10 公尺" does in
                // Taiwan's form); its lines read as the one text.
                QCOMPARE(caption(parts[0]).remove('\n'), parts[1]);
            }
            return;
        }
        QVERIFY(box.shown);
        QCOMPARE(box.title, QString("Kelvane"));
        QCOMPARE(box.text, message);
        QCOMPARE(box.buttons, QStringList {ok()});
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        // Covers the labels of the whole window, not just those of the panel in view.
        for (QLabel *label : window->findChildren<QLabel *>())
            QCOMPARE(label->text(), before[label->objectName()]);
        // The refused texts must stay in the fields for the user to correct.
        for (const QString &field : fields) {
            const QStringList parts = field.split('=');
            QCOMPARE(find<QLineEdit>(parts[0])->text(), parts[1]);
        }
        QCOMPARE(visiblePanels().size(), 1);
    }

    void refusalKeepsThePreviousResult()
    {
        type("Text1(0)", "87");
        type("Text2", "100");
        QTest::keyClick(find<QLineEdit>("Text2"), Qt::Key_Return);
        // 87 + 10 * log10(100) = 107. Return in a field does the same as pressing the panel's
        // button.
        QCOMPARE(caption("Label4"), QString("107dB"));
        // The wrong text goes into this field and not into Text2, because an edit there resets the
        // result to "0dB" and would hide what is being tested.
        type("Text1(0)", "x");
        const BoxSeen box = closeBoxOpenedBy([this] { QTest::keyClick(find<QLineEdit>("Text1(0)"), Qt::Key_Return); });
        QCOMPARE(box.text, QString::fromStdString(calc::invalidMessage(fieldOf("SPLmax", 0))));
        QCOMPARE(caption("Label4"), QString("107dB"));
    }

    void powerEditResetsTheResult_data()
    {
        // Picks the branch of the test below; "sensitivity" is the one none of its comparisons
        // name, so it takes the last else.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("shown");
        // clang-format off
        QTest::newRow("typing into power") << "type" << "0dB";
        QTest::newRow("deleting from power") << "backspace" << "0dB";
        QTest::newRow("pasting into power") << "paste" << "0dB";
        QTest::newRow("typing into sensitivity") << "sensitivity" << "107dB";
        // clang-format on
    }

    void powerEditResetsTheResult()
    {
        QFETCH(QString, edit);
        QFETCH(QString, shown);
        type("Text1(0)", "87");
        type("Text2", "100");
        QTest::mouseClick(find<QPushButton>("Command1"), Qt::LeftButton);
        // The result must be there first, or the reset could not be told from a label that was
        // never filled.
        QCOMPARE(caption("Label4"), QString("107dB"));
        auto *power = find<QLineEdit>("Text2");
        // The typing left the cursor at the end, so this makes "100" into "1000" and the Backspace
        // below makes it "10".
        if (edit == "type")
            QTest::keyClicks(power, "0");
        else if (edit == "backspace")
            QTest::keyClick(power, Qt::Key_Backspace);
        else if (edit == "paste")
            power->insert("50"); // what a paste does to the text
        else
            QTest::keyClicks(find<QLineEdit>("Text1(0)"), "1");
        // Editing the power drops the result at once, before any new calculation; editing the
        // sensitivity leaves it standing.
        QCOMPARE(caption("Label4"), shown);
    }

    void returnPressesTheVisiblePanelsButton()
    {
        action("v")->trigger();
        type("Text8", "50");
        type("Text9", "4");
        QTest::keyClick(find<QLineEdit>("Text9"), Qt::Key_Return);
        // sqrt(50 * 4) = 14.14, shown to one decimal. Return has to reach this panel's own button,
        // not that of the panel shown at the start.
        QCOMPARE(caption("Label11"), QString("14.1V"));
    }

    void tabOrder()
    {
        action("yu")->trigger();
        // The chain starts at the field that choosing the command focused.
        QStringList order {QApplication::focusWidget()->objectName()};
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        // Four Tabs pass the two other fields and the button and come back to the start, so no
        // label takes part in the chain.
        QCOMPARE(order, (QStringList {"Text13", "Text14", "Text15", "Command7", "Text13"}));
    }

    void keysOnTheFocusedButtonPressIt_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // clang-format off
        QTest::newRow("Return")       << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("Enter")        << int(Qt::Key_Enter)  << int(Qt::NoModifier);
        // The keypad's key arrives with KeypadModifier set, so code that accepts Enter only
        // without modifiers would miss it.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter)  << int(Qt::KeypadModifier);
        QTest::newRow("Space")        << int(Qt::Key_Space)  << int(Qt::NoModifier);
        // clang-format on
    }

    void keysOnTheFocusedButtonPressIt()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        action("I")->trigger();
        type("Text10", "1");
        type("Text11", "8");
        // Needed because type() does not move the focus, and Tab must start from the last field to
        // land on the button.
        find<QLineEdit>("Text11")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), find<QPushButton>("Command6"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // 1 / 8 = 0.125 lies halfway between two hundredths and is shown as 0.12A, not 0.13A.
        QCOMPARE(caption("Label12"), QString("0.12A"));
        // Pressing by key must not send the focus back to a field.
        QCOMPARE(QApplication::focusWidget(), find<QPushButton>("Command6"));
    }

    void aRefusalFromTheFocusedButtonStillShowsItsBox()
    {
        action("power")->trigger();
        type("Text6", "10");
        // Two Tabs from the first field pass the second, which stays empty, and reach the button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const BoxSeen box = closeBoxOpenedBy([] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); });
        // Index 1 is the second field, the one left empty; its message for an empty field is
        // expected, not the one for an invalid number.
        QCOMPARE(box.text, utf8(fieldOf("power", 1).emptyMessage));
        QVERIFY(caption("Label10").isEmpty());
    }

    // What a screen reader is told each field and result is, in the
    // window's form: a field and a result by the caption before it, but
    // where results share a caption or the echo has none.
    void screenReaderNames()
    {
        for (const panels::PanelTable &table : panels::panelTables()) {
            // The panel is chosen first because one not yet chosen may not be built, and find()
            // would then end the run.
            action(utf8(table.command))->trigger();
            // Begun anew for each table, so names must differ within a panel but may recur in
            // another.
            QStringList names;
            for (const panels::Control &control : table.controls) {
                if (control.kind != panels::Kind::Field && control.kind != panels::Kind::Result)
                    continue;
                QWidget *widget = find<QWidget>(QString::fromUtf8(control.name));
                QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
                QVERIFY(accessible);
                const std::string own = panels::accessibleName(table, control, form);
                // Looked up even for a control with a name of its own: each field and result must
                // have a caption.
                const panels::Control *caption = panels::captionOf(table, control);
                QVERIFY2(caption, control.name);
                // The table's own name wins, and the caption stands in when that name is empty.
                const QString expected = own.empty() ? QString::fromUtf8(caption->caption.in(form)) : utf8(own);
                QCOMPARE(accessible->text(QAccessible::Name), expected);
                names << expected;
            }
            // No two are called the same.
            QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
        }
    }

    void contextMenusSpeakChinese()
    {
        // Disabled items are listed as well, so an empty field already gives the full menu.
        QCOMPARE(contextMenuOf(find<QLineEdit>("Text2")), qtMenus().field);
        type("Text1(0)", "87");
        type("Text2", "100");
        QTest::keyClick(find<QLineEdit>("Text2"), Qt::Key_Return);
        // The result's menu is shorter, since a result can be copied and selected but not edited.
        QCOMPARE(contextMenuOf(find<QLabel>("Label4")), qtMenus().result);
    }

    // A result's 复制 copies all of it when nothing is selected; it is
    // greyed out only while the result is empty.
    void copyFromAResultsContextMenu()
    {
        auto *result = find<QLabel>("Label4");
        // With the result still empty both items are present but disabled.
        QCOMPARE(contextMenuStates(result), (QStringList {"复制(&C) off", "全选 off"}));
        type("Text1(0)", "87");
        type("Text2", "100");
        QTest::keyClick(find<QLineEdit>("Text2"), Qt::Key_Return);
        // Makes sure the copy below really starts without a selection.
        QVERIFY(!result->hasSelectedText());
        QCOMPARE(contextMenuStates(result), (QStringList {"复制(&C) on", "全选 on"}));
        // Emptied first, so that text left from an earlier copy cannot pass for this one.
        QGuiApplication::clipboard()->clear();
        chooseFromContextMenu(result, "复制(&C)");
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("107dB"));
    }

    // F10 marks the first heading as Alt does; the arrow keys go on from
    // there and Escape leaves the menu bar.
    void f10ReachesTheMenuBar()
    {
        auto *field = find<QLineEdit>("Text1(0)");
        QCOMPARE(QApplication::focusWidget(), field);
        QTest::keyClick(field, Qt::Key_F10);
        // The mark is on the bar's first heading, while the check for a popup below shows that no
        // menu has opened yet.
        QCOMPARE(window->menuBar()->activeAction(), window->menuBar()->actions().front());
        QCOMPARE(window->menuBar()->activeAction()->text(), QString("声压级计算"));
        QVERIFY(!QApplication::activePopupWidget());
        // Sent to whichever widget has the focus after F10, as a real key press would be. Right
        // moves the mark to the next heading, and Down then opens its menu.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(window->menuBar()->activeAction()->text(), QString("分贝（dB）换算"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QString("dB"));
        // Down has marked the menu's first item, so Return chooses it.
        QTest::keyClick(menu, Qt::Key_Return);
        QCOMPARE(visiblePanels(), QStringList {"Frame4"});
        // The focus must go to the new panel's field and not return to the one that had it before
        // F10.
        QCOMPARE(QApplication::focusWidget(), find<QLineEdit>("Text5"));
    }

    void aMessageBoxShowsItsWholeTitle()
    {
        const BoxSeen box = closeBoxOpenedBy([this] { action("ver")->trigger(); });
        QCOMPARE(box.title, QString("Kelvane"));
        // The title in the title bar's font, with an icon and three
        // buttons each as wide as a title bar is high, and then some.
        const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
        const int bar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
        // The four bar heights are the icon and the three buttons; the title's own width comes on
        // top.
        QVERIFY2(box.width >= metrics.horizontalAdvance("Kelvane") + 4 * bar,
            qPrintable(QString("%1 px for a %2 px title").arg(box.width).arg(metrics.horizontalAdvance("Kelvane"))));
        // The box must also reach the width the program itself works out for this title.
        QVERIFY(box.width >= messageBoxMinimumWidth("Kelvane"));
        QCOMPARE(box.text, QString("Kelvane V" KELVANE_VERSION));
    }

    void everyFieldTakesTheSameLongestText()
    {
        // Each command is chosen first so that its panel is built. The search covers the whole
        // window, so fields seen earlier are checked again.
        for (const QString &command : kCommands) {
            action(command)->trigger();
            // 32767 is the default limit of QLineEdit. The tests with a full field build their
            // texts to this length.
            for (QLineEdit *field : window->findChildren<QLineEdit *>())
                QCOMPARE(field->maxLength(), 32767);
        }
    }

    // Pastes into the distance field as the user makes them: "ctrl+v",
    // "menu" (the context menu's 粘贴) or "drop" (text dragged in).
    void paste(QLineEdit *field, const QString &how, const QString &text)
    {
        // QTest does not run this slot as a test because it takes arguments. Any way other than
        // "drop" or "menu" is done as Ctrl+V.
        if (how == "drop") {
            // Dragged in from elsewhere, over the field's start.
            QMimeData data;
            // The three events share a pointer to this data, so it must outlive them. They are
            // sent in the order of a real drag, since a widget has to accept the drag before it is
            // offered the drop.
            data.setText(text);
            QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(field, &enter);
            QDragMoveEvent move(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(field, &move);
            QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(field, &drop);
            return;
        }
        // Both remaining ways read the clipboard, so it is filled before either of them.
        QGuiApplication::clipboard()->setText(text);
        if (how == "menu")
            chooseFromContextMenu(field, qtMenus().paste);
        else
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }

    // Every paste of the paste cases, each the way its row pastes.
    void pastesAsTheTableSays_data()
    {
        QTest::addColumn<int>("at");
        std::ifstream in(KELVANE_PASTE_CASES);
        // Stored in the member, because the rows run after this function has returned.
        pasteCases = testsupport::pasteCases(in);
        QVERIFY(!pasteCases.empty());
        for (std::size_t i = 0; i < pasteCases.size(); ++i)
            QTest::newRow(pasteCases[i].written.c_str()) << int(i);
    }

    void pastesAsTheTableSays()
    {
        QFETCH(int, at);
        const testsupport::PasteCase &c = pasteCases[std::size_t(at)];
        const panels::PanelTable *table = panels::panelOf(c.command);
        QVERIFY(table);
        action(utf8(table->command))->trigger();
        // Fills the panel's other field, so that the calculation at the end depends on the pasted
        // one.
        type(QString::fromStdString(c.other), QString::fromStdString(c.otherText));
        auto *field = find<QLineEdit>(QString::fromStdString(c.field));
        field->setText(QString::fromStdString(c.before));
        // With the old text selected, a paste from the keys or the menu replaces it instead of
        // adding to it.
        field->selectAll();
        field->setFocus();
        const BoxSeen box
            = closeBoxOpenedBy([&] { paste(field, QString::fromStdString(c.how), QString::fromStdString(c.pasted)); });
        QCOMPARE(field->text(), QString::fromStdString(c.kept));
        // The exact count matters: a text that was cut must be reported once, not once for each
        // event involved.
        QCOMPARE(box.count, c.told ? 1 : 0);
        if (c.told) {
            QCOMPARE(box.title, QString("Kelvane"));
            QCOMPARE(box.text, QString::fromStdString(calc::fieldCutMessage(form)));
            QCOMPARE(box.buttons, QStringList {ok()});
        }
        // Calculates with what the field kept, so the answer shows how the cut or changed text is
        // read.
        const BoxSeen answer = closeBoxOpenedBy([&] { QTest::keyClick(field, Qt::Key_Return); });
        std::vector<std::string> expected = testsupport::pastedAnswer(c);
        for (std::string &text : expected)
            text = testsupport::inForm(text, form);
        // For a refused case the first expected text is the box's message, and there are no
        // results to compare.
        if (c.refused) {
            QVERIFY(answer.shown);
            QCOMPARE(answer.text, QString::fromStdString(expected.at(0)));
            return;
        }
        QVERIFY(!answer.shown);
        const QStringList results = controlsOf(*table, {panels::Kind::Result, panels::Kind::Echo});
        // The echo's lines read as the one text.
        for (std::size_t i = 0; i < expected.size(); ++i)
            QCOMPARE(caption(results.at(qsizetype(i))).remove('\n'), QString::fromStdString(expected[i]));
    }

    // A paste counts the selection it replaces as room.
    void aPasteOverTheSelectionFitsInIt()
    {
        action("SPLDecay")->trigger();
        type("Text3", "90");
        auto *distance = find<QLineEdit>("Text4");
        distance->setText(QString(32767, '1'));
        // Leaves two of the 32767 characters unselected. The pasted "1 " takes the place of the
        // other 32765, so the field ends as "1 " + "11". Counting room from the old length would
        // find none and report a cut.
        distance->setSelection(0, 32765);
        const BoxSeen box = closeBoxOpenedBy([&] { paste(distance, "ctrl+v", "1 "); });
        QCOMPARE(box.count, 0);
        QCOMPARE(distance->text(), "1 11");
    }

    // Typing is no paste: what does not fit is not taken, and nothing is
    // said, whether from a key or an input method.
    void typingIntoAFullField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byInputMethod");
        QTest::newRow("a digit key") << "5" << false;
        QTest::newRow("a space key") << " " << false;
        QTest::newRow("an input method's 米") << "米" << true;
    }

    void typingIntoAFullField()
    {
        QFETCH(QString, typed);
        QFETCH(bool, byInputMethod);
        action("SPLDecay")->trigger();
        type("Text3", "90");
        auto *distance = find<QLineEdit>("Text4");
        // 2 + 32765 = 32767 characters, which is exactly full. The trailing blanks do not change
        // the number read, so the field still means 10.
        const QString full = "10" + QString(32765, ' ');
        distance->setText(full);
        distance->setFocus();
        // Right behind the digits, where a "5" taken by mistake would give 105 and so a different
        // result.
        distance->setCursorPosition(2);
        const BoxSeen box = closeBoxOpenedBy([&] {
            if (byInputMethod) {
                // A commit string with no key press is how composed text reaches a widget.
                QInputMethodEvent commit;
                commit.setCommitString(typed);
                QApplication::sendEvent(distance, &commit);
            } else {
                QTest::keyClicks(distance, typed);
            }
        });
        QCOMPARE(box.count, 0);
        QCOMPARE(distance->text(), full);
        const BoxSeen refusal = closeBoxOpenedBy([&] { QTest::keyClick(distance, Qt::Key_Return); });
        QVERIFY(!refusal.shown);
        // 90 - 20 * log10(10) = 70, so the blanks were ignored and nothing typed was let in.
        QCOMPARE(caption("Label5"), QString("70dB"));
    }

    void aResultSelectedWithTheMouseIsCopied()
    {
        type("Text1(0)", "87");
        type("Text2", "50");
        QTest::keyClick(find<QLineEdit>("Text2"), Qt::Key_Return);
        auto *result = find<QLabel>("Label4");
        // 87 + 10 * log10(50) = 103.99, shown as 104.
        QCOMPARE(result->text(), QString("104dB"));
        // A drag from the first character past the last.
        const int y = result->height() / 3;
        // Press, two moves and release make up the drag. It ends at the label's last pixel, beyond
        // the text, so that the last character is included.
        QTest::mousePress(result, Qt::LeftButton, {}, {0, y});
        QTest::mouseMove(result, {result->width() / 2, y});
        QTest::mouseMove(result, {result->width() - 1, y});
        QTest::mouseRelease(result, Qt::LeftButton, {}, {result->width() - 1, y});
        QCOMPARE(result->selectedText(), QString("104dB"));
        // Cleared so that the comparison can only be met by the copy below.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(result, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("104dB"));
        // Tab from the last field still goes to the button.
        find<QLineEdit>("Text2")->setFocus();
        QTest::keyClick(find<QLineEdit>("Text2"), Qt::Key_Tab);
        // A result can be selected with the mouse, yet it must not become a stop between the field
        // and the button.
        QCOMPARE(QApplication::focusWidget(), find<QPushButton>("Command1"));
    }

    // A field is one line: a pasted line end is one blank, and reads as
    // the core reads the pasted text.
    void pastedBlanksAroundANumber_data()
    {
        // "kept" is the field's text after the paste, and "echo" is that text with the unit behind
        // it.
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("answer"); // the result, or the refusal
        QTest::addColumn<QString>("echo");
        const QString notReal = utf8(calc::kNotReal.simplified);
        const QString notANumber = QString::fromStdString(calc::invalidMessage(fieldOf("SPLDecay", 1)));
        // clang-format off
        QTest::newRow("spreadsheet cell") << "10\n"           << "10 "            << "70dB" << "10 米";
        // The two characters of the line end become a single blank, so the field holds "10 " and
        // not "10" with two blanks.
        QTest::newRow("Windows line end") << "10\r\n"         << "10 "            << "70dB" << "10 米";
        QTest::newRow("line end first")   << "\r\n10"         << " 10"            << "70dB" << " 10米";
        // The blank left between the two numbers makes the whole text no number, so it is refused
        // rather than read as 10 or 1020.
        QTest::newRow("two lines")        << "10\r\n20"       << "10 20"          << notANumber << "";
        QTest::newRow("tab after it")     << "10\t"           << "10\t"           << "70dB" << "10 米";
        // The blanks stay in both field and echo although the number is read without them: 90 - 20
        // * log10(2) = 83.98, shown as 84.
        QTest::newRow("no-break spaces")  << "\u00A02\u00A0"  << "\u00A02\u00A0"  << "84dB" << "\u00A02\u00A0米";
        // A negative distance is read as a number, and has no logarithm.
        QTest::newRow("minus sign")       << "\u22121"        << "\u22121"        << notReal << "";
        // clang-format on
    }

    void pastedBlanksAroundANumber()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QFETCH(QString, answer);
        QFETCH(QString, echo);
        action("SPLDecay")->trigger();
        type("Text3", "90");
        auto *distance = find<QLineEdit>("Text4");
        distance->clear();
        paste(distance, "ctrl+v", pasted);
        QCOMPARE(distance->text(), kept);
        const BoxSeen box = closeBoxOpenedBy([&] { QTest::keyClick(distance, Qt::Key_Return); });
        // The row does not say whether a box is expected. If the outcome is of the wrong kind, the
        // message and the result differ and one of the comparisons fails.
        if (box.shown) {
            QCOMPARE(box.text, answer);
            return;
        }
        QCOMPARE(caption("Label5"), answer);
        QCOMPARE(caption("Label6"), echo);
    }

    void distanceEchoShowsAfterSuccessOnly()
    {
        action("SPLDecay")->trigger();
        QVERIFY(find<QLabel>("Label6")->isHidden());
        type("Text3", "90");
        // The distance is still empty, so the press is refused; closeBoxOpenedBy() is there to
        // close the box.
        closeBoxOpenedBy([this] { QTest::mouseClick(find<QPushButton>("Command2"), Qt::LeftButton); });
        // A refused calculation must not bring the echo into view.
        QVERIFY(find<QLabel>("Label6")->isHidden());
        type("Text4", "２");
        QTest::mouseClick(find<QPushButton>("Command2"), Qt::LeftButton);
        QVERIFY(find<QLabel>("Label6")->isVisible());
        // The full-width digit is read as 2, but the echo repeats it as it was entered.
        QCOMPARE(caption("Label6"), QString("２米"));
        QCOMPARE(caption("Label5"), QString("84dB"));
    }
};

// Makes the QApplication before the test object, so the member form is set when the application
// already exists. The moc file is included below because a class with Q_OBJECT is defined in this
// source file.
QTEST_MAIN(Form1Test)
#include "form1_test.moc"
