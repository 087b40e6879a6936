#pragma once

#include "PlayerQuestion.h"

#include <QString>

// What a main-word source decided for a new game: the word it is played on,
// the question the player answers first, or why there is none.
struct MainWordDecision {
    enum class Kind {
        Chosen,  // `word` is the main word
        Asking,  // `word` is the main word once the player says Yes to `question`
        Refused, // no game; `message`, when there is one, tells the player why
    };
    Kind kind = Kind::Refused;
    QString word; // as the list holds it; the banner shows it in capitals
    PlayerQuestion question;
    QString message;

    static MainWordDecision chosen(const QString &word) { return {Kind::Chosen, word, {}, {}}; }
    static MainWordDecision refused(const QString &message)
    {
        return {Kind::Refused, {}, {}, message};
    }
    // A level that draws or chooses from the list finds nothing in it.
    static MainWordDecision noMainWords()
    {
        return refused(QStringLiteral(
            "Файл mwords.dat не найден или пуст: главное слово выбрать не из чего."));
    }
};
