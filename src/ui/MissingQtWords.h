#pragma once

#include <QTranslator>

// The few texts of Qt's file dialog that Qt's Russian translation lacks:
// the kinds of entry its list shows ("Folder", "File", "Drive"), which moved
// to a class of their own the translation has not caught up with.
class MissingQtWords : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override;
};
