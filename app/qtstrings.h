#pragma once

class QCoreApplication;

// Qt's own strings (the fields' context menus, above all) in Simplified
// Chinese, whatever the locale, since the whole window is Chinese. Reads
// Debian's qtbase_zh_CN from Qt's translations folder; without it they
// stay English. Returns whether it was found.
bool loadQtChineseStrings(QCoreApplication &app);
