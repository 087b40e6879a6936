#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// The main window's own colours, and how a control is given them.
namespace BoardColours {

inline const QColor Yellow(255, 255, 0);
inline const QColor Green(0, 255, 0);
inline const QColor Red(255, 0, 0);
inline const QColor Black(0, 0, 0);
inline const QColor LightYellow(255, 255, 192);
inline const QColor Navy(0, 0, 128);
inline const QColor White(255, 255, 255);

inline void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// A background of the board's own comes with its text colour, so that a dark
// desktop's light text never lands on it; the selection too is the board's,
// white on navy, readable on the light yellow around it.
inline void setBaseColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Text, Black);
    palette.setColor(QPalette::Highlight, Navy);
    palette.setColor(QPalette::HighlightedText, White);
    widget->setPalette(palette);
}

} // namespace BoardColours
