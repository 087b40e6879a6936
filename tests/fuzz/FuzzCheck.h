#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

// A broken invariant stops the run at once with what was expected, so that
// the fuzzer keeps the input and the corpus replay fails with a readable
// reason.
#define FUZZ_CHECK(condition, ...)                                                                 \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            FuzzCheck::describe(__VA_ARGS__);                                                      \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

namespace FuzzCheck {

// Texts as escaped UTF-16 code units, readable whatever they hold.
inline QByteArray escaped(const QString &text)
{
    QByteArray out = "\"";
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7F && u != u'"' && u != u'\\')
            out += char(u);
        else
            out += QByteArray("\\u") + QByteArray::number(int(u), 16).rightJustified(4, '0');
    }
    return out + "\"";
}

inline QByteArray escaped(const QStringList &list)
{
    QByteArray out = "[";
    for (qsizetype i = 0; i < list.size(); ++i)
        out += (i ? ", " : "") + escaped(list[i]);
    return out + "]";
}

inline void describe() {}

// One folder for the whole run, on tmpfs when there is one: the game syncs
// what it writes, which a disk would make slow.
inline QString scratchFolder()
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/kronslov-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/kronslov-fuzz-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "no scratch folder\n");
        std::abort();
    }
    return dir.path();
}

template <typename T, typename... Rest>
void describe(const char *label, const T &value, const Rest &...rest)
{
    std::fprintf(stderr, "  %s = %s\n", label, escaped(value).constData());
    describe(rest...);
}

} // namespace FuzzCheck
