/*
 * Passes Qt's UI languages, in their order, to calc::formOf as standard strings and keeps the
 * answer.
 */
#include "app/chinese.h"

#include <QLocale>
#include <QStringList>

#include <string>
#include <vector>

namespace app {

calc::Form chineseForm()
{
    // A locale change while running goes unnoticed, so captions built at different times agree.
    static const calc::Form form = [] {
        std::vector<std::string> languages;
        for (const QString &language : QLocale::system().uiLanguages())
            languages.push_back(language.toStdString());
        return calc::formOf(languages);
    }();
    return form;
}

} // namespace app
