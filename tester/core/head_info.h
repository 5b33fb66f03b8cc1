// The header of a layout: the remote's number, brand and model, and the
// main window's outer size when the layout was saved.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace velmora {

constexpr size_t kHeadInfoSize = 208;
constexpr size_t kNumberMax = 49;
constexpr size_t kBrandMax = 99;
constexpr size_t kModelMax = 49;

struct THeadInfo {
    int32_t FormWidth = 0;
    int32_t FormHeight = 0;
    std::array<uint8_t, 50> Number{};
    std::array<uint8_t, 100> Brand{};
    std::array<uint8_t, 50> Model{};

    bool operator==(const THeadInfo&) const = default;
};

void EncodeHeadInfo(const THeadInfo& head, std::span<uint8_t, kHeadInfoSize> out);
THeadInfo DecodeHeadInfo(std::span<const uint8_t, kHeadInfoSize> in);

}  // namespace velmora
