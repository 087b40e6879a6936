/*
 * Keeps one ring per window and moves it to the control that gains focus by making it that
 * control's child. As a child it is clipped to the control, moves with it and is deleted with it;
 * the filter on the control tells it of a new size.
 */
#include "FocusRing.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

#include <memory>

void FocusRing::installOn(QWidget *window)
{
    // The ring goes with the control it surrounds; a new one is made when
    // that control is gone.
    auto ring = std::make_shared<QPointer<FocusRing>>();
    connect(qApp, &QApplication::focusChanged, window, [window, ring](QWidget *, QWidget *now) {
        if (!now || now == window || now->window() != window)
            return;
        // The guarded pointer turns null when the ring was deleted along with its control.
        if (!*ring)
            *ring = new FocusRing(now);
        (*ring)->surround(now);
    });
}

FocusRing::FocusRing(QWidget *target)
    : QFocusFrame(target)
{
    setObjectName(QStringLiteral("FocusRing"));
}

void FocusRing::surround(QWidget *target)
{
    if (QWidget *old = parentWidget(); old && old != target)
        old->removeEventFilter(this);
    if (parentWidget() != target)
        setParent(target);
    target->installEventFilter(this);
    setGeometry(target->rect());
    raise();
    // Needed after each move, since setParent hides a widget.
    show();
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return false;
}

void FocusRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect outer = rect();
    const QRect inner = outer.adjusted(BandWidth, BandWidth, -BandWidth, -BandWidth);
    const auto band = [&painter](const QRect &r, const QColor &colour) {
        painter.fillRect(QRect(r.left(), r.top(), r.width(), BandWidth), colour);
        // QRect's bottom is the last row inside: with a height of 20 it is 19, and the band fills
        // rows 18 and 19.
        painter.fillRect(QRect(r.left(), r.bottom() - BandWidth + 1, r.width(), BandWidth), colour);
        painter.fillRect(QRect(r.left(), r.top(), BandWidth, r.height()), colour);
        painter.fillRect(QRect(r.right() - BandWidth + 1, r.top(), BandWidth, r.height()), colour);
    };
    band(outer, Qt::white);
    band(inner, Qt::black);
}
