/* Starts a program and reports the milliseconds from its start until a
 * top-level window of the given name is mapped on the X server. Wine's
 * windows on a server without a window manager are override-redirect, so
 * every MapNotify on the root counts, and the name picks the program's. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int named(Display *display, Window window, const char *name)
{
    char *got = NULL;
    int same = XFetchName(display, window, &got) && got && strcmp(got, name) == 0;
    if (got)
        XFree(got);
    return same;
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: mapwatch NAME PROGRAM [ARGS...]\n");
        return 2;
    }
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "mapwatch: cannot open the display\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const double start = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    double mapped = -1;
    while (mapped < 0) {
        while (XPending(display) && mapped < 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && named(display, event.xmap.window, argv[1]))
                mapped = now_ms() - start;
        }
        if (mapped >= 0)
            break;
        if (now_ms() - start > 20000) {
            fprintf(stderr, "mapwatch: no window named %s within 20 s\n", argv[1]);
            kill(pid, SIGKILL);
            return 1;
        }
        fd_set set;
        FD_ZERO(&set);
        FD_SET(ConnectionNumber(display), &set);
        struct timeval tick = {0, 100000};
        select(ConnectionNumber(display) + 1, &set, NULL, NULL, &tick);
    }
    kill(pid, SIGTERM);
    waitpid(pid, NULL, 0);
    printf("%.2f\n", mapped);
    XCloseDisplay(display);
    return 0;
}
