// The check that keeps a box to characters the legacy code page (GBK) has, so
// what the box shows is what its file can hold: the user-format editor's name
// and division, and the number boxes whose texts ir.ini keeps.
#pragma once

#include <QValidator>

namespace velmora {

// Refuses an entry that holds a character GBK lacks, as it is typed or pasted.
// Text set by the program is not checked.
class TLegacyTextValidator : public QValidator {
public:
    // U+FFFD stands for a loaded byte that did not decode. Where such bytes are
    // kept aside and never stored from the text (a format's name) it passes;
    // where the text itself is written out it is refused like any other.
    enum class ReplacementChar { Passes, Refused };

    explicit TLegacyTextValidator(QObject* parent, ReplacementChar replacement = ReplacementChar::Passes)
        : QValidator(parent), replacement_(replacement)
    {
    }
    State validate(QString& input, int& pos) const override;

private:
    ReplacementChar replacement_;
};

}  // namespace velmora
