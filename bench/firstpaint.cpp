// Kelvane's window, ended right after its first paint, for counting the
// instructions of start-up.
#include "app/form1.h"
#include "quit_after_first_paint.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Form1 window;
    window.installEventFilter(new QuitAfterFirstPaint(&window));
    window.show();
    return app.exec();
}
