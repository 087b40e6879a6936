#pragma once

#include "MainWordDecision.h"
#include "MainWordsRead.h"

#include <QString>

// The easy level's main word: the one the player typed, in its dictionary
// form. A word the list of main words lacks is asked about first, since a
// Yes adds it to the list for good.
class TypedMainWord
{
public:
    static MainWordDecision decide(const QString &typed, const MainWordsRead &list);
};
