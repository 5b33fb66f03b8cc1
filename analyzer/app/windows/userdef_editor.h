// Pieces of the user-format editor page that are not the page's own
// handlers (TUserDefPage): the legacy-text form of what is typed into the name and division
// boxes and the item drawing of the format check list. The check that keeps
// those boxes to characters the code page has is TLegacyTextValidator.
#pragma once

#include <QStyledItemDelegate>
#include <string>
#include <string_view>

namespace velmora {

// The GBK bytes of `text`, at most `maxBytes`, cut between characters.
// Characters GBK lacks (none get past the boxes' check, but a loaded name
// may show U+FFFD for bytes that did not decode) are left out.
std::string LegacyTextBytes(const QString& text, size_t maxBytes);

// The length of `text` in GBK bytes, counted as LegacyTextBytes would store it.
size_t LegacyTextLength(const QString& text);

// The format name as the lists show it: legacy bytes to text.
QString UserDefNameText(std::string_view legacyName);

// lbUserDefDecodeDrawItem: the list draws the check box in front; the rest of
// the item is navy when selected, else white, with "i: name" at its top-left
// corner in the list's text colour for that state.
class TUserDefListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

inline constexpr unsigned kUserDefSelectedItemRgb = 0x000080;  // navy, TColor 0x800000

// "i: name", as both lists draw item i.
QString UserDefItemText(int index, const QString& name);

}  // namespace velmora
