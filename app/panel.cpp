#include "app/panel.h"

#include "calc/calculations.h"
#include "calc/number.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fontconfig/fontconfig.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace app {

using panels::CaptionFont;
using panels::Control;
using panels::FontRole;
using panels::Kind;
using panels::PanelTable;
using panels::Twips;

int pixels(int twips) { return qRound(twips / 15.0); }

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
    auto *label = new QLabel(QString::fromUtf8(control.caption), parent);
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

} // namespace

// A result, or the echo: one line that fits its box, which the user can
// select and copy.
class ResultLabel : public QLabel {
public:
    ResultLabel(const QFont &design, QWidget *parent)
        : QLabel(parent)
        , design_(design)
    {
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // A click focuses it; Tab passes it by.
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }

    void setCaption(const QString &caption)
    {
        caption_ = caption;
        fitCaption(this, caption, design_);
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
        menu->addAction(item("&Copy", QKeySequence::Copy), this, &ResultLabel::copy)->setEnabled(hasSelectedText());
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
    // Any part of a caption cut short copies as the whole caption: a part
    // of a number is no use elsewhere.
    void copy()
    {
        if (hasSelectedText())
            QGuiApplication::clipboard()->setText(text() == caption_ ? selectedText() : caption_);
    }

    QFont design_;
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
    const CaptionFont caption = panels::captionFontOf(role);
    return font(installedFace(caption.faces), caption.points);
}

void fitCaption(QLabel *label, const QString &caption, const QFont &design)
{
    const qreal room = label->contentsRect().width();
    const auto width = [&caption](qreal points, const QFont &base) {
        QFont f = base;
        f.setPointSizeF(points);
        return QFontMetricsF(f).horizontalAdvance(caption);
    };
    const qreal designPoints = design.pointSizeF();
    const qreal designWidth = width(designPoints, design);
    QFont shown = design;
    QString text = caption;
    if (designWidth > room) {
        // Widths grow almost in proportion to the size: start half a point
        // above the proportional guess and step down.
        qreal points = std::floor(designPoints * room / designWidth * 2) / 2 + 0.5;
        points = std::min(points, designPoints - 0.5);
        while (points >= panels::kSmallestCaptionPoints && width(points, design) > room)
            points -= 0.5;
        if (points < panels::kSmallestCaptionPoints) {
            points = panels::kSmallestCaptionPoints;
            shown.setPointSizeF(points);
            text = QFontMetricsF(shown).elidedText(caption, Qt::ElideMiddle, room);
        }
        shown.setPointSizeF(points);
    }
    label->setFont(shown);
    label->setText(text);
    const bool cut = text != caption;
    label->setToolTip(cut ? caption : QString());
    // A result named for its fixed caption carries its value here too.
    const bool named = !label->accessibleName().isEmpty();
    label->setAccessibleDescription(cut || named ? caption : QString());
}

Panel::Panel(const PanelTable &table, QWidget *parent)
    : QGroupBox(QString::fromUtf8(table.caption), parent)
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
            auto *label = new ResultLabel(captionFont(control.font), this);
            if (control.kind == Kind::Result) {
                results_.push_back(label);
                label->setAccessibleName(QString::fromUtf8(named->caption));
            } else {
                echo_ = label;
                label->setText(QString::fromUtf8(control.caption));
                label->hide();
            }
            widget = label;
            break;
        }
        case Kind::Field: {
            auto *field = new QLineEdit(this);
            fields_.push_back(field);
            caption()->setBuddy(field);
            widget = field;
            break;
        }
        case Kind::Button:
            button = new Button(QString::fromUtf8(control.caption), this);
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

std::string_view Panel::command() const { return calculation_.command; }

void Panel::calculate()
{
    std::vector<std::string> texts;
    texts.reserve(fields_.size());
    for (const QLineEdit *field : fields_)
        texts.push_back(field->text().toStdString());

    const calc::Outcome outcome = calc::run(calculation_, texts);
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
