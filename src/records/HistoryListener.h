#pragma once

#include "GameResult.h"

#include <functional>

class HistoryStore;

// Keeps every game that ends in the history, then says so, so that a
// statistics window open meanwhile can show it.
class HistoryListener : public GameEndListener
{
public:
    explicit HistoryListener(HistoryStore &store, std::function<void()> recorded = {});

    void gameEnded(const GameResult &result) override;

private:
    HistoryStore &m_store;
    std::function<void()> m_recorded;
};
