#include "GameHint.h"

#include "GameReview.h"

#include <algorithm>
#include <map>

namespace {

constexpr qsizetype kLongEnough = 4;

bool isOpen(const GameReview &review, const QString &word)
{
    for (const SaidWord &w : review.words) {
        if (w.text == word)
            return w.speaker == Speaker::Nobody;
    }
    return false;
}

// The first unsaid word of the length with the most unsaid words among
// lengths of at least `shortest`; empty when there is none.
QString chosen(const GameReview &review, qsizetype shortest)
{
    std::map<qsizetype, qsizetype> open;
    for (const SaidWord &w : review.words) {
        if (w.speaker == Speaker::Nobody && w.text.size() >= shortest)
            ++open[w.text.size()];
    }
    qsizetype length = 0;
    qsizetype most = 0;
    for (const auto &[len, count] : open) {
        if (count >= most) { // a tie goes to the longer
            most = count;
            length = len;
        }
    }
    for (const SaidWord &w : review.words) {
        if (w.speaker == Speaker::Nobody && w.text.size() == length)
            return w.text;
    }
    return {};
}

} // namespace

GameHint GameHint::next(const GameReview &review, const GameHint &previous)
{
    if (!previous.word.isEmpty() && isOpen(review, previous.word)) {
        // At most all letters but the last: the last would say the word.
        const int most = int(previous.word.size()) - 1;
        return {previous.word, std::min(previous.lettersShown + 1, std::max(1, most))};
    }
    QString word = chosen(review, kLongEnough);
    if (word.isEmpty())
        word = chosen(review, 1);
    return {word, word.isEmpty() ? 0 : 1};
}

QString GameHint::text() const
{
    // Short enough for the status line of a screen 640 pixels wide.
    if (word.isEmpty())
        return QStringLiteral("Подсказать нечего: все слова сказаны");
    return QStringLiteral("Подсказка: %1, на «%2»")
        .arg(GameReview::letterCount(word.size()), word.left(lettersShown).toUpper());
}
