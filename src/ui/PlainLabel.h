#pragma once

#include <QString>

class QLabel;
class QWidget;

// A side window's label: plain text, wrapped, found by its object name.
QLabel *plainLabel(QWidget *parent, const char *name, const QString &text = QString());
