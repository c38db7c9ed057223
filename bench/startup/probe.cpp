// Times one start-up of a program on the X display: from fork/exec to its first top-level window
// mapped and painted, and its resident memory at that moment. Prints "ms rss_kb".
//   startup_probe [-v] [-t timeout_ms] program [arguments...]
// -v also tells, on standard error, when the window was mapped, and the CPU time its main thread
// and all its threads had run by then: figures that a busy or throttled machine moves less than
// the wall time.
// Meant for a bare Xvfb started with -br: no window manager, so top-level windows are children
// of the root, and a window that is mapped but not yet painted shows the uniform black root.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "window_pid.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Requests on a window that is not viewable yet, or already gone, fail: they count as "not
// painted yet" rather than end the program.
bool g_xError = false;
int RecordError(Display*, XErrorEvent*) {
    g_xError = true;
    return 0;
}

long ResidentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// The CPU time, in milliseconds, that the process's main thread and all its threads have run: the
// first figure of each thread's schedstat, in nanoseconds.
std::pair<double, double> CpuMilliseconds(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    double main = 0.0;
    double all = 0.0;
    if (DIR* folder = opendir(tasks.c_str())) {
        while (const dirent* entry = readdir(folder)) {
            if (entry->d_name[0] == '.')
                continue;
            std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
            double nanoseconds = 0.0;
            if (!(stat >> nanoseconds))
                continue;
            all += nanoseconds / 1e6;
            if (std::to_string(pid) == entry->d_name)
                main = nanoseconds / 1e6;
        }
        closedir(folder);
    }
    return {main, all};
}

using kvarilan::x11::WindowPid;

// Whether a strip of the window holds more than one colour. nullopt when it cannot be read.
std::optional<bool> StripVaries(Display* display, Window window, int x, int y, unsigned width,
                                unsigned height) {
    g_xError = false;
    XImage* image = XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap);
    if (!image || g_xError) {
        if (image)
            XDestroyImage(image);
        return std::nullopt;
    }
    const unsigned long first = XGetPixel(image, 0, 0);
    bool varies = false;
    for (int row = 0; row < static_cast<int>(height) && !varies; ++row) {
        for (int column = 0; column < static_cast<int>(width) && !varies; ++column)
            varies = XGetPixel(image, column, row) != first;
    }
    XDestroyImage(image);
    return varies;
}

void Usage() {
    std::fputs("usage: startup_probe [-v] [-t timeout_ms] program [arguments...]\n", stderr);
}

}  // namespace

int main(int argc, char** argv) {
    bool verbose = false;
    long timeoutMs = 30000;
    int first = 1;
    for (; first < argc && argv[first][0] == '-'; ++first) {
        if (std::strcmp(argv[first], "-v") == 0) {
            verbose = true;
        } else if (std::strcmp(argv[first], "-t") == 0 && first + 1 < argc) {
            timeoutMs = std::strtol(argv[++first], nullptr, 10);
        } else {
            Usage();
            return 2;
        }
    }
    if (first >= argc) {
        Usage();
        return 2;
    }

    // Everything on our side of the connection is set up before the clock starts.
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("startup_probe: cannot open the display\n", stderr);
        return 1;
    }
    XSetErrorHandler(RecordError);
    const int fd = XConnectionNumber(display);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    const Window root = XDefaultRootWindow(display);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("startup_probe: fork");
        return 1;
    }
    if (child == 0) {
        execvp(argv[first], argv + first);
        std::perror("startup_probe: exec");
        _exit(127);
    }

    auto fail = [&](const char* what) {
        std::fprintf(stderr, "startup_probe: %s\n", what);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return 1;
    };
    // Whether the child has ended; if so, how, for the message.
    std::string ending;
    auto exited = [&] {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) != child)
            return false;
        ending = WIFSIGNALED(status) ? "(killed by signal " + std::to_string(WTERMSIG(status)) + ")"
                                     : "(status " + std::to_string(WEXITSTATUS(status)) + ")";
        return true;
    };

    // A top-level window of the child is mapped: no window manager, so the root reports it.
    Window window = None;
    while (window == None) {
        if (MillisecondsSince(start) > static_cast<double>(timeoutMs))
            return fail("no window was mapped in time");
        while (XPending(display) > 0 && window == None) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify || event.xmap.override_redirect)
                continue;
            // A window without _NET_WM_PID is taken too: only the child runs on this display.
            const std::optional<long> owner = WindowPid(display, event.xmap.window, pidAtom);
            if (!owner || *owner == child)
                window = event.xmap.window;
        }
        if (window != None)
            break;
        if (exited()) {
            std::fprintf(stderr, "startup_probe: the program ended %s before showing a window\n",
                         ending.c_str());
            return 1;
        }
        pollfd wait{fd, POLLIN, 0};
        poll(&wait, 1, 5);
    }
    const double mappedMs = MillisecondsSince(start);

    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.width < 2 ||
        attributes.height < 2)
        return fail("cannot read the window's size");
    const auto width = static_cast<unsigned>(attributes.width);
    const auto height = static_cast<unsigned>(attributes.height);

    // Painted: a column and a row through the middle are no longer one colour. Qt flushes the
    // whole window at once, and these two strips are a few kilobytes to copy.
    int polls = 0;
    for (;;) {
        ++polls;
        const std::optional<bool> column =
            StripVaries(display, window, attributes.width / 2, 0, 1, height);
        const std::optional<bool> row =
            column.value_or(false)
                ? column
                : StripVaries(display, window, 0, attributes.height / 2, width, 1);
        if (row.value_or(false))
            break;
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
        if (MillisecondsSince(start) > static_cast<double>(timeoutMs))
            return fail("the window was not painted in time");
        if (exited()) {
            std::fprintf(stderr, "startup_probe: the program ended %s before painting\n",
                         ending.c_str());
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double paintedMs = MillisecondsSince(start);
    const long rss = ResidentKilobytes(child);
    const auto [mainCpuMs, allCpuMs] = CpuMilliseconds(child);

    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);

    std::printf("%.1f %ld\n", paintedMs, rss);
    if (verbose)
        std::fprintf(stderr,
                     "mapped %.1f ms, painted %.1f ms, %d polls, %ux%u window; CPU %.1f ms on the "
                     "main thread, %.1f ms on all\n",
                     mappedMs, paintedMs, polls, width, height, mainCpuMs, allCpuMs);
    return 0;
}
