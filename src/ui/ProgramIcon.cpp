#include "ProgramIcon.h"

#include <QCoreApplication>
#include <QVariant>

namespace ProgramIcon {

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
    QIcon icon(QStringLiteral(":/kronslov/kronslov.png"));
    if (app)
        app->setProperty(Key, QVariant::fromValue(icon));
    return icon;
}

} // namespace ProgramIcon
