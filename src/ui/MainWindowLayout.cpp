#include "MainWindowLayout.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

MainWindowLayout MainWindowLayout::forScreen(float W, float H, float px, float py,
                                             const std::vector<ButtonStrip> &strips)
{
    MainWindowLayout layout;
    layout.fitToScreen(W, H, px, py);
    layout.placeYesNo(px);
    layout.placeFinish(py);
    layout.placeNextWord(px, py);
    layout.placeRank();
    layout.placeExtraButtons(strips, px, py);
    return layout;
}

void MainWindowLayout::fitToScreen(float W, float H, float px, float py)
{
    // The background covers the whole screen.
    Image1.width = W;
    Image1.height = H;

    // On a screen exactly 640 pixels wide the button column is made lower
    // and wider, and the banner's font smaller.
    const float widthInPixels = W / px;
    if (widthInPixels == 640.0f) {
        for (TwipRect *b : {&Say, &Pass, &About, &NewGame, &Record})
            b->height = b->height / 1.5f;
        for (TwipRect *b : {&NewGame, &Record, &Say, &About, &Pass})
            b->width = b->width * 1.3f;
        MainWordPoints = 22.0f;
    }

    // The banner and the status line span the screen; the word box and its
    // caption stand on the status line.
    MainWord.width = W;
    Status.width = W;
    Status.top = H - Status.height - 30.0f * py;
    myword.top = Status.top - myword.height;
    Label3.top = myword.top - myword.height;

    // The button column is centred, the two lists fill either side.
    NewGame.left = (W - NewGame.width) / 2.0f;
    Say.left = NewGame.left;
    Pass.left = NewGame.left;
    About.left = NewGame.left;
    Record.left = NewGame.left;
    List1.width = NewGame.left - 20.0f * px;
    List2.width = List1.width;
    List2.left = NewGame.left + NewGame.width + 10.0f * px;

    // The lists reach down to the score lines.
    List1.height = H - List1.top - Status.height - myword.height - 3.0f * Score1.height;
    List2.height = List1.height;
    Score1.top = List1.top + List1.height;
    Score2.top = Score1.top;

    // The column's buttons spread between the top and the bottom of the lists.
    About.top = List1.top + List1.height - About.height;
    Say.top = NewGame.top + (About.top - NewGame.top - Say.height) / 2.0f;
    Pass.top = Say.top + Say.height + 20.0f * py;
    Record.top = About.top - About.height - 10.0f * py;

    // The computer's score and caption line up with its list; the word box is
    // as wide as the player's list.
    Score2.left = List2.left;
    Label2.left = List2.left;
    myword.width = List1.width;

    // The seconds right below `NewGame`, the sound switch right below `About`,
    // both centred in the column.
    BTime.top = NewGame.top + NewGame.height;
    BTime.left = NewGame.left + (NewGame.width - BTime.width) / 2.0f;
    Snd.top = About.top + About.height;
    Snd.left = About.left + (About.width - Snd.width) / 2.0f;
}

void MainWindowLayout::placeYesNo(float px)
{
    const float stripTop = Score2.top + Score2.height;
    const float stripHeight = Status.top - stripTop;
    float top = stripTop + (stripHeight - Yes.height) / 2.0f;
    if (top < stripTop)
        top = stripTop;
    Yes.left = List2.left;
    Yes.top = top;
    No.left = Yes.left + Yes.width + 20.0f * px;
    No.top = top;
}

void MainWindowLayout::placeFinish(float py)
{
    const float spaceTop = Pass.top + Pass.height;
    const float space = Record.top - spaceTop;
    Finish.left = Pass.left;
    Finish.width = Pass.width;
    // A pixel kept free above and below at the least, so that the button
    // never touches its neighbours.
    const float room = std::max(0.0f, space - 2.0f * py);
    Finish.height = std::min(Pass.height, room);
    Finish.top = spaceTop + (space - Finish.height) / 2.0f;
}

void MainWindowLayout::placeNextWord(float px, float py)
{
    // The caption row right of the computer's caption, clear of the banner
    // above and the list below by a pixel.
    NextWord.left = Label2.left + Label2.width + 4.0f * px;
    NextWord.width = List2.left + List2.width - NextWord.left;
    NextWord.top = MainWord.top + MainWord.height + py;
    NextWord.height = List2.top - py - NextWord.top;
}

void MainWindowLayout::placeRank()
{
    Rank.left = List2.left;
    Rank.width = List2.width;
    Rank.top = Yes.top;
    Rank.height = Yes.height;
}

