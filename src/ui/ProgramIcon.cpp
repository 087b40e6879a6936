#include "ProgramIcon.h"

#include "PictureJob.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QVariant>

#include <optional>

namespace ProgramIcon {

namespace {

const QString Path = QStringLiteral(":/kronslov/kronslov.png");

std::optional<PictureJob> &reading()
{
    static std::optional<PictureJob> job;
    return job;
}

} // namespace

void startReading()
{
    if (!reading())
        reading().emplace(Path, "png");
}

QIcon icon()
{
    // Kept on the application object, so that it goes away with it rather
    // than after it, as a static would.
    static const char *const Key = "kronslovProgramIcon";
    QCoreApplication *app = QCoreApplication::instance();
    if (app) {
        const QVariant kept = app->property(Key);
        if (kept.metaType() == QMetaType::fromType<QIcon>())
            return kept.value<QIcon>();
    }
    const QImage picture = reading() ? reading()->take() : PictureJob::read(Path, "png");
    reading().reset();
    QIcon icon;
    if (!picture.isNull())
        icon.addPixmap(QPixmap::fromImage(picture));
    if (app)
        app->setProperty(Key, QVariant::fromValue(icon));
    return icon;
}

} // namespace ProgramIcon
