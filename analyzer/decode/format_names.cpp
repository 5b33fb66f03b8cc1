// Filling the format lists, with a guard against a name entered twice.
#include "format_names.h"

#include <algorithm>

namespace velmora {

namespace {

// The format combo boxes match items without regard to case.
bool SameName(const std::string& a, const std::string& b)
{
    // The four-iterator std::equal compares lengths first, so "NEC" and "NEC2" differ even though
    // one is a prefix of the other.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Only ASCII A to Z are folded; bytes outside that range, such as UTF-8 name bytes, must
        // match exactly.
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

}  // namespace

void FillFormatNames(std::span<const TIrFormat> entries, std::vector<std::string>& list,
                     const TNoticeFn& notice)
{
    list.clear();
    list.reserve(entries.size());
    for (const TIrFormat& f : entries) {
        // A null Name becomes an empty item, so two unnamed entries also count as a duplicate and
        // trigger the notice.
        std::string name = f.Name ? f.Name : "";
        const bool present =
            std::any_of(list.begin(), list.end(), [&](const std::string& item) { return SameName(item, name); });
        // An empty notice function silences the report, but the duplicate is still added below.
        if (present && notice) notice(name, kFormatNameNoticeCaption);
        list.push_back(std::move(name));
    }
}

void FillStdFormatNames(std::vector<std::string>& list, const TNoticeFn& notice)
{
    // subspan(1) drops entry 0; the span holds kStdFormatCount entries after that.
    FillFormatNames(std::span<const TIrFormat>(IrFormats).subspan(1), list, notice);
}

void FillAirFormatNames(std::vector<std::string>& list, const TNoticeFn& notice)
{
    FillFormatNames(std::span<const TIrFormat>(AirFormats).subspan(1), list, notice);
}

}  // namespace velmora
