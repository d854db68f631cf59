#include "panels/panel.h"

#include "calc/calculations.h"
#include "calc/number.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace panels {

int pixels(int twips) { return qRound(twips / 15.0); }

QRect pixels(const Twips &at) { return {pixels(at.left), pixels(at.top), pixels(at.width), pixels(at.height)}; }

namespace {

// A caption font names the face Debian installs (fonts-arphic-ukai and
// fonts-arphic-uming) exactly, then the Windows font it stands for. A name
// that matches no installed font makes Qt search every font for the
// glyphs, which costs more than the rest of start-up's font work.
struct CaptionFace {
    const char *linuxFace;
    const char *windowsName;
};
constexpr CaptionFace kKai {"AR PL UKai CN", "楷体_GB2312"};
constexpr CaptionFace kSong {"AR PL UMing CN", "宋体"};

QFont font(const CaptionFace &face, qreal points)
{
    QFont f;
    f.setFamilies({QString::fromUtf8(face.linuxFace), QString::fromUtf8(face.windowsName)});
    f.setPointSizeF(points);
    // The Kai and Ming faces' hinting programs would run for every glyph
    // and make text layout the dearest part of start-up.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QLabel *makeLabel(const Control &control, QWidget *parent)
{
    auto *label = new QLabel(QString::fromUtf8(control.caption), parent);
    // What a label shows is never markup: the echo carries typed text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

} // namespace

void registerFontSubstitutes()
{
    // The default font writes Chinese in the Song face, as on a Chinese
    // desktop, found by name rather than by searching.
    QFont::insertSubstitution(QFont().family(), QString::fromUtf8(kSong.linuxFace));
}

QFont captionFont(FontRole role)
{
    switch (role) {
    case FontRole::Kai12:
        return font(kKai, 12);
    case FontRole::Kai105:
        return font(kKai, 10.5);
    case FontRole::Song12:
        return font(kSong, 12);
    case FontRole::Song9:
        return font(kSong, 9);
    case FontRole::Default:
        break;
    }
    return QFont();
}

Panel::Panel(const PanelTable &table, QWidget *parent)
    : QGroupBox(QString::fromUtf8(table.caption), parent)
    , calculation_(*calc::findCalculation(table.command))
{
    setObjectName(QString::fromUtf8(table.name));
    setGeometry(pixels(kPanelPlace));

    QPushButton *button = nullptr;
    for (const Control &control : table.controls) {
        QWidget *widget = nullptr;
        switch (control.kind) {
        case Kind::Label:
        case Kind::Result:
        case Kind::Echo: {
            QLabel *label = makeLabel(control, this);
            if (control.kind == Kind::Result)
                results_.push_back(label);
            if (control.kind == Kind::Echo) {
                echo_ = label;
                label->hide();
            }
            widget = label;
            break;
        }
        case Kind::Field: {
            auto *field = new QLineEdit(this);
            fields_.push_back(field);
            widget = field;
            break;
        }
        case Kind::Button:
            button = new QPushButton(QString::fromUtf8(control.caption), this);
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
        QLabel *result = results_.front();
        auto *field = findChild<QLineEdit *>(QString::fromUtf8(table.resetsResult));
        connect(field, &QLineEdit::textChanged, result, [result, zero] { result->setText(zero); });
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
        results_[i]->setText(QString::fromStdString(outcome.captions[i]));
    if (echo_ && outcome.echo) {
        echo_->setText(QString::fromStdString(*outcome.echo));
        echo_->show();
    }
}

} // namespace panels
