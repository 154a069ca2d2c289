// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace numvane {

class TCustomCalculator;
class TTapeListView;

// Adds the factory of the calculator's accessible interfaces: the calculator with a button for each visible
// key, the display as static text, the tape as a list of its printed lines. Once per program; Qt asks the
// factory only while an assistive technology is active, so it costs nothing otherwise.
void InstallCalculatorAccessibility();

// The hooks below tell an active assistive technology of a change; call them only while
// QAccessible::isActive(), so that nothing of accessibility is made otherwise.
// The display panel shows another text.
void AccessibleDisplayChanged(QWidget& Panel);
// The tape's lines changed: one printed (announced as a new item), cleared, laid anew or re-fitted.
void AccessibleTapeChanged(TTapeListView& View);
// The memory changed, so MC and MR may have turned on or off.
void AccessibleKeysChanged(TCustomCalculator& Calculator);

} // namespace numvane
