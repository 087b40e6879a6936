#include "GameRank.h"

#include "GameReview.h"

#include <QLocale>

#include <algorithm>

const QList<GameRank::Step> &GameRank::ladder()
{
    // Set with simulated players (kronslov-rank-sim, bench/rank): a new
    // player, who says a few short words a game and loses to either computer,
    // is Новичок or Ученик, and climbs to Любитель and Знаток as words come
    // more easily; Эрудит and Гений ask for a third of the points and more,
    // which only a player who knows most of the dictionary finds.
    static const QList<Step> steps{
        {QStringLiteral("Новичок"), 0},   {QStringLiteral("Ученик"), 15},
        {QStringLiteral("Любитель"), 40}, {QStringLiteral("Знаток"), 70},
        {QStringLiteral("Мастер"), 120},  {QStringLiteral("Эрудит"), 200},
        {QStringLiteral("Гений"), 350},
    };
    return steps;
}

int GameRank::indexOf(qsizetype points, qsizetype possible)
{
    if (possible <= 0 || points <= 0)
        return 0;
    // In integers: share >= permille / 1000.
    const qsizetype scaled = std::min(points, possible) * 1000;
    int reached = 0;
    for (int i = 0; i < ladder().size(); ++i) {
        if (scaled >= qsizetype{ladder()[i].permille} * possible)
            reached = i;
    }
    return reached;
}

QString GameRank::nameOf(qsizetype points, qsizetype possible)
{
    return ladder()[indexOf(points, possible)].name;
}

qsizetype GameRank::possiblePoints(const GameReview &review)
{
    return review.player.points + review.computer.points + review.unsaid.points;
}

int GameRank::indexOf(const GameReview &review)
{
    return indexOf(review.player.points, possiblePoints(review));
}

QString GameRank::text(int index)
{
    return QStringLiteral("ранг: ") + ladder().value(index, ladder().first()).name;
}

QString GameRank::summary(const GameReview &review)
{
    const qsizetype possible = possiblePoints(review);
    const qsizetype points = review.player.points;
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const double share = possible > 0 ? 100.0 * double(std::min(points, possible)) / possible : 0;
    // A no-break space before the per cent sign, as the statistics write it.
    QString text = QStringLiteral("Ранг: %1 — ваши очки: %2 из %3 возможных (%4\u00A0%)")
                       .arg(ladder()[indexOf(review)].name)
                       .arg(points)
                       .arg(possible)
                       .arg(russian.toString(share, 'f', 1));
    if (review.hints > 0)
        text += QStringLiteral(", подсказок: %1").arg(review.hints);
    return text;
}
