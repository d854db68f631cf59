#pragma once

#include <QString>

class QWidget;

// The program's one kind of modal box: the title, the text as plain text,
// one OK button reading "确定" and no icon. Returns once dismissed.
void showMessage(QWidget *parent, const QString &text);
