#pragma once

#include "Dictionary.h"

#include <QString>

#include <functional>
#include <future>
#include <thread>

// Reads words.dat on a thread of its own, so that the window can be built
// meanwhile. `done` is called on that thread once the result can be taken.
class DictionaryLoadJob
{
public:
    struct Loaded {
        Dictionary dictionary;
        Dictionary::LoadResult result;
        // A copy for the hard level's counting, which goes on on another
        // thread while the game adds to its own table.
        Dictionary snapshot;
    };

    DictionaryLoadJob(QString wordsPath, std::function<void()> done);
    ~DictionaryLoadJob();
    DictionaryLoadJob(const DictionaryLoadJob &) = delete;
    DictionaryLoadJob &operator=(const DictionaryLoadJob &) = delete;

    bool isReady() const;
    // Waits for the load to end; once only.
    Loaded take();

private:
    std::future<Loaded> m_result;
    std::thread m_thread;
};
