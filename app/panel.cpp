#include "app/panel.h"

#include "app/chinese.h"

#include "calc/calculations.h"
#include "calc/number.h"
#include "panels/fit.h"

#include <functional>
#include <map>

#include <fontconfig/fontconfig.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QtMath>

namespace app {

using panels::CaptionFont;
using panels::Control;
using panels::FontRole;
using panels::Kind;
using panels::PanelTable;
using panels::Twips;

int pixels(int twips) { return qRound(twips / panels::kTwipsPerPixel); }

QRect pixels(const Twips &at) { return {pixels(at.left), pixels(at.top), pixels(at.width), pixels(at.height)}; }

namespace {

// Each caption font takes the first of its faces that is installed (see
// table.h). Asking Qt for a name that matches no installed font makes it
// search every font, and the face it lands on may be wider than the boxes,
// so only an installed name is asked for, looked up once per list.

// Whether a font of this family is installed, under any of its names (a
// Windows face is "SimSun" and "宋体" at once). fontconfig's list answers
// from memory; Qt's own check runs fontconfig's whole substitution
// configuration for every name it does not know.
bool installed(const char *family)
{
    FcPattern *pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, nullptr);
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
    const bool found = fonts && fonts->nfont > 0;
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

QString firstInstalled(const std::vector<const char *> &faces)
{
    for (const char *face : faces)
        if (installed(face))
            return QString::fromUtf8(face);
    return QString::fromUtf8(faces.front());
}

const QString &installedFace(const std::vector<const char *> &faces)
{
    static std::map<const std::vector<const char *> *, QString> found;
    const auto known = found.find(&faces);
    if (known != found.end())
        return known->second;
    return found.emplace(&faces, firstInstalled(faces)).first->second;
}

QFont font(const QString &face, qreal points)
{
    QFont f;
    f.setFamilies({face});
    f.setPointSizeF(points);
    // The Kai and Ming faces' hinting programs would run for every glyph
    // and make text layout the dearest part of start-up.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QLabel *makeLabel(const Control &control, QWidget *parent)
{
    auto *label = new QLabel(app::inForm(control.caption), parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The fixed captions of two-line height wrap as designed.
    label->setWordWrap(true);
    return label;
}

// Return and Enter press a focused button as Space does, as on the
// desktops this program's users come from.
class Button : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->accept();
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

// A field that takes a paste or a drop by the rule every front end
// follows (calc::pastedText): Qt's own would cut a character beyond
// U+FFFF in two. A key typed into a full field it refuses as any line
// edit does, and nothing is said.
class Field : public QLineEdit {
public:
    Field(std::function<void()> tellCut, QWidget *parent)
        : QLineEdit(parent)
        , tellCut_(std::move(tellCut))
    {
        // Every front end holds the same texts.
        setMaxLength(int(calc::kMaxFieldLength));
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
            event->accept();
            pasteFrom(QClipboard::Clipboard);
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

    // Qt's own menu, its 粘贴 taken here; Qt names the item by its text
    // alone.
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        QMenu *menu = createStandardContextMenu();
        for (QAction *item : menu->actions()) {
            if (item->text().section(QLatin1Char('\t'), 0, 0) != QLineEdit::tr("&Paste"))
                continue;
            disconnect(item, &QAction::triggered, this, nullptr);
            connect(item, &QAction::triggered, this, [this] { pasteFrom(QClipboard::Clipboard); });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
        event->accept();
    }

    // A middle click pastes the selection, where the system has one.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() && !isReadOnly()) {
            event->accept();
            deselect();
            pasteFrom(QClipboard::Selection);
            return;
        }
        QLineEdit::mouseReleaseEvent(event);
    }

    // A drop from elsewhere goes in where it is dropped, beside the text;
    // one from the field itself moves its own text, as Qt does it.
    void dropEvent(QDropEvent *event) override
    {
        if (event->source() == this || !event->mimeData()->hasText() || isReadOnly()) {
            QLineEdit::dropEvent(event);
            return;
        }
        bool cut = false;
        QMimeData taken;
        taken.setText(QString::fromStdString(
            calc::pastedText(event->mimeData()->text().toStdString(), room(text().size()), &cut)));
        QDropEvent drop(event->position(), event->possibleActions(), &taken, event->buttons(), event->modifiers());
        QLineEdit::dropEvent(&drop);
        event->setDropAction(drop.dropAction());
        event->setAccepted(drop.isAccepted());
        if (cut)
            tellCut_();
    }

private:
    // The units a field holding `kept` of its text has room for.
    static std::size_t room(qsizetype kept) { return calc::kMaxFieldLength - std::size_t(kept); }

    void pasteFrom(QClipboard::Mode mode)
    {
        const QString pasted = QGuiApplication::clipboard()->text(mode);
        if (pasted.isEmpty())
            return;
        bool cut = false;
        insert(QString::fromStdString(
            calc::pastedText(pasted.toStdString(), room(text().size() - selectedText().size()), &cut)));
        if (cut)
            tellCut_();
    }

    std::function<void()> tellCut_;
};

} // namespace

namespace {

// How far apart a label's text document sets its lines: whole pixels, and
// the leading only where the face has a positive one.
int lineHeight(const QFontMetricsF &metrics) { return qCeil(qMax(metrics.height(), metrics.lineSpacing())); }

// Measures captions in a face at any size, as the fitting rule asks.
panels::TextMeasure measureIn(const QFont &face)
{
    const auto at = [face](double points) {
        QFont f = face;
        f.setPointSizeF(points);
        return QFontMetricsF(f);
    };
    return {[at](std::string_view text, double points) {
                return at(points).horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size())));
            },
        [at](double points) { return lineHeight(at(points)); }};
}

} // namespace

