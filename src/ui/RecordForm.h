#pragma once

#include "HonourBoard.h"
#include "Twips.h"

#include <QString>
#include <QWidget>

#include <array>

class QLabel;
class QRadioButton;
class QScreen;

// The honour board: the ten best results of one level at a time. The board
// is read when the window is created and not again while it is open.
class RecordForm : public QWidget
{
    Q_OBJECT
public:
    // `owner`: the window it stays in front of, without blocking it.
    RecordForm(const QString &recordsPath, const QScreen *screen, QWidget *owner = nullptr);

    const HonourBoard &board() const { return m_board; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void diffClick(int index, bool checked);
    void showRows();

    HonourBoard m_board;
    const QScreen *m_screen;
    TwipsPerPixel m_tpp;
    bool m_placed = false;
    std::array<QLabel *, 10> m_draw1{};
    std::array<QLabel *, 10> m_draw2{};
    std::array<QLabel *, 10> m_draw3{};
    std::array<QRadioButton *, 3> m_diff{};
};
