#pragma once

class QCoreApplication;

namespace QtTranslation {

// Loads Qt's own Russian texts (the standard buttons of the message and input
// boxes) from Qt's translations folder and installs them for `app`. False when
// the translation is not installed; the boxes then keep Qt's English.
bool installRussian(QCoreApplication &app);

} // namespace QtTranslation
