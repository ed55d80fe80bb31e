#pragma once

namespace Tessarin {

/// Gives the application the look its windows are laid out for, the same on every desktop:
/// the Fusion style, an 11-pixel sans-serif font and the window face colour. Call it after
/// the application object is made and before any window is.
void ApplyAppearance();

} // namespace Tessarin
