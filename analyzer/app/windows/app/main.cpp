// Velmora, the infrared remote analyzer.
//
// VELMORA_OPEN_PORT=1 presses the sampling switch once the window is shown,
// as Alt+P does, so a test or a kiosk starts sampling without a click.
#include <QToolButton>
#include <cstdlib>
#include <cstring>

#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/velmora_run.h"

int main(int argc, char** argv)
{
    const char* open = std::getenv("VELMORA_OPEN_PORT");
    if (!open || std::strcmp(open, "1") != 0) return velmora::RunVelmora(argc, argv, {});
    return velmora::RunVelmora(argc, argv, [](velmora::TfmMain& main) { main.ToolButton10->click(); });
}
