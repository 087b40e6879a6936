/*
 * Turns the statistics' figures into the Russian texts the player reads: table headers, table rows
 * and summary sentences. The functions keep no state beyond constants, and each result depends
 * only on the figures passed in. A dash stands where there is no figure to give, so that it is not
 * taken for a zero.
 */
#include "StatsTexts.h"

#include <QLocale>

namespace {

// Fixed to Russian whatever the system's language, so that decimals have a comma to match the
// texts.
const QLocale Russian(QLocale::Russian, QLocale::Russia);

// A negative number brings its own minus and zero takes no sign: 5 gives "+5", 0 gives "0", -3
// gives "-3".
QString signedText(int margin)
{
    return margin > 0 ? u'+' + QString::number(margin) : QString::number(margin);
}

QString optionalMargin(const std::optional<int> &margin)
{
    return margin ? signedText(*margin) : QStringLiteral("—");
}

// A no-break space between the number and its sign, which never part at a line's end.
const QChar NoBreakSpace(0x00A0);

// Takes a share from 0 to 1 and rounds to whole percents: 0.667 gives 67.
QString percent(double share)
{
    return Russian.toString(share * 100.0, 'f', 0) + NoBreakSpace + u'%';
}

} // namespace

// The long ones in two lines, so that the table fits the window on a small
// screen.
const QStringList &StatsTexts::tallyHeaders()
{
    static const QStringList headers{
        QStringLiteral("Уровень"),       QStringLiteral("Компьютер"),
        QStringLiteral("Сыграно"),       QStringLiteral("Победы"),
        QStringLiteral("Поражения"),     QStringLiteral("Ничьи"),
        QStringLiteral("Доля\nпобед"),   QStringLiteral("Лучшая\nразница"),
        QStringLiteral("Средние\nочки"), QStringLiteral("Серия\nпобед"),
        QStringLiteral("Лучшая\nсерия"), QStringLiteral("Прервано")};
    return headers;
}

// The twelve values stand in the order of tallyHeaders(); a column added or moved there must be
// changed here too.
QStringList StatsTexts::tallyRow(const HistoryStats::Tally &t, const QString &level,
                                 const QString &strength)
{
    // Without finished games a rate or an average has no meaning and is shown as a dash, while the
    // plain counts still show zero.
    const bool any = t.finished > 0;
    return {level,
            strength,
            QString::number(t.finished),
            QString::number(t.won),
            QString::number(t.lost),
            QString::number(t.drawn),
            any ? percent(t.winRate()) : QStringLiteral("—"),
            optionalMargin(t.bestMargin),
            any ? Russian.toString(t.averagePoints(), 'f', 1) : QStringLiteral("—"),
            QString::number(t.currentRun),
            QString::number(t.longestRun),
            QString::number(t.cutShort)};
}

QString StatsTexts::summary(const HistoryStats::Tally &all)
{
    // Games cut short count here as well, so a player who has only those sees the figures and not
    // the sentence about having none.
    return all.finished + all.cutShort == 0
               ? QStringLiteral("Сыгранных игр пока нет.")
               : QStringLiteral("Сыграно до конца: %1, прервано: %2. Прерванные игры не входят "
                                "ни в долю побед, ни в серии, ни в средние очки.")
                     .arg(all.finished)
                     .arg(all.cutShort);
}

QString StatsTexts::daily(const HistoryStats::Daily &d)
{
    if (d.days == 0)
        return QStringLiteral("Слово дня: зачтённых игр пока нет.");
    return QStringLiteral("Слово дня: зачтено дней — %1, выиграно — %2; дней подряд с победой — "
                          "%3 (лучшая серия — %4); дней подряд сыграно — %5 (лучшая серия — %6); "
                          "лучший результат — %7 (%8).")
        .arg(d.days)
        .arg(d.won)
        .arg(d.currentRun)
        .arg(d.longestRun)
        .arg(d.played.current)
        .arg(d.played.longest)
        .arg(optionalMargin(d.bestMargin), d.bestDate.toString(QStringLiteral("dd.MM.yyyy")));
}

QString StatsTexts::collectionPending()
{
    return QStringLiteral("Считаю коллекцию слов...");
}

QString StatsTexts::collection(const HistoryStats::Collection &c)
{
    if (c.words == 0)
        return QStringLiteral("Ваша коллекция слов пока пуста.");
    // A dictionary without words gives a share of zero instead of a division by zero. With 1500 of
    // 60000 words known the share is 0.025, shown as 2,50.
    const double share =
        c.dictionaryWords > 0 ? double(c.inDictionary) / double(c.dictionaryWords) : 0.0;
    return QStringLiteral("Ваша коллекция — разных слов, названных вами за все игры: %1; самое "
                          "длинное — %2. Словарь сейчас знает из них %3, это %4%5% его слов "
                          "(всего в словаре: %6).")
        .arg(c.words)
        .arg(c.longest)
        .arg(c.inDictionary)
        .arg(Russian.toString(share * 100.0, 'f', 2), QString(NoBreakSpace),
             Russian.toString(c.dictionaryWords));
}
