#include "HistoryListener.h"

#include "HistoryStore.h"

HistoryListener::HistoryListener(HistoryStore &store, std::function<void()> recorded)
    : m_store(store)
    , m_recorded(std::move(recorded))
{}

void HistoryListener::gameEnded(const GameResult &result)
{
    if (m_store.record(result) && m_recorded)
        m_recorded();
}
