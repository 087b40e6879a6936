/*
 * Keeps a list's selection and its current entry apart: show selects the last entry, and a focus
 * filter makes the selected entry current later.
 */
#include "LastEntry.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QListWidget>

namespace LastEntry {

namespace {

// Before the list's own focus handling, which would otherwise make its
// first entry current.
class FocusFollower : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            auto *list = static_cast<QListWidget *>(watched);
            const QModelIndexList picked = list->selectionModel()->selectedIndexes();
            // NoUpdate moves the current entry alone and leaves the selection as it is.
            if (!picked.isEmpty() && picked.constFirst() != list->currentIndex())
                list->selectionModel()->setCurrentIndex(picked.constFirst(),
                                                        QItemSelectionModel::NoUpdate);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void show(QListWidget *list)
{
    // An empty list gives -1, for which there is no item, and nothing is done.
    const int last = list->count() - 1;
    QListWidgetItem *item = list->item(last);
    if (!item)
        return;
    if (list->hasFocus()) {
        list->setCurrentRow(last);
    } else {
        list->selectionModel()->select(list->model()->index(last, 0),
                                       QItemSelectionModel::ClearAndSelect);
    }
    list->scrollToItem(item);
}

void followOnFocus(QListWidget *list)
{
    // The list owns the filter and deletes it; call this once per list, as each call adds another.
    list->installEventFilter(new FocusFollower(list));
}

} // namespace LastEntry
