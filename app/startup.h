#pragma once

class QApplication;

// What the program sets up before its window, the same for the program and
// for the start-up benchmark: its name and desktop entry, and Qt's own
// strings in the window's form of Chinese.
void setUpApplication(QApplication &app);
