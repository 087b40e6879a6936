/*
 * Each object owns a temporary directory that its constructor fills through UiTest::writeDataFile
 * and that is deleted with its contents when the object is destroyed, so it must outlive whatever
 * works in path().
 */
#pragma once

#include "UiTest.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// A working folder for one test: the three data files, by default a small
// dictionary around the main word "кронслов" and an honour board that any
// result enters (every margin -100).
class GameFolder
{
public:
    static QStringList defaultWords()
    {
        // The first seven can be spelled from the letters of "кронслов", "слово" and "колос" using
        // both its "о"; "кот" and "рыба" cannot, for want of "т" and "ы".
        return {QStringLiteral("слово"), QStringLiteral("колос"), QStringLiteral("слон"),
                QStringLiteral("клон"),  QStringLiteral("нос"),   QStringLiteral("сон"),
                QStringLiteral("ров"),   QStringLiteral("кот"),   QStringLiteral("рыба")};
    }
    static QStringList defaultMainWords() { return {QStringLiteral("кронслов")}; }
    // Thirty lines, ten for each level from 1 to 3, with the last two fields empty: margin -100
    // gives "1,-100,," first.
    static QStringList boardOf(int margin)
    {
        QStringList lines;
        for (int level = 1; level <= 3; ++level)
            for (int i = 0; i < 10; ++i)
                lines << QStringLiteral("%1,%2,,").arg(level).arg(margin);
        return lines;
    }

    GameFolder()
        : GameFolder(defaultWords(), defaultMainWords(), boardOf(-100))
    {}
    GameFolder(const QStringList &words, const QStringList &mainWords, const QStringList &board)
    {
        // An invalid QTemporaryDir has an empty path, and file() would then point into the current
        // directory.
        if (!m_dir.isValid())
            qFatal("no temporary folder");
        UiTest::writeDataFile(file(QStringLiteral("words.dat")), words);
        UiTest::writeDataFile(file(QStringLiteral("mwords.dat")), mainWords);
        UiTest::writeDataFile(file(QStringLiteral("records.dat")), board);
    }

    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return QDir(m_dir.path()).filePath(name); }
    void remove(const QString &name) const { QFile::remove(file(name)); }

    QByteArray bytes(const QString &name) const
    {
        QFile f(file(name));
        // A missing file reads the same as an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The delivered wave files, copied in (reading data/ is allowed).
    void copyCues() const
    {
        const QDir data(QStringLiteral(KRONSLOV_DATA_DIR));
        // QFile::copy does not overwrite: a cue already in the folder keeps its bytes.
        for (const char *name :
             {"win.wav", "lose.wav", "time.wav", "rewind.wav", "illegal.wav", "newgame.wav"})
            QFile::copy(data.filePath(QLatin1String(name)), file(QLatin1String(name)));
    }

private:
    QTemporaryDir m_dir;
};
