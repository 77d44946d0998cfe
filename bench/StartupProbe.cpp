// Starts the program and waits for its first complete picture on the X server of $DISPLAY: the
// moment a window named "Skribel" shows the colour `rgb` (hex) at client pixel (x, y). Prints the
// milliseconds from the start, the peak resident memory (VmHWM) in kB at that moment and the peak
// half a second later, when the list box has taken its text too, then kills the program. (Not
// longer: the system takes back the memory of the run before some seconds after it ended, and the
// next run would pay for getting it again.)
//
//   bench_startup_probe PROGRAM FOLDER X Y RGB      (FOLDER becomes the program's current folder)

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

Window findNamed(Display* display, Window window, const char* name) {
    char* title = nullptr;
    if (XFetchName(display, window, &title) && title != nullptr) {
        const bool match = std::strcmp(title, name) == 0;
        XFree(title);
        XWindowAttributes attributes;
        if (match && XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable)
            return window;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) found = findNamed(display, children[i], name);
    if (children != nullptr) XFree(children);
    return found;
}

long peakKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; } // a window may go while we look at it

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s PROGRAM FOLDER X Y RGB\n", argv[0]);
        return 2;
    }
    const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
    const unsigned long rgb = std::strtoul(argv[5], nullptr, 16);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(argv[2]) != 0) _exit(127);
        execl(argv[1], argv[1], static_cast<char*>(nullptr));
        _exit(127);
    }
    const auto deadline = start + std::chrono::seconds(120);
    Window window = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (window == 0) window = findNamed(display, DefaultRootWindow(display), "Skribel");
        if (window != 0) {
            XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
            if (image != nullptr) {
                const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
                XDestroyImage(image);
                if (pixel == rgb) {
                    const double ms =
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                    const long atPicture = peakKilobytes(child);
                    std::this_thread::sleep_for(std::chrono::milliseconds(500));
                    std::printf("%.1f %ld %ld\n", ms, atPicture, peakKilobytes(child));
                    kill(child, SIGKILL);
                    waitpid(child, nullptr, 0);
                    return 0;
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    std::fprintf(stderr, "no picture within 120 s\n");
    return 1;
}
