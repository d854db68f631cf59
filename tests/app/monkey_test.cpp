// Thousands of random steps on the real window: menu commands, typing and
// pasting anything, clicks and Return. After every step the window must be
// in a state the program can be in. Replay a failure with
// KELVANE_MONKEY_SEED=<the printed seed>.
#include "app/form1.h"
#include "app/panel.h"
#include "calc/calculations.h"
#include "calc/number.h"
#include "support/result_form.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>

namespace {

// Every menu command, the About command among them, as the tables give them.
QStringList menuCommands()
{
    QStringList names;
    for (const panels::Heading &heading : panels::menuBar())
        for (const panels::MenuCommand &command : heading.commands)
            names << QString::fromUtf8(command.name.data(), qsizetype(command.name.size()));
    return names;
}
// Built before main() runs, so panels::menuBar() has to work during static initialisation.
// checkState() looks up an action for each of these names.
const QStringList kCommands = menuCommands();

// An empty variable counts as unset. Text that is not a number gives seed 0, since toULongLong()
// returns 0 on failure.
quint64 seedFromEnvironment()
{
    const QByteArray given = qgetenv("KELVANE_MONKEY_SEED");
    if (!given.isEmpty())
        return given.toULongLong();
    return std::random_device {}();
}

// An unset or unparsable variable gives 10000 steps; zero or a negative number skips the loop in
// randomSteps() altogether.
int stepsFromEnvironment()
{
    bool ok = false;
    const int steps = qEnvironmentVariableIntValue("KELVANE_MONKEY_STEPS", &ok);
    return ok ? steps : 10000;
}

// A panel's labels and fields as the user sees them.
struct Snapshot {
    // Visibility is part of the comparison, so a label that only appears or disappears counts as a
    // change too.
    std::map<QString, std::pair<QString, bool>> labels; // text, visible
    std::map<QString, QString> fields;
    bool operator==(const Snapshot &other) const { return labels == other.labels && fields == other.fields; }
};

Snapshot snapshot(const QWidget *panel)
{
    Snapshot s;
    for (const QLabel *label : panel->findChildren<QLabel *>())
        s.labels[label->objectName()] = {label->text(), label->isVisible()};
    for (const QLineEdit *field : panel->findChildren<QLineEdit *>())
        s.fields[field->objectName()] = field->text();
    return s;
}

QString toQString(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// The menu command of the panel of this name, as its table gives it.
QString commandOf(const QString &panel)
{
    // An unknown panel name falls through to an empty string, which checkState() then fails to
    // match against the checked commands.
    for (const panels::PanelTable &table : panels::panelTables())
        if (panel == QString::fromUtf8(table.name))
            return toQString(table.command);
    return {};
}

} // namespace

// initTestCase() gathers the units and messages the tables allow, then randomSteps() drives one
// window. Each turn picks an action by chance, runs it through step(), which records any message
// box in lastBox_, and compares that box with what the action may cause. checkState() then
// examines the whole window. All choices draw from random_, so adding, removing or reordering a
// draw changes what an old seed replays.
class MonkeyTest : public QObject {
    Q_OBJECT

    std::mt19937_64 random_;
    std::unique_ptr<Form1> window_;
    std::map<QString, QString> resultUnits_; // result label -> unit
    std::set<QString> messages_; // everything a box may say
    // False until a menu command other than About has run. Up to then a panel is visible although
    // no command is checked.
    bool panelChosen_ = false;
    // Title and text of the current step's box, joined by '|'; empty when no box came up. If a
    // step opens several, the last one stays here while boxes_ counts them all.
    QString lastBox_;
    int boxes_ = 0;

    // Gives 0 to n - 1, so n must be at least 1. The standard leaves the distribution's algorithm
    // open, so a seed is sure to replay only with the same standard library.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    // Null when no panel is visible. The callers use the result unchecked: checkState() counts the
    // panels first, and randomSteps() relies on the previous step having passed that count.
    app::Panel *visiblePanel() const
    {
        for (app::Panel *panel : window_->findChildren<app::Panel *>())
            if (panel->isVisible())
                return panel;
        return nullptr;
    }

