/*
 * Converts text between UTF-8 and the GBK and Big5 code pages with iconv, and checks UTF-8 with
 * its own decoder. DecodeText and EncodeText go through Convert, which validates UTF-8 input,
 * copies it straight through for the Utf8 page, and otherwise runs a per-thread Converter, turning
 * iconv's stop into an error with a byte offset. DecodeLossy and EncodeFitting never fail: the
 * first has Run put a mark in place of each bad byte, and the second encodes one character at a
 * time up to the byte limit.
 */
#include "platform/encoding/text_codec.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace velmora {

namespace {

// iconv's names for the Windows code pages our files come from.
const char* IconvName(CodePage page)
{
    switch (page) {
    case CodePage::Gbk: return "CP936";
    case CodePage::Big5: return "CP950";
    case CodePage::Utf8: return "UTF-8";
    }
    return "UTF-8";
}

const char* PageName(CodePage page)
{
    switch (page) {
    case CodePage::Gbk: return "GBK";
    case CodePage::Big5: return "Big5";
    case CodePage::Utf8: return "UTF-8";
    }
    return "?";
}

// One converter per direction and code page and thread; opening one costs far
// more than a short conversion.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
    ~Converter()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) ::iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of `in`. Without `mark` the first byte that does not
    // convert stops it: returns false with that byte's offset. With `mark`
    // the byte becomes `*mark` and the conversion goes on after it.
    bool Run(std::string_view in, std::string& out, size_t& failedAt, int& err, const std::string* mark = nullptr)
    {
        out.clear();
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            failedAt = 0;
            err = EINVAL;
            return false;
        }
        ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        size_t left = in.size();
        // Output goes through this fixed buffer. iconv's E2BIG when the buffer fills is not an
        // error: the loop appends what was written and goes on with an empty buffer.
        char buffer[1024];
        while (left > 0) {
            char* dst = buffer;
            size_t room = sizeof buffer;
            const size_t r = ::iconv(cd_, &src, &left, &dst, &room);
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (r == static_cast<size_t>(-1) && errno != E2BIG) {
                if (mark) {
                    out += *mark;
                    // Skips exactly one input byte and resets the shift state, so each failing
                    // byte gets one mark and a multi-byte sequence is retried from its next byte.
                    ++src;
                    --left;
                    ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
                    continue;
                }
                err = errno;
                // src has stopped at the offending byte, so this is its offset in in.
                failedAt = in.size() - left;
                out.clear();
                return false;
            }
        }
        // Flushes any closing shift sequence the target page needs into the buffer.
        char* dst = buffer;
        size_t room = sizeof buffer;
        ::iconv(cd_, nullptr, nullptr, &dst, &room);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        return true;
    }

private:
    iconv_t cd_;
};

Converter& ConverterFor(CodePage page, bool toUtf8)
{
    // All four converters are opened on a thread's first call, whatever page it asks for, and
    // closed when the thread ends.
    thread_local Converter gbkIn("UTF-8", IconvName(CodePage::Gbk));
    thread_local Converter gbkOut(IconvName(CodePage::Gbk), "UTF-8");
    thread_local Converter big5In("UTF-8", IconvName(CodePage::Big5));
    thread_local Converter big5Out(IconvName(CodePage::Big5), "UTF-8");
    // Any page other than Big5 gets the GBK pair; every caller here handles the Utf8 page before
    // asking.
    if (page == CodePage::Big5) return toUtf8 ? big5In : big5Out;
    return toUtf8 ? gbkIn : gbkOut;
}

