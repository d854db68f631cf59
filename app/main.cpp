/*
 * Looks for a display in the environment before Qt starts, then sets up the application, shows the
 * window and runs the event loop.
 */
#include "app/form1.h"
#include "app/startup.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

namespace {

bool hasGraphicalSession()
{
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char *value = std::getenv(name);
        // Set but empty counts as unset; QT_QPA_PLATFORM=offscreen alone passes.
        if (value && *value)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    // Must precede QApplication, whose constructor aborts the process when no platform plugin can
    // start.
    if (!hasGraphicalSession()) {
        std::fputs("kelvane: this is a desktop program and needs a graphical session "
                   "(neither DISPLAY nor WAYLAND_DISPLAY is set).\n",
            stderr);
        return 1;
    }
    QApplication app(argc, argv);
    setUpApplication(app);
    Form1 window;
    window.show();
    return app.exec();
}
