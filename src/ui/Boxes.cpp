#include "Boxes.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace {

QWidget *parentFor(QWidget *owner)
{
    QWidget *active = QApplication::activeWindow();
    return active ? active : owner;
}

} // namespace

namespace Boxes {

void message(QWidget *owner, const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon,
                    title.isEmpty() ? QGuiApplication::applicationDisplayName() : title, text,
                    QMessageBox::Ok, parentFor(owner));
    box.exec();
}

bool question(QWidget *owner, const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No,
                    parentFor(owner));
    return box.exec() == QMessageBox::Yes;
}

QString askText(QWidget *owner, const QString &prompt, const QString &title)
{
    QInputDialog dialog(parentFor(owner));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(QString());
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.textValue();
}

} // namespace Boxes