// A result, or the echo: fitted to its box, which the user can select and
// copy.
class ResultLabel : public QLabel {
public:
    ResultLabel(const QFont &design, const Control &control, const QRect &room, QWidget *parent)
        : QLabel(parent)
        , design_(design)
        , room_(room)
        , boxHeight_(pixels(control.at.height))
        , wraps_(panels::captionWraps(control.kind))
    {
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // A click focuses it; Tab passes it by.
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }

    void setCaption(const QString &caption)
    {
        caption_ = caption;
        const panels::FittedCaption fitted = panels::fitCaption(
            caption.toStdString(), design_.pointSizeF(), room_.width(), room_.height(), wraps_, measureIn(design_));
        cut_ = fitted.cut;
        QStringList lines;
        for (const std::string &line : fitted.lines)
            lines << QString::fromStdString(line);
        QFont shown = design_;
        shown.setPointSizeF(fitted.points);
        setFont(shown);
        setText(lines.join('\n'));
        // The echo grows down by the lines it takes.
        if (wraps_) {
            const int needed = int(lines.size()) * lineHeight(QFontMetricsF(shown));
            resize(width(), qBound(boxHeight_, needed, room_.height()));
            // What a screen reader reads: the lines as one.
            setAccessibleName(lines.join(QString()));
        }
        setToolTip(cut_ ? caption : QString());
        // A result named for its fixed caption carries its value here too.
        setAccessibleDescription(cut_ || !wraps_ ? caption : QString());
    }

protected:
    // Qt's labels offer a context menu for links only; this is the one
    // its text fields have, less what would edit.
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        auto *menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        const auto item = [](const char *text, QKeySequence::StandardKey key) {
            return QCoreApplication::translate("QWidgetTextControl", text) + QLatin1Char('\t')
                + QKeySequence(key).toString(QKeySequence::NativeText);
        };
        menu->addAction(item("&Copy", QKeySequence::Copy), this, &ResultLabel::copy)->setEnabled(!text().isEmpty());
        menu->addSeparator();
        menu->addAction(
                item("Select All", QKeySequence::SelectAll), this, [this] { setSelection(0, int(text().size())); })
            ->setEnabled(!text().isEmpty());
        menu->popup(event->globalPos());
        event->accept();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (event == QKeySequence::Copy) {
            copy();
            event->accept();
            return;
        }
        QLabel::keyPressEvent(event);
    }

private:
    // With nothing selected, the whole caption is copied. Any part of a
    // caption cut short copies as the whole caption, and a part of one on
    // several lines without the breaks: a part of a number is no use
    // elsewhere, nor a number broken in two.
    void copy()
    {
        if (text().isEmpty())
            return;
        QString copied = caption_;
        if (hasSelectedText() && !cut_) {
            copied = selectedText();
            copied.remove(QChar::ParagraphSeparator).remove(QChar::LineSeparator).remove(QLatin1Char('\n'));
        }
        QGuiApplication::clipboard()->setText(copied);
    }

    QFont design_;
    QRect room_;
    int boxHeight_;
    bool wraps_;
    bool cut_ = false;
    QString caption_;
};

