#pragma once

#include "BackgroundJob.h"

#include <QImage>
#include <QSize>
#include <QString>

// Decodes one of the program's pictures on a thread of its own, so that the
// window is built meanwhile; the decoder of `format` alone is asked, since
// letting the reader guess loads every image plugin there is. Given a size,
// the picture comes scaled to it, as a label with scaled contents would
// scale it, so that its first paint has nothing left to do. A job nobody
// took the picture from waits for its decoder when it goes.
class PictureJob
{
public:
    PictureJob(const QString &path, const char *format, QSize scaledTo = QSize());

    // Waits for the picture; a null image when it can't be read. Once only.
    QImage take();

    // The same, read on the caller's thread.
    static QImage read(const QString &path, const char *format, QSize scaledTo = QSize());

private:
    BackgroundJob<QImage> m_image;
};
