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
class HonourBoardWindow : public QWidget
{
    Q_OBJECT
public:
    // `owner`: the window it stays in front of, without blocking it.
    HonourBoardWindow(const QString &recordsPath, const QScreen *screen, QWidget *owner = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void levelToggled(int index, bool checked);
    void showRows();

    HonourBoard m_board;
    const QScreen *m_screen;
    TwipsPerPixel m_tpp;
    bool m_placed = false;
    std::array<QLabel *, 10> m_margins{};
    std::array<QLabel *, 10> m_words{};
    std::array<QLabel *, 10> m_names{};
    std::array<QRadioButton *, 3> m_levels{};
};
