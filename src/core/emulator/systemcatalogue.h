#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class Host;
class LeftPanelModel;

// One machine the user may choose as the target system.
struct SystemEntry {
    QString system_name; // the emulator's name for the machine, put on its command line
    QString picture_name; // resource name of its picture ("#1000" names picture 1000)
    QString display_name; // the text of its entry in the target system list
};

// The machines of "messbios.txt", in file order. Entry i is entry i of the
// left panel's target system list. Built once at start-up, never changed.
class SystemCatalogue {
public:
    static constexpr int kCapacity = 512;
    static constexpr const char* kFileName = "messbios.txt";

    int count() const { return int(m_entries.size()); }
    const SystemEntry& entry(int index) const { return m_entries[index]; }
    const QList<SystemEntry>& entries() const { return m_entries; }
    QStringList systemNames() const;
    QStringList displayNames() const;

    // The first three fields of one catalogue line (the rest are ignored): commas separate, several
    // in a row count as one, blanks belong to the fields, a field that begins with a double quote
    // runs to the next one without its quotes.
    static QStringList splitFields(const QByteArray& line);

    // Reads "messbios.txt" from the program folder and adds an entry for each
    // line of at least three fields, up to the capacity. A file that cannot
    // be read shows "Error in learnMESSSystem()" under the caption "Error";
    // the entries read until then stay.
    void learnMESSSystem(const QString& programFolder, Host& host);

    // learnMESSSystem, then the catalogue into the target system list.
    void learnMESSSystem(const QString& programFolder, Host& host, LeftPanelModel& panel);

private:
    QList<SystemEntry> m_entries;
};
