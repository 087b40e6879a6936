/*
 * Makes a wrapped label that shows markup as plain characters; the parent owns it.
 */
#include "PlainLabel.h"

#include <QLabel>

QLabel *plainLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}
