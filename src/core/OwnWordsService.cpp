/*
 * Takes a player's word out of a list on a background job and hands the outcome over once.
 * beginRemoval() starts the job, and takeFinished() collects it when it is ready. `m_job` doubles
 * as the busy flag, so a finished removal that nobody collects keeps refusing new ones.
 */
#include "OwnWordsService.h"

#include "BackgroundJob.h"
#include "JobLatch.h"

OwnWordsService::OwnWordsService(GameFiles &files)
    : m_files(files)
{}

// A removal under way is let finish (its work never looks at the cancel
// flag): the file is replaced whole, as the player asked.
OwnWordsService::~OwnWordsService() = default;

OwnWordsService::RemovalStart OwnWordsService::beginRemoval(List list, const QString &word,
                                                            std::function<void()> done)
{
    if (m_files.readOnly())
        return {false, GameFiles::readOnlyRefusal(list).error};
    if (m_job)
        return {false,
                QStringLiteral("Слово «%1» ещё удаляется; удалить следующее можно, когда оно будет "
                               "удалено.")
                    .arg(m_word)};
    m_list = list;
    m_word = word;
    // The job works on its own copies of the list and word, but on a plain pointer to the files,
    // which must outlive it.
    m_job = std::make_unique<BackgroundJob<Removal>>(
        [list, word, files = &m_files] {
            JobLatch::pass(JobLatch::Work::Removal);
            Removal removed{list, word, files->removeOwnWord(list, word), {}};
            if (removed.result.ok)
                removed.remaining = files->ownWords(list);
            return removed;
        },
        std::move(done));
    return {true, {}};
}

QString OwnWordsService::wordBeingRemoved(List list) const
{
    return m_job && m_list == list ? m_word : QString();
}

std::optional<OwnWordsService::Removal>
OwnWordsService::takeFinished(const std::function<void(const Removal &)> &settle)
{
    if (!m_job || !m_job->isReady())
        return std::nullopt;
    Removal finished = m_job->take();
    // `m_job` is still set here, so a beginRemoval() called from inside `settle` is refused.
    settle(finished);
    m_job.reset();
    m_word.clear();
    return finished;
}
