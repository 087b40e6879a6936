#include "TypedMainWord.h"

#include "DataFile.h"
#include "Dictionary.h"
#include "TypedWord.h"

MainWordDecision TypedMainWord::decide(const QString &typed, const MainWordsRead &list)
{
    const QString word = TypedWord::dictionaryForm(typed);
    if (word.size() < 4)
        return MainWordDecision::refused(QStringLiteral("Слишком маленькое слово!"));
    // A main word is a word: it fits the dictionary's longest.
    if (word.size() > Dictionary::MaxLength)
        return MainWordDecision::refused(
            QStringLiteral("Слишком длинное слово! В главном слове может быть не "
                           "больше %1 букв.")
                .arg(Dictionary::MaxLength));
    // Only letters, even in a word the list already holds: "12345", "----"
    // or a soft hyphen inside would never be a word to find words in.
    switch (TypedWord::lettersOf(word)) {
    case TypedWord::Letters::Word:
        break;
    case TypedWord::Letters::NotLetters:
        return MainWordDecision::refused(
            QStringLiteral("В главном слове могут быть только буквы!"));
    case TypedWord::Letters::MixedAlphabets:
        return MainWordDecision::refused(
            QStringLiteral("В главном слове смешаны русские и латинские буквы!"));
    }
    // A missing file simply holds no words yet; one that is there but cannot
    // be read must not be appended to blindly.
    if (list.status == MainWordsRead::Status::Failed)
        return MainWordDecision::refused(list.error);
    if (list.items().contains(word))
        return MainWordDecision::chosen(word);
    // Written as a line, the word has to read back as exactly itself, or it
    // would never be found again and would spoil the list.
    if (!DataFile::canHoldItem(word))
        return MainWordDecision::refused(
            QStringLiteral("Это слово нельзя записать в список главных слов: уберите знаки "
                           "препинания, кавычки, пробелы в начале и в конце и буквы не из "
                           "русского и латинского алфавитов."));
    return {MainWordDecision::Kind::Asking,
            word,
            {QStringLiteral("Добавить это слово в базу данных новых слов? Проверьте правильность "
                            "ввода и отсутствие знаков препинания."),
             QStringLiteral("Добавление слова")},
            {}};
}
