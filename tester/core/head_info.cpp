/*
 * Serializes a layout header to and from its fixed 208-byte form. Two little-endian int32 window
 * sizes come first, then the number, brand and model fields copied raw.
 */
#include "tester/core/head_info.h"

#include <cstring>

#include "platform/encoding/le_bytes.h"

namespace velmora {

namespace {
constexpr size_t kFormWidth = 0;
constexpr size_t kFormHeight = 4;
constexpr size_t kNumber = 8;
constexpr size_t kBrand = 58;
constexpr size_t kModel = 158;
// These fail the build if a field's size stops meeting the next offset: 8+50=58, 58+100=158,
// 158+50=208.
static_assert(kNumber + sizeof(THeadInfo::Number) == kBrand);
static_assert(kBrand + sizeof(THeadInfo::Brand) == kModel);
static_assert(kModel + sizeof(THeadInfo::Model) == kHeadInfoSize);
}  // namespace

void EncodeHeadInfo(const THeadInfo& head, std::span<uint8_t, kHeadInfoSize> out)
{
    uint8_t* p = out.data();
    PutLeInt32(p + kFormWidth, head.FormWidth);
    PutLeInt32(p + kFormHeight, head.FormHeight);
    // Whole arrays are copied, bytes after a terminating NUL included, so decoding what was
    // encoded gives identical fields.
    std::memcpy(p + kNumber, head.Number.data(), head.Number.size());
    std::memcpy(p + kBrand, head.Brand.data(), head.Brand.size());
    std::memcpy(p + kModel, head.Model.data(), head.Model.size());
}

THeadInfo DecodeHeadInfo(std::span<const uint8_t, kHeadInfoSize> in)
{
    const uint8_t* p = in.data();
    THeadInfo head;
    head.FormWidth = GetLeInt32(p + kFormWidth);
    head.FormHeight = GetLeInt32(p + kFormHeight);
    std::memcpy(head.Number.data(), p + kNumber, head.Number.size());
    std::memcpy(head.Brand.data(), p + kBrand, head.Brand.size());
    std::memcpy(head.Model.data(), p + kModel, head.Model.size());
    return head;
}

}  // namespace velmora
