#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

// File permissions do not stop root, and CI runs the tests as root. A test of
// a read-only file or folder therefore runs its body where they apply: in
// this process when it is not root, otherwise in a forked child that has
// given up root for the user nobody. The body's findings come back as lines.
namespace Unprivileged {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

struct Run {
    enum class Outcome { Ran, Skipped, Crashed };
    Outcome outcome = Outcome::Ran;
    QString why;        // for Skipped and Crashed
    QStringList output; // what the body returned
};

// The owner the test's files must have to be writable for the body.
inline uid_t bodyUser()
{
    return ::geteuid() == 0 ? kNobody : ::geteuid();
}
inline gid_t bodyGroup()
{
    return ::geteuid() == 0 ? kNogroup : ::getegid();
}

inline Run run(const std::function<QStringList()> &body)
{
    Run result;
    if (::geteuid() != 0) {
        result.output = body();
        return result;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
        result.outcome = Run::Outcome::Skipped;
        result.why = QStringLiteral("no pipe");
        return result;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        result.outcome = Run::Outcome::Skipped;
        result.why = QStringLiteral("no fork");
        return result;
    }
    if (child == 0) {
        ::close(fds[0]);
        QByteArray out;
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0 ||
            ::geteuid() == 0) {
            out = "\x01"
                  "cannot become nobody";
        } else {
            out = body().join(QChar(0x1e)).toUtf8();
        }
        for (qsizetype done = 0; done < out.size();) {
            const ssize_t n = ::write(fds[1], out.constData() + done, size_t(out.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        // No exit handlers: they belong to the parent's test run.
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray in;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        in.append(buffer, n);
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.outcome = Run::Outcome::Crashed;
        result.why = QStringLiteral("the unprivileged run ended with status %1").arg(status);
    } else if (in.startsWith('\x01')) {
        result.outcome = Run::Outcome::Skipped;
        result.why = QString::fromUtf8(in.mid(1));
    } else {
        result.output = in.isEmpty() ? QStringList() : QString::fromUtf8(in).split(QChar(0x1e));
    }
    return result;
}

} // namespace Unprivileged

// Runs `body` unprivileged and leaves its lines in `lines`; skips or fails the
// test when it could not run.
#define RUN_UNPRIVILEGED(lines, body)                                                              \
    do {                                                                                           \
        const Unprivileged::Run run_ = Unprivileged::run(body);                                    \
        if (run_.outcome == Unprivileged::Run::Outcome::Skipped)                                   \
            QSKIP(qPrintable(run_.why));                                                           \
        QVERIFY2(run_.outcome == Unprivileged::Run::Outcome::Ran, qPrintable(run_.why));           \
        lines = run_.output;                                                                       \
    } while (false)
