// Assembling a generated 200,000-line source with the zasm09 program: lines per second and
// peak memory per source line. The goals: at least 500,000 lines per second on one core and
// below 200 bytes of memory per source line. The source touches every addressing mode and
// defines a label on about every fourth line, with forward references, so the program takes
// more than one pass. The same source is then read by each other dialect's rules
// (--compat=lwasm, asm6809, a09), each at least 1,000,000 lines per second: a dialect must not
// slow the reading of the lines it reads as zasm09 does. The source is written so that every
// dialect reads it alike: its local labels hold '@', and an empty line ends each block, where
// LWASM's local labels go out of scope. LWASM's rules are read once more with symbols that
// answer to any case (nosymbolcase), at the same goal.

#include "benchrow.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kLines = 200000;

std::string makeSource(int wanted)
{
    std::string s;
    s.reserve(size_t(wanted) * 24);
    int lines = 0;
    auto add = [&](const std::string& line) {
        s += line;
        s += "\r\n";
        ++lines;
    };
    // A macro and a struct, as real sources have them: once a source defines either, every
    // line is looked up among them too.
    add("bump     macro");
    add("         inc   \\1");
    add("         endm");
    add("pt       struct");
    add("x        rmb   1");
    add("y        rmb   1");
    add("         endstruct");
    for (int n = 0; lines < wanted; ++n) {
        const std::string id = std::to_string(n);
        if (n % 20 == 0)
            add("         org   $1000       ; a new record every 20 blocks");
        add("L" + id + "     lda   #$12");
        add("         ldd   #$1234");
        add("         ldq   #$12345678");
        add("         lda   <$20");
        add("         sta   $2000");
        add("         lda   ,x");
        add("         ldb   5,y");
        add("         lda   -100,u");
        add("         std   1000,s");
        add("         lda   a,x");
        add("         stb   ,x+");
        add("         ldx   ,--s");
        add("         lda   [,y]");
        add("         lda   [$3000]");
        add("         leax  L" + id + ",pcr");
        add("         ldw   ,w++");
        add("         tfr   x,y");
        add("         addr  a,b");
        add("         pshs  a,b,x");
        add("         puls  a,b,x");
        add("         oim   #$40,$10");
        add("         band  a,1,2,$40");
        add("         tfm   x+,y+");
        add("         jsr   F" + id + "     ; a forward reference");
        add("@loop    decb");
        add("         bne   @loop");
        add("         beq   L" + id);
        add("         lbra  N" + id);
        add("V" + id + "     equ   L" + id + "+2");
        add("F" + id + "     rts");
        add("N" + id + "     fcb   1,2,V" + id + "&$ff");
        add("         bump  $2001");
        add("         lda   pt.y,x");
        add("* a comment line");
        add("");
    }
    return s;
}

struct Run {
    bool ok = false;
    double seconds = 0;
    double peakBytes = 0;
};

// One run of the program on a source of `lines` lines, in a folder of its own, by the rules
// of the dialect named (none: zasm09's own, without the option) and the pragmas given.
Run assemble(int lines, const char* dialect = nullptr, const char* pragmas = nullptr)
{
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("bench_zasm09_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string source = (folder / "big.asm").string();
    {
        std::ofstream out(source, std::ios::binary);
        const std::string text = makeSource(lines);
        out.write(text.data(), std::streamsize(text.size()));
    }

    const char* program = ZASM09_PROGRAM;
    // zasm09 writes only below the folder it runs in, as it does when the IDE runs it there.
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    std::vector<std::string> words = {program, "--6309", "--quiet", "-o", "big.bin", "big.asm"};
    if (dialect)
        words.insert(words.begin() + 1, std::string("--compat=") + dialect);
    if (pragmas)
        words.insert(words.begin() + 1, std::string("--pragma=") + pragmas);
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv.data(), environ) != 0) {
        std::printf("cannot start %s\n", program);
        fs::current_path(before);
        fs::remove_all(folder);
        return run;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fs::current_path(before);
    fs::remove_all(folder);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::printf("zasm09%s%s failed (status %d)\n", dialect ? " --compat=" : "",
            dialect ? dialect : "", status);
        return run;
    }
    run.ok = true;
    run.peakBytes = double(usage.ru_maxrss) * 1024.0;
    return run;
}

} // namespace

int main()
{
    const Run full = assemble(kLines);
    const Run fifth = assemble(kLines / 5);
    if (!full.ok || !fifth.ok)
        return 1;
    const double linesPerSecond = kLines / full.seconds;
    const double bytesPerLine = full.peakBytes / kLines;
    std::printf("zasm09: %d lines in %.3f s: %.0f lines/s (goal at least 500000): %s\n", kLines,
        full.seconds, linesPerSecond, linesPerSecond >= 500000 ? "met" : "MISSED");
    std::printf("peak memory %.1f MB: %.1f bytes per source line (goal below 200): %s\n",
        full.peakBytes / 1e6, bytesPerLine, bytesPerLine < 200 ? "met" : "MISSED");
    benchrow::print("zasm09: assemble 200,000 lines", "ms", full.seconds * 1e3, benchrow::kNone,
        fifth.seconds * 1e3, benchrow::kNone);
    benchrow::print("zasm09: lines per second", "lines/s", linesPerSecond, benchrow::kNone,
        kLines / 5 / fifth.seconds, benchrow::kNone, ">=500000");
    benchrow::print("zasm09: peak memory per source line", "bytes", bytesPerLine, benchrow::kNone,
        fifth.peakBytes / (kLines / 5), benchrow::kNone, "<200");

    bool allRan = true;
    for (const char* dialect : {"lwasm", "asm6809", "a09"}) {
        const Run run = assemble(kLines, dialect);
        const Run small = assemble(kLines / 5, dialect);
        if (!run.ok || !small.ok) {
            allRan = false;
            continue;
        }
        const double rate = kLines / run.seconds;
        std::printf("zasm09 --compat=%s: %.0f lines/s (goal at least 1000000): %s\n", dialect, rate,
            rate >= 1000000 ? "met" : "MISSED");
        const std::string figure = std::string("zasm09 --compat=") + dialect + ": lines per second";
        // No reference: a bound with one would judge the ratio, and this one is on the rate.
        benchrow::print(figure.c_str(), "lines/s", rate, benchrow::kNone,
            kLines / 5 / small.seconds, benchrow::kNone, ">=1000000");
    }
    // Symbols that answer to any case are looked up on every use, forward references and all:
    // such a look-up must cost no more than one that tells the cases apart.
    const Run anyCase = assemble(kLines, "lwasm", "nosymbolcase");
    const Run anyCaseSmall = assemble(kLines / 5, "lwasm", "nosymbolcase");
    if (anyCase.ok && anyCaseSmall.ok) {
        const double rate = kLines / anyCase.seconds;
        std::printf("zasm09 --compat=lwasm --pragma=nosymbolcase: %.0f lines/s (goal at least "
                    "1000000): %s\n",
            rate, rate >= 1000000 ? "met" : "MISSED");
        benchrow::print("zasm09 --compat=lwasm nosymbolcase: lines per second", "lines/s", rate,
            benchrow::kNone, kLines / 5 / anyCaseSmall.seconds, benchrow::kNone, ">=1000000");
    } else {
        allRan = false;
    }
    return allRan ? 0 : 1;
}
