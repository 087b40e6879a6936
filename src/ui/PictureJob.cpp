/*
 * Reads a picture in a background job and hands it over once.
 */
#include "PictureJob.h"

#include <QByteArray>
#include <QImageReader>

// The format is copied into the job, as the caller's pointer may not last until it runs.
PictureJob::PictureJob(const QString &path, const char *format, QSize scaledTo)
    : m_image([path, format = QByteArray(format), scaledTo] {
        return read(path, format.constData(), scaledTo);
    })
{}

QImage PictureJob::take()
{
    return m_image.isTaken() ? QImage() : m_image.take();
}

QImage PictureJob::read(const QString &path, const char *format, QSize scaledTo)
{
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    // The default QSize() counts as empty: no scaling.
    if (image.isNull() || scaledTo.isEmpty() || scaledTo == image.size())
        return image;
    return image.scaled(scaledTo, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
