#include "Appearance.h"
#include "MainUnit.h"
#include "UnitInfoBox.h"

#include <QApplication>

// The version record of the program file, readable with `readelf -p .tessarin.version`.
[[gnu::used, gnu::section(".tessarin.version")]] static const char VersionRecord[] =
    "FileVersion=" TESSARIN_FILE_VERSION "\0ProductVersion=" TESSARIN_PRODUCT_VERSION;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessarin"));
    QApplication::setApplicationVersion(QStringLiteral(TESSARIN_FILE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("tessarin"));

    ApplyAppearance();

    TMainForm mainForm;
    TInfoBox infoBox(&mainForm);
    mainForm.InfoBox = &infoBox;

    mainForm.show();
    return application.exec();
}
