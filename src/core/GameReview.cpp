/*
 * Puts the dictionary words that fit a main word and the words said in a game into one list,
 * longest first, and words Russian sentences about it. build() fills the list and the three
 * tallies; the other methods only read them. unsaidByLength() and longestUnsaid() depend on the
 * order build() leaves, so a list filled another way must be sorted by length too.
 */
#include "GameReview.h"

#include "Dictionary.h"

#include <QHash>
#include <QSet>

#include <map>

namespace {

// The Russian noun after a number: 1 слово, 2 слова, 5 слов, 11 слов, 21 слово.
QString counted(qsizetype n, const char *one, const char *few, const char *many)
{
    // The last two digits are looked at first, because 11 to 14 take the "many" form whatever
    // their last digit: 112 has tens 12 and keeps `many`, while 22 has units 2 and takes `few`.
    const qsizetype tens = n % 100;
    const qsizetype units = n % 10;
    const char *noun = many;
    if (tens < 11 || tens > 14) {
        if (units == 1)
            noun = one;
        else if (units >= 2 && units <= 4)
            noun = few;
    }
    return QString::number(n) + u' ' + QString::fromUtf8(noun);
}

QString wordCount(qsizetype n)
{
    return counted(n, "слово", "слова", "слов");
}

QString pointCount(qsizetype n)
{
    return counted(n, "очко", "очка", "очков");
}

// "из 7 букв", "из 21 буквы": the genitive after "из".
QString ofLetters(qsizetype n)
{
    const bool singular = n % 10 == 1 && n % 100 != 11;
    return QStringLiteral("из ") + QString::number(n) +
           (singular ? QStringLiteral(" буквы") : QStringLiteral(" букв"));
}

QString tallyText(const GameReview::Tally &tally)
{
    return wordCount(tally.words) + QStringLiteral(" (") + pointCount(tally.points) + u')';
}

} // namespace

GameReview GameReview::build(const Dictionary &dictionary, const QString &mainWord,
                             const QList<SaidWord> &said, bool over)
{
    GameReview review;
    review.started = true;
    review.over = over;
    review.mainWord = mainWord;

    // Expects each text once in `said`: a repeat would be tallied twice, while the hash keeps only
    // its last speaker.
    QHash<QString, Speaker> speakers;
    speakers.reserve(said.size());
    for (const SaidWord &s : said) {
        speakers.insert(s.text, s.speaker);
        Tally &tally = s.speaker == Speaker::Computer ? review.computer : review.player;
        ++tally.words;
        tally.points += s.text.size();
    }

    // By length, longest first; the dictionary's fitting words in its own
    // scan order, then the said words it does not hold (any more).
    std::map<qsizetype, QList<SaidWord>, std::greater<>> byLength;
    QSet<QString> seen;
    const QStringList fitting = dictionary.fittingWords(mainWord);
    seen.reserve(fitting.size());
    for (const QString &word : fitting) {
        if (seen.contains(word))
            continue; // a word stored twice is one word
        seen.insert(word);
        // A word absent from `speakers` gets Nobody, which is what marks it as unsaid for the
        // tallies and for the methods that read the list.
        byLength[word.size()].append({word, speakers.value(word, Speaker::Nobody)});
    }
    for (const SaidWord &s : said) {
        if (!seen.contains(s.text)) {
            seen.insert(s.text);
            byLength[s.text.size()].append(s);
        }
    }
    // The map's std::greater order walks the longest group first. The key is each word's letter
    // count, so adding it gives one point a letter.
    for (auto &[length, group] : byLength) {
        for (const SaidWord &w : group) {
            if (w.speaker == Speaker::Nobody) {
                ++review.unsaid.words;
                review.unsaid.points += length;
            }
        }
        review.words.append(group);
    }
    return review;
}

QList<std::pair<int, qsizetype>> GameReview::unsaidByLength() const
{
    QList<std::pair<int, qsizetype>> counts;
    for (const SaidWord &w : words) {
        if (w.speaker != Speaker::Nobody)
            continue;
        const int length = static_cast<int>(w.text.size());
        // Words of equal length stand together, so a new pair is needed only when the length
        // changes: unsaid lengths 7, 5, 5 give {7, 1} and {5, 2}.
        if (counts.isEmpty() || counts.constLast().first != length)
            counts.append({length, 0});
        ++counts.last().second;
    }
    return counts;
}

QStringList GameReview::longestUnsaid() const
{
    QStringList longest;
    for (const SaidWord &w : words) {
        if (w.speaker != Speaker::Nobody)
            continue;
        // The first unsaid word sets the length; the first shorter unsaid one ends the search,
        // since none after it can be longer. Said words are passed over, even when they are
        // longer.
        if (!longest.isEmpty() && w.text.size() < longest.constFirst().size())
            break;
        longest.append(w.text);
    }
    return longest;
}

QString GameReview::remainingText() const
{
    if (unsaid.words == 0)
        return QStringLiteral("Больше назвать нечего: все подходящие слова уже сказаны.");
    QStringList parts;
    for (const auto &[length, count] : unsaidByLength())
        parts << QString::number(count) + u' ' + ofLetters(length);
    return QStringLiteral("Ещё можно назвать: ") + wordCount(unsaid.words) + QStringLiteral(" — ") +
           parts.join(QStringLiteral(", "));
}

QString GameReview::summaryText() const
{
    return QStringLiteral("Вы назвали ") + tallyText(player) + QStringLiteral(", компьютер — ") +
           tallyText(computer) + QStringLiteral(", не названо ") + tallyText(unsaid) + u'.';
}

QString GameReview::longestUnsaidText() const
{
    const QStringList longest = longestUnsaid();
    // Must come before constFirst() below, which needs a list that is not empty.
    if (longest.isEmpty())
        return QStringLiteral("Все подходящие слова названы.");
    return QStringLiteral("Никто не назвал (") + letterCount(longest.constFirst().size()) +
           QStringLiteral("): ") + longest.join(QStringLiteral(", "));
}

QString GameReview::letterCount(qsizetype n)
{
    return counted(n, "буква", "буквы", "букв");
}
