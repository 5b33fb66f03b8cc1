/*
 * Turns an RGB picture into the bytes of a 24-bit BMP or of a JPEG, and saves either one through
 * WriteFileAtomically. Both encoders first check that the pixel buffer holds exactly three bytes
 * per pixel. The JPEG path sends libjpeg's fatal errors back into EncodeJpeg with setjmp and
 * longjmp, so a failure becomes a false return with a message.
 */
#include "platform/drawing/picture_files.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <memory>

#include "platform/encoding/le_bytes.h"

namespace velmora {

namespace {

// Zero or negative sizes fail, as does a buffer of any length other than Width*Height*3; the
// encoders index rows on this guarantee.
bool Valid(const TRgbImage& image)
{
    return image.Width > 0 && image.Height > 0 &&
           image.Pixels.size() == static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height) * 3;
}

// libjpeg reports errors through error_exit, which must not end the process.
struct JpegError {
    // Must stay the first member: JpegErrorExit casts the library's jpeg_error_mgr pointer back to
    // the whole struct.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Keeps the library's text in message, then jumps back to the setjmp in EncodeJpeg, since
// libjpeg's error_exit must not return.
void JpegErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

}  // namespace

Bytes EncodeBmp(const TRgbImage& image)
{
    Bytes out;
    if (!Valid(image)) return out;
    // Each row is padded to a multiple of four bytes: width 5 gives 15 bytes, rounded to (15+3)&~3
    // = 16.
    const uint32_t rowBytes = (static_cast<uint32_t>(image.Width) * 3 + 3) & ~3u;
    const uint32_t dataSize = rowBytes * static_cast<uint32_t>(image.Height);
    out.reserve(54 + dataSize);
    out.push_back('B');
    out.push_back('M');
    AppendLeUint32(out, 54 + dataSize);
    AppendLeUint32(out, 0);
    // The pixels start after the 14-byte file header and the 40-byte info header.
    AppendLeUint32(out, 54);
    AppendLeUint32(out, 40);  // BITMAPINFOHEADER
    AppendLeUint32(out, static_cast<uint32_t>(image.Width));
    // A positive height marks the rows as stored bottom-up, which is why the loop below starts at
    // the last row.
    AppendLeUint32(out, static_cast<uint32_t>(image.Height));
    AppendLeUint16(out, 1);
    AppendLeUint16(out, 24);
    AppendLeUint32(out, 0);  // no compression
    AppendLeUint32(out, dataSize);
    AppendLeUint32(out, 3780);  // 96 dots per inch
    AppendLeUint32(out, 3780);
    AppendLeUint32(out, 0);
    AppendLeUint32(out, 0);
    for (int y = image.Height - 1; y >= 0; --y) {
        const uint8_t* row = image.Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.Width) * 3;
        for (int x = 0; x < image.Width; ++x) {
            out.push_back(row[3 * x + 2]);  // blue, green, red
            out.push_back(row[3 * x + 1]);
            out.push_back(row[3 * x + 0]);
        }
        // Fills from the row's real width up to rowBytes, so one zero for width 5.
        for (uint32_t pad = static_cast<uint32_t>(image.Width) * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    return out;
}

bool EncodeJpeg(const TRgbImage& image, int quality, Bytes& out, std::string* error)
{
    out.clear();
    if (!Valid(image)) {
        if (error) *error = "empty picture";
        return false;
    }
    jpeg_compress_struct cinfo{};
    JpegError err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    // The output lives outside this frame: nothing the encoder changes after
    // setjmp is a local that longjmp could leave stale.
    struct Memory { unsigned char* buffer = nullptr; unsigned long size = 0; };
    const auto mem = std::make_unique<Memory>();
    // Returns 0 when first set. A second return comes from JpegErrorExit, after which the encoder
    // is destroyed and any buffer it had grown is freed.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(mem->buffer);
        if (error) *error = err.message;
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &mem->buffer, &mem->size);
    cinfo.image_width = static_cast<JDIMENSION>(image.Width);
    cinfo.image_height = static_cast<JDIMENSION>(image.Height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);  // baseline tables, no progressive scan
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.Pixels.data() +
                                            static_cast<size_t>(cinfo.next_scanline) * static_cast<size_t>(image.Width) * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The memory destination sets the final buffer and size only in jpeg_finish_compress, so the
    // copy must come after it.
    out.assign(mem->buffer, mem->buffer + mem->size);
    jpeg_destroy_compress(&cinfo);
    std::free(mem->buffer);
    return true;
}

bool SaveBmp(const std::string& path, const TRgbImage& image, std::string* error)
{
    const Bytes bytes = EncodeBmp(image);
    if (bytes.empty()) {
        if (error) *error = "empty picture";
        return false;
    }
    return WriteFileAtomically(path, bytes, error);
}

bool SaveJpeg(const std::string& path, const TRgbImage& image, std::string* error)
{
    Bytes bytes;
    // The file is written only when encoding succeeded; error then holds whichever step failed.
    return EncodeJpeg(image, 90, bytes, error) && WriteFileAtomically(path, bytes, error);
}

}  // namespace velmora
