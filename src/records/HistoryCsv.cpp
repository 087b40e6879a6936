#include "HistoryCsv.h"

#include "GameRank.h"
#include "HistoryTexts.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

QString timeText(const QDateTime &time)
{
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                          : QString();
}

QString wordsOf(const QList<SaidWord> &said, Speaker speaker)
{
    QStringList texts;
    for (const SaidWord &w : said)
        if (w.speaker == speaker)
            texts << w.text;
    return texts.join(u' ');
}

QString row(const QStringList &fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &f : fields)
        quoted << HistoryCsv::field(f);
    return quoted.join(u',') + QStringLiteral("\r\n");
}

} // namespace

QString HistoryCsv::field(const QString &raw)
{
    // A spreadsheet runs a cell that begins with =, +, - or @ as a formula,
    // and one after a tab or a carriage return too: a main word or an own
    // word typed as "=1+2" would be run on opening the file. Such a field
    // gets a leading apostrophe, which the spreadsheet takes as "text" and
    // does not show. The program's own numbers (a margin of -3) are numbers.
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    const bool formula =
        !raw.isEmpty() && formulaStarts.contains(raw.front()) && !number.match(raw).hasMatch();
    QString text = formula ? u'\'' + raw : raw;
    const bool quote = text.contains(u',') || text.contains(u'"') || text.contains(u'\n') ||
                       text.contains(u'\r') || text.startsWith(u' ') || text.endsWith(u' ');
    if (!quote)
        return text;
    QString doubled = text;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

QByteArray HistoryCsv::encode(const QList<StoredGame> &games,
                              const QHash<qint64, QList<SaidWord>> &words)
{
    QString text = row(
        {QStringLiteral("Начало"), QStringLiteral("Конец"), QStringLiteral("Уровень"),
         QStringLiteral("Компьютер"), QStringLiteral("Секунд на ход"),
         QStringLiteral("Главное слово"), QStringLiteral("Очки игрока"),
         QStringLiteral("Очки компьютера"), QStringLiteral("Разница"), QStringLiteral("Итог"),
         QStringLiteral("Как закончилась"), QStringLiteral("Слово дня"), QStringLiteral("Повтор"),
         QStringLiteral("Слова игрока"), QStringLiteral("Слова компьютера"),
         QStringLiteral("Из архива"),
         // Added later, at the end, so that a reader of the older columns
         // finds them where they were.
         QStringLiteral("Возможные очки"), QStringLiteral("Ранг"), QStringLiteral("Подсказки")});
    for (const StoredGame &s : games) {
        const GameResult &g = s.game;
        const QList<SaidWord> said = words.value(s.id);
        text += row({timeText(g.startedAt), timeText(g.endedAt), HistoryTexts::level(g.level),
                     HistoryTexts::strength(g.strength), QString::number(g.timeLimit), g.mainWord,
                     QString::number(g.playerScore), QString::number(g.computerScore),
                     QString::number(g.margin()), HistoryTexts::result(g),
                     HistoryTexts::ending(g.ending),
                     g.isDaily() ? g.dailyDate.toString(Qt::ISODate) : QString(),
                     g.isDaily() ? (g.dailyReplay ? QStringLiteral("да") : QStringLiteral("нет"))
                                 : QString(),
                     wordsOf(said, Speaker::Player), wordsOf(said, Speaker::Computer),
                     g.isDaily() ? (g.dailyArchive ? QStringLiteral("да") : QStringLiteral("нет"))
                                 : QString(),
                     g.ranked() ? QString::number(g.possiblePoints) : QString(),
                     g.ranked() ? GameRank::ladder().value(g.rank).name : QString(),
                     QString::number(g.hints)});
    }
    return text.toUtf8();
}
