#pragma once

#include "Twips.h"

#include <QWidget>

class QLabel;
class QScreen;

// The about window: a picture with three short texts, sized to the screen when
// it is created. A click anywhere in it closes it.
class AboutWindow : public QWidget
{
    Q_OBJECT
public:
    // `owner`: the window it stays in front of, without blocking it.
    explicit AboutWindow(const QScreen *screen, QWidget *owner = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    const QScreen *m_screen;
    TwipRect m_outer;
    bool m_placed = false;
};
