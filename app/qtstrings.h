#pragma once

class QCoreApplication;

// Qt's own strings (the fields' context menus, above all) in the window's
// form of Chinese, whatever else the locale says, since the whole window
// is Chinese. Reads Debian's qtbase_zh_CN, or qtbase_zh_TW for the
// Traditional forms, from Qt's translations folder; without it they stay
// English. Returns whether it was found.
bool loadQtChineseStrings(QCoreApplication &app);
