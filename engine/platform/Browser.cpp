/*
 * Checks a web address and hands it to a launcher as an argument list. OpenUrl runs the check
 * first, so a rejected address starts nothing; the launcher is a shared, replaceable function that
 * defaults to SpawnDetached. That one forks twice and learns through a pipe whether the program
 * started.
 */
#include "engine/platform/Browser.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace salto {

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool Browser::IsAllowedUrl(std::string_view url) {
    std::size_t rest;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
    for (char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f) return false;
    }
    return true;
}

bool Browser::OpenUrl(std::string_view url) {
    if (!IsAllowedUrl(url)) return false;
    return launcher()({OPENER, std::string(url)});
}

void Browser::SetLauncher(Launcher replacement) { launcher() = std::move(replacement); }

Browser::Launcher& Browser::launcher() {
    // Filled on first use and again after SetLauncher stored an empty function.
    static Launcher current;
    if (!current) current = SpawnDetached;
    return current;
}

bool Browser::SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    // Everything the children touch is built before fork: after it only async-signal-safe calls.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // The grandchild writes errno here if exec fails; a successful exec closes it (O_CLOEXEC), so
    // the parent reads end-of-file and knows the program started.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return false;

    const pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        close(report[0]);
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            setsid();
            execvp(args[0], args.data());
            const int error = errno;
            ssize_t ignored = write(report[1], &error, sizeof error);
            (void)ignored;
            // _exit skips the exit handlers and stdio buffers copied from the game.
            _exit(127);
        }
        if (grandchild < 0) {
            const int error = errno;
            ssize_t ignored = write(report[1], &error, sizeof error);
            (void)ignored;
        }
        // Leaving at once orphans the grandchild, so the system reaps it and the waitpid below
        // returns soon.
        _exit(0);
    }

    // While the parent held its own write end, the read below could never see end-of-file.
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    // Any bytes that arrived mean the second fork or the exec failed.
    return got == 0;
}

}  // namespace salto
