// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessible>

class QWidget;

namespace numvane {

class TCustomCalculator;
class TTapeListView;

// Adds the factory of the calculator's accessible interfaces: the calculator with a button for each visible
// key, the display as static text, the tape as a list of its printed lines. Once per program; Qt asks the
// factory only while an assistive technology is active, so it costs nothing otherwise.
void InstallCalculatorAccessibility();

// True while an assistive technology listens (or a test stands in for one, see SetAccessibilityListener).
bool AccessibilityActive();
// For tests, where no platform bridge can be switched on: the hooks act as if an assistive technology
// listened and hand their events to Listener instead of the platform; nullptr ends it.
void SetAccessibilityListener(QAccessible::UpdateHandler Listener);

// The hooks below tell an active assistive technology of a change; call them only while
// AccessibilityActive(), so that nothing of accessibility is made otherwise.
// The display panel shows another text.
void AccessibleDisplayChanged(QWidget& Panel);
// The tape's lines changed: one printed (announced as a new item), cleared, laid anew or re-fitted.
void AccessibleTapeChanged(TTapeListView& View);
// The memory changed, so MC and MR may have turned on or off.
void AccessibleKeysChanged(TCustomCalculator& Calculator);

} // namespace numvane
