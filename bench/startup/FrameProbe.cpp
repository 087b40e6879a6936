// A Qt generic plugin that the start-up benchmark loads into the program it
// measures (QT_PLUGIN_PATH and QT_QPA_GENERIC_PLUGINS=kronslovframeprobe), so
// that neither the game nor the hello-world window carries a hook of its own.
// When the first top-level window has painted, it prints "frame" and ends the
// process at once.
#include <QCoreApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace {

class FrameProbe : public QObject
{
public:
    FrameProbe() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow()) {
            m_seen = true;
            // Once this paint has been handed to the window system.
            QTimer::singleShot(0, [] {
                std::fputs("frame\n", stdout);
                std::fflush(stdout);
                ::_exit(0);
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};

} // namespace

class FrameProbePlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "kronslovframeprobe.json")
public:
    QObject *create(const QString &, const QString &) override { return new FrameProbe; }
};

#include "FrameProbe.moc"
