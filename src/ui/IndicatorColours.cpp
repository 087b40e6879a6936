#include "IndicatorColours.h"

#include <QAbstractButton>
#include <QPalette>

namespace IndicatorColours {

void apply(QAbstractButton *button)
{
    QPalette palette = button->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        // The fill, the mark, and the window colour the styles darken for
        // the frame; the caption keeps the desktop's WindowText.
        palette.setColor(group, QPalette::Base, QColor(255, 255, 255));
        palette.setColor(group, QPalette::Text, QColor(0, 0, 0));
        palette.setColor(group, QPalette::Window, QColor(128, 128, 128));
    }
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(224, 224, 224));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(96, 96, 96));
    palette.setColor(QPalette::Disabled, QPalette::Window, QColor(128, 128, 128));
    button->setPalette(palette);
}

} // namespace IndicatorColours
