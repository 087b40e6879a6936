/*
 * Builds a fixed-size window from one picture and three text labels laid out by hand. The
 * constructor works in twips, taking the picture's size from the screen's area and stacking the
 * labels below it, and converts to pixels only when it sets a geometry. The outer rectangle it
 * computes is kept until the first show, which places the window; a left click closes the window
 * and so deletes it.
 */
#include "AboutWindow.h"

#include "PictureJob.h"
#include "ProgramIcon.h"
#include "WindowFonts.h"
#include "WindowPlacement.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include <initializer_list>

namespace {

constexpr float Label1Height = 375;
constexpr float Label2Height = 1815;

} // namespace

AboutWindow::AboutWindow(const QScreen *screen, QWidget *owner)
    : QWidget(owner, WindowPlacement::SideWindowFlags | Qt::MSWindowsFixedSizeDialogHint)
    , m_screen(screen)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("Об игре Кронслов"));
    setWindowIcon(ProgramIcon::icon());
    // Closing deletes the object, so it has to be created with new, and a pointer to it must not
    // be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    WindowPlacement::closeOnEscape(this);
    setFont(WindowFonts::windowDefault());

    const TwipsPerPixel tpp = Twips::perPixel(screen);
    const QRect area = Twips::screenArea(screen);
    const float W = static_cast<float>(area.width()) * tpp.x;
    const float H = static_cast<float>(area.height()) * tpp.y;

    // The picture takes 60% of the area's width and half its height: 1920 by 1080 pixels at 15
    // twips each give W 28800 and H 16200, so 17280 by 8100.
    const TwipRect image{0, 0, W / 2.0f * 1.2f, H / 2.0f};
    const TwipRect label1{120, image.height, 6495, Label1Height};
    const float bandTop = label1.top + label1.height;
    const TwipRect label2{120, bandTop, 2295, Label2Height};
    const TwipRect label3{2520, bandTop, 2655, 1335};

    m_outer.width = image.width;
    // The taller of the two labels standing side by side sets the bottom, with 25 pixels below it.
    // In the same example 8100 + 375 + 1815 + 375 = 10665, and the top is (16200 - 10665) / 2 =
    // 2767.5.
    m_outer.height = label2.top + label2.height + 25.0f * tpp.y;
    m_outer.left = (W - m_outer.width) / 2.0f;
    m_outer.top = (H - m_outer.height) / 2.0f;

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("AboutImage"));
    picture->setPixmap(
        QPixmap::fromImage(PictureJob::read(QStringLiteral(":/kronslov/about.jpg"), "jpeg")));
    // The picture is stretched to the label's size, whatever its own proportions are.
    picture->setScaledContents(true);
    picture->setGeometry(Twips::toPixels(image, tpp));

    auto *caption = new QLabel(QStringLiteral("Кронслов — игра в слова против компьютера"), this);
    caption->setObjectName(QStringLiteral("Label1"));
    caption->setFont(WindowFonts::msSansSerif(13.5));
    caption->setGeometry(Twips::toPixels(label1, tpp));

    auto *remarks = new QLabel(
        QStringLiteral("Составляйте слова из букв главного слова, каждую букву — не больше "
                       "раза. Букву ё пишите как е: в словаре она всюду заменена на е. Слова "
                       "взяты из словаря hunspell-ru и списков, построенных по нему, с "
                       "изменениями."),
        this);
    remarks->setObjectName(QStringLiteral("Label2"));
    remarks->setWordWrap(true);
    remarks->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    remarks->setGeometry(Twips::toPixels(label2, tpp));

    auto *contacts = new QLabel(
        QStringLiteral("Кронслов, версия %1\nОшибки и пожелания присылайте "
                       "в трекер задач проекта.\nВаши новые слова хранятся в файле words.dat.")
            .arg(QCoreApplication::applicationVersion().isEmpty()
                     ? QStringLiteral("1.0")
                     : QCoreApplication::applicationVersion()),
        this);
    contacts->setObjectName(QStringLiteral("Label3"));
    contacts->setWordWrap(true);
    contacts->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    contacts->setGeometry(Twips::toPixels(label3, tpp));

    // Done once texts and geometry are set, since the fitting takes both; the caption keeps its
    // 13.5 font.
    for (QLabel *l : {remarks, contacts})
        l->setFont(WindowFonts::fittingWrapped(l->font(), l->text(), l->size()));

    // Until the frame is known, the whole outer size is the window's own.
    const QRect outer = Twips::toPixels(m_outer, tpp);
    setFixedSize(outer.size());
}

void AboutWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show places the window; a later one leaves it where the player moved it.
    if (!m_placed) {
        m_placed = true;
        WindowPlacement::setOuterGeometry(this, m_screen, m_outer, true);
    }
}

void AboutWindow::mouseReleaseEvent(QMouseEvent *event)
{
    // The picture and the labels pass their clicks on to the window.
    if (event->button() == Qt::LeftButton)
        close();
    else
        QWidget::mouseReleaseEvent(event);
}
