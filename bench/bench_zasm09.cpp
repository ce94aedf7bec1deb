// Assembling a generated 200,000-line source with the zasm09 program: lines per second and
// peak memory per source line. The goals: at least 500,000 lines per second on one core and
// below 200 bytes of memory per source line. The source touches every addressing mode and
// defines a label on about every fourth line, with forward references, so the program takes
// more than one pass.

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

std::string makeSource()
{
    std::string s;
    s.reserve(kLines * 24);
    int lines = 0;
    auto add = [&](const std::string& line) {
        s += line;
        s += "\r\n";
        ++lines;
    };
    for (int n = 0; lines < kLines; ++n) {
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
        add(".loop    decb");
        add("         bne   .loop");
        add("         beq   L" + id);
        add("         lbra  N" + id);
        add("V" + id + "     equ   L" + id + "+2");
        add("F" + id + "     rts");
        add("N" + id + "     fcb   1,2,V" + id + "&$ff");
        add("* a comment line");
    }
    return s;
}

} // namespace

int main()
{
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("bench_zasm09_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string source = (folder / "big.asm").string();
    {
        std::ofstream out(source, std::ios::binary);
        const std::string text = makeSource();
        out.write(text.data(), std::streamsize(text.size()));
    }

    const char* program = ZASM09_PROGRAM;
    // zasm09 writes only below the folder it runs in, as it does when the IDE runs it there.
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    std::vector<std::string> words = {program, "--6309", "--quiet", "-o", "big.bin", "big.asm"};
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv.data(), environ) != 0) {
        std::printf("cannot start %s\n", program);
        return 1;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fs::current_path(before);
    fs::remove_all(folder);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::printf("zasm09 failed (status %d)\n", status);
        return 1;
    }
    const double linesPerSecond = kLines / seconds;
    const double peakBytes = double(usage.ru_maxrss) * 1024.0;
    const double bytesPerLine = peakBytes / kLines;
    std::printf("zasm09: %d lines in %.3f s: %.0f lines/s (goal at least 500000): %s\n", kLines,
        seconds, linesPerSecond, linesPerSecond >= 500000 ? "met" : "MISSED");
    std::printf("peak memory %.1f MB: %.1f bytes per source line (goal below 200): %s\n",
        peakBytes / 1e6, bytesPerLine, bytesPerLine < 200 ? "met" : "MISSED");
    return 0;
}