    // Runs one step; a box it opens, at once or from the event loop soon
    // after, is read and closed with its button.
    void step(const std::function<void()> &action)
    {
        // Cleared before the action, so that a box from an earlier step is not taken for this
        // one's.
        lastBox_.clear();
        QTimer closer;
        // A modal box runs its own event loop inside action(), which does not return until the box
        // closes. A timer at interval 0 fires in that inner loop and presses the button; without
        // it the test would hang there.
        closer.setInterval(0);
        connect(&closer, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); box && box->isVisible()) {
                lastBox_ = box->windowTitle() + "|" + box->text();
                ++boxes_;
                box->buttons().front()->click();
            }
        });
        closer.start();
        action();
        // Gives a box that was queued rather than opened directly its chance to appear, so the
        // closer must still be running here.
        QCoreApplication::processEvents();
        closer.stop();
    }

    // A number as a user might type it: sign, digits, point, exponent,
    // sometimes in full-width forms.
    QString randomNumber()
    {
        QString text;
        if (below(4) == 0)
            text += below(2) ? "-" : "+";
        // The loop runs down to and including 0, so below(4) gives one to four digits, as it does
        // after the point.
        for (int i = below(4); i >= 0; --i)
            text += QChar('0' + below(10));
        if (below(2)) {
            text += '.';
            for (int i = below(4); i >= 0; --i)
                text += QChar('0' + below(10));
        }
        // Exponents reach 399 in either direction, past the range of a double, so both overflow
        // and underflow turn up.
        if (below(5) == 0)
            text += QString("e%1%2").arg(below(2) ? "-" : "").arg(below(400));
        if (below(5) == 0) {
            // The full-width block repeats printable ASCII at a fixed distance: '5' is 0x35 and
            // becomes 0xFF15. This holds for every character built above.
            for (QChar &c : text)
                c = QChar(c.unicode() + 0xFEE0); // the full-width form
        }
        // Finds only the ASCII hyphen, so a number already turned full-width keeps its full-width
        // minus. Both the leading sign and the exponent's are replaced.
        if (below(8) == 0)
            text.replace('-', QChar(0x2212)); // the typeset minus
        return text;
    }

    // What a paste from a spreadsheet, a terminal or a web page brings: a
    // number among blanks and line ends, or a long run of digits.
    QString randomPaste()
    {
        static const QStringList blanks {"\n", "\r\n", "\r", "\t", " ", "\u00A0", "\u202F", "\u2009", "\u3000"};
        const auto someBlanks = [this] {
            QString b;
            for (int i = below(3); i > 0; --i)
                b += blanks[below(int(blanks.size()))];
            return b;
        };
        QString number;
        // One paste in three is a run of 1 to 400 digits, which can exceed the largest double
        // without any exponent.
        if (below(3) == 0) {
            for (int i = 1 + below(400); i > 0; --i)
                number += QChar('0' + below(10));
            // The index stops at size - 1, so the point may come first but never last.
            if (below(2))
                number.insert(below(int(number.size())), '.');
        } else {
            number = randomNumber();
        }
        if (below(10) == 0)
            number.insert(below(int(number.size()) + 1), blanks[below(int(blanks.size()))]); // inside: no number
        return someBlanks() + number + someBlanks();
    }

    QString randomText()
    {
        // Number fragments, full-width forms, controls, markup and values at the edges of a
        // double. The NUL is built from a QChar because a "\0" literal would convert to an empty
        // string. The two surrogates stand alone as invalid text, but form a valid pair when drawn
        // in order.
        static const QStringList pieces {
            "0",
            "1",
            "2",
            "5",
            "8",
            "9",
            ".",
            "-",
            "+",
            "e",
            "E",
            " ",
            "00",
            "87",
            "100",
            "0.5",
            "１",
            "８",
            "７",
            "０",
            "．",
            "－",
            "＋",
            "ｅ",
            "Ｅ",
            "\u3000",
            ",",
            "x",
            "¥",
            "\t",
            "\n",
            "\r",
            QString(QChar(0)),
            "\x01",
            "\x7f",
            "<b>1</b>",
            "<img src=x>",
            "&amp;",
            "1e308",
            "-1e308",
            "1e400",
            "1e-320",
            "4.9e-324",
            "1.7976931348623157e308",
            "32767.4",
            "inf",
            "nan",
            "0x10",
            "米",
            "\xF0\x9F\x94\x8A",
            QString(QChar(0xD800)),
            QString(QChar(0xDC00)),
        };
        QString text;
        switch (below(10)) {
        case 0: { // a very long paste
            const QString unit = pieces[below(int(pieces.size()))];
            // The count shrinks as the piece grows, keeping the text within 40000 code units: an
            // 11-character piece repeats at most 3636 times, 39996 in all. qMax() guards the
            // division against an empty piece.
            text = unit.repeated(1 + below(40000 / qMax(1, int(unit.size()))));
            break;
        }
        case 1: // any code units at all
            // One to twelve units from the full 16-bit range, unpaired surrogates and control
            // characters included.
            for (int i = below(12); i >= 0; --i)
                text += QChar(char16_t(below(0x10000)));
            break;
        default:
            for (int i = below(6); i >= 0; --i)
                text += pieces[below(int(pieces.size()))];
        }
        return text;
    }

    // Returns the first broken rule as text, or an empty string when all hold. It cannot use QFAIL
    // itself, because that macro returns from the function it stands in and randomSteps() would
    // carry on.
    QString checkState(const QString &why)
    {
        const auto panelsShown = [this] {
            int shown = 0;
            for (app::Panel *panel : window_->findChildren<app::Panel *>())
                shown += panel->isVisible();
            return shown;
        }();
        if (panelsShown != 1)
            return QString("%1 panels visible after %2").arg(panelsShown).arg(why);

        QStringList checked;
        for (const QString &name : kCommands)
            if (window_->findChild<QAction *>(name)->isChecked())
                checked << name;
        const QString visibleCommand = commandOf(visiblePanel()->objectName());
        // Compares whole lists, so a second checked command fails as surely as a wrong one. About
        // is in kCommands too and must never stay checked.
        if (panelChosen_ ? checked != QStringList {visibleCommand} : !checked.isEmpty())
            return QString("checked %1 with %2 visible after %3").arg(checked.join(','), visibleCommand, why);

        // findChildren() also finds the labels of hidden panels, so every panel's results are held
        // to these rules after each step.
        for (const QLabel *label : window_->findChildren<QLabel *>()) {
            const auto unit = resultUnits_.find(label->objectName());
            if (unit == resultUnits_.end() && label->objectName() != "Label6")
                continue;
            // Every result shows on one line within its box, the echo on as
            // many as its box holds; one cut short carries the whole caption
            // in its tooltip.
            const QString text = label->toolTip().isEmpty() ? label->text() : label->toolTip();
            if (!label->toolTip().isEmpty() && !label->text().contains(QChar(0x2026)))
                return QString("%1 has a tooltip but shows '%2' after %3").arg(label->objectName(), label->text(), why);
            // Splitting an empty text still gives one empty line, so an empty label must be tall
            // enough for one line.
            const QStringList lines = label->text().split('\n');
            // Takes the larger of height and line spacing for each line: two lines of 15 px need
            // 30, and a box of 28 fails.
            const QFontMetricsF metrics(label->font());
            if ((lines.size() > 1 && label->objectName() != "Label6")
                || lines.size() * qMax(metrics.height(), metrics.lineSpacing()) > label->height())
                return QString("%1 shows %2 lines in %3 px after %4")
                    .arg(label->objectName())
                    .arg(lines.size())
                    .arg(label->height())
                    .arg(why);
            for (const QString &line : lines)
                if (const qreal width = metrics.horizontalAdvance(line);
                    width > label->width() || label->font().pointSizeF() < panels::kSmallestCaptionPoints)
                    return QString("%1 shows '%2' %3 px wide at %4 pt in %5 px after %6")
                        .arg(label->objectName(), line.left(80))
                        .arg(width)
                        .arg(label->font().pointSizeF())
                        .arg(label->width())
                        .arg(why);
            if (unit == resultUnits_.end())
                continue;
            // Judges the full caption, taken from the tooltip if the label is cut short. An empty
            // result is allowed, and Label4 may say "0dB" whatever isResultText() makes of it.
            const bool fine = text.isEmpty() || (label->objectName() == "Label4" && text == "0dB")
                || testsupport::isResultText(text.toStdString(), unit->second.toStdString());
            if (!fine)
                return QString("%1 shows '%2' after %3").arg(label->objectName(), text.left(80), why);
        }
        // Checking maxLength() as well catches a field that has lost its limit while its text is
        // still short.
        for (const QLineEdit *field : window_->findChildren<QLineEdit *>())
            if (field->text().size() > qsizetype(calc::kMaxFieldLength)
                || field->maxLength() != int(calc::kMaxFieldLength))
                return QString("%1 holds %2 characters after %3")
                    .arg(field->objectName())
                    .arg(field->text().size())
                    .arg(why);
        // isHidden() is about the label's own flag, not its parents', so the caption is checked
        // even while another panel is showing.
        if (const auto *echo = window_->findChild<QLabel *>("Label6"); echo && !echo->isHidden()) {
            // Its lines as one, what a screen reader reads.
            const QString caption = echo->toolTip().isEmpty() ? echo->accessibleName() : echo->toolTip();
            if (!caption.endsWith("米") || caption.contains('\n') || caption.contains('\r'))
                return QString("Label6 shows '%1' after %2").arg(caption.left(80), why);
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        for (const panels::PanelTable &table : panels::panelTables()) {
            const calc::Calculation &c = *table.calculation;
            std::size_t result = 0;
            // Result controls are matched to c.results by position, so both must be in the same
            // order and each Result control needs its entry.
            for (const panels::Control &control : table.controls)
                if (control.kind == panels::Kind::Result)
                    resultUnits_[control.name] = toQString(c.results[result++].unit);
            // Inserted again for every panel; the set makes the repeats harmless.
            messages_.insert(toQString(calc::kOutOfRange.simplified));
            messages_.insert(toQString(calc::kNotReal.simplified));
            messages_.insert(QString::fromStdString(calc::fieldCutMessage()));
            for (const calc::Field &f : c.fields) {
                messages_.insert(toQString(f.emptyMessage));
                messages_.insert(toQString(f.zeroMessage));
                messages_.insert(QString::fromStdString(calc::invalidMessage(f)));
            }
        }
    }

    void randomSteps()
    {
        const quint64 seed = seedFromEnvironment();
        const int steps = stepsFromEnvironment();
        random_.seed(seed);
        qInfo("monkey seed %llu, %d steps (replay with KELVANE_MONKEY_SEED=%llu)", seed, steps, seed);

        window_ = std::make_unique<Form1>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));

        int refusals = 0, successes = 0;
        for (int i = 0; i < steps; ++i) {
            // Looked up afresh each turn, since a menu command may have switched panels.
            app::Panel *panel = visiblePanel();
            const QList<QLineEdit *> fields = panel->findChildren<QLineEdit *>();
            QLineEdit *field = fields[below(int(fields.size()))];
            // Out of 100: 15 menu commands, 10 pastes, 15 numbers, 15 free texts, 10 deletions and
            // 35 calculations, of which 15 by Return and 20 by click.
            const int kind = below(100);
            QString why;
            if (kind < 15) {
                const QString command = kCommands[below(int(kCommands.size()))];
                why = "menu command " + command;
                step([&] { window_->findChild<QAction *>(command)->trigger(); });
                // About opens a box and leaves the chosen panel alone, so it does not set
                // panelChosen_.
                if (command != "ver")
                    panelChosen_ = true;
                else if (lastBox_ != "Kelvane|Kelvane V" KELVANE_VERSION)
                    QFAIL(qPrintable(QString("seed %1 step %2: About box said '%3'").arg(seed).arg(i).arg(lastBox_)));
            } else if (kind < 25) {
                const QString text = randomPaste();
                why = QString("pasting %1 characters into %2").arg(text.size()).arg(field->objectName());
                if (below(2))
                    field->clear();
                QGuiApplication::clipboard()->setText(text);
                // Measured before the paste, which replaces the selection: with a limit of 10, 8
                // characters held and 3 of them selected, there is room for 5.
                const qsizetype room = field->maxLength() - field->text().size() + field->selectedText().size();
                step([&] { QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier); });
                // A paste longer than the field holds, each line end one
                // blank, is cut, and the user told once.
                const QString line = QString(text).replace("\r\n", " ").replace('\r', ' ').replace('\n', ' ');
                // A paste that fits exactly is not cut, so no box is expected then, and any box at
                // all fails the comparison below.
                const QString told
                    = line.size() > room ? "Kelvane|" + QString::fromStdString(calc::fieldCutMessage()) : "";
                if (lastBox_ != told)
                    QFAIL(qPrintable(QString("seed %1 step %2: a paste of %3 into room for %4 said '%5'")
                                         .arg(seed)
                                         .arg(i)
                                         .arg(text.size())
                                         .arg(room)
                                         .arg(lastBox_)));
            } else if (kind < 40) {
                const QString text = randomNumber();
                why = QString("typing the number %1 into %2").arg(text, field->objectName());
                field->clear();
                step([&] { field->insert(text); });
            } else if (kind < 55) {
                const QString text = randomText();
                why = QString("typing %1 characters into %2").arg(text.size()).arg(field->objectName());
                if (below(3) == 0)
                    field->clear();
                // Short printable ASCII is typed key by key; anything else
                // arrives as an input method or a paste delivers it.
                const bool printable = text.size() < 20 && std::all_of(text.begin(), text.end(), [](QChar c) {
                    return c.unicode() >= 0x20 && c.unicode() < 0x7f;
                });
                step([&] {
                    if (printable)
                        QTest::keyClicks(field, text);
                    else
                        field->insert(text);
                });
            } else if (kind < 65) {
                why = "editing " + field->objectName();
                step([&] { QTest::keyClick(field, below(2) ? Qt::Key_Backspace : Qt::Key_Delete); });
            } else {
                const bool byReturn = kind < 80;
                why = byReturn ? "Return in " + field->objectName() : "clicking the button";
                // Taken before the step, because a refused calculation must leave every label and
                // field of the panel as it was.
                const Snapshot before = snapshot(panel);
                step([&] {
                    if (byReturn)
                        QTest::keyClick(field, Qt::Key_Return);
                    else
                        QTest::mouseClick(panel->findChild<QPushButton *>(), Qt::LeftButton);
                });
                if (!lastBox_.isEmpty()) {
                    ++refusals;
                    // Takes everything after the first '|', so a message containing that character
                    // would stay whole.
                    const QString message = lastBox_.section('|', 1);
                    if (!lastBox_.startsWith("Kelvane|") || !messages_.count(message))
                        QFAIL(qPrintable(QString("seed %1 step %2: box '%3'").arg(seed).arg(i).arg(lastBox_)));
                    if (!(snapshot(panel) == before))
                        QFAIL(qPrintable(
                            QString("seed %1 step %2: refusal '%3' changed the panel").arg(seed).arg(i).arg(message)));
                } else {
                    // No box means the calculation went through; checkState() below then judges
                    // the results it shows.
                    ++successes;
                }
            }
            const QString broken = checkState(why);
            if (!broken.isEmpty())
                QFAIL(qPrintable(QString("seed %1 step %2: %3").arg(seed).arg(i).arg(broken)));
        }
        qInfo("monkey: %d steps, %d calculations refused, %d computed, %d boxes", steps, refusals, successes, boxes_);
        window_.reset();
    }
};

// Supplies main() with the QApplication that widgets need. The moc file is included because the
// Q_OBJECT class is defined in this source file rather than in a header.
QTEST_MAIN(MonkeyTest)
#include "monkey_test.moc"