// Length of the UTF-8 sequence starting at `p`, 0 when it is not a valid one
// (overlong forms, surrogates and values above U+10FFFF are refused).
size_t Utf8SequenceLength(std::string_view s, size_t p)
{
    const auto at = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    const uint8_t c = at(p);
    if (c < 0x80) return 1;
    size_t n;
    uint32_t min;
    uint32_t cp;
    // For the bytes E4 B8 AD, n is 3 and cp grows from 0x4 to 0x138 to 0x4E2D, which is at least
    // 0x800 and so valid. C0 80 gives 0, below its 0x80 minimum.
    if ((c & 0xE0) == 0xC0) {
        n = 2, min = 0x80, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3, min = 0x800, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4, min = 0x10000, cp = c & 0x07;
    } else {
        // Continuation bytes 0x80 to 0xBF and lead bytes from 0xF8 up cannot start a sequence.
        return 0;
    }
    // A sequence cut off by the end of s is invalid.
    if (p + n > s.size()) return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((at(p + i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (at(p + i) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

size_t FirstInvalidUtf8(std::string_view s)
{
    size_t p = 0;
    while (p < s.size()) {
        const size_t n = Utf8SequenceLength(s, p);
        if (n == 0) return p;
        p += n;
    }
    // A result equal to the size means no invalid byte, which is how IsValidUtf8 reads it; an
    // empty s gives 0 and so counts as valid.
    return s.size();
}

Converted Failure(size_t offset, const std::string& what)
{
    Converted r;
    // For example "invalid UTF-8 at byte 7"; text stays empty.
    r.error = what + " at byte " + std::to_string(offset);
    r.errorOffset = offset;
    return r;
}

Converted Convert(std::string_view in, CodePage page, bool toUtf8)
{
    // Encoding checks its UTF-8 input here, so an iconv stop on that side can only mean a
    // character the page lacks.
    if (!toUtf8 || page == CodePage::Utf8) {
        const size_t bad = FirstInvalidUtf8(in);
        if (bad != in.size()) return Failure(bad, "invalid UTF-8");
    }
    Converted r;
    if (page == CodePage::Utf8) {
        r.text.assign(in);
        return r;
    }
    size_t failedAt = 0;
    int err = 0;
    if (!ConverterFor(page, toUtf8).Run(in, r.text, failedAt, err)) {
        if (toUtf8) {
            // EINVAL from iconv means the input ended inside a multi-byte character; any other
            // stop is reported as an invalid character.
            return Failure(failedAt, std::string(err == EINVAL ? "incomplete " : "invalid ") + PageName(page) +
                                         " character");
        }
        return Failure(failedAt, std::string("character not in ") + PageName(page));
    }
    return r;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes)
{
    return FirstInvalidUtf8(bytes) == bytes.size();
}

Converted DecodeText(std::string_view bytes, CodePage page)
{
    return Convert(bytes, page, true);
}

Converted EncodeText(std::string_view utf8, CodePage page)
{
    return Convert(utf8, page, false);
}

ByteCount LegacyByteCount(std::string_view utf8, CodePage page)
{
    ByteCount r;
    const Converted encoded = EncodeText(utf8, page);
    if (!encoded) {
        r.error = encoded.error;
        return r;
    }
    r.bytes = encoded.text.size();
    return r;
}

Converted CutToLegacyBytes(std::string_view utf8, size_t maxBytes, CodePage page)
{
    const size_t bad = FirstInvalidUtf8(utf8);
    // Checked first so that invalid UTF-8 is reported as such; EncodeFitting would otherwise count
    // it as unconvertible.
    if (bad != utf8.size()) return Failure(bad, "invalid UTF-8");
    const Fitted fit = EncodeFitting(utf8, maxBytes, page, Unconvertible::Skip);
    // With Skip the fitting goes on past missing characters, but any one of them before the cut
    // makes the whole cut fail at the first of them.
    if (fit.unconvertible > 0) return Failure(fit.firstUnconvertible, std::string("character not in ") + PageName(page));
    Converted r;
    r.text = fit.text;
    return r;
}

std::string DecodeLossy(std::string_view bytes, CodePage page, Unconvertible policy)
{
    // The UTF-8 bytes of U+FFFD for Replace; with Skip the empty mark simply drops each bad byte.
    const std::string mark = policy == Unconvertible::Replace ? "\xEF\xBF\xBD" : "";
    std::string out;
    if (page == CodePage::Utf8) {
        for (size_t p = 0; p < bytes.size();) {
            const size_t n = Utf8SequenceLength(bytes, p);
            if (n == 0) {
                out += mark;
                ++p;
            } else {
                out.append(bytes.substr(p, n));
                p += n;
            }
        }
        return out;
    }
    size_t failedAt = 0;
    int err = 0;
    if (!ConverterFor(page, true).Run(bytes, out, failedAt, err, &mark)) {
        // Without a converter for the page no byte decodes.
        out.clear();
        for (size_t i = 0; i < bytes.size(); ++i) out += mark;
    }
    return out;
}

Fitted EncodeFitting(std::string_view utf8, size_t maxBytes, CodePage page, Unconvertible policy)
{
    Fitted r;
    // Most texts convert whole and fit: one conversion.
    if (const Converted all = EncodeText(utf8, page); all && all.text.size() <= maxBytes) {
        r.bytes = all.text;
        r.text.assign(utf8);
        return r;
    }
    // Otherwise character by character; each is encoded on its own, as both
    // legacy pages are stateless.
    size_t p = 0;
    // Stops once the limit is reached exactly. A character that would pass the limit ends the loop
    // at the break below: with maxBytes 5 in GBK, "ab中文" keeps a, b and 中 in 4 bytes, as 文 would
    // make 6.
    while (p < utf8.size() && r.bytes.size() < maxBytes) {
        const size_t n = Utf8SequenceLength(utf8, p);
        // A byte that starts no valid sequence is taken alone as one unconvertible character.
        const std::string_view character = utf8.substr(p, n == 0 ? 1 : n);
        std::string_view shown = character;
        std::string encoded;
        bool converts = n != 0;
        if (converts && (n == 1 || page == CodePage::Utf8)) {
            encoded.assign(character);  // ASCII is itself in every page
        } else if (converts) {
            Converted one = EncodeText(character, page);
            converts = one.ok();
            encoded = std::move(one.text);
        }
        if (!converts) {
            // Counted and recorded under Replace too, so callers learn of the '?' marks.
            if (r.unconvertible++ == 0) r.firstUnconvertible = p;
            if (policy == Unconvertible::Skip) {
                p += character.size();
                continue;
            }
            encoded = "?";
            shown = "?";
        }
        // A character, or its '?', that does not fit whole ends the text here, even if shorter
        // ones follow.
        if (r.bytes.size() + encoded.size() > maxBytes) break;
        r.bytes += encoded;
        r.text += shown;
        p += character.size();
    }
    return r;
}

}  // namespace velmora
