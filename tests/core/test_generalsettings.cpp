/*
 * Moves settings through the general page without a real dialog: fillGeneralSettings() puts a
 * Settings object into the controls, and takeGeneralSettings() reads the controls back into it.
 * FakeControls keeps the control states in hashes keyed by control id, so a test plays the user by
 * changing a hash between the two calls. Filling comes first, since controls that were not filled
 * would be read back as unchecked or empty.
 */
#include <QtTest>
#include <core/settings/dialogcontrols.h>
#include <core/settings/generalsettings.h>
#include <core/settings/settings.h>

namespace {

class FakeControls : public DialogControls {
public:
    // value() gives false, or an empty string for texts, when an id was never set.
    QHash<int, bool> checked;
    QHash<int, QString> texts;
    bool isChecked(int id) const override { return checked.value(id); }
    void setChecked(int id, bool on) override { checked[id] = on; }
    QString text(int id) const override { return texts.value(id); }
    void setText(int id, const QString& text) override { texts[id] = text; }
};

constexpr int kEditorTabWidth = 7;
constexpr int kPrinterTabWidth = 17;

} // namespace

class GeneralSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void tabWidthsOutsideTheRangeBecomeEight_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<uint>("stored");
        QTest::newRow("too small") << "2" << 8u;
        QTest::newRow("too large") << "40" << 8u;
        QTest::newRow("letters") << "abc" << 8u;
        QTest::newRow("empty") << "" << 8u;
        QTest::newRow("lowest") << "4" << 4u;
        QTest::newRow("highest") << "16" << 16u;
    }
    void tabWidthsOutsideTheRangeBecomeEight()
    {
        QFETCH(QString, typed);
        Settings settings;
        // 12 is within 4 to 16 and equals none of the expected results, so a width that was not
        // taken back would show.
        settings.editor_tabwidth = 12;
        settings.printer_tabwidth = 12;
        FakeControls controls;
        fillGeneralSettings(settings, controls);
        QCOMPARE(controls.texts.value(kEditorTabWidth), QStringLiteral("12"));
        controls.texts[kEditorTabWidth] = typed;
        controls.texts[kPrinterTabWidth] = typed;
        takeGeneralSettings(settings, controls, 0);
        // QTEST compares with the named column of the current row; the cast matches that column's
        // uint type.
        QTEST(uint(settings.editor_tabwidth), "stored");
        QTEST(uint(settings.printer_tabwidth), "stored");
    }

    void okTakesBackWhatTheDialogShows()
    {
        Settings settings;
        settings.backup_timer = 2;
        FakeControls controls;
        fillGeneralSettings(settings, controls);
        QCOMPARE(controls.checked.value(5), true); // load_greetings
        QCOMPARE(controls.texts.value(11), settings.asm_extensions);

        controls.checked[19] = true; // colored_tabs
        controls.checked[10] = false; // multirow_tabs
        controls.texts[14] = ".txt";
        takeGeneralSettings(settings, controls, -1);
        QCOMPARE(settings.backup_timer, 2u); // no selection leaves it
        QVERIFY(settings.colored_tabs);
        QVERIFY(!settings.multirow_tabs);
        QCOMPARE(settings.txt_extensions, QStringLiteral(".txt"));
        // The last argument is the selected timer entry, stored as it is: 3 gives 3.
        takeGeneralSettings(settings, controls, 3);
        QCOMPARE(settings.backup_timer, 3u);
    }
};

QTEST_APPLESS_MAIN(GeneralSettingsTest)
#include "test_generalsettings.moc"
