// Kelvane as it starts, ended right after its window's first paint, for
// counting the instructions of start-up.
#include "app/form1.h"
#include "app/startup.h"
#include "quit_after_first_paint.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication(app);
    Form1 window;
    window.installEventFilter(new QuitAfterFirstPaint(&window));
    window.show();
    return app.exec();
}
