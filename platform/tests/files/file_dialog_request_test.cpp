/*
 * Checks that WithDefaultExtension adds the extension only to a file name that lacks one.
 */
#include <gtest/gtest.h>

#include "platform/files/file_dialog_request.h"

namespace velmora {
namespace {

TEST(FileDialogRequest, DefaultExtensionOnlyForANameWithout)
{
    EXPECT_EQ(WithDefaultExtension("/tmp/a", "BMP"), "/tmp/a.BMP");
    EXPECT_EQ(WithDefaultExtension("/tmp/a.bmp", "BMP"), "/tmp/a.bmp");
    // A dot in a folder name is not the file's extension.
    EXPECT_EQ(WithDefaultExtension("/tmp/x.d/a", "BMP"), "/tmp/x.d/a.BMP");
    EXPECT_EQ(WithDefaultExtension("/tmp/a", ""), "/tmp/a");
}

}  // namespace
}  // namespace velmora
