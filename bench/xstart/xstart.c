// SPDX-License-Identifier: MIT
/* xstart: starts a program under X and times what a user sees.
 *
 *   xstart [-d DIGIT_REGION] [-e ENTER_REGION] [-n KEY_SAMPLES] [-t TIMEOUT_S] -- PROGRAM [ARGS...]
 *
 * REGION is X,Y,W,H in the window's coordinates. Prints one line of key=value pairs:
 *   pid        the program's process id (left running; the caller ends it)
 *   map_ms     from the fork to the first map of a top-level window
 *   paint_ms   from the fork to the first damage of that window after its map (the first paint)
 *   rss_kb, pss_kb   /proc/PID/smaps_rollup one second after the first paint
 *   digit_ms   median time from an XTEST press of "5" to changed pixels in DIGIT_REGION
 *   enter_ms   median time from an XTEST press of Return to changed pixels in ENTER_REGION
 * -s FILE saves the window as a PPM picture after the key samples (to check the regions).
 * Damage is watched on every top-level window from its creation, so that a paint is never missed;
 * for the keys, a damage event counts only once the region's pixels differ from before the key.
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { MaxWindows = 64, MaxSamples = 64 };

typedef struct {
    int x, y, w, h;
} Area;

static Display* dpy;
static int damage_event, damage_error;
static Window watched[MaxWindows];
static Damage damages[MaxWindows];
static int watched_count;

static double now_ms(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec * 1e3 + (double)ts.tv_nsec / 1e6;
}

static void die(const char* what) {
    fprintf(stderr, "xstart: %s\n", what);
    exit(2);
}

static int ignore_errors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0; /* windows may vanish between an event and our request */
}

static void watch(Window w) {
    if (watched_count >= MaxWindows) {
        return;
    }
    watched[watched_count] = w;
    damages[watched_count] = XDamageCreate(dpy, w, XDamageReportRawRectangles);
    watched_count++;
}

/* Waits for the next event until deadline_ms; 0 on timeout. */
static int next_event(XEvent* ev, double deadline_ms) {
    while (!XPending(dpy)) {
        double left = deadline_ms - now_ms();
        if (left <= 0) {
            return 0;
        }
        struct pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, left > 50 ? 50 : (int)left + 1);
    }
    XNextEvent(dpy, ev);
    return 1;
}

static int parse_region(const char* s, Area* r) {
    return sscanf(s, "%d,%d,%d,%d", &r->x, &r->y, &r->w, &r->h) == 4 && r->w > 0 && r->h > 0;
}

static int intersects(const XRectangle* a, const Area* r) {
    return a->x < r->x + r->w && r->x < a->x + a->width && a->y < r->y + r->h && r->y < a->y + a->height;
}

static XImage* grab(Window w, const Area* r) {
    return XGetImage(dpy, w, r->x, r->y, (unsigned)r->w, (unsigned)r->h, AllPlanes, ZPixmap);
}

static int same_pixels(XImage* a, XImage* b) {
    if (a == NULL || b == NULL) {
        return 0;
    }
    for (int y = 0; y < a->height; y++) {
        for (int x = 0; x < a->width; x++) {
            if (XGetPixel(a, x, y) != XGetPixel(b, x, y)) {
                return 0;
            }
        }
    }
    return 1;
}

/* Drains events for quiet_ms, so that a measurement starts on a settled window. */
static void settle(double quiet_ms) {
    XEvent ev;
    XSync(dpy, False);
    while (next_event(&ev, now_ms() + quiet_ms)) {
        if (ev.type == damage_event + XDamageNotify) {
            XDamageSubtract(dpy, ((XDamageNotifyEvent*)&ev)->damage, None, None);
        }
    }
}

static void tap(KeySym sym) {
    KeyCode code = XKeysymToKeycode(dpy, sym);
    XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    XFlush(dpy);
}

/* Presses KEY and returns the milliseconds until the pixels of REGION in W changed, or -1. */
static double key_to_pixels(Window w, KeySym key, const Area* r, double timeout_ms) {
    settle(150);
    XImage* before = grab(w, r);
    double start = now_ms();
    tap(key);
    double deadline = start + timeout_ms;
    double result = -1;
    XEvent ev;
    while (result < 0 && next_event(&ev, deadline)) {
        if (ev.type != damage_event + XDamageNotify) {
            continue;
        }
        XDamageNotifyEvent* d = (XDamageNotifyEvent*)&ev;
        if (d->drawable != w || !intersects(&d->area, r)) {
            continue;
        }
        XImage* after = grab(w, r);
        if (!same_pixels(before, after)) {
            result = now_ms() - start;
        }
        if (after) {
            XDestroyImage(after);
        }
    }
    if (before) {
        XDestroyImage(before);
    }
    return result;
}

static void snapshot(Window w, const char* path) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, w, &a)) {
        return;
    }
    Area all = {0, 0, a.width, a.height};
    XImage* img = grab(w, &all);
    FILE* f = fopen(path, "wb");
    if (img == NULL || f == NULL) {
        die("cannot save the snapshot");
    }
    fprintf(f, "P6\n%d %d\n255\n", a.width, a.height);
    for (int y = 0; y < a.height; y++) {
        for (int x = 0; x < a.width; x++) {
            unsigned long p = XGetPixel(img, x, y);
            unsigned char rgb[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8), (unsigned char)p};
            fwrite(rgb, 1, 3, f);
        }
    }
    fclose(f);
    XDestroyImage(img);
}

