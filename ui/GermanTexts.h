#pragma once

namespace Tessarin {

/// Makes Qt's own texts German whatever the system's language: the colour chooser, the
/// file dialog, message box buttons, context menus of text fields and the names of keys in
/// shortcuts ("Strg+S"). Loads Qt's German translations from where Qt keeps them and makes
/// German the default locale. Call once, after the application object exists; false if
/// the translations could not be loaded (the program then shows Qt's English texts).
bool UseGermanTexts();

} // namespace Tessarin
