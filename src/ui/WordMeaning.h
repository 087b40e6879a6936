#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QAbstractItemView;
class QModelIndex;
class QWidget;

// What a word means, one click away: its article in the Russian Wiktionary,
// opened in the player's browser. The wiki's search opens the article when
// one has that title and lists the results otherwise, which also finds the
// spelling with ё that the dictionary folds to е.
namespace WordMeaning {

// https://ru.wiktionary.org/w/index.php?search= and the word in lower case,
// percent-encoded as UTF-8.
QUrl articleUrl(const QString &word);

// "Что значит «слово»?"
QString menuText(const QString &word);

// Opens the article; when no browser takes it, a box says so and gives the
// address to open by hand.
void open(QWidget *owner, const QString &word);

// Gives `view` a context menu with the entry of the word of the row under
// the pointer, as `wordAt` names it; no menu where it names none.
void addMenu(QAbstractItemView *view, std::function<QString(const QModelIndex &)> wordAt);

} // namespace WordMeaning
