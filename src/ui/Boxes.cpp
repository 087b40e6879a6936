#include "Boxes.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

// A window that goes when it is closed (the new-game dialog, the side
// windows) may close while a box over it waits for the player: a waiting
// hard start that ends closes the dialog, and its deletion then runs inside
// the box's own event loop. A box is never that window's child, or it would
// go with it; it belongs to the nearest window above that stays.
QWidget *lasting(QWidget *window)
{
    while (window && window->testAttribute(Qt::WA_DeleteOnClose) && window->parentWidget())
        window = window->parentWidget()->window();
    return window && window->testAttribute(Qt::WA_DeleteOnClose) ? nullptr : window;
}

QWidget *parentFor(QWidget *owner)
{
    if (QWidget *active = lasting(QApplication::activeWindow()))
        return active;
    return lasting(owner ? owner->window() : nullptr);
}

// A box lives on the heap: should its parent go all the same, the box goes
// with it and exec() returns as if cancelled, where one on the stack would
// be freed twice.
template <typename Box>
struct HeapBox {
    QPointer<Box> box;
    explicit HeapBox(Box *b)
        : box(b)
    {}
    ~HeapBox() { delete box.data(); }
    HeapBox(const HeapBox &) = delete;
    HeapBox &operator=(const HeapBox &) = delete;
    int exec() { return box->exec(); }
};

} // namespace

namespace Boxes {

void message(QWidget *owner, const QString &text, const QString &title)
{
    HeapBox box(new QMessageBox(QMessageBox::NoIcon,
                                title.isEmpty() ? QGuiApplication::applicationDisplayName() : title,
                                text, QMessageBox::Ok, parentFor(owner)));
    box.exec();
}

bool question(QWidget *owner, const QString &text, const QString &title, bool defaultNo)
{
    HeapBox box(new QMessageBox(QMessageBox::NoIcon, title, text,
                                QMessageBox::Yes | QMessageBox::No, parentFor(owner)));
    if (defaultNo)
        box.box->setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void messageWithCopy(QWidget *owner, const QString &text, const QString &copyCaption,
                     const QString &copied)
{
    HeapBox box(new QMessageBox(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(),
                                text, QMessageBox::Ok, parentFor(owner)));
    box.box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPushButton *copy = box.box->addButton(copyCaption, QMessageBox::ActionRole);
    box.box->setDefaultButton(QMessageBox::Ok);
    box.exec();
    if (box.box && box.box->clickedButton() == copy)
        QGuiApplication::clipboard()->setText(copied);
}

QString askText(QWidget *owner, const QString &prompt, const QString &title)
{
    HeapBox dialog(new QInputDialog(parentFor(owner)));
    dialog.box->setInputMode(QInputDialog::TextInput);
    dialog.box->setWindowTitle(title);
    dialog.box->setLabelText(prompt);
    dialog.box->setTextValue(QString());
    if (dialog.exec() != QDialog::Accepted || !dialog.box)
        return QString();
    return dialog.box->textValue();
}

} // namespace Boxes
