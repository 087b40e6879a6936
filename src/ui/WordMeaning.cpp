/*
 * Offers a word's article from a list's context menu. The view's request leads to the row's word,
 * the word to a menu entry, and the entry to the browser, with a message box as the way out when
 * that fails.
 */
#include "WordMeaning.h"

#include "Boxes.h"

#include <QAbstractItemView>
#include <QDesktopServices>
#include <QMenu>

namespace WordMeaning {

QUrl articleUrl(const QString &word)
{
    // The word is encoded before it joins the address, so an & or # in it stays part of the
    // search: «Кот» ends as %D0%BA%D0%BE%D1%82. Taking the whole as already encoded keeps those %
    // signs from being encoded again.
    return QUrl::fromEncoded(QByteArrayLiteral("https://ru.wiktionary.org/w/index.php?search=") +
                                 QUrl::toPercentEncoding(word.toLower()),
                             QUrl::StrictMode);
}

QString menuText(const QString &word)
{
    return QStringLiteral("Что значит «%1»?").arg(word);
}

void open(QWidget *owner, const QString &word)
{
    const QUrl url = articleUrl(word);
    if (QDesktopServices::openUrl(url))
        return;
    // The address as a reader reads it, in Cyrillic, and one button to copy it.
    Boxes::messageWithCopy(owner,
                           QStringLiteral("Не удалось открыть браузер, чтобы показать, что значит "
                                          "«%1». Откройте эту страницу сами:\n%2")
                               .arg(word, url.toDisplayString()),
                           QStringLiteral("Копировать адрес"), url.toDisplayString());
}

void addMenu(QAbstractItemView *view, std::function<QString(const QModelIndex &)> wordAt)
{
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, view,
                     [view, wordAt = std::move(wordAt)](const QPoint &pos) {
                         // Off the rows the index is invalid, and `wordAt` has to cope with that.
                         // The position is in the viewport's coordinates, hence the viewport's
                         // mapping below.
                         const QString word = wordAt(view->indexAt(pos));
                         if (word.isEmpty())
                             return;
                         // Shown without waiting, and gone once closed.
                         auto *menu = new QMenu(view);
                         menu->setObjectName(QStringLiteral("MeaningMenu"));
                         menu->setAttribute(Qt::WA_DeleteOnClose);
                         // An entry's text takes & for its shortcut key:
                         // doubled, the word's own & is shown as itself.
                         QString entry = menuText(word);
                         entry.replace(u'&', QStringLiteral("&&"));
                         // The entry keeps its own copy of the word, so it opens what was clicked
                         // even if the row changes meanwhile.
                         menu->addAction(entry, view, [view, word] { open(view->window(), word); });
                         menu->popup(view->viewport()->mapToGlobal(pos));
                     });
}

} // namespace WordMeaning
