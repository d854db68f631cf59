#pragma once

#include "panels/table.h"

#include <QGroupBox>
#include <QRect>
#include <vector>

class QFont;
class QLabel;
class QLineEdit;

namespace calc {
struct Calculation;
}

namespace app {

class ResultLabel;

// The only place that turns twips into pixels: panels::kTwipsPerPixel make
// one logical pixel, and Qt's own high-DPI scaling takes it from there.
int pixels(int twips);
QRect pixels(const panels::Twips &at);

// Chinese in the default font comes from the AR PL Ming face.
void registerFontSubstitutes();
// The caption fonts: "楷体_GB2312" and "宋体" where installed, else the
// names current Windows gives the same faces, else the AR PL Kai and Ming
// faces Debian has.
QFont captionFont(panels::FontRole role);

// A calculator panel built from its table and bound to its calculation.
class Panel : public QGroupBox {
    Q_OBJECT
public:
    Panel(const panels::PanelTable &table, QWidget *parent);

    QLineEdit *firstField() const { return fields_.front(); }

public slots:
    // Runs the calculation on the fields' texts; writes the results, or
    // reports the refusal and changes nothing.
    void calculate();

signals:
    void refused(const QString &message);
    // A paste or a drop was cut to the longest a field may be.
    void fieldCut(const QString &message);

private:
    const calc::Calculation &calculation_;
    std::vector<QLineEdit *> fields_;
    std::vector<ResultLabel *> results_;
    ResultLabel *echo_ = nullptr;
};

} // namespace app