static int compare(const void* a, const void* b) {
    double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

static double median(double* v, int n) {
    if (n == 0) {
        return -1;
    }
    qsort(v, (size_t)n, sizeof v[0], compare);
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

static void memory(pid_t pid, long* rss, long* pss) {
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/smaps_rollup", (int)pid);
    FILE* f = fopen(path, "r");
    *rss = *pss = -1;
    if (f == NULL) {
        return;
    }
    while (fgets(line, sizeof line, f)) {
        long v;
        if (sscanf(line, "Rss: %ld kB", &v) == 1) {
            *rss = v;
        } else if (sscanf(line, "Pss: %ld kB", &v) == 1) {
            *pss = v;
        }
    }
    fclose(f);
}

int main(int argc, char** argv) {
    Area digit = {0, 0, 0, 0}, enter = {0, 0, 0, 0};
    int have_digit = 0, have_enter = 0, samples = 5;
    const char* snapshot_path = NULL;
    double timeout_ms = 20000;
    int opt;
    while ((opt = getopt(argc, argv, "d:e:n:s:t:")) != -1) {
        switch (opt) {
        case 'd':
            have_digit = parse_region(optarg, &digit);
            break;
        case 'e':
            have_enter = parse_region(optarg, &enter);
            break;
        case 'n':
            samples = atoi(optarg);
            break;
        case 's':
            snapshot_path = optarg;
            break;
        case 't':
            timeout_ms = atof(optarg) * 1000;
            break;
        default:
            die("usage: xstart [-d X,Y,W,H] [-e X,Y,W,H] [-n SAMPLES] [-s FILE.ppm] [-t SECONDS] -- PROGRAM [ARGS...]");
        }
    }
    if (optind >= argc) {
        die("no program given");
    }
    if (samples < 1 || samples > MaxSamples) {
        die("samples out of range");
    }

    dpy = XOpenDisplay(NULL);
    if (dpy == NULL) {
        die("cannot open the display");
    }
    int major, minor, event_base, error_base;
    if (!XDamageQueryExtension(dpy, &damage_event, &damage_error)) {
        die("no DAMAGE extension");
    }
    if (!XTestQueryExtension(dpy, &event_base, &error_base, &major, &minor)) {
        die("no XTEST extension");
    }
    XSetErrorHandler(ignore_errors);
    Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    double t0 = now_ms();
    pid_t pid = fork();
    if (pid < 0) {
        die("fork failed");
    }
    if (pid == 0) {
        close(ConnectionNumber(dpy));
        /* The caller reads our one line from a pipe: the program must not hold it open. */
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            close(null);
        }
        execvp(argv[optind], argv + optind);
        _exit(127);
    }

    double deadline = t0 + timeout_ms;
    double map_ms = -1, paint_ms = -1;
    Window window = None;
    XEvent ev;
    while (paint_ms < 0 && next_event(&ev, deadline)) {
        if (ev.type == CreateNotify && !ev.xcreatewindow.override_redirect) {
            watch(ev.xcreatewindow.window);
        } else if (ev.type == MapNotify && window == None && !ev.xmap.override_redirect) {
            window = ev.xmap.window;
            map_ms = now_ms() - t0;
        } else if (ev.type == damage_event + XDamageNotify) {
            XDamageNotifyEvent* d = (XDamageNotifyEvent*)&ev;
            XDamageSubtract(dpy, d->damage, None, None);
            if (window != None && d->drawable == window) {
                paint_ms = now_ms() - t0;
            }
        }
    }
    if (paint_ms < 0) {
        int status;
        fprintf(stderr, "xstart: no painted window within %.0f ms%s\n", timeout_ms,
                waitpid(pid, &status, WNOHANG) == pid ? " (the program ended)" : "");
        kill(pid, SIGKILL);
        return 1;
    }

    /* Memory one second after the first paint, the events meanwhile drained. */
    settle(paint_ms + t0 + 1000 - now_ms());
    long rss, pss;
    memory(pid, &rss, &pss);

    double digit_ms = -1, enter_ms = -1;
    if (have_digit || have_enter) {
        double d[MaxSamples], e[MaxSamples];
        int nd = 0, ne = 0;
        XSetInputFocus(dpy, window, RevertToParent, CurrentTime);
        settle(300);
        for (int i = 0; i < samples; i++) {
            if (have_digit) {
                double v = key_to_pixels(window, XK_5, &digit, 2000);
                if (v >= 0) {
                    d[nd++] = v;
                }
            } else {
                tap(XK_5);
            }
            if (have_enter) {
                double v = key_to_pixels(window, XK_Return, &enter, 2000);
                if (v >= 0) {
                    e[ne++] = v;
                }
            }
        }
        digit_ms = median(d, nd);
        enter_ms = median(e, ne);
    }

    if (snapshot_path != NULL) {
        settle(200);
        snapshot(window, snapshot_path);
    }
    printf("pid=%d window=0x%lx map_ms=%.2f paint_ms=%.2f rss_kb=%ld pss_kb=%ld digit_ms=%.3f enter_ms=%.3f\n",
           (int)pid, (unsigned long)window, map_ms, paint_ms, rss, pss, digit_ms, enter_ms);
    XCloseDisplay(dpy);
    return 0;
}
