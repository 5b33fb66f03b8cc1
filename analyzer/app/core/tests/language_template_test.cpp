#include <gtest/gtest.h>

#include "analyzer/app/core/language_template.h"
#include "platform/encoding/text_codec.h"

namespace velmora {
namespace {

TEST(LanguageTemplate, UnnamedControlsHaveNoLinesAndCaseDoesNotSort)
{
    const auto lists = LanguageTemplateLines({{"b", "2"}, {"", "none"}, {"C", "3"}, {"A", "1"}});
    EXPECT_EQ(lists[2], (std::vector<std::string>{"A=1", "b=2", "C=3"}));
    EXPECT_EQ(lists[0].front(), "AnsiString sA = \"1\";");
}

// GBK like the language file; a line GBK cannot hold keeps its UTF-8 whole.
TEST(LanguageTemplate, FilesAreGbkLinesWithCrlfAndUtf8WhereGbkFails)
{
    const Bytes bytes = TemplateFileBytes({"B=中", "K=한"});
    const std::string gbk = EncodeText("B=中", CodePage::Gbk).text;
    const std::string expected = gbk + "\r\nK=한\r\n";
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
    EXPECT_TRUE(TemplateFileBytes({}).empty());
}

}  // namespace
}  // namespace velmora