std::pair<float, float> MainWindowLayout::stripOf(ButtonStrip strip) const
{
    switch (strip) {
    case ButtonStrip::AboveNewGame: {
        const float top = MainWord.top + MainWord.height;
        return {top, NewGame.top - top};
    }
    case ButtonStrip::BelowSeconds: {
        const float top = BTime.top + BTime.height;
        return {top, Say.top - top};
    }
    case ButtonStrip::BelowSound:
        break;
    }
    float top = Snd.top + Snd.height;
    // The word box's caption keeps its first width, which on a narrow screen
    // reaches into the column.
    if (Label3.left + Label3.width > NewGame.left)
        top = std::max(top, Label3.top + Label3.height);
    return {top, Status.top - top};
}

namespace {

// `count` buttons one above the other in a strip of `height` twips from `top`.
struct Stack {
    float top = 0;
    float height = 0;
    float between = 0;
};

Stack stackIn(float top, float height, int count, float buttonHeight, float py)
{
    const float n = static_cast<float>(count);
    const float minSpace = std::max(py, height / 30.0f);
    const float h = std::min(buttonHeight, (height - (n + 1.0f) * minSpace) / n);
    const float between = std::min(10.0f * py, std::max(minSpace, (height - n * h) / (n + 1.0f)));
    return {top + (height - n * h - (n - 1.0f) * between) / 2.0f, h, between};
}

} // namespace

void MainWindowLayout::placeExtraButtons(const std::vector<ButtonStrip> &strips, float px, float py)
{
    extra.assign(strips.size(), TwipRect{});
    std::vector<std::size_t> overflow;
    for (const ButtonStrip strip :
         {ButtonStrip::AboveNewGame, ButtonStrip::BelowSeconds, ButtonStrip::BelowSound}) {
        std::vector<std::size_t> rows;
        for (std::size_t i = 0; i < strips.size(); ++i)
            if (strips[i] == strip)
                rows.push_back(i);
        const auto [top, height] = stripOf(strip);
        // As many as stay readable; the later rows of the table move out.
        while (!rows.empty() &&
               stackIn(top, height, static_cast<int>(rows.size()), NewGame.height, py).height <
                   MinButtonPixels * py) {
            overflow.insert(overflow.begin(), rows.back());
            rows.pop_back();
        }
        if (rows.empty())
            continue;
        const Stack stack = stackIn(top, height, static_cast<int>(rows.size()), NewGame.height, py);
        for (std::size_t k = 0; k < rows.size(); ++k)
            extra[rows[k]] = {NewGame.left,
                              stack.top + static_cast<float>(k) * (stack.height + stack.between),
                              NewGame.width, stack.height};
    }
    // Beside the answers, in their strip and at their height.
    for (std::size_t i = 0; i < strips.size(); ++i) {
        if (strips[i] != ButtonStrip::BesideAnswers)
            continue;
        // On the column's grid of pixels, so that it rounds to its width.
        const auto onGrid = [&](float at) {
            return NewGame.left + std::ceil((at - NewGame.left) / px) * px;
        };
        const float left = onGrid(No.left + No.width + 20.0f * px);
        const bool room = left + NewGame.width <= List2.left + List2.width;
        extra[i] = {room ? left : onGrid(Yes.left), Yes.top, NewGame.width,
                    std::min(Yes.height, NewGame.height)};
    }
    // The caption row, beside "ВЫ:", from the player's list's right edge leftwards.
    const float top = MainWord.top + MainWord.height;
    const Stack row = stackIn(top, List1.top - top, 1, NewGame.height, py);
    float right = List1.left + List1.width;
    std::sort(overflow.begin(), overflow.end());
    // As wide as the column's buttons where all fit beside the caption,
    // narrower where they do not (a screen 640 pixels wide), clear of it.
    const float n = static_cast<float>(overflow.size());
    const float room = right - (Label1.left + Label1.width) - 2.0f * px - (n - 1.0f) * 10.0f * px;
    const float width =
        n > 0 ? std::min(NewGame.width, std::floor(room / n / px) * px) : NewGame.width;
    for (const std::size_t i : overflow) {
        // A whole number of pixels left of the column's buttons, so that it
        // rounds to their width in pixels too.
        const float left = NewGame.left - std::ceil((NewGame.left - (right - width)) / px) * px;
        extra[i] = {left, row.top, width, row.height};
        right = left - 10.0f * px;
    }
}
