// Velmora as scripts/take-screenshots pictures it: the program's own start-up,
// then the pages or the box asked for, shown once the window is up.
//
//   velmora_screenshot [--sampling] <decoding page> <record page>
//   velmora_screenshot [--sampling] about
//
// Pages count from 0. --sampling first presses the sampling switch, as Alt+P
// does, so frames from the board reach the lanes.
#include <QCoreApplication>
#include <QTabWidget>
#include <QToolButton>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/velmora_run.h"

namespace {

std::optional<int> PageNumber(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

bool ShowPage(QTabWidget& pages, int index, const char* which)
{
    if (index < pages.count()) {
        pages.setCurrentIndex(index);
        return true;
    }
    std::fprintf(stderr, "velmora_screenshot: there is no %s page %d (%d pages)\n", which, index, pages.count());
    return false;
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: velmora_screenshot [--sampling] <decoding page> <record page>\n"
                 "       velmora_screenshot [--sampling] about\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    int next = 1;
    const bool sampling = next < argc && std::strcmp(argv[next], "--sampling") == 0;
    if (sampling) ++next;
    const bool about = argc - next == 1 && std::strcmp(argv[next], "about") == 0;
    std::optional<int> decoding, record;
    if (!about) {
        if (argc - next != 2) return Usage();
        decoding = PageNumber(argv[next]);
        record = PageNumber(argv[next + 1]);
        if (!decoding || !record) return Usage();
    }
    // Only the program's name goes on to Qt; the choice is made here.
    int qtArgc = 1;
    return velmora::RunVelmora(qtArgc, argv, [&](velmora::TfmMain& main) {
        if (sampling) main.ToolButton10->click();
        if (about) {
            main.ToolButton6Click();
            return;
        }
        if (!ShowPage(*main.PageControl1, *decoding, "decoding") || !ShowPage(*main.PageControl2, *record, "record"))
            QCoreApplication::exit(2);
    });
}
