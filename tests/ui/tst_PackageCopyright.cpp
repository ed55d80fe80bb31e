#include "ui/UnitInfoBox.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>

using namespace Tessarin;

namespace {

QStringList WithoutTrailingBlanks(QStringList lines)
{
    for (QString &line : lines) {
        while (line.endsWith(u' '))
            line.chop(1);
    }
    return lines;
}

/// The text of the copyright file's stand-alone paragraph for `licence`: its lines are
/// indented by one blank, and a lone "." stands for an empty line.
QStringList LicenceText(const QStringList &copyright, const QString &licence)
{
    QStringList text;
    const qsizetype header = copyright.lastIndexOf(QStringLiteral("License: ") + licence);
    if (header < 0)
        return text;
    for (qsizetype i = header + 1; i < copyright.size() && copyright[i].startsWith(u' '); ++i) {
        const QString line = copyright[i].mid(1);
        text << (line == QStringLiteral(".") ? QString() : line);
    }
    return text;
}

} // namespace

/// The Debian package states the program's licence in its copyright file; it has to be the
/// one the program itself shows.
class TestPackageCopyright : public QObject {
    Q_OBJECT

private slots:
    void licenceIsTheInfoWindowsTermsOfUse();
};

void TestPackageCopyright::licenceIsTheInfoWindowsTermsOfUse()
{
    QFile file(QStringLiteral(TESSARIN_COPYRIGHT_FILE));
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName()));
    const QStringList copyright = QString::fromUtf8(file.readAll()).split(u'\n');
    const QStringList licence = LicenceText(copyright, QStringLiteral("Tessarin-Freeware"));
    QVERIFY(!licence.isEmpty());

    QWidget mainForm;
    TInfoBox infoBox(&mainForm);
    const QStringList terms = infoBox.Memo1->toPlainText().split(u'\n');
    QCOMPARE(WithoutTrailingBlanks(licence), WithoutTrailingBlanks(terms));
}

QTEST_MAIN(TestPackageCopyright)
#include "tst_PackageCopyright.moc"
