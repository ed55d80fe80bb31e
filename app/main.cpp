#include "ui/Appearance.h"
#include "ui/GermanTexts.h"
#include "ui/MainUnit.h"
#include "ui/UnitInfoBox.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QSettings>

// The version record of the program file, readable with `readelf -p .tessarin.version`.
[[gnu::used, gnu::section(".tessarin.version")]] static const char VersionRecord[] =
    "FileVersion=" TESSARIN_FILE_VERSION "\0ProductVersion=" TESSARIN_PRODUCT_VERSION;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessarin"));
    QApplication::setApplicationVersion(QStringLiteral(TESSARIN_FILE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(TESSARIN_APP_ID));
    // The installed icon theme holds the program's icon; started from the build tree the
    // window simply has none.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(TESSARIN_APP_ID)));

    Tessarin::ApplyAppearance();
    if (!Tessarin::UseGermanTexts())
        qWarning("Qt's German translations (qtbase_de) are missing from %s; Qt's own texts stay English",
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
