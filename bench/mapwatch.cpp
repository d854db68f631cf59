/* Starts a program and reports, on one line, the milliseconds from its
 * start until its first top-level window is mapped on the X server, and
 * its resident memory in KiB one second after that. Waits on the X
 * server's own MapNotify event, so no polling blurs the figure.
 *
 *   mapwatch [--name TITLE] PROGRAM [ARGS...]
 *
 * With --name, the window is the first of that title: Wine's windows on a
 * server without a window manager are override-redirect, so then every
 * MapNotify on the root counts and the title picks the program's (whose
 * memory is then Wine's launcher's, not the program's). */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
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

static long resident_kib(pid_t pid)
{
    char path[64], line[256];
    long kib = -1;
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE *f = fopen(path, "r");
    if (!f)
        return -1;
    while (fgets(line, sizeof line, f))
        if (sscanf(line, "VmRSS: %ld kB", &kib) == 1)
            break;
    fclose(f);
    return kib;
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
    const char *name = NULL;
    if (argc > 2 && strcmp(argv[1], "--name") == 0) {
        name = argv[2];
        argv += 2;
        argc -= 2;
    }
    if (argc < 2) {
        fprintf(stderr, "usage: mapwatch [--name TITLE] PROGRAM [ARGS...]\n");
        return 2;
    }
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "mapwatch: cannot open the display\n");
        return 2;
    }
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }

    const int fd = ConnectionNumber(display);
    double mapped = -1;
    while (mapped < 0) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.event == root
                && (name ? named(display, event.xmap.window, name) : !event.xmap.override_redirect)) {
                mapped = now_ms() - start;
                break;
            }
        }
        if (mapped >= 0)
            break;
        if (now_ms() - start > 20000) {
            fprintf(stderr, "mapwatch: no window %s%s mapped within 20 s\n", name ? "named " : "", name ? name : "");
            kill(pid, SIGKILL);
            return 1;
        }
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        struct timeval tick = {0, 100000};
        select(fd + 1, &set, NULL, NULL, &tick);
    }

    sleep(1);
    const long kib = resident_kib(pid);
    kill(pid, SIGTERM);
    waitpid(pid, NULL, 0);
    printf("%.2f %ld\n", mapped, kib);
    XCloseDisplay(display);
    return 0;
}
