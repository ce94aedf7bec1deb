#pragma once
#include <QByteArray>
#include <QDir>
#include <QString>

#include "testfiles.h"

// The stand-in build the program tests share: an assembler profile "Fake"
// that runs tests/fixtures/build/fakeasm, settings that name the stand-in
// imager, and a project "Demo" whose one component hello.asm that assembler
// builds. What the stand-ins do is told by files beside the source.

inline QByteArray fakeBuildFixtures()
{
    return QByteArrayLiteral(ZEPHRA_FIXTURES "/build");
}

// The profile "Fake" in the program folder `home`; `extra` adds profile lines.
inline void putFakeAssembler(const QString& home, const QByteArray& extra = {})
{
    QDir().mkpath(home + "/Assemblers/Fake");
    putFile(home + "/Assemblers/Fake/zephraconfig.ini",
        "asm_name\t\"Fake\"\r\n"
        "asm_path\t\"" +
            fakeBuildFixtures() +
            "/fakeasm\"\r\n"
            "asm_format\t\"fakeasm ${asm_sourcefilename} ${asm_outfilename}\"\r\n" +
            extra);
}

// Demo.zph and hello.asm holding `source` in `project`; `header` adds header lines.
inline void putFakeBuildProject(
    const QString& project, const QByteArray& source, const QByteArray& header = {})
{
    QDir().mkpath(project + "/Temp");
    putFile(project + "/Demo.zph",
        "imager_index\t\"0\"\r\n" + header +
            "\r\n[projectfiles]\r\n"
            "\"asm\",\"hello.asm\",\"\",\"one-origin\",\"\",\"binary\",\"0\",\"\",\"6809\","
            "\"Fake\"\r\n");
    putFile(project + "/hello.asm", source);
}

// All of it, with settings that name the stand-in imager and open no greetings.
inline void putFakeBuild(const QString& home, const QString& project, const QByteArray& source,
    const QByteArray& profileExtra = {})
{
    putFakeAssembler(home, profileExtra);
    putFile(home + "/zephra.ini",
        "mess_imgtool_pathname\t\"" + fakeBuildFixtures() +
            "/fakeimager\"\r\n"
            "load_greetings\t\"no\"\r\n");
    putFakeBuildProject(project, source);
}
