#include "platform/sdk/CrashReport.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace MoxaP {

namespace {

constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t FOLDER_SIZE = 1024;

struct Slot {
    char text[CrashReport::TEXT_SIZE];
};

// Plain static memory: nothing here is allocated or freed once the handler can run.
Slot ring[CrashReport::CAPACITY];
std::atomic<long> written{0};  // breadcrumbs ever added; the slot of breadcrumb n is n % CAPACITY
char folder[FOLDER_SIZE];
std::atomic<bool> installed{false};
std::atomic<bool> inHandler{false};
alignas(16) char altStack[64 * 1024];

void WriteAll(int fd, const char* data, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, data, n);
        if (w <= 0) return;
        data += w;
        n -= static_cast<size_t>(w);
    }
}

void WriteText(int fd, const char* s) {
    WriteAll(fd, s, std::strlen(s));
}

// Decimal digits of v into buf (no terminator); returns the count.
size_t FormatNumber(long v, char* buf) {
    char tmp[24];
    size_t n = 0;
    bool negative = v < 0;
    unsigned long u = negative ? 0ul - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
    do {
        tmp[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u && n < sizeof tmp);
    size_t out = 0;
    if (negative) buf[out++] = '-';
    while (n) buf[out++] = tmp[--n];
    return out;
}

void OnFatalSignal(int sig) {
    if (!inHandler.exchange(true)) {
        char path[FOLDER_SIZE + 64];
        size_t len = std::strlen(folder);
        std::memcpy(path, folder, len);
        const char prefix[] = "/crash-";
        std::memcpy(path + len, prefix, sizeof prefix - 1);
        len += sizeof prefix - 1;
        len += FormatNumber(static_cast<long>(::time(nullptr)), path + len);
        const char suffix[] = ".txt";
        std::memcpy(path + len, suffix, sizeof suffix);
        int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            char num[24];
            WriteText(fd, "Fatal signal ");
            WriteAll(fd, num, FormatNumber(sig, num));
            WriteText(fd, "\nBreadcrumbs (oldest first):\n");
            long end = written.load();
            long begin = end > CrashReport::CAPACITY ? end - CrashReport::CAPACITY : 0;
            for (long i = begin; i < end; ++i) {
                const Slot& s = ring[i % CrashReport::CAPACITY];
                WriteAll(fd, s.text, ::strnlen(s.text, sizeof s.text));
                WriteText(fd, "\n");
            }
            ::fsync(fd);
            ::close(fd);
        }
    }
    // The default action ends the process with this signal (SA_RESETHAND put it back).
    ::raise(sig);
}

}  // namespace

void CrashReport::Install(const std::filesystem::path& dir) {
    std::string f = dir.string();
    if (f.size() >= FOLDER_SIZE) f.resize(FOLDER_SIZE - 1);
    std::memcpy(folder, f.c_str(), f.size() + 1);
    if (installed.exchange(true)) return;
    stack_t ss{};
    ss.ss_sp = altStack;
    ss.ss_size = sizeof altStack;
    ::sigaltstack(&ss, nullptr);  // so a stack overflow can still be reported
    struct sigaction sa {};
    sa.sa_handler = OnFatalSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND | SA_ONSTACK | SA_NODEFER;
    for (int sig : FATAL_SIGNALS) ::sigaction(sig, &sa, nullptr);
}

void CrashReport::AddBreadCrumb(std::string_view text) {
    long n = written.load(std::memory_order_relaxed);
    Slot& s = ring[n % CAPACITY];
    size_t len = std::min(text.size(), sizeof s.text - 1);
    std::memcpy(s.text, text.data(), len);
    s.text[len] = '\0';
    // Published after the copy: a signal during the copy sees the old count and skips the slot.
    written.store(n + 1, std::memory_order_release);
}

std::string CrashReport::Dump() {
    std::string out;
    long end = written.load();
    long begin = end > CAPACITY ? end - CAPACITY : 0;
    for (long i = begin; i < end; ++i) {
        out += ring[i % CAPACITY].text;
        out += '\n';
    }
    return out;
}

int CrashReport::Count() {
    long n = written.load();
    return static_cast<int>(n > CAPACITY ? CAPACITY : n);
}

void CrashReport::Clear() {
    written.store(0);
}

}  // namespace MoxaP
