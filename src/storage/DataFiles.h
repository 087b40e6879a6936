#pragma once

#include <QString>

#include <array>

// The names of the game's data files, written here once. Which of them are
// delivered, and in which order a first start copies them, is the one list
// KRONSLOV_DATA_FILES of the top CMakeLists.txt (DataFolder::deliveredFiles).
namespace DataFiles {

inline const QString Words = QStringLiteral("words.dat");            // the dictionary
inline const QString MainWords = QStringLiteral("mwords.dat");       // the main words
inline const QString Records = QStringLiteral("records.dat");        // the honour board
inline const QString WordsLicence = QStringLiteral("LICENSE.words"); // travels with words.dat
// The wave file of each cue, in the cues' order (Cue::Win first).
inline const std::array<QString, 6> Cues = {
    QStringLiteral("win.wav"),    QStringLiteral("lose.wav"),    QStringLiteral("time.wav"),
    QStringLiteral("rewind.wav"), QStringLiteral("illegal.wav"), QStringLiteral("newgame.wav")};

} // namespace DataFiles
