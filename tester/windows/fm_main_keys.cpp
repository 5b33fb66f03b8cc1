// The key grid of the main window: placing, deleting, moving and editing keys.
#include <QButtonGroup>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include "tester/core/hex_text.h"
#include "tester/core/key_grid.h"
#include "tester/core/legacy_text.h"
#include "tester/core/text_field.h"
#include "tester/windows/fm_ir_info.h"
#include "tester/windows/fm_main.h"

namespace velmora {

// Checked buttons are tried in the order place, move, edit. With none checked the mode is idle.
TfmMain::EditMode TfmMain::Mode() const
{
    if (btnPlace->isChecked()) return EditMode::kPlace;
    if (btnMove->isChecked()) return EditMode::kMove;
    if (btnEdit->isChecked()) return EditMode::kEdit;
    return EditMode::kIdle;
}

// Creates the panel on Panel2 and routes its mouse events to this window's handlers. It records
// the panel for the slot with red cleared, and writes the position and Used into IrTable so table
// and panel agree. The panel is returned for the caller to caption.
KeyPanel* TfmMain::MakeKeyPanel(int slot, int32_t left, int32_t top)
{
    auto* panel = new KeyPanel(Panel2, slot, [this](KeyPanel* p, KeyPanel::MouseEvent e, int x, int y) {
        switch (e) {
        case KeyPanel::MouseEvent::kDown:
            PanelMouseDown(p, x, y);
            break;
        case KeyPanel::MouseEvent::kMove:
            PanelMouseMove(p, x, y);
            break;
        case KeyPanel::MouseEvent::kUp:
            PanelMouseUp(p);
            break;
        }
    });
    panel->move(left, top);
    panel->show();
    panel->raise();
    panels_[slot] = panel;
    red_[slot] = false;
    TIrInfo& info = IrTable[slot];
    info.Left = left;
    info.Top = top;
    info.Used = 1;
    return panel;
}

void TfmMain::ReleasePanel(int slot)
{
    // A slot without a panel is only reset.
    if (KeyPanel* panel = panels_[slot]) {
        panel->hide();
        // Never inside the panel's own event: it is deleted once the event is done.
        panel->deleteLater();
    }
    panels_[slot] = nullptr;
    red_[slot] = false;
}

void TfmMain::PaintBox1MouseDown(int x, int y)
{
    // Acts only in place mode. FindPlacement gives the slot and position for the click, or says
    // why none fits: the cell is taken or every slot is used.
    if (Mode() != EditMode::kPlace) return;
    const KeyPlacement p = FindPlacement(IrTable, x, y);
    if (p.result == KeyPlacement::Result::kCellTaken) {
        services_.prompts->ShowMessage(this, QStringLiteral("Already place!"));
        return;
    }
    if (p.result == KeyPlacement::Result::kFull) {
        services_.prompts->ShowMessage(this, QStringLiteral("Already full!"));
        return;
    }
    PlaceKey(IrTable, p.slot, p.left, p.top);
    MakeKeyPanel(p.slot, p.left, p.top)->setText(QString::number(p.slot));
    // The slot-number caption stands unless the current caption mode gives the key other text.
    RadioGroup1Click();
    FileChanged = true;
}

void TfmMain::PanelMouseDown(KeyPanel* panel, int x, int y)
{
    const int slot = panel->Tag();
    switch (Mode()) {
    case EditMode::kEdit:
        EditKey(slot);
        break;
    // In place mode a click on a key deletes it, once the user agrees.
    case EditMode::kPlace:
        DeleteKey(slot);
        break;
    case EditMode::kMove:
        // The press point inside the panel is the drag's anchor.
        FDragging = true;
        FDragX = x;
        FDragY = y;
        break;
    case EditMode::kIdle:
        break;
    }
}

void TfmMain::PanelMouseMove(KeyPanel* panel, int x, int y)
{
    if (!FDragging) return;
    // Coordinates are relative to the panel, so it moves by the distance from the anchor. Pressed
    // at 10,5 and now at 14,5, it moves 4 right, which brings the anchor under the cursor again.
    // The position is not snapped to the grid.
    panel->move(panel->x() + x - FDragX, panel->y() + y - FDragY);
    TIrInfo& info = IrTable[panel->Tag()];
    info.Left = panel->x();
    info.Top = panel->y();
    FileChanged = true;
}

void TfmMain::PanelMouseUp(KeyPanel*)
{
    // Any release ends a drag, whatever the mode.
    FDragging = false;
}

void TfmMain::DeleteKey(int slot)
{
    if (services_.prompts->Ask(this, QStringLiteral("清除？"), false) != TesterPrompts::Answer::kYes) return;
    // The slot may have changed while the question was open (a layout opened
    // from another window, say): only a key still placed is deleted.
    if (!IrTable[slot].IsPlaced() || !panels_[slot]) return;
    FreeSlot(IrTable[slot]);
    ReleasePanel(slot);
    FileChanged = true;
}

void TfmMain::EditKey(int slot)
{
    TfmIrInfo& editor = *dialogs_.irInfo;
    const TIrInfo& info = IrTable[slot];
    editor.Edit1->setText(QString::fromStdString(LegacyToUtf8(FieldText(info.KeyName))));
    editor.Edit2->setText(QString::fromStdString(LegacyToUtf8(FieldText(info.KeyDetail))));
    editor.ShowCode(QString::fromStdString(LegacyToUtf8(FieldText(info.FormatName))),
                    QString::fromStdString(CustomCodeText(info.CustomCode)),
                    QString::fromStdString(KeyCodeText(info.KeyCode)));
    // A rejected dialog leaves the key unchanged.
    if (!services_.prompts->Exec(editor)) return;
    if (!IrTable[slot].IsPlaced()) return;  // freed meanwhile: nothing to teach
    TIrInfo& key = IrTable[slot];
    SetFieldText(key.KeyName, Utf8ToLegacy(editor.Edit1->text().toStdString(), kKeyTextMax), kKeyTextMax);
    SetFieldText(key.KeyDetail, Utf8ToLegacy(editor.Edit2->text().toStdString(), kKeyTextMax), kKeyTextMax);
    SetFieldText(key.FormatName, Utf8ToLegacy(editor.Edit3->text().toStdString(), kKeyTextMax), kKeyTextMax);
    // Hex codes are read with 0 as the default passed to HexToIntDef.
    key.CustomCode = HexToIntDef(editor.Edit4->text().toStdString(), 0);
    key.KeyCode = HexToIntDef(editor.Edit5->text().toStdString(), 0);
    RadioGroup1Click();
    FileChanged = true;
}

void TfmMain::ShowKeyCaptions(int mode)
{
    for (int s = 0; s < kKeySlots; ++s) {
        if (!IrTable[s].IsPlaced() || !panels_[s]) continue;
        // Keys for which KeyCaption gives nothing keep their present text.
        if (const auto caption = KeyCaption(IrTable[s], mode)) panels_[s]->setText(QString::fromStdString(*caption));
    }
}

void TfmMain::RadioGroup1Click()
{
    // The checked id is the caption mode; QButtonGroup gives -1 when no button is checked.
    ShowKeyCaptions(RadioGroup1Items->checkedId());
}

void TfmMain::ClearKeys()
{
    for (int s = 0; s < kKeySlots; ++s) {
        if (!IrTable[s].IsPlaced()) continue;
        // The panel is released before the slot is freed, and free slots are skipped.
        ReleasePanel(s);
        FreeSlot(IrTable[s]);
    }
}

void TfmMain::SetKeyRed(int slot, bool red)
{
    // red_ is stored even for a slot without a panel.
    red_[slot] = red;
    if (panels_[slot]) panels_[slot]->SetReceived(red);
}

void TfmMain::GreyAllKeys()
{
    for (int s = 0; s < kKeySlots; ++s)
        if (IrTable[s].IsPlaced()) SetKeyRed(s, false);
}

}  // namespace velmora
