#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A list of main words as its file was found: read, missing (a list that
// simply holds no words yet), or there but unreadable, with the reason.
struct MainWordsRead {
    enum class Status { Ok, Missing, Failed };
    Status status = Status::Missing;
    QByteArray bytes;
    QString error; // unless Ok: why there is no list, in Russian, for the player

    // The entries that can be main words: every item but the empty ones.
    QStringList entries() const;
    // Every item, the empty ones included, as the file holds them.
    QStringList items() const;
};