void registerFontSubstitutes()
{
    // The default font writes Chinese in the Song face, as on a Chinese
    // desktop, found by name rather than by searching.
    QFont::insertSubstitution(QFont().family(), captionFont(FontRole::Song9).families().front());
}

QFont captionFont(FontRole role)
{
    if (role == FontRole::Default)
        return QFont();
    const CaptionFont caption = panels::captionFontOf(role, app::chineseForm());
    return font(installedFace(caption.faces), caption.points);
}

Panel::Panel(const PanelTable &table, QWidget *parent)
    : QGroupBox(app::inForm(table.caption), parent)
    , calculation_(*table.calculation)
{
    setObjectName(QString::fromUtf8(table.name));
    setGeometry(pixels(panels::kPanelPlace));

    QPushButton *button = nullptr;
    for (const Control &control : table.controls) {
        QWidget *widget = nullptr;
        // A field or result is named, for screen readers, by its caption.
        const Control *named = panels::captionOf(table, control);
        const auto caption = [&] { return findChild<QLabel *>(QString::fromUtf8(named->name)); };
        switch (control.kind) {
        case Kind::Label:
            widget = makeLabel(control, this);
            break;
        case Kind::Result:
        case Kind::Echo: {
            // What a label shows is never markup: the echo carries typed text.
            auto *label = new ResultLabel(
                captionFont(control.font), control, pixels(panels::captionRoom(table, control)), this);
            if (control.kind == Kind::Result) {
                results_.push_back(label);
                // Results that share a caption are told apart as on the page.
                const std::string own = panels::accessibleName(table, control, app::chineseForm());
                label->setAccessibleName(own.empty() ? app::inForm(named->caption) : QString::fromStdString(own));
            } else {
                echo_ = label;
                label->setText(app::inForm(control.caption));
                label->hide();
            }
            widget = label;
            break;
        }
        case Kind::Field: {
            // The user is told of a cut paste once it is in.
            auto *field = new Field(
                [this] {
                    QMetaObject::invokeMethod(
                        this,
                        [this] { emit fieldCut(QString::fromStdString(calc::fieldCutMessage(app::chineseForm()))); },
                        Qt::QueuedConnection);
                },
                this);
            fields_.push_back(field);
            caption()->setBuddy(field);
            widget = field;
            break;
        }
        case Kind::Button:
            button = new Button(app::inForm(control.caption), this);
            connect(button, &QPushButton::clicked, this, &Panel::calculate);
            widget = button;
            break;
        }
        widget->setObjectName(QString::fromUtf8(control.name));
        widget->setGeometry(pixels(control.at));
        if (control.font != FontRole::Default)
            widget->setFont(captionFont(control.font));
    }

    // Return in any field presses the button, as in any desktop calculator.
    for (QLineEdit *field : fields_)
        connect(field, &QLineEdit::returnPressed, button, &QPushButton::click);

    if (table.resetsResult) {
        const QString zero = QString::fromStdString(calc::resultText(0, calculation_.results.front().unit));
        ResultLabel *result = results_.front();
        auto *field = findChild<QLineEdit *>(QString::fromUtf8(table.resetsResult));
        connect(field, &QLineEdit::textChanged, result, [result, zero] { result->setCaption(zero); });
    }
}

void Panel::calculate()
{
    std::vector<std::string> texts;
    texts.reserve(fields_.size());
    for (const QLineEdit *field : fields_)
        texts.push_back(field->text().toStdString());

    const calc::Outcome outcome = calc::run(calculation_, texts, app::chineseForm());
    if (outcome.refusal) {
        emit refused(QString::fromStdString(*outcome.refusal));
        return;
    }
    for (std::size_t i = 0; i < results_.size(); ++i)
        results_[i]->setCaption(QString::fromStdString(outcome.captions[i]));
    if (echo_ && outcome.echo) {
        echo_->setCaption(QString::fromStdString(*outcome.echo));
        echo_->show();
    }
}

} // namespace app
