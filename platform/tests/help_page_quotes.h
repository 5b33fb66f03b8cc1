// The window texts a help page quotes, for the help tests of both programs.
// A page quotes a text of its window inside <q>…</q>, word for word; a part
// the program fills in (a port, a path, a reason) stands inside <var>…</var>.
// No other quotation marks stand in its prose, so a quote cannot slip past
// the check by being written another way. Header-only.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::test {

// Stands for a part the program fills in, in quotes and in window texts.
inline constexpr std::string_view kFilledIn = "\x01";

struct PageQuote {
    std::string text;  // plain text, kFilledIn for each <var>; blanks collapsed
    int line = 0;      // of the page, from 1
};

namespace help_page_detail {

inline int LineAt(std::string_view page, size_t offset)
{
    int line = 1;
    for (size_t i = 0; i < offset && i < page.size(); ++i)
        if (page[i] == '\n') ++line;
    return line;
}

inline std::string Unescape(std::string_view text)
{
    static const std::pair<std::string_view, std::string_view> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&nbsp;", " "}, {"&amp;", "&"}};
    std::string out;
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [entity, plain] : kEntities)
            if (text.substr(i, entity.size()) == entity) {
                out += plain;
                i += entity.size();
                replaced = true;
                break;
            }
        if (!replaced) out += text[i++];
    }
    return out;
}

// Blank runs made one blank; none beside a filled-in part or at either end.
inline std::string Collapse(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (blank) {
            if (!out.empty() && out.back() != ' ' && out.back() != kFilledIn[0]) out += ' ';
        } else {
            if (c == kFilledIn[0] && !out.empty() && out.back() == ' ') out.pop_back();
            out += c;
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The inner text of `html`: <var>…</var> as kFilledIn, other tags dropped.
inline std::string PlainText(std::string_view html)
{
    std::string out;
    for (size_t i = 0; i < html.size();) {
        if (html[i] != '<') {
            const size_t next = html.find('<', i);
            out += Unescape(html.substr(i, next == std::string_view::npos ? std::string_view::npos : next - i));
            i = next == std::string_view::npos ? html.size() : next;
            continue;
        }
        const size_t close = html.find('>', i);
        if (close == std::string_view::npos) break;
        if (html.substr(i, 5) == "<var>") {
            const size_t end = html.find("</var>", close);
            out += kFilledIn;
            i = end == std::string_view::npos ? html.size() : end + 6;
            continue;
        }
        i = close + 1;
    }
    return Collapse(out);
}

}  // namespace help_page_detail

// Every <q>…</q> of the page, in order.
inline std::vector<PageQuote> QuotesOf(std::string_view page)
{
    std::vector<PageQuote> quotes;
    for (size_t at = page.find("<q>"); at != std::string_view::npos; at = page.find("<q>", at + 3)) {
        const size_t end = page.find("</q>", at);
        if (end == std::string_view::npos) break;
        quotes.push_back({help_page_detail::PlainText(page.substr(at + 3, end - at - 3)),
                          help_page_detail::LineAt(page, at)});
    }
    return quotes;
}

// Quotation marks in the page's prose: outside <q>, <b> (a caption may hold
// one, as 声音"PASS" does), <code>, the tags themselves and the head. Each
// is the line and the text around it.
inline std::vector<PageQuote> StrayQuotationMarks(std::string_view page)
{
    static const std::string_view kMarks[] = {"\"", "\u201C", "\u201D", "\u300C", "\u300D", "\u2018", "\u2019"};
    static const std::pair<std::string_view, std::string_view> kSpared[] = {
        {"<head>", "</head>"}, {"<q>", "</q>"}, {"<b>", "</b>"}, {"<code>", "</code>"}};
    std::vector<PageQuote> stray;
    for (size_t i = 0; i < page.size();) {
        bool skipped = false;
        for (const auto& [open, close] : kSpared)
            if (page.substr(i, open.size()) == open) {
                const size_t end = page.find(close, i);
                i = end == std::string_view::npos ? page.size() : end + close.size();
                skipped = true;
                break;
            }
        if (skipped) continue;
        if (page[i] == '<') {
            const size_t end = page.find('>', i);
            i = end == std::string_view::npos ? page.size() : end + 1;
            continue;
        }
        for (const std::string_view mark : kMarks)
            if (page.substr(i, mark.size()) == mark) {
                // About 30 bytes either side, cut between characters.
                size_t from = i >= 30 ? i - 30 : 0, to = std::min(page.size(), i + 30);
                while (from > 0 && (static_cast<unsigned char>(page[from]) & 0xC0) == 0x80) --from;
                while (to < page.size() && (static_cast<unsigned char>(page[to]) & 0xC0) == 0x80) ++to;
                stray.push_back({std::string(page.substr(from, to - from)), help_page_detail::LineAt(page, i)});
                break;
            }
        ++i;
    }
    return stray;
}

// The quote as the page writes it, for a test's message.
inline std::string Shown(const PageQuote& quote)
{
    std::string out;
    for (const char c : quote.text) out += c == kFilledIn[0] ? std::string("<var>…</var>") : std::string(1, c);
    return "<q>" + out + "</q>";
}

// A window text as a quote gives it: %1 and %2 as kFilledIn, the accelerator
// marks of a caption dropped (&& is a plain &), blanks collapsed.
inline std::string AsQuoted(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
            out += kFilledIn;
            ++i;
        } else if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') out += text[++i];
        } else {
            out += text[i];
        }
    }
    return help_page_detail::Collapse(out);
}

// Whether the quote is one of the texts, or one of them with the part the
// program puts after it (a text ending in a colon, followed by what it names).
inline bool QuoteIsAWindowText(const std::string& quote, const std::vector<std::string>& windowTexts)
{
    for (const std::string& text : windowTexts) {
        const std::string shown = AsQuoted(text);
        if (shown.empty()) continue;
        if (quote == shown || quote == shown + std::string(kFilledIn)) return true;
    }
    return false;
}

}  // namespace velmora::test
