#include "app/qtstrings.h"

#include "app/chinese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool loadQtChineseStrings(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    // Debian has Qt's strings in Taiwan's Traditional Chinese, none for
    // Hong Kong's: its users read Taiwan's.
    const QString name = app::chineseForm() == calc::Form::Simplified ? QStringLiteral("qtbase_zh_CN")
                                                                      : QStringLiteral("qtbase_zh_TW");
    if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
