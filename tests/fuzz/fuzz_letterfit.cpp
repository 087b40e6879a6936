// The letter-fit test and the dictionary's indexed searches against the plain
// algorithms.
//
// Input: a list of words over a small alphabet chosen to make fits common,
// with the characters whose upper case is longer than themselves (ß, ﬁ) or
// another letter's (ı, ς, ё) and any UTF-16 code unit by escape. The first
// word is the main word, the rest the dictionary in file order. For the main
// word and a few dictionary words taken as main words, countFits,
// fittingWords and findLongestUnsaid (for several caps and said words) must
// give the plain algorithms' answers, and LetterFit::fits must agree with the
// plain test for every word.
#include "Dictionary.h"
#include "FuzzCheck.h"
#include "LetterFit.h"
#include "ReferenceAlgorithms.h"
#include "UsedWordList.h"

#include <cstdint>

namespace {

const char16_t kAlphabet[] = u"аАбБвВеЕёЁоОaAbB -ßﬁıςσİ";
constexpr int kLetters = sizeof kAlphabet / sizeof kAlphabet[0] - 1;
static_assert(kLetters == 24);

QStringList wordsOf(const std::uint8_t *data, std::size_t size)
{
    QStringList words{QString()};
    for (std::size_t i = 0; i < size; ++i) {
        const int symbol = data[i] % 32;
        if (symbol < kLetters) {
            words.last() += QChar(kAlphabet[symbol]);
        } else if (symbol < 30) {
            words << QString();
        } else if (i + 2 < size) {
            words.last() += QChar(char16_t(data[i + 1] | (data[i + 2] << 8)));
            i += 2;
        }
    }
    return words;
}

QStringList referenceFitting(const Reference::Dictionary &dictionary, const QString &mainWord)
{
    QStringList fitting;
    for (int length = 30; length >= 2; --length) {
        for (const QString &word : dictionary.Words[length]) {
            if (Reference::CanMakeWord(mainWord, word))
                fitting << word;
        }
    }
    return fitting;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QStringList words = wordsOf(data, size);
    const QString mainWord = words.first();
    const QStringList entries = words.mid(1);

    Dictionary dictionary;
    Reference::Dictionary reference;
    for (const QString &word : entries) {
        FUZZ_CHECK(dictionary.addToTable(word) == Dictionary::isStorableLength(word.size()));
        reference.add(word);
    }

    QStringList queries{mainWord, mainWord.toUpper(), mainWord.toLower()};
    queries += entries.mid(0, 3);
    for (const QString &query : std::as_const(queries)) {
        for (const QString &word : entries)
            FUZZ_CHECK(LetterFit::fits(query, word) == Reference::CanMakeWord(query, word),
                       "main word", query, "word", word);

        FUZZ_CHECK(dictionary.countFits(query) == Reference::countFits(reference, query),
                   "main word", query, "dictionary", entries);

        const QStringList fitting = referenceFitting(reference, query);
        FUZZ_CHECK(dictionary.fittingWords(query) == fitting, "main word", query, "fitting",
                   dictionary.fittingWords(query), "expected", fitting);

        // Said words: every other fitting word, and one word that never fits.
        QStringList said;
        UsedWordList used;
        for (qsizetype i = 0; i < fitting.size(); i += 2) {
            said << fitting[i];
            used.append(fitting[i]);
        }
        said << QStringLiteral("ЯЯЯ");
        used.append(QStringLiteral("ЯЯЯ"));
        for (const int cap : {int(query.size()), 0, 1, 2, 3, 5, 30, 31, 1000}) {
            const QString expected = Reference::findLongestUnsaid(reference, query, cap, said);
            const QString found = dictionary.findLongestUnsaid(query, cap, used);
            FUZZ_CHECK(found == expected, "main word", query, "found", found, "expected", expected);
            FUZZ_CHECK(dictionary.findLongestUnsaid(query, cap, UsedWordList()) ==
                           Reference::findLongestUnsaid(reference, query, cap, {}),
                       "main word", query);
        }
    }
    return 0;
}
