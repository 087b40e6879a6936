/*
 * Places top-level windows on a screen, working in twips and going to pixels at the end. Each
 * placement reads the screen's ratio and free area, allows for the window's frame, and moves the
 * window relative to the area's corner, which need not be at 0, 0.
 */
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QShortcut>

#include <algorithm>

namespace WindowPlacement {

namespace {

// The frame's thickness on each side. While the window system has not framed the window yet, both
// rectangles are the same and the margins are 0.
QMargins frameOf(QWidget *window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

} // namespace

void bringToFront(QWidget *window)
{
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}

void setOuterGeometry(QWidget *window, const QScreen *screen, const TwipRect &outerTwips,
                      bool fixedSize)
{
    const TwipsPerPixel tpp = Twips::perPixel(screen);
    const QRect area = Twips::screenArea(screen);
    const QRect outer = Twips::toPixels(outerTwips, tpp).translated(area.topLeft());
    const QMargins frame = frameOf(window);
    // Resizing sets the area inside the frame, while moving places the frame's corner; so the
    // frame is taken off the size but not off the position.
    const QSize inner(outer.width() - frame.left() - frame.right(),
                      outer.height() - frame.top() - frame.bottom());
    if (fixedSize)
        window->setFixedSize(inner);
    else
        window->resize(inner);
    window->move(outer.topLeft());
}

void centre(QWidget *window, const QScreen *screen, float clientWidthTwips, float clientHeightTwips)
{
    const TwipsPerPixel tpp = Twips::perPixel(screen);
    const QRect area = Twips::screenArea(screen);
    const QMargins frame = frameOf(window);
    const float W = static_cast<float>(area.width()) * tpp.x;
    const float H = static_cast<float>(area.height()) * tpp.y;
    const float outerW =
        clientWidthTwips + static_cast<float>(frame.left() + frame.right()) * tpp.x;
    const float outerH =
        clientHeightTwips + static_cast<float>(frame.top() + frame.bottom()) * tpp.y;
    // A window larger than the screen keeps its caption on it, where it can
    // still be taken hold of and closed.
    const int left = std::max(0, Twips::toPixels((W - outerW) / 2.0f, tpp.x));
    const int top = std::max(0, Twips::toPixels((H - outerH) / 2.0f, tpp.y));
    window->move(area.topLeft() + QPoint(left, top));
}

void sizeAndCentre(QWidget *window, const QScreen *screen, float heightShare)
{
    const TwipsPerPixel tpp = Twips::perPixel(screen);
    const QRect area = Twips::screenArea(screen);
    const float W = static_cast<float>(area.width()) * tpp.x;
    const float H = static_cast<float>(area.height()) * tpp.y;
    // With 15 twips a pixel, 1920 pixels are 28800 twips and give a third, 9600; 800 pixels give
    // 4500, as a third is only 4000. At 300 pixels the 90 % limit, 4050, wins over the 4500.
    const float width = std::min(W * 0.9f, std::max(W / 3.0f, 4500.0f));
    const float height = H * heightShare;
    window->resize(Twips::toPixels(width, tpp.x), Twips::toPixels(height, tpp.y));
    // The size just set is passed on in twips, and the frame comes on top of it there.
    centre(window, screen, width, height);
}

void closeOnEscape(QWidget *window)
{
    auto *closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    QObject::connect(closeKey, &QShortcut::activated, window, &QWidget::close);
}

} // namespace WindowPlacement
