// A second game for the tests of two games in one folder: one of the steps
// that write the data files, in a process of its own.
//
//   record FOLDER LEVEL MARGIN WORD [boxes-stay]
//       The record step. When the name box opens it prints "asked" and takes
//       the name from the next line of standard input. Prints "message:" and
//       the text of every message box, "board" when the honour board opens,
//       and "done" at the end. With "boxes-stay", a message box too stays
//       open until a line comes on standard input.
//   append FILE PREFIX COUNT
//       Appends the words PREFIX1 ... PREFIXCOUNT, one at a time, as the Yes
//       button does, with a pause between two that is longer than a waiting
//       lock's retry: a player never clicks Yes twice within milliseconds,
//       and without the pause one game retakes the lock the moment it gives
//       it up, so that the other waits out its timeout on a busy machine.
//       Prints "message:" and the text of every failure, then "done".
//   hold FOLDER
//       Takes the folder's lock, prints "held" and keeps it until standard
//       input ends.
#include "DataFile.h"
#include "FolderLock.h"
#include "RecordingDisplay.h"
#include "RecordsFile.h"

#include <QCoreApplication>
#include <QString>
#include <QThread>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// Longer than the 5 ms between two tries of a lock that is taken.
constexpr unsigned long kAppendPauseMs = 8;

void say(const QString &line)
{
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

class ProcessDisplay : public RecordingDisplay
{
public:
    bool boxesStay = false;

    void tell(const QString &text) override
    {
        RecordingDisplay::tell(text);
        say(QStringLiteral("message:") + text);
        if (boxesStay) {
            std::string line;
            std::getline(std::cin, line);
        }
    }
    QString askName(const QString &prompt, const QString &title) override
    {
        RecordingDisplay::askName(prompt, title);
        say(QStringLiteral("asked"));
        std::string line;
        std::getline(std::cin, line);
        return QString::fromStdString(line);
    }
    void showHonourBoard() override
    {
        RecordingDisplay::showHonourBoard();
        say(QStringLiteral("board"));
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString command = args.value(1);
    if (command == QLatin1String("record") &&
        (args.size() == 6 || (args.size() == 7 && args[6] == QLatin1String("boxes-stay")))) {
        ProcessDisplay display;
        display.boxesStay = args.size() == 7;
        RecordsFile::enterRecord(args[2], display, args[3].toInt(), args[4].toInt(), args[5]);
    } else if (command == QLatin1String("append") && args.size() == 5) {
        const int count = args[4].toInt();
        for (int i = 1; i <= count; ++i) {
            const DataFile::WriteResult written =
                DataFile::appendLine(args[2], args[3] + QString::number(i));
            if (!written.ok)
                say(QStringLiteral("message:") + written.error);
            QThread::msleep(kAppendPauseMs);
        }
    } else if (command == QLatin1String("hold") && args.size() == 3) {
        const FolderLock lock(args[2]);
        say(lock.acquired() ? QStringLiteral("held") : QStringLiteral("message:") + lock.reason());
        std::string line;
        while (std::getline(std::cin, line)) {
        }
    } else {
        std::fputs("usage: game_process record|append|hold ...\n", stderr);
        return 2;
    }
    say(QStringLiteral("done"));
    return 0;
}
