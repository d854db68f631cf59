#pragma once

#include <QString>

class QWidget;

// The program's one kind of modal box: the title, the text as plain text,
// one OK button reading "确定" and no icon. Returns once dismissed.
void showMessage(QWidget *parent, const QString &text);

// The least width of a box with this title, so that any window manager
// shows the whole title in its bar.
int messageBoxMinimumWidth(const QString &title);
