// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RunKeeper.h"

#include "platform/RunFolders.h"

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

extern char **environ;

namespace platform {
namespace {

// The program's end of the line to the keeper; -1 while there is no keeper.
int KeeperSocket = -1;

// How long the program waits for the keeper to say whether the program it asked for started.
constexpr int StartAnswerMs = 10000;
// More than the arguments and the environment of any run.
constexpr std::uint32_t MaxRequestBytes = 64 * 1024 * 1024;

// A request: this header, the folder's descriptor beside it, then the strings, each ended by
// a NUL: the folder's path, the program, the working folder, the arguments, the environment.
struct RequestHeader {
    std::uint32_t bytes;
    std::uint32_t arguments;
    std::uint32_t environment;
};

// One run the keeper waits for.
struct KeptRun {
    pid_t process;
    int processDescriptor; // pidfd_open's, or -1 where the system has none
    int folder;
    std::string folderPath;
};

bool ReadFully(int socket, char *to, size_t length)
{
    while (length > 0) {
        const ssize_t read = ::read(socket, to, length);
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            return false;
        to += read;
        length -= size_t(read);
    }
    return true;
}

bool WriteFully(int socket, const char *from, size_t length)
{
    while (length > 0) {
        const ssize_t written = ::send(socket, from, length, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        from += written;
        length -= size_t(written);
    }
    return true;
}

// Reads the header and the descriptor sent beside it. False at the program's end.
bool ReceiveHeader(int socket, RequestHeader &header, int &folder)
{
    folder = -1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
    iovec part{&header, sizeof header};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t received;
    do
        received = ::recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
    while (received < 0 && errno == EINTR);
    if (received <= 0)
        return false;
    for (cmsghdr *item = CMSG_FIRSTHDR(&message); item; item = CMSG_NXTHDR(&message, item)) {
        if (item->cmsg_level == SOL_SOCKET && item->cmsg_type == SCM_RIGHTS)
            std::memcpy(&folder, CMSG_DATA(item), sizeof folder);
    }
    const size_t rest = sizeof header - size_t(received);
    return ReadFully(socket, reinterpret_cast<char *>(&header) + received, rest) && folder >= 0
           && header.bytes <= MaxRequestBytes;
}

std::vector<char *> Strings(std::vector<char> &bytes)
{
    std::vector<char *> strings;
    for (size_t at = 0; at < bytes.size(); at += std::strlen(bytes.data() + at) + 1)
        strings.push_back(bytes.data() + at);
    return strings;
}

void ClearSignalMask()
{
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Forks and runs the program; the folder's lock goes with it. Returns its process, or -1
// when it could not be run.
pid_t Run(char *const *arguments, char *const *environment, const char *workingFolder, int folder)
{
    int failure[2];
    if (::pipe2(failure, O_CLOEXEC) != 0)
        return -1;
    const pid_t process = ::fork();
    if (process == 0) {
        ::close(failure[0]);
        // The program gets the signals as any program started does; an ignored one would
        // stay ignored across execve.
        ClearSignalMask();
        for (const int ignored : {SIGPIPE, SIGINT, SIGHUP})
            ::signal(ignored, SIG_DFL);
        int error = 0;
        if (::chdir(workingFolder) != 0 || ::fcntl(folder, F_SETFD, 0) != 0)
            error = errno;
        else {
            ::execve(arguments[0], arguments, environment);
            error = errno;
        }
        [[maybe_unused]] const ssize_t told = ::write(failure[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(failure[1]);
    if (process < 0) {
        ::close(failure[0]);
        return -1;
    }
    int error = 0;
    ssize_t read;
    do
        read = ::read(failure[0], &error, sizeof error);
    while (read < 0 && errno == EINTR);
    ::close(failure[0]);
    if (read == 0)
        return process;
    while (::waitpid(process, nullptr, 0) < 0 && errno == EINTR) {
    }
    return -1;
}

// Takes one request and answers whether its program started. False at the program's end.
bool TakeRequest(int socket, std::vector<KeptRun> &runs)
{
    RequestHeader header;
    int folder;
    if (!ReceiveHeader(socket, header, folder)) {
        if (folder >= 0)
            ::close(folder);
        return false;
    }
    std::vector<char> bytes(header.bytes);
    if (!ReadFully(socket, bytes.data(), bytes.size())) {
        ::close(folder);
        return false;
    }
    std::vector<char *> strings = Strings(bytes);
    const size_t count = 3 + size_t(header.arguments) + size_t(header.environment);
    pid_t process = -1;
    if (strings.size() == count && header.arguments > 0) {
        std::vector<char *> arguments(strings.begin() + 3, strings.begin() + 3 + header.arguments);
        std::vector<char *> environment(strings.begin() + 3 + header.arguments, strings.end());
        arguments.push_back(nullptr);
        environment.push_back(nullptr);
        process = Run(arguments.data(), environment.data(), strings[2], folder);
    }
    if (process < 0)
        ::close(folder);
    else
        runs.push_back({process, int(::syscall(SYS_pidfd_open, process, 0)), folder, strings[0]});
    const char started = process < 0 ? '0' : '1';
    WriteFully(socket, &started, 1);
    return true;
}

bool Ended(const KeptRun &run, short events)
{
    if (run.processDescriptor >= 0 && !(events & (POLLIN | POLLHUP | POLLERR)))
        return false;
    int status;
    pid_t waited;
    do
        waited = ::waitpid(run.process, &status, run.processDescriptor >= 0 ? 0 : WNOHANG);
    while (waited < 0 && errno == EINTR);
    return waited != 0;
}

void RemoveEnded(std::vector<KeptRun> &runs, const std::vector<pollfd> &watched, size_t first)
{
    std::vector<KeptRun> running;
    for (size_t i = 0; i < runs.size(); ++i) {
        const KeptRun &run = runs[i];
        if (!Ended(run, watched[first + i].revents)) {
            running.push_back(run);
            continue;
        }
        RemoveFolderTree(run.folder, run.folderPath.c_str());
        ::close(run.folder);
        if (run.processDescriptor >= 0)
            ::close(run.processDescriptor);
    }
    runs = std::move(running);
}

// Waits for requests while the program runs, and for the runs' ends until the last.
void KeepRuns(int socket)
{
    std::vector<KeptRun> runs;
    while (socket >= 0 || !runs.empty()) {
        std::vector<pollfd> watched;
        if (socket >= 0)
            watched.push_back({socket, POLLIN, 0});
        const size_t first = watched.size();
        bool unwatched = false;
        for (const KeptRun &run : runs) {
            watched.push_back({run.processDescriptor, POLLIN, 0});
            unwatched = unwatched || run.processDescriptor < 0;
        }
        if (::poll(watched.data(), watched.size(), unwatched ? 1000 : -1) < 0 && errno != EINTR)
            return;
        RemoveEnded(runs, watched, first);
        if (socket >= 0 && (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) && !TakeRequest(socket, runs)) {
            ::close(socket);
            socket = -1;
        }
    }
}

// The keeper: a session of its own, so that the program's terminal and its signals do not
// reach the runs, and none of the program's descriptors but the line to it.
[[noreturn]] void KeeperMain(int socket)
{
    ::setsid();
    if (socket != 3) {
        ::dup2(socket, 3);
        socket = 3;
    }
    ::fcntl(socket, F_SETFD, FD_CLOEXEC);
    ::close_range(4, ~0U, 0);
    ClearSignalMask();
    ::signal(SIGCHLD, SIG_DFL);
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGINT, SIG_IGN);
    ::signal(SIGHUP, SIG_IGN);
    [[maybe_unused]] const int inRoot = ::chdir("/");
    ::prctl(PR_SET_NAME, "tamrel-runs");
    KeepRuns(socket);
    ::_exit(0);
}

// The keeper is forked through a process between that ends at once, so that it is no child
// of the program's, which would have to wait for it.
bool ForkKeeper()
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    const pid_t between = ::fork();
    if (between == 0) {
        ::close(ends[0]);
        if (::fork() == 0)
            KeeperMain(ends[1]);
        ::_exit(0);
    }
    ::close(ends[1]);
    if (between < 0) {
        ::close(ends[0]);
        return false;
    }
    while (::waitpid(between, nullptr, 0) < 0 && errno == EINTR) {
    }
    KeeperSocket = ends[0];
    return true;
}

void Append(std::vector<char> &bytes, const QByteArray &text)
{
    bytes.insert(bytes.end(), text.constData(), text.constData() + text.size() + 1);
}

bool SendRequest(const QString &program, const QStringList &arguments, const QString &workingFolder,
                 const OwnFolder &folder)
{
    std::vector<char> bytes;
    Append(bytes, QFile::encodeName(folder.path()));
    Append(bytes, QFile::encodeName(program));
    Append(bytes, QFile::encodeName(workingFolder));
    Append(bytes, QFile::encodeName(program));
    for (const QString &argument : arguments)
        Append(bytes, QFile::encodeName(argument));
    std::uint32_t variables = 0;
    for (char **variable = environ; *variable; ++variable, ++variables)
        bytes.insert(bytes.end(), *variable, *variable + std::strlen(*variable) + 1);
    RequestHeader header{std::uint32_t(bytes.size()), std::uint32_t(arguments.size() + 1), variables};

    int descriptor = folder.lockDescriptor();
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    iovec part{&header, sizeof header};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr *item = CMSG_FIRSTHDR(&message);
    item->cmsg_level = SOL_SOCKET;
    item->cmsg_type = SCM_RIGHTS;
    item->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(item), &descriptor, sizeof descriptor);
    ssize_t sent;
    do
        sent = ::sendmsg(KeeperSocket, &message, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent > 0 && WriteFully(KeeperSocket, reinterpret_cast<const char *>(&header) + sent, sizeof header - size_t(sent))
           && WriteFully(KeeperSocket, bytes.data(), bytes.size());
}

std::optional<bool> ReceiveAnswer()
{
    pollfd answer{KeeperSocket, POLLIN, 0};
    int ready;
    do
        ready = ::poll(&answer, 1, StartAnswerMs);
    while (ready < 0 && errno == EINTR);
    char started = 0;
    if (ready <= 0 || !ReadFully(KeeperSocket, &started, 1))
        return std::nullopt;
    return started == '1';
}

void ForgetKeeper()
{
    ::close(KeeperSocket);
    KeeperSocket = -1;
}

} // namespace

void StartRunKeeper()
{
    if (KeeperSocket < 0)
        ForkKeeper();
}

bool StartKept(const QString &program, const QStringList &arguments, const QString &workingFolder, OwnFolder &folder)
{
    if (!folder.isValid())
        return false;
    // A keeper that has gone (someone ended it) is replaced once; a request it took is not
    // sent again, so that no run starts twice.
    for (int attempt = 0; attempt < 2; ++attempt) {
        StartRunKeeper();
        if (KeeperSocket < 0)
            return false;
        if (!SendRequest(program, arguments, workingFolder, folder)) {
            ForgetKeeper();
            continue;
        }
        const std::optional<bool> started = ReceiveAnswer();
        if (!started)
            ForgetKeeper();
        if (started.value_or(false))
            folder.HandOver();
        return started.value_or(false);
    }
    return false;
}

} // namespace platform
