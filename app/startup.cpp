#include "app/startup.h"
#include "app/qtstrings.h"
#include "panels/table.h"

#include <QApplication>

void setUpApplication(QApplication &app)
{
    // The X11 window class, and on Wayland the app id: what ties the window
    // to its desktop entry in a dock.
    QApplication::setApplicationName(
        QString::fromUtf8(panels::kApplicationTitle.data(), qsizetype(panels::kApplicationTitle.size())));
    QApplication::setDesktopFileName(QStringLiteral(KELVANE_APP_ID));
    loadQtChineseStrings(app);
}
