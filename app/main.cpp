#include "ui/Appearance.h"
#include "ui/GermanTexts.h"
#include "ui/MainUnit.h"
#include "ui/UnitInfoBox.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QSettings>

#include <cstdio>
#include <cstdlib>

// The version record of the program file, readable with `readelf -p .tessarin.version`.
[[gnu::used, gnu::section(".tessarin.version")]] static const char VersionRecord[] =
    "FileVersion=" TESSARIN_FILE_VERSION "\0ProductVersion=" TESSARIN_PRODUCT_VERSION;

namespace {

/// Whether the window has a screen to open on: a graphical session (X11 or Wayland), or a
/// platform named explicitly.
bool HasScreen()
{
    for (const char *variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char *value = std::getenv(variable);
        if (value && *value)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    // Without a screen the toolkit would stop with a message of its own, in English.
    if (!HasScreen()) {
        std::fputs("Tessarin braucht eine grafische Sitzung (X11 oder Wayland), aber DISPLAY und WAYLAND_DISPLAY\n"
                   "sind nicht gesetzt. Bitte aus einer grafischen Sitzung starten; Bilder ohne Fenster\n"
                   "zeichnet tessarin-trace (tessarin-trace --help).\n",
                   stderr);
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessarin"));
    QApplication::setApplicationVersion(QStringLiteral(TESSARIN_FILE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(TESSARIN_APP_ID));
    // The installed icon theme holds the program's icon; started from the build tree the
    // window simply has none.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(TESSARIN_APP_ID)));

    Tessarin::ApplyAppearance();
    if (!Tessarin::UseGermanTexts())
        qWarning("Die deutschen Übersetzungen von Qt (qtbase_de) fehlen in %s; Qts eigene Texte bleiben englisch",
                 qPrintable(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));

    // The colour chooser keeps its custom colours in the user's settings, shared with every
    // other program of the toolkit; this program keeps nothing from one start to the next.
    // Its settings therefore live where no file can be: they read as empty and never stick.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));

    Tessarin::TMainForm mainForm;
    Tessarin::TInfoBox infoBox(&mainForm);
    mainForm.InfoBox = &infoBox;

    mainForm.show();
    return application.exec();
}
