/*
 * Checks that QtFileFilter turns the old pipe-separated pairs into Qt filters: one pair keeps only
 * its description, several join with ";;", and empty stays empty.
 */
#include <gtest/gtest.h>

#include "platform/qt/file_dialogs.h"

namespace velmora {
namespace {

TEST(FileDialogFilter, OldPairsBecomeQtFilters)
{
    struct Case {
        const char* old;
        const char* qt;
    };
    const Case cases[] = {
        {"波形文件(*.wir)|*.wir", "波形文件(*.wir)"},
        {"Bitmaps (*.bmp)|*.bmp", "Bitmaps (*.bmp)"},
        {"JPEG Image File (*.jpg)|*.jpg", "JPEG Image File (*.jpg)"},
        {"Pictures|*.bmp;*.jpg|All|*", "Pictures (*.bmp *.jpg);;All (*)"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(QtFileFilter(c.old), QString::fromUtf8(c.qt)) << c.old;
}

}  // namespace
}  // namespace velmora
