/*
 * Loads the dictionary on a worker thread and hands it over once through a promise and its future.
 */
#include "DictionaryLoadJob.h"

#include <chrono>

DictionaryLoadJob::DictionaryLoadJob(QString wordsPath, std::function<void()> done)
{
    std::promise<Loaded> promise;
    m_result = promise.get_future();
    m_thread = std::thread([path = std::move(wordsPath), done = std::move(done),
                            promise = std::move(promise)]() mutable {
        Loaded loaded;
        loaded.result = loaded.dictionary.load(path);
        loaded.snapshot = loaded.dictionary;
        // Set before done() runs, so that isReady() already holds there.
        promise.set_value(std::move(loaded));
        if (done)
            done();
    });
}

DictionaryLoadJob::~DictionaryLoadJob()
{
    m_thread.join();
}

bool DictionaryLoadJob::isReady() const
{
    // After take() the future is no longer valid, and waiting on it would be undefined.
    return m_result.valid() &&
           m_result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

DictionaryLoadJob::Loaded DictionaryLoadJob::take()
{
    return m_result.get();
}
