#pragma once

class QAbstractButton;

// The box of a check box and the circle of an option button in colours of
// their own: black on white, in a grey frame, which reads on a light window
// and on a dark one alike. The styles draw them from the desktop's palette
// otherwise, and a dark theme's is dark on dark.
namespace IndicatorColours {

void apply(QAbstractButton *button);

} // namespace IndicatorColours
