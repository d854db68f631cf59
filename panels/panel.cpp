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

constexpr char kKai[] = "楷体_GB2312";
constexpr char kSong[] = "宋体";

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
    QFont::insertSubstitution(QString::fromUtf8(kKai), QStringLiteral("AR PL UKai CN"));
    QFont::insertSubstitution(QString::fromUtf8(kSong), QStringLiteral("AR PL UMing CN"));
}

QFont captionFont(FontRole role)
{
    switch (role) {
    case FontRole::Kai12:
        return QFont(QString::fromUtf8(kKai), 12);
    case FontRole::Kai105: {
        QFont font(QString::fromUtf8(kKai));
        font.setPointSizeF(10.5);
        return font;
    }
    case FontRole::Song12:
        return QFont(QString::fromUtf8(kSong), 12);
    case FontRole::Song9:
        return QFont(QString::fromUtf8(kSong), 9);
    case FontRole::Default:
        break;
    }
    return QFont();
}

Panel::Panel(const PanelTable &table, QWidget *parent)
    : QGroupBox(QString::fromUtf8(table.caption), parent)
    , command_(table.command)
    , calculation_(*calc::findCalculation(table.command))
{
    setObjectName(QString::fromUtf8(table.name));
    setGeometry(pixels(kPanelPlace));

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
            button_ = new QPushButton(QString::fromUtf8(control.caption), this);
            connect(button_, &QPushButton::clicked, this, &Panel::calculate);
            widget = button_;
            break;
        }
        widget->setObjectName(QString::fromUtf8(control.name));
        widget->setGeometry(pixels(control.at));
        if (control.font != FontRole::Default)
            widget->setFont(captionFont(control.font));
    }

    // Return in any field presses the button, as in any desktop calculator.
    for (QLineEdit *field : fields_)
        connect(field, &QLineEdit::returnPressed, button_, &QPushButton::click);

    if (table.resetsResult) {
        const QString zero = QString::fromStdString(calc::resultText(0, calculation_.results.front().unit));
        QLabel *result = results_.front();
        auto *field = findChild<QLineEdit *>(QString::fromUtf8(table.resetsResult));
        connect(field, &QLineEdit::textChanged, result, [result, zero] { result->setText(zero); });
    }
}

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
