// A Qt generic plugin that the install test loads into the installed program
// (QT_PLUGIN_PATH and QT_QPA_GENERIC_PLUGINS=kronslovprobe), so that the
// program itself carries no test hook. It waits for the main window to be
// shown, gives it a moment for any box that the start-up raises, writes what
// it sees as key=value lines to $KRONSLOV_PROBE_REPORT, and ends the program.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGenericPlugin>
#include <QLabel>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

class Probe : public QObject
{
public:
    Probe()
    {
        m_clock.start();
        m_timer.setInterval(50);
        connect(&m_timer, &QTimer::timeout, this, &Probe::look);
        m_timer.start();
    }

private:
    QWidget *mainWindow() const
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("MainWindow") && w->isVisible() && w->windowHandle() &&
                w->windowHandle()->isExposed())
                return w;
        return nullptr;
    }

    void look()
    {
        QWidget *w = mainWindow();
        if (w && m_shownAt < 0)
            m_shownAt = m_clock.elapsed();
        if (w && m_clock.elapsed() - m_shownAt >= 700) {
            finish(w);
        } else if (!w && m_clock.elapsed() > 60000) {
            finish(nullptr);
        }
    }

    // The file the game took its sound library from, as this process maps it.
    static QString loadedSoundLibrary()
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (!maps.open(QIODevice::ReadOnly))
            return QString();
        for (const QByteArray &line : maps.readAll().split('\n')) {
            const int at = line.indexOf('/');
            if (at >= 0 && line.endsWith("/libkronslov-sound.so"))
                return QString::fromLocal8Bit(line.mid(at));
        }
        return QString();
    }

    void finish(QWidget *w)
    {
        m_timer.stop();
        QStringList lines;
        lines << QStringLiteral("shown=%1").arg(w ? 1 : 0);
        lines << QStringLiteral("cwd=%1").arg(QDir::currentPath());
        QStringList windows;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t->isVisible())
                windows << QString::fromLatin1(t->metaObject()->className());
        windows.sort();
        lines << QStringLiteral("windows=%1").arg(windows.join(QLatin1Char(' ')));
        if (w) {
            lines << QStringLiteral("folder=%1").arg(w->property("playFolder").toString());
            lines << QStringLiteral("title=%1").arg(w->windowTitle());
            lines << QStringLiteral("maximized=%1").arg(w->isMaximized() ? 1 : 0);
            lines << QStringLiteral("icon=%1").arg(w->windowIcon().isNull() ? 0 : 1);
            lines << QStringLiteral("geometry=%1").arg(rectText(w->geometry()));
            if (const QScreen *s = w->screen())
                lines << QStringLiteral("screen=%1").arg(rectText(s->geometry()));
            if (const QLabel *status = w->findChild<QLabel *>(QStringLiteral("Status")))
                lines << QStringLiteral("status=%1").arg(status->text());
            int players = 0;
            for (int n = 0; n < 6; ++n) {
                const QObject *p = w->findChild<QObject *>(QStringLiteral("MMControl(%1)").arg(n));
                players += p && p->inherits("QSoundEffect") ? 1 : 0;
            }
            lines << QStringLiteral("players=%1").arg(players);
            lines << QStringLiteral("soundLibrary=%1").arg(loadedSoundLibrary());
        }
        const QString path = qEnvironmentVariable("KRONSLOV_PROBE_REPORT");
        QFile out(path);
        if (!path.isEmpty() && out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        // Ends every running event loop, a box's included.
        QCoreApplication::exit(w ? 0 : 3);
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_shownAt = -1;
};

} // namespace

class KronslovProbePlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "kronslovprobe.json")
public:
    QObject *create(const QString &, const QString &) override { return new Probe; }
};

#include "KronslovProbe.moc"
